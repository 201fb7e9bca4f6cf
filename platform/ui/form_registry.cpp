// The form registry and the placeholder dialog.
#include "platform/ui/form_registry.h"

#include "platform/ui/modal.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vem::ui {

PlaceholderDialog::PlaceholderDialog(QString formClass, const QString& caption, QWidget* parent)
    : QDialog(parent), m_formClass(std::move(formClass))
{
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Ez a funkció még nem érhető el."), this);
    label->setObjectName(QStringLiteral("PlaceholderLabel"));
    layout->addWidget(label);
    auto* close = new QPushButton(QStringLiteral("Befejezés"), this);
    close->setObjectName(QStringLiteral("BitBtnClose"));
    close->setAutoDefault(false);
    layout->addWidget(close);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void showPlaceholder(const QString& caption)
{
    PlaceholderDialog placeholder(QString(), caption);
    placeholder.setObjectName(QStringLiteral("Placeholder"));
    showModal(&placeholder);
}

namespace {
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

PlaceholderDialog* FormRegistry::createPlaceholder(const QString& formClass, const QString& objectName, const QString& caption)
{
    auto* p = create<PlaceholderDialog>(formClass, caption);
    p->setObjectName(objectName);
    return p;
}

QObject* FormRegistry::findByName(const QString& objectName) const
{
    for (QObject* o : m_objects)
        if (o->objectName() == objectName)
            return o;
    return nullptr;
}

void FormRegistry::bindAll()
{
    for (QObject* o : m_objects)
        if (auto* b = dynamic_cast<Bindable*>(o))
            b->bind();
}

QStringList FormRegistry::placeholders() const
{
    QStringList out;
    for (QObject* o : m_objects)
        if (auto* p = dynamic_cast<PlaceholderDialog*>(o))
            out << p->formClass();
    return out;
}

} // namespace vem::ui
