// A data-aware label.
#include "platform/forms/db_text.h"

#include "platform/db/table.h"

namespace vem::forms {

DbText::DbText(QWidget* parent)
    : QLabel(parent), m_link(this)
{
    // Plain text, so markup in a field value is shown literally rather than rendered.
    setTextFormat(Qt::PlainText);
    m_link.setReadOnly(true);
    // column() is null when inactive, unbound or the field is unknown, giving empty text.
    m_link.read = [this] { setText(m_link.column() ? m_link.table()->asString(m_link.fieldName()) : QString()); };
}

} // namespace vem::forms
