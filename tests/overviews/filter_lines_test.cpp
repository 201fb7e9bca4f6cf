// The filter builders' rows, memo lines and filter text, without a dialog; and their captions
// against the tables' columns.
#include "data/schema/schema.h"
#include "overviews/filter_fields.h"
#include "overviews/filter_lines.h"

#include <QTest>

using namespace vem::overviews;

// Checks the text side of the filter builders with no dialog involved. filterRowParts matches a
// row's four typed texts against one builder's field list, filterMemoLines turns the parts into
// memo lines, and filterTextOfMemo joins those lines into the filter text. The data rows pin down
// quoting, trimming and caption matching at each step. A second data-driven test checks each field
// list against the schema's table definition. The metatype registration lets a list of row texts
// be a test column.
Q_DECLARE_METATYPE(QList<FilterRowTexts>)

class FilterLinesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Rows as typed → memo lines → filter text.
    void rowsToFilterText_data()
    {
        // The index picks the field list from the arrays built in rowsToFilterText and
        // captionsAgainstColumns, so the order 0 to 3 must match theirs.
        QTest::addColumn<int>("builder"); // 0 products, 1 suppliers, 2 manufacturers, 3 addresses
        QTest::addColumn<QList<FilterRowTexts>>("rows");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("filter");
        using R = FilterRowTexts;
        // A default-constructed row has every text empty and yields no memo line, so the lines
        // after it close up.
        const R none;
        QTest::newRow("quoted value") << 0 << QList<R>{{"Megnevezés", "=", "csavar", ""}, none, none, none, none}
                                      << QStringList{"MEGN = 'csavar' "} << "MEGN = 'csavar'";
        // The caption is bare, so " 5 " is trimmed and left unquoted, while the empty value of the
        // quoted "Típus" column still becomes ''.
        QTest::newRow("bare value, empty rows close up")
            << 0 << QList<R>{{"Akt. készlet", ">", " 5 ", "And"}, none, {"Típus", "<>", "", ""}, none, none}
            << QStringList{"AKTK > 5 And", "TIP <> '' "} << "AKTK > 5 And TIP <> ''";
        // Worked case: a bare field with an empty value leaves "MINKESZL =" plus two blanks in the
        // line, and filterTextOfMemo trims that to "MINKESZL =".
        QTest::newRow("bare caption without value") << 0 << QList<R>{{"Min. készlet", "=", "", ""}}
                                                    << QStringList{"MINKESZL =  "} << "MINKESZL =";
        QTest::newRow("connective on the last row") << 0 << QList<R>{{"Megnevezés", "=", "x", "And"}}
                                                    << QStringList{"MEGN = 'x' And"} << "MEGN = 'x' And";
        // Matching is exact after trimming. "megnevezés" differs in case and becomes a quoted
        // literal, while " Gyártó\t" trims to a caption and maps to GYART. The connectives "and"
        // and "OR" are quoted too, whereas "And", "Or" and "Xor" in other rows stay bare.
        QTest::newRow("no caption, no connective")
            << 0 << QList<R>{{"megnevezés", "=", "x", "and"}, {" Gyártó\t", "=", "Kft", "OR"}}
            << QStringList{"'megnevezés' = 'x' 'and'", "GYART = 'Kft' 'OR'"} << "'megnevezés' = 'x' 'and' GYART = 'Kft' 'OR'";
        QTest::newRow("quote doubled") << 0 << QList<R>{{"Megnevezés", "=", "3'5", ""}} << QStringList{"MEGN = '3''5' "}
                                       << "MEGN = '3''5'";
        // Every quote is doubled, so the whole typed value stays inside one literal and its "Or"
        // cannot join a second condition.
        QTest::newRow("a value cannot add a condition")
            << 0 << QList<R>{{"Megnevezés", "=", "x' Or MEGN <> '", ""}} << QStringList{"MEGN = 'x'' Or MEGN <> ''' "}
            << "MEGN = 'x'' Or MEGN <> '''";
        QTest::newRow("typed field quoted and doubled") << 0 << QList<R>{{"O'Neil", "=", "", ""}}
                                                        << QStringList{"'O''Neil' = '' "} << "'O''Neil' = ''";
        QTest::newRow("a value alone") << 0 << QList<R>{{"", "", "x", ""}} << QStringList{"  'x' "} << "'x'";
        // A row of blanks alone still gives a line of six blanks, which trims to an empty filter,
        // while the all-empty second row gives no line.
        QTest::newRow("blanks alone") << 0 << QList<R>{{"", "", "   ", ""}, {"", "", "", ""}} << QStringList{"      "}
                                      << "";
        QTest::newRow("bare value kept as typed") << 0 << QList<R>{{"Készl. J vemsorban", ">=", "1,5", "Xor"}}
                                                  << QStringList{"KESZLJ >= 1,5 Xor"} << "KESZLJ >= 1,5 Xor";
        QTest::newRow("supplier") << 1 << QList<R>{{"Település", "=", "Szeged", ""}, none, none}
                                  << QStringList{"TELEP = 'Szeged' "} << "TELEP = 'Szeged'";
        QTest::newRow("supplier caption in the manufacturer builder")
            << 2 << QList<R>{{"Szállító", "=", "Alfa", ""}, {"Gyártó", "<>", "", ""}}
            << QStringList{"'Szállító' = 'Alfa' ", "GYART <> '' "} << "'Szállító' = 'Alfa' GYART <> ''";
        // Only "Egyéb - A" with blanks around the dash matches the EA caption, so "Egyéb-A" is
        // quoted as a literal.
        QTest::newRow("address captions with blanks around the dash")
            << 3 << QList<R>{{"Egyéb-A", "=", "a", "Or"}, {"Egyéb - A", "=", "a", ""}}
            << QStringList{"'Egyéb-A' = 'a' Or", "EA = 'a' "} << "'Egyéb-A' = 'a' Or EA = 'a'";
        // The leading \x01, the tab and the trailing CR LF are trimmed, but the \x7f at the end of
        // the value is kept.
        QTest::newRow("control characters trimmed") << 0 << QList<R>{{"\x01Szín\r\n", "\t=", " piros\x7f", ""}}
                                                    << QStringList{"SZIN = 'piros\x7f' "} << "SZIN = 'piros\x7f'";
    }
    void rowsToFilterText()
    {
        QFETCH(int, builder);
        QFETCH(QList<FilterRowTexts>, rows);
        QFETCH(QStringList, lines);
        QFETCH(QString, filter);
        const QList<FilterField>* fields[] = {&productFilterFields(), &supplierFilterFields(), &manufacturerFilterFields(),
                                              &addressFilterFields()};
        QList<FilterRowParts> parts;
        for (const FilterRowTexts& r : rows)
            parts << filterRowParts(r, *fields[builder]);
        // The filter text is built from the expected lines rather than the produced ones, so each
        // step is checked on its own.
        QCOMPARE(filterMemoLines(parts), lines);
        QCOMPARE(filterTextOfMemo(lines), filter);
    }

    // A memo typed by hand: lines trimmed and joined by one blank, blank lines adding nothing.
    void memoTypedByHand()
    {
        QCOMPARE(filterTextOfMemo({}), QString());
        // Worked case: the empty second line leaves two blanks between 'a' and Or, and the tab
        // after 'b' is trimmed.
        QCOMPARE(filterTextOfMemo({"  MEGN = 'a'  ", "", "  Or  ", "MEGN = 'b'\t"}), QStringLiteral("MEGN = 'a'  Or MEGN = 'b'"));
    }

    // Every caption names a column of its table; the bare ones are exactly the FLOAT columns
    // offered; the notes, the picture and the work columns are not offered.
    void captionsAgainstColumns_data()
    {
        QTest::addColumn<int>("builder");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        // The count is how many captions each table's builder offers, and "first" is the caption
        // listed first.
        QTest::newRow("products") << 0 << "Termek" << 53 << "Típus";
        QTest::newRow("suppliers") << 1 << "Szall" << 18 << "Szállító";
        QTest::newRow("manufacturers") << 2 << "Gyarto" << 15 << "Gyártó";
        QTest::newRow("addresses") << 3 << "Cimtar" << 13 << "Név";
    }
    void captionsAgainstColumns()
    {
        QFETCH(int, builder);
        QFETCH(QString, table);
        QFETCH(int, count);
        QFETCH(QString, first);
        const QList<FilterField>* lists[] = {&productFilterFields(), &supplierFilterFields(), &manufacturerFilterFields(),
                                             &addressFilterFields()};
        const QList<FilterField>& fields = *lists[builder];
        QCOMPARE(fields.size(), count);
        QCOMPARE(QString::fromUtf16(fields.first().caption), first);
        const vem::data::TableDef* def = vem::data::findSchemaTable(table);
        QVERIFY(def);
        QSet<QString> captions, columns;
        for (const FilterField& f : fields) {
            const QString column = QString::fromLatin1(f.column);
            const auto c = std::find_if(def->columns.begin(), def->columns.end(),
                                        [&](const vem::db::Column& col) { return col.name == column; });
            QVERIFY2(c != def->columns.end(), qPrintable(column));
            // A field is bare exactly when its column's schema type is Float.
            QCOMPARE(f.bare, c->type == vem::db::ColumnType::Float);
            captions << QString::fromUtf16(f.caption);
            columns << column;
        }
        // The sets reach the list's size only if no caption and no column appears twice.
        QCOMPARE(captions.size(), count); // no caption twice
        QCOMPARE(columns.size(), count);
        // These columns must be absent from every list.
        for (const char* hidden : {"FOTO", "MEGJ", "CARTMP", "NUMTMP", "LEIRAS"})
            QVERIFY(!columns.contains(QString::fromLatin1(hidden)));
    }
};

QTEST_GUILESS_MAIN(FilterLinesTest)
#include "filter_lines_test.moc"
