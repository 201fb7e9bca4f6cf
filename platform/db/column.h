// Columns of a server table as the data layer sees them, and read access to one row's values.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <optional>
#include <vector>

namespace vem::db {

enum class ColumnType {
    Char,    //!< CHAR(n): fixed width, the server drops trailing blanks when it returns a value
    Text,    //!< TEXT
    Float,   //!< FLOAT: four-byte float, read as the shortest decimal that reproduces it
    Int,     //!< INT: four-byte signed integer
    Boolean, //!< BOOLEAN (TINYINT(1)): "True"/"False"
    Blob,    //!< LONGBLOB: fetched lazily, for the current row only
};

struct Column {
    QString name;
    ColumnType type = ColumnType::Char;
    int width = 0; //!< characters of a CHAR column; 0 for other types
    //! A text column's server collation ("latin2_hungarian_ci"), in which its values are
    //! ordered; empty where not known (compared in binary order then).
    QString collation;

    bool isText() const { return type == ColumnType::Char || type == ColumnType::Text; }
    bool isNumeric() const { return type == ColumnType::Float || type == ColumnType::Int; }
};

//! A value as a statement binds it for `column`: a FLOAT as the float itself, a flag as 0 or 1, a
//! picture's null byte array as NULL, an empty text as '' (never NULL), NULL typed as the column.
QVariant boundValue(const Column& column, const QVariant& value);

//! The column of `name` in `columns` (names compare without regard to letter case, as the
//! server's do), or nullopt.
std::optional<int> findColumn(const QList<Column>& columns, QStringView name);

//! The columns of a table looked up by name as findColumn finds them, in constant time: a
//! table object looks its fields up by name at every read and write of a value.
class ColumnNames {
public:
    void reset(const QList<Column>& columns);
    std::optional<int> find(QStringView name) const;

private:
    QList<Column> m_columns;
    std::vector<int> m_slots; // open addressing by the name's case-folded hash; -1 free
};

//! Read access to the values of one row, by column index. Only the accessor matching the
//! column's type is meaningful; a NULL value reads as 0, "" or false.
class RowValues {
public:
    virtual ~RowValues() = default;
    virtual bool isNull(int column) const = 0;
    //! Float and Int columns; a Float value is the shortest decimal of the stored float.
    virtual double number(int column) const = 0;
    //! Char and Text columns, as stored (a CHAR value without trailing blanks).
    virtual QString text(int column) const = 0;
    //! Boolean columns: any non-zero value is true.
    virtual bool boolean(int column) const = 0;
};

} // namespace vem::db
