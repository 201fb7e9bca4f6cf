// The settlement found by a post code or by a settlement name, as the manufacturer and supplier
// dialogs fill their other address field and telephone prefixes from it.
#pragma once

#include <QString>
#include <optional>

namespace vem::db {
class Table;
}

namespace vem::masterdata {

//! A row of the settlement table; NULL reads as an empty text.
struct Settlement {
    QString postCode; //!< IRSZ
    QString name;     //!< TELEP
    QString areaCode; //!< TELK

    //! The telephone and fax prefix: "(" area code ") - ".
    QString phonePrefix() const { return QStringLiteral("(") + areaCode + QStringLiteral(") - "); }
};

enum class SettlementKey { PostCode, Name };

//! Reads the settlement table again and moves its cursor to the first row, in the table's
//! current order, whose post code (or name) begins with `text`, letter case counting; that row,
//! or nothing (the cursor stays). A text empty or of blanks only looks nothing up. A database
//! error shows "Hiba történt !!!" under "Irányítószám keresés:" and finds nothing.
std::optional<Settlement> SettlementLookup(vem::db::Table& settlements, SettlementKey key, const QString& text);

} // namespace vem::masterdata
