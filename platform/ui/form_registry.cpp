// The form registry.
#include "platform/ui/form_registry.h"

namespace vem::ui {

namespace {
// Null until setCurrent runs; a registry's destructor resets it only when that registry is the one
// set.
FormRegistry* currentRegistry = nullptr;
}

FormRegistry* FormRegistry::current()
{
    return currentRegistry;
}

void FormRegistry::setCurrent(FormRegistry* registry)
{
    currentRegistry = registry;
}

FormRegistry::~FormRegistry()
{
    // Destroying a registry that is not current leaves current() unchanged.
    if (currentRegistry == this)
        currentRegistry = nullptr;
    // Later instances may refer to earlier ones; release them in reverse order.
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it)
        delete *it;
}

void FormRegistry::add(QObject* object)
{
    m_objects.push_back(object);
}

QObject* FormRegistry::findByName(const QString& objectName) const
{
    // Searches in creation order, so when two instances share a name the earliest added is
    // returned.
    for (QObject* o : m_objects)
        if (o->objectName() == objectName)
            return o;
    return nullptr;
}

void FormRegistry::bindAll()
{
    // dynamic_cast yields null for instances that are not Bindable, which are skipped.
    for (QObject* o : m_objects)
        if (auto* b = dynamic_cast<Bindable*>(o))
            b->bind();
}

} // namespace vem::ui
