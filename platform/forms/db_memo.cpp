// A data-aware memo.
#include "platform/forms/db_memo.h"

#include "platform/db/table.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTextDocument>

namespace vem::forms {

QString memoText(const QPlainTextEdit& memo)
{
    // toRawText() keeps no-break spaces; paragraph and line separators are turned into "\n" here.
    QString text = memo.document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

QString memoFieldText(const QPlainTextEdit& memo)
{
    QString text = memoText(memo);
    // Example: "a\nb" becomes "a\r\nb".
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

QString memoLinesText(const QPlainTextEdit& memo)
{
    // A last line break ends the last line rather than starting an empty one.
    const QString text = memoText(memo);
    // Examples: "a\nb" gives "a\r\nb\r\n", "a\n" gives "a\r\n", and an empty memo gives the empty
    // string.
    return text.isEmpty() || text.endsWith(u'\n') ? memoFieldText(memo) : memoFieldText(memo) + QStringLiteral("\r\n");
}

DbMemo::DbMemo(QWidget* parent)
    : QPlainTextEdit(parent), m_link(this)
{
    // Tab moves the focus on rather than inserting a tab character into the text.
    setTabChangesFocus(true);
    m_link.read = [this] { showField(); };
    m_link.write = [this] { m_link.table()->setValue(m_link.fieldName(), fieldText()); };
    connect(this, &QPlainTextEdit::textChanged, this, &DbMemo::userEdited);
}

QString DbMemo::fieldText() const
{
    return memoFieldText(*this);
}

void DbMemo::showField()
{
    QString text = m_link.column() ? m_link.table()->asString(m_link.fieldName()) : QString();
    // CR LF and lone CR both become "\n", e.g. "a\r\nb\rc" gives "a\nb\nc", so the field compares
    // equal with memoText().
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    if (text == memoText(*this))
        return; // keeps the caret for the key that started the edit
    // m_showing makes userEdited() ignore the textChanged signal that setPlainText() emits.
    m_showing = true;
    setPlainText(text);
    m_showing = false;
}

void DbMemo::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && m_link.isModified()) {
        m_link.reset();
        event->accept();
        return;
    }
    const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // When the edit is refused, the key is swallowed so the text cannot change; Return and Enter
    // count as changing keys.
    if (!isReadOnly() && (lineBreak || FieldLink::changesText(event)) && !m_link.startEdit()) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void DbMemo::userEdited()
{
    if (m_showing)
        return;
    if (!m_link.isEditing()) {
        // A change made without such a key is read before startEdit() and put back after it, so
        // anything the edit start shows does not replace it.
        const QString typed = memoText(*this);
        if (!m_link.startEdit()) {
            m_link.reset();
            return;
        }
        m_showing = true;
        setPlainText(typed);
        m_showing = false;
    }
    m_link.setModified();
}

void DbMemo::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    // The base handler runs first; the link then writes the text or leaves it, depending on how
    // the focus was lost.
    m_link.commitOnFocusOut(event);
}

} // namespace vem::forms
