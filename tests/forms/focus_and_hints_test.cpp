// Enter moving the focus through a dialog's tab order, buttons that Enter never presses, and
// hints split between the tooltip and the status bar.
#include "platform/forms/focus_next.h"
#include "platform/forms/hints.h"
#include "platform/forms/mask_edit.h"
#include "platform/ui/exceptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEnterEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

using namespace vem::forms;

namespace {
// A dialog with the kinds of controls the entry dialogs have, in a tab order of its own that
// differs from the order of creation, with controls that are no tab stops among them.
struct EntryDialog {
    QDialog dialog;
    QLineEdit* edit1 = add<QLineEdit>("Edit1");
    QLineEdit* clickOnly = add<QLineEdit>("Edit2");
    QLineEdit* disabled = add<QLineEdit>("Edit3");
    QLineEdit* hidden = add<QLineEdit>("Edit4");
    QPushButton* store = add<QPushButton>("BitBtn2");
    MaskEdit* mask = add<MaskEdit>("MaskEdit1");
    QComboBox* combo = add<QComboBox>("ComboBox1");
    QCheckBox* check = add<QCheckBox>("CheckBox1");
    QTextEdit* memo = add<QTextEdit>("Memo1");
    QPushButton* close = add<QPushButton>("BitBtn1");

    EntryDialog()
    {
        auto* layout = new QVBoxLayout(&dialog);
        for (QObject* o : dialog.children())
            if (auto* w = qobject_cast<QWidget*>(o))
                layout->addWidget(w);
        clickOnly->setFocusPolicy(Qt::ClickFocus);
        disabled->setEnabled(false);
        hidden->hide();
        mask->setEditMask(QStringLiteral("999999999,99;1;_"));
        combo->setEditable(true);
        store->setDefault(true);
        QWidget* order[] = {edit1, clickOnly, disabled, hidden, mask, combo, check, memo, store, close};
        for (size_t i = 0; i + 1 < std::size(order); ++i)
            QWidget::setTabOrder(order[i], order[i + 1]);
    }

    template <typename W>
    W* add(const char* name)
    {
        auto* w = new W(&dialog);
        w->setObjectName(QString::fromLatin1(name));
        return w;
    }

    bool show()
    {
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        return QTest::qWaitForWindowActive(&dialog);
    }

    // Keys go where the user's keys go: to the widget with the focus.
    void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, mods);
    }
};

QString focusName()
{
    QWidget* w = QApplication::focusWidget();
    // A combo box's own line edit stands for the combo box.
    while (w && w->objectName().isEmpty())
        w = w->parentWidget();
    return w ? w->objectName() : QString();
}
} // namespace

class FocusAndHintsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void enterFollowsTheTabOrder_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("over a click-only, a disabled and a hidden edit") << "Edit1" << "MaskEdit1";
        QTest::newRow("masked edit") << "MaskEdit1" << "ComboBox1";
        QTest::newRow("editable combo box") << "ComboBox1" << "CheckBox1";
        QTest::newRow("check box onto the memo") << "CheckBox1" << "Memo1";
    }
    void enterFollowsTheTabOrder()
    {
        QFETCH(QString, from);
        EntryDialog d;
        focusNextOnEnter({d.edit1, d.mask, d.combo, d.check});
        QVERIFY(d.show());
        d.dialog.findChild<QWidget*>(from)->setFocus(Qt::TabFocusReason);
        QCOMPARE(focusName(), from);
        d.press(Qt::Key_Return);
        QTEST(focusName(), "to");
    }

    void enterIsNotTaken()
    {
        EntryDialog d;
        focusNextOnEnter(d.edit1);
        focusNextOnEnter(d.edit1); // twice is once
        QVERIFY(d.show());
        d.edit1->setFocus();
        QSignalSpy returned(d.edit1, &QLineEdit::returnPressed);
        QTest::keyClicks(d.edit1, QStringLiteral("ab"));
        QCOMPARE(d.edit1->text(), QStringLiteral("ab")); // other keys reach the control
        QCOMPARE(focusName(), QStringLiteral("Edit1"));
        d.press(Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(focusName(), QStringLiteral("MaskEdit1")); // one step, not two
        QCOMPARE(returned.count(), 1);                      // the edit saw the key too
    }

    void enterWithCtrlAndUnattachedControlsStay()
    {
        EntryDialog d;
        focusNextOnEnter(d.edit1);
        QVERIFY(d.show());
        d.edit1->setFocus();
        d.press(Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(focusName(), QStringLiteral("Edit1"));
        // The memo takes Enter as a new line.
        d.memo->setFocus();
        d.press(Qt::Key_Return);
        QCOMPARE(focusName(), QStringLiteral("Memo1"));
        QCOMPARE(d.memo->toPlainText(), QStringLiteral("\n"));
    }

    void nextTabStopWrapsRound()
    {
        EntryDialog d;
        QVERIFY(d.show());
        QCOMPARE(nextTabStop(d.close)->objectName(), QStringLiteral("Edit1"));
        QCOMPARE(nextTabStop(d.clickOnly)->objectName(), QStringLiteral("MaskEdit1"));
        QDialog lonely;
        auto* only = new QLineEdit(&lonely);
        QCOMPARE(nextTabStop(only), nullptr);
    }

    void enterPressesNoButton()
    {
        // Without the helper the default button takes an Enter that an edit passes on: the
        // situation the helper is there for.
        {
            EntryDialog d;
            QVERIFY(d.show());
            QSignalSpy stored(d.store, &QPushButton::clicked);
            d.edit1->setFocus();
            d.press(Qt::Key_Return);
            QCOMPARE(stored.count(), 1);
        }
        EntryDialog d;
        focusNextOnEnter({d.edit1, d.mask});
        noAutoDefaultButtons(&d.dialog);
        for (QPushButton* b : d.dialog.findChildren<QPushButton*>()) {
            QVERIFY(!b->isDefault());
            QVERIFY(!b->autoDefault());
        }
        QVERIFY(d.show());
        QSignalSpy stored(d.store, &QPushButton::clicked);
        QSignalSpy closed(d.close, &QPushButton::clicked);
        d.edit1->setFocus();
        d.press(Qt::Key_Return);
        d.press(Qt::Key_Return);
        QCOMPARE(focusName(), QStringLiteral("ComboBox1"));
        // Not even a button with the focus: Enter there is no click.
        d.close->setFocus();
        d.press(Qt::Key_Return);
        QCOMPARE(stored.count(), 0);
        QCOMPARE(closed.count(), 0);
        QVERIFY(d.dialog.isVisible());
        d.press(Qt::Key_Space);
        QCOMPARE(closed.count(), 1);
    }

    void splitHint_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shortHint");
        QTest::addColumn<QString>("longHint");
        QTest::newRow("both halves") << "Termék adatok szűrése|Termék adatok körének szűrése !"
                                     << "Termék adatok szűrése" << "Termék adatok körének szűrése !";
        QTest::newRow("no bar: both are the whole") << "Befejezés !" << "Befejezés !" << "Befejezés !";
        QTest::newRow("blanks around the bar are kept")
            << "Dupla klikk: megtekintés | Dupla klikk: megtekintés !" << "Dupla klikk: megtekintés "
            << " Dupla klikk: megtekintés !";
        QTest::newRow("split at the first bar") << "a|b|c" << "a" << "b|c";
        QTest::newRow("empty short half") << "|Első rekord !" << "" << "Első rekord !";
        QTest::newRow("empty long half") << "Első|" << "Első" << "";
        QTest::newRow("empty") << "" << "" << "";
    }
    void splitHint()
    {
        QFETCH(QString, text);
        const Hint h = vem::forms::splitHint(text);
        QTEST(h.shortHint, "shortHint");
        QTEST(h.longHint, "longHint");
    }

    void hintsGoToTooltipAndStatus()
    {
        auto status = std::make_shared<QStringList>();
        setStatusHintSink([status](const QString& text) { *status << text; });
        EntryDialog d;
        setHint(d.edit1, QStringLiteral("Név|Szállító nevének megadása !"));
        setHint(d.store, QStringLiteral("Megadott adatok tárolása !"));
        QCOMPARE(d.edit1->toolTip(), QStringLiteral("Név"));
        QCOMPARE(d.store->toolTip(), QStringLiteral("Megadott adatok tárolása !"));
        QCOMPARE(hintOf(d.edit1), QStringLiteral("Név|Szállító nevének megadása !"));
        QVERIFY(d.show());
        d.mask->setFocus(); // a control without a hint
        status->clear();

        // The mouse over a control says its long hint and takes it back on leaving.
        hover(d.store);
        leave(d.store);
        QCOMPARE(*status, (QStringList{QStringLiteral("Megadott adatok tárolása !"), QString()}));
        status->clear();

        // The focus does the same; leaving another control shows the focused one's again.
        d.edit1->setFocus();
        hover(d.store);
        leave(d.store);
        leave(d.edit1); // the mouse leaves the focused control: its hint stays
        d.mask->setFocus();
        QCOMPARE(*status, (QStringList{QStringLiteral("Szállító nevének megadása !"),
                                       QStringLiteral("Megadott adatok tárolása !"),
                                       QStringLiteral("Szállító nevének megadása !"), QString()}));
        status->clear();

        // An empty hint removes tooltip and status text.
        setHint(d.store, QString());
        QVERIFY(d.store->toolTip().isEmpty());
        hover(d.store);
        QVERIFY(status->isEmpty());
        setStatusHintSink({});
    }

private:
    static void hover(QWidget* w)
    {
        QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QCoreApplication::sendEvent(w, &e);
    }
    static void leave(QWidget* w)
    {
        QEvent e(QEvent::Leave);
        QCoreApplication::sendEvent(w, &e);
    }
};

int main(int argc, char** argv)
{
    vem::ui::GuardedApplication app(argc, argv);
    FocusAndHintsTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "focus_and_hints_test.moc"
