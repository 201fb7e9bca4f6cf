// One instance of everything: the forms, report layouts and the data module are created once,
// in a fixed order, kept until the application ends, and reached by type. Some are created
// before the data module, so bindings to table objects are made afterwards in bindAll().
#pragma once

#include <QObject>
#include <vector>

namespace vem::ui {

//! A form or layout whose bindings to table objects are made once every instance exists.
class Bindable {
public:
    virtual ~Bindable() = default;
    virtual void bind() = 0;
};

class FormRegistry {
public:
    FormRegistry() = default;
    ~FormRegistry();
    FormRegistry(const FormRegistry&) = delete;
    FormRegistry& operator=(const FormRegistry&) = delete;

    //! Creates an instance, keeps it (the registry owns it) and returns it.
    template <typename T, typename... Args>
    T* create(Args&&... args)
    {
        T* object = new T(std::forward<Args>(args)...);
        add(object);
        return object;
    }
    //! Keeps an instance created elsewhere; the registry owns it from now on.
    void add(QObject* object);

    //! The first instance of T, or null.
    template <typename T>
    T* find() const
    {
        for (QObject* o : m_objects)
            if (auto* t = dynamic_cast<T*>(o))
                return t;
        return nullptr;
    }
    //! The instance with that object name, or null.
    QObject* findByName(const QString& objectName) const;
    //! Runs bind() on every Bindable instance, in creation order.
    void bindAll();

    const std::vector<QObject*>& objects() const { return m_objects; }

    //! The application's registry (set by the application object once it exists), or null.
    static FormRegistry* current();
    static void setCurrent(FormRegistry* registry);

private:
    std::vector<QObject*> m_objects;
};

//! The application's instance of T, or null before it exists.
template <typename T>
T* form()
{
    FormRegistry* r = FormRegistry::current();
    return r ? r->find<T>() : nullptr;
}

//! The application's instance with that object name ("Form3"), or null.
inline QObject* formByName(const QString& objectName)
{
    FormRegistry* r = FormRegistry::current();
    return r ? r->findByName(objectName) : nullptr;
}

} // namespace vem::ui
