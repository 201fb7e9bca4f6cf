// The product layouts: the one-product print TQuickReport69, the full list TQuickReport80 (one
// product a page) and the simple list TQuickReport81 (no notes, no picture, several a page).
#pragma once

#include "data/views/record_report.h"
#include "platform/ui/form_registry.h"

namespace vem::overviews {

using vem::data::addRecordFooter;
using vem::data::addRecordHeader;
using vem::data::RecordReport;

//! "Tárolt Termék Adatai": the product's lines, its notes beside its picture and the stock under
//! the picture, a page tall. Bound to the product table's current row; the overview's print
//! previews it over the row it shows.
class TQuickReport69 : public RecordReport, public vem::ui::Bindable {
    Q_OBJECT
public:
    explicit TQuickReport69(QObject* parent = nullptr);
    void bind() override;
};

//! "Termék Adatok Listája", "/Teljes lista/": every product the table shows, in its order, with
//! the whole block of TQuickReport69, one a page.
class TQuickReport80 : public RecordReport, public vem::ui::Bindable {
    Q_OBJECT
public:
    explicit TQuickReport80(QObject* parent = nullptr);
    void bind() override;
};

//! "Termék Adatok Listája", "/Egyszerűsített lista/": lines 1 to 15 and the stock in two rows
//! of five, in a band of 42 % of the height between the margins, so two products share a page.
class TQuickReport81 : public RecordReport, public vem::ui::Bindable {
    Q_OBJECT
public:
    explicit TQuickReport81(QObject* parent = nullptr);
    void bind() override;
};

} // namespace vem::overviews
