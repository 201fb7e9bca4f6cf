// Bands over table objects on the test server: the rows in view, in the table's order, through
// its filter, as the data layer's texts; a snapshot that later changes of the table do not
// reach, whole from the start; sub-details through a table's master link, read for the masters
// printed as they stood when the document was made; pictures; a one-record print over the row
// shown.
#include "platform/db/connection.h"
#include "platform/db/data_source.h"
#include "platform/db/table.h"
#include "platform/report/capture.h"
#include "platform/report/current_record_preview.h"
#include "platform/report/document.h"
#include "platform/report/preview_window.h"
#include "platform/report/table_snapshot.h"
#include "tests/db/db_fixture.h"
#include "tests/report/report_fixtures.h"
#include "tests/support/dialog_script.h"

#include <QBuffer>
#include <QImage>
#include <QSqlQuery>
#include <QtTest>

using namespace vem::report;
using vem::test::Workstation;

namespace {

QStringList column(Document& document, QAnyStringView element)
{
    return textsOf(captureTexts(document), element);
}

QByteArray pngBytes(const QColor& color)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

//! Prepared statements the table's connection has had executed (its reads with bound values).
qlonglong executedOn(vem::db::Table& table)
{
    QSqlQuery q = table.connection().exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Com_stmt_execute'"));
    return q.next() ? q.value(1).toLongLong() : -1;
}

std::vector<QImage> imagesOn(Document& document, int page)
{
    std::vector<QImage> images;
    for (const Primitive& p : document.page(page)->items)
        if (const auto* i = std::get_if<ImageItem>(&p))
            images.push_back(i->image);
    return images;
}

//! A one-record layout: a header, the record (name, number, income, picture) and a footer.
Layout recordLayout(const DataBinding& data)
{
    Layout layout(QStringLiteral("QuickReport69"));
    layout.addBand(BandKind::PageHeader, QStringLiteral("QRBand1"), 15).addLabel(QStringLiteral("QRLabel1"), {0, 0, 0, 0}, QStringLiteral("Tárolt Termék Adatai"));
    Band& detail = layout.addBand(BandKind::Detail, QStringLiteral("QRBand2"), 100);
    detail.setData(data);
    detail.addField(QStringLiteral("QRDBText1"), {0, 0, 60, 0}, QStringLiteral("MEGN"));
    detail.addField(QStringLiteral("QRDBText2"), {70, 0, 20, 0}, QStringLiteral("TTSZ"));
    detail.addField(QStringLiteral("QRDBText3"), {100, 0, 20, 0}, QStringLiteral("BEVET"));
    detail.addImage(QStringLiteral("QRDBImage1"), {0, 10, 80, 40}).setField(QStringLiteral("FOTO")).setFit(ImageFit::Stretch);
    layout.addBand(BandKind::PageFooter, QStringLiteral("QRBand3"), 10).addSystemData(QStringLiteral("QRSysData1"), {0, 0, 0, 0}, SystemField::PageNumber);
    return layout;
}

} // namespace

class ReportTableTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void detailBandOverATable()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, vem::test::movementTableSql(), vem::test::insertMovementsSql(1, 12),
                 QStringLiteral("INSERT INTO Mozg (TTSZ, MEGN) VALUES (13, NULL)"));
        Workstation ws(*db);
        auto table = ws.table(QStringLiteral("Mozg"), QStringLiteral("MEGN;TTSZ"), QStringLiteral("TTSZ"));
        table->setFilter(QStringLiteral("TTSZ > 3"));
        table->setFiltered(true);
        table->moveTo(5);

        Document document(vem::test::movementListLayout(snapshotOf(*table)));
        // The rows the table shows, from its first, whatever row is current; five to a page.
        QCOMPARE(document.pageCount(), 2);
        QCOMPARE(column(document, u"QRDBText1"), (QStringList{
            QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
            QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13")}));
        // The data layer's texts: numbers with a decimal comma, flags, NULL as nothing.
        const QStringList incomes = column(document, u"QRDBText10");
        QCOMPARE(incomes.first(), QStringLiteral("6"));
        QCOMPARE(incomes.at(1), QStringLiteral("7,5"));
        QCOMPARE(incomes.last(), QString());
        QCOMPARE(column(document, u"QRDBText14").mid(0, 3), (QStringList{QStringLiteral("False"), QStringLiteral("False"), QStringLiteral("True")}));
        QCOMPARE(column(document, u"QRDBText19").first(), QStringLiteral("Egyéb ő ű 4"));
        QCOMPARE(column(document, u"QRDBText2").last(), QString());
        // Reading the rows does not move the table.
        QCOMPARE(table->recNo(), 5);
    }

    void snapshotKeepsWhatThePreviewOpenedWith()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, vem::test::movementTableSql(), vem::test::insertMovementsSql(1, 8));
        Workstation ws(*db);
        auto table = ws.table(QStringLiteral("Mozg"), QStringLiteral("MEGN;TTSZ"), QStringLiteral("TTSZ"));
        const vem::report::Layout layout = vem::test::movementListLayout(snapshotOf(*table));
        Document document(layout);
        const QString before = formatCapture(captureTexts(document));

        // Every kind of change to the shared table after the document was made.
        table->first();
        table->edit();
        table->setValue(u"MEGN", QStringLiteral("Átnevezett"));
        table->post();
        table->last();
        table->deleteRow();
        VEM_EXEC(db, vem::test::insertMovementsSql(20, 21));
        table->refresh();
        table->setIndexFieldNames(QStringLiteral("MEGN"));
        table->setFilter(QStringLiteral("TTSZ < 5"));
        table->setFiltered(true);
        QCOMPARE(formatCapture(captureTexts(document)), before);
        QCOMPARE(column(document, u"QRDBText2").first(), QStringLiteral("Termék 1"));

        // A new document sees the table as it is now (in the Hungarian order of MEGN).
        Document now(layout);
        QCOMPARE(column(now, u"QRDBText2"), (QStringList{QStringLiteral("Átnevezett"), QStringLiteral("Termék 2"),
                                                         QStringLiteral("Termék 3"), QStringLiteral("Termék 4")}));
    }

    void snapshotHoldsEveryRowFromTheStart()
    {
        // Nothing is left to copy later: changes made right after the snapshot, before any of
        // its rows is read, do not reach it. The row being edited gives its typed values.
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, vem::test::movementTableSql(), vem::test::insertMovementsSql(1, 700));
        Workstation ws(*db);
        auto table = ws.table(QStringLiteral("Mozg"), QStringLiteral("MEGN;TTSZ"), QStringLiteral("TTSZ"));
        table->moveTo(3);
        table->edit();
        table->setValue(u"BEVET", 99.5);
        TableSnapshot snapshot(*table, {QStringLiteral("TTSZ"), QStringLiteral("BEVET")});
        table->cancel();
        table->moveTo(700);
        table->deleteRow();
        VEM_EXEC(db, QStringLiteral("UPDATE Mozg SET BEVET = 0, MEGN = 'Más'"), QStringLiteral("UPDATE Mozg SET EA = NULL WHERE TTSZ = 698"),
                 vem::test::insertMovementsSql(0, 0));
        table->refresh();
        table->readRows(); // every row held: the filters below pick among them
        table->setFilter(QStringLiteral("TTSZ > 600"));
        table->setFiltered(true);
        QCOMPARE(table->recordCount(), 99);

        QCOMPARE(snapshot.rowCount(), 700);
        QVERIFY(snapshot.hasField(u"ttsz"));
        QVERIFY(!snapshot.hasField(u"EA")); // only the columns asked for (and the keys)
        QVERIFY(snapshot.hasField(u"MEGN"));
        QStringList ids, incomes;
        for (snapshot.first(); !snapshot.eof(); snapshot.next()) {
            ids << snapshot.value(u"TTSZ");
            incomes << snapshot.value(u"BEVET");
        }
        QCOMPARE(ids.size(), 700);
        QCOMPARE(ids.first(), QStringLiteral("1"));
        QCOMPARE(ids.last(), QStringLiteral("700"));
        QCOMPARE(incomes.mid(0, 4), (QStringList{QStringLiteral("1,5"), QStringLiteral("3"), QStringLiteral("99,5"), QStringLiteral("6")}));
        snapshot.seek(699);
        QCOMPARE(snapshot.value(u"MEGN"), QStringLiteral("Termék 700"));
        snapshot.next();
        QVERIFY(snapshot.eof());
        QCOMPARE(snapshot.value(u"TTSZ"), QString());

        // A few rows of the many held: copied one by one, the same texts, the edited row too.
        table->setFilter(QStringLiteral("TTSZ > 695"));
        table->moveTo(2);
        table->edit();
        table->setValue(u"EA", QStringLiteral("Új ő"));
        TableSnapshot few(*table, {QStringLiteral("TTSZ"), QStringLiteral("BEVET"), QStringLiteral("EA"), QStringLiteral("STORNO")});
        table->cancel();
        table->setFiltered(false);
        QStringList rows;
        for (few.first(); !few.eof(); few.next())
            rows << QStringList{few.value(u"TTSZ"), few.value(u"MEGN"), few.value(u"BEVET"), few.value(u"EA"), few.value(u"STORNO")}.join(u'|');
        QCOMPARE(rows, (QStringList{QStringLiteral("696|Más|0|Egyéb ő ű 696|True"), QStringLiteral("697|Más|0|Új ő|False"),
                                    QStringLiteral("698|Más|0||False"), QStringLiteral("699|Más|0|Egyéb ő ű 699|True")}));
    }

    void subDetailsThroughTheTablesMasterLink()
    {
        // Each product's page holds the rows whose name is exactly its own (not those differing
        // in case or accent), through the movement table's filter; a product without rows prints
        // one empty block. The table's link is never lifted and its rows stay as they were.
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("CREATE TABLE Termek (MEGN CHAR(30) NULL, AKTK FLOAT NULL, INDEX MEGN (MEGN)) ENGINE = InnoDB"),
                 QStringLiteral("INSERT INTO Termek VALUES ('Csavar', 12), ('csavar', 1), ('Dübel', 0), ('Fúró', 3), ('Fúro', 4)"),
                 vem::test::movementTableSql(),
                 QStringLiteral("INSERT INTO Mozg (TTSZ, MEGN) VALUES (1,'Csavar'),(2,'Csavar'),(3,'Csavar'),(7,'csavar'),(1,'Fúró'),"
                                "(4,'Fúro'),(5,'Fúro'),(9,'Más')"));
        Workstation ws(*db);
        auto products = ws.table(QStringLiteral("Termek"), QStringLiteral("MEGN"), QStringLiteral("MEGN"));
        auto moves = ws.table(QStringLiteral("Mozg"), QStringLiteral("MEGN;TTSZ"), QStringLiteral("MEGN;TTSZ"));
        vem::db::DataSource productSource(products.get());
        moves->setMasterSource(&productSource);
        moves->setMasterFields(QStringLiteral("MEGN"));
        moves->setDetailFields(QStringLiteral("MEGN"));
        moves->setFilter(QStringLiteral("TTSZ <> 3"));
        moves->setFiltered(true);
        QVERIFY(products->locate(u"MEGN", QStringLiteral("Fúro")));
        QCOMPARE(moves->recordCount(), 2);
        QSignalSpy changes(moves.get(), &vem::db::Table::viewChanged);

        Layout layout(QStringLiteral("QuickRep92"));
        Band& detail = layout.addBand(BandKind::Detail, QStringLiteral("QRBand2"), 20);
        detail.setData(snapshotOf(*products)).setStartNewPage(true);
        detail.addField(QStringLiteral("QRDBText1"), {0, 0, 50, 0}, QStringLiteral("MEGN"));
        Band& sub = layout.addBand(BandKind::SubDetail, QStringLiteral("QRSubDetail1"), 8);
        sub.setData(snapshotOf(*moves)).setPrintIfEmpty(true);
        sub.addField(QStringLiteral("QRDBText40"), {0, 0, 20, 0}, QStringLiteral("TTSZ"));
        sub.addField(QStringLiteral("QRDBText41"), {20, 0, 40, 0}, QStringLiteral("MEGN"));
        // Each page as "product: item numbers"; Csavar and csavar stand in either order.
        auto cards = [](Document& document) {
            QStringList out;
            for (int p = 0; p < document.pageCount(); ++p) {
                const QList<CapturedText> texts = captureTexts(*document.page(p));
                const QString name = textsOf(texts, u"QRDBText1").join(u',');
                for (const QString& megn : textsOf(texts, u"QRDBText41"))
                    if (!megn.isEmpty() && megn != name)
                        return QStringList{QStringLiteral("page %1 of %2 shows %3").arg(p).arg(name, megn)};
                out << name + QStringLiteral(": ") + textsOf(texts, u"QRDBText40").join(u',');
            }
            out.sort();
            return out;
        };
        {
            Document document(layout);
            QCOMPARE(cards(document), (QStringList{QStringLiteral("Csavar: 1,2"), QStringLiteral("Dübel: "), QStringLiteral("Fúro: 4,5"),
                                                   QStringLiteral("Fúró: 1"), QStringLiteral("csavar: 7")}));
        }
        QCOMPARE(changes.count(), 0);
        // Under a product filter only the products in view get a page.
        products->setFilter(QStringLiteral("AKTK > 2"));
        products->setFiltered(true);
        products->first();
        changes.clear();
        {
            Document document(layout);
            QCOMPARE(cards(document), (QStringList{QStringLiteral("Csavar: 1,2"), QStringLiteral("Fúro: 4,5"), QStringLiteral("Fúró: 1")}));
        }
        // The link was never lifted: the movement table follows its master as before.
        QCOMPARE(changes.count(), 0);
        QCOMPARE(moves->masterSource(), &productSource);
        QVERIFY(products->locate(u"MEGN", QStringLiteral("Csavar")));
        QCOMPARE(moves->asString(u"MEGN"), QStringLiteral("Csavar"));
        QCOMPARE(moves->recordCount(), 2);
    }

    void linkedRowsAsTheyStoodWhenTheDocumentWasMade()
    {
        // A sub-detail over a linked table shows the rows as they stood when the document was
        // made, however late its pages are produced, and a page produced again prints what it
        // printed; a new document sees the changes. The read-only transaction that holds them
        // ends once every product's rows are read.
        VEM_TEST_DATABASE(db);
        QString products = QStringLiteral("INSERT INTO Termek VALUES ");
        QString rows = QStringLiteral("INSERT INTO Mozg (TTSZ, MEGN) VALUES ");
        for (int i = 1; i <= 40; ++i) {
            products += QStringLiteral("%1('Termék %2', %2)").arg(i > 1 ? QStringLiteral(",") : QString()).arg(i, 2, 10, QChar(u'0'));
            rows += QStringLiteral("%1(%2,'Termék %3'),(%4,'Termék %3')").arg(i > 1 ? QStringLiteral(",") : QString()).arg(2 * i - 1).arg(i, 2, 10, QChar(u'0')).arg(2 * i);
        }
        VEM_EXEC(db, QStringLiteral("CREATE TABLE Termek (MEGN CHAR(30) NULL, AKTK FLOAT NULL, INDEX MEGN (MEGN)) ENGINE = InnoDB"), products,
                 vem::test::movementTableSql(), rows);
        Workstation ws(*db);
        auto productTable = ws.table(QStringLiteral("Termek"), QStringLiteral("MEGN"), QStringLiteral("MEGN"));
        auto moves = ws.table(QStringLiteral("Mozg"), QStringLiteral("MEGN;TTSZ"), QStringLiteral("MEGN;TTSZ"));
        vem::db::DataSource productSource(productTable.get());
        moves->setMasterSource(&productSource);
        moves->setMasterFields(QStringLiteral("MEGN"));
        moves->setDetailFields(QStringLiteral("MEGN"));
        productTable->first();

        Layout layout(QStringLiteral("QuickRep92"));
        Band& detail = layout.addBand(BandKind::Detail, QStringLiteral("QRBand2"), 20);
        detail.setData(snapshotOf(*productTable)).setStartNewPage(true);
        detail.addField(QStringLiteral("QRDBText1"), {0, 0, 50, 0}, QStringLiteral("MEGN"));
        Band& sub = layout.addBand(BandKind::SubDetail, QStringLiteral("QRSubDetail1"), 8);
        sub.setData(snapshotOf(*moves)).setPrintIfEmpty(true);
        sub.addField(QStringLiteral("QRDBText40"), {0, 0, 20, 0}, QStringLiteral("TTSZ"));
        // Whether a change of the table's definition waits for a transaction that read it.
        auto definitionHeld = [&] {
            QSqlQuery q(db->connection());
            q.exec(QStringLiteral("SET SESSION lock_wait_timeout = 1"));
            return !q.exec(QStringLiteral("ALTER TABLE Mozg COMMENT = 'x'"));
        };

        DocumentOptions options;
        options.cachedPages = 1;
        options.deferFreeze = true;
        Document document(layout, options);
        document.freeze();
        const QString first = formatCapture(captureTexts(*document.page(0)));
        QVERIFY(first.contains(QStringLiteral("Termék 01")));
        QVERIFY(definitionHeld());
        // Changes committed after the document was made: a row inserted for a product already
        // printed and for one not read yet, a row deleted, a row renamed away.
        VEM_EXEC(db, QStringLiteral("INSERT INTO Mozg (TTSZ, MEGN) VALUES (100,'Termék 01'),(101,'Termék 39')"),
                 QStringLiteral("DELETE FROM Mozg WHERE TTSZ = 78"), QStringLiteral("UPDATE Mozg SET MEGN = 'Más' WHERE TTSZ = 2"));
        // The table's link and filter changed meanwhile (a dialog closed): the document reads by
        // the view it was made with.
        const vem::db::TableView linkedView = moves->view();
        moves->setView(vem::db::TableView{QStringLiteral("TTSZ"), QStringLiteral("TTSZ > 1000"), true, nullptr, {}, {}});
        QCOMPARE(document.pageCount(), 40);
        QCOMPARE(textsOf(captureTexts(*document.page(38)), u"QRDBText40"), (QStringList{QStringLiteral("77"), QStringLiteral("78")}));
        QCOMPARE(textsOf(captureTexts(*document.page(39)), u"QRDBText40"), (QStringList{QStringLiteral("79"), QStringLiteral("80")}));
        QCOMPARE(formatCapture(captureTexts(*document.page(0))), first);
        QCOMPARE(textsOf(captureTexts(*document.page(0)), u"QRDBText40"), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
        QVERIFY(!definitionHeld());

        moves->setMasterSource(&productSource);
        moves->setView(linkedView);
        Document now(layout);
        QCOMPARE(textsOf(captureTexts(*now.page(0)), u"QRDBText40"), (QStringList{QStringLiteral("1"), QStringLiteral("100")}));
        QCOMPARE(textsOf(captureTexts(*now.page(38)), u"QRDBText40"), (QStringList{QStringLiteral("77"), QStringLiteral("101")}));
    }

    void detailBandOverALinkedTableHoldsTheRowsInView()
    {
        // A detail band bound to a detail table prints the current master's rows through the
        // table's filter, copied at once: a move of the master before the document is frozen
        // does not reach it, and the link is never lifted (nothing else is read).
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("CREATE TABLE Termek (MEGN CHAR(30) NULL, AKTK FLOAT NULL, INDEX MEGN (MEGN)) ENGINE = InnoDB"),
                 QStringLiteral("INSERT INTO Termek VALUES ('Csavar', 12), ('Dübel', 0), ('Fúró', 3)"), vem::test::movementTableSql(),
                 QStringLiteral("INSERT INTO Mozg (TTSZ, MEGN) VALUES (1,'Csavar'),(2,'Csavar'),(1,'Fúró'),(3,'Csavar'),(9,'Más')"));
        Workstation ws(*db);
        auto products = ws.table(QStringLiteral("Termek"), QStringLiteral("MEGN"), QStringLiteral("MEGN"));
        auto moves = ws.table(QStringLiteral("Mozg"), QStringLiteral("MEGN;TTSZ"), QStringLiteral("MEGN;TTSZ"));
        vem::db::DataSource productSource(products.get());
        products->first(); // Csavar
        moves->setMasterSource(&productSource);
        moves->setMasterFields(QStringLiteral("MEGN"));
        moves->setDetailFields(QStringLiteral("MEGN"));
        moves->setFilter(QStringLiteral("TTSZ > 1"));
        moves->setFiltered(true);
        QSignalSpy reads(moves.get(), &vem::db::Table::viewChanged);

        Layout layout(QStringLiteral("QuickRep88"));
        Band& detail = layout.addBand(BandKind::Detail, QStringLiteral("QRBand2"), 8);
        detail.setData(snapshotOf(*moves));
        detail.addField(QStringLiteral("QRDBText1"), {0, 0, 20, 0}, QStringLiteral("TTSZ"));
        detail.addField(QStringLiteral("QRDBText2"), {20, 0, 40, 0}, QStringLiteral("MEGN"));
        DocumentOptions deferred;
        deferred.deferFreeze = true;
        Document document(layout, deferred);
        QCOMPARE(reads.count(), 0);
        products->last(); // Fúró: the table follows, the document does not
        QCOMPARE(moves->recordCount(), 0);
        document.freeze();
        QCOMPARE(column(document, u"QRDBText1"), (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
        QCOMPARE(column(document, u"QRDBText2"), (QStringList{QStringLiteral("Csavar"), QStringLiteral("Csavar")}));
        QCOMPARE(moves->masterSource(), &productSource);
    }

    void picturesFromTheTable()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, vem::test::movementTableSql(), vem::test::insertMovementsSql(1, 3));
        Workstation ws(*db);
        auto table = ws.table(QStringLiteral("Mozg"), QStringLiteral("MEGN;TTSZ"), QStringLiteral("TTSZ"));
        table->moveTo(2);
        table->edit();
        table->setBlob(u"FOTO", pngBytes(Qt::red));
        table->post();
        table->moveTo(3);

        Layout layout(QStringLiteral("QuickRep80"));
        Band& detail = layout.addBand(BandKind::Detail, QStringLiteral("QRBand2"), 250);
        detail.setData(snapshotOf(*table));
        detail.addField(QStringLiteral("QRDBText1"), {0, 0, 20, 0}, QStringLiteral("TTSZ"));
        detail.addImage(QStringLiteral("QRDBImage1"), {0, 10, 80, 40}).setField(QStringLiteral("FOTO")).setFit(ImageFit::Stretch);
        const qlonglong executed = executedOn(*table);
        Document document(layout);
        QCOMPARE(document.pageCount(), 3);
        QCOMPARE(imagesOn(document, 0).size(), size_t(0));
        const std::vector<QImage> second = imagesOn(document, 1);
        QCOMPARE(second.size(), size_t(1));
        QCOMPARE(second[0].pixelColor(5, 5), QColor(Qt::red));
        QCOMPARE(imagesOn(document, 2).size(), size_t(0));
        QCOMPARE(table->recNo(), 3); // the cursor is put back
        // A row without a picture costs no statement: one asks which rows hold one, one fetches it.
        QCOMPARE(executedOn(*table) - executed, 2);

        // Changed since: the row is found again by its key; while editing nothing is read.
        VEM_EXEC(db, vem::test::insertMovementsSql(0, 0));
        table->refresh();
        QCOMPARE(imagesOn(document, 1).size(), size_t(1));
        // A new document has the new row first; while the table is being edited, its
        // pictures are not read (moving its cursor would end the edit).
        Document later(layout);
        table->edit();
        QCOMPARE(textsOf(captureTexts(*later.page(2)), u"QRDBText1"), QStringList{QStringLiteral("2")});
        QCOMPARE(imagesOn(later, 2).size(), size_t(0));
        QCOMPARE(table->state(), vem::db::TableState::Edit);
        table->cancel();
    }

    void currentRecordPrintsTheRowShown()
    {
        // Two rows of one name, the cursor on the second: the print holds that row's values
        // and picture, not every row of the name, and the table is left as it was.
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, vem::test::movementTableSql(), vem::test::insertMovementsSql(1, 4),
                 QStringLiteral("UPDATE Mozg SET MEGN = 'Csavar' WHERE TTSZ IN (2, 3)"));
        Workstation ws(*db);
        auto table = ws.table(QStringLiteral("Mozg"), QStringLiteral("MEGN"), QStringLiteral("TTSZ"));
        for (const auto& [recNo, color] : {std::pair{2, QColor(Qt::red)}, std::pair{3, QColor(Qt::blue)}}) {
            table->moveTo(recNo);
            table->edit();
            table->setBlob(u"FOTO", pngBytes(color));
            table->post();
        }
        table->setFilter(QStringLiteral("TTSZ > 1"));
        table->setFiltered(true);
        table->moveTo(2); // TTSZ 3, the second "Csavar"

        // The binding alone: one row, the table's texts, the picture.
        Document document(recordLayout(currentRowOf(*table)));
        QCOMPARE(document.pageCount(), 1);
        QCOMPARE(column(document, u"QRDBText1"), QStringList{QStringLiteral("Csavar")});
        QCOMPARE(column(document, u"QRDBText2"), QStringList{QStringLiteral("3")});
        QCOMPARE(column(document, u"QRDBText3"), QStringList{QStringLiteral("4,5")});
        const std::vector<QImage> images = imagesOn(document, 0);
        QCOMPARE(images.size(), size_t(1));
        QCOMPARE(images[0].pixelColor(5, 5), QColor(Qt::blue));

        // The preview over a layout bound to the whole table, with an edit not yet posted: the
        // typed value prints, and filter, order, cursor and edit are the same afterwards.
        table->edit();
        table->setValue(u"BEVET", 99.5);
        const vem::db::TableView viewBefore = table->view();
        QStringList names, numbers, incomes, pages;
        std::vector<QImage> pictures;
        vem::test::ModalScript script;
        script.expect(QStringLiteral("QuickReport69"), [&](QDialog* d) {
            Document& shown = qobject_cast<PreviewWindow*>(d)->document();
            QTRY_VERIFY(shown.isComplete());
            names = column(shown, u"QRDBText1");
            numbers = column(shown, u"QRDBText2");
            incomes = column(shown, u"QRDBText3");
            pages = column(shown, u"QRSysData1");
            pictures = imagesOn(shown, 0);
            d->close();
        });
        PreviewCurrentRecord(*table, recordLayout(snapshotOf(*table)));
        VEM_VERIFY_SCRIPT(script);
        QCOMPARE(names, QStringList{QStringLiteral("Csavar")});
        QCOMPARE(numbers, QStringList{QStringLiteral("3")});
        QCOMPARE(incomes, QStringList{QStringLiteral("99,5")});
        QCOMPARE(pages, QStringList{QStringLiteral("1")});
        QCOMPARE(pictures.size(), size_t(1));
        QCOMPARE(pictures[0].pixelColor(5, 5), QColor(Qt::blue));
        QCOMPARE(table->state(), vem::db::TableState::Edit);
        QVERIFY(table->isModified());
        QCOMPARE(table->asString(u"BEVET"), QStringLiteral("99,5"));
        QCOMPARE(table->recNo(), 2);
        QCOMPARE(table->asString(u"TTSZ"), QStringLiteral("3"));
        QCOMPARE(table->filter(), viewBefore.filter);
        QVERIFY(table->filtered());
        QCOMPARE(table->indexFieldNames(), viewBefore.indexFieldNames);
        QCOMPARE(table->recordCount(), 3);
        table->post();
        QCOMPARE(table->asString(u"BEVET"), QStringLiteral("99,5"));

        // No row shown: header and footer only.
        table->setFilter(QStringLiteral("TTSZ > 100"));
        QCOMPARE(table->recNo(), 0);
        Document empty(recordLayout(currentRowOf(*table)));
        const QList<CapturedText> texts = captureTexts(empty);
        QCOMPARE(textsOf(texts, u"QRDBText1"), QStringList());
        QCOMPARE(textsOf(texts, u"QRLabel1"), QStringList{QStringLiteral("Tárolt Termék Adatai")});
        QCOMPARE(textsOf(texts, u"QRSysData1"), QStringList{QStringLiteral("1")});
        QCOMPARE(imagesOn(empty, 0).size(), size_t(0));
    }
};

QTEST_MAIN(ReportTableTest)
#include "report_table_test.moc"
