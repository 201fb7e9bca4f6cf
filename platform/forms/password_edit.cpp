// Password edits.
#include "platform/forms/password_edit.h"

#include <QApplication>
#include <QLineEdit>
#include <QProxyStyle>
#include <QStyleFactory>

namespace vem::forms {

namespace {

// The application's style, but with "*" as the password character (most styles use a dot).
class StarMaskStyle : public QProxyStyle {
public:
    explicit StarMaskStyle(QObject* owner) : QProxyStyle(QStyleFactory::create(QApplication::style()->name()))
    {
        setParent(owner);
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* returned) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        if (hint == SH_LineEdit_PasswordMaskDelay)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

} // namespace

void showAsStars(QLineEdit* edit)
{
    edit->setStyle(new StarMaskStyle(edit));
    edit->setEchoMode(QLineEdit::Password);
}

} // namespace vem::forms
