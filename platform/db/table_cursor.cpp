// Table object: the cursor, the fields of the current row, the rows in view copied apart.
#include "platform/db/table.h"

#include "platform/db/collation.h"
#include "platform/db/data_source.h"
#include "platform/db/filter.h"
#include "platform/db/long_read.h"
#include "platform/db/streamed_rows.h"
#include "platform/db/table_text.h"
#include "platform/db/unit_of_work.h"
#include "platform/text/number_text.h"
#include "platform/text/rounding.h"

#include <QSqlQuery>
#include <algorithm>
#include <cmath>

namespace vem::db {

using table_text::numberOf;
using table_text::quoted;
using table_text::splitNames;

// ---- cursor ----

int Table::currentRow() const
{
    // Maps the cursor, an index into the view, to the row it names in the store; -1 when there is
    // no current row or the index is past the rows read so far.
    ensureLoaded();
    return m_cur >= 0 && m_cur < int(m_rows.view().size()) ? m_rows.view()[size_t(m_cur)] : -1;
}

// Any moved cursor drops the cached picture, which belongs to the row it was read for. With notify
// false the caller moves without notifyCurrent or afterScroll.
void Table::setCurrent(int index, bool notify)
{
    m_cur = index;
    m_blobRow = -1;
    m_blobValue.clear();
    if (notify) {
        notifyCurrent();
        Q_EMIT afterScroll();
    }
}

void Table::first()
{
    // readThrough(0) streams at least the first row, so an empty result is known here: then eof is
    // set too and no row is current.
    const Step step(*this);
    checkBrowseMode();
    forgetCursorWish();
    ensureLoaded();
    readThrough(0);
    m_bof = true;
    m_eof = m_rows.view().empty();
    setCurrent(m_rows.view().empty() ? -1 : 0);
}

void Table::last()
{
    const Step step(*this);
    checkBrowseMode();
    ensureLoaded();
    // The last row is known only once every row has been read; on an empty view the index becomes
    // -1, since size minus one is -1.
    readAll();
    m_eof = true;
    m_bof = m_rows.view().empty();
    setCurrent(int(m_rows.view().size()) - 1);
}

void Table::next()
{
    const Step step(*this);
    checkBrowseMode();
    ensureLoaded();
    // Streams just far enough to learn whether a next row exists; at the end only eof is set, the
    // cursor stays and nothing is signalled.
    readThrough(m_cur + 1);
    if (m_cur + 1 < int(m_rows.view().size())) {
        m_bof = false;
        m_eof = false;
        setCurrent(m_cur + 1);
    } else {
        m_eof = true;
    }
}

void Table::prior()
{
    const Step step(*this);
    checkBrowseMode();
    ensureLoaded();
    // Earlier rows are already held, so no read is needed; on the first row only bof is set.
    if (m_cur > 0) {
        m_bof = false;
        m_eof = false;
        setCurrent(m_cur - 1);
    } else {
        m_bof = true;
    }
}

void Table::moveTo(int recNo)
{
    const Step step(*this);
    checkBrowseMode();
    forgetCursorWish();
    ensureLoaded();
    // recNo counts from 1. The index is clamped to the rows held: with 10 rows, 0 gives index 0
    // and 50 gives 9. The same row again emits nothing.
    readThrough(recNo - 1);
    if (m_rows.view().empty())
        return;
    const int index = std::clamp(recNo - 1, 0, int(m_rows.view().size()) - 1);
    m_bof = m_eof = false;
    if (index != m_cur)
        setCurrent(index);
}

bool Table::eof() const
{
    const Step step(*this);
    ensureLoaded();
    readThrough(0);
    // An empty view is both at its end and at its start.
    return m_rows.view().empty() || m_eof;
}

bool Table::bof() const
{
    const Step step(*this);
    ensureLoaded();
    readThrough(0);
    return m_rows.view().empty() || m_bof;
}

int Table::recordCount() const
{
    // A loaded table answers by reading all its rows. Otherwise the server's count is kept in
    // m_serverCount until refreshed; any negative value, including rowFoundUncounted, still
    // counts.
    const Step step(*this);
    if (!isOpen())
        return 0;
    if (m_loaded) {
        readAll();
        return int(m_rows.view().size());
    }
    // A count alone (a label's number) does not read 100,000 rows into memory.
    if (m_serverCount < 0)
        m_serverCount = countOnServer();
    return m_serverCount;
}

void Table::readRows() const
{
    const Step step(*this);
    if (isOpen())
        ensureLoaded();
}

namespace {
// m_serverCount once a row was found on the server and none counted: the answer stands, as a
// count does, until the next refresh; a count asked for still counts.
constexpr int rowFoundUncounted = -2;
} // namespace

bool Table::isEmpty() const
{
    // A held count answers directly, rowFoundUncounted answers false, and only otherwise is one
    // row looked for with LIMIT 1. A closed table reports empty, because recordCount returns 0.
    const Step step(*this);
    if (m_loaded) {
        readThrough(0);
        return m_rows.view().empty();
    }
    if (!isOpen() || m_serverCount >= 0)
        return recordCount() == 0;
    if (m_serverCount == rowFoundUncounted)
        return false;
    m_serverCount = anyRowOnServer() ? rowFoundUncounted : 0;
    return m_serverCount == 0;
}

bool Table::anyRowOnServer() const
{
    // readCondition returning false means no row can match, so no statement is sent. The read runs
    // on the enlisted unit's connection when there is one, else on the table's own.
    QString where;
    QVariantList binds;
    if (!readCondition(where, binds))
        return false;
    return m_connection.withIndexesOf(m_tableName, [&] {
        QString sql = QStringLiteral("SELECT 1 FROM %1").arg(readSource());
        if (!where.isEmpty())
            sql += QStringLiteral(" WHERE ") + where;
        sql += QStringLiteral(" LIMIT 1");
        QSqlQuery q = m_unit ? m_unit->connection().exec(sql, binds, QStringLiteral("open"))
                             : m_connection.exec(sql, binds, QStringLiteral("open"));
        return q.next();
    });
}

int Table::countOnServer() const
{
    QString where;
    QVariantList binds;
    // Same condition and connection choice as anyRowOnServer; no result row gives 0.
    if (!readCondition(where, binds))
        return 0;
    return m_connection.withIndexesOf(m_tableName, [&] {
        QString sql = QStringLiteral("SELECT COUNT(*) FROM %1").arg(readSource());
        if (!where.isEmpty())
            sql += QStringLiteral(" WHERE ") + where;
        QSqlQuery q = m_unit ? m_unit->connection().exec(sql, binds, QStringLiteral("open"))
                             : m_connection.exec(sql, binds, QStringLiteral("open"));
        return q.next() ? q.value(0).toInt() : 0;
    });
}

int Table::recNo() const
{
    const Step step(*this);
    if (!isOpen())
        return 0;
    ensureLoaded();
    // One-based, and 0 when closed or when no row is current.
    return m_cur < 0 ? 0 : m_cur + 1;
}

// ---- fields ----

int Table::requireColumn(QStringView field) const
{
    const auto c = m_columnNames.find(field);
    if (!c)
        throw UsageError(QStringLiteral("%1: Field '%2' not found").arg(m_tableName, field.toString()));
    return *c;
}

QVariant Table::value(QStringView field) const
{
    const Step step(*this);
    return valueOf(requireColumn(field));
}

QVariant Table::valueOf(int c) const
{
    // While editing or inserting, the buffer answers, except for an unmodified picture: in Edit it
    // is read from the locked row, in Insert it is null. Browsing reads the current row's stored
    // value, or null without one.
    if (m_state == TableState::Edit || m_state == TableState::Insert) {
        if (m_columns[c].type == ColumnType::Blob && !m_modified.testBit(c))
            return m_state == TableState::Edit ? QVariant(blob(m_columns[c].name)) : QVariant();
        return m_buffer[c];
    }
    if (m_columns[c].type == ColumnType::Blob)
        return isNull(m_columns[c].name) ? QVariant() : QVariant(blob(m_columns[c].name));
    const int row = currentRow();
    return row < 0 ? QVariant() : m_rows.store().value(row, c);
}

namespace {
QString textOf(const Column& column, const QVariant& v)
{
    // Null gives an empty string, not "0" or "False".
    if (!v.isValid() || v.isNull())
        return {};
    switch (column.type) {
    case ColumnType::Float: {
        // Most stored amounts are whole: their text is their digits (what formatNumber gives
        // below 15 digits), without its general path.
        const double d = v.toDouble();
        // 12.0 gives "12", while 2.5 takes formatNumber; the 1e15 bound keeps the qint64
        // conversion exact and in range.
        if (d == std::trunc(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return vem::text::formatNumber(d);
    }
    case ColumnType::Int: return QString::number(v.toLongLong());
    case ColumnType::Boolean: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // Picture bytes are read as Latin-1, one character per byte.
    case ColumnType::Blob: return QString::fromLatin1(v.toByteArray());
    default: return v.toString();
    }
}
} // namespace

QString Table::asString(QStringView field) const
{
    const Step step(*this);
    return columnText(requireColumn(field));
}

QString Table::columnText(int column) const
{
    const Step step(*this);
    return textOf(m_columns[column], valueOf(column));
}

double Table::asFloat(QStringView field) const
{
    const Step step(*this);
    const int c = requireColumn(field);
    return numberOf(m_columns[c], valueOf(c));
}

qint64 Table::asInteger(QStringView field) const
{
    const Step step(*this);
    // Rounds half to even: 2.5 gives 2, 3.5 gives 4.
    return qint64(vem::text::roundHalfEven(asFloat(field)));
}

bool Table::asBoolean(QStringView field) const
{
    const Step step(*this);
    const QVariant v = value(field);
    if (!v.isValid() || v.isNull())
        return false;
    // A string is true only if it equals "true" in any case: "TRUE" is true, "1" false. Null is
    // false.
    if (v.typeId() == QMetaType::QString)
        return v.toString().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
    return v.toBool();
}

QVariant Table::valueAt(int recNo, int column) const
{
    const Step step(*this);
    ensureLoaded();
    readThrough(recNo - 1);
    // The row being edited or inserted answers from its unposted buffer; other pictures and rows
    // out of range give null.
    if (recNo == this->recNo() && (m_state == TableState::Edit || m_state == TableState::Insert))
        return value(m_columns[column].name);
    if (recNo < 1 || recNo > int(m_rows.view().size()) || m_columns[column].type == ColumnType::Blob)
        return {};
    return m_rows.store().value(m_rows.view()[size_t(recNo - 1)], column);
}

QString Table::stringAt(int recNo, int column) const
{
    const Step step(*this);
    return textOf(m_columns[column], valueAt(recNo, column));
}

RowsInView Table::copyRowsInView() const
{
    const Step step(*this);
    ensureLoaded();
    readAll();
    RowsInView copy;
    // Compares the view with the store it indexes: 20 rows of 100 gives 160 ≥ 100, so the whole
    // store is copied and its indexes kept; 10 of 100 gives 80 < 100, so only those rows are
    // copied, renumbered from 0.
    if (m_rows.view().size() * 8 >= size_t(m_rows.store().rowCount())) {
        // Most of the held rows: one copy of the whole store costs less than row by row.
        copy.store = m_rows.store();
        copy.rows.assign(m_rows.view().begin(), m_rows.view().end());
    } else {
        // A few rows of many (one master's rows of a detail that holds every row): only those.
        copy.store.reset(m_columns);
        copy.store.reserve(qsizetype(m_rows.view().size()));
        for (const int row : m_rows.view()) {
            const int to = copy.store.appendRow();
            for (int c = 0; c < m_columns.size(); ++c)
                if (m_columns[c].type != ColumnType::Blob && !m_rows.store().isNull(row, c))
                    copy.store.setValue(to, c, m_rows.store().value(row, c));
            copy.rows.push_back(to);
        }
    }
    // The copy carries the current row's unposted edits, pictures aside, so it shows what value()
    // shows.
    if ((m_state == TableState::Edit || m_state == TableState::Insert) && m_cur >= 0 && m_cur < int(m_rows.view().size())) {
        const int row = copy.rows[size_t(m_cur)];
        for (int c = 0; c < m_columns.size(); ++c)
            if (m_columns[c].type != ColumnType::Blob)
                copy.store.setValue(row, c, m_buffer[c]);
    }
    return copy;
}

RowsInView Table::readLinkedRows(PooledConnection& on, const TableView& view, const QList<QStringList>& keys) const
{
    const Step step(*this);
    if (!isOpen())
        throw UsageError(QStringLiteral("%1: cannot perform this operation on a closed dataset").arg(m_tableName));
    const QStringList detailNames = splitNames(view.detailFields);
    // Only as many fields as both link lists name are compared; keys with fewer texts are skipped
    // below.
    const qsizetype width = std::min(detailNames.size(), splitNames(view.masterFields).size());
    if (width == 0)
        throw UsageError(QStringLiteral("%1: no master link to read the rows of").arg(m_tableName));
    std::vector<int> columns;
    for (qsizetype i = 0; i < width; ++i)
        columns.push_back(requireColumn(detailNames[i]));

    RowsInView out;
    out.store.reset(m_columns);
    // The keys as the link compares them (texts exactly), and their values as bound.
    QSet<QString> wanted;
    QStringList tuples;
    QVariantList binds;
    for (const QStringList& key : keys) {
        if (key.size() < width)
            continue;
        QStringList marks;
        QVariantList values;
        bool linkable = true;
        for (qsizetype i = 0; i < width && linkable; ++i) {
            const Column& column = m_columns[columns[size_t(i)]];
            const QString& text = key[i];
            // An empty text in a column that is not text stands for NULL, and the key is dropped.
            if (text.isEmpty() && !column.isText()) {
                linkable = false; // NULL links to no row
            } else if (column.isText()) {
                // In the column's own collation, so that its index serves the read; the exact
                // comparison follows in memory.
                const QString collation = m_connection.columnCollation(m_tableName, column.name);
                // The charset is the collation's part before its first underscore: "utf8mb4_bin"
                // gives "utf8mb4".
                const QString charset = collation.section(u'_', 0, 0);
                marks << (collation.isEmpty() ? QStringLiteral("?") : QStringLiteral("CONVERT(? USING %1) COLLATE %2").arg(charset, collation));
                values << text;
            } else if (column.type == ColumnType::Boolean) {
                marks << QStringLiteral("?");
                // Only the exact text "True" binds 1; any other text binds 0.
                values << qlonglong(text == QLatin1String("True") ? 1 : 0);
            } else {
                const std::optional<double> number = vem::text::parseDecimal(text);
                // A text that does not parse as a number drops the key; value_or only keeps the
                // bind list well formed.
                linkable = number.has_value();
                marks << QStringLiteral("?");
                if (column.type == ColumnType::Int)
                    values << qlonglong(std::llround(number.value_or(0)));
                else // a FLOAT column holds the float itself
                    values << double(float(number.value_or(0)));
            }
        }
        QString joined = key.mid(0, width).join(QChar(0x1f));
        // A key seen before is bound only once, so the IN list holds each key a single time.
        if (!linkable || wanted.contains(joined))
            continue;
        wanted.insert(joined);
        // One field gives "?", two give "(?,?)".
        tuples << (width == 1 ? marks.front() : u'(' + marks.join(u',') + u')');
        binds << values;
    }
    if (tuples.isEmpty())
        return out;

    QStringList names;
    for (const int c : columns)
        names << quoted(m_columns[c].name);
    QStringList parts;
    std::optional<Filter> filter;
    if (view.filtered && !view.filter.trimmed().isEmpty()) {
        filter = Filter::parse(view.filter, m_columns, textOrder());
        const FilterSql f = filter->toSql();
        if (!f.where.isEmpty()) {
            parts << u'(' + f.where + u')';
            // The filter's binds go first because its condition comes first in the WHERE text.
            binds = f.binds + binds;
        }
    }
    // With two fields this reads (`a`,`b`) IN ((?,?),(?,?)) for two keys.
    parts << QStringLiteral("%1 IN (%2)").arg(width == 1 ? names.front() : u'(' + names.join(u',') + u')', tuples.join(u','));
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(m_writer.selectList(), quoted(m_tableName), parts.join(QStringLiteral(" AND ")));
    // Rows come in the order of the view's index fields when it names any, else in the server's
    // order.
    if (const std::vector<int> index = columnsOf(view.indexFieldNames); !index.empty()) {
        QStringList order;
        for (const int c : index)
            order << quoted(m_columns[c].name);
        sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    }
    // Every row read is stored, but only those whose key texts match a wanted key exactly and that
    // pass the filter enter the view; the server's collation may let through rows that differ only
    // in case or accents.
    on.readRows(sql, binds, QStringLiteral("open"), BinaryRead{[&out](int rows) { out.store.reserve(rows); }, [&](const BinaryRow& values) {
        const int row = out.store.appendRow();
        storeFromRow(out.store, row, values);
        // What the link and the filter let through in memory is the view (rowInView).
        QStringList key;
        for (const int c : columns)
            key << textOf(m_columns[c], out.store.value(row, c));
        if (wanted.contains(key.join(QChar(0x1f))) && (!filter || filter->isEmpty() || filter->matches(StoredRow(out.store, row))))
            out.rows.push_back(row);
    }});
    return out;
}

QString Table::textOf(const Column& column, const QVariant& value)
{
    return vem::db::textOf(column, value);
}

bool Table::isModified() const
{
    // True only in Edit or Insert with at least one field written since the row was taken.
    return (m_state == TableState::Edit || m_state == TableState::Insert) && m_modified.count(true) > 0;
}

} // namespace vem::db
