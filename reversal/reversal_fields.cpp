// The reversal dialogs' building blocks.
#include "reversal/reversal_fields.h"

#include "platform/forms/widget_builders.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>

namespace vem::reversal {

QLineEdit* addCaptionedEdit(QWidget* parent, const QString& name, const QString& caption, const QRect& geometry,
                            int maxLength)
{
    vem::forms::addLabel(parent, name + QStringLiteral("Label"), caption,
                         QRect(geometry.x(), geometry.y() - 17, geometry.width() + 6, 15));
    auto* edit = vem::forms::place<QLineEdit>(parent, name, geometry);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    else
        edit->setReadOnly(true);
    return edit;
}

void tint(QWidget* edit, const QColor& color)
{
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, color);
    edit->setPalette(p);
}

void embolden(QWidget* edit)
{
    QFont f = edit->font();
    f.setBold(true);
    edit->setFont(f);
}

} // namespace vem::reversal
