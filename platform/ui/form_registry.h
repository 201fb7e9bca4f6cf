// One instance of everything: the forms, report layouts and the data module are created once,
// in a fixed order, kept until the application ends, and reached by type. Some are created
// before the data module, so bindings to table objects are made afterwards in bindAll().
#pragma once

#include <QDialog>
#include <QObject>
#include <QStringList>
#include <vector>

namespace vem::ui {

//! A form or layout whose bindings to table objects are made once every instance exists.
class Bindable {
public:
    virtual ~Bindable() = default;
    virtual void bind() = 0;
};

//! Stands in for a dialog that is not built yet; says so when opened.
class PlaceholderDialog : public QDialog {
    Q_OBJECT
public:
    PlaceholderDialog(QString formClass, const QString& caption, QWidget* parent = nullptr);
    const QString& formClass() const { return m_formClass; }

private:
    QString m_formClass;
};

//! Opens a placeholder modally (object name "Placeholder") for a command that is not built yet
//! and has no dialog of its own; returns when it closes.
void showPlaceholder(const QString& caption);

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
    //! A placeholder for `formClass` ("TForm30") with object name `objectName` ("Form30").
    PlaceholderDialog* createPlaceholder(const QString& formClass, const QString& objectName, const QString& caption);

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
    //! The form classes still standing in as placeholders.
    QStringList placeholders() const;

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
