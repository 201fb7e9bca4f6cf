// Shared by the movement view tests: the views of the shared table objects before and after a
// window, and the rows a table shows.
#pragma once

#include "data/module/data_module.h"
#include "data/schema/schema.h"
#include "platform/db/table.h"

#include <QTest>

namespace vem::test {

//! The rows the table shows, from its first, each as its `fields` joined by "|".
inline QStringList walk(vem::db::Table& t, const QStringList& fields)
{
    QStringList out;
    for (t.first(); !t.eof(); t.next()) {
        QStringList values;
        for (const QString& f : fields)
            values << t.asString(f);
        out << values.join(u'|');
    }
    return out;
}

struct Views {
    QString warehouses;
    QList<vem::db::TableView> movements;
    vem::db::TableView products;
};

inline Views viewsOf(vem::data::TDataModule2& data)
{
    Views v{data.tbl_Vemsor->indexFieldNames(), {}, data.tbl_T_Termek->view()};
    for (QChar s : vem::data::warehouseSlots())
        v.movements << data.movementTable(s)->view();
    return v;
}

inline void compareViews(const vem::db::TableView& a, const vem::db::TableView& b, const QString& what)
{
    QVERIFY2(a.indexFieldNames == b.indexFieldNames, qPrintable(what + QStringLiteral(": order ") + a.indexFieldNames));
    QVERIFY2(a.filter == b.filter && a.filtered == b.filtered, qPrintable(what + QStringLiteral(": filter")));
    QVERIFY2(a.masterSource == b.masterSource && a.masterFields == b.masterFields && a.detailFields == b.detailFields,
             qPrintable(what + QStringLiteral(": link")));
}

//! Every view of `after` equals that of `before`.
inline void compareAllViews(const Views& after, const Views& before)
{
    QCOMPARE(after.warehouses, before.warehouses);
    compareViews(after.products, before.products, QStringLiteral("products"));
    for (int i = 0; i < before.movements.size(); ++i)
        compareViews(after.movements[i], before.movements[i], QStringLiteral("slot %1").arg(i));
}

} // namespace vem::test
