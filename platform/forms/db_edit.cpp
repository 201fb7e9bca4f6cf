// A data-aware line edit.
#include "platform/forms/db_edit.h"

#include "platform/db/table.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace vem::forms {

DbEdit::DbEdit(QWidget* parent)
    : QLineEdit(parent), m_link(this)
{
    m_link.read = [this] { showField(); };
    m_link.write = [this] { writeField(); };
    connect(this, &QLineEdit::textEdited, this, &DbEdit::userEdited);
}

void DbEdit::showField()
{
    const vem::db::Column* column = m_link.column();
    const int longest = column && column->type == vem::db::ColumnType::Char && column->width > 0 ? column->width : 32767;
    if (maxLength() != longest)
        setMaxLength(longest); // which sets the text again
    // The same text again keeps the caret: the edit that a key starts reads the row again
    // before the key lands where the caret was.
    const QString value = column ? m_link.table()->asString(m_link.fieldName()) : QString();
    if (value != text())
        setText(value);
    setModified(false);
}

void DbEdit::writeField()
{
    vem::db::Table* table = m_link.table();
    const vem::db::Column* column = m_link.column();
    if (!column)
        return;
    if (text().isEmpty() && !column->isText())
        table->setNull(m_link.fieldName());
    else
        table->setValue(m_link.fieldName(), text());
}

void DbEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && m_link.isModified()) {
        m_link.reset();
        selectAll();
        event->accept();
        return;
    }
    if (!isReadOnly() && FieldLink::changesText(event)) {
        // The row is locked and read again before the key lands on its current text.
        if (!m_link.startEdit()) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void DbEdit::userEdited()
{
    // Changes that come without a key (a paste from the context menu, a drop).
    if (!m_link.isEditing()) {
        const QString typed = text();
        if (!m_link.startEdit()) {
            m_link.reset();
            return;
        }
        setText(typed);
    }
    m_link.setModified();
}

void DbEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    m_link.commitOnFocusOut(event);
}

} // namespace vem::forms
