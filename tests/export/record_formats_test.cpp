// The export record formats, the memo's lines and the export file, without a dialog: CSV records
// and memo lines as tables of cases, the headers against their fields, a TXT block, and the
// file's bytes, its replacement only at the commit and its refusals.
#include "export/export_file.h"
#include "export/memo_lines.h"
#include "export/record_formats.h"
#include "tests/export/file_bytes.h"
#include "tests/support/unprivileged_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vem::exports;

using vem::test::bytesOf;
using vem::test::filesIn;

class RecordFormatsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row pairs a list of values with the expected semicolon-separated line. A value is
    // wrapped in quotes only when it holds a semicolon, CR or LF, or starts with a quote. Inside a
    // wrapped value, quotes are doubled.
    void csvLine_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("line");
        QTest::newRow("plain values, an empty one and a leading blank")
            << QStringList{"Kert Kft", "", " 12", "2,5"} << "Kert Kft;; 12;2,5";
        QTest::newRow("a semicolon") << QStringList{"Kovács; Társa", "HU"} << "\"Kovács; Társa\";HU";
        QTest::newRow("CR LF") << QStringList{"a\r\nb", "x"} << "\"a\r\nb\";x";
        QTest::newRow("LF alone, CR alone") << QStringList{"a\nb", "c\rd"} << "\"a\nb\";\"c\rd\"";
        // One value holds a semicolon, CR LF and inner quotes, so it is wrapped, and each inner
        // quote becomes two: say "hi" turns into say ""hi"".
        QTest::newRow("both and a quote") << QStringList{"say \"hi\";\r\nok"} << "\"say \"\"hi\"\";\r\nok\"";
        QTest::newRow("a quote alone stays unquoted") << QStringList{"6\" pipe", "O'Neil"} << "6\" pipe;O'Neil";
        // A value opening with a quote would be read as a quoted field running on.
        QTest::newRow("a leading quote") << QStringList{"\"Extra csavar", "x\"", "\""} << "\"\"\"Extra csavar\";x\";\"\"\"\"";
        // One name plus 14 empty values gives 15 fields and so 14 semicolons. That matches the
        // manufacturer format's 15 columns.
        QTest::newRow("a name only") << (QStringList{"Kert Kft"} + QStringList(14, QString()))
                                     << "Kert Kft;;;;;;;;;;;;;;";
    }
    void csvLine()
    {
        QFETCH(QStringList, values);
        QFETCH(QString, line);
        QCOMPARE(vem::exports::csvLine(values), line);
    }

    // Each row gives the memo text, the wrap column and the expected lines. NULL and empty text
    // both give no lines. A final line break adds no empty line, but a line break alone still
    // yields one empty line.
    void memoLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("NULL") << QString() << 36 << QStringList{};
        QTest::newRow("empty") << QString("") << 36 << QStringList{};
        QTest::newRow("one line") << "Első sor" << 36 << QStringList{"Első sor"};
        QTest::newRow("a trailing CR LF") << "Első sor\r\n" << 36 << QStringList{"Első sor"};
        QTest::newRow("LF only, CR only") << "a\nb\rc" << 36 << QStringList{"a", "b", "c"};
        QTest::newRow("an empty line inside") << "a\r\n\r\nb" << 36 << QStringList{"a", "", "b"};
        QTest::newRow("a line break alone") << "\r\n" << 36 << QStringList{""};
        QTest::newRow("exactly the column") << QString(36, 'x') << 36 << QStringList{QString(36, 'x')};
        // The first line ends at character 34, blank included: "amely " ends there, and adding
        // "nem" would reach 37, past 36. So the break falls after that blank and the blank stays
        // on the first line.
        QTest::newRow("broken at the last blank within the column")
            << "Ez egy hosszabb megjegyzés, amely nem fér el egy sorban" << 36
            << QStringList{"Ez egy hosszabb megjegyzés, amely ", "nem fér el egy sorban"};
        // With column 30 the first line is "Ez egy hosszabb megjegyzés, " (28 characters), because
        // "amely" would reach 33.
        QTest::newRow("the movement column")
            << "Ez egy hosszabb megjegyzés, amely nem fér el" << 30
            << QStringList{"Ez egy hosszabb megjegyzés, ", "amely nem fér el"};
        // A word longer than the column with no blank to break at is cut hard at 36. The other 4 w
        // carry over with the rest of the text.
        QTest::newRow("a long word cut at the column")
            << QString(40, 'w') + " vége" << 36 << QStringList{QString(36, 'w'), "wwww vége"};
        // The blank at position 0 is not taken as a break point. The first line is filled to 36
        // characters and the last 5 w wrap.
        QTest::newRow("a leading blank before a long word")
            << " " + QString(40, 'w') << 36 << QStringList{" " + QString(35, 'w'), QString(5, 'w')};
        // Here the blank sits just past the column, at index 36. It is not dropped but opens the
        // second line.
        QTest::newRow("a blank just past the column")
            << QString(36, 'a') + " b" << 36 << QStringList{QString(36, 'a'), " b"};
    }
    void memoLines()
    {
        QFETCH(QString, text);
        QFETCH(int, column);
        QFETCH(QStringList, lines);
        QCOMPARE(vem::exports::memoLines(text, column), lines);
    }

    // 300 short lines with CR LF between and after them come back from memoLines unchanged. The
    // text block then holds 15 column lines, all 300 memo lines and one closing line. Memo lines
    // after the first are indented by 19 blanks, the width of "Megjegyzések     : ".
    void manyLinesWrittenWhole()
    {
        QStringList in;
        for (int i = 1; i <= 300; ++i)
            in << QStringLiteral("sor %1").arg(i);
        const QStringList lines = vem::exports::memoLines(in.join("\r\n") + "\r\n", masterDataMemoColumn);
        QCOMPARE(lines, in);
        const QStringList block = textBlock(manufacturerFormat(), {}, lines);
        QCOMPARE(block.size(), 15 + 300 + 1);
        QCOMPARE(block[15], "Megjegyzések     : sor 1");
        QCOMPARE(block[15 + 299], QString(19, ' ') + "sor 300");
    }

    // Every header is its columns' fields joined, and every memo column is not among them.
    void headersMatchTheirFields()
    {
        // For each format the CSV fields in column order must join to the header. No column may
        // use the memo column. Each label must leave at least two characters of the label width
        // free.
        for (const RecordFormat* f : {&manufacturerFormat(), &supplierFormat(), &warehouseFormat(), &productFormat(),
                                      &movementFormat()}) {
            QStringList fields;
            for (const ExportColumn& c : f->columns) {
                fields << c.csvField;
                QVERIFY(c.column != f->memoColumn);
                QVERIFY2(c.label.size() <= f->labelWidth - 2, qPrintable(c.label));
            }
            QCOMPARE(fields.join(';'), f->header);
        }
        // The column counts below set the line counts that textBlock produces for each format.
        QCOMPARE(manufacturerFormat().columns.size(), 15);
        QCOMPARE(supplierFormat().columns.size(), 18);
        QCOMPARE(warehouseFormat().columns.size(), 13);
        QCOMPARE(productFormat().columns.size(), 43);
        QCOMPARE(movementFormat().columns.size(), 16);
    }

    // 18 supplier values give 18 lines, then a "Megjegyzések" line that is present even with no
    // memo text, then a line of 99 dashes, for 20 lines in all.
    void textBlockLines()
    {
        QStringList values(18, QString());
        values[0] = "Szállító Kft";
        const QStringList block = textBlock(supplierFormat(), values, {});
        QCOMPARE(block.size(), 18 + 2);
        QCOMPARE(block[0], "Szállító         : Szállító Kft");
        QCOMPARE(block[2], "Adószám:         : ");
        QCOMPARE(block[18], "Megjegyzések     : ");
        QCOMPARE(block[19], QString(99, '-'));
        // Warehouse labels are padded to a wider field, so the memo prefix is 32 characters. An
        // empty memo line still becomes 32 blanks.
        const QStringList memo = textBlock(warehouseFormat(), QStringList(13, QString()), {"a", "", "b"});
        QCOMPARE(memo[0], "Vemsor név                    : ");
        QCOMPARE(memo.mid(13, 3), (QStringList{"Megjegyzések                  : a", QString(32, ' '),
                                               QString(32, ' ') + "b"}));
    }

    // Windows-1250 bytes, CR LF after every line, no signature; "?" where the code page lacks
    // a character. The expected bytes were made by iconv.
    void fileBytes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("lista.txt");
        ExportFile file(path);
        file.writeLine(u"ő ű Ő Ű á");
        file.writeLine(u"€ ✓");
        file.writeLine(u"");
        // The file appears under its name only here, at the commit.
        file.commit();
        QCOMPARE(bytesOf(path), QByteArray("\xF5 \xFB \xD5 \xDB \xE1\r\n\x80 ?\r\n\r\n"));
        // After the commit only the named file is left in the folder, so no temporary file
        // remains.
        QCOMPARE(filesIn(dir.path()), QStringList{"lista.txt"});
    }

    // The earlier file stays until the commit, and whatever fails leaves it and nothing else.
    void earlierFileKeptUntilCommit()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("lista.csv");
        QVERIFY(vem::test::writeBytes(path, "old\r\n"));
        {
            ExportFile file(path);
            file.writeLine(u"new");
            // Before the commit, what has been written does not touch the existing file.
            QCOMPARE(bytesOf(path), QByteArray("old\r\n"));
        } // never committed: given up
        QCOMPARE(bytesOf(path), QByteArray("old\r\n"));
        QCOMPARE(filesIn(dir.path()), QStringList{"lista.csv"});

        // Another user's read-only file in a folder open to all.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::Permissions(0x7777)));
        // The file is left readable only, so opening it for export must fail.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadOther));
        try {
            // The constructor is expected to throw while this object is in scope.
            const vem::test::UnprivilegedFiles unprivileged;
            ExportFile refused(path);
            // Reaching this line means the constructor did not throw.
            QFAIL("a read-only file was opened");
        } catch (const std::runtime_error& e) {
            // The error message must begin with the path and ": ", so it names the file that was
            // refused.
            QVERIFY2(QString::fromStdString(e.what()).startsWith(path + ": "), e.what());
        }
        QCOMPARE(bytesOf(path), QByteArray("old\r\n"));
        QCOMPARE(filesIn(dir.path()), QStringList{"lista.csv"});

        // The folder "nincs" does not exist, so opening a file inside it must fail.
        const QString missing = dir.filePath("nincs/lista.csv");
        try {
            ExportFile refused(missing);
            QFAIL("a file in a missing folder was opened");
        } catch (const std::runtime_error& e) {
            QVERIFY2(QString::fromStdString(e.what()).startsWith(missing + ": "), e.what());
        }
        // A failed open creates nothing at the requested path.
        QVERIFY(!QFile::exists(missing));
    }
};

// The test runs without a GUI application, since no dialog is involved.
QTEST_GUILESS_MAIN(RecordFormatsTest)
#include "record_formats_test.moc"
