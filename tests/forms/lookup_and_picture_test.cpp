// The lookup list, the picture field and the demo dialog as a whole: the list never moves its
// table, pictures are stored byte for byte, the picture menu, hidden controls, the layout.
#include "platform/db/data_source.h"
#include "platform/forms/colors.h"
#include "platform/forms/field_link.h"
#include "platform/ui/exceptions.h"
#include "tests/forms/demo_dialog.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QStyleOptionComboBox>
#include <QtTest>

using namespace vem::test;
using vem::db::TableState;
using vem::forms::DbNavigator;

class LookupAndPictureTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Expects both lookup combo boxes to list bench.types in the order checked below and the bound
    // box to follow the items record and write its key when a choice is made; the moves spy must
    // still read zero at the end.
    void lookupListFollowsTheFieldAndLeavesItsTableAlone()
    {
        VEM_DEMO(bench);
        DemoDialog& d = bench.dialog;
        // Parks the types table on its last row, 'Zöldség', so the later asString checks can show
        // that none of the lookup work moved that cursor.
        bench.types->last();
        QCOMPARE(bench.types->asString(u"TIP"), QStringLiteral("Zöldség"));
        QSignalSpy moves(bench.types.get(), &vem::db::Table::afterScroll);
        // Collects a box's item texts in display order, so a whole list can be compared in one
        // QCOMPARE.
        auto items = [](QComboBox* box) {
            QStringList out;
            for (int i = 0; i < box->count(); ++i)
                out << box->itemText(i);
            return out;
        };
        // A type stored meanwhile shows after the list table is read again; its cursor stays.
        VEM_EXEC(db, QStringLiteral("INSERT INTO T_termtip (TIP) VALUES ('Alkohol')"));
        // The direct server insert only shows up after this refresh, and the expected list then
        // puts 'Alkohol' first. The asString check after it expects the cursor to still be on
        // 'Zöldség'.
        bench.types->refresh();
        // Clearing here drops any afterScroll emitted by the refresh itself, so the final zero
        // counts only what the lookup boxes do.
        moves.clear();
        QCOMPARE(items(d.DBLookupComboBox1),
                 (QStringList{QStringLiteral("Alkohol"), QStringLiteral("Gyümölcs"), QStringLiteral("Ital"), QStringLiteral("Zöldség")}));
        QCOMPARE(items(d.DBLookupComboBox2), items(d.DBLookupComboBox1));
        QCOMPARE(bench.types->asString(u"TIP"), QStringLiteral("Zöldség"));

        QCOMPARE(d.DBLookupComboBox1->currentText(), QStringLiteral("Gyümölcs"));
        d.DBNavigator1->button(DbNavigator::Action::Last)->click();
        QCOMPARE(d.DBLookupComboBox1->currentText(), QStringLiteral("Zöldség"));
        // DBLookupComboBox2 has no field, so nothing selects an entry for it and its index stays
        // -1.
        QCOMPARE(d.DBLookupComboBox2->currentIndex(), -1); // unbound: nothing chosen yet

        // Choosing writes the key into the field at once.
        d.DBLookupComboBox1->setFocus(Qt::TabFocusReason);
        // Key_Up moves one entry back from 'Zöldség' to 'Ital' in the list Alkohol, Gyümölcs,
        // Ital, Zöldség. The field holds the new key and the table is in Edit before anything is
        // posted.
        QTest::keyClick(d.DBLookupComboBox1, Qt::Key_Up);
        QCOMPARE(bench.items->state(), TableState::Edit);
        QCOMPARE(bench.items->asString(u"TIP"), QStringLiteral("Ital"));
        // Post sends the edit, and the server query by MEGN confirms the stored key.
        d.DBNavigator1->button(DbNavigator::Action::Post)->click();
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT TIP FROM Cikk WHERE MEGN = 'Cékla'")), QStringList{QStringLiteral("Ital")});

        // Unbound, the choice is the control's own.
        d.DBLookupComboBox2->setFocus(Qt::TabFocusReason);
        // From index -1, Key_Down picks the first entry, 'Alkohol'. The items record keeps 'Ital'
        // and stays in Browse, so the unbound box writes nowhere.
        QTest::keyClick(d.DBLookupComboBox2, Qt::Key_Down);
        QCOMPARE(d.DBLookupComboBox2->keyValue().toString(), QStringLiteral("Alkohol"));
        QCOMPARE(bench.items->asString(u"TIP"), QStringLiteral("Ital"));
        QCOMPARE(bench.items->state(), TableState::Browse);

        // A value that no key matches shows nothing.
        VEM_EXEC(db, QStringLiteral("UPDATE Cikk SET TIP = 'Nincs' WHERE MEGN = 'Cékla'"));
        // After the server update the key is 'Nincs', which is not in the list, so the box shows
        // no entry. The moves count then covers everything this test did.
        bench.items->refresh();
        QCOMPARE(d.DBLookupComboBox1->currentIndex(), -1);
        QCOMPARE(moves.count(), 0);
        QCOMPARE(bench.types->asString(u"TIP"), QStringLiteral("Zöldség"));
    }

    // A shared list table narrowed by a filter lacks some keys; with the option, the field's own
    // text stands in for them and the display follows the filter and the record.
    void unlistedKeyShowsTheStoredTextWhenAsked()
    {
        VEM_DEMO(bench);
        vem::forms::DbLookupComboBox* box = bench.dialog.DBLookupComboBox1;
        // Gives 'Barack' a NULL key so that the "NULL" step has a record with no key at all.
        VEM_EXEC(db, QStringLiteral("UPDATE Cikk SET TIP = NULL WHERE MEGN = 'Barack'"));
        bench.items->refresh();
        const QString noFruit = QStringLiteral("TIP <> 'Gyümölcs'");
        // Each step sets the filter, the option and the record, then expects the shown text and
        // whether a list entry is selected. The steps run in order on one box and one items table.
        const struct {
            const char* what;
            QString filter; // empty: the list table unfiltered
            bool option;
            QString product;
            QString shown;
            bool listed;
        } steps[] = {
            {"listed key", {}, false, QStringLiteral("Alma"), QStringLiteral("Gyümölcs"), true},
            {"filtered out, option off", noFruit, false, QStringLiteral("Alma"), {}, false},
            {"filtered out, option on", noFruit, true, QStringLiteral("Alma"), QStringLiteral("Gyümölcs"), false},
            {"filter off while shown", {}, true, QStringLiteral("Alma"), QStringLiteral("Gyümölcs"), true},
            {"filter on again", noFruit, true, QStringLiteral("Alma"), QStringLiteral("Gyümölcs"), false},
            {"listed key under the filter", noFruit, true, QStringLiteral("Cékla"), QStringLiteral("Zöldség"), true},
            {"NULL", noFruit, true, QStringLiteral("Barack"), {}, false},
            {"vegetables filtered out", QStringLiteral("TIP <> 'Zöldség'"), true, QStringLiteral("Cékla"), QStringLiteral("Zöldség"), false},
            {"back to a listed key", QStringLiteral("TIP <> 'Zöldség'"), true, QStringLiteral("Alma"), QStringLiteral("Gyümölcs"), true},
            {"option off again", noFruit, false, QStringLiteral("Alma"), {}, false},
        };
        // The filter and the option are set again on every step, so each row states its full
        // setting. Rows such as 'filter off while shown' check that the display follows a filter
        // change for a record that is already shown.
        for (const auto& step : steps) {
            bench.types->setFilter(step.filter);
            // An empty filter string turns filtering off rather than applying an empty condition.
            bench.types->setFiltered(!step.filter.isEmpty());
            box->setShowStoredText(step.option);
            QVERIFY2(bench.items->locate(u"MEGN", step.product), step.what);
            QVERIFY2(box->shownText() == step.shown, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(step.what), box->shownText())));
            // With the option on and the key filtered out, the stored text is shown while
            // currentIndex is still -1. In those cases the shown text and 'listed' differ.
            QVERIFY2((box->currentIndex() >= 0) == step.listed, step.what);
            // The style option that painting uses must carry the same text as shownText, so the
            // drawn box matches the accessor.
            QStyleOptionComboBox painted;
            box->initStyleOption(&painted);
            QVERIFY2(painted.currentText == step.shown, step.what);
        }
        // The drop-down offers the listed rows only, and the stored text changes nothing.
        QCOMPARE(box->count(), 2);
        // Showing stored text never put the items table into Edit.
        QCOMPARE(bench.items->state(), TableState::Browse);
    }

    // Stores two encoded images on two records and reads them back from the server as hex,
    // expecting the exact bytes that were passed in.
    void pictureBytesAreKeptAsTheyAre()
    {
        VEM_DEMO(bench);
        DemoDialog& d = bench.dialog;
        QVERIFY(d.DBImage1->picture().isNull());
        const QByteArray jpeg = encodedImage(QSize(40, 30), "JPG", Qt::red);
        const QByteArray bmp = encodedImage(QSize(20, 10), "BMP", Qt::blue);
        // The prefix checks make sure the two byte arrays really are in different formats before
        // they are stored.
        QVERIFY(jpeg.startsWith("\xFF\xD8"));
        QVERIFY(bmp.startsWith("BM"));

        // Setting bytes on a bound control returns true and starts an edit on the current record.
        QVERIFY(d.DBImage1->setPictureBytes(jpeg));
        QCOMPARE(bench.items->state(), TableState::Edit);
        // The server check below expects the first record's bytes to be stored, so moving with
        // Next leaves no edit behind, and the second record starts with no picture.
        d.DBNavigator1->button(DbNavigator::Action::Next)->click();
        QVERIFY(d.DBImage1->picture().isNull());
        QVERIFY(d.DBImage1->setPictureBytes(bmp));
        d.DBNavigator1->button(DbNavigator::Action::Post)->click();
        // The rows are ordered by MEGN: the first has the JPG bytes, the second the BMP bytes, and
        // the third was never given a picture.
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT HEX(FOTO) FROM Cikk ORDER BY MEGN")),
                 (QStringList{QString::fromLatin1(jpeg.toHex().toUpper()), QString::fromLatin1(bmp.toHex().toUpper()),
                              QStringLiteral("NULL")}));
        d.DBNavigator1->button(DbNavigator::Action::First)->click();
        QCOMPARE(d.DBImage1->pictureBytes(), jpeg);
        // The bytes read back still decode to the 40×30 image that was stored.
        QCOMPARE(d.DBImage1->picture().size(), QSize(40, 30));

        // Clearing stores NULL.
        d.DBImage1->clearPicture();
        d.DBNavigator1->button(DbNavigator::Action::Post)->click();
        // 'Alma' is the first record in MEGN order, the one the First button went back to.
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT FOTO IS NULL FROM Cikk WHERE MEGN = 'Alma'")), QStringList{QStringLiteral("1")});

        // Unbound, the control keeps the bytes itself.
        vem::forms::DbImage loose;
        loose.setPictureBytes(bmp);
        QCOMPARE(loose.pictureBytes(), bmp);
        QCOMPARE(loose.picture().size(), QSize(20, 10));
    }

    // A 41×21 image on a 361×161 control. Centred, it sits at ((361-41)/2, (161-21)/2) = (160,
    // 70). Stretched, it fills the whole control. Stretch wins when both are on.
    void pictureMenuCentresAndStretches()
    {
        vem::forms::DbImage image;
        image.setFixedSize(361, 161);
        image.setPictureBytes(encodedImage(QSize(41, 21), "BMP", Qt::green));
        QStringList texts;
        // The menu holds exactly these two actions, in this order.
        for (QAction* a : image.popupMenu()->actions())
            texts << a->text();
        QCOMPARE(texts, (QStringList{QStringLiteral("Igazítás középre"), QStringLiteral("Kitöltés")}));
        QVERIFY(image.centerAction()->isCheckable() && image.stretchAction()->isCheckable());
        QVERIFY(image.isCentered());
        QVERIFY(!image.isStretched());
        QCOMPARE(image.centerAction()->statusTip(), QStringLiteral("Fotó igazítása a mező közepére !"));
        QCOMPARE(image.stretchAction()->statusTip(), QStringLiteral("Fotó kitöltése az egész mezőre !"));

        const struct {
            bool center, stretch;
            QRect rect;
        } cases[] = {
            {true, false, QRect(160, 70, 41, 21)},
            {false, false, QRect(0, 0, 41, 21)},
            {false, true, QRect(0, 0, 361, 161)},
            {true, true, QRect(0, 0, 361, 161)},
        };
        // trigger() toggles a checkable action, so it is called only when the current state
        // differs from the case. Calling it unconditionally would flip a state that was already
        // right.
        for (const auto& c : cases) {
            // The menu items tick themselves when triggered.
            if (image.isCentered() != c.center)
                image.centerAction()->trigger();
            if (image.isStretched() != c.stretch)
                image.stretchAction()->trigger();
            QCOMPARE(image.isCentered(), c.center);
            QCOMPARE(image.isStretched(), c.stretch);
            QCOMPARE(image.pictureRect(), c.rect);
        }
    }

    // Picks the dialog's direct children whose names follow the patterns in the expression, such
    // as DBEdit1 or Label3. Each must lie inside the dialog, and no two may overlap.
    void dialogShowsEveryControlApart()
    {
        VEM_DEMO(bench);
        DemoDialog& d = bench.dialog;
        d.DBImage1->setPictureBytes(encodedImage(QSize(120, 90), "JPG", QColor(0x40, 0x80, 0xC0)));
        d.DBGrid1->setColumnColor(0, vem::forms::tooltipBackground());
        const QList<QWidget*> controls = d.findChildren<QWidget*>(QRegularExpression(QStringLiteral("^(DB[A-Za-z]+|Label|Panel|RadioButton|Edit)\\d+$")),
                                                                  Qt::FindDirectChildrenOnly);
        QVERIFY(controls.size() >= 19);
        for (QWidget* a : controls) {
            QVERIFY2(d.rect().contains(a->geometry()), qPrintable(a->objectName()));
            // Every pair is checked in both orders; a widget is never compared with itself.
            for (QWidget* b : controls)
                QVERIFY2(a == b || !a->geometry().intersects(b->geometry()), qPrintable(a->objectName() + u' ' + b->objectName()));
        }
        // Texts fit their edits.
        for (auto* edit : d.findChildren<QLineEdit*>())
            QVERIFY2(edit->fontMetrics().horizontalAdvance(edit->text()) < edit->width(), qPrintable(edit->objectName()));
        // A screenshot is saved only when the variable holds a path; when it is unset or empty
        // nothing is written.
        const QString shot = qEnvironmentVariable("VEM_DEMO_SCREENSHOT");
        if (!shot.isEmpty())
            QVERIFY(d.grab().save(shot));
    }

    // Binding while the dialog is hidden reads nothing: empty edit, empty grid, empty list.
    // Showing it reads the current record, the last of three: row 2, 'Cékla', Prior enabled, Next
    // disabled.
    void hiddenControlsReadWhenShown()
    {
        VEM_DEMO_DATABASE(db);
        Workstation station(*db);
        auto items = openItems(station);
        auto types = station.table(QStringLiteral("T_termtip"), QStringLiteral("TIP"), QStringLiteral("TIP"));
        DemoDialog d;
        d.bind(items.get(), types.get(), station.connection);
        QCOMPARE(d.DBEdit1->text(), QString());
        QCOMPARE(d.DBGrid1->model()->rowCount(), 0);
        QCOMPARE(d.DBLookupComboBox1->count(), 0);
        items->last();
        d.show();
        QCOMPARE(d.DBEdit1->text(), QStringLiteral("Cékla"));
        QCOMPARE(d.DBGrid1->model()->rowCount(), 3);
        QCOMPARE(d.DBGrid1->currentRow(), 2);
        QCOMPARE(d.DBLookupComboBox1->currentText(), QStringLiteral("Zöldség"));
        QVERIFY(d.DBNavigator1->button(DbNavigator::Action::Prior)->isEnabled());
        QVERIFY(!d.DBNavigator1->button(DbNavigator::Action::Next)->isEnabled());
        // Once hidden, the edit keeps 'Cékla' after the move to the first record and reads 'Alma'
        // only when shown again.
        d.hide();
        items->first();
        QCOMPARE(d.DBEdit1->text(), QStringLiteral("Cékla"));
        d.show();
        QCOMPARE(d.DBEdit1->text(), QStringLiteral("Alma"));
    }

    // A hidden control reads its field again when shown only if its table changed meanwhile
    // (a picture is fetched again only then); a table switched or gone meanwhile shows.
    void controlShownAgainReadsWhatItMissed()
    {
        VEM_DEMO_DATABASE(db);
        Workstation station(*db);
        auto items = openItems(station);
        auto others = openItems(station);
        vem::db::DataSource source(items.get());
        QWidget window;
        auto* edit = new QLineEdit(&window);
        auto* link = new vem::forms::FieldLink(edit);
        int reads = 0;
        // Counts every read. A null or closed table gives empty text, and the others.reset() case
        // below relies on that.
        link->read = [&] {
            ++reads;
            const vem::db::Table* t = link->table();
            edit->setText(t && t->isOpen() ? t->asString(u"MEGN") : QString());
        };
        link->setFieldName(QStringLiteral("MEGN"));
        link->setDataSource(&source);
        QCOMPARE(reads, 0); // hidden: nothing read yet
        window.show();
        QCOMPARE(reads, 1);
        QCOMPARE(edit->text(), QStringLiteral("Alma"));
        // Reads while hidden (none, ever) and when shown again.
        const auto shownAgain = [&](const std::function<void()>& meanwhile) {
            window.hide();
            const int before = reads;
            meanwhile();
            const int hidden = reads - before;
            window.show();
            return std::pair{hidden, reads - before - hidden};
        };
        using Reads = std::pair<int, int>;
        QCOMPARE(shownAgain([] {}), Reads(0, 0));
        QCOMPARE(shownAgain([&] { items->last(); }), Reads(0, 1));
        QCOMPARE(edit->text(), QStringLiteral("Cékla"));
        // others was moved to its last record here, so once the source switches to it the edit
        // shows 'Cékla'.
        QCOMPARE(shownAgain([&] { others->last(); }), Reads(0, 0)); // another table's moves are not its own
        QCOMPARE(shownAgain([&] { source.setTable(others.get()); }), Reads(0, 1));
        QCOMPARE(edit->text(), QStringLiteral("Cékla"));
        // Destroying the table the source points to still counts as a change: one read on show,
        // and the read gives empty text.
        QCOMPARE(shownAgain([&] { others.reset(); }), Reads(0, 1));
        QCOMPARE(edit->text(), QString());
        // While shown it follows its table as before.
        source.setTable(items.get());
        items->first();
        QCOMPARE(edit->text(), QStringLiteral("Alma"));
    }
};

int main(int argc, char** argv)
{
    // Runs the tests inside GuardedApplication instead of a QTEST_MAIN application.
    vem::ui::GuardedApplication app(argc, argv);
    LookupAndPictureTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "lookup_and_picture_test.moc"
