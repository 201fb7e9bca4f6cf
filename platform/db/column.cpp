// Column lookup, and values as statements bind them.
#include "platform/db/column.h"

namespace vem::db {

namespace {

// A NULL bound with the column's type, so the driver sends a typed NULL.
QVariant typedNull(const Column& c)
{
    switch (c.type) {
    case ColumnType::Float: return QVariant(QMetaType::fromType<double>());
    case ColumnType::Int:
    case ColumnType::Boolean: return QVariant(QMetaType::fromType<qlonglong>());
    case ColumnType::Blob: return QVariant(QMetaType::fromType<QByteArray>());
    default: return QVariant(QMetaType::fromType<QString>());
    }
}

} // namespace

QVariant boundValue(const Column& c, const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return typedNull(c);
    switch (c.type) {
    case ColumnType::Float: return double(float(v.toDouble())); // the float itself, exactly
    case ColumnType::Int: return v.toLongLong();
    case ColumnType::Boolean: return qlonglong(v.toBool() ? 1 : 0);
    case ColumnType::Blob: {
        // A null byte array is no picture: NULL, not an empty one.
        const QByteArray bytes = v.toByteArray();
        return bytes.isNull() ? typedNull(c) : QVariant(bytes);
    }
    default: {
        // An empty text is not NULL, but the row store and the driver give it as a null QString,
        // which the driver would send as NULL: a row holding '' would not be found by its values.
        const QString text = v.toString();
        return text.isNull() ? QStringLiteral("") : text;
    }
    }
}

std::optional<int> findColumn(const QList<Column>& columns, QStringView name)
{
    for (int i = 0; i < columns.size(); ++i)
        if (QStringView(columns[i].name).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return std::nullopt;
}

namespace {

// Equal for names that compare equal without regard to letter case.
size_t foldedHash(QStringView name)
{
    size_t h = 1469598103934665603ull;
    for (const QChar c : name) {
        char16_t u = c.unicode();
        if (u >= u'A' && u <= u'Z')
            u += 32;
        else if (u >= 128)
            u = c.toCaseFolded().unicode();
        h = (h ^ u) * 1099511628211ull;
    }
    return h;
}

} // namespace

void ColumnNames::reset(const QList<Column>& columns)
{
    m_columns = columns;
    size_t size = 8;
    while (size < size_t(columns.size()) * 2)
        size *= 2;
    m_slots.assign(size, -1);
    for (int i = 0; i < columns.size(); ++i) {
        size_t at = foldedHash(columns[i].name) & (size - 1);
        while (m_slots[at] >= 0) {
            if (QStringView(m_columns[m_slots[at]].name).compare(columns[i].name, Qt::CaseInsensitive) == 0)
                break; // the first of two names that fold alike wins, as findColumn's order gives it
            at = (at + 1) & (size - 1);
        }
        if (m_slots[at] < 0)
            m_slots[at] = i;
    }
}

std::optional<int> ColumnNames::find(QStringView name) const
{
    if (!m_slots.empty()) {
        const size_t mask = m_slots.size() - 1;
        for (size_t at = foldedHash(name) & mask; m_slots[at] >= 0; at = (at + 1) & mask) {
            const QString& candidate = m_columns[m_slots[at]].name;
            // Mostly spelt as the server spells it: the exact comparison answers at once.
            if (candidate.size() == name.size()
                && (QStringView(candidate) == name || QStringView(candidate).compare(name, Qt::CaseInsensitive) == 0))
                return m_slots[at];
        }
    }
    // Names whose letters fold beyond one UTF-16 unit hash apart from their other spellings.
    return findColumn(m_columns, name);
}

} // namespace vem::db
