// What the tests of the product views and lists check on the product table: the names it
// shows, and the filter of the filter builder back once a dialog or list is done.
#pragma once

#include "platform/db/table.h"

#include <QStringList>
#include <QTest>

namespace vem::test {

//! The filter a test leaves on the products as the filter builder would.
inline const QString builderFilter = QStringLiteral("AKTK < 1000");

inline void setBuilderFilter(vem::db::Table& products)
{
    products.setFilter(builderFilter);
    products.setFiltered(true);
}

inline void checkBuilderFilterBack(vem::db::Table& products)
{
    QCOMPARE(products.view().filter, builderFilter);
    QVERIFY(products.view().filtered);
}

//! The names the product table shows, in its order; it is left on its first row.
inline QStringList shownNames(vem::db::Table& products)
{
    QStringList names;
    for (products.first(); !products.eof(); products.next())
        names << products.asString(u"MEGN");
    products.first();
    return names;
}

} // namespace vem::test
