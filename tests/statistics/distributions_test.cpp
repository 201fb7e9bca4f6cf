// The distribution dialogs and the share chart, inside the application on a test server: what
// each of the eleven lists for a column's values (case folded, empty values and NULLs left out),
// its total, the share a double click charts, the refusal of an empty list, and the pie itself.
#include "statistics/distributions.h"

#include "platform/forms/db_grid.h"
#include "platform/forms/hints.h"
#include "platform/forms/query_model.h"
#include "tests/masterdata/masterdata_fixture.h"
#include "tests/support/data_fixture.h"
#include "tests/support/dialog_script.h"

#include <QChart>
#include <QChartView>
#include <QDir>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QtTest>
#include <memory>

using namespace vem::test;
using vem::statistics::DistributionDialog;
using vem::statistics::TForm140;

namespace {

// The table and column each dialog counts; flags list "True"/"False".
struct Counted {
    const char* form;
    const char* table;
    const char* column;
    bool flag;
};

const Counted counted[] = {
    {"Form139", "Gyarto", "ORSZ", false},  {"Form141", "Gyarto", "TELEP", false}, {"Form142", "Szall", "ORSZ", false},
    {"Form143", "Szall", "TELEP", false},  {"Form144", "Termek", "TIP", false},   {"Form145", "Termek", "ME", false},
    {"Form146", "Termek", "ARTIP", false}, {"Form147", "Termek", "GYART", false}, {"Form148", "Termek", "AKTIV", true},
    {"Form149", "Termek", "UJ", true},     {"Form150", "Termek", "SZIN", false},
};

DistributionDialog* dialog(const QString& name)
{
    return qobject_cast<DistributionDialog*>(vem::ui::formByName(name));
}

// The grid's rows as "value|count", in the order shown.
QStringList shownRows(DistributionDialog* d)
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
    if (v.isNull())
        return QStringLiteral("NULL");
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return u'\'' + v.toString() + u'\'';
}

void store(TestDatabase& db, const QString& table, const QString& column, const QVariantList& values)
{
    VEM_EXEC(&db, QStringLiteral("DELETE FROM %1").arg(table));
    if (values.isEmpty())
        return;
    QStringList rows;
    for (const QVariant& v : values)
        rows << u'(' + sqlValue(v) + u')';
    VEM_EXEC(&db, QStringLiteral("INSERT INTO %1 (%2) VALUES %3").arg(table, column, rows.join(u", ")));
}

// What the chart shows: its figures, title, and each slice's label, value and colour.
QStringList chartShown(TForm140* c)
{
    QStringList out{c->Label1->text() + u' ' + c->Label4->text(), c->Label5->text(), c->Label6->text(),
                    c->Label14->text() + u' ' + c->Label11->text(), c->Chart1->chart()->title()};
    for (QPieSlice* s : c->Series1->slices())
        out << QStringLiteral("%1=%2 %3").arg(s->label()).arg(s->value()).arg(s->color().name());
    return out;
}

// Pure blue and pure red pixels of the pie, blue's share of both in percent.
double blueShare(const QImage& image)
{
    qint64 blue = 0, red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y) & 0xFFFFFF;
            blue += p == 0x0000FF;
            red += p == 0xFF0000;
        }
    return blue + red ? 100.0 * double(blue) / double(blue + red) : -1;
}

} // namespace

class DistributionsTest : public QObject {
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

    // Every dialog on the same cases: the values stored, the rows listed (sorted, letter case
    // ignored: the server shows one of the folded forms), the total, and the share and "Egyéb"
    // a double click on each listed row charts, with the dialog's own texts.
    void listsAndCharts_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariantList>("stored");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<int>("total");
        QTest::addColumn<QList<int>>("shares");
        const QVariant null;
        const QVariant t(true), f(false);
        auto texts = [](std::initializer_list<const char*> l) {
            QVariantList out;
            for (const char* s : l)
                out << (s ? QVariant(QString::fromUtf8(s)) : QVariant());
            return out;
        };
        for (const Counted& c : counted) {
            auto row = [&](const char* name) -> QTestData& {
                return QTest::addRow("%s %s", c.form, name) << QString::fromLatin1(c.form) << QString::fromLatin1(c.table)
                                                            << QString::fromLatin1(c.column);
            };
            if (c.flag) {
                // NULL flags are in no row and not in the total.
                row("true false null") << QVariantList{t, null, f, t, null} << QStringList{"False|1", "True|2"} << 3
                                       << QList<int>{33, 67};
                row("one flag everywhere") << QVariantList{t, t, null} << QStringList{"True|2"} << 2 << QList<int>{100};
                row("only null") << QVariantList{null, null} << QStringList{} << 0 << QList<int>{};
                continue;
            }
            row("A B B") << texts({"A", "B", "B"}) << QStringList{"A|1", "B|2"} << 3 << QList<int>{33, 67};
            row("1 3 4 of 8") << texts({"Győr", "Pécs", "Pécs", "Pécs", "Eger", "Eger", "Eger", "Eger"})
                              << QStringList{"Eger|4", "Győr|1", "Pécs|3"} << 8 << QList<int>{50, 12, 38};
            row("5 of 8") << texts({"Tata", "Tata", "Tata", "Tata", "Tata", "Vác", "Vác", "Vác"})
                          << QStringList{"Tata|5", "Vác|3"} << 8 << QList<int>{62, 38};
            row("one value everywhere") << texts({"Pest", "Pest", nullptr, ""}) << QStringList{"Pest|2"} << 2
                                        << QList<int>{100};
            row("letter case folded") << texts({"Győr", "GYŐR", "Eger"}) << QStringList{"Eger|1", "Győr|2"} << 3
                                      << QList<int>{33, 67};
            row("only empty and null") << texts({"", "   ", nullptr}) << QStringList{} << 0 << QList<int>{};
        }
    }
    void listsAndCharts()
    {
        QFETCH(QString, form);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QVariantList, stored);
        QFETCH(QStringList, listed);
        QFETCH(int, total);
        QFETCH(QList<int>, shares);
        store(*m_db, table, column, stored);

        DistributionDialog* d = dialog(form);
        QVERIFY(d);
        d->show();
        QStringList rows = shownRows(d);
        std::sort(rows.begin(), rows.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        QCOMPARE(rows.size(), listed.size());
        for (int i = 0; i < rows.size(); ++i)
            QVERIFY2(rows[i].compare(listed[i], Qt::CaseInsensitive) == 0, qPrintable(rows.join(u", ")));
        QCOMPARE(d->Label2->text(), QString::number(listed.size()));
        QCOMPARE(d->total(), total);
        QCOMPARE(vem::forms::hintOf(d->DBGrid1), d->distribution().gridHint);

        const auto& texts = d->distribution().chart;
        if (listed.isEmpty()) {
            // Nothing listed: a double click anywhere in the empty grid is refused.
            MessageScript messages;
            messages.expect(QStringLiteral("Egészhez viszonyítás:"), QStringLiteral("Az eljárás nem hajtható végre !!!"));
            doubleClickView(d->DBGrid1);
            VEM_VERIFY_SCRIPT(messages);
        }
        for (int i = 0; i < listed.size(); ++i) {
            // The grid's rows in listed order: find the shown row of this value.
            const QString value = listed[i].section(u'|', 0, 0);
            const QString count = listed[i].section(u'|', 1);
            int at = -1;
            const QStringList shown = shownRows(d);
            for (int r = 0; r < shown.size(); ++r)
                if (shown[r].compare(listed[i], Qt::CaseInsensitive) == 0)
                    at = r;
            QVERIFY(at >= 0);
            d->DBGrid1->setCurrentIndex(d->DBGrid1->model()->index(at, 0));
            const QString shownValue = shown[at].section(u'|', 0, 0);
            QStringList charted;
            ModalScript modal;
            modal.expect(QStringLiteral("Form140"), [&](QDialog* chart) { charted = chartShown(static_cast<TForm140*>(chart)); });
            doubleClickView(d->DBGrid1);
            VEM_VERIFY_SCRIPT(modal);
            const int share = shares[i];
            QCOMPARE(charted, (QStringList{texts.category + u' ' + shownValue, count, QString::number(share),
                                           texts.totalCaption + u' ' + QString::number(total), texts.title,
                                           QStringLiteral("%1 %2 %=%2 #0000ff").arg(texts.sliceLabel).arg(share),
                                           QStringLiteral("Egyéb %1 %=%1 #ff0000").arg(100 - share)}));
            Q_UNUSED(value);
        }
        d->BitBtn1->click();
        QVERIFY(!d->isVisible());
    }

    // The list and the total are what the table held at the opening: a row stored meanwhile by
    // another workstation shows at the next opening only.
    void aSnapshotOfTheOpening()
    {
        store(*m_db, QStringLiteral("Gyarto"), QStringLiteral("ORSZ"), {QStringLiteral("Ausztria"), QStringLiteral("Magyarország")});
        DistributionDialog* d = dialog(QStringLiteral("Form139"));
        d->show();
        QCOMPARE(d->total(), 2);
        VEM_EXEC(m_db, QStringLiteral("INSERT INTO Gyarto (ORSZ) VALUES ('Magyarország')"));
        QCOMPARE(shownRows(d).size(), 2);
        QCOMPARE(d->total(), 2);
        d->close();
        d->show();
        QStringList rows = shownRows(d);
        rows.sort();
        QCOMPARE(rows, (QStringList{QStringLiteral("Ausztria|1"), QStringLiteral("Magyarország|2")}));
        QCOMPARE(d->total(), 3);
        const QString shots = qEnvironmentVariable("VEMSOR_LAYOUT_SHOTS");
        if (!shots.isEmpty())
            d->grab().save(QDir(shots).filePath(d->objectName() + QStringLiteral("-rows.png")));
        d->close();
    }

    // The pie as it is painted: pure blue against pure red in the share's proportion, taken
    // offscreen at once (no animation), the picture kept with the test's output.
    void thePiePainted_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("total");
        QTest::newRow("75/25") << 3 << 4;
        QTest::newRow("100/0") << 5 << 5;
    }
    void thePiePainted()
    {
        QFETCH(int, count);
        QFETCH(int, total);
        auto* chart = vem::ui::form<TForm140>();
        QVERIFY(chart);
        const auto& texts = vem::statistics::distributionParams(vem::statistics::Distribution::ManufacturerCountries).chart;
        chart->fill({QStringLiteral("Magyarország"), QString::number(count)}, total, texts);
        chart->show();
        QCoreApplication::processEvents();
        const QImage image = chart->Chart1->grab().toImage();
        const QString out = QDir(QCoreApplication::applicationDirPath()).filePath(
            QStringLiteral("share_chart_%1_of_%2.png").arg(count).arg(total));
        image.save(out);
        const double blue = blueShare(image);
        const double expected = 100.0 * count / total;
        QVERIFY2(qAbs(blue - expected) <= 3, qPrintable(QStringLiteral("blue %1% in %2").arg(blue).arg(out)));
        chart->close();
    }

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RunningApp> m_app;
};

QTEST_MAIN(DistributionsTest)
#include "distributions_test.moc"
