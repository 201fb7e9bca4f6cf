// The product modify, rename and delete dialogs inside the application: the modify dialog leaves
// no product locked however it closes, its "G" changes the product shown, its numeric fields
// refuse what is no number with their own messages, and its picture is stored with the row. The
// rename tests a name over every product on the server, trimmed, keeps leading blanks, gives a
// name to one product when two workstations rename at once, and continues the item numbers of a
// name that movement rows hold. The delete dialog deletes only the product
// shown, and its movement rows stay.
#include "data/module/database_messages.h"
#include "masterdata/product_delete_dialog.h"
#include "masterdata/product_modify_dialog.h"
#include "masterdata/product_rename_dialog.h"
#include "platform/db/table.h"
#include "platform/forms/db_edit.h"
#include "platform/forms/db_image.h"
#include "platform/forms/hints.h"
#include "tests/masterdata/partner_fixture.h"
#include "tests/support/busy_cores.h"
#include "tests/support/dialog_script.h"
#include "tests/support/fault_proxy.h"

#include <QAction>
#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <thread>

using namespace vem::test;
using vem::masterdata::TForm25;
using vem::masterdata::TForm26;
using vem::masterdata::TForm27;
using Action = vem::forms::DbNavigator::Action;

namespace {

const QString errorCaption = QStringLiteral("Hiba történt:");
const QString attention = QStringLiteral("Figyelem:");
const QString renameStored = QStringLiteral("Már szerepel ilyen nevű termék az adatállományban !!!");

bool lockable(TestDatabase& db, const QString& name)
{
    return lockableElsewhere(db, "Termek", "MEGN", name);
}

QString one(TestDatabase& db, const QString& sql)
{
    const QStringList rows = serverColumn(db, sql);
    return rows.size() == 1 ? rows.front() : rows.join(u'/');
}

// The modify dialog shown on the product named `name`.
TForm25* modifyDialogOn(vem::test::RunningApp& running, const QString& name)
{
    auto* d = dialog<TForm25>(QStringLiteral("Form25"));
    if (!d)
        return nullptr;
    running.data().tbl_T_Termek->refresh();
    if (!running.data().tbl_T_Termek->locate(u"MEGN", name))
        qWarning("no product %s", qPrintable(name));
    d->show();
    QApplication::setActiveWindow(d);
    QCoreApplication::processEvents();
    return d;
}

} // namespace

class ProductMaintenanceTest : public QObject {
    Q_OBJECT
    std::unique_ptr<BusyCores> m_busy;

private Q_SLOTS:
    void initTestCase()
    {
        failOnUnscriptedDialogs();
        m_busy = BusyCores::whenAsked();
    }

    void modifyDialogAsBuilt()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN) VALUES ('Csavar'), ('Anya')"));
        RunningApp running(*db);
        TForm25* d = modifyDialogOn(running, QStringLiteral("Csavar"));
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("Termék adatok módosítása:"));
        QCOMPARE(d->Label2->text(), QStringLiteral("2"));
        QCOMPARE(d->DBNavigator1->visibleButtons(),
                 (QList<Action>{Action::First, Action::Prior, Action::Next, Action::Last, Action::Post, Action::Cancel, Action::Refresh}));
        QCOMPARE(d->DBNavigator1->hint(Action::Post), QStringLiteral("Tárolás|Tárolás !"));
        QCOMPARE(vem::forms::hintOf(d->SpeedButton2), QStringLiteral("Megnevezés módosítása|Termék megnevezésének módosítása !"));
        QCOMPARE(vem::forms::hintOf(d->SpeedButton3), QStringLiteral("Törzsadat karbantartás|Törzsadatok karbantartása !"));
        QVERIFY(child<vem::forms::DbEdit>(d, "DBEdit1")->isReadOnly());
        QVERIFY(child<vem::forms::DbEdit>(d, "DBEdit12")->isReadOnly());
        QVERIFY(!child<vem::forms::DbEdit>(d, "DBEdit2")->isReadOnly());
        QCOMPARE(child<vem::forms::DbEdit>(d, "DBEdit1")->text(), QStringLiteral("Csavar"));
        QStringList items;
        for (QAction* a : d->DBImage1->popupMenu()->actions())
            items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(items, (QStringList{"Betöltés fájlból", "Beolvasás szkennerről", "-", "Igazítás középre", "Kitöltés", "-", "Törlés"}));
        for (QPushButton* p : d->findChildren<QPushButton*>())
            QVERIFY(!p->autoDefault() && !p->isDefault());

        // The other dialogs it opens.
        ModalScript modal;
        modal.expect(QStringLiteral("Form158"), [](QDialog*) {}).expect(QStringLiteral("Form900"), [](QDialog*) {});
        d->SpeedButton3->click();
        d->Beolvassszkennerrl1->trigger();
        VEM_VERIFY_SCRIPT(modal);
        d->hide();
    }

    // However the dialog closes, the typed values are written, a changed row is posted and an
    // unchanged one given up: another workstation can lock the product at once.
    // The product's row lock goes with its session while the clerk types (every session of the
    // workstation ended, as a server restart or a cut does), and another workstation changes the
    // product before the lock is back: the lock comes back by itself only on the row as it was
    // locked, so the other may write it, and "Tárolás" is refused with the row-gone message; the
    // other's values stay, and the dialog shows the product as stored. Nobody changing it, the
    // lock comes back, the other is refused, and "Tárolás" writes what was typed.
    void editWhoseLockWentMeetsAnotherChange_data()
    {
        QTest::addColumn<bool>("changedElsewhere");
        QTest::newRow("changed elsewhere meanwhile") << true;
        QTest::newRow("nobody changed it") << false;
    }

    void editWhoseLockWentMeetsAnotherChange()
    {
        QFETCH(bool, changedElsewhere);
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, AMEGN, SZIN, MINKESZL) VALUES ('Anya', 'Nut', 'kék', 1),"
                                    " ('Csavar', 'Screw', 'piros', 1)"));
        RunningApp running(*db);
        QSignalSpy back(running.data().UniConnection1, &vem::db::Connection::reconnected);
        vem::db::Table& t = *running.data().tbl_T_Termek;
        TForm25* d = modifyDialogOn(running, QStringLiteral("Csavar"));
        QVERIFY(d);
        typeAndLeave(d, child<vem::forms::DbEdit>(d, "DBEdit2"), QStringLiteral("Bolt"));
        QCOMPARE(t.state(), vem::db::TableState::Edit);
        QVERIFY(!lockable(*db, QStringLiteral("Csavar")));

        // Every session of this workstation ends, the event loop still: nothing has noticed yet.
        QVERIFY(killConnectionsTo(*db));
        if (changedElsewhere)
            VEM_EXEC(db, QStringLiteral("UPDATE Termek SET SZIN = 'zöld', MINKESZL = 5 WHERE MEGN = 'Csavar'"));
        QTRY_VERIFY_WITH_TIMEOUT(back.count() >= 1, 20000);
        QCOMPARE(lockable(*db, QStringLiteral("Csavar")), changedElsewhere);

        MessageScript messages;
        if (changedElsewhere)
            messages.expect(attention, vem::data::rowGoneText);
        d->DBNavigator1->trigger(Action::Post);
        VEM_VERIFY_SCRIPT(messages);
        QCOMPARE(t.state(), vem::db::TableState::Browse);
        const QString stored = changedElsewhere ? QStringLiteral("Screw|zöld|5") : QStringLiteral("Bolt|piros|1");
        QCOMPARE(one(*db, QStringLiteral("SELECT CONCAT_WS('|', AMEGN, SZIN, MINKESZL) FROM Termek WHERE MEGN = 'Csavar'")), stored);
        // The dialog shows the product as stored.
        QCOMPARE(t.asString(u"MEGN"), QStringLiteral("Csavar"));
        QCOMPARE(child<vem::forms::DbEdit>(d, "DBEdit2")->text(), stored.section(u'|', 0, 0));
        QCOMPARE(child<vem::forms::DbEdit>(d, "DBEdit18")->text(), stored.section(u'|', 1, 1));
        QCOMPARE(t.asString(u"MINKESZL"), stored.section(u'|', 2, 2));
        QVERIFY(lockable(*db, QStringLiteral("Csavar")));
        d->hide();
    }

    // The clerk clears the product's picture, and at once (before the event loop ran: the lock's
    // hold has not learned the picture yet) every session of the workstation ends; another
    // workstation stores a new picture meanwhile. "Tárolás" is refused with the row-gone message,
    // the other's picture stays, and the dialog shows the product as stored.
    void pictureClearedAsTheLockWentAtOnce()
    {
        VEM_SCHEMA_DATABASE(db);
        const auto jpeg = [](QSize size) {
            QImage image(size, QImage::Format_RGB32);
            image.fill(QColor(200, 40, 40));
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "JPG");
            return bytes;
        };
        const QByteArray ours = jpeg(QSize(40, 30)), theirs = jpeg(QSize(64, 48));
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, SZIN, FOTO) VALUES ('Anya', 'kék', NULL), ('Csavar', 'piros', X'%1')")
                         .arg(QString::fromLatin1(ours.toHex())));
        RunningApp running(*db);
        QSignalSpy back(running.data().UniConnection1, &vem::db::Connection::reconnected);
        vem::db::Table& t = *running.data().tbl_T_Termek;
        TForm25* d = modifyDialogOn(running, QStringLiteral("Csavar"));
        QVERIFY(d);
        QCOMPARE(d->DBImage1->picture().size(), QSize(40, 30));
        d->rls1->trigger();
        QCOMPARE(t.state(), vem::db::TableState::Edit);
        QVERIFY(killConnectionsTo(*db));
        VEM_EXEC(db, QStringLiteral("UPDATE Termek SET FOTO = X'%1' WHERE MEGN = 'Csavar'").arg(QString::fromLatin1(theirs.toHex())));
        QTRY_VERIFY_WITH_TIMEOUT(back.count() >= 1, 20000);

        MessageScript messages;
        messages.expect(attention, vem::data::rowGoneText);
        d->DBNavigator1->trigger(Action::Post);
        VEM_VERIFY_SCRIPT(messages);
        QCOMPARE(t.state(), vem::db::TableState::Browse);
        QCOMPARE(one(*db, QStringLiteral("SELECT HEX(FOTO) FROM Termek WHERE MEGN = 'Csavar'")), QString::fromLatin1(theirs.toHex().toUpper()));
        QCOMPARE(t.asString(u"MEGN"), QStringLiteral("Csavar"));
        QCOMPARE(d->DBImage1->picture().size(), QSize(64, 48));
        QVERIFY(lockable(*db, QStringLiteral("Csavar")));
        d->hide();
    }

    // "Tárolás" pressed while the server no longer answers and nothing tells the workstation (the
    // relay passes nothing on): within seconds the loss's box, and only once it is closed the
    // retry question, never both at once. "Igen", the server answering again, stores the row once.
    void storedDuringAnOutage()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, SZIN) VALUES ('Anya', 'kék'), ('Csavar', 'piros')"));
        FaultProxy relay(db->server().host, db->server().port);
        RunningApp running(*db, true, relay.port());
        vem::db::Table& t = *running.data().tbl_T_Termek;
        TForm25* d = modifyDialogOn(running, QStringLiteral("Csavar"));
        QVERIFY(d);
        typeAndLeave(d, child<vem::forms::DbEdit>(d, "DBEdit18"), QStringLiteral("sarga"));
        QCOMPARE(t.state(), vem::db::TableState::Edit);

        relay.stall();
        MessageScript messages;
        messages.expect(attention, QStringLiteral("Megszakadt az adatbázissal a kapcsolat !"))
            .expect(attention, QStringLiteral("Adatok kiírása nem sikerült (másik felhasználó zárolta a táblát) ! Megpróbáljuk újra ?"),
                    vem::ui::Answer::Yes)
            .whileShown([&](QMessageBox*) { relay.resume(); });
        // What the window shows while the step waits: looked at from beside it, the window's
        // thread being held by the step.
        std::atomic<int> cursorWhileWaiting{-1};
        std::thread look([&] {
            QThread::msleep(1500);
            const QCursor* c = QGuiApplication::overrideCursor();
            cursorWhileWaiting = c ? int(c->shape()) : -2;
        });
        QElapsedTimer clock;
        clock.start();
        d->DBNavigator1->trigger(Action::Post);
        look.join();
        qInfo("the store ended %lld ms after it began", clock.elapsed());
        VEM_VERIFY_SCRIPT(messages);
        QCOMPARE(cursorWhileWaiting.load(), int(Qt::WaitCursor));
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(t.state(), vem::db::TableState::Browse);
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT SZIN FROM Termek WHERE MEGN = 'Csavar'")), QStringList{QStringLiteral("sarga")});
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM Termek")), QStringList{QStringLiteral("2")});
        QVERIFY(lockable(*db, QStringLiteral("Csavar")));
        d->hide();
    }

    void everyWayOfClosingReleasesTheLock_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("change");
        for (const char* way : {"Befejezés", "close box", "Escape, then the close box", "done"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, changed").arg(QString::fromUtf8(way)))) << QString::fromUtf8(way) << true;
            QTest::newRow(qPrintable(QStringLiteral("%1, unchanged").arg(QString::fromUtf8(way)))) << QString::fromUtf8(way) << false;
        }
    }

    void everyWayOfClosingReleasesTheLock()
    {
        QFETCH(QString, way);
        QFETCH(bool, change);
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, AMEGN, SZIN) VALUES ('Anya', 'Nut', 'kék'), ('Csavar', 'Screw', 'piros')"));
        RunningApp running(*db);
        vem::db::Table& t = *running.data().tbl_T_Termek;
        TForm25* d = modifyDialogOn(running, QStringLiteral("Csavar"));
        QVERIFY(d);
        auto* english = child<vem::forms::DbEdit>(d, "DBEdit2");
        auto* colour = child<vem::forms::DbEdit>(d, "DBEdit18");
        if (change) {
            typeAndLeave(d, english, QStringLiteral("Bolt"));
            typeAtEnd(d, colour, QStringLiteral("es")); // typed, not left
        } else {
            typeAtEnd(d, english, QStringLiteral("x"));
            QTest::keyClick(english, Qt::Key_Backspace);
            QTest::keyClick(english, Qt::Key_Tab);
        }
        QCOMPARE(t.state(), vem::db::TableState::Edit);
        QVERIFY(!lockable(*db, QStringLiteral("Csavar")));

        if (way == u"Befejezés") {
            d->BitBtn1->click();
        } else if (way == u"close box") {
            d->close();
        } else if (way.startsWith(u"Escape")) {
            QTest::keyClick(d, Qt::Key_Escape);
            QVERIFY(d->isVisible()); // Escape closes nothing
            d->close();
        } else {
            d->done(QDialog::Rejected);
        }
        QCoreApplication::processEvents();
        QVERIFY(!d->isVisible());
        QCOMPARE(t.state(), vem::db::TableState::Browse);
        QVERIFY(lockable(*db, QStringLiteral("Csavar")));
        QCOMPARE(one(*db, QStringLiteral("SELECT CONCAT_WS('|', AMEGN, SZIN) FROM Termek WHERE MEGN = 'Csavar'")),
                 change ? QStringLiteral("Bolt|piroses") : QStringLiteral("Screw|piros"));
        QCOMPARE(one(*db, QStringLiteral("SELECT CONCAT_WS('|', AMEGN, SZIN) FROM Termek WHERE MEGN = 'Anya'")), QStringLiteral("Nut|kék"));
    }

    // "G" draws codes until a free one and gives it to the product shown, not to another.
    void codeButtonChangesTheShownProduct()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, KODSZ) VALUES ('Anya', '0000000005'), ('Bilincs', '0000000042'), "
                                    "('Csavar', 'régi')"));
        RunningApp running(*db);
        vem::db::Table& t = *running.data().tbl_T_Termek;
        t.setIndexFieldNames(QStringLiteral("KODSZ"));
        TForm25* d = modifyDialogOn(running, QStringLiteral("Bilincs"));
        QVERIFY(d);
        QList<qint64> draws{5, 42, 7};
        d->setCodeDraw([&draws] { return draws.takeFirst(); });
        auto* code = child<vem::forms::DbEdit>(d, "DBEdit5");
        typeAtEnd(d, code, QStringLiteral("9")); // typed over by the drawn code
        d->SpeedButton1->click();
        QVERIFY(draws.isEmpty());
        QCOMPARE(t.asString(u"MEGN"), QStringLiteral("Bilincs"));
        QCOMPARE(code->text(), QStringLiteral("0000000007"));
        QTest::keyClick(code, Qt::Key_Tab);
        d->DBNavigator1->trigger(Action::Post);
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT(MEGN, '=', KODSZ) FROM Termek ORDER BY MEGN")),
                 (QStringList{"Anya=0000000005", "Bilincs=0000000007", "Csavar=régi"}));

        // The generator of the run: ten digits, free.
        d->setCodeDraw({});
        d->SpeedButton1->click();
        QCOMPARE(t.asString(u"MEGN"), QStringLiteral("Bilincs"));
        QCOMPARE(code->text().size(), 10);
        d->hide();
        QCOMPARE(one(*db, QStringLiteral("SELECT KODSZ FROM Termek WHERE MEGN = 'Bilincs'")), code->text());
        QVERIFY(lockable(*db, QStringLiteral("Bilincs")));
    }

    // A numeric field that is given no number says which field it is; the focus stays there,
    // the row stays in edit state, and a number typed then is stored.
    void numericFieldsRefuseWithTheirMessages_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("message");
        const struct {
            const char* edit;
            const char* column;
            const char* message;
        } fields[] = {
            {"DBEdit9", "MINKESZL", "Hibás a minimum készlet adat !!!"},
            {"DBEdit10", "OKESZL", "Hibás az optimális készlet adat !!!"},
            {"DBEdit11", "MINREND", "Hibás a minimum rendelés adat !!!"},
            {"DBEdit13", "MAGASS", "Hibás a magasság adat !!!"},
            {"DBEdit14", "SZELESS", "Hibás a szélesség adat !!!"},
            {"DBEdit15", "MELYSEG", "Hibás a mélység adat !!!"},
            {"DBEdit16", "SULYN", "Hibás a nettó súly adat !!!"},
            {"DBEdit17", "SULYB", "Hibás a bruttó súly adat !!!"},
        };
        for (const auto& f : fields)
            QTest::newRow(f.edit) << QString::fromLatin1(f.edit) << QString::fromLatin1(f.column) << QString::fromUtf8(f.message);
    }

    void numericFieldsRefuseWithTheirMessages()
    {
        QFETCH(QString, edit);
        QFETCH(QString, column);
        QFETCH(QString, message);
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN) VALUES ('Csavar')"));
        RunningApp running(*db);
        TForm25* d = modifyDialogOn(running, QStringLiteral("Csavar"));
        QVERIFY(d);
        auto* field = d->findChild<vem::forms::DbEdit*>(edit);
        QVERIFY(field);
        {
            MessageScript script;
            script.expect(errorCaption, message);
            typeAndLeave(d, field, QStringLiteral("12a"));
            VEM_VERIFY_SCRIPT(script);
        }
        QCOMPARE(QApplication::focusWidget(), field);
        QCOMPARE(field->selectedText(), QStringLiteral("12a"));
        QCOMPARE(running.data().tbl_T_Termek->state(), vem::db::TableState::Edit);
        typeAndLeave(d, field, QStringLiteral("12"));
        d->BitBtn1->click();
        QCOMPARE(one(*db, QStringLiteral("SELECT %1 FROM Termek").arg(column)), QStringLiteral("12"));
    }

    // A picture loaded is stored with the row as the file's bytes; "Törlés" stores none.
    void pictureStoredWithTheRow()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, GYART, KODSZ, AKTIV) VALUES ('Hőszigetelt ablakkeret 120x140', "
                                    "'Magyar Ablakgyár Kft', '0123456789', 1), ('Csavar', '', '', 0)"));
        RunningApp running(*db);
        TForm25* d = modifyDialogOn(running, QStringLiteral("Hőszigetelt ablakkeret 120x140"));
        QVERIFY(d);
        QTemporaryDir files;
        QImage small(300, 150, QImage::Format_RGB32);
        small.fill(QColor(30, 120, 60));
        const QString path = files.filePath(QStringLiteral("ablak.jpg"));
        QVERIFY(small.save(path, "JPG"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        d->setPictureFileChooser([path] { return path; });
        d->Betlts1->trigger();
        QCOMPARE(running.data().tbl_T_Termek->state(), vem::db::TableState::Edit);
        saveLayoutShot(*d, QStringLiteral("product_modify"));
        d->DBNavigator1->trigger(Action::First); // a move stores the row
        QCOMPARE(one(*db, QStringLiteral("SELECT HEX(FOTO) FROM Termek WHERE KODSZ = '0123456789'")), QString::fromLatin1(bytes.toHex().toUpper()));
        QCOMPARE(running.data().tbl_T_Termek->asString(u"MEGN"), QStringLiteral("Csavar"));
        QVERIFY(d->DBImage1->picture().isNull());
        d->DBNavigator1->trigger(Action::Last);
        QCOMPARE(d->DBImage1->picture().size(), QSize(300, 150));
        d->rls1->trigger();
        d->hide();
        QCOMPARE(one(*db, QStringLiteral("SELECT FOTO IS NULL FROM Termek WHERE KODSZ = '0123456789'")), QStringLiteral("1"));
        QVERIFY(lockable(*db, QStringLiteral("Csavar")));
    }

    // A product's picture stored and shown again through a line of 20 KB/s each way: each takes
    // seconds (the server showing the session idle while the picture still arrives), the window
    // shows the wait cursor meanwhile, nothing is told as lost, and the server holds the picture
    // once, every byte as loaded.
    void pictureOverASlowLine()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, KODSZ) VALUES ('Ablak', '1'), ('Csavar', '2')"));
        FaultProxy line(db->server().host, db->server().port);
        RunningApp running(*db, true, line.port());
        QSignalSpy lost(running.data().UniConnection1, &vem::db::Connection::connectionLost);
        TForm25* d = modifyDialogOn(running, QStringLiteral("Ablak"));
        QVERIFY(d);
        QTemporaryDir files;
        // Noise: as large a picture as the loader keeps.
        QImage noise(600, 600, QImage::Format_RGB888);
        QRandomGenerator random(7);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, qRgb(random.bounded(256), random.bounded(256), random.bounded(256)));
        const QString path = files.filePath(QStringLiteral("ablak.bmp"));
        QVERIFY(noise.save(path, "BMP"));
        d->setPictureFileChooser([path] { return path; });
        d->Betlts1->trigger();
        const QByteArray bytes = d->DBImage1->pictureBytes(); // as the picture loader keeps it
        QCOMPARE_GT(bytes.size(), 70000);
        line.limitRate(20 * 1024, 20 * 1024);

        std::atomic<int> cursorWhileWaiting{-1};
        std::thread look([&] {
            QThread::msleep(2000);
            const QCursor* c = QGuiApplication::overrideCursor();
            cursorWhileWaiting = c ? int(c->shape()) : -2;
        });
        QElapsedTimer clock;
        clock.start();
        d->DBNavigator1->trigger(Action::Last); // a move stores the row
        qInfo("stored in %lld ms", clock.elapsed());
        QCOMPARE_GT(clock.elapsed(), 3000);
        look.join();
        QCOMPARE(cursorWhileWaiting.load(), int(Qt::WaitCursor));
        QCOMPARE(one(*db, QStringLiteral("SELECT COUNT(*) FROM Termek WHERE FOTO IS NOT NULL")), QStringLiteral("1"));
        QCOMPARE(one(*db, QStringLiteral("SELECT MD5(FOTO) FROM Termek WHERE MEGN = 'Ablak'")),
                 QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex()));
        QCOMPARE(running.data().tbl_T_Termek->asString(u"MEGN"), QStringLiteral("Csavar"));
        clock.restart();
        d->DBNavigator1->trigger(Action::First); // shown again: read back
        QVERIFY(d->DBImage1->pictureBytes() == bytes);
        qInfo("shown again in %lld ms", clock.elapsed());
        QCOMPARE_GT(clock.elapsed(), 3000);
        QTest::qWait(50);
        QCOMPARE(lost.count(), 0);
        d->hide();
    }

    void emptyTableRefused()
    {
        VEM_SCHEMA_DATABASE(db);
        RunningApp running(*db);
        auto* d = dialog<TForm25>(QStringLiteral("Form25"));
        QVERIFY(d);
        d->show();
        QCOMPARE(d->Label2->text(), QStringLiteral("0"));
        for (auto press : {std::function<void()>([d] { d->DBNavigator1->trigger(Action::Refresh); }),
                           std::function<void()>([d] { d->SpeedButton2->click(); }),
                           std::function<void()>([d] { d->SpeedButton1->click(); })}) {
            d->Label2->setText(QStringLiteral("?"));
            MessageScript script;
            script.expect(attention, QStringLiteral("Üres a termék adattábla !"));
            press();
            VEM_VERIFY_SCRIPT(script);
            QCOMPARE(d->Label2->text(), QStringLiteral("0"));
        }
        // Typing on the empty table starts a new row; closing gives it up, it is not stored.
        auto* article = d->findChild<QLineEdit*>(QStringLiteral("DBEdit4"));
        QVERIFY(article);
        QApplication::setActiveWindow(d);
        article->setFocus();
        QTest::keyClicks(article, QStringLiteral("CS-1"));
        d->hide();
        QCOMPARE(running.data().tbl_T_Termek->state(), vem::db::TableState::Browse);
        QVERIFY(serverColumn(*db, QStringLiteral("SELECT MEGN FROM Termek")).isEmpty());
    }

    void renameRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("message");
        const QString required = QStringLiteral("Termék nevének megadása kötelező !!!");
        QTest::newRow("unchanged") << QStringLiteral("Csavar") << errorCaption << renameStored;
        QTest::newRow("unchanged, trailing blanks") << QStringLiteral("Csavar  ") << errorCaption << renameStored;
        // Names compare trimmed both ways, as bookings store them.
        QTest::newRow("unchanged, blanks before it") << QStringLiteral("  Csavar") << errorCaption << renameStored;
        QTest::newRow("another's, blanks before it") << QStringLiteral("  Anya") << errorCaption << renameStored;
        QTest::newRow("stored with blanks before it") << QStringLiteral("Szeg") << errorCaption << renameStored;
        QTest::newRow("hidden by the filter") << QStringLiteral("Rejtett") << errorCaption << renameStored;
        QTest::newRow("stored since elsewhere") << QStringLiteral("Máshol") << errorCaption << renameStored;
        QTest::newRow("empty") << QString() << attention << required;
        QTest::newRow("blanks") << QStringLiteral("   ") << attention << required;
    }

    void renameRefusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, message);
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN) VALUES ('Anya'), ('Csavar'), ('Rejtett'), ('  Szeg')"));
        RunningApp running(*db);
        vem::db::Table& t = *running.data().tbl_T_Termek;
        t.setFilter(QStringLiteral("MEGN <> 'Rejtett'"));
        t.setFiltered(true);
        QVERIFY(t.locate(u"MEGN", QStringLiteral("Csavar")));
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN) VALUES ('Máshol')"));
        auto* d = dialog<TForm26>(QStringLiteral("Form26"));
        QVERIFY(d);
        d->show();
        QCOMPARE(d->Edit1->text(), QStringLiteral("Csavar"));
        d->Edit1->setText(name);
        {
            MessageScript script;
            script.expect(caption, message);
            d->BitBtn2->click();
            VEM_VERIFY_SCRIPT(script);
        }
        QCOMPARE(t.asString(u"MEGN"), QStringLiteral("Csavar"));
        QCOMPARE(t.state(), vem::db::TableState::Browse);
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT MEGN FROM Termek ORDER BY MEGN")),
                 (QStringList{"  Szeg", "Anya", "Csavar", "Máshol", "Rejtett"}));
        d->BitBtn3->click();
        QCOMPARE(d->Edit1->text(), QStringLiteral("Csavar"));
        d->hide();
    }

    // Stored as typed, leading blanks kept; a name only movement rows hold goes on with their
    // numbers in each warehouse, and a name none hold starts again.
    void renameStoresTheNameAndContinuesItemNumbers()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, TTSZA, TTSZB, KESZLA) VALUES ('Anya', 2, 2, 0), ('Csavar', 5, 2, 3)"));
        VEM_EXEC(db, QStringLiteral("INSERT INTO VemzA_mozg (MEGN, TTSZ) VALUES ('Csavar', 5)"));
        VEM_EXEC(db, QStringLiteral("INSERT INTO VemzB_mozg (MEGN, TTSZ) VALUES ('Régi', 4), ('Régi', 9), ('régi', 20)"));
        VEM_EXEC(db, QStringLiteral("INSERT INTO VemzJ_mozg (MEGN, TTSZ) VALUES ('Régi', 1)"));
        RunningApp running(*db);
        vem::db::Table& t = *running.data().tbl_T_Termek;
        QVERIFY(t.locate(u"MEGN", QStringLiteral("Csavar")));
        auto* d = dialog<TForm26>(QStringLiteral("Form26"));
        QVERIFY(d);
        d->show();
        QCOMPARE(d->Edit1->maxLength(), 30);
        d->Edit1->setText(QStringLiteral("Régi"));
        d->BitBtn2->click();
        // Anya's TTSZI and TTSZJ are NULL, left out.
        const QString items = QStringLiteral("SELECT CONCAT_WS('|', CONCAT('[', MEGN, ']'), TTSZA, TTSZB, TTSZI, TTSZJ, KESZLA) FROM Termek "
                                             "ORDER BY MEGN");
        QCOMPARE(serverColumn(*db, items), (QStringList{"[Anya]|2|2|0", "[Régi]|0|9|0|1|3"}));
        QVERIFY(lockable(*db, QStringLiteral("Régi")));

        d->hide();
        d->show();
        QCOMPARE(d->Edit1->text(), QStringLiteral("Régi"));
        d->Edit1->setText(QStringLiteral("  Csavar"));
        d->BitBtn2->click();
        QCOMPARE(serverColumn(*db, items), (QStringList{"[  Csavar]|5|0|0|0|3", "[Anya]|2|2|0"}));
        QCOMPARE(t.asString(u"MEGN"), QStringLiteral("  Csavar"));
        d->hide();
    }

    // Two workstations rename two products to one name at once: one of them carries it.
    void renameToOneNameByTwoWorkstations()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN) VALUES ('Anya'), ('Szeg')"));
        RunningApp first(*db);
        RunningApp second(*db);
        QVERIFY(first.data().tbl_T_Termek->locate(u"MEGN", QStringLiteral("Anya")));
        QVERIFY(second.data().tbl_T_Termek->locate(u"MEGN", QStringLiteral("Szeg")));
        const auto press = [](RunningApp&) {
            auto* d = dialog<TForm26>(QStringLiteral("Form26"));
            d->show();
            d->Edit1->setText(QStringLiteral("Csavar"));
            d->BitBtn2->click();
            d->hide();
        };
        storeWhileAnotherWaits(first, second, press);
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT MEGN FROM Termek ORDER BY MEGN")), (QStringList{"Csavar", "Szeg"}));
        workOn(second);
        MessageScript script;
        script.expect(errorCaption, renameStored);
        press(second);
        VEM_VERIFY_SCRIPT(script);
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT MEGN FROM Termek ORDER BY MEGN")), (QStringList{"Csavar", "Szeg"}));
        workOn(first);
    }

    void renameStoppedByADatabaseError()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN) VALUES ('Csavar')"));
        RunningApp running(*db);
        QVERIFY(running.data().tbl_T_Termek->locate(u"MEGN", QStringLiteral("Csavar")));
        auto* d = dialog<TForm26>(QStringLiteral("Form26"));
        QVERIFY(d);
        d->show();
        d->Edit1->setText(QStringLiteral("Új"));
        VEM_EXEC(db, QStringLiteral("RENAME TABLE Termek TO Termek_el"));
        {
            MessageScript script;
            script.expect(QStringLiteral("Termék adat módosítás:"), QStringLiteral("Hiba történt !!!"));
            d->BitBtn2->click();
            VEM_VERIFY_SCRIPT(script);
        }
        VEM_EXEC(db, QStringLiteral("RENAME TABLE Termek_el TO Termek"));
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT MEGN FROM Termek")), QStringList{"Csavar"});
        d->hide();
    }

    // "M" opens the rename on the product shown; a change pending in the modify dialog is
    // stored with the new name.
    void renameFromTheModifyDialog()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, SZIN) VALUES ('Anya', ''), ('Csavar', '')"));
        RunningApp running(*db);
        TForm25* d = modifyDialogOn(running, QStringLiteral("Csavar"));
        QVERIFY(d);
        typeAndLeave(d, child<vem::forms::DbEdit>(d, "DBEdit18"), QStringLiteral("piros"));
        ModalScript modal;
        modal.expect(QStringLiteral("Form26"), [](QDialog* rename) {
            auto* r = qobject_cast<TForm26*>(rename);
            QVERIFY(r);
            QCOMPARE(r->Edit1->text(), QStringLiteral("Csavar"));
            r->Edit1->setText(QStringLiteral("Csavar M6"));
            r->BitBtn2->click();
        });
        d->SpeedButton2->click();
        VEM_VERIFY_SCRIPT(modal);
        QCOMPARE(child<vem::forms::DbEdit>(d, "DBEdit1")->text(), QStringLiteral("Csavar M6"));
        d->hide();
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT(MEGN, '/', SZIN) FROM Termek ORDER BY MEGN")),
                 (QStringList{"Anya/", "Csavar M6/piros"}));
        QVERIFY(lockable(*db, QStringLiteral("Csavar M6")));
    }

    // The product shown is deleted after the question; its movement rows stay. A product deleted
    // elsewhere meanwhile leaves another row current after the refresh: nothing is deleted, and
    // the user is told.
    void deleteTheProductShown()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN, GYART) VALUES ('Anya', 'Magyar Ablakgyár Kft'), ('Bilincs', ''), "
                                    "('Csavar', '')"));
        VEM_EXEC(db, QStringLiteral("INSERT INTO VemzA_mozg (MEGN, TTSZ, BEVET) VALUES ('Csavar', 1, 10), ('Csavar', 2, 5)"));
        RunningApp running(*db);
        vem::db::Table& t = *running.data().tbl_T_Termek;
        auto* d = dialog<TForm27>(QStringLiteral("Form27"));
        QVERIFY(d);
        QVERIFY(t.locate(u"MEGN", QStringLiteral("Csavar")));
        d->show();
        QCOMPARE(d->windowTitle(), QStringLiteral("Termék adatok törlése:"));
        QCOMPARE(d->Label2->text(), QStringLiteral("3"));
        QCOMPARE(d->DBNavigator1->visibleButtons(),
                 (QList<Action>{Action::First, Action::Prior, Action::Next, Action::Last, Action::Delete, Action::Refresh}));
        for (const char* edit : {"DBEdit1", "DBEdit2", "DBEdit9", "DBEdit24"})
            QVERIFY2(child<vem::forms::DbEdit>(d, edit)->isReadOnly(), edit);
        QVERIFY(d->DBImage1->isReadOnly());
        QStringList items;
        for (QAction* a : d->DBImage1->popupMenu()->actions())
            items << a->text();
        QCOMPARE(items, (QStringList{"Igazítás középre", "Kitöltés"}));

        {
            MessageScript script;
            script.expect(QStringLiteral("Törlés jóváhagyás:"), QStringLiteral("Biztosan törölhető ?"), vem::ui::Answer::Yes);
            d->DBNavigator1->trigger(Action::Delete);
            VEM_VERIFY_SCRIPT(script);
        }
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT MEGN FROM Termek ORDER BY MEGN")), (QStringList{"Anya", "Bilincs"}));
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT(MEGN, '/', TTSZ, '/', BEVET) FROM VemzA_mozg ORDER BY TTSZ")),
                 (QStringList{"Csavar/1/10", "Csavar/2/5"}));
        QCOMPARE(d->Label2->text(), QStringLiteral("2"));

        // Deleted on another workstation: the refresh stands on another product, kept, and the
        // user is told.
        QVERIFY(t.locate(u"MEGN", QStringLiteral("Bilincs")));
        VEM_EXEC(db, QStringLiteral("DELETE FROM Termek WHERE MEGN = 'Bilincs'"));
        {
            MessageScript script;
            script.expect(attention, vem::data::rowGoneText);
            d->DBNavigator1->trigger(Action::Delete);
            VEM_VERIFY_SCRIPT(script);
        }
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT MEGN FROM Termek")), QStringList{"Anya"});
        QCOMPARE(d->Label2->text(), QStringLiteral("1"));
        QCOMPARE(t.asString(u"MEGN"), QStringLiteral("Anya"));
        saveLayoutShot(*d, QStringLiteral("product_delete"));

        // Emptied elsewhere: the refresh shows "0" without a word, the delete is refused.
        VEM_EXEC(db, QStringLiteral("DELETE FROM Termek"));
        d->DBNavigator1->trigger(Action::Refresh);
        QCOMPARE(d->Label2->text(), QStringLiteral("0"));
        {
            MessageScript script;
            script.expect(attention, QStringLiteral("Üres a termék adattábla !"));
            d->DBNavigator1->trigger(Action::Delete);
            VEM_VERIFY_SCRIPT(script);
        }
        d->hide();
    }
};

QTEST_MAIN(ProductMaintenanceTest)
#include "product_maintenance_test.moc"
