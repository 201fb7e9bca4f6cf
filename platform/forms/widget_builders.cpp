// Placing named controls.
#include "platform/forms/widget_builders.h"

#include "platform/forms/hints.h"

namespace vem::forms {

QLabel* addLabel(QWidget* parent, const QString& objectName, const QString& text, const QRect& geometry)
{
    // place() gives the label its parent, object name and geometry before the text is set.
    auto* label = place<QLabel>(parent, objectName, geometry);
    label->setText(text);
    return label;
}

QFrame* addRaisedPanel(QWidget* parent, const QString& objectName, const QRect& geometry)
{
    auto* panel = place<QFrame>(parent, objectName, geometry);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    return panel;
}

QPushButton* addButton(QWidget* parent, const QString& objectName, const QString& caption, const QRect& geometry,
                       const QString& hint)
{
    auto* button = place<QPushButton>(parent, objectName, geometry);
    button->setText(caption);
    // Neither auto-default nor default, so an Enter that an input passes on to the dialog never
    // presses this button.
    button->setAutoDefault(false);
    button->setDefault(false);
    // An empty hint leaves the button without one rather than setting an empty text.
    if (!hint.isEmpty())
        setHint(button, hint);
    return button;
}

} // namespace vem::forms
