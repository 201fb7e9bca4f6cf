// The address book's layouts: the record view's print of one address (TQuickReport120) and the
// list of the addresses the table object shows (TQuickReport123).
#pragma once

#include "data/views/record_report.h"
#include "platform/ui/form_registry.h"

namespace vem::db {
class Table;
}

namespace vem::addressbook {

//! A layout over the address table object, bound in the bind step: the one-address print to the
//! current row (the record view prints it through PreviewCurrentRecord, which binds the row
//! shown anyway), the list to the rows the table shows, in its order, through its filter.
class AddressReport : public vem::data::RecordReport, public vem::ui::Bindable {
    Q_OBJECT
public:
    void bind() override;
    //! The address table object, once bound; null before.
    vem::db::Table* table() const { return m_table; }

protected:
    AddressReport(const QString& name, bool oneRecord, QObject* parent);

private:
    bool m_oneRecord;
    vem::db::Table* m_table = nullptr;
};

//! One address a page, "Tárolt címtár adat", the description to the band's bottom.
class TQuickReport120 : public AddressReport {
    Q_OBJECT
public:
    explicit TQuickReport120(QObject* parent = nullptr);
};

//! Every address shown, a fifth of a page each, "Címtár adatok listája", no description.
class TQuickReport123 : public AddressReport {
    Q_OBJECT
public:
    explicit TQuickReport123(QObject* parent = nullptr);
};

} // namespace vem::addressbook
