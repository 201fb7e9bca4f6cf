// The date pickers of the listing and print dialogs.
#pragma once

#include <QRect>
#include <QString>

class QDateEdit;
class QWidget;

namespace vem::forms {

//! A named date picker showing its date as the stored date texts stand (yyyy.MM.dd, whatever the
//! locale), with a drop-down calendar. A date typed, with or without its dots, or with Tab after
//! each part, is the date taken;
//! digits typed over a selection of several parts (Ctrl+A) start the date anew. A held day under
//! a month or year typed over it is clamped to the month's last day. A day typed that its month
//! lacks stays in the text until the text is finished (Enter, the focus moving to another
//! control); then it is refused under "Hiba történt:" ("Nem létező dátum: 2024.02.30 !!!"), the
//! picker goes back to the date finished before and keeps the focus. Another window or a popup
//! menu taking the focus finishes nothing; meanwhile date() is the date finished before.
QDateEdit* addDatePicker(QWidget* parent, const QString& objectName, const QRect& geometry);

} // namespace vem::forms
