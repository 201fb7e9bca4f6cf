// A row as a step names it, and the statements that lock and write it on the server by that name.
// No table has a primary key and key values repeat, so the row the user chose is the row as it
// was read. The rule lives in row_identity.cpp. RowWriter holds no rows, no cursor and no edit:
// it is told the row's identity (and, for a write, what the lock found) and works on the
// connection it is given; which row is held, current or edited is the table object's to say.
#pragma once

#include "platform/db/binary_rows.h"
#include "platform/db/column.h"
#include "platform/db/connection.h"

#include <QHash>
#include <QSet>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>
#include <vector>

namespace vem::db {

//! What a table's key names: one thing by design (a product by its name, a warehouse by its slot
//! letter, a diary entry by the key drawn for it), or rows that share it as a matter of course (a
//! post code and its settlements, a name and its name days, a work-table run and its rows).
enum class KeyKind { Repeating, NamesOneThing };

//! A picture as a row's identity holds it (pictureIdentity): its length and the MD5 digest the
//! server's MD5() gives of it, "length:digest"; "-" for no picture (NULL). The bytes themselves
//! never travel for a row's identity.
QString pictureIdentity(const QByteArray& bytes);
//! A picture identity that no row holds: it names no row. What stands for a picture that can no
//! longer be told (one not known when the lock that guarded it went).
QString pictureNamingNoRow();

//! The row a step acts on, as it was read. The row holding every value it was read with is that
//! row; its key alone names it only where `byKeyAlone`, and then only while the key names one row
//! on the server. A null identity (no row was current) names no row.
struct RowIdentity {
    //! Every value the row was read with, by column. A picture column holds its pictureIdentity
    //! where that is known, else it is invalid and left out (the key or the other values name
    //! the row); texts hold their trailing blanks.
    QVector<QVariant> values;
    //! When it was read its key named this row alone: the table's key names one thing, no key
    //! value was NULL, and no other row held shared the key. Kept whatever happens later.
    bool byKeyAlone = false;

    bool isNull() const { return values.isEmpty(); }
};

//! Locks, writes and reads on the server the row an identity names, one table's statements kept
//! per shape. A row no longer found so is gone (DbError errors::rowGone); one another connection
//! holds is refused as a lock wait (DbError 1205).
class RowWriter {
public:
    //! The table's name and columns (at open); forgets the statements and the key.
    void setTable(const QString& tableName, const QList<Column>& columns);
    //! The key columns, and whether they name one thing by design.
    void setKey(std::vector<int> keyColumns, KeyKind kind);
    const std::vector<int>& keyColumns() const { return m_keyColumns; }
    KeyKind keyKind() const { return m_keyKind; }
    //! Every column, the key first and the pictures last: what names a row by all it holds (a
    //! picture only where its identity is known).
    const std::vector<int>& valueColumns() const { return m_valueColumns; }
    //! The picture (LONGBLOB) columns, in the table's order.
    const std::vector<int>& pictureColumns() const { return m_pictureColumns; }
    //! A hash of every value of `values` but the pictures, alike for rows alike in them (a row
    //! as read here, or as held: FLOAT values as floats, -0 as 0, NULL apart from every value).
    quint64 valuesHash(const QVector<QVariant>& values) const;
    //! The place of the picture column `column` among pictureColumns().
    qsizetype pictureIndex(int column) const;
    //! The non-blob columns as every read selects them.
    const QString& selectList() const { return m_selectList; }
    //! A row as selectList() reads it, by column (pictures invalid).
    QVector<QVariant> rowFromBinary(const BinaryRow& row) const;

    //! Locks the row `target` names in the transaction on `lock` and gives it as stored now.
    //! `identityColumns` are set to the columns that name it alone for the writes (the key, where
    //! it named the row alone and still names one row); empty: every value it was locked with.
    //! A row not found so throws DbError rowGone; one held elsewhere 1205. `seePictures`: the
    //! lock also reads whether each picture is there (lockSelectList()), for a lock held across
    //! steps, which guards its pictures from then on; a unit of work's lock need not.
    QVector<QVariant> lock(PooledConnection& lock, const RowIdentity& target, std::vector<int>& identityColumns,
                           bool seePictures = false);
    //! Writes (UPDATE with `sets` bound first) or deletes the row locked as `locked` by
    //! `identityColumns` (lock()), while they still name it alone, else by every value; gives
    //! the rows written (0: no row holds them any more).
    int write(PooledConnection& on, const QVector<QVariant>& locked, const std::vector<int>& identityColumns, bool remove,
              const std::vector<int>& sets, const QVariantList& setBinds);
    //! Whether a row locked as `locked` by `identityColumns` is named by its key alone: columns
    //! that are all of a one-thing key, no key value NULL.
    bool namedByKeyAlone(const QVector<QVariant>& locked, const std::vector<int>& identityColumns) const;

    //! The text of a statement of `shape` (see shapeOf), built by `build` the first time.
    const QString& statement(const QByteArray& shape, const std::function<QString()>& build) const;
    //! What a statement's text depends on: its kind, the columns it names a row by with
    //! whether each value is NULL there, and `more` (the columns written, a picture's column).
    QByteArray shapeOf(char kind, const std::vector<int>& columns, const QVector<QVariant>& values,
                       const std::vector<int>& more = {}) const;
    //! "`A` = ? AND `B` IS NULL …" for `columns` as `values` hold them; `alias` prefixes each name.
    //! Texts compare in binary with their trailing blanks, a picture by its length and digest;
    //! a picture whose identity is not known is left out.
    QString whereText(const std::vector<int>& columns, const QVector<QVariant>& values, QStringView alias = {}) const;
    //! The values of `columns` that whereText binds, appended to `binds`.
    void bindWhere(QVariantList& binds, const std::vector<int>& columns, const QVector<QVariant>& values) const;
    //! whereText, and that no other row holds those values (the rows committed now, and this
    //! transaction's own).
    QString onlyRowText(const std::vector<int>& columns, const QVector<QVariant>& values) const;
    //! The first row `sql` (selecting selectList()) gives.
    std::optional<QVector<QVariant>> readOne(PooledConnection& on, const QString& sql, const QVariantList& binds);
    //! What a locking read selects: selectList(), then for each picture column whether it holds
    //! no picture (its identity "-" then; NULL where it holds one, whose digest would cost the
    //! server a read of the picture at every lock).
    const QString& lockSelectList() const { return m_lockSelectList; }
    //! The first row `sql` (selecting lockSelectList() where `seePictures`, else selectList())
    //! gives, a picture known where it is none.
    std::optional<QVector<QVariant>> readLocked(PooledConnection& on, const QString& sql, const QVariantList& binds,
                                                bool seePictures);
    //! Locks the row holding `values` in every column (SKIP LOCKED, then a plain read to tell a
    //! row held elsewhere, DbError 1205, from none); the row locked keeps the identities of the
    //! pictures that named it, and, `seePictures` (see lock()), one not known holds "-" where
    //! the row has no picture.
    std::optional<QVector<QVariant>> lockByValues(PooledConnection& lock, const QVector<QVariant>& values,
                                                  bool seePictures = false);
    //! How a locking read by `columns` alone went: the only row holding their values, locked;
    //! none, because no row or several hold them; or refused, a row of theirs being held elsewhere.
    enum class UniqueLock { Locked, NotUnique, Refused };
    UniqueLock lockOnlyRow(PooledConnection& lock, const std::vector<int>& columns, const QVector<QVariant>& values,
                           QVector<QVariant>& locked, bool seePictures = false);
    //! Locks the first row `columns` of `values` find; nullopt when there is none; DbError 1205
    //! when it is held.
    std::optional<QVector<QVariant>> lockFirstByKey(PooledConnection& lock, const std::vector<int>& columns,
                                                    const QVector<QVariant>& values, bool seePictures = false);
    //! Whether `columns` holding `values` were found shared by several rows on the server (kept
    //! for a while, so that a lock by key goes to the first row of a repeating key at once).
    bool knownToRepeat(const std::vector<int>& columns, const QVector<QVariant>& values) const;
    void noteRepeats(const std::vector<int>& columns, const QVector<QVariant>& values);

    //! The statement that gives, for every row holding the values of `values` but its pictures,
    //! the identity of each picture column in turn (pictureIdentity, computed by the server), with
    //! its binds appended to `binds`.
    const QString& pictureIdentitiesStatement(const QVector<QVariant>& values, QVariantList& binds) const;
    //! The statement that gives, for every row holding the values but the pictures of each of
    //! `groups` (at most groupsAskedAtOnce()), the index of that group, then the identity of each
    //! picture column in turn; within a group in the order the rows were stored, as
    //! pictureIdentitiesStatement gives them. Its binds are appended to `binds`. A row tagged
    //! past the groups given is none of theirs (the text's count is padded to one of a few).
    QString pictureIdentitiesOfGroupsStatement(const std::vector<QVector<QVariant>>& groups, QVariantList& binds) const;
    //! Where the key is one column: "SELECT <selectList()>, <the identity of each picture
    //! column> FROM … WHERE <key> IN (…)" for `count` key values (padded to one of a few counts:
    //! the binds repeat the last), "OR <key> IS NULL" with `nullKey`, through the index named as
    //! the key column where the table has one (`keyIndex`). Its rows are those of the values in
    //! the key's own collation (more than are alike: the caller compares every value), in the
    //! order stored within a group. Empty where the key is not one column.
    QString pictureIdentitiesByKeyStatement(qsizetype count, bool nullKey, const QString& keyIndex) const;
    //! The count of key values pictureIdentitiesByKeyStatement takes for `values` values.
    static qsizetype keyValuesAsked(qsizetype values);
    //! How many groups one statement asks for: up to 1,024, fewer where the values are many.
    size_t groupsAskedAtOnce() const;
    //! The statement that gives the pictures themselves of those rows (each picture column in
    //! turn), with its binds appended to `binds`.
    const QString& picturesStatement(const QVector<QVariant>& values, QVariantList& binds) const;
    //! "SELECT <select> FROM … WHERE <every value of `values`> LIMIT <limit>", `select` naming
    //! the column `column` as %1, kept under `kind`; its binds appended to `binds`.
    const QString& columnByValuesStatement(char kind, const QString& select, int column, const QVector<QVariant>& values,
                                           int limit, QVariantList& binds) const;

private:
    const QString& lockSelect(bool seePictures) const { return seePictures ? m_lockSelectList : m_selectList; }
    //! "SELECT <perPicture of each picture column> … WHERE <every other value>", of shape `kind`.
    const QString& picturesBy(char kind, const QString& perPicture, const QVector<QVariant>& values,
                              QVariantList& binds) const;

    QString m_tableName;
    QList<Column> m_columns;
    QString m_selectList;
    QString m_lockSelectList;
    std::vector<int> m_keyColumns;
    KeyKind m_keyKind = KeyKind::Repeating;
    std::vector<int> m_valueColumns;
    std::vector<int> m_pictureColumns;
    mutable QHash<QByteArray, QString> m_statements;
    QSet<QString> m_repeatingKeys;
};

} // namespace vem::db
