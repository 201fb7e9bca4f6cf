// Messages, exception routing, modal showing, cursors, the form registry and opening addresses.
#include "platform/ui/cursor_guard.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/form_dialog.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/messages.h"
#include "platform/ui/modal.h"
#include "platform/ui/placement.h"
#include "platform/ui/shell_open.h"
#include "tests/support/dialog_script.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

using namespace vem::ui;

namespace {
// A widget whose own event override raises: only notify() can catch it.
class Throwing : public QWidget {
protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error("from an event override");
        return QWidget::event(e);
    }
};

//! The font of the message box's text, as the box has it once polished.
QFontMetrics messageMetrics()
{
    QMessageBox probe;
    probe.ensurePolished();
    return probe.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->fontMetrics();
}

//! A message whose last word, `ending`, would be the first to pass `width`: words fill the line
//! just short of it.
QString endingPastTheLine(const QFontMetrics& metrics, int width, const QString& ending)
{
    QString text = QStringLiteral("Hibás");
    while (metrics.horizontalAdvance(text + QStringLiteral(" adat")) <= width)
        text += QStringLiteral(" adat");
    while (metrics.horizontalAdvance(text + QStringLiteral(" a")) <= width)
        text += QStringLiteral(" a");
    return text + u' ' + ending;
}

struct Recorded {
    QObject* sender = nullptr;
    QString text;
    int calls = 0;
};

// A dialog built as the application's are: "Befejezés" made first (so first in the focus chain),
// the inputs after it, a store button that Enter from the last input moves onto.
class KeysDialog : public FormDialog {
public:
    KeysDialog()
    {
        auto* layout = new QVBoxLayout(this);
        for (QWidget* w : std::initializer_list<QWidget*>{close, disabledEdit, name, amount, store})
            layout->addWidget(w);
        close->setAutoDefault(false);
        store->setAutoDefault(false);
        disabledEdit->setEnabled(false);
        setTabOrder(disabledEdit, name);
        setTabOrder(name, amount);
        setTabOrder(amount, store);
        setTabOrder(store, close);
        // Enter in the amount moves on to "Tárol", as the entry dialogs' inputs do.
        amount->installEventFilter(this);
        connect(close, &QPushButton::clicked, this, &QDialog::reject);
        connect(store, &QPushButton::clicked, this, [this] { ++stored; });
    }
    void FormShow() override
    {
        if (showFocus)
            showFocus->setFocus();
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == amount && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                store->setFocus(); // the key is not taken: the edit and the dialog still see it
        }
        return FormDialog::eventFilter(watched, event);
    }
    QPushButton* close = new QPushButton(QStringLiteral("Befejezés"), this);
    QLineEdit* disabledEdit = new QLineEdit(this);
    QLineEdit* name = new QLineEdit(this);
    QLineEdit* amount = new QLineEdit(this);
    QPushButton* store = new QPushButton(QStringLiteral("Tárol"), this);
    QWidget* showFocus = nullptr;
    int stored = 0;
};

bool showActive(QDialog& d)
{
    d.show();
    QApplication::setActiveWindow(&d);
    return QTest::qWaitForWindowActive(&d);
}

class BoundForm : public QDialog, public Bindable {
public:
    explicit BoundForm(QStringList* log, QString name) : m_log(log) { setObjectName(std::move(name)); }
    void bind() override { *m_log << objectName(); }

private:
    QStringList* m_log;
};
} // namespace

class UiTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void messageBoxesThroughTheScript()
    {
        vem::test::MessageScript script;
        script.expect(QStringLiteral("Hiba történt:"), QStringLiteral("Hibás a magasság adat !!!"))
            .expect(QStringLiteral("Figyelem:"), QStringLiteral("Biztosan be kívánja fejezni ?"), Answer::No)
            .expect(QStringLiteral("Törlés jóváhagyás:"), QStringLiteral("Biztosan törölhető ?"), Answer::Yes)
            .expect(QStringLiteral("Termék keresés:"), QStringLiteral("Hiba történt !!!"))
            .expect(QStringLiteral("Figyelem:"), QStringLiteral("Üres a termék adattábla !!!"))
            .expectPlain(QStringLiteral("valami"));
        ShowErrorBox(QStringLiteral("Hibás a magasság adat !!!"));
        QVERIFY(!AskYesNoBox(QStringLiteral("Biztosan be kívánja fejezni ?")));
        QVERIFY(AskYesNoBox(QStringLiteral("Biztosan törölhető ?"), QStringLiteral("Törlés jóváhagyás:")));
        ShowDatabaseErrorBox(QStringLiteral("Termék keresés:"));
        ShowWarningBox(QStringLiteral("Üres a termék adattábla !!!"));
        ShowMessage(QStringLiteral("valami"));
        VEM_VERIFY_SCRIPT(script);
    }

    void realBoxHasHungarianButtonsAndNoIcon()
    {
        QString title, buttons;
        int icon = -1;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            title = box->windowTitle();
            icon = int(box->icon());
            for (QAbstractButton* b : box->buttons())
                buttons += b->text() + u'|';
            for (QAbstractButton* b : box->buttons())
                if (b->text() == u"Nem")
                    b->click();
        });
        QVERIFY(!AskYesNoBox(QStringLiteral("Kérdés ?")));
        QCOMPARE(title, QStringLiteral("Figyelem:"));
        QCOMPARE(icon, int(QMessageBox::NoIcon));
        QCOMPARE(buttons, QStringLiteral("Igen|Nem|"));
    }

    // A question that deletes data answers "Nem" to Enter; any other "Igen". Escape is "Nem".
    void enterAnswersTheDefaultButton_data()
    {
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("yes");
        QTest::newRow("question, Enter") << false << int(Qt::Key_Return) << true;
        QTest::newRow("deleting question, Enter") << true << int(Qt::Key_Return) << false;
        QTest::newRow("deleting question, keypad Enter") << true << int(Qt::Key_Enter) << false;
        QTest::newRow("question, Escape") << false << int(Qt::Key_Escape) << false;
    }
    void enterAnswersTheDefaultButton()
    {
        QFETCH(bool, deleting);
        QFETCH(int, key);
        QString defaultButton;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            defaultButton = box->defaultButton()->text();
            QTest::keyClick(box, Qt::Key(key));
            if (box->isVisible()) {
                QTest::qFail("the key closed no box", __FILE__, __LINE__);
                box->reject();
            }
        });
        const QString text = QStringLiteral("Biztosan törölhető ?");
        const QString caption = QStringLiteral("Törlés jóváhagyás:");
        const bool answer = deleting ? AskDeleteYesNoBox(text, caption) : AskYesNoBox(text, caption);
        QCOMPARE(defaultButton, deleting ? QStringLiteral("Nem") : QStringLiteral("Igen"));
        QTEST(answer, "yes");
    }

    // However short the text, the box is wide enough for its title and the frame's buttons
    // beside it: "Figyelem:" never shows as "Fig… m:".
    void boxesAreAsWideAsTheirTitle()
    {
        QFont bold = QApplication::font();
        bold.setBold(true);
        const QFontMetrics titleMetrics(bold);
        for (const auto& [caption, text] : {std::pair{QStringLiteral("Figyelem:"), QStringLiteral("!")},
                                            std::pair{QStringLiteral("Hiba történt:"), QStringLiteral("0")},
                                            std::pair{QStringLiteral("Törlés jóváhagyás:"), QStringLiteral("?")},
                                            std::pair{QStringLiteral("Gyártó adattábla adatainak törlése:"), QStringLiteral("Ok")}}) {
            int width = 0;
            vem::test::MessageScript script;
            script.expect(caption, text).whileShown([&](QMessageBox* box) { width = box->width(); });
            ShowMessageBox(caption, text);
            VEM_VERIFY_SCRIPT(script);
            const int bar = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
            // The title, an icon at its left and three buttons at its right.
            QVERIFY2(width >= titleMetrics.horizontalAdvance(caption) + 4 * bar,
                     qPrintable(QStringLiteral("%1: %2 wide").arg(caption).arg(width)));
        }
    }

    // A refusal that names a field leaves the focus on it, not on the button pressed.
    void refusalPutsTheFocusOnItsField()
    {
        KeysDialog d;
        QVERIFY(showActive(d));
        d.store->setFocus();
        vem::test::MessageScript script;
        script.expect(QStringLiteral("Figyelem:"), QStringLiteral("Termék nevének megadása kötelező !!!"))
            .expect(QStringLiteral("Hiba történt:"), QStringLiteral("Hibás a mennyiség !!!"))
            .whileShown([](QMessageBox*) {});
        ShowWarningBox(QStringLiteral("Termék nevének megadása kötelező !!!"), d.name);
        QTRY_COMPARE(QApplication::focusWidget(), d.name);
        d.store->setFocus();
        ShowErrorBox(QStringLiteral("Hibás a mennyiség !!!"), d.amount); // the real box
        QCOMPARE(d.focusWidget(), d.amount); // where the focus is when the dialog is active again
        VEM_VERIFY_SCRIPT(script);
    }

    // A dialog opens with the focus on its first input, not on "Befejezés" that comes first in
    // the chain, nor where the user left it last time; an input its show handler chose keeps it.
    void dialogsOpenOnTheirFirstInput()
    {
        KeysDialog d;
        QVERIFY(showActive(d));
        QCOMPARE(QApplication::focusWidget(), d.name);
        d.close->setFocus();
        d.hide();
        QVERIFY(showActive(d));
        QCOMPARE(QApplication::focusWidget(), d.name);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Csavar"));
        QCOMPARE(d.name->text(), QStringLiteral("Csavar"));
        QVERIFY(d.isVisible());
        d.hide();
        d.showFocus = d.amount;
        QVERIFY(showActive(d));
        QCOMPARE(QApplication::focusWidget(), d.amount);
        d.hide();
        d.showFocus = d.store; // a button is no place to start typing
        QVERIFY(showActive(d));
        QCOMPARE(QApplication::focusWidget(), d.name);
    }

    // Enter presses the button that has the focus, as Space does; an Enter that moved the focus
    // onto a button from an input presses nothing. Escape closes nothing.
    void enterPressesOnlyTheFocusedButtonAndEscapeNothing()
    {
        KeysDialog d;
        QVERIFY(showActive(d));
        d.amount->setFocus();
        QTest::keyClick(d.amount, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), d.store);
        QCOMPARE(d.stored, 0);
        QTest::keyClick(d.store, Qt::Key_Return);
        QCOMPARE(d.stored, 1);
        QTest::keyClick(d.store, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(d.stored, 2);
        QTest::keyClick(d.store, Qt::Key_Space);
        QCOMPARE(d.stored, 3);
        QTest::keyClick(d.store, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(d.stored, 3);
        QTest::keyClick(d.name, Qt::Key_Escape);
        QTest::keyClick(d.store, Qt::Key_Escape);
        QVERIFY(d.isVisible());
        d.close->setFocus();
        QTest::keyClick(d.close, Qt::Key_Return);
        QVERIFY(!d.isVisible());
    }

    void longMessagesBreakPastHalfTheScreenWithTheirPunctuation()
    {
        const int half = QApplication::primaryScreen()->availableGeometry().width() / 2;
        const QFontMetrics metrics = messageMetrics();
        const QStringList messages = {
            QStringLiteral("Hibás formátumú a bevételezendő mennyiség vagy az egységár adat (helyes formátum: 999999999,99) !!!"),
            QStringLiteral("Az adatok tárolása megtörtént!     Kíván bevételezési bizonylatot nyomtatni ?"),
            endingPastTheLine(metrics, half, QStringLiteral("!!!")),
            endingPastTheLine(metrics, half, QStringLiteral("?")),
            QStringLiteral("Hibás a magasság adat !!!"),
        };
        // The last two endings fall exactly where a line would be broken.
        QVERIFY(metrics.horizontalAdvance(messages[2]) > half && metrics.horizontalAdvance(messages[2].chopped(4)) <= half);
        QVERIFY(metrics.horizontalAdvance(messages[3]) > half && metrics.horizontalAdvance(messages[3].chopped(2)) <= half);
        for (const QString& text : messages) {
            QStringList lines;
            int labelWidth = 0;
            vem::test::MessageScript script;
            script.expect(QStringLiteral("Hiba történt:"), text).whileShown([&](QMessageBox* box) {
                auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                lines = label->text().split(u'\n');
                labelWidth = label->contentsRect().width();
            });
            ShowErrorBox(text);
            VEM_VERIFY_SCRIPT(script);
            const QString why = text + QStringLiteral(" -> ") + lines.join(QStringLiteral(" | "));
            QVERIFY2(lines.join(u' ').simplified() == text.simplified(), qPrintable(why));
            QCOMPARE(lines.size() > 1, metrics.horizontalAdvance(text) > half);
            for (const QString& line : lines) {
                QVERIFY2(metrics.horizontalAdvance(line) <= half, qPrintable(why));
                QVERIFY2(metrics.horizontalAdvance(line) <= labelWidth, qPrintable(why)); // Qt breaks nothing again
                QVERIFY2(line.contains(QRegularExpression(QStringLiteral("\\w"))), qPrintable(why));
            }
        }
    }

    void exceptionsReachTheHandlerWithTheirSender()
    {
        Recorded r;
        setExceptionHandler([&](QObject* sender, std::exception_ptr e) {
            r.sender = sender;
            r.text = errorText(e);
            ++r.calls;
        });
        QPushButton button;
        connect(&button, &QPushButton::clicked, guard(&button, [] { throw std::runtime_error("elromlott"); }));
        button.click();
        QCOMPARE(r.calls, 1);
        QCOMPARE(r.sender, &button);
        QCOMPARE(r.text, QStringLiteral("elromlott"));

        // A silent abort shows nothing.
        connect(&button, &QPushButton::pressed, guard(&button, [] { throw SilentAbort(); }));
        button.click();
        QCOMPARE(r.calls, 2); // only the clicked handler again

        // A database error carries the server's text.
        QVERIFY(!runGuarded(&button, [] {
            throw vem::db::DbError(1205, QStringLiteral("Lock wait timeout exceeded"), QStringLiteral("SELECT"), QStringLiteral("edit"));
        }));
        QCOMPARE(r.text, QStringLiteral("Lock wait timeout exceeded"));

        // What an event override raises is caught by notify() with the receiver as sender.
        Throwing w;
        QEvent e(QEvent::User);
        QCoreApplication::sendEvent(&w, &e);
        QCOMPARE(r.sender, &w);
        QCOMPARE(r.text, QStringLiteral("from an event override"));
        setExceptionHandler({});

        // Without a handler, the plain message window shows the text.
        vem::test::MessageScript script;
        script.expectPlain(QStringLiteral("kiírandó"));
        runGuarded(nullptr, [] { throw std::runtime_error("kiírandó"); });
        VEM_VERIFY_SCRIPT(script);
    }

    // A step's caught database failure: another user's lock is named, worded as the routing
    // words what it is handed and told once in the step; anything else is "Hiba történt !!!"
    // under the step's caption.
    void databaseErrorBoxNamesALock()
    {
        const auto caught = [](int number, const QString& text, const QString& caption) {
            try {
                throw vem::db::DbError(number, text, QStringLiteral("SELECT"), QStringLiteral("open"));
            } catch (const vem::db::DbError&) {
                ShowDatabaseErrorBox(caption);
            }
        };
        vem::test::MessageScript script;
        script.expectPlain(QStringLiteral("Lock wait timeout exceeded; try restarting transaction"))
            .expect(QStringLiteral("Termék keresés:"), QStringLiteral("Hiba történt !!!"));
        runGuarded(nullptr, [&] {
            caught(1205, QStringLiteral("Lock wait timeout exceeded; try restarting transaction"), QStringLiteral("Figyelem:"));
            caught(1205, QStringLiteral("Lock wait timeout exceeded; try restarting transaction"), QStringLiteral("Vemsor keresés:"));
            caught(1146, QStringLiteral("Table 'v.Termek' doesn't exist"), QStringLiteral("Termék keresés:"));
        });
        VEM_VERIFY_SCRIPT(script);
    }

    void modalShowingCanBeScripted()
    {
        QDialog outer;
        outer.setObjectName(QStringLiteral("Form30"));
        QDialog inner;
        inner.setObjectName(QStringLiteral("QuickRep31"));
        bool sawInner = false;
        vem::test::ModalScript script;
        script.expect(QStringLiteral("Form30"), [&](QDialog* d) {
                  QVERIFY(d->isVisible());
                  QCOMPARE(showModal(&inner), int(QDialog::Rejected)); // a preview opened from it
                  d->accept();
              })
            .expect(QStringLiteral("QuickRep31"), [&](QDialog*) { sawInner = true; });
        QCOMPARE(showModal(&outer), int(QDialog::Accepted));
        QVERIFY(sawInner);
        QVERIFY(!outer.isVisible());
        VEM_VERIFY_SCRIPT(script);
    }

    void windowsCentredOnTheScreen()
    {
        // One that fits is centred; one larger than the screen keeps its corner on it.
        const QRect area = QApplication::primaryScreen()->availableGeometry();
        for (const QSize size : {QSize(300, 200), area.size() + QSize(200, 100)}) {
            QWidget window;
            window.resize(size);
            window.move(area.topLeft() + QPoint(50, 40));
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            centreOnScreen(&window);
            const QRect frame = window.frameGeometry();
            if (area.contains(frame)) {
                QVERIFY(qAbs(frame.center().x() - area.center().x()) <= 1);
                QVERIFY(qAbs(frame.center().y() - area.center().y()) <= 1);
            } else {
                QCOMPARE(frame.topLeft(), area.topLeft());
            }
            QCOMPARE(area.contains(frame), size.width() < area.width());
        }
    }

    void cursorIsRestoredOnEveryPath()
    {
        QVERIFY(!QApplication::overrideCursor());
        try {
            CursorGuard wait(CursorShape::SqlWait);
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
            CursorGuard normal(CursorShape::Default);
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
            throw std::runtime_error("x");
        } catch (const std::exception&) {
        }
        QVERIFY(!QApplication::overrideCursor());
    }

    // An address field's text gives the URL handed to the opener, or the refusal, or nothing at
    // all when blank. The URL is compared encoded, as the mail or web program receives it.
    void addressTextsOpenAsCheckedUrls_data()
    {
        QTest::addColumn<bool>("mail");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("opened"); // encoded; empty: nothing opened
        QTest::addColumn<QString>("notice"); // empty: nothing shown
        const QString badMail = badMailAddressText;
        const QString badWeb = badWebAddressText;
        QTest::newRow("blank mail") << true << QStringLiteral("  ") << QString() << QString();
        QTest::newRow("blank web") << false << QString() << QString() << QString();
        QTest::newRow("mail trimmed") << true << QStringLiteral(" info@x.hu ") << QStringLiteral("mailto:info@x.hu") << QString();
        // "?" stays in the address: the mail program gets no "attach=" query.
        QTest::newRow("mail query") << true << QStringLiteral("a@b.hu?attach=y.txt")
                                    << QStringLiteral("mailto:a@b.hu%3Fattach=y.txt") << QString();
        QTest::newRow("mail fragment") << true << QStringLiteral("a@b.hu#x&cc=c@d.hu")
                                       << QStringLiteral("mailto:a@b.hu%23x&cc=c@d.hu") << QString();
        QTest::newRow("mail accented") << true << QStringLiteral("ő@x.hu") << QStringLiteral("mailto:%C5%91@x.hu") << QString();
        QTest::newRow("mail blank inside") << true << QStringLiteral("info @x.hu") << QString() << badMail;
        QTest::newRow("mail control") << true << QStringLiteral("info@x.hu\nbcc") << QString() << badMail;
        QTest::newRow("mail without @") << true << QStringLiteral("www.x.hu") << QString() << badMail;
        QTest::newRow("web no scheme") << false << QStringLiteral("www.x.hu") << QStringLiteral("http://www.x.hu") << QString();
        QTest::newRow("web port path") << false << QStringLiteral(" www.x.hu:8080/a?b=1 ")
                                       << QStringLiteral("http://www.x.hu:8080/a?b=1") << QString();
        QTest::newRow("web upper https") << false << QStringLiteral("HTTPS://x.hu") << QStringLiteral("https://x.hu") << QString();
        QTest::newRow("web file") << false << QStringLiteral("file:///x/y.txt") << QString() << badWeb;
        QTest::newRow("web javascript") << false << QStringLiteral("javascript:alert(1)") << QString() << badWeb;
        QTest::newRow("web smb") << false << QStringLiteral("smb://srv/share") << QString() << badWeb;
        QTest::newRow("web program") << false << QStringLiteral("c:\\x.exe") << QString() << badWeb;
        QTest::newRow("web unc path") << false << QStringLiteral("\\\\srv\\share\\x.exe") << QString() << badWeb;
        QTest::newRow("web path") << false << QStringLiteral("/usr/bin/xterm") << QString() << badWeb;
        QTest::newRow("web user name") << false << QStringLiteral("www.bank.hu@other.hu") << QString() << badWeb;
        QTest::newRow("web blank inside") << false << QStringLiteral("www.x.hu/a b") << QString() << badWeb;
    }

    void addressTextsOpenAsCheckedUrls()
    {
        QFETCH(bool, mail);
        QFETCH(QString, text);
        QFETCH(QString, opened);
        QFETCH(QString, notice);
        QList<QUrl> handed;
        ShellOpen::setUrlOpener([&handed](const QUrl& url) {
            handed << url;
            return ShellResult{true, {}};
        });
        const auto restore = qScopeGuard([] { ShellOpen::setUrlOpener({}); });
        vem::test::MessageScript script;
        if (!notice.isEmpty())
            script.expect(QStringLiteral("Figyelem:"), notice);

        QCOMPARE(mail ? openMailAddress(text) : openWebAddress(text), !opened.isEmpty());
        VEM_VERIFY_SCRIPT(script);
        QCOMPARE(handed.size(), opened.isEmpty() ? 0 : 1);
        const AddressUrl checked = mail ? mailAddressUrl(text) : webAddressUrl(text);
        if (opened.isEmpty()) {
            QVERIFY(checked.url.isEmpty());
            QCOMPARE(checked.state, text.trimmed().isEmpty() ? AddressUrl::State::Empty : AddressUrl::State::Refused);
            return;
        }
        QCOMPARE(handed.first(), checked.url);
        QCOMPARE(QString::fromUtf8(handed.first().toEncoded()), opened);
        if (mail) // read back as the mail program does: one address, no query, no fragment
            QVERIFY(!QUrl(opened).hasQuery() && !QUrl(opened).hasFragment());
    }

    // A failing opener is told once; the real opener refuses anything but mail and web URLs.
    void failingOpenerIsTold()
    {
        int calls = 0;
        ShellOpen::setUrlOpener([&calls](const QUrl&) {
            ++calls;
            return ShellResult{false, QStringLiteral("no program")};
        });
        const auto restore = qScopeGuard([] { ShellOpen::setUrlOpener({}); });
        vem::test::MessageScript script;
        script.expect(QStringLiteral("Figyelem:"), addressOpenFailedText)
            .expect(QStringLiteral("Figyelem:"), addressOpenFailedText);
        QVERIFY(!openMailAddress(QStringLiteral("info@x.hu")));
        QVERIFY(!openWebAddress(QStringLiteral("www.x.hu")));
        VEM_VERIFY_SCRIPT(script);
        QCOMPARE(calls, 2);

        ShellOpen::setUrlOpener({});
        for (const char* url : {"file:///bin/sh", "javascript:alert(1)", "smb://srv/share"})
            QVERIFY2(!ShellOpen::openUrl(QUrl(QString::fromLatin1(url))).ok, url);
    }

    void registryKeepsOrderAndBinds()
    {
        QStringList bound;
        {
            FormRegistry registry;
            registry.create<BoundForm>(&bound, QStringLiteral("Form3"));
            auto* plain = new QDialog;
            plain->setObjectName(QStringLiteral("Form30"));
            registry.add(plain);
            registry.create<BoundForm>(&bound, QStringLiteral("Form125"));
            QVERIFY(bound.isEmpty()); // constructors bind nothing
            registry.bindAll();
            QCOMPARE(bound, (QStringList{QStringLiteral("Form3"), QStringLiteral("Form125")}));
            QCOMPARE(registry.findByName(QStringLiteral("Form30")), plain);
            QCOMPARE(registry.findByName(QStringLiteral("Form125"))->objectName(), QStringLiteral("Form125"));
            QCOMPARE(registry.objects().size(), size_t(3));
            QCOMPARE(registry.objects()[1], plain);
        }
    }
};

int main(int argc, char** argv)
{
    GuardedApplication app(argc, argv);
    UiTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "ui_test.moc"
