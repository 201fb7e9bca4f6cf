// The transfer item views of the three movement lists.
#include "movementviews/transfer_list_views.h"

#include "data/module/data_module.h"
#include "data/module/slot_warehouse_names.h"
#include "data/schema/schema.h"
#include "movementviews/movement_list_dialog.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/forms/db_edit.h"
#include "platform/forms/db_grid.h"

#include <QLabel>
#include <QLineEdit>

namespace vem::movementviews {

namespace {

// One row of the table below: the view's object name, the object name of the list it reads, and
// the UTF-8 message FillTransferSides shows when no slot's warehouse name matches.
struct ViewOfList {
    const char* view;
    const char* list;
    const char* warehouseNotFound;
};

const ViewOfList viewsOfLists[] = {
    {"Form75", "Form68", "Nem találhatók a vemsor adatai !!!"},
    {"Form83", "Form82", "Nem találhatók a vemsor adatai !!!"},
    {"Form85", "Form84", "Nem találhatók a célvemsor adatai !!!"},
};

// Compares the name against each entry in order and returns the first whose view name is equal.
const ViewOfList& viewOfList(const QString& view)
{
    for (const ViewOfList& v : viewsOfLists)
        if (view == QLatin1String(v.view))
            return v;
    // An object name that no entry lists throws instead of falling back to some list.
    throw vem::db::UsageError(view + QStringLiteral(": no list opens it"));
}

} // namespace

TransferListView::TransferListView(const QString& objectName, QWidget* parent)
    : TransferItemView(objectName, parent)
{
    // Called only for its check, so a view built under an unlisted name throws at construction
    // rather than at show.
    viewOfList(objectName);
}

MovementListDialog* TransferListView::list() const
{
    // Null when formByName gives nothing or something other than a MovementListDialog.
    return qobject_cast<MovementListDialog*>(vem::ui::formByName(QString::fromLatin1(viewOfList(objectName()).list)));
}

void TransferListView::FormShow()
{
    runShow([this] {
        MovementListDialog* opener = list();
        // Without the list no field is put, so runShow's default leaves every field showing N.A.
        if (!opener) {
            disablePrint();
            return;
        }
        Label1->setText(QStringLiteral("Vemsor név: ") + opener->Label5->text());
        const vem::data::SlotWarehouseNames names = slotWarehouseNames();
        // The product fields copy the list's edits as they show now; they are not read again from
        // the tables.
        put(Edit6, opener->DBEdit1->text());
        put(Edit9, opener->DBEdit2->text());
        put(Edit7, opener->DBEdit3->text());
        put(Edit8, opener->DBEdit4->text());
        put(Edit12, opener->DBEdit5->text());

        // The row is the current one of the table whose data source the list's grid shows.
        const QChar slot = showOwnTransferRow(opener->DBGrid1->dataSource());
        // showOwnTransferRow has already disabled printing here; the product fields stay and the
        // side fields get N.A.
        if (slot.isNull())
            return;
        // The name was checked in the constructor, so this lookup cannot throw for a built view.
        FillTransferSides(slot, names, QString::fromUtf8(viewOfList(objectName()).warehouseNotFound));
    });
}

TForm75::TForm75(QWidget* parent) : TransferListView(QStringLiteral("Form75"), parent) {}
TForm83::TForm83(QWidget* parent) : TransferListView(QStringLiteral("Form83"), parent) {}
TForm85::TForm85(QWidget* parent) : TransferListView(QStringLiteral("Form85"), parent) {}

} // namespace vem::movementviews
