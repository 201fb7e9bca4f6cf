// Date pickers.
#include "platform/forms/date_picker.h"

#include "platform/forms/widget_builders.h"

#include <QDateEdit>

namespace vem::forms {

QDateEdit* addDatePicker(QWidget* parent, const QString& objectName, const QRect& geometry)
{
    auto* picker = place<QDateEdit>(parent, objectName, geometry);
    picker->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
    picker->setCalendarPopup(true);
    return picker;
}

} // namespace vem::forms
