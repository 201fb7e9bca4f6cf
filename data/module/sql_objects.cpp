// The data module's statement and query objects.
#include "data/module/sql_objects.h"

namespace vem::data {

QString SqlStatement::text() const
{
    QString out;
    // Each line is followed by a newline, the last one included.
    for (const QString& line : SQL)
        out += line + u'\n';
    return out;
}

void SqlStatement::execute()
{
    m_connection.exec(text(), {}, QStringLiteral("execute"));
}

void SqlQuery::open()
{
    QSqlQuery q = m_connection.exec(SQL, params, QStringLiteral("open"));
    // Only whether a first row came back is kept; the query object ends here.
    m_hasRow = q.next();
}

void SqlQuery::close()
{
    // Closing only clears the flag.
    m_hasRow = false;
}

} // namespace vem::data
