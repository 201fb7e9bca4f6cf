// TForm68: the movement items of a warehouse.
#include "movementviews/warehouse_items.h"

#include "data/module/data_module.h"
#include "platform/db/table.h"
#include "platform/forms/db_edit.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/disabled_controls.h"
#include "platform/forms/widget_builders.h"
#include "platform/ui/cursor_guard.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"
#include "platform/ui/modal.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace vem::movementviews {

TForm68::TForm68(QWidget* parent)
    : MovementListDialog(QStringLiteral("Form68"), QStringLiteral("Vemsori mozgás tételek:"), QStringLiteral("Form75"), false, parent)
{
    using vem::forms::addButton;
    Label1->setText(QStringLiteral("Vemsorban lévő termékek mozgási tételeinek száma"));
    placeOrderBox(8);
    BitBtn2 = addButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Termék adatok megj.-e"), QRect(257, 60, 150, 28),
                        QStringLiteral("Aktuális tétel termék adatainak megjelenítése !"));
    BitBtn3 = addButton(this, QStringLiteral("BitBtn3"), QStringLiteral("R. tételek nyomtatása"), QRect(417, 60, 150, 28),
                        QStringLiteral("Vemsor mozgási tételeinek nyomtatása !"));
    QWidget* order[] = {ComboBox1, BitBtn2, BitBtn3, BitBtn4, DBGrid1, DBEdit1, DBEdit2, DBEdit3, DBEdit4, DBEdit5, BitBtn1};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    connect(SpeedButton2, &QPushButton::clicked, this, vem::ui::guard(this, [this] { SpeedButton2Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, vem::ui::guard(this, [this] { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, vem::ui::guard(this, [this] { BitBtn3Click(); }));
}

void TForm68::FormShow()
{
    const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
    // The warehouse is the one the opener stands on now; the window keeps it (its slot and its
    // name as stored) even when another window moves the warehouse table meanwhile.
    const vem::db::Table& warehouses = *module().tbl_Vemsor;
    const QString code = warehouses.asString(u"VEMZKOD").trimmed();
    const QString name = warehouses.asString(u"RNEV");
    resetOrderBox();
    saveTableView();
    module().tbl_T_Termek->refresh();
    const QChar slot = code.size() == 1 ? code.front() : QChar();
    vem::db::Table* rows = module().movementTable(slot);
    if (!rows)
        return;
    rows->refresh();
    showWarehouseMovements(slot, name, false);
    // Read before they are counted: the grid needs them anyway, and a count of rows not read
    // would ask the server once more.
    rows->readRows();
    showCount();
}

void TForm68::SpeedButton2Click()
{
    if (const std::optional<QChar> slot = shownSlot()) {
        applyOrder(*slot);
        showCount();
    }
}

void TForm68::BitBtn2Click()
{
    // Through the product link the product table holds the current row's product, or nothing
    // when that name is gone.
    if (module().tbl_T_Termek->isEmpty()) {
        vem::ui::ShowWarningBox(QStringLiteral("Nem találhatók a termék adatai !!!"));
        return;
    }
    auto* overview = qobject_cast<QDialog*>(vem::ui::formByName(QStringLiteral("Form78")));
    if (!overview)
        return;
    // The overview opened from here neither narrows the product table nor opens another list.
    const vem::forms::DisabledControls off(overview, {"SpeedButton2", "SpeedButton3"});
    vem::ui::showModal(overview);
}

void TForm68::BitBtn3Click()
{
    printShown(std::nullopt);
}

} // namespace vem::movementviews
