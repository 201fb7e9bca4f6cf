// The workstation's shared state.
#include "data/module/workstation.h"

namespace vem::data {

Workstation::Workstation(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Workstation"));
}

void Workstation::setCurrentWarehouse(const QString& slot, const QString& name)
{
    m_rkod = slot;
    m_rnev = name;
    Q_EMIT currentWarehouseChanged(m_rkod, m_rnev);
}

void Workstation::clearCurrentWarehouse()
{
    if (m_rkod.isEmpty() && m_rnev.isEmpty())
        return;
    setCurrentWarehouse(QString(), QString());
}

bool Workstation::warehouseChosen() const
{
    // Blanks count as unset: slot " " with name "Main" is not chosen, though
    // currentWarehouseName() still gives "Main".
    return !m_rkod.trimmed().isEmpty() && !m_rnev.trimmed().isEmpty();
}

QChar slotLetterOf(const QString& code)
{
    const QString s = code.trimmed().toUpper();
    // Trimmed and upper-cased first: " c " gives 'C'; "k" becomes 'K', outside 'A' to 'J', so
    // null, as is "AB" for its length.
    return s.size() == 1 && s.front() >= u'A' && s.front() <= u'J' ? s.front() : QChar();
}

QChar lowestSlotOf(const QStringList& codes)
{
    QChar lowest;
    for (const QString& code : codes)
        if (const QChar slot = slotLetterOf(code); !slot.isNull() && (lowest.isNull() || slot < lowest))
            lowest = slot;
    return lowest;
}

QChar Workstation::currentSlot() const
{
    return slotLetterOf(m_rkod);
}

} // namespace vem::data
