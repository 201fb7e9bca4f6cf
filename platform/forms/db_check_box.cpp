// A data-aware check box.
#include "platform/forms/db_check_box.h"

#include "platform/db/table.h"
#include "platform/ui/exceptions.h"

namespace vem::forms {

DbCheckBox::DbCheckBox(const QString& text, QWidget* parent)
    : QCheckBox(text, parent), m_link(this)
{
    m_link.read = [this] { showField(); };
    m_link.write = [this] {
        m_link.table()->setValue(m_link.fieldName(), isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
    };
}

void DbCheckBox::showField()
{
    const bool on = m_link.column()
        && m_link.table()->asString(m_link.fieldName()).compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0;
    setChecked(on);
}

void DbCheckBox::nextCheckState()
{
    // The edit reads the row again, so the click turns what is stored now.
    if (!m_link.startEdit())
        return;
    QCheckBox::nextCheckState();
    m_link.setModified();
    if (!vem::ui::runGuarded(this, [this] { m_link.commit(); }))
        m_link.reset();
}

} // namespace vem::forms
