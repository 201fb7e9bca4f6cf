// Workstation: the state of this workstation that the main window and every subsystem share:
// the current warehouse, the program directory and the immediate-receipt flag. The data module
// owns it; the main window follows it rather than holding it.
#pragma once

#include <QChar>
#include <QObject>
#include <QString>
#include <QStringList>

namespace vem::data {

//! The slot letter of a stored slot code (VEMZKOD, v_rkod): trimmed and in upper case, 'A' to
//! 'J'; a null QChar for anything else.
QChar slotLetterOf(const QString& code);
//! The slot a warehouse name stands for when several warehouses bear it: the lowest slot letter
//! among the stored slot codes of those warehouses (`codes`, VEMZKOD), whatever order they were
//! read in; a null QChar when none of them reads as a slot. Every dialog that turns a typed or
//! chosen warehouse name into a slot asks this, so what it shows is where the booking goes.
QChar lowestSlotOf(const QStringList& codes);

class Workstation : public QObject {
    Q_OBJECT
public:
    explicit Workstation(QObject* parent = nullptr);

    //! The current warehouse's slot letter as stored (VEMZKOD); empty until one is chosen.
    const QString& v_rkod() const { return m_rkod; }
    //! The current warehouse's name (RNEV); empty until one is chosen.
    const QString& v_rnev() const { return m_rnev; }

    //! Makes `slot` / `name` the current warehouse and announces it through
    //! currentWarehouseChanged, also when the same warehouse is chosen again.
    void setCurrentWarehouse(const QString& slot, const QString& name);
    //! Forgets the current warehouse. Announced only when one was set, so that the start road
    //! leaves the "none chosen" notice of the status bar as it is.
    void clearCurrentWarehouse();

    //! Both the slot letter and the name are non-blank: what the movement commands require.
    bool warehouseChosen() const;
    //! The current slot letter, trimmed and in upper case; a null QChar when it is no letter
    //! from 'A' to 'J' (none chosen included).
    QChar currentSlot() const;
    //! The current warehouse's name as chosen (v_rnev); empty without one.
    const QString& currentWarehouseName() const { return m_rnev; }

    QString v_prdir; //!< the program directory, recorded by the start road
    bool v_tf = false; //!< the receipt dialog runs as the product add dialog's immediate receipt

Q_SIGNALS:
    void currentWarehouseChanged(const QString& slot, const QString& name);

private:
    QString m_rkod;
    QString m_rnev;
};

} // namespace vem::data
