// The movement lists whose warehouse is chosen by name.
#include "movementviews/named_warehouse_list.h"

#include "data/module/warehouse_lookup.h"

#include "data/module/data_module.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/db_edit.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/db_navigator.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/widget_builders.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace vem::movementviews {

namespace {
// The message both lookups below show when no warehouse carries the name in the box; the order
// lookup shows a message of its own.
const QString notShown = QStringLiteral("Nem állíthatók be a vemsor adatai !!!");
} // namespace

NamedWarehouseList::NamedWarehouseList(const QString& objectName, const QString& caption, const QString& transferView,
                                       bool refreshButton, const QString& printTitle, QWidget* parent)
    : MovementListDialog(objectName, caption, transferView, refreshButton, parent), m_printTitle(printTitle)
{
    // Placed 12 pixels right of the navigator's right edge, which the base constructor has already
    // laid out, so the print button always sits just after the navigator.
    SpeedButton1 = vem::forms::addButton(Panel1, QStringLiteral("SpeedButton1"), QString(),
                                         QRect(DBNavigator1->geometry().right() + 12, 6, 28, 28),
                                         QStringLiteral("Nyomtatás|Adatok nyomtatása !"));
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    QLabel* boxCaption = vem::forms::addLabel(this, QStringLiteral("Label6"), QStringLiteral("Vemsor kiválasztása"),
                                              QRect(8, 48, 200, 15));
    QPalette p = boxCaption->palette();
    p.setColor(QPalette::WindowText, vem::forms::navy());
    boxCaption->setPalette(p);
    ComboBox2 = vem::forms::place<QComboBox>(this, QStringLiteral("ComboBox2"), QRect(8, 64, 200, 21));
    // Editable so a name can be typed; with NoInsert a typed name never becomes a list entry, and
    // the lookups read it only through currentText.
    ComboBox2->setEditable(true);
    ComboBox2->setInsertPolicy(QComboBox::NoInsert);
    SpeedButton3 = vem::forms::addButton(this, QStringLiteral("SpeedButton3"), QString(), QRect(212, 62, 25, 25),
                                         QStringLiteral("Kiválasztás|Kívánt vemsor kiválasztása !"));
    SpeedButton3->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    SpeedButton3->setFocusPolicy(Qt::NoFocus);
    vem::forms::focusNextOnEnter(ComboBox2);
    // The warehouse box leads the chain, ahead of the base list's widgets; the print and choose
    // buttons take no focus and stay out of it.
    QWidget* order[] = {ComboBox2, ComboBox1, BitBtn4, DBEdit1, DBEdit2, DBEdit3, DBEdit4, DBEdit5, DBGrid1, BitBtn1};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    // Only the print button is connected here: the choose button is left to the derived list, as
    // TForm82 connects it.
    connect(SpeedButton1, &QPushButton::clicked, this, vem::ui::guard(this, [this] { SpeedButton1Click(); }));
}

void NamedWarehouseList::SpeedButton1Click()
{
    printShown(m_printTitle);
}

void NamedWarehouseList::FillWarehouseCombo()
{
    // The warehouses as the table holds them now, in its current order.
    vem::data::FillWarehouseNames(ComboBox2, *module().tbl_Vemsor);
}

std::optional<NamedWarehouse> NamedWarehouseList::FindNamedWarehouse(const QString& name)
{
    // The name is used as given, so callers pass it trimmed, and the returned NamedWarehouse keeps
    // that trimmed text as the warehouse's name.
    const std::optional<QChar> slot = vem::data::FindNamedWarehouse(*module().tbl_Vemsor, name, QStringLiteral("Vemsor keresés:"));
    if (!slot)
        return std::nullopt;
    return NamedWarehouse{*slot, name};
}

std::optional<NamedWarehouse> NamedWarehouseList::firstListedWarehouse()
{
    ComboBox2->setEditText(QString());
    FillWarehouseCombo();
    // The first entry, in the warehouse table's current order, is the warehouse shown first.
    ComboBox2->setCurrentIndex(0);
    std::optional<NamedWarehouse> found = FindNamedWarehouse(ComboBox2->currentText().trimmed());
    if (!found)
        vem::ui::ShowErrorBox(notShown);
    return found;
}

std::optional<NamedWarehouse> NamedWarehouseList::chooseNamedWarehouse()
{
    // The name is read before the refresh, and the refresh lets a warehouse added or renamed since
    // the show be found.
    const QString name = ComboBox2->currentText().trimmed();
    module().tbl_Vemsor->refresh();
    std::optional<NamedWarehouse> found = FindNamedWarehouse(name);
    if (!found)
        vem::ui::ShowErrorBox(notShown);
    return found;
}

bool NamedWarehouseList::orderNamedWarehouse()
{
    // No refresh here: the lookup starts from wherever the warehouse table stands, which is why
    // TForm82 refreshes it and moves to its first row beforehand.
    const std::optional<NamedWarehouse> found = FindNamedWarehouse(ComboBox2->currentText().trimmed());
    if (!found) {
        vem::ui::ShowErrorBox(QStringLiteral("Nem állítható be a vemsor rendezettsége !!!"));
        return false;
    }
    // True tells only that the warehouse was found; applyOrder's own result, false when no order
    // entry matches, is not passed on.
    applyOrder(found->slot);
    return true;
}

} // namespace vem::movementviews
