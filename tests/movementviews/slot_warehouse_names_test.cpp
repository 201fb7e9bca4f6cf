// The slot names read from the warehouse table: in its current order without reading it again, a
// later row of a letter replacing an earlier one, codes of no slot passed over, and the table
// left on its last row (or, read by position, where it stood).
#include "data/module/data_module.h"
#include "data/module/slot_warehouse_names.h"
#include "platform/db/table.h"
#include "tests/movementviews/movement_views_fixture.h"

#include <QtTest>

using namespace vem::test;
using vem::data::LoadSlotWarehouseNames;

class SlotWarehouseNamesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void namesBySlot()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Vemsor (RNEV, VEMZKOD) VALUES ('Alsó', 'E'), ('Belső', 'A'), "
                                    "('Csarnok', 'A'), ('Dűlő', 'K'), ('Egyéb', ''), ('Fészer', 'j')"));
        RunningApp running(*db);
        vem::db::Table* t = running.data().tbl_Vemsor;
        t->setIndexFieldNames(QStringLiteral("RNEV"));
        t->readRows();
        // Rows inserted since are not read: the walk takes the table as it stands.
        VEM_EXEC(db, QStringLiteral("INSERT INTO Vemsor (RNEV, VEMZKOD) VALUES ('Gödör', 'B')"));

        // Read by position, the same names, the cursor where it stood.
        t->moveTo(2);
        const auto read = vem::data::ReadSlotWarehouseNames(*t);
        QCOMPARE(t->recNo(), 2);

        const auto names = LoadSlotWarehouseNames(*t);
        for (QChar s = u'A'; s <= u'K'; s = QChar(s.unicode() + 1))
            QCOMPARE(read.nameOf(s), names.nameOf(s));
        QCOMPARE(names.nameOf(u'A'), QStringLiteral("Csarnok"));
        QCOMPARE(names.nameOf(u'E'), QStringLiteral("Alsó"));
        QCOMPARE(names.nameOf(u'J'), QStringLiteral("Fészer"));
        QCOMPARE(names.nameOf(u'B'), QString());
        QCOMPARE(names.nameOf(u'K'), QString());
        QVERIFY(t->eof());
        QCOMPARE(t->asString(u"RNEV"), QStringLiteral("Fészer"));
    }

    void emptyTable()
    {
        VEM_SCHEMA_DATABASE(db);
        RunningApp running(*db);
        vem::db::Table* t = running.data().tbl_Vemsor;
        const auto names = LoadSlotWarehouseNames(*t);
        for (QChar s = u'A'; s <= u'J'; s = QChar(s.unicode() + 1))
            QCOMPARE(names.nameOf(s), QString());
        QVERIFY(t->eof());
    }
};

QTEST_MAIN(SlotWarehouseNamesTest)
#include "slot_warehouse_names_test.moc"
