// Which table objects the shown data-aware controls show.
#include "platform/forms/shown_tables.h"

#include "platform/db/data_source.h"
#include "platform/db/table.h"

#include <QHash>
#include <QTimer>

namespace vem::forms {

namespace {
struct Shown {
    int controls = 0;
    quint64 hiddenAt = 0; // which hiding a release waits on: a later one (or a show) replaces it
};

QHash<const vem::db::Table*, Shown>& shownTables()
{
    // Never destroyed: tables and controls may go after the statics at the program's end.
    static auto* tables = new QHash<const vem::db::Table*, Shown>;
    return *tables;
}

int releaseDelay = 1000;
// A few thousand movement rows; every code table stays under it.
qsizetype keptBelow = 1024 * 1024;
quint64 hidings = 0;
// Links followed from a table to its master's master and on; a loop of links ends here.
constexpr int linkDepth = 8;

// The master of the link `table` follows, when one is in force.
vem::db::Table* masterOf(const vem::db::Table* table)
{
    vem::db::DataSource* source = table->masterSource();
    if (!source || table->masterFields().isEmpty() || table->detailFields().isEmpty())
        return nullptr;
    return source->table();
}
} // namespace

void ShownTables::shown(vem::db::Table* table)
{
    if (!table)
        return;
    auto& tables = shownTables();
    auto it = tables.find(table);
    if (it == tables.end()) {
        it = tables.insert(table, Shown{});
        QObject::connect(table, &QObject::destroyed, [table] { shownTables().remove(table); });
    }
    ++it->controls;
    it->hiddenAt = 0;
    // A release that waits for a step of the table to end is called off, and so is one of a
    // master this table follows.
    table->keepRows();
    vem::db::Table* master = masterOf(table);
    for (int depth = 0; master && depth < linkDepth; ++depth, master = masterOf(master))
        master->keepRows();
}

void ShownTables::hidden(vem::db::Table* table)
{
    auto& tables = shownTables();
    const auto it = tables.find(table);
    if (it == tables.end() || it->controls == 0 || --it->controls > 0)
        return;
    releaseLater(table);
    // A master kept for its detail may go with it.
    vem::db::Table* master = masterOf(table);
    for (int depth = 0; master && depth < linkDepth && count(master) == 0; ++depth, master = masterOf(master))
        releaseLater(master);
}

int ShownTables::count(const vem::db::Table* table)
{
    return shownTables().value(table).controls;
}

int ShownTables::releaseDelayMs()
{
    return releaseDelay;
}

void ShownTables::setReleaseDelayMs(int ms)
{
    releaseDelay = ms;
}

qsizetype ShownTables::keptBelowBytes()
{
    return keptBelow;
}

void ShownTables::setKeptBelowBytes(qsizetype bytes)
{
    keptBelow = bytes;
}

void ShownTables::releaseLater(vem::db::Table* table)
{
    auto& tables = shownTables();
    auto it = tables.find(table);
    if (it == tables.end())
        return; // never shown: held for the code that reads it
    it->hiddenAt = ++hidings;
    const quint64 hiding = it->hiddenAt;
    // The table as context: a timer of a table destroyed meanwhile never fires.
    QTimer::singleShot(releaseDelay, table, [table, hiding] {
        const auto now = shownTables().constFind(table);
        if (now != shownTables().constEnd() && now->controls == 0 && now->hiddenAt == hiding)
            release(table);
    });
}

void ShownTables::release(vem::db::Table* table)
{
    // A detail a control shows reads its master's current row at each of its reads.
    for (auto it = shownTables().cbegin(); it != shownTables().cend(); ++it) {
        const vem::db::Table* detail = it->controls > 0 ? it.key() : nullptr;
        for (int depth = 0; detail && depth < linkDepth; ++depth, detail = masterOf(detail))
            if (masterOf(detail) == table)
                return;
    }
    if (table->allRowsRead() && table->bytesHeld() < keptBelow)
        return;
    table->releaseRows();
}

} // namespace vem::forms
