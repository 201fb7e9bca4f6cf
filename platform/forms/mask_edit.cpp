// A line edit with an edit mask of fixed places.
#include "platform/forms/mask_edit.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>

namespace vem::forms {

namespace {
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// QLineEdit's own limit, put back when the mask is taken away.
constexpr int plainMaxLength = 32767;
} // namespace

MaskEdit::MaskEdit(QWidget* parent)
    : QLineEdit(parent)
{
    // Whatever changes the text behind our back (QLineEdit's own setText() or clear() called
    // through a base pointer, a drop) is placed into the mask again.
    connect(this, &QLineEdit::textChanged, this, &MaskEdit::foreignChange);
}

MaskEdit::MaskEdit(const QString& editMask, QWidget* parent)
    : MaskEdit(parent)
{
    setEditMask(editMask);
}

// The current value is read through text() under the old mask before m_format changes, so the
// saved text of the old layout is placed into the new one by the setText() at the end.
void MaskEdit::setEditMask(const QString& editMask)
{
    const QString value = text();
    m_mask = editMask;
    const QStringList fields = editMask.split(u';');
    m_format = fields.value(0);
    // SAVE keeps the literals when the field is missing; only exactly "0" drops them.
    m_saveLiterals = fields.size() < 2 || fields[1] != u"0";
    // Only the first character of BLANK counts; an empty or missing field gives a space.
    m_blank = fields.size() > 2 && !fields[2].isEmpty() ? fields[2][0] : QChar(u' ');
    m_places.assign(size_t(m_format.size()), false);
    for (int i = 0; i < m_format.size(); ++i)
        m_places[size_t(i)] = m_format[i] == u'9';
    // While masked, drops are refused, so text can only come in through the typing paths that type
    // over places.
    setAcceptDrops(!isMasked());
    // A maximum length of the FORMAT's size keeps QLineEdit at one character per position; the
    // plain limit comes back when the mask is removed.
    setMaxLength(isMasked() ? int(m_format.size()) : plainMaxLength);
    setText(value);
}

// With "99:99;1;_" and "12:3_" shown this reads "12:3 "; with SAVE "0" it reads "123 ".
QString MaskEdit::text() const
{
    return isMasked() ? saved(m_shown, 0, int(m_shown.size())) : QLineEdit::text();
}

void MaskEdit::setText(const QString& text)
{
    if (!isMasked()) {
        QLineEdit::setText(text);
        return;
    }
    show(placed(text), 0);
}

// ---- layout ----

int MaskEdit::nextPlace(int from) const
{
    // A negative `from` starts at position 0; in "99:99", nextPlace(2) is 3 and nextPlace(5) is
    // -1.
    for (int i = std::max(from, 0); i < m_format.size(); ++i)
        if (isPlace(i))
            return i;
    return -1;
}

int MaskEdit::previousPlace(int before) const
{
    // Searches strictly before `before`, clamped to the FORMAT's size: in "99:99",
    // previousPlace(3) is 1 and previousPlace(0) is -1.
    for (int i = std::min(before, int(m_format.size())) - 1; i >= 0; --i)
        if (isPlace(i))
            return i;
    return -1;
}

// `next` moves past a literal position only when literals are saved, so any text() result sets
// back the same value. With "99:99;1;_", "1234" gives "12:4_": the "3" is skipped at the ":"
// position.
QString MaskEdit::placed(const QString& text) const
{
    QString shown = m_format;
    int next = 0; // the character of `text` for the next position (or place, without literals)
    for (int i = 0; i < m_format.size(); ++i) {
        if (!isPlace(i)) {
            if (m_saveLiterals)
                ++next;
            continue;
        }
        // Past the end of `text` a null QChar stands in, which is no digit, so the place is left
        // blank.
        const QChar c = next < text.size() ? text[next] : QChar();
        shown[i] = isDigit(c) ? c : m_blank;
        ++next;
    }
    return shown;
}

// A place holding the BLANK character reads as a space; a literal is written only when literals
// are saved.
QString MaskEdit::saved(const QString& shown, int from, int to) const
{
    QString out;
    for (int i = from; i < to; ++i) {
        if (isPlace(i))
            out += shown[i] == m_blank ? QChar(u' ') : shown[i];
        else if (m_saveLiterals)
            out += shown[i];
    }
    return out;
}

void MaskEdit::show(const QString& shown, int caret)
{
    // m_shown is set before QLineEdit::setText(), so the textChanged it raises finds shownNow
    // equal to m_shown and foreignChange() leaves it alone.
    m_shown = shown;
    if (QLineEdit::text() != shown)
        QLineEdit::setText(shown);
    setCursorPosition(caret);
}

void MaskEdit::foreignChange(const QString& shownNow)
{
    // A change made during QLineEdit's own key handling is left to keyPressEvent(), which puts
    // m_shown back afterwards.
    if (isMasked() && !m_inBaseKey && shownNow != m_shown)
        setText(shownNow);
}

// ---- typing ----

void MaskEdit::clearRange(QString& shown, int from, int to) const
{
    // Only places are emptied; literals in the range stay.
    for (int i = from; i < to; ++i)
        if (isPlace(i))
            shown[i] = m_blank;
}

bool MaskEdit::accepts(const QString& shown, QChar c, int caret) const
{
    // Works on a copy, and the caret goes in by value, so neither the shown text nor the caret
    // changes.
    QString probe = shown;
    return typeInto(probe, c, caret);
}

bool MaskEdit::typeInto(QString& shown, QChar c, int& caret) const
{
    // A space types the BLANK character into the next place, emptying it like a digit would fill
    // it.
    if (isDigit(c) || c == u' ') {
        const int p = nextPlace(caret);
        if (p < 0)
            return false;
        shown[p] = c == u' ' ? m_blank : c;
        caret = p + 1;
        return true;
    }
    // In "999999999,99" a "," typed at caret 2 moves the caret to 10 and changes no place.
    for (int i = caret; i < m_format.size(); ++i) {
        if (!isPlace(i) && m_format[i] == c) {
            caret = i + 1;
            return true;
        }
    }
    return false;
}

void MaskEdit::typeText(const QString& typed)
{
    QString shown = m_shown;
    int caret = cursorPosition();
    if (hasSelectedText()) {
        // The selection goes only when something of the typed text is taken.
        const int start = selectionStart();
        const int end = selectionEnd();
        QString emptied = shown;
        clearRange(emptied, start, end);
        bool any = false;
        // Each character is checked alone against the emptied text at the selection start.
        for (QChar c : typed)
            any = any || accepts(emptied, c, start);
        if (!any)
            return;
        shown = emptied;
        caret = start;
    }
    // Refused characters change neither `shown` nor the caret, so they are just skipped.
    for (QChar c : typed)
        typeInto(shown, c, caret);
    show(shown, caret);
}

void MaskEdit::eraseSelection()
{
    if (!hasSelectedText())
        return;
    const int start = selectionStart();
    QString shown = m_shown;
    clearRange(shown, start, selectionEnd());
    show(shown, start);
}

void MaskEdit::backspaceKey()
{
    if (hasSelectedText())
        return eraseSelection();
    // In "99:99" with the caret at 3, place 1 is emptied and the caret moves to 1, over the ":".
    const int p = previousPlace(cursorPosition());
    if (p < 0)
        return;
    QString shown = m_shown;
    shown[p] = m_blank;
    show(shown, p);
}

void MaskEdit::deleteKey()
{
    if (hasSelectedText())
        return eraseSelection();
    const int caret = cursorPosition();
    // In "99:99" with the caret at 2, place 3 is emptied and the caret moves to 4.
    const int p = nextPlace(caret);
    if (p < 0)
        return;
    QString shown = m_shown;
    shown[p] = m_blank;
    show(shown, p + 1);
}

void MaskEdit::copySelection() const
{
    // The saved form of the selection is copied, and nothing in the password echo modes.
    if (hasSelectedText() && echoMode() == Normal)
        QGuiApplication::clipboard()->setText(saved(m_shown, selectionStart(), selectionEnd()));
}

void MaskEdit::cutSelection()
{
    if (!hasSelectedText() || isReadOnly())
        return;
    copySelection();
    eraseSelection();
}

void MaskEdit::pasteClipboard()
{
    if (!isReadOnly())
        typeText(QGuiApplication::clipboard()->text());
}

// ---- events ----

void MaskEdit::keyPressEvent(QKeyEvent* event)
{
    if (!isMasked())
        return QLineEdit::keyPressEvent(event);
    // Accepted at once, so a refused key does not reach the parent.
    event->accept();
    if (event == QKeySequence::Copy)
        return copySelection();
    if (event == QKeySequence::Cut)
        return cutSelection();
    if (event == QKeySequence::Paste)
        return pasteClipboard();
    if (event == QKeySequence::Undo || event == QKeySequence::Redo)
        return; // the undo stack of QLineEdit would put back texts of another layout
    if (!isReadOnly()) {
        if (event->key() == Qt::Key_Backspace)
            return backspaceKey();
        if (event->key() == Qt::Key_Delete)
            return deleteKey();
        const Qt::KeyboardModifiers mods = event->modifiers();
        // Ctrl or Meta, or Alt without Ctrl, marks a shortcut; Alt with Ctrl counts as typing, so
        // characters entered that way still reach typeText().
        const bool command = (mods & (Qt::ControlModifier | Qt::MetaModifier))
                             || ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier));
        const QString typed = event->text();
        // isPrint() keeps control characters (Enter, Tab, Escape) out of typeText().
        if (!command && !typed.isEmpty() && typed[0].isPrint())
            return typeText(typed);
    }
    // Moving keys, Enter, Escape, Tab: QLineEdit's own handling. An editing key that gets
    // this far (a platform's delete-to-end) is undone rather than placed.
    m_inBaseKey = true;
    QLineEdit::keyPressEvent(event);
    m_inBaseKey = false;
    // The caret is clamped to the shown length when the base handling's change is undone.
    if (QLineEdit::text() != m_shown)
        show(m_shown, std::min(cursorPosition(), int(m_shown.size())));
}

void MaskEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (!isMasked())
        return QLineEdit::inputMethodEvent(event);
    // Only the committed string is typed; a composition still in progress is not shown.
    if (!event->commitString().isEmpty() && !isReadOnly())
        typeText(event->commitString());
    event->accept();
}

void MaskEdit::contextMenuEvent(QContextMenuEvent* event)
{
    if (!isMasked())
        return QLineEdit::contextMenuEvent(event);
    // QLineEdit's own menu edits the text directly; this one goes through the places.
    QMenu menu(this);
    const bool selected = hasSelectedText();
    const bool editable = !isReadOnly();
    menu.addAction(QStringLiteral("Kivágás"), this, &MaskEdit::cutSelection)->setEnabled(selected && editable);
    menu.addAction(QStringLiteral("Másolás"), this, &MaskEdit::copySelection)->setEnabled(selected);
    menu.addAction(QStringLiteral("Beillesztés"), this, &MaskEdit::pasteClipboard)
        ->setEnabled(editable && !QGuiApplication::clipboard()->text().isEmpty());
    menu.addAction(QStringLiteral("Törlés"), this, &MaskEdit::eraseSelection)->setEnabled(selected && editable);
    menu.addSeparator();
    // Selecting all changes no text, so QLineEdit's own slot is used.
    menu.addAction(QStringLiteral("Az összes kijelölése"), this, &QLineEdit::selectAll);
    menu.exec(event->globalPos());
    event->accept();
}

} // namespace vem::forms
