// TForm27: deleting a product.
#include "masterdata/product_delete_dialog.h"

#include "data/module/record_store.h"
#include "platform/db/table.h"

#include <QLabel>

namespace vem::masterdata {

using vem::data::ShownRow;
using vem::forms::DbNavigator;

namespace {
const ProductRecordParams deleteParams{
    QStringLiteral("Form27"),
    QStringLiteral("Termék adatok törlése:"),
    true,
    {DbNavigator::Action::First, DbNavigator::Action::Prior, DbNavigator::Action::Next, DbNavigator::Action::Last,
     DbNavigator::Action::Delete, DbNavigator::Action::Refresh},
    false};
} // namespace

TForm27::TForm27(QWidget* parent) : ProductRecordDialog(deleteParams, parent)
{
    // The navigator deletes without a question of its own: the table object's BeforeDelete asks.
    DBNavigator1->beforeAction = [this](DbNavigator::Action action) { return DBNavigator1BeforeAction(action); };
}

bool TForm27::DBNavigator1BeforeAction(DbNavigator::Action action)
{
    if (action != DbNavigator::Action::Refresh && action != DbNavigator::Action::Delete)
        return true;
    vem::db::Table& t = *products();
    const ShownRow shown(t);
    t.refresh();
    writeCount();
    if (action == DbNavigator::Action::Refresh)
        return true;
    if (t.isEmpty()) {
        refuseEmptyTable();
        return false;
    }
    // Deleted or renamed on another workstation meanwhile: the refresh stands on another row,
    // which the user has not seen, and nothing is deleted.
    return shown.isCurrentOrRefused(t);
}

} // namespace vem::masterdata
