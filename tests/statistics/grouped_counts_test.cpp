// The dialogs of values stored more than once, inside the application on a test server: what
// each lists for a table's values (case folded by the server, empty values left out), and that
// every way of closing closes the query, so that the next opening reads the table again.
#include "statistics/grouped_counts.h"

#include "platform/forms/db_grid.h"
#include "platform/forms/query_model.h"
#include "tests/masterdata/masterdata_fixture.h"
#include "tests/support/data_fixture.h"
#include "tests/support/dialog_script.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <memory>

using namespace vem::test;
using vem::statistics::GroupedCountDialog;

namespace {

// The code table each dialog counts, and its column.
struct Counted {
    const char* form;
    const char* table;
    const char* column;
};

const Counted counted[] = {
    {"Form135", "T_artip", "ARTIP"},
    {"Form136", "T_termtip", "TIP"},
    {"Form137", "T_termcs", "TCS"},
    {"Form138", "T_rtip", "RTIP"},
};

GroupedCountDialog* dialog(const QString& name)
{
    return qobject_cast<GroupedCountDialog*>(vem::ui::formByName(name));
}

// The grid's rows as "value|count", in the order shown, read through the columns' fields.
QStringList shownRows(GroupedCountDialog* d)
{
    const QAbstractItemModel* model = d->DBGrid1->model();
    const int value = d->DBGrid1->columnOf(d->params().valueColumn.field);
    const int count = d->DBGrid1->columnOf(d->params().countColumn.field);
    QStringList rows;
    for (int r = 0; r < model->rowCount(); ++r)
        rows << model->index(r, value).data().toString() + u'|' + model->index(r, count).data().toString();
    return rows;
}

QString sqlValue(const QVariant& v)
{
    return v.isNull() ? QStringLiteral("NULL") : u'\'' + v.toString() + u'\'';
}

} // namespace

class GroupedCountsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        failOnUnscriptedDialogs();
        QString error;
        m_db = TestDatabase::create(&error);
        QVERIFY2(m_db, qPrintable(error));
        QVERIFY2(createSchema(*m_db, &error), qPrintable(error));
        m_app = std::make_unique<RunningApp>(*m_db);
    }

    void cleanupTestCase()
    {
        m_app.reset();
        m_db.reset();
    }

    // The same cases for each of the four dialogs: the stored values, then the rows listed
    // (sorted; the server's order is its own) and the count above them.
    void listsTheValuesStoredMoreThanOnce_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariantList>("stored");
        QTest::addColumn<QStringList>("listed");
        const QVariant null;
        for (const Counted& c : counted) {
            auto row = [&](const char* name) -> QTestData& {
                return QTest::addRow("%s %s", c.form, name)
                       << QString::fromLatin1(c.form) << QString::fromLatin1(c.table) << QString::fromLatin1(c.column);
            };
            row("nothing twice") << QVariantList{QStringLiteral("Csavar"), QStringLiteral("Anya"), QStringLiteral("Alátét"), null} << QStringList{};
            row("one value three times") << QVariantList{QStringLiteral("Csavar"), QStringLiteral("Anya"), QStringLiteral("Csavar"), QStringLiteral("Csavar")}
                                          << QStringList{QStringLiteral("Csavar|3")};
            row("two values twice") << QVariantList{QStringLiteral("Csavar"), QStringLiteral("Őrlő"), QStringLiteral("Anya"), QStringLiteral("Őrlő"), QStringLiteral("Csavar")}
                                     << QStringList{QStringLiteral("Csavar|2"), QStringLiteral("Őrlő|2")};
            // One group in whichever of its written forms the server shows.
            row("letter case folded") << QVariantList{QStringLiteral("csavar"), QStringLiteral("CSAVAR"), QStringLiteral("Anya")} << QStringList{QStringLiteral("csavar|2")};
            // Blanks alone are stored as the empty text; NULLs are not counted at all.
            row("empty values") << QVariantList{QStringLiteral(""), QStringLiteral(""), QStringLiteral("   "), null, null, null, QStringLiteral("Anya")} << QStringList{};
        }
    }
    void listsTheValuesStoredMoreThanOnce()
    {
        QFETCH(QString, form);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QVariantList, stored);
        QFETCH(QStringList, listed);
        VEM_EXEC(m_db, QStringLiteral("DELETE FROM %1").arg(table));
        QStringList values;
        for (const QVariant& v : stored)
            values << u'(' + sqlValue(v) + u')';
        VEM_EXEC(m_db, QStringLiteral("INSERT INTO %1 (%2) VALUES %3").arg(table, column, values.join(u", ")));

        GroupedCountDialog* d = dialog(form);
        QVERIFY(d);
        d->show();
        QStringList rows = shownRows(d);
        rows.sort(Qt::CaseInsensitive);
        const bool folded = std::equal(rows.begin(), rows.end(), listed.begin(), listed.end(),
                                       [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; });
        QVERIFY2(folded, qPrintable(rows.join(u", ")));
        QCOMPARE(d->Label2->text(), QString::number(listed.size()));
        d->BitBtn1->click();
        QVERIFY(!d->isVisible());
    }

    // However the dialog is closed, its query closes: the grid is empty, and a value stored by
    // another workstation meanwhile is listed at the next opening.
    void everyClosingClosesTheQuery_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("Befejezés") << 0;
        QTest::newRow("close box") << 1;
        QTest::newRow("done") << 2;
    }
    void everyClosingClosesTheQuery()
    {
        QFETCH(int, way);
        VEM_EXEC(m_db, QStringLiteral("DELETE FROM T_termcs"));
        VEM_EXEC(m_db, QStringLiteral("INSERT INTO T_termcs (TCS) VALUES ('Csavar'), ('Csavar'), ('Anya')"));
        GroupedCountDialog* d = dialog(QStringLiteral("Form137"));
        QVERIFY(d);
        d->show();
        QCOMPARE(shownRows(d), QStringList{QStringLiteral("Csavar|2")});
        QVERIFY(d->Query1->isOpen());

        if (way == 0)
            d->BitBtn1->click();
        else if (way == 1)
            d->close();
        else
            d->done(QDialog::Rejected);
        QVERIFY(!d->isVisible());
        QVERIFY(!d->Query1->isOpen());
        QCOMPARE(d->DBGrid1->model()->rowCount(), 0);

        VEM_EXEC(m_db, QStringLiteral("INSERT INTO T_termcs (TCS) VALUES ('ANYA')"));
        d->show();
        QStringList rows = shownRows(d);
        rows.sort();
        QCOMPARE(rows, (QStringList{QStringLiteral("Anya|2"), QStringLiteral("Csavar|2")}));
        QCOMPARE(d->Label2->text(), QStringLiteral("2"));
        // A picture of the dialog with rows, as the layout check takes them.
        const QString shots = qEnvironmentVariable("VEMSOR_LAYOUT_SHOTS");
        if (!shots.isEmpty() && way == 0)
            d->grab().save(QDir(shots).filePath(d->objectName() + QStringLiteral("-rows.png")));
        d->BitBtn1->click();
    }

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RunningApp> m_app;
};

QTEST_MAIN(GroupedCountsTest)
#include "grouped_counts_test.moc"
