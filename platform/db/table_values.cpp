// Table object: the values a column can hold, set into the edit buffer, and pictures.
#include "platform/db/table.h"

#include "platform/db/table_text.h"
#include "platform/text/codepages.h"
#include "platform/text/number_text.h"
#include "platform/text/rounding.h"

#include <QSqlQuery>
#include <cfloat>
#include <cmath>

namespace vem::db {

using table_text::quoted;

// ---- values ----

QVariant Table::checkedValue(int column, const QVariant& value) const
{
    const Column& c = m_columns[column];
    // An invalid or null value becomes NULL whatever the column type, and no check below is
    // applied to it.
    if (!value.isValid() || value.isNull())
        return {};
    switch (c.type) {
    case ColumnType::Char:
    case ColumnType::Text: {
        QString s = value.toString();
        // Trailing blanks of a Char value are dropped before the width check: "AB  " fits a width
        // of 2 as "AB".
        if (c.type == ColumnType::Char) {
            qsizetype n = s.size();
            while (n > 0 && s[n - 1] == u' ')
                --n;
            s.truncate(n);
        }
        // A character outside latin2 is rejected. A surrogate pair is quoted whole, so the message
        // never shows half a character.
        const qsizetype bad = vem::text::firstNonLatin2(s);
        if (bad >= 0) {
            const QString ch = s.mid(bad, s[bad].isHighSurrogate() ? 2 : 1);
            throw ValueError(c.name, QStringLiteral("A(z) %1 mező nem tartalmazhatja ezt a karaktert: \"%2\" !").arg(c.name, ch));
        }
        // A Char column is limited by its width, and a width of 0 sets no limit. A Text column is
        // limited to 65535 characters.
        const qsizetype limit = c.type == ColumnType::Char ? c.width : 65535;
        if (limit > 0 && s.size() > limit)
            throw ValueError(c.name, QStringLiteral("A(z) %1 mezőbe legfeljebb %2 karakter írható !").arg(c.name).arg(limit));
        return s;
    }
    case ColumnType::Float:
    case ColumnType::Int: {
        double d;
        if (value.typeId() == QMetaType::QString) {
            const auto parsed = vem::text::parseDecimal(value.toString());
            if (!parsed)
                throw ValueError(c.name, QStringLiteral("'%1' is not a valid floating point value").arg(value.toString()));
            d = *parsed;
        } else {
            bool ok = false;
            d = value.toDouble(&ok);
            if (!ok)
                throw ValueError(c.name, QStringLiteral("A(z) %1 mező értéke nem szám !").arg(c.name));
        }
        if (c.type == ColumnType::Float) {
            // Infinities, NaN and magnitudes above FLT_MAX are refused. Any other value is kept as
            // it reads after rounding to float.
            if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX))
                throw ValueError(c.name, QStringLiteral("A(z) %1 mező értéke kívül esik a megengedett tartományon !").arg(c.name));
            return vem::text::floatValue(float(d));
        }
        // Int rounds half to even (2.5 gives 2, 3.5 gives 4), then must fit a signed 32-bit range.
        const double r = vem::text::roundHalfEven(d);
        if (!std::isfinite(r) || r < -2147483648.0 || r > 2147483647.0)
            throw ValueError(c.name, QStringLiteral("A(z) %1 mező értéke kívül esik a megengedett tartományon !").arg(c.name));
        return qlonglong(r);
    }
    case ColumnType::Boolean:
        // Of strings, only "true" in any letter case is true: "1" or "yes" are false.
        if (value.typeId() == QMetaType::QString)
            return value.toString().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
        return value.toBool();
    case ColumnType::Blob: return value.toByteArray();
    }
    return value;
}

void Table::setValue(QStringView field, const QVariant& value)
{
    // The Step counts this call as a use of the rows, so a release asked for meanwhile waits until
    // it ends.
    const Step step(*this);
    const int c = requireColumn(field);
    if (m_state != TableState::Edit && m_state != TableState::Insert)
        throw UsageError(QStringLiteral("%1: Dataset not in edit or insert mode").arg(m_tableName));
    // checkedValue throws before anything is stored, so a rejected value leaves the buffer and the
    // modified bit as they were.
    m_buffer[c] = checkedValue(c, value);
    m_modified.setBit(c);
    notifyCurrent();
}

void Table::setValues(std::initializer_list<std::pair<QStringView, QVariant>> values)
{
    const Step step(*this);
    if (m_state != TableState::Edit && m_state != TableState::Insert)
        throw UsageError(QStringLiteral("%1: Dataset not in edit or insert mode").arg(m_tableName));
    bool changed = false;
    // Values set before a failing one stay in the buffer, and listeners are still told of them
    // before the error goes on.
    try {
        for (const auto& [field, value] : values) {
            const int c = requireColumn(field);
            m_buffer[c] = checkedValue(c, value);
            m_modified.setBit(c);
            changed = true;
        }
    } catch (...) {
        if (changed)
            notifyCurrent();
        throw;
    }
    if (changed)
        notifyCurrent();
}

void Table::setBlob(QStringView field, const QByteArray& bytes)
{
    // A null array sets NULL, while an empty non-null array sets an empty picture.
    setValue(field, bytes.isNull() ? QVariant() : QVariant(bytes));
}

// ---- pictures ----

namespace {
// The picture in column `i` of the query's row: null for NULL, empty (not null) for no bytes.
QByteArray pictureAt(const QSqlQuery& q, int i)
{
    if (q.isNull(i))
        return {};
    const QByteArray bytes = q.value(i).toByteArray();
    return bytes.isNull() ? QByteArray("") : bytes;
}
} // namespace

void Table::forgetPictures(int row)
{
    // Cached null answers are keyed by the row in the upper bits and the column in the low 16: row
    // 3, column 2 gives 196610.
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].type == ColumnType::Blob)
            m_blobNull.remove((quint64(row) << 16) | quint64(c));
    if (m_blobRow == row)
        m_blobRow = -1;
}

bool Table::isNull(QStringView field) const
{
    const Step step(*this);
    const int c = requireColumn(field);
    if (m_state == TableState::Edit || m_state == TableState::Insert) {
        // While editing, the buffer answers for modified columns, for every column on insert, and
        // for every non-Blob column. An unmodified Blob being edited is answered from the stored
        // row.
        if (m_modified.testBit(c) || m_state == TableState::Insert || m_columns[c].type != ColumnType::Blob)
            return !m_buffer[c].isValid() || m_buffer[c].isNull();
    }
    const int row = currentRow();
    if (row < 0)
        return true;
    if (m_columns[c].type != ColumnType::Blob)
        return m_rows.store().isNull(row, c);
    const quint64 key = (quint64(row) << 16) | quint64(c);
    // Cheapest first: a cached answer, then the picture fetched last, then the row's known picture
    // identities, and only then the server.
    if (auto it = m_blobNull.constFind(key); it != m_blobNull.constEnd())
        return *it;
    if (m_blobRow == row && m_blobColumn == c)
        return m_blobValue.isNull();
    const qsizetype picture = m_writer.pictureIndex(c);
    if (const auto known = m_pictures.constFind(row); known != m_pictures.constEnd())
        return known->value(picture) == pictureIdentity(QByteArray());
    // Asked of the server for the rows of its values; the picture itself does not travel. Rows
    // alike but for their pictures that differ here are told apart by their pictures' identities.
    QVariantList binds;
    const QString& sql = m_writer.columnByValuesStatement('N', QStringLiteral("%1 IS NULL"), c, rowValues(row), 2, binds);
    QSqlQuery q = m_connection.exec(sql, binds, QStringLiteral("open"));
    // No row counts as null. When a second row disagrees, the twins differ in this picture, so the
    // row's own identities decide, and that answer is not cached.
    const bool null = !q.next() || q.value(0).toInt() != 0;
    if (q.next() && (q.value(0).toInt() != 0) != null)
        return picturesOf(row).value(picture) == pictureIdentity(QByteArray());
    m_blobNull.insert(key, null);
    return null;
}

QByteArray Table::blob(QStringView field) const
{
    const Step step(*this);
    const int c = requireColumn(field);
    // A picture set in the edit buffer is returned unsent. On insert, an unset picture is empty.
    if ((m_state == TableState::Edit || m_state == TableState::Insert) && m_modified.testBit(c))
        return m_buffer[c].toByteArray();
    if (m_state == TableState::Insert)
        return {};
    const int row = currentRow();
    if (row < 0)
        return {};
    if (m_blobRow == row && m_blobColumn == c)
        return m_blobValue;
    QByteArray bytes;
    learnPicturesIfTwin(row);
    if (m_pictures.contains(row)) {
        // By every value and the identities of its pictures: that row's picture, not a twin's.
        QVariantList binds;
        const QString& sql = m_writer.columnByValuesStatement('B', QStringLiteral("%1"), c, identityValues(row, true), 1, binds);
        QSqlQuery q = m_connection.exec(sql, binds, QStringLiteral("open"));
        if (q.next())
            bytes = pictureAt(q, 0);
    } else {
        // The pictures of every row of its values (mostly the one row): each one's identity is
        // told here, and the row takes its own as picturesOf gives it.
        QVariantList binds;
        const QString& sql = m_writer.picturesStatement(rowValues(row), binds);
        QSqlQuery q = m_connection.exec(sql, binds, QStringLiteral("open"));
        QList<QList<QByteArray>> pictures;
        QList<QStringList> identities;
        while (q.next()) {
            QList<QByteArray> found;
            QStringList named;
            for (size_t i = 0; i < m_writer.pictureColumns().size(); ++i) {
                const QByteArray one = pictureAt(q, int(i));
                named << pictureIdentity(one);
                found << one;
            }
            pictures << found;
            identities << named;
        }
        const QStringList mine = takePictures(row, identities);
        // Bytes stay null when none of the rows read carries the identities taken for this row.
        if (const qsizetype at = identities.indexOf(mine); at >= 0)
            bytes = pictures[at].value(m_writer.pictureIndex(c));
    }
    // The picture fetched last and its nullness are cached, so isNull and a repeated blob call do
    // not ask the server again.
    m_blobRow = row;
    m_blobColumn = c;
    m_blobValue = bytes;
    m_blobNull.insert((quint64(row) << 16) | quint64(c), bytes.isNull());
    return bytes;
}

} // namespace vem::db
