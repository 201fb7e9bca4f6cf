// The manufacturer, supplier and warehouse layouts: the one-record prints of the overviews
// (TQuickReport57, 61, 65) and the simple and full lists (58, 59, 62, 63, 67, 66), one design
// each in a table, each a layout object found by its class and object name.
#pragma once

#include "data/views/record_report.h"
#include "platform/ui/form_registry.h"

namespace vem::db {
class Table;
}

namespace vem::overviews {

using vem::data::addRecordFooter;
using vem::data::addRecordHeader;
using vem::data::RecordReport;

struct PartnerReportDesign;

//! A record layout over one master-data table object, bound in the bind step: a one-record
//! layout to the table's current row (the overviews print it through PreviewCurrentRecord,
//! which binds the row shown anyway), a list to the rows the table shows, in its order.
class PartnerRecordReport : public RecordReport, public vem::ui::Bindable {
    Q_OBJECT
public:
    void bind() override;
    //! The table object the layout prints, once bound; null before.
    vem::db::Table* table() const { return m_table; }

protected:
    PartnerRecordReport(const PartnerReportDesign& design, QObject* parent);

private:
    const PartnerReportDesign& m_design;
    vem::db::Table* m_table = nullptr;
};

//! Manufacturer: one record, "Tárolt Gyártó Adatai".
class TQuickReport57 : public PartnerRecordReport {
    Q_OBJECT
public:
    explicit TQuickReport57(QObject* parent = nullptr);
};

//! Manufacturers: the simple list, several to a page.
class TQuickReport58 : public PartnerRecordReport {
    Q_OBJECT
public:
    explicit TQuickReport58(QObject* parent = nullptr);
};

//! Manufacturers: the full list, one a page.
class TQuickReport59 : public PartnerRecordReport {
    Q_OBJECT
public:
    explicit TQuickReport59(QObject* parent = nullptr);
};

//! Supplier: one record, "Tárolt Szállító Adatai".
class TQuickReport61 : public PartnerRecordReport {
    Q_OBJECT
public:
    explicit TQuickReport61(QObject* parent = nullptr);
};

//! Suppliers: the simple list.
class TQuickReport62 : public PartnerRecordReport {
    Q_OBJECT
public:
    explicit TQuickReport62(QObject* parent = nullptr);
};

//! Suppliers: the full list.
class TQuickReport63 : public PartnerRecordReport {
    Q_OBJECT
public:
    explicit TQuickReport63(QObject* parent = nullptr);
};

//! Warehouse: one record, "Tárolt Vemsor Adatai".
class TQuickReport65 : public PartnerRecordReport {
    Q_OBJECT
public:
    explicit TQuickReport65(QObject* parent = nullptr);
};

//! Warehouses: the full list.
class TQuickReport66 : public PartnerRecordReport {
    Q_OBJECT
public:
    explicit TQuickReport66(QObject* parent = nullptr);
};

//! Warehouses: the simple list.
class TQuickReport67 : public PartnerRecordReport {
    Q_OBJECT
public:
    explicit TQuickReport67(QObject* parent = nullptr);
};

} // namespace vem::overviews
