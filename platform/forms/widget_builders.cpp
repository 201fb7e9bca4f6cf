// Placing named controls.
#include "platform/forms/widget_builders.h"

#include "platform/forms/hints.h"

namespace vem::forms {

QLabel* addLabel(QWidget* parent, const QString& objectName, const QString& text, const QRect& geometry)
{
    auto* label = place<QLabel>(parent, objectName, geometry);
    label->setText(text);
    return label;
}

QPushButton* addButton(QWidget* parent, const QString& objectName, const QString& caption, const QRect& geometry,
                       const QString& hint)
{
    auto* button = place<QPushButton>(parent, objectName, geometry);
    button->setText(caption);
    button->setAutoDefault(false);
    button->setDefault(false);
    if (!hint.isEmpty())
        setHint(button, hint);
    return button;
}

} // namespace vem::forms
