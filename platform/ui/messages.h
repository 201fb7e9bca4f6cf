// Message boxes: modal, without an icon, with the buttons "OK", "Igen" and "Nem". Every message
// goes through Messages::show(), which tests replace with a script of expected messages.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace vem::ui {

enum class Buttons { Ok, YesNo };
enum class Answer { Ok, Yes, No };

struct Message {
    QString caption;
    QString text;
    Buttons buttons = Buttons::Ok;
    bool plain = false; //!< the plain message window (centred, the application's title)
    bool noByDefault = false; //!< Enter answers "Nem": the question would delete data
};

//! The title of the plain message window, the program's name; the application's name until set.
void setApplicationTitle(const QString& title);
QString applicationTitle();

class Messages {
public:
    using Presenter = std::function<Answer(const Message&)>;
    //! Shows the message modally and returns the button pressed.
    static Answer show(const Message& message);
    //! The real message box, whatever presenter is installed (for tests that look at the box).
    static Answer showBox(const Message& message);
    //! Replaces the presenter (tests); an empty function puts the real message boxes back.
    static void setPresenter(Presenter presenter);
    static Presenter presenter();
    //! True while a message is up (its box's own loop runs events meanwhile).
    static bool isShowing();
};

//! Caption "Hiba történt:", OK.
void ShowErrorBox(const QString& text);
//! Caption "Figyelem:", OK.
void ShowWarningBox(const QString& text);
//! A refusal that names an input: the box, then the focus back on `field` for the correction.
void ShowErrorBox(const QString& text, QWidget* field);
void ShowWarningBox(const QString& text, QWidget* field);
//! Yes and no buttons; true on yes. Enter answers "Igen".
bool AskYesNoBox(const QString& text, const QString& caption = QStringLiteral("Figyelem:"));
//! A question whose "Igen" deletes data: Enter answers "Nem", so one stray key deletes nothing.
bool AskDeleteYesNoBox(const QString& text, const QString& caption);
//! "Hiba történt !!!" under the caption of the step that failed ("Termék keresés:"); nothing
//! when called while handling a lost connection that the connection tells itself. Called while
//! handling another user's lock (DbError::isLockConflict), the lock is named instead: the
//! failure goes to the exception routing (handleException), which words it as it words every
//! failure it is handed and tells it once in the step.
void ShowDatabaseErrorBox(const QString& stepCaption);
//! The plain message window with an OK button.
void ShowMessage(const QString& text);
//! A message box under any caption, with an OK button.
void ShowMessageBox(const QString& caption, const QString& text);
//! A refusal under any caption that names an input: the box, then the focus back on `field`.
void ShowMessageBox(const QString& caption, const QString& text, QWidget* field);

} // namespace vem::ui
