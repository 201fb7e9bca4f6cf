// The master-data export dialogs (TForm43-TForm46) inside the application on a test server,
// driven through their controls: each writer against its golden bytes, the file choice, the
// overwrite question, refused files leaving the old one, the progress, and the reset.
#include "export/exports.h"
#include "export/movement_export.h"
#include "tests/export/file_bytes.h"
#include "tests/masterdata/masterdata_fixture.h"
#include "tests/support/unprivileged_files.h"

#include "data/module/data_module.h"
#include "data/schema/schema.h"
#include "platform/db/table.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QToolButton>
#include <QtTest>

using namespace vem::test;
using vem::exports::ExportDialog;
using vem::ui::Answer;

namespace {

const QString overwriteCaption = QStringLiteral("Felülírás:");
const QString overwriteText = QStringLiteral("A megadott állománynév már létezik !  Felülírható?");
const QString goldenDir = QStringLiteral(VEM_EXPORT_GOLDEN);

//! Two manufacturers (a name alone; a name with ";", a leading blank, "ő" and a three-line
//! note), two suppliers, a warehouse holding 2,5 with a three-line description, and a product
//! active and not new with NULL numbers, 0,75 and 1E-6.
void seed(TestDatabase& db)
{
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Gyarto (GYART, ORSZ, TELEP, UTCA, HAZSZ, MEGJ) VALUES "
                                 "('Kovács; Társa', 'Magyarország', 'Győr', ' Fő utca', '12', "
                                 "'Első sor\\r\\nMásodik ű sor\\r\\nHarmadik sor'), ('Kert Kft', NULL, NULL, NULL, NULL, NULL)"));
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Szall (SZALL, ORSZ, ADOSZ) VALUES ('Szállító Kft', 'HU', NULL), "
                                 "('Ábel Bt', NULL, '12345678-1-12')"));
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Vemsor (RNEV, RTIP, LRDAT, RLEIR, BBIZETAG, KBIZETAG, RKBIZETAG, KERT, VEMZKOD) "
                                 "VALUES ('Felső raktár', 'Nagyker', '2024.03.15', 'Első\\r\\nMásodik\\r\\nHarmadik ő\\r\\n', "
                                 "'BEV', 'KIV', 'RAK', 2.5, 'A')"));
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Termek (MEGN, CIKKSZ, ME, AKTK, KERT, SULYN, AKTIV, UJ, GYART, KESZLA) VALUES "
                                 "('Csavar ű', ' CS-1', 'db', 12, 0.000001, 0.75, 1, 0, 'Kert Kft', 2.5)"));
}

ExportDialog* exportDialog(const char* form)
{
    return qobject_cast<ExportDialog*>(vem::ui::formByName(QString::fromLatin1(form)));
}

//! Opens the dialog as its menu command does (its show handler resets it).
ExportDialog* open(const char* form)
{
    ExportDialog* d = exportDialog(form);
    if (!d)
        return nullptr;
    d->hide();
    d->show();
    QCoreApplication::processEvents();
    return d;
}

//! In the save dialog: the filter picked (0 CSV, 1 TXT; -1 leaves it), the name typed, then
//! "Mentés"; or, without a name, "Mégse".
ModalScript::Player saveAs(const QString& name, int filter)
{
    return [=](QDialog* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        QVERIFY(files);
        if (filter >= 0)
            files->selectNameFilter(files->nameFilters().value(filter));
        if (name.isEmpty()) {
            files->reject();
            return;
        }
        // The name typed into the name field in that folder, which opens empty.
        files->setDirectory(QFileInfo(name).absolutePath());
        auto* typed = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(typed);
        QVERIFY2(typed->text().isEmpty(), qPrintable(typed->text()));
        typed->setText(QFileInfo(name).fileName());
        static_cast<QDialog*>(files)->accept(); // QFileDialog::accept, as "Mentés" calls it
    };
}

//! ChooseExportFile through "SpeedButton1" with the user's part in the save dialog.
void choose(ExportDialog* d, const QString& name, int filter)
{
    ModalScript dialogs;
    dialogs.expect(QStringLiteral("SaveDialog1"), saveAs(name, filter));
    d->SpeedButton1->click();
    QString why;
    QVERIFY2(dialogs.verify(&why), qPrintable(why));
}

//! "Indul" with the messages expected.
void start(ExportDialog* d, MessageScript& messages)
{
    d->BitBtn2->click();
    QCoreApplication::processEvents();
    QString why;
    QVERIFY2(messages.verify(&why), qPrintable(why));
}

void start(ExportDialog* d)
{
    MessageScript none;
    start(d, none);
}

//! "Indul" into the folder "sub", chosen and then removed: the path and the system's error told.
void startIntoGoneFolder(ExportDialog* d, const QTemporaryDir& dir, const char* name)
{
    QVERIFY(QDir(dir.path()).mkdir("sub"));
    const QString gone = dir.filePath(QStringLiteral("sub/") + QLatin1String(name));
    choose(d, gone, 0);
    QVERIFY(QDir(dir.filePath("sub")).removeRecursively());
    QSaveFile probe(gone);
    QVERIFY(!probe.open(QIODevice::WriteOnly));
    MessageScript messages;
    messages.expectPlain(gone + QStringLiteral(": ") + probe.errorString());
    start(d, messages);
}

//! Warehouse E (two movements: 2,5 received as item 7 with "ű", a document number holding ";"
//! and a two-line note with "ő"; an issue of a product with a leading blank), warehouse A with
//! three rows whose orders all differ, and a warehouse whose code names no slot.
void seedMovements(TestDatabase& db)
{
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Vemsor (RNEV, BBIZETAG, KBIZETAG, RKBIZETAG, VEMZKOD) VALUES "
                                 "('Alsó raktár', 'BEV', 'KIV', 'RAK', 'E'), ('Külső raktár', 'BEV', 'KIV', 'RAK', 'K')"));
    VEM_EXEC(&db, QStringLiteral("INSERT INTO VemzE_mozg (MEGN, TTSZ, DAT, BIZ, BEVBIZ, KIVBIZ, RKBIZ, KESZLE, EGYSAR, BEVET, "
                                 "KIVET, AR, KESZL, BIZNYOMT, STORNO, STORNOT, MEGJ, CRNEV, SZALL) VALUES "
                                 "('Csavar ű', 7, '2026.01.05', 'SZ;1', 'BEV-1', '', NULL, 0, 2.5, 2.5, 0, 6.25, 2.5, 1, 0, NULL, "
                                 "'Első ő sor\\r\\nMásodik', 'Alsó raktár', 'Kert Kft'), "
                                 "(' Alma', 8, '2026.01.06', 'KI-2', NULL, 'KIV-1', '', 2.5, 2.5, 0, 1, 2.5, 1.5, 0, 0, 0, NULL, "
                                 "'Alsó raktár', NULL)"));
    VEM_EXEC(&db, QStringLiteral("INSERT INTO VemzA_mozg (MEGN, TTSZ, BIZ) VALUES ('B', 1, 'C'), ('A', 3, 'A'), ('A', 2, 'B')"));
}

vem::exports::TForm47* openMovementExport()
{
    return qobject_cast<vem::exports::TForm47*>(open("Form47"));
}

//! The item numbers of a movement CSV file's records, in file order.
QStringList itemNumbersIn(const QString& path)
{
    QStringList items;
    const QList<QByteArray> lines = bytesOf(path).split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (!lines[i].isEmpty())
            items << QString::fromLatin1(lines[i].split(';').value(1));
    return items;
}

//! The movement tables whose rows have been read, by slot letter.
QString slotsRead(vem::data::TDataModule2& dm)
{
    QString read;
    for (QChar slot : vem::data::warehouseSlots())
        if (dm.movementTable(slot)->rowsRead())
            read += slot;
    return read;
}

} // namespace

class ExportDialogsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

    // Every writer against bytes made by hand; afterwards the final count, 100 %, "Indul"
    // still enabled and the table on its last row.
    void eachWriterWritesItsGoldenBytes()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        QTemporaryDir dir;
        const struct {
            const char* form;
            const char* table;
            const char* golden;
            const char* nameColumn;
            QString lastName;
        } cases[] = {
            {"Form43", "tbl_T_Gyarto", "manufacturers", "GYART", QStringLiteral("Kovács; Társa")},
            {"Form44", "tbl_T_Szall", "suppliers", "SZALL", QStringLiteral("Szállító Kft")},
            {"Form45", "tbl_Vemsor", "warehouses", "RNEV", QStringLiteral("Felső raktár")},
            {"Form46", "tbl_T_Termek", "products", "MEGN", QStringLiteral("Csavar ű")},
        };
        for (const auto& c : cases) {
            vem::db::Table* table = running.data().table(QString::fromLatin1(c.table));
            for (const char* suffix : {".csv", ".txt"}) {
                const QString tag = QString::fromLatin1(c.golden) + QLatin1String(suffix);
                ExportDialog* d = open(c.form);
                QVERIFY2(d, qPrintable(tag));
                table->first();
                choose(d, dir.filePath(tag), -1);
                QCOMPARE(d->Label7->text(), QLatin1String(suffix) == ".csv" ? ExportDialog::csvType : ExportDialog::textType);
                start(d);
                QCOMPARE(bytesOf(dir.filePath(tag)), bytesOf(goldenDir + QLatin1Char('/') + tag));
                const QString rows = QString::number(table->recordCount());
                QCOMPARE(d->Label10->text(), rows);
                QCOMPARE(d->Label12->text(), QStringLiteral("100 %"));
                QCOMPARE(d->ProgressBar1->value(), table->recordCount());
                QVERIFY2(d->BitBtn2->isEnabled(), qPrintable(tag));
                QCOMPARE(table->recNo(), table->recordCount());
                QCOMPARE(table->asString(QString::fromLatin1(c.nameColumn)), c.lastName);
                d->close();
            }
        }
        QCOMPARE(filesIn(dir.path()).size(), 8);
    }

    // The typed name and the filter give the name and the type; a cancel keeps what was there.
    void chooseExportFile()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        QTemporaryDir dir;
        const QString csv = ExportDialog::csvType;
        const QString txt = ExportDialog::textType;
        const QString none = ExportDialog::notGiven;
        const struct {
            const char* what;
            QString earlier; // chosen before with the CSV filter; empty: no earlier choice
            QString typed;   // empty: cancelled
            int filter;
            QString name;    // expected Label8, relative to the folder unless "Nem megadott."
            QString type;
            bool startable;
        } cases[] = {
            {"lista with TXT", {}, "lista", 1, "lista.txt", txt, true},
            {"lista with CSV", {}, "lista", 0, "lista.csv", csv, true},
            {"lista.CSV with TXT", {}, "lista.CSV", 1, "lista.CSV", csv, true},
            {"lista.dat with TXT", {}, "lista.dat", 1, "lista.dat", txt, true},
            {"lista. with CSV", {}, "lista.", 0, "lista.", csv, true},
            {"cancel first, TXT picked", {}, {}, 1, none, txt, false},
            {"cancel first, CSV picked", {}, {}, 0, none, csv, false},
            {"cancel after a choice", "elozo", {}, 1, "elozo.csv", csv, true},
            {"a second choice counts", "elozo", "lista", 1, "lista.txt", txt, true},
        };
        ExportDialog* d = open("Form43");
        QVERIFY(d);
        for (const auto& c : cases) {
            d->BitBtn3->click();
            if (!c.earlier.isEmpty())
                choose(d, dir.filePath(c.earlier), 0);
            choose(d, c.typed.isEmpty() ? QString() : dir.filePath(c.typed), c.filter);
            const QString name = c.name == none ? none : dir.filePath(c.name);
            QVERIFY2(d->Label8->text() == name, qPrintable(QStringLiteral("%1: %2").arg(c.what, d->Label8->text())));
            QVERIFY2(d->Label7->text() == c.type, c.what);
            QVERIFY2(d->BitBtn2->isEnabled() == c.startable, c.what);
        }
        // The save dialog is the same one each time: the filter last picked stays picked.
        choose(d, dir.filePath("lista"), 1);
        choose(d, dir.filePath("masik"), -1);
        QCOMPARE(d->Label8->text(), dir.filePath("masik.txt"));
        d->close();
    }

    // The second run asks: "Nem" leaves the file as it was, "Igen" replaces it. A missing
    // folder and a read-only file are told with the path and the error; the old file stays
    // and no other file is left.
    void overwriteAndRefusedFiles()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        QTemporaryDir dir;
        const QString golden = bytesOf(goldenDir + QStringLiteral("/manufacturers.csv"));
        const QString path = dir.filePath("lista.csv");
        ExportDialog* d = open("Form43");
        QVERIFY(d);
        choose(d, path, 0);
        start(d);
        QVERIFY(writeBytes(path, "old\r\n"));
        {
            MessageScript messages;
            messages.expect(overwriteCaption, overwriteText, Answer::No);
            start(d, messages);
        }
        QCOMPARE(bytesOf(path), QByteArray("old\r\n"));
        {
            MessageScript messages;
            messages.expect(overwriteCaption, overwriteText, Answer::Yes);
            start(d, messages);
        }
        QCOMPARE(QString(bytesOf(path)), golden);
        QCOMPARE(filesIn(dir.path()), QStringList{"lista.csv"});

        // The folder chosen is gone by the time of "Indul".
        startIntoGoneFolder(d, dir, "lista.csv");
        QVERIFY(!QFileInfo::exists(dir.filePath("sub")));

        // Another user's read-only file in a folder open to all.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::Permissions(0x7777)));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadOther));
        choose(d, path, 0);
        {
            const UnprivilegedFiles unprivileged;
            QFile probe(path);
            QVERIFY(!probe.open(QIODevice::WriteOnly | QIODevice::Append));
            MessageScript messages;
            messages.expect(overwriteCaption, overwriteText, Answer::Yes);
            messages.expectPlain(path + QStringLiteral(": ") + probe.errorString());
            start(d, messages);
        }
        QCOMPARE(QString(bytesOf(path)), golden);
        QCOMPARE(filesIn(dir.path()), QStringList{"lista.csv"});

        // A file open to all in a folder the user may not write: no temporary file fits beside
        // it, so it is written in place.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("locked")));
        const QString locked = dir.filePath(QStringLiteral("locked/lista.csv"));
        QVERIFY(writeBytes(locked, "old\r\n"));
        const QFile::Permissions all = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup
                                       | QFile::ReadOther | QFile::WriteOther;
        QVERIFY(QFile::setPermissions(locked, all));
        QVERIFY(QFile::setPermissions(dir.filePath(QStringLiteral("locked")), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                                                                  | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        choose(d, locked, 0);
        {
            const UnprivilegedFiles unprivileged;
            MessageScript messages;
            messages.expect(overwriteCaption, overwriteText, Answer::Yes);
            start(d, messages);
        }
        QVERIFY(QFile::setPermissions(dir.filePath(QStringLiteral("locked")), all | QFile::ExeOwner));
        QCOMPARE(QString(bytesOf(locked)), golden);
        QCOMPARE(filesIn(dir.filePath(QStringLiteral("locked"))), QStringList{"lista.csv"});
        d->close();
    }

    // After each row the count and the percentage, half to even: 8 rows give 12 % at the
    // first and 38 % at the third, 200 rows 0 % and 2 %.
    void percentagesAfterEachRow()
    {
        VEM_SCHEMA_DATABASE(db);
        RunningApp running(*db);
        QTemporaryDir dir;
        const struct {
            int rows;
            QString first;
            QString third;
        } cases[] = {{8, "12 %", "38 %"}, {200, "0 %", "2 %"}};
        for (const auto& c : cases) {
            VEM_EXEC(db, QStringLiteral("DELETE FROM Gyarto"));
            QStringList values;
            for (int i = 0; i < c.rows; ++i)
                values << QStringLiteral("('Gyarto %1')").arg(i, 3, 10, QLatin1Char('0'));
            VEM_EXEC(db, QStringLiteral("INSERT INTO Gyarto (GYART) VALUES ") + values.join(','));
            running.data().tbl_T_Gyarto->refresh();
            ExportDialog* d = open("Form43");
            QVERIFY(d);
            QCOMPARE(d->Label4->text(), QString::number(c.rows));
            // Each move to the next row comes after the row before it is shown: the percentage
            // shown with each count.
            QMap<QString, QString> percents;
            const auto seen = connect(running.data().tbl_T_Gyarto, &vem::db::Table::afterScroll, this,
                                      [&] { percents[d->Label10->text()] = d->Label12->text(); });
            choose(d, dir.filePath(QStringLiteral("sor%1").arg(c.rows)), 0);
            start(d);
            disconnect(seen);
            QCOMPARE(percents.size(), c.rows); // 0 .. rows - 1, each seen
            QCOMPARE(percents.value("1"), c.first);
            QCOMPARE(percents.value("3"), c.third);
            QCOMPARE(d->Label12->text(), QStringLiteral("100 %"));
            QCOMPARE(bytesOf(dir.filePath(QStringLiteral("sor%1.csv").arg(c.rows))).count("\r\n"), c.rows + 1);
            d->close();
        }
    }

    // The reset: the filter state and the rows it lets through; none through disables the file
    // choice and the reset itself. Rows gone by "Indul" give the header alone, "0" and "0 %".
    void resetAndEmptyTable()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        QTemporaryDir dir;
        vem::db::Table* table = running.data().tbl_T_Gyarto;
        table->setFilter(QStringLiteral("GYART = 'nincs ilyen'"));
        table->setFiltered(true);
        ExportDialog* d = open("Form43");
        QVERIFY(d);
        QCOMPARE(d->Label3->text(), QStringLiteral("Bekapcsolva."));
        QCOMPARE(d->Label4->text(), QStringLiteral("0"));
        QCOMPARE(d->Label8->text(), ExportDialog::notGiven);
        QCOMPARE(d->Label7->text(), ExportDialog::notGiven);
        QCOMPARE(d->Label10->text(), QStringLiteral("0"));
        QCOMPARE(d->Label12->text(), QStringLiteral("0 %"));
        QVERIFY(!d->SpeedButton1->isEnabled());
        QVERIFY(!d->BitBtn3->isEnabled());
        QVERIFY(!d->BitBtn2->isEnabled());

        table->setFilter(QStringLiteral("GYART = 'Kert Kft'"));
        d->close();
        d = open("Form43");
        QCOMPARE(d->Label4->text(), QStringLiteral("1"));
        QVERIFY(d->SpeedButton1->isEnabled() && d->BitBtn3->isEnabled());
        choose(d, dir.filePath("szurt"), 0);
        start(d);
        QCOMPARE(bytesOf(dir.filePath("szurt.csv")).split('\n').value(1), QByteArray("Kert Kft;;;;;;;;;;;;;;\r"));
        QCOMPARE(d->Label10->text(), QStringLiteral("1"));

        table->setFiltered(false);
        d->BitBtn3->click();
        QCOMPARE(d->Label3->text(), QStringLiteral("Kikapcsolva."));
        QCOMPARE(d->Label4->text(), QStringLiteral("2"));
        QCOMPARE(d->Label10->text(), QStringLiteral("0"));
        QVERIFY(!d->BitBtn2->isEnabled());

        choose(d, dir.filePath("ures"), 1);
        VEM_EXEC(db, QStringLiteral("DELETE FROM Gyarto"));
        start(d);
        QCOMPARE(bytesOf(dir.filePath("ures.txt")), QByteArray());
        QCOMPARE(d->Label10->text(), QStringLiteral("0"));
        QCOMPARE(d->Label12->text(), QStringLiteral("0 %"));
        d->close();
    }

    // The warehouse's movements against bytes made by hand, in document-number order typed with
    // blanks around it; only that warehouse's table is read, and its order is back afterwards.
    void movementWriterWritesItsGoldenBytes()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        seedMovements(*db);
        RunningApp running(*db);
        QTemporaryDir dir;
        vem::db::Table* rows = running.data().movementTable(u'E');
        rows->setIndexFieldNames(QStringLiteral("DAT"));
        for (const char* suffix : {".csv", ".txt"}) {
            const QString tag = QStringLiteral("movements") + QLatin1String(suffix);
            vem::exports::TForm47* d = openMovementExport();
            QVERIFY(d);
            QCOMPARE(d->ComboBox2->currentText(), QString());
            QCOMPARE(d->ComboBox1->currentText(), QStringLiteral("Tétel szám"));
            d->ComboBox2->setEditText(QStringLiteral("Alsó raktár"));
            d->ComboBox1->setEditText(QStringLiteral("  Bizonylat szám "));
            choose(d, dir.filePath(tag), -1);
            start(d);
            QCOMPARE(bytesOf(dir.filePath(tag)), bytesOf(goldenDir + QLatin1Char('/') + tag));
            QCOMPARE(d->Label10->text(), QStringLiteral("2"));
            QCOMPARE(d->Label12->text(), QStringLiteral("100 %"));
            QCOMPARE(rows->indexFieldNames(), QStringLiteral("DAT"));
            QCOMPARE(slotsRead(running.data()), QStringLiteral("E"));
            QCOMPARE(running.data().tbl_Vemsor->asString(u"RNEV"), QStringLiteral("Alsó raktár"));
            d->close();
        }
    }

    // The upper group counts the products; the box lists the warehouses as the table holds them.
    void movementExportShowsProductsAndWarehouses()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        seedMovements(*db);
        RunningApp running(*db);
        vem::db::Table* products = running.data().tbl_T_Termek;
        products->setFilter(QStringLiteral("MEGN = 'nincs ilyen'"));
        products->setFiltered(true);
        vem::exports::TForm47* d = openMovementExport();
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("Vemsori mozgás adatok exportálása:"));
        QCOMPARE(d->size(), QSize(480, 410));
        QCOMPARE(d->Label3->text(), QStringLiteral("Bekapcsolva."));
        QCOMPARE(d->Label4->text(), QStringLiteral("0"));
        QVERIFY(!d->SpeedButton1->isEnabled());
        products->setFiltered(false);
        d->close();
        d = openMovementExport();
        QCOMPARE(d->Label3->text(), QStringLiteral("Kikapcsolva."));
        QCOMPARE(d->Label4->text(), QStringLiteral("1"));
        QVERIFY(d->SpeedButton1->isEnabled());
        // "Alaphelyzet" lists the names again and forgets what was typed.
        d->ComboBox2->setEditText(QStringLiteral("gépelt"));
        d->ComboBox1->setEditText(QStringLiteral("gépelt"));
        d->BitBtn3->click();
        QStringList names;
        for (int i = 0; i < d->ComboBox2->count(); ++i)
            names << d->ComboBox2->itemText(i);
        QCOMPARE(names, (QStringList{QStringLiteral("Alsó raktár"), QStringLiteral("Felső raktár"), QStringLiteral("Külső raktár")}));
        QCOMPARE(d->ComboBox2->currentText(), QString());
        QCOMPARE(d->ComboBox1->currentText(), QStringLiteral("Tétel szám"));
        d->close();
    }

    // A name typed in part or in other letter case, a warehouse whose code names no slot and an
    // order in other words are refused before anything is read or written.
    void movementExportRefusals()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        seedMovements(*db);
        RunningApp running(*db);
        QTemporaryDir dir;
        const QString badName = QStringLiteral("Hibás vemsor nevet adott meg vagy nem találhatók a vemsor adatai !!!");
        const QString badOrder = QStringLiteral("Hibás a kívánt rendezettség !!!");
        const struct {
            const char* warehouse;
            const char* order;
            QString message;
        } cases[] = {
            {"alsó raktár", "Tétel szám", badName},
            {"Alsó", "Tétel szám", badName},
            {"Külső raktár", "Tétel szám", badName},
            {"Alsó raktár", "Bizonylat", badOrder},
            {"Alsó raktár", "Bizonylatszám", badOrder},
        };
        vem::db::Table* rows = running.data().movementTable(u'E');
        rows->setIndexFieldNames(QStringLiteral("DAT"));
        vem::exports::TForm47* d = openMovementExport();
        QVERIFY(d);
        choose(d, dir.filePath("mozgas"), 0);
        for (const auto& c : cases) {
            const QString what = QString::fromUtf8(c.warehouse) + QLatin1Char('/') + QString::fromUtf8(c.order);
            d->ComboBox2->setEditText(QString::fromUtf8(c.warehouse));
            d->ComboBox1->setEditText(QString::fromUtf8(c.order));
            MessageScript messages;
            messages.expect(QStringLiteral("Figyelem:"), c.message);
            start(d, messages);
            QVERIFY2(filesIn(dir.path()).isEmpty(), qPrintable(what));
            QVERIFY2(slotsRead(running.data()).isEmpty(), qPrintable(what));
            QVERIFY2(rows->indexFieldNames() == QStringLiteral("DAT"), qPrintable(what));
        }
        // Typed key by key and confirmed with Enter: taken as typed, never completed.
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d));
        d->ComboBox2->setFocus();
        d->ComboBox2->setEditText(QString());
        d->ComboBox1->setEditText(QStringLiteral("Tétel szám"));
        for (QChar c : QStringLiteral("alsó raktár")) // keyClicks takes ASCII only
            QTest::sendKeyEvent(QTest::Click, d->ComboBox2->lineEdit(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::keyClick(d->ComboBox2->lineEdit(), Qt::Key_Return);
        QCOMPARE(d->ComboBox2->currentText(), QStringLiteral("alsó raktár"));
        {
            MessageScript messages;
            messages.expect(QStringLiteral("Figyelem:"), badName);
            start(d, messages);
        }
        QVERIFY(filesIn(dir.path()).isEmpty());
        d->ComboBox2->setEditText(QString());
        for (QChar c : QStringLiteral("Alsó"))
            QTest::sendKeyEvent(QTest::Click, d->ComboBox2->lineEdit(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        QCOMPARE(d->ComboBox2->currentText(), QStringLiteral("Alsó"));
        {
            MessageScript messages;
            messages.expect(QStringLiteral("Figyelem:"), badName);
            start(d, messages);
        }
        QVERIFY(filesIn(dir.path()).isEmpty());
        d->close();
    }

    // Each order gives its rows' order; the table's filter is in force and stays, and the
    // earlier order is back after an export and after a write error.
    void movementOrdersFilterAndErrors()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        seedMovements(*db);
        RunningApp running(*db);
        QTemporaryDir dir;
        vem::db::Table* rows = running.data().movementTable(u'A');
        rows->setIndexFieldNames(QStringLiteral("DAT"));
        vem::exports::TForm47* d = openMovementExport();
        QVERIFY(d);
        d->ComboBox2->setEditText(QStringLiteral("Felső raktár"));
        const struct {
            const char* order;
            QStringList items;
        } cases[] = {
            {"Bizonylat szám", {"3", "2", "1"}},
            {"Termék név + Tétel szám", {"2", "3", "1"}},
            {"Tétel szám", {"1", "2", "3"}},
        };
        int run = 0;
        for (const auto& c : cases) {
            const QString path = dir.filePath(QStringLiteral("sor%1.csv").arg(++run));
            d->ComboBox1->setEditText(QString::fromUtf8(c.order));
            choose(d, path, 0);
            start(d);
            QVERIFY2(itemNumbersIn(path) == c.items, c.order);
            QCOMPARE(rows->indexFieldNames(), QStringLiteral("DAT"));
        }

        rows->setFilter(QStringLiteral("MEGN = 'A'"));
        rows->setFiltered(true);
        d->ComboBox1->setEditText(QStringLiteral("Tétel szám"));
        choose(d, dir.filePath("szurt.csv"), 0);
        start(d);
        QCOMPARE(itemNumbersIn(dir.filePath("szurt.csv")), (QStringList{"2", "3"}));
        QCOMPARE(d->Label10->text(), QStringLiteral("2"));
        QVERIFY(rows->filtered());
        QCOMPARE(rows->filter(), QStringLiteral("MEGN = 'A'"));
        QCOMPARE(rows->indexFieldNames(), QStringLiteral("DAT"));

        // The folder is gone by "Indul": the error told, no file, the order back all the same.
        startIntoGoneFolder(d, dir, "mozgas.csv");
        QVERIFY(!QFileInfo::exists(dir.filePath("sub")));
        QCOMPARE(rows->indexFieldNames(), QStringLiteral("DAT"));
        QVERIFY(rows->filtered());
        d->close();
    }
};

QTEST_MAIN(ExportDialogsTest)
#include "export_dialogs_test.moc"
