// Column lookup.
#include "platform/db/column.h"

namespace vem::db {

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
