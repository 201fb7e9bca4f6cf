// A row's identity among the rows a table object holds: how the current row is named, whether
// a row held is the row an identity names, and finding it again once the rows were read anew.
// The rule itself, and the statements that lock and write the row, are in row_identity.cpp.
#include "platform/db/table.h"

#include "platform/db/unit_of_work.h"

#include <QSqlQuery>
#include <algorithm>

namespace vem::db {

namespace {

bool isNullKeyValue(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

bool holdsColumn(const std::vector<int>& columns, int column)
{
    return std::find(columns.begin(), columns.end(), column) != columns.end();
}

} // namespace

// ---- the row as read ----

RowIdentity Table::identityOf(int row) const
{
    RowIdentity identity;
    if (row < 0)
        return identity;
    identity.byKeyAlone = keyAloneAmongHeld(row);
    // Where the key does not name it, rows alike but for their pictures are told apart by them.
    identity.values = identityValues(row, !identity.byKeyAlone);
    return identity;
}

QVector<QVariant> Table::identityValues(int row, bool pictures) const
{
    QVector<QVariant> values = rowValues(row);
    if (pictures && !m_writer.pictureColumns().empty()) {
        const QStringList& identities = picturesOf(row);
        for (size_t i = 0; i < m_writer.pictureColumns().size(); ++i)
            values[m_writer.pictureColumns()[i]] = identities.value(qsizetype(i));
    }
    return values;
}

bool Table::holdsValues(int row, const QVector<QVariant>& values) const
{
    if (values.size() != m_columns.size())
        return false;
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].type != ColumnType::Blob && !m_rows.store().holds(row, c, values[c]))
            return false;
    const std::vector<int>& pictures = m_writer.pictureColumns();
    for (size_t i = 0; i < pictures.size(); ++i) {
        const QVariant& wanted = values[pictures[i]];
        if (wanted.isValid() && !wanted.isNull() && picturesOf(row).value(qsizetype(i)) != wanted.toString())
            return false;
    }
    return true;
}

// ---- pictures ----

namespace {
// The identity of a picture that no row holds any more: it names no row.
const QString pictureGone = pictureNamingNoRow();
} // namespace

const QStringList& Table::picturesOf(int row) const
{
    if (const auto it = m_pictures.constFind(row); it != m_pictures.constEnd())
        return *it;
    learnPicturesIfTwin(row);
    if (const auto it = m_pictures.constFind(row); it != m_pictures.constEnd())
        return *it;
    // The server says what pictures the rows of these values hold; the bytes stay there.
    return takePictures(row, pictureIdentitiesOnServer(row));
}

QList<QStringList> Table::pictureIdentitiesOnServer(int row) const
{
    QVariantList binds;
    const QString& sql = m_writer.pictureIdentitiesStatement(rowValues(row), binds);
    UnitOfWork* unit = m_connection.activeUnit();
    QSqlQuery q = unit ? unit->connection().exec(sql, binds, QStringLiteral("open")) : m_connection.exec(sql, binds, QStringLiteral("open"));
    QList<QStringList> found;
    while (q.next()) {
        QStringList identities;
        for (size_t i = 0; i < m_writer.pictureColumns().size(); ++i)
            identities << q.value(int(i)).toString();
        found << identities;
    }
    return found;
}

bool Table::heldAlike(int a, int b) const
{
    return TwinRows::alike(m_rows.store(), a, b);
}

void Table::learnPicturesIfTwin(int row) const
{
    // A row read beside its twins takes its pictures with theirs.
    if (m_pictures.contains(row))
        return;
    if (const std::vector<int>* twins = m_rows.twinsOf(row))
        learnPicturesOfTwins(*twins);
}

const QStringList& Table::takePictures(int row, QList<QStringList> found) const
{
    // Those another held row of the same values took already are not this row's.
    for (auto it = m_pictures.constBegin(); it != m_pictures.constEnd(); ++it)
        if (it.key() != row && heldAlike(it.key(), row))
            found.removeOne(*it);
    // Read without twins and no more rows to come, yet several rows hold its values now: which
    // one it is cannot be told.
    if (found.size() > 1 && !m_rows.twinsOf(row) && !m_read.active())
        found.clear();
    const QStringList mine = found.isEmpty() ? QStringList(qsizetype(m_writer.pictureColumns().size()), pictureGone) : found.first();
    return *m_pictures.insert(row, mine);
}

void Table::learnTwinPictures()
{
    const std::vector<int> grown = m_rows.takeGrownTwins();
    // The groups never asked of the server, together: a read step costs a statement or so, and
    // each twin's pictures are asked once a read, never its whole group again at every step.
    std::vector<int> asking;
    std::vector<int> alike;
    std::vector<int> unknown;
    for (int group : grown)
        if (const std::vector<int>* twins = m_rows.twinsOf(group);
            twins && !m_twinIdentities.contains(group) && twinsToLearn(*twins, alike, unknown) >= 0)
            asking.push_back(group);
    askTwinIdentities(asking);
    for (int group : grown)
        if (const std::vector<int>* twins = m_rows.twinsOf(group))
            learnPicturesOfTwins(*twins);
    // Every twin read took its own; rows read later ask for themselves.
    if (!m_read.active())
        forgetTwinAnswers();
}

void Table::forgetTwinAnswers() const
{
    m_twinIdentities.clear();
    m_twinKeysAsked.clear();
    m_twinAnswers.clear();
}

bool Table::learnFromAsked(const std::vector<int>& twins, TwinIdentities& asked) const
{
    // No row of the group was written here since it was asked (a write forgets what was asked):
    // where the rows known are the first ones read and took the first identities, the rows read
    // since take those that follow, in order, without comparing the group again.
    qsizetype known = 0;
    std::vector<int> unknown;
    for (int r : twins) {
        if (m_rows.isDeleted(r))
            return false;
        if (!m_pictures.contains(r)) {
            unknown.push_back(r);
            continue;
        }
        if (!unknown.empty())
            return false;
        ++known;
    }
    // Its first rows went through learnPicturesOfTwins, which compared them.
    if (asked.taken <= 0 || known != asked.taken)
        return false;
    const bool told = asked.found.size() - asked.taken >= qsizetype(unknown.size());
    const QStringList gone(qsizetype(m_writer.pictureColumns().size()), pictureGone);
    for (size_t i = 0; i < unknown.size(); ++i)
        m_pictures.insert(unknown[i], told ? asked.found[asked.taken + qsizetype(i)] : gone);
    asked.taken += qsizetype(unknown.size());
    return true;
}

int Table::twinsToLearn(const std::vector<int>& twins, std::vector<int>& alike, std::vector<int>& unknown) const
{
    alike.clear();
    unknown.clear();
    // The rows still alike with the last one held: one deleted or changed here since is no twin.
    const auto last = std::find_if(twins.rbegin(), twins.rend(), [&](int r) { return !m_rows.isDeleted(r); });
    if (last == twins.rend())
        return -1;
    for (int r : twins)
        if (!m_rows.isDeleted(r) && (r == *last || heldAlike(r, *last)))
            alike.push_back(r);
    for (int r : alike)
        if (!m_pictures.contains(r))
            unknown.push_back(r);
    return alike.size() < 2 || unknown.empty() ? -1 : *last;
}

void Table::askTwinIdentities(const std::vector<int>& groups) const
{
    if (groups.empty())
        return;
    // Each group asked by its last row held (twinsToLearn), as learnPicturesOfTwins asks alone.
    std::vector<int> alike;
    std::vector<int> unknown;
    std::vector<int> askedBy;
    askedBy.reserve(groups.size());
    for (int group : groups) {
        askedBy.push_back(twinsToLearn(*m_rows.twinsOf(group), alike, unknown));
        m_twinIdentities.insert(group, {});
    }
    if (m_writer.keyColumns().size() == 1)
        return askTwinIdentitiesByKey(groups, askedBy);
    UnitOfWork* unit = m_connection.activeUnit();
    const size_t atOnce = m_writer.groupsAskedAtOnce();
    for (size_t from = 0; from < groups.size(); from += atOnce) {
        const size_t to = std::min(groups.size(), from + atOnce);
        std::vector<QVector<QVariant>> values;
        for (size_t g = from; g < to; ++g)
            values.push_back(rowValues(askedBy[g]));
        QVariantList binds;
        const QString sql = m_writer.pictureIdentitiesOfGroupsStatement(values, binds);
        QSqlQuery q = unit ? unit->connection().exec(sql, binds, QStringLiteral("open")) : m_connection.exec(sql, binds, QStringLiteral("open"));
        while (q.next()) {
            const size_t g = from + q.value(0).toULongLong();
            if (g >= to)
                continue;
            QStringList identities;
            for (size_t i = 0; i < m_writer.pictureColumns().size(); ++i)
                identities << q.value(int(i) + 1).toString();
            m_twinIdentities[groups[g]].found << identities;
        }
    }
}

void Table::askTwinIdentitiesByKey(const std::vector<int>& groups, const std::vector<int>& askedBy) const
{
    // A key's rows are asked once a read, whatever number of its groups the steps meet: those of
    // the keys not asked yet through the key's index, a bounded list of keys a statement (the
    // server walks a longer one by the whole table). What the server gives is kept by a hash of
    // each row's values, so that every group, now or at a later step, finds its rows with one
    // probe: those sharing only the key, or equal to it in the key's collation alone, hold other
    // values. Values only one row holds on the server are no twins' and are not kept.
    constexpr qsizetype keysAtOnce = 512;
    const int key = m_writer.keyColumns().front();
    const QString nullKey = QStringLiteral("\x01");
    const auto keyText = [&](const QVariant& v) { return !v.isValid() || v.isNull() ? nullKey : v.toString(); };
    QVariantList keys;
    bool withNull = false;
    QSet<QString> asking;
    for (size_t g = 0; g < groups.size(); ++g) {
        const QVariant value = rowValues(askedBy[g])[key];
        const QString text = keyText(value);
        if (m_twinKeysAsked.contains(text) || asking.contains(text))
            continue;
        asking.insert(text);
        if (text == nullKey)
            withNull = true;
        else
            keys << boundValue(m_columns[key], value);
    }
    QHash<quint64, QList<QStringList>> answers;
    const QString index = m_connection.hasIndex(m_tableName, m_columns[key].name) ? m_columns[key].name : QString();
    const int selected = int(m_columns.size() - qsizetype(m_writer.pictureColumns().size()));
    UnitOfWork* unit = m_connection.activeUnit();
    for (qsizetype from = 0; from < keys.size() || withNull; from += keysAtOnce) {
        const QVariantList chunk = keys.mid(from, keysAtOnce);
        QVariantList binds = chunk;
        const qsizetype count = chunk.isEmpty() ? 0 : RowWriter::keyValuesAsked(chunk.size());
        while (binds.size() < count)
            binds << chunk.last();
        const QString sql = m_writer.pictureIdentitiesByKeyStatement(count, std::exchange(withNull, false), index);
        const BinaryRead read{{}, [&](const BinaryRow& row) {
                                  QStringList identities;
                                  for (size_t i = 0; i < m_writer.pictureColumns().size(); ++i)
                                      identities << row.text(selected + int(i));
                                  answers[m_writer.valuesHash(m_writer.rowFromBinary(row))] << identities;
                              }};
        if (unit)
            unit->connection().readRows(sql, binds, QStringLiteral("open"), read);
        else
            m_connection.readRows(sql, binds, QStringLiteral("open"), read);
    }
    for (auto it = answers.begin(); it != answers.end(); ++it)
        if (it->size() > 1)
            m_twinAnswers.insert(it.key(), std::move(*it));
    m_twinKeysAsked.unite(asking);
    for (size_t g = 0; g < groups.size(); ++g)
        m_twinIdentities[groups[g]].found = m_twinAnswers.value(m_writer.valuesHash(rowValues(askedBy[g])));
}

void Table::learnPicturesOfTwins(const std::vector<int>& twins) const
{
    const auto asked = m_twinIdentities.find(twins.front());
    if (asked != m_twinIdentities.end() && learnFromAsked(twins, *asked))
        return;
    std::vector<int> alike;
    std::vector<int> unknown;
    const int last = twinsToLearn(twins, alike, unknown);
    if (last < 0)
        return;
    // As asked for the read, or asked now for this group alone.
    QList<QStringList> found = asked != m_twinIdentities.end() ? asked->found : pictureIdentitiesOnServer(last);
    bool told = true;
    for (int r : alike)
        if (const auto known = m_pictures.constFind(r); known != m_pictures.constEnd())
            told = found.removeOne(*known) && told;
    told = told && found.size() >= qsizetype(unknown.size());
    const QStringList gone(qsizetype(m_writer.pictureColumns().size()), pictureGone);
    for (size_t i = 0; i < unknown.size(); ++i)
        m_pictures.insert(unknown[i], told ? found[qsizetype(i)] : gone);
    // The rows read later take the identities that follow only where every row of the group
    // was alike and took the first of them here.
    if (asked != m_twinIdentities.end())
        asked->taken = told && alike.size() == twins.size() && unknown.size() == alike.size() ? qsizetype(unknown.size()) : -1;
}

void Table::notePictures(int row, const QVector<QVariant>& written, const QBitArray& modified)
{
    // A picture written is known by its bytes, one locked by its identity, one the write left as
    // it was by what was known of it; where one is not known, none is kept.
    const QStringList before = m_pictures.take(row);
    if (const std::vector<int>* twins = m_rows.twinsOf(row)) {
        // What the server said of its group is no longer so: asked again should the read need it.
        m_twinIdentities.remove(twins->front());
        m_twinKeysAsked.clear();
        m_twinAnswers.clear();
    }
    QStringList identities;
    for (size_t i = 0; i < m_writer.pictureColumns().size(); ++i) {
        const int c = m_writer.pictureColumns()[i];
        if (c < modified.size() && modified.testBit(c))
            identities << pictureIdentity(written[c].toByteArray());
        else if (written[c].isValid() && !written[c].isNull())
            identities << written[c].toString();
        else if (!before.isEmpty())
            identities << before[qsizetype(i)];
        else
            return;
    }
    if (!identities.isEmpty())
        m_pictures.insert(row, identities);
}

RowIdentity Table::currentIdentity() const
{
    const Step step(*this);
    if (!isOpen())
        return {};
    return identityOf(currentRow());
}

bool Table::isCurrentRow(const RowIdentity& identity) const
{
    const Step step(*this);
    return isOpen() && rowIsIdentified(currentRow(), identity);
}

bool Table::keyAloneAmongHeld(int row) const
{
    if (m_keyKind != KeyKind::NamesOneThing || m_writer.keyColumns().empty())
        return false;
    for (int c : m_writer.keyColumns())
        if (m_rows.store().isNull(row, c))
            return false;
    const auto sharesKey = [&](int other) {
        if (other == row)
            return false;
        for (int c : m_writer.keyColumns())
            if (!m_rows.store().sameValue(other, row, c))
                return false;
        return true;
    };
    // Where a key column leads the order, a row sharing the key stands in the stretch the order
    // takes as equal: the rows still coming are read only until past it (a product chosen from a
    // list by name). Otherwise every row is looked at, all of them read first.
    const int lead = m_rows.orderColumns().empty() ? -1 : m_rows.orderColumns().front();
    if (lead >= 0 && holdsColumn(m_writer.keyColumns(), lead)) {
        const QVariant value = m_rows.store().value(row, lead);
        std::pair<size_t, size_t> stretch = orderStretch(lead, value);
        while (m_read.active() && mayReadOn() && stretch.second == m_rows.order().size()) {
            readOn(readStep());
            stretch = orderStretch(lead, value);
        }
        bool within = false;
        for (size_t at = stretch.first; at < stretch.second; ++at) {
            if (m_rows.order()[at] == row)
                within = true;
            else if (sharesKey(m_rows.order()[at]))
                return false;
        }
        if (within)
            return true;
        // Not where the order puts it (an order from the server that the collation does not
        // reproduce): every row is looked at below.
    }
    // Inside a unit of work, whose locks are held, among the rows taken so far.
    if (mayReadOn())
        readAll();
    return std::none_of(m_rows.order().begin(), m_rows.order().end(), sharesKey);
}

bool Table::rowIsIdentified(int row, const RowIdentity& identity) const
{
    if (row < 0 || identity.values.size() != m_columns.size())
        return false;
    if (holdsValues(row, identity.values))
        return true;
    // Changed since it was read: its key names it where it named it alone then and does now.
    if (!identity.byKeyAlone)
        return false;
    for (int c : m_writer.keyColumns())
        if (!m_rows.store().holds(row, c, identity.values[c]))
            return false;
    return keyAloneAmongHeld(row);
}

int Table::findAgain(const RowIdentity& identity) const
{
    ensureLoaded();
    const int found = findInView(identity.values);
    if (found >= 0 || !identity.byKeyAlone)
        return found;
    const int byKey = firstInView([&](int r) {
        for (int c : m_writer.keyColumns())
            if (!m_rows.store().holds(r, c, identity.values[c]))
                return false;
        return true;
    });
    return byKey >= 0 && keyAloneAmongHeld(m_rows.view()[size_t(byKey)]) ? byKey : -1;
}

std::pair<size_t, size_t> Table::orderStretch(int column, const QVariant& value) const
{
    if (m_rows.orderColumns().empty() || m_rows.orderColumns().front() != column || isNullKeyValue(value))
        return {0, m_rows.order().size()};
    const auto first = std::partition_point(m_rows.order().begin(), m_rows.order().end(),
                                            [&](int row) { return m_rows.compareToValue(row, column, value) < 0; });
    const auto last = std::partition_point(first, m_rows.order().end(), [&](int row) { return m_rows.compareToValue(row, column, value) == 0; });
    return {size_t(first - m_rows.order().begin()), size_t(last - m_rows.order().begin())};
}

int Table::findHeld(const QVector<QVariant>& values) const
{
    const auto holdsAll = [&](int r) { return holdsValues(r, values); };
    const std::pair<size_t, size_t> all{0, m_rows.order().size()};
    const std::pair<size_t, size_t> stretch = m_rows.orderColumns().empty() ? all : orderStretch(m_rows.orderColumns().front(), values[m_rows.orderColumns().front()]);
    for (size_t at = stretch.first; at < stretch.second; ++at)
        if (holdsAll(m_rows.order()[at]))
            return m_rows.order()[at];
    if (stretch != all)
        for (int r : m_rows.order())
            if (holdsAll(r))
                return r;
    return -1;
}

int Table::heldCopyOfLocked()
{
    if (!m_loaded)
        return -1;
    // The rows still coming were read before the lock, except inside a unit of work.
    if (const int whole = findHeld(m_locked.values); whole >= 0)
        return whole;
    if (m_read.active()) {
        // It may be among them, and would come as it was before this lock: read anew later.
        readAnewLater();
        return -1;
    }
    // Changed since the rows were read: locked as the only row of its one-thing key, and that key
    // held by one row, that row is its copy.
    if (!m_locked.byKeyAlone)
        return -1;
    int found = -1;
    for (int r : m_rows.order()) {
        bool sameKey = true;
        for (size_t k = 0; k < m_writer.keyColumns().size() && sameKey; ++k)
            sameKey = m_rows.store().holds(r, m_writer.keyColumns()[k], m_locked.values[m_writer.keyColumns()[k]]);
        if (!sameKey)
            continue;
        if (found >= 0)
            return -1;
        found = r;
    }
    return found;
}

// ---- the row locked and written ----

void Table::lockRow(PooledConnection& lock, const RowIdentity& target, int row, bool keepBuffer, bool held)
{
    m_identityColumns.clear();
    QVector<QVariant> locked = m_writer.lock(lock, target, m_identityColumns, held);
    m_locked = RowIdentity{std::move(locked), target.byKeyAlone};
    m_editRow = row;
    if (row >= 0)
        storeLockedRow(row);
    if (!keepBuffer) {
        m_buffer = m_locked.values;
        for (int c : m_writer.pictureColumns())
            m_buffer[c] = QVariant(); // a picture's identity is no value to write
        m_modified = QBitArray(m_columns.size());
    }
}

int Table::writeLockedRow(PooledConnection& on, bool remove, const std::vector<int>& sets, const QVariantList& setBinds)
{
    return m_writer.write(on, m_locked.values, m_identityColumns, remove, sets, setBinds);
}

} // namespace vem::db
