// The connection's copy of the server's catalogue: the columns, collations and indexes of the
// current database's tables, read once and kept, and the sort orders of collations.
#include "platform/db/connection.h"

#include "platform/db/collation.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <array>

namespace vem::db {

namespace {

// Maps the server's DATA_TYPE to a ColumnType by tests taken in order, so "tinyint" whose
// COLUMN_TYPE starts with "tinyint(1)" becomes Boolean before the "int" suffix test can claim it,
// "bigint" becomes Int, "varbinary" Blob, and anything unmatched (e.g. "date" or "enum") falls
// back to Text.
ColumnType columnType(const QString& dataType, const QString& columnTypeText)
{
    const QString t = dataType.toLower();
    if (t == u"char" || t == u"varchar")
        return ColumnType::Char;
    if (t.endsWith(u"text"))
        return ColumnType::Text;
    if (t == u"float" || t == u"double" || t == u"decimal")
        return ColumnType::Float;
    if (t == u"tinyint" && columnTypeText.toLower().startsWith(u"tinyint(1)"))
        return ColumnType::Boolean;
    if (t.endsWith(u"int"))
        return ColumnType::Int;
    if (t.endsWith(u"blob") || t.endsWith(u"binary"))
        return ColumnType::Blob;
    return ColumnType::Text;
}

} // namespace

// Rebuilds the whole catalogue: each table's columns in ordinal order, then its indexes, whose
// columns arrive sorted by SEQ_IN_INDEX, so indexColumns[index] lists them leading column first.
void Connection::loadColumns()
{
    QSqlQuery q = exec(QStringLiteral(
                           "SELECT TABLE_NAME, COLUMN_NAME, DATA_TYPE, COLUMN_TYPE, CHARACTER_MAXIMUM_LENGTH,"
                           " COLLATION_NAME FROM information_schema.columns WHERE TABLE_SCHEMA = DATABASE()"
                           " ORDER BY TABLE_NAME, ORDINAL_POSITION"),
                       {}, QStringLiteral("open"));
    // Cleared first so dropped tables vanish; m_tables[...] below creates a table's entry on its
    // first column row.
    m_tables.clear();
    while (q.next()) {
        TableInfo& info = m_tables[q.value(0).toString()];
        Column c;
        c.name = q.value(1).toString();
        c.type = columnType(q.value(2).toString(), q.value(3).toString());
        // Width is kept only for Char columns and is 0 for every other type.
        c.width = c.type == ColumnType::Char ? q.value(4).toInt() : 0;
        c.collation = q.value(5).toString();
        info.columns << c;
        // collations runs parallel to columns, entry i belonging to column i, which
        // columnCollation relies on.
        info.collations << q.value(5).toString();
    }
    QSqlQuery indexes = exec(QStringLiteral("SELECT TABLE_NAME, INDEX_NAME, COLUMN_NAME FROM information_schema.STATISTICS"
                                            " WHERE TABLE_SCHEMA = DATABASE() ORDER BY TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX"),
                             {}, QStringLiteral("open"));
    // Index rows of tables absent from the column result are skipped; an index name repeats on
    // consecutive rows, one per column, and contains() keeps it once in indexes.
    while (indexes.next())
        if (auto it = m_tables.find(indexes.value(0).toString()); it != m_tables.end()) {
            const QString index = indexes.value(1).toString();
            if (!it->indexes.contains(index))
                it->indexes << index;
            it->indexColumns[index] << indexes.value(2).toString();
        }
    m_tablesLoaded = true;
}

// tableColumns is called for its effect: it loads the catalogue or throws DbError 1146 for an
// unknown table, so m_tables[table] afterwards finds an existing entry. Index names compare
// without letter case.
bool Connection::hasIndex(const QString& table, const QString& index)
{
    tableColumns(table);
    return m_tables[table].indexes.contains(index, Qt::CaseInsensitive);
}

// Returns the index with the fewest columns whose leading columns equal `columns` in order, letter
// case ignored, or an empty string. For {A,B} with X(A,B,C) met before Y(A,B): X is taken, then Y
// replaces it for having fewer columns; met the other way round, X is skipped. Ties keep the first
// found.
QString Connection::indexLeadingWith(const QString& table, const QStringList& columns)
{
    tableColumns(table);
    const TableInfo& info = m_tables[table];
    QString best; // the narrowest: the fewest pages to walk
    for (const QString& index : info.indexes) {
        const QStringList& has = info.indexColumns[index];
        // Skips indexes too short to cover every asked column, which also keeps has[i] in range
        // below, and, once a candidate exists, any index not strictly narrower.
        if (has.size() < columns.size() || (!best.isEmpty() && has.size() >= info.indexColumns[best].size()))
            continue;
        bool leads = true;
        for (qsizetype i = 0; i < columns.size() && leads; ++i)
            leads = has[i].compare(columns[i], Qt::CaseInsensitive) == 0;
        if (leads)
            best = index;
    }
    return best;
}

// An unknown table forces a full reload on every call, so a table created since is seen; one still
// unknown after the reload throws DbError 1146 with step "open".
QList<Column> Connection::tableColumns(const QString& table)
{
    if (!m_tablesLoaded || !m_tables.contains(table))
        loadColumns(); // a table created since the last look
    const auto it = m_tables.constFind(table);
    if (it == m_tables.constEnd())
        throw DbError(1146, QStringLiteral("Table '%1' doesn't exist").arg(table), QString(), QStringLiteral("open"));
    return it->columns;
}

QString Connection::columnCollation(const QString& table, const QString& column)
{
    tableColumns(table);
    const TableInfo& info = m_tables[table];
    // An unknown column gives an empty string, as does a column whose COLLATION_NAME was NULL.
    const auto index = findColumn(info.columns, column);
    return index ? info.collations.value(*index) : QString();
}

// Re-reads one kept table's indexes from the server, replaces its names and columns, emits
// indexGone in every case, and returns whether the name list differs from the kept one;
// QStringList comparison counts order and letter case.
bool Connection::noteIndexGone(const QString& table)
{
    if (!m_tables.contains(table)) {
        // Not in the copy kept: nothing to build the statement anew from, but whoever adds
        // missing indexes still hears of it.
        Q_EMIT indexGone(table);
        return false;
    }
    QHash<QString, QStringList> now;
    QStringList names;
    QSqlQuery q = exec(QStringLiteral("SELECT INDEX_NAME, COLUMN_NAME FROM information_schema.STATISTICS"
                                      " WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? ORDER BY INDEX_NAME, SEQ_IN_INDEX"),
                       {table}, QStringLiteral("open"));
    while (q.next()) {
        const QString index = q.value(0).toString();
        if (!names.contains(index))
            names << index;
        now[index] << q.value(1).toString();
    }
    TableInfo& info = m_tables[table];
    const bool changed = names != info.indexes;
    info.indexes = names;
    info.indexColumns = now;
    Q_EMIT indexGone(table);
    return changed;
}

// Records an index without a round trip; ignored for tables not kept and for names already
// present, letter case ignored.
void Connection::noteIndexAdded(const QString& table, const QString& index, const QStringList& columns)
{
    const auto it = m_tables.find(table);
    if (it == m_tables.end() || it->indexes.contains(index, Qt::CaseInsensitive))
        return;
    it->indexes << index;
    it->indexColumns.insert(index, columns);
}

// Only the table catalogue is dropped; m_collations stays. The next tableColumns reloads.
void Connection::forgetColumns()
{
    m_tables.clear();
    m_tablesLoaded = false;
}

// Cached per name in m_collations; the returned reference points at the heap object the shared_ptr
// owns, not into the hash, so later inserts do not move it.
const Collation& Connection::collation(const QString& name)
{
    if (auto it = m_collations.constFind(name); it != m_collations.constEnd())
        return **it;
    // A default-constructed Collation, the binary order filter.cpp uses for latin2_bin, is the
    // result for latin2_bin, for names outside the pattern and for weights wider than one byte.
    auto result = std::make_shared<Collation>();
    static const QRegularExpression identifier(QStringLiteral("^latin2_[A-Za-z0-9_]+$"));
    // The pattern admits only letters, digits and underscores after "latin2_", so the name pasted
    // unquoted into the SQL text below can only be such an identifier.
    if (identifier.match(name).hasMatch() && name != u"latin2_bin") {
        // One round trip: the weight of every latin2 byte under that collation.
        QStringList parts;
        for (int b = 0; b < 256; ++b)
            parts << QStringLiteral("WEIGHT_STRING(_latin2 X'%1' COLLATE %2)").arg(b, 2, 16, QLatin1Char('0')).arg(name);
        QSqlQuery q = exec(QStringLiteral("SELECT ") + parts.join(u','), {}, QStringLiteral("open"));
        if (q.next()) {
            std::array<quint16, 256> weights{};
            bool simple = true;
            // Stops at the first byte whose weight is not exactly one byte; the result then stays
            // the binary default. Each weight is stored as its unsigned byte value.
            for (int b = 0; b < 256 && simple; ++b) {
                const QByteArray w = q.value(b).toByteArray();
                simple = w.size() == 1;
                if (simple)
                    weights[size_t(b)] = static_cast<unsigned char>(w[0]);
            }
            if (simple)
                result = std::make_shared<Collation>(weights);
        }
    }
    // The fallback is cached too, so a name that yields no weight table is not queried again.
    m_collations.insert(name, result);
    return *result;
}

} // namespace vem::db
