// Controls of another window switched off while a caller shows it, and on again afterwards.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <initializer_list>

namespace vem::forms {

//! Disables the named children of `window` (those it has) until it goes out of scope, then
//! enables them again, also when the scope ends by an exception.
class DisabledControls {
public:
    DisabledControls(QObject* window, std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            if (auto* w = window->findChild<QWidget*>(QString::fromLatin1(name))) {
                w->setEnabled(false);
                m_controls << w;
            }
    }
    ~DisabledControls()
    {
        for (const QPointer<QWidget>& w : m_controls)
            if (w)
                w->setEnabled(true);
    }
    DisabledControls(const DisabledControls&) = delete;
    DisabledControls& operator=(const DisabledControls&) = delete;

private:
    QList<QPointer<QWidget>> m_controls;
};

} // namespace vem::forms
