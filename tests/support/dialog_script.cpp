// Message and modal scripts for dialog tests.
#include "tests/support/dialog_script.h"

#include <QCoreApplication>

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTimer>

namespace vem::test {

using vem::ui::Answer;
using vem::ui::Message;

void doubleClickView(QAbstractItemView* view)
{
    const QModelIndex current = view->currentIndex();
    // The current row's centre, or the viewport's centre when no index is current.
    const QPoint at = current.isValid() ? view->visualRect(current).center() : view->viewport()->rect().center();
    // On failure QVERIFY returns from this function, so no click lands outside the viewport.
    QVERIFY(view->viewport()->rect().contains(at));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

void failOnUnscriptedDialogs()
{
    // The failure is recorded, but an answer is still returned so the program goes on: No for a
    // Yes/No box, OK otherwise.
    vem::ui::Messages::setPresenter([](const Message& m) {
        QTest::qFail(qPrintable(QStringLiteral("unscripted message: \"%1\" / \"%2\"").arg(m.caption, m.text)), __FILE__, __LINE__);
        return m.buttons == vem::ui::Buttons::YesNo ? Answer::No : Answer::Ok;
    });
    vem::ui::setModalRunner([](QDialog* d) {
        QTest::qFail(qPrintable(QStringLiteral("unscripted dialog: %1 \"%2\"").arg(d->objectName(), d->windowTitle())), __FILE__, __LINE__);
        return int(QDialog::Rejected);
    });
}

MessageScript::MessageScript()
    : m_previous(vem::ui::Messages::presenter())
{
    // The presenter captures `this`. The destructor puts the previous one back, so nested scripts
    // must end in reverse order.
    vem::ui::Messages::setPresenter([this](const Message& m) { return present(m); });
}

MessageScript::~MessageScript()
{
    vem::ui::Messages::setPresenter(m_previous);
}

MessageScript& MessageScript::expect(const QString& caption, const QString& text, Answer answer)
{
    // The buttons come from the answer: Ok expects an OK box, Yes or No expects a Yes/No box.
    // False marks a box, not a plain window.
    m_expected.append({Message{caption, text, answer == Answer::Ok ? vem::ui::Buttons::Ok : vem::ui::Buttons::YesNo, false}, answer});
    return *this;
}

MessageScript& MessageScript::expectPlain(const QString& text)
{
    m_expected.append({Message{QString(), text, vem::ui::Buttons::Ok, true}, Answer::Ok});
    return *this;
}

MessageScript& MessageScript::whileShown(std::function<void(QMessageBox*)> observer)
{
    // Attaches to the message expected last, so it must follow an expect() or expectPlain().
    Q_ASSERT(!m_expected.isEmpty());
    m_expected.last().whileShown = std::move(observer);
    return *this;
}

Answer MessageScript::showAndAnswer(const Message& m, const Expected& e)
{
    const QString button = e.answer == Answer::Yes ? QStringLiteral("Igen")
                           : e.answer == Answer::No ? QStringLiteral("Nem")
                                                    : QStringLiteral("OK");
    bool observed = false;
    // The zero timer fires inside the box's own event loop once showBox enters it. The box is the
    // active modal widget, or else any visible top-level QMessageBox.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!box && w->isVisible())
                box = qobject_cast<QMessageBox*>(w);
        if (!box)
            return;
        observed = true;
        e.whileShown(box);
        for (QAbstractButton* b : box->buttons())
            if (b->text() == button)
                b->click();
        // No button carried the expected text, so the box is closed anyway to let showBox return.
        // Its answer then differs and is reported below.
        if (box->isVisible())
            box->done(0); // no such button: the mismatch is reported below
    });
    // While this is above zero, a present() re-entered from the box's event loop counts as a
    // second box.
    ++m_shown;
    const Answer answer = vem::ui::Messages::showBox(m);
    --m_shown;
    if (!observed) {
        m_problems << QStringLiteral("the box of \"%1\" was not found while it was up").arg(m.text);
        QTest::qFail(qPrintable(m_problems.last()), __FILE__, __LINE__);
    } else if (answer != e.answer) {
        m_problems << QStringLiteral("the box of \"%1\" has no button \"%2\"").arg(m.text, button);
        QTest::qFail(qPrintable(m_problems.last()), __FILE__, __LINE__);
    }
    // The script's answer is returned whatever the box gave, so the program follows the script.
    return e.answer;
}

Answer MessageScript::present(const Message& m)
{
    // Every message is recorded, unexpected and mismatched ones included.
    m_seen << m;
    const QString shown = QStringLiteral("%1 \"%2\" / \"%3\"").arg(m.plain ? QStringLiteral("plain") : QStringLiteral("box"), m.caption, m.text);
    if (m_shown > 0) {
        // Shown from the event loop that a box's own lets in: two boxes at once.
        m_problems << QStringLiteral("shown over another box: ") + shown;
        QTest::qFail(qPrintable(m_problems.last()), __FILE__, __LINE__);
    }
    if (m_expected.isEmpty()) {
        m_problems << QStringLiteral("unexpected message: ") + shown;
        QTest::qFail(qPrintable(m_problems.last()), __FILE__, __LINE__);
        return m.buttons == vem::ui::Buttons::YesNo ? Answer::No : Answer::Ok;
    }
    const Expected e = m_expected.takeFirst();
    // A plain message matches any caption. The kind of answer must fit the buttons, so expect("C",
    // "T", Answer::Yes) fails against an OK-only box with the same caption and text.
    const bool same = e.message.plain == m.plain && e.message.text == m.text && (m.plain || e.message.caption == m.caption)
                      && (e.answer == Answer::Ok) == (m.buttons == vem::ui::Buttons::Ok);
    if (!same) {
        m_problems << QStringLiteral("expected %1 \"%2\" / \"%3\", got %4")
                          .arg(e.message.plain ? QStringLiteral("plain") : QStringLiteral("box"), e.message.caption, e.message.text, shown);
        QTest::qFail(qPrintable(m_problems.last()), __FILE__, __LINE__);
        // A mismatch still uses up that expectation and answers with its answer, so later
        // expectations stay aligned.
        return e.answer;
    }
    if (e.whileShown)
        return showAndAnswer(m, e);
    return e.answer;
}

bool MessageScript::verify(QString* why) const
{
    // A box the program shows from the event loop right after the step (a lost connection's
    // warning) counts as the step's.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QStringList problems = m_problems;
    // Each expectation left over is a message that never came.
    for (const Expected& e : m_expected)
        problems << QStringLiteral("message never shown: \"%1\" / \"%2\"").arg(e.message.caption, e.message.text);
    *why = problems.join(u'\n');
    return problems.isEmpty();
}

ModalScript::ModalScript()
    : m_previous(vem::ui::modalRunner())
{
    vem::ui::setModalRunner([this](QDialog* d) { return run(d); });
}

ModalScript::~ModalScript()
{
    vem::ui::setModalRunner(m_previous);
}

ModalScript& ModalScript::expect(const QString& objectName, Player player)
{
    m_expected.append({objectName, std::move(player)});
    return *this;
}

ModalScript& ModalScript::beforeShow(Player observer)
{
    m_beforeShow = std::move(observer);
    return *this;
}

int ModalScript::run(QDialog* dialog)
{
    // Runs before show(), so the dialog's own show handler has not yet changed what the opener
    // set.
    if (m_beforeShow)
        m_beforeShow(dialog);
    // Reset to 0 so that a dialog the player closes without accepting returns 0.
    dialog->setResult(0);
    dialog->show();
    QCoreApplication::processEvents();
    // Dialogs are matched in order, by object name against the first expectation only.
    if (m_expected.isEmpty() || m_expected.first().first != dialog->objectName()) {
        m_problems << QStringLiteral("unexpected dialog: %1 \"%2\"").arg(dialog->objectName(), dialog->windowTitle());
        QTest::qFail(qPrintable(m_problems.last()), __FILE__, __LINE__);
        dialog->reject();
        return dialog->result();
    }
    const Player player = m_expected.takeFirst().second;
    player(dialog);
    // A dialog the player left open is rejected, so it closes and the caller gets a result.
    if (dialog->isVisible())
        dialog->reject();
    // Lets the close and any handlers it triggers run before the result is read.
    QCoreApplication::processEvents();
    return dialog->result();
}

bool ModalScript::verify(QString* why) const
{
    QStringList problems = m_problems;
    for (const auto& e : m_expected)
        problems << QStringLiteral("dialog never shown: ") + e.first;
    *why = problems.join(u'\n');
    return problems.isEmpty();
}

void saveLayoutShot(QWidget& window, const QString& name)
{
    // When the variable is unset or empty, no picture is saved. Otherwise it goes to name + ".png"
    // in that folder.
    const QString folder = qEnvironmentVariable("VEMSOR_LAYOUT_SHOTS");
    if (!folder.isEmpty())
        window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace vem::test
