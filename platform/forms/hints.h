// Hints of the controls: a short one as the tooltip, a long one on the main window's status bar.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace vem::forms {

//! The two halves of a hint text "short|long", split at the first "|" and not trimmed. Without
//! a "|" both are the whole text; "Első|" has an empty long hint, "|Első rekord !" an empty
//! short one.
struct Hint {
    QString shortHint;
    QString longHint;
};
Hint splitHint(const QString& text);

//! Gives `control` the hint `text`: the short half becomes its tooltip (none when empty); the
//! long half goes to the status sink when the mouse enters the control or the control takes
//! the focus, and is taken back (the sink gets an empty text) when the mouse leaves or the
//! focus goes, unless the control still has the focus or the mouse (leaving with the focus
//! elsewhere shows the focused control's long hint, or empty). Setting it again replaces the
//! hint; an empty text removes it.
void setHint(QWidget* control, const QString& text);
//! The whole hint text last given to `control` by setHint (empty for none).
QString hintOf(const QWidget* control);

using StatusHintSink = std::function<void(const QString& longHint)>;
//! Where long hints go (the main window's first status panel); an empty function drops them.
void setStatusHintSink(StatusHintSink sink);

} // namespace vem::forms
