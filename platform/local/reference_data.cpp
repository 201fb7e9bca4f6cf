// Reading the reference CSV files compiled into the program.
#include "platform/local/reference_data.h"

#include <QFile>
#include <stdexcept>

namespace vem::local {

namespace {
// Ties each table to its description and the Qt resource path of its CSV. Lookups search by the
// enum value, so the order of this list does not have to follow the enum.
struct Entry {
    ReferenceTable table;
    ReferenceTableInfo info;
    QString resource;
};

const QList<Entry>& entries()
{
    // Built once on first use. Each info holds the table name, its columns in file order, and the
    // column that rows are ordered by.
    static const QList<Entry> list = {
        {ReferenceTable::Settlements,
         {QStringLiteral("Irsz"), {QStringLiteral("IRSZ"), QStringLiteral("TELEP"), QStringLiteral("TELK")},
          QStringLiteral("TELEP")},
         QStringLiteral(":/reference/irsz.csv")},
        {ReferenceTable::Countries,
         {QStringLiteral("Orsz"), {QStringLiteral("KOD"), QStringLiteral("MEGNEV"), QStringLiteral("JEL")},
          QStringLiteral("MEGNEV")},
         QStringLiteral(":/reference/orsz.csv")},
        {ReferenceTable::NameDays,
         {QStringLiteral("Nevn"), {QStringLiteral("NEV"), QStringLiteral("DAT"), QStringLiteral("LEIR")},
          QStringLiteral("DAT")},
         QStringLiteral(":/reference/nevn.csv")},
    };
    return list;
}

// Linear scan over the list. An enum value that has no entry here throws std::logic_error on its
// first lookup.
const Entry& entry(ReferenceTable table)
{
    for (const Entry& e : entries())
        if (e.table == table)
            return e;
    throw std::logic_error("unknown reference table");
}
} // namespace

// Kept apart from entries(). referenceTableInfo() succeeds only for tables that entries() also
// lists.
const QList<ReferenceTable>& referenceTables()
{
    static const QList<ReferenceTable> list = {ReferenceTable::Settlements, ReferenceTable::Countries,
                                               ReferenceTable::NameDays};
    return list;
}

const ReferenceTableInfo& referenceTableInfo(ReferenceTable table)
{
    return entry(table).info;
}

// Reads the whole resource as UTF-8 and splits it on '\n'. The first non-blank line must be the
// header, and every later non-blank line becomes one row.
QList<QStringList> shippedReferenceRows(ReferenceTable table)
{
    const Entry& e = entry(table);
    QFile file(e.resource);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("reference data missing: " + e.resource.toStdString());
    const QString text = QString::fromUtf8(file.readAll());
    QStringList lines = text.split(u'\n');
    QList<QStringList> rows;
    bool header = true;
    for (QString line : lines) {
        // Dropping a trailing CR lets files with CRLF endings match the column names in the header
        // check, and keeps a '\r' out of the last field.
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Blank lines are skipped anywhere, including before the header and the one after a final
        // newline.
        if (line.isEmpty())
            continue;
        // A plain split on ';' with no quoting, so a field cannot hold ';'. For Settlements the
        // header must read exactly "IRSZ;TELEP;TELK".
        const QStringList fields = line.split(u';');
        if (header) {
            if (fields != e.info.columns)
                throw std::runtime_error("unexpected header in " + e.resource.toStdString());
            header = false;
            continue;
        }
        // For example, a settlement line with four fields throws here.
        if (fields.size() != e.info.columns.size())
            throw std::runtime_error("bad row in " + e.resource.toStdString() + ": " + line.toStdString());
        rows.append(fields);
    }
    // A file that holds only a header, or only blank lines, yields an empty list without throwing.
    return rows;
}

} // namespace vem::local
