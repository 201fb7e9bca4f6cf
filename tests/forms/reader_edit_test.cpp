// The reader's edit fed by a reader at reader pace: each suffix ends a code, codes that come
// while one is read are read after it in order, a message box shown while a code is read keeps
// the reader's keys away from its buttons and is answered by mouse, a failing code is routed
// before the edit is ready again, and a long queue kept behind a box is read without recursion.
#include "platform/forms/reader_edit.h"
#include "platform/ui/exceptions.h"
#include "tests/support/reader_feed.h"

#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <thread>

using vem::forms::ReaderEdit;
using vem::test::ReaderFeed;

namespace {

// A window as the reading dialogs have it: the reader's edit, and a second edit next in tab order.
struct ReaderWindow {
    QDialog window;
    ReaderEdit* edit = new ReaderEdit(&window);
    QLineEdit* second = new QLineEdit(&window);
    QStringList codes; // as the handler read them

    ReaderWindow()
    {
        edit->setObjectName(QStringLiteral("Edit1"));
        second->setObjectName(QStringLiteral("Edit2"));
        second->move(0, 30);
        edit->setCodeHandler([this] { codes << edit->text(); });
    }
    bool show()
    {
        window.show();
        window.activateWindow();
        edit->setFocus();
        return QTest::qWaitForWindowActive(&window);
    }
    void verifyReady()
    {
        QVERIFY(edit->text().isEmpty());
        QVERIFY(second->text().isEmpty());
        QTRY_COMPARE(QApplication::focusWidget(), edit);
    }
};

QStringList numbered(int n, int from = 1)
{
    QStringList out;
    for (int i = from; i < from + n; ++i)
        out << QStringLiteral("59%1").arg(i, 11, 10, QLatin1Char('0'));
    return out;
}

// The button of a box shown now, by its text.
QAbstractButton* boxButton(QMessageBox& box, const QString& text)
{
    for (QAbstractButton* b : box.buttons())
        if (b->text() == text)
            return b;
    return nullptr;
}

} // namespace

class ReaderEditTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { vem::ui::setExceptionHandler({}); }

    void suffixes_data()
    {
        QTest::addColumn<int>("suffix");
        QTest::newRow("Enter") << int(ReaderFeed::Suffix::Enter);
        QTest::newRow("keypad Enter") << int(ReaderFeed::Suffix::KeypadEnter);
        QTest::newRow("line feed") << int(ReaderFeed::Suffix::LineFeed);
        QTest::newRow("Tab") << int(ReaderFeed::Suffix::Tab);
    }

    // Each code taken as typed, mixed case, the empty one included; codes that come while one is
    // read (every read here takes longer than a code takes to type) wait and follow in order.
    void suffixes()
    {
        QFETCH(int, suffix);
        ReaderWindow w;
        w.edit->setCodeHandler([&] {
            w.codes << w.edit->text();
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        });
        QVERIFY(w.show());
        QStringList codes = numbered(8);
        codes.insert(3, QStringLiteral("Ab-12 x"));
        codes.insert(5, QString());
        ReaderFeed feed;
        feed.type(codes, ReaderFeed::Suffix(suffix));
        QVERIFY(feed.waitDelivered());
        QCOMPARE(feed.lostEvents(), 0);
        QCOMPARE(w.codes, codes);
        w.verifyReady();
    }

    // Characters go straight in; editing keys, selection and the length limit still act as in
    // any line edit, and the code read is what they left.
    void editingKeysKeepTheirMeaning()
    {
        ReaderWindow w;
        QVERIFY(w.show());
        w.edit->setMaxLength(6);
        QTest::keyClicks(w.edit, QStringLiteral("abc"));
        QTest::keyClick(w.edit, Qt::Key_Backspace);
        QTest::keyClick(w.edit, Qt::Key_Home);
        QTest::keyClicks(w.edit, QStringLiteral("X"), Qt::ShiftModifier);
        QCOMPARE(w.edit->text(), QStringLiteral("Xab"));
        QTest::keyClicks(w.edit, QStringLiteral("1234"));
        QCOMPARE(w.edit->text(), QStringLiteral("X123ab")); // at most six
        QTest::keyClick(w.edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w.edit, QStringLiteral("9"));
        QCOMPARE(w.edit->text(), QStringLiteral("9"));
        QTest::keyClick(w.edit, Qt::Key_Return);
        QCOMPARE(w.codes, QStringList{QStringLiteral("9")});
        w.verifyReady();
    }

    // The box is up while more codes come: its default "Igen" would take the Enter, Space or a
    // letter; the click answers it instead, and the codes are read after the one that showed it.
    void boxAnsweredByMouse()
    {
        ReaderWindow w;
        ReaderFeed feed;
        const QStringList later = numbered(5, 10);
        QMessageBox::StandardButton answer = QMessageBox::NoButton;
        QString shownWhileUp;
        w.edit->setCodeHandler([&] {
            w.codes << w.edit->text();
            if (w.codes.size() > 1)
                return;
            QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Figyelem:"), QStringLiteral("Megpróbáljuk újra ?"),
                            QMessageBox::Yes | QMessageBox::No, &w.window);
            box.setDefaultButton(QMessageBox::Yes);
            QTimer::singleShot(0, &box, [&] {
                QVERIFY(QTest::qWaitForWindowActive(&box));
                QList<ReaderFeed::Key> keys = ReaderFeed::keysOf(QStringLiteral(" In"));
                for (const QString& code : later)
                    keys += ReaderFeed::keysOf(code, ReaderFeed::Suffix::Enter);
                feed.type(keys);
                QVERIFY(feed.waitDelivered());
                shownWhileUp = box.isVisible() ? w.edit->text() : QStringLiteral("<closed>");
                QTest::mouseClick(box.button(QMessageBox::No), Qt::LeftButton);
            });
            answer = QMessageBox::StandardButton(box.exec());
        });
        QVERIFY(w.show());
        feed.type({QStringLiteral("4000")}, ReaderFeed::Suffix::Enter);
        QVERIFY(feed.waitDelivered());
        QCOMPARE(answer, QMessageBox::No);
        QCOMPARE(shownWhileUp, QStringLiteral("4000"));
        QCOMPARE(w.codes, QStringList{QStringLiteral("4000")} + QStringList{QStringLiteral(" In") + later.first()} + later.mid(1));
        w.verifyReady();
    }

    // A failure reaches the exception handler with the edit, the code still in it; the edit is
    // ready for the next code afterwards, which is read.
    void failureRoutedFirst()
    {
        ReaderWindow w;
        QStringList routed;
        vem::ui::setExceptionHandler([&](QObject* sender, std::exception_ptr) {
            routed << QStringLiteral("%1:%2").arg(sender ? sender->objectName() : QString(), w.edit->text());
        });
        w.edit->setCodeHandler([&] {
            w.codes << w.edit->text();
            if (w.codes.size() == 1)
                throw std::runtime_error("not a valid floating point value");
            if (w.codes.size() == 2)
                throw vem::ui::SilentAbort();
        });
        QVERIFY(w.show());
        ReaderFeed feed;
        feed.type({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, ReaderFeed::Suffix::Enter);
        QVERIFY(feed.waitDelivered());
        vem::ui::setExceptionHandler({});
        QCOMPARE(routed, QStringList{QStringLiteral("Edit1:1")});
        QCOMPARE(w.codes, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
        w.verifyReady();
    }

    // Thousands of codes kept behind one box are read in order, in one loop: reading them by
    // recursion would need a stack frame set per code. The first of them shows a box again,
    // behind which more codes come: they follow the rest of the thousands.
    void longQueueBehindABox()
    {
        ReaderWindow w;
        ReaderFeed feed(std::chrono::microseconds(0));
        const QStringList later = numbered(3000, 100);
        const QStringList latest = numbered(3, 9000);
        // Where each read's frame lies on the stack.
        quintptr highest = 0, lowest = ~quintptr(0);
        w.edit->setCodeHandler([&] {
            w.codes << w.edit->text();
            const char probe = 0;
            highest = std::max(highest, quintptr(&probe));
            lowest = std::min(lowest, quintptr(&probe));
            if (w.codes.size() > 2)
                return;
            QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Figyelem:"), QStringLiteral("Hiba történt !!!"),
                            QMessageBox::Ok, &w.window);
            QTimer::singleShot(0, &box, [&] {
                // A reader's keys go to the window that has the focus: none while the box is
                // yet to be activated.
                QVERIFY(QTest::qWaitForWindowActive(&box));
                feed.type(w.codes.size() == 1 ? later : latest, ReaderFeed::Suffix::Enter);
                QVERIFY(feed.waitDelivered());
                QCOMPARE(feed.lostEvents(), 0);
                QTest::mouseClick(boxButton(box, QStringLiteral("OK")), Qt::LeftButton);
            });
            box.exec();
        });
        QVERIFY(w.show());
        feed.type({QStringLiteral("first")}, ReaderFeed::Suffix::Tab);
        QVERIFY(feed.waitDelivered());
        QCOMPARE(w.codes, QStringList{QStringLiteral("first")} + later + latest);
        QVERIFY2(highest - lowest < 4096, qPrintable(QString::number(highest - lowest)));
        w.verifyReady();
    }
};

QTEST_MAIN(ReaderEditTest)
#include "reader_edit_test.moc"
