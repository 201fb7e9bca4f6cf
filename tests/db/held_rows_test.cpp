// The rows a table object holds, without a server: where a row changed or added is placed in the
// order and the view, what the view lets through of the filter and the link key, and the detail
// index following changed values. Rows are "NEV:DB", "-" for NULL; the order is by NEV (binary
// collation here), then DB by value.
#include "platform/db/collation.h"
#include "platform/db/held_rows.h"

#include <QtTest>
#include <optional>

using namespace vem::db;

namespace {

const QList<Column> columns{{QStringLiteral("NEV"), ColumnType::Char, 10, {}}, {QStringLiteral("DB"), ColumnType::Int, 0, {}}};

// `twins`: rows read alike in every value are looked for.
HeldRows held(const QStringList& rows, std::vector<int> order = {0, 1}, bool twins = false)
{
    static const Collation binary;
    HeldRows h;
    h.setColumns(columns, [](int) -> const Collation& { return binary; });
    h.setOrderColumns(std::move(order));
    if (twins)
        h.findTwins(true);
    RowStore store;
    store.reset(columns);
    for (const QString& r : rows) {
        const int row = store.appendRow();
        const QStringList parts = r.split(u':');
        store.setValue(row, 0, parts[0] == u"-" ? QVariant() : QVariant(parts[0]));
        store.setValue(row, 1, parts[1] == u"-" ? QVariant() : QVariant(parts[1].toLongLong()));
    }
    h.adopt(std::move(store), {});
    h.rebuildOrder();
    h.rebuildView({});
    return h;
}

QString textOf(const HeldRows& h, const std::vector<int>& rows)
{
    QStringList out;
    for (int r : rows) {
        const QVariant n = h.store().value(r, 0), d = h.store().value(r, 1);
        out << (n.isValid() ? n.toString() : QStringLiteral("-")) + u':' + (d.isValid() ? d.toString() : QStringLiteral("-"));
    }
    return out.join(u' ');
}

void setRow(HeldRows& h, int row, const QString& text)
{
    const QStringList parts = text.split(u':');
    h.store().setValue(row, 0, parts[0] == u"-" ? QVariant() : QVariant(parts[0]));
    h.store().setValue(row, 1, parts[1] == u"-" ? QVariant() : QVariant(parts[1].toLongLong()));
}

LinkKey linkOn(int column, const QVariant& value)
{
    LinkKey key;
    key.columns = {column};
    key.values = QVector<QVariant>(columns.size());
    key.values[column] = value;
    key.none = false;
    return key;
}

} // namespace

class HeldRowsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // NULL first, numbers by value, equal rows in the order they came.
    void readRowsAreOrdered()
    {
        const HeldRows h = held({"b:10", "a:9", "-:1", "b:9", "a:10", "b:10"});
        QCOMPARE(textOf(h, h.order()), QStringLiteral("-:1 a:9 a:10 b:9 b:10 b:10"));
        QCOMPARE(h.order()[4], 0); // the first "b:10" read stays first
        QCOMPARE(h.view(), h.order());
    }

    // A row changed or added takes the place the order gives it, after the rows equal to it;
    // one that does not pass stays in the order only.
    void aRowIsPlaced_data()
    {
        QTest::addColumn<int>("row"); // the row changed (-1: a new row)
        QTest::addColumn<QString>("values");
        QTest::addColumn<bool>("inView");
        QTest::addColumn<int>("viewIndex");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("view");
        QTest::newRow("new, between") << -1 << "b:5" << true << 2 << "a:1 b:1 b:5 c:1" << "a:1 b:1 b:5 c:1";
        QTest::newRow("new, after its equal") << -1 << "b:1" << true << 2 << "a:1 b:1 b:1 c:1" << "a:1 b:1 b:1 c:1";
        QTest::newRow("new, first (NULL)") << -1 << "-:7" << true << 0 << "-:7 a:1 b:1 c:1" << "-:7 a:1 b:1 c:1";
        QTest::newRow("new, not in view") << -1 << "b:5" << false << -1 << "a:1 b:1 b:5 c:1" << "a:1 b:1 c:1";
        QTest::newRow("changed, to the end") << 0 << "d:1" << true << 2 << "b:1 c:1 d:1" << "b:1 c:1 d:1";
        QTest::newRow("changed, leaves the view") << 1 << "b:2" << false << -1 << "a:1 b:2 c:1" << "a:1 c:1";
    }

    void aRowIsPlaced()
    {
        QFETCH(int, row);
        QFETCH(QString, values);
        QFETCH(bool, inView);
        QFETCH(int, viewIndex);
        QFETCH(QString, order);
        QFETCH(QString, view);
        HeldRows h = held({"a:1", "b:1", "c:1"});
        if (row < 0) {
            row = h.appendRow();
        } else {
            QCOMPARE(h.takeOut(row, -1), row); // read in order: its view index is its number
        }
        setRow(h, row, values);
        QCOMPARE(h.place(row, inView), viewIndex);
        QCOMPARE(textOf(h, h.order()), order);
        QCOMPARE(textOf(h, h.view()), view);
    }

    // A deleted row never comes back, also when the order is built anew.
    void aDeletedRowStaysGone()
    {
        HeldRows h = held({"a:1", "b:1", "c:1"});
        h.markDeleted(1);
        QCOMPARE(textOf(h, h.view()), QStringLiteral("a:1 c:1"));
        h.setOrderColumns({1, 0});
        h.rebuildOrder();
        h.rebuildView({});
        QCOMPARE(textOf(h, h.order()), QStringLiteral("a:1 c:1"));
    }

    // The view under a link: the rows holding the key they were read for (texts exactly, numbers
    // by value), through the filter; none while the master is closed; and rows whose values
    // changed where they stand are picked by their values now.
    void theViewOfALink()
    {
        HeldRows h = held({"a:1", "a:2", "A:1", "b:1", "b:2"});
        h.setLinkKey(linkOn(0, QStringLiteral("a")));
        ViewRule rule;
        rule.linked = true;
        rule.linkFields = QStringLiteral("NEV");
        h.rebuildView(rule);
        QCOMPARE(textOf(h, h.view()), QStringLiteral("a:1 a:2"));
        const Filter filter = Filter::parse(QStringLiteral("DB > 1"), columns);
        rule.filter = &filter;
        h.rebuildView(rule);
        QCOMPARE(textOf(h, h.view()), QStringLiteral("a:2"));
        rule.filter = nullptr;
        rule.linkShut = true;
        h.rebuildView(rule);
        QCOMPARE(textOf(h, h.view()), QString());
        QVERIFY(!h.passes(0, rule));

        rule.linkShut = false;
        setRow(h, 3, QStringLiteral("a:1")); // "b:1" now holds the key, where it stands
        h.valuesChanged();
        h.rebuildView(rule);
        QCOMPARE(textOf(h, h.view()), QStringLiteral("a:1 a:2 a:1"));
        QVERIFY(h.passes(3, rule));

        h.setLinkKey(linkOn(1, 2.0)); // a number by value
        rule.linkFields = QStringLiteral("DB");
        h.rebuildView(rule);
        QCOMPARE(textOf(h, h.view()), QStringLiteral("a:2 b:2"));
    }

    // Twins are rows read alike in every value held (NULL alike with NULL), each group in the
    // order read; a row read on joins its group, which is told as grown again. Rows sharing only
    // the first column are no twins.
    void twinsAreRowsAlikeInEveryValue()
    {
        HeldRows h = held({"a:1", "a:2", "-:1", "a:1", "b:-", "-:1", "a:-", "b:-"}, {}, true);
        const auto twins = [&](int row) {
            const std::vector<int>* group = h.twinsOf(row);
            return group ? *group : std::vector<int>{};
        };
        QCOMPARE(twins(0), (std::vector<int>{0, 3}));
        QCOMPARE(twins(3), (std::vector<int>{0, 3}));
        QCOMPARE(twins(2), (std::vector<int>{2, 5}));
        QCOMPARE(twins(4), (std::vector<int>{4, 7}));
        for (int alone : {1, 6})
            QVERIFY(!h.twinsOf(alone));
        std::vector<int> grown = h.takeGrownTwins();
        QCOMPARE(grown.size(), size_t(3));
        QVERIFY(h.takeGrownTwins().empty());

        const int more = h.appendRow();
        setRow(h, more, QStringLiteral("a:1"));
        h.appendRead(more, true);
        QCOMPARE(twins(0), (std::vector<int>{0, 3, more}));
        grown = h.takeGrownTwins();
        QCOMPARE(grown.size(), size_t(1));
        QCOMPARE(twins(grown[0]), twins(0));

        h.clear();
        QVERIFY(!h.twinsOf(0));
    }
};

QTEST_GUILESS_MAIN(HeldRowsTest)
#include "held_rows_test.moc"
