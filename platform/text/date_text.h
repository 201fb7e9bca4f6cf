// DateText: the one date form of the database and of every date shown or typed.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace vem::text {

//! "yyyy.MM.dd" for a valid date, whatever the system locale says; empty for an invalid one.
QString dateText(const QDate& date);

//! Today's date as dateText().
QString todayText();

//! The first day of the date's year: "yyyy.01.01".
QString yearStartText(const QDate& date);

//! Reads "yyyy.MM.dd", also with one trailing point as date pickers show it ("2026.12.13.").
//! Anything else, or a date that does not exist, gives nullopt.
std::optional<QDate> parseDateText(const QString& text);

} // namespace vem::text
