// What the listings of one warehouse's movements share.
#include "reports/warehouse_listing_dialog.h"

#include "data/module/data_module.h"
#include "data/module/warehouse_lookup.h"
#include "data/schema/schema.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/ui/cursor_guard.h"

#include <QComboBox>

namespace vem::reports {

WarehouseListingDialog::WarehouseListingDialog(const QString& objectName, const QString& caption, QSize clientSize,
                                               QWidget* parent)
    : FormDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(clientSize);
}

void WarehouseListingDialog::bind()
{
    m_data = vem::ui::form<vem::data::TDataModule2>();
}

vem::data::TDataModule2& WarehouseListingDialog::module() const
{
    // Every helper reaches the module through here, so calling one before bind() throws a
    // UsageError naming the dialog instead of dereferencing a null pointer.
    if (!m_data)
        throw vem::db::UsageError(objectName() + QStringLiteral(": the data module is not bound"));
    return *m_data;
}

void WarehouseListingDialog::saveWarehouseViews()
{
    vem::data::TDataModule2& dm = module();
    // The warehouse table first, then one movement table per slot in warehouseSlots() order; all
    // are handed to the guard in one call.
    QList<vem::db::Table*> tables{dm.tbl_Vemsor};
    for (const QChar slot : vem::data::warehouseSlots())
        tables << dm.movementTable(slot);
    m_views.arm(tables);
}

void WarehouseListingDialog::listWarehouses(QComboBox* box)
{
    // Clearing the text first means an empty warehouse table leaves the box blank rather than
    // showing an earlier name.
    box->setEditText(QString());
    vem::data::FillWarehouseNames(box, *module().tbl_Vemsor);
    // With no names the box stays empty and no index is set.
    if (box->count() > 0) {
        box->setCurrentIndex(0);
        box->setEditText(box->itemText(0));
    }
}

void WarehouseListingDialog::refreshWarehouseTables()
{
    vem::data::TDataModule2& dm = module();
    // The wait cursor stays for every refresh below and goes back when the guard leaves scope,
    // also when a refresh throws.
    const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
    dm.tbl_Vemsor->refresh();
    for (const QChar slot : vem::data::warehouseSlots())
        dm.movementTable(slot)->refresh();
    dm.tbl_Vemsor->first();
}

} // namespace vem::reports
