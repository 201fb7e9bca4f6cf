// TForm84: the warehouse movement data.
#include "movementviews/warehouse_movements.h"

#include "movementviews/warehouse_lookup.h"

#include "data/module/data_module.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/db_edit.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/widget_builders.h"
#include "platform/ui/cursor_guard.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace vem::movementviews {

namespace {
const QString notShown = QStringLiteral("Nem állíthatók be a vemsor adatai !!!");
} // namespace

TForm84::TForm84(QWidget* parent)
    : MovementListDialog(QStringLiteral("Form84"), QStringLiteral("Vemsori mozgás adatok:"), QStringLiteral("Form85"), parent)
{
    QLabel* boxCaption = vem::forms::addLabel(this, QStringLiteral("Label6"), QStringLiteral("Vemsor kiválasztása"),
                                              QRect(8, 48, 200, 15));
    QPalette p = boxCaption->palette();
    p.setColor(QPalette::WindowText, vem::forms::navy());
    boxCaption->setPalette(p);
    ComboBox2 = vem::forms::place<QComboBox>(this, QStringLiteral("ComboBox2"), QRect(8, 64, 200, 21));
    ComboBox2->setEditable(true);
    ComboBox2->setInsertPolicy(QComboBox::NoInsert);
    SpeedButton3 = vem::forms::addButton(this, QStringLiteral("SpeedButton3"), QString(), QRect(212, 62, 25, 25),
                                         QStringLiteral("Kiválasztás|Kívánt vemsor kiválasztása !"));
    SpeedButton3->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    SpeedButton3->setFocusPolicy(Qt::NoFocus);
    vem::forms::focusNextOnEnter(ComboBox2);
    QWidget* order[] = {ComboBox2, ComboBox1, BitBtn4, DBEdit1, DBEdit2, DBEdit3, DBEdit4, DBEdit5, DBGrid1, BitBtn1};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    connect(SpeedButton3, &QPushButton::clicked, this, vem::ui::guard(this, [this] { SpeedButton3Click(); }));
    connect(SpeedButton2, &QPushButton::clicked, this, vem::ui::guard(this, [this] { SpeedButton2Click(); }));
    connect(SpeedButton1, &QPushButton::clicked, this, vem::ui::guard(this, [this] { SpeedButton1Click(); }));
}

void TForm84::FormShow()
{
    const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
    saveTableView();
    ComboBox2->setEditText(QString());
    resetOrderBox();
    FillWarehouseCombo();
    ComboBox2->setCurrentIndex(0);
    const QString name = ComboBox2->currentText().trimmed();
    const std::optional<QChar> slot = FindNamedWarehouse(name);
    if (!slot) {
        vem::ui::ShowErrorBox(notShown);
        return;
    }
    showWarehouseMovements(*slot, name, true);
    showCount();
}

void TForm84::FillWarehouseCombo()
{
    // The warehouses as the table holds them now, in its current order.
    vem::db::Table& warehouses = *module().tbl_Vemsor;
    ComboBox2->clear();
    for (warehouses.first(); !warehouses.eof(); warehouses.next())
        ComboBox2->addItem(warehouses.asString(u"RNEV"));
}

std::optional<QChar> TForm84::FindNamedWarehouse(const QString& name)
{
    return vem::movementviews::FindNamedWarehouse(*module().tbl_Vemsor, name);
}

void TForm84::SpeedButton3Click()
{
    const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
    const QString name = ComboBox2->currentText().trimmed();
    module().tbl_Vemsor->refresh();
    const std::optional<QChar> slot = FindNamedWarehouse(name);
    if (!slot) {
        vem::ui::ShowErrorBox(notShown);
        return;
    }
    // Label5 names the warehouse only once its rows are shown: the item views and the print
    // read it as the shown warehouse's name.
    if (!showWarehouseMovements(*slot, name, false))
        return;
    refreshMovementTables();
    showCount();
}

void TForm84::SpeedButton2Click()
{
    const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
    module().tbl_Vemsor->first();
    const std::optional<QChar> slot = FindNamedWarehouse(ComboBox2->currentText().trimmed());
    if (!slot) {
        vem::ui::ShowErrorBox(QStringLiteral("Nem állítható be a vemsor rendezettsége !!!"));
        return;
    }
    applyOrder(*slot);
    refreshMovementTables();
    showCount();
}

void TForm84::SpeedButton1Click()
{
    printShown(QStringLiteral("Vemsori Mozgás Adatok"));
}

} // namespace vem::movementviews
