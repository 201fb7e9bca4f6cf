// The data module's plain statement and query objects: the login's existence tests and its
// CREATE statements go through them.
#pragma once

#include "platform/db/connection.h"

#include <QSqlQuery>
#include <QStringList>

namespace vem::data {

//! A statement given as lines, sent as one statement with a line break after every line.
class SqlStatement {
public:
    explicit SqlStatement(vem::db::Connection& connection) : m_connection(connection) {}
    QStringList SQL;
    void clear() { SQL.clear(); }
    //! Throws DbError.
    void execute();
    QString text() const;

private:
    vem::db::Connection& m_connection;
};

//! A query with a text, opened to see whether it returns a row.
class SqlQuery {
public:
    explicit SqlQuery(vem::db::Connection& connection) : m_connection(connection) {}
    QString SQL;
    //! Values for the text's "?" places; user text reaches the server only this way.
    QVariantList params;
    //! Runs the text; throws DbError.
    void open();
    void close();
    bool isEmpty() const { return !m_hasRow; }

private:
    vem::db::Connection& m_connection;
    bool m_hasRow = false;
};

} // namespace vem::data
