// The settlement found by a post code or by a settlement name.
#include "masterdata/settlement_lookup.h"

#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/ui/messages.h"

namespace vem::masterdata {

std::optional<Settlement> SettlementLookup(vem::db::Table& settlements, SettlementKey key, const QString& text)
{
    // Every row begins with an empty text: looking it up would fill in the first settlement.
    if (text.trimmed().isEmpty())
        return std::nullopt;
    try {
        settlements.refresh();
        if (!settlements.locatePrefix(key == SettlementKey::PostCode ? u"IRSZ" : u"TELEP", text, Qt::CaseSensitive))
            return std::nullopt;
        return Settlement{settlements.asString(u"IRSZ"), settlements.asString(u"TELEP"), settlements.asString(u"TELK")};
    } catch (const vem::db::DbError&) {
        vem::ui::ShowDatabaseErrorBox(QStringLiteral("Irányítószám keresés:"));
        return std::nullopt;
    }
}

} // namespace vem::masterdata
