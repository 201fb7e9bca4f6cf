// TForm96: the inventory by warehouse.
#include "reports/inventory_by_warehouse.h"

#include "data/module/data_module.h"
#include "data/module/warehouse_lookup.h"
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/widget_builders.h"
#include "platform/ui/cursor_guard.h"
#include "platform/ui/exceptions.h"
#include "reports/listing_warehouse.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace vem::reports {

namespace {

// The slot's two columns stand fifth and sixth.
QList<vem::forms::GridColumn> columns(QChar slot)
{
    // Only the slot letter varies, so slot C gives KESZLC and TTSZC; changing the warehouse
    // rebuilds the whole column list.
    return {{QStringLiteral("MEGN"), QStringLiteral("Termék név"), 230},
            {QStringLiteral("CIKKSZ"), QStringLiteral("Cikkszám"), 120},
            {QStringLiteral("ME"), QStringLiteral("Menny. egys."), 80},
            figureColumn(QStringLiteral("AKTK"), QStringLiteral("Készlet összsen"), 100),
            figureColumn(QStringLiteral("KESZL") + slot, QStringLiteral("Készlet a vemsorban"), 115),
            figureColumn(QStringLiteral("TTSZ") + slot, QStringLiteral("Utolsó tételsz."), 90)};
}

} // namespace

// The form starts with slot A's columns, and showWarehouse swaps in the chosen slot's columns once
// a slot comes back.
TForm96::TForm96(QWidget* parent)
    : ProductStockView({QStringLiteral("Form96"), QStringLiteral("Leltár lista /vemsorra vonatkoztatva/:"), true, false, columns(u'A')},
                       parent)
{
    using vem::forms::addLabel;
    Label3 = addLabel(this, QStringLiteral("Label3"), QStringLiteral("Vemsor:"), QRect(8, 46, 200, 15));
    vem::forms::setTextColor(Label3, vem::forms::navy());
    ComboBox1 = vem::forms::place<QComboBox>(this, QStringLiteral("ComboBox1"), QRect(8, 62, 220, 23));
    ComboBox1->setEditable(true);
    // The box is editable so that a name can be typed, but NoInsert keeps typed text out of the
    // list; showWarehouse looks up whatever text the box holds.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    SpeedButton1 = vem::forms::addButton(this, QStringLiteral("SpeedButton1"), QString(), QRect(232, 61, 25, 25),
                                         QStringLiteral("Beállít|Vemsor beállítása !"));
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    // NoFocus keeps the button out of keyboard focus, so the tab chain runs from the box straight
    // to BitBtn2.
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    Label4 = addLabel(this, QStringLiteral("Label4"), QStringLiteral("Vemsor név"), QRect(280, 46, 350, 15));
    vem::forms::setTextColor(Label4, vem::forms::navy());
    Label5 = addLabel(this, QStringLiteral("Label5"), QString(), QRect(280, 64, 350, 17));
    vem::forms::setTextColor(Label5, Qt::blue);
    setTabOrder(ComboBox1, BitBtn2);
    vem::forms::focusNextOnEnter(ComboBox1);
    connect(SpeedButton1, &QPushButton::clicked, this, vem::ui::guard(this, [this] { SpeedButton1Click(); }));
}

void TForm96::FormShow()
{
    vem::data::TDataModule2& dm = module();
    // The guard is armed on each showing, before the warehouse list is filled and any warehouse is
    // shown, so it works from the tables as they stood on entry.
    m_views.arm({dm.tbl_T_Termek, dm.tbl_Vemsor});
    // Until a warehouse is shown, the name label holds the product table's record count.
    Label5->setText(QString::number(products().recordCount()));
    // The edit text is cleared, the list refilled, then the first entry put in the box, so text
    // typed on an earlier showing does not carry over; with an empty list, itemText(0) is empty.
    ComboBox1->setEditText(QString());
    vem::data::FillWarehouseNames(ComboBox1, *dm.tbl_Vemsor);
    ComboBox1->setCurrentIndex(0);
    ComboBox1->setEditText(ComboBox1->itemText(0));
    showWarehouse();
}

void TForm96::SpeedButton1Click()
{
    {
        // The wait cursor lasts only for the refresh, because the inner block ends it before the
        // grid is rebuilt.
        const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
        module().tbl_Vemsor->refresh();
    }
    showWarehouse();
}

void TForm96::showWarehouse()
{
    const QString name = ComboBox1->currentText();
    const std::optional<QChar> slot = ShowWarehouseStock(*module().tbl_Vemsor, products(), name);
    // When no slot comes back, the columns, the label and the count are left unchanged here.
    if (!slot)
        return;
    DBGrid1->setColumns(columns(*slot));
    Label5->setText(name);
    showCount();
}

} // namespace vem::reports
