// Playing the user's part in dialog tests: the messages a test expects with their answers, and
// the modal dialogs it expects with what the user does in them.
#pragma once

#include "platform/ui/messages.h"
#include "platform/ui/modal.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QList>
#include <QMessageBox>
#include <QTest>
#include <functional>

namespace vem::test {

//! A mouse double click of the left button in `view`'s viewport, as the user's: on its current
//! row, or in the middle of the viewport when it has none.
void doubleClickView(QAbstractItemView* view);

//! For test programs: from now on a message box or modal dialog that no script expects fails
//! the running test at once (answered "Nem"/"OK", or rejected) instead of waiting for a user
//! who is not there.
void failOnUnscriptedDialogs();

//! While alive, every message box is checked against the expected ones, in order. A message
//! the script does not expect fails the test with its caption and text (answered "Nem"/"OK"),
//! and so does one shown while a box of the script is up (whileShown): never two at once.
class MessageScript {
public:
    MessageScript();
    ~MessageScript();
    MessageScript(const MessageScript&) = delete;
    MessageScript& operator=(const MessageScript&) = delete;

    MessageScript& expect(const QString& caption, const QString& text, vem::ui::Answer answer = vem::ui::Answer::Ok);
    //! An expected plain message window (any caption).
    MessageScript& expectPlain(const QString& text);
    //! The message expected last is shown as the real message box: `observer` runs while it is
    //! up, then the script presses the button of the expected answer.
    MessageScript& whileShown(std::function<void(QMessageBox*)> observer);
    //! True when every expected message came and nothing else; otherwise says what differed.
    bool verify(QString* why) const;
    const QList<vem::ui::Message>& seen() const { return m_seen; }

private:
    struct Expected {
        vem::ui::Message message;
        vem::ui::Answer answer;
        std::function<void(QMessageBox*)> whileShown;
    };
    vem::ui::Answer showAndAnswer(const vem::ui::Message& m, const Expected& e);
    vem::ui::Answer present(const vem::ui::Message& m);
    QList<Expected> m_expected;
    QList<vem::ui::Message> m_seen;
    int m_shown = 0; // boxes up now (whileShown): one shown meanwhile is a second box at once
    vem::ui::Messages::Presenter m_previous;
    QStringList m_problems;
};

//! While alive, every modal dialog is shown (not executed) and handed to the next expected
//! player, which drives its controls; the dialog's result is returned to the caller. A dialog
//! the script does not expect fails the test and is rejected.
class ModalScript {
public:
    using Player = std::function<void(QDialog*)>;
    ModalScript();
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    ModalScript& expect(const QString& objectName, Player player);
    //! Called with every dialog before it is shown, so before its own show handler runs (to see
    //! what the opener left, not what the dialog does when it appears).
    ModalScript& beforeShow(Player observer);
    bool verify(QString* why) const;

private:
    int run(QDialog* dialog);
    QList<std::pair<QString, Player>> m_expected;
    QStringList m_problems;
    vem::ui::ModalRunner m_previous;
    Player m_beforeShow;
};

//! A picture of `window` for a look, in the folder VEMSOR_LAYOUT_SHOTS names; none without one
//! (runs side by side must not share a file).
void saveLayoutShot(QWidget& window, const QString& name);

} // namespace vem::test

#define VEM_VERIFY_SCRIPT(script)                                                                \
    do {                                                                                         \
        QString vemScriptWhy_;                                                                   \
        QVERIFY2((script).verify(&vemScriptWhy_), qPrintable(vemScriptWhy_));                    \
    } while (false)
