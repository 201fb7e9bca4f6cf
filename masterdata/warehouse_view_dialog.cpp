// TForm29: a warehouse's data, read-only.
#include "masterdata/warehouse_view_dialog.h"

namespace vem::masterdata {

using vem::forms::DbNavigator;

namespace {
// Holds the base dialog's name, caption, size and row-count label, then the record dialog's flag,
// the prefix caption, and a navigator that has only moving actions and no editing ones.
const WarehouseRecordParams viewParams{
    {QStringLiteral("Form29"), QStringLiteral("Vemsor adatok áttekintése:"), QSize(560, 400), true,
     QStringLiteral("Tárolt rekordok száma")},
    true,
    QStringLiteral("Bevételezési bizonylat előtag"),
    {DbNavigator::Action::First, DbNavigator::Action::Prior, DbNavigator::Action::Next, DbNavigator::Action::Last}};
} // namespace

TForm29::TForm29(QWidget* parent) : WarehouseRecordDialog(viewParams, parent) {}

} // namespace vem::masterdata
