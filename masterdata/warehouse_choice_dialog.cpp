// TForm28: choosing the current warehouse.
#include "masterdata/warehouse_choice_dialog.h"

#include "data/module/data_module.h"
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/hints.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"

#include <QPushButton>
#include <stdexcept>

namespace vem::masterdata {

namespace {
// The shared dialog's settings for choosing a warehouse, with a client size of 700 by 360.
const WarehouseDialogParams choiceParams{QStringLiteral("Form28"), QStringLiteral("Vemsor kiválasztása /mozgás adatok rögzítéséhez/:"),
                                         QSize(700, 360), true, QStringLiteral("Választható vemsorak száma")};

// Each entry gives a field, its title and its width, with optional alignment and colour. The three
// prefix columns are centred, and the name column gets the tooltip background.
QList<forms::GridColumn> choiceColumns()
{
    const Qt::Alignment centred = Qt::AlignHCenter;
    return {
        {QStringLiteral("RNEV"), QStringLiteral("Vemsor név"), 120, Qt::AlignLeft, Qt::AlignLeft, forms::tooltipBackground()},
        {QStringLiteral("RTIP"), QStringLiteral("Vemsor típus"), 120},
        {QStringLiteral("BBIZETAG"), QStringLiteral("Bev. biz. el. tag"), 96, centred},
        {QStringLiteral("KBIZETAG"), QStringLiteral("Kiad.. biz. el. tag"), 103, centred},
        {QStringLiteral("RKBIZETAG"), QStringLiteral("Vemz. k.. biz. el. tag"), 120, centred},
        {QStringLiteral("EA"), QStringLiteral("Egyéb - A"), 130},
        {QStringLiteral("EB"), QStringLiteral("Egyéb - B"), 130},
        {QStringLiteral("EC"), QStringLiteral("Egyéb - C"), 130},
    };
}
} // namespace

TForm28::TForm28(QWidget* parent) : WarehouseDialog(choiceParams, parent)
{
    DBGrid1 = new forms::DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The grid spans the full width, from 36 down to 44 above the bottom. At a height of 360 that
    // makes it 280 tall.
    DBGrid1->setGeometry(0, 36, choiceParams.clientSize.width(), choiceParams.clientSize.height() - 36 - 44);
    DBGrid1->setColumns(choiceColumns());
    DBGrid1->setReadOnly(true);
    DBGrid1->setShowGrid(true);
    vem::forms::setHint(DBGrid1, QStringLiteral("Dupla klikk: Vemsor adatainak megtekintése|Dupla klikk: Vemsor adatainak megtekintése !"));
    BitBtn2 = new QPushButton(QStringLiteral("Választ"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // The button row starts at 360 − 36 = 324.
    BitBtn2->setGeometry(8, choiceParams.clientSize.height() - 36, 104, 28);
    vem::forms::setHint(BitBtn2, QStringLiteral("Vemsor kiválasztása !"));
    setTabOrder(DBGrid1, BitBtn2);
    setTabOrder(BitBtn2, BitBtn1);
    vem::forms::noAutoDefaultButtons(this);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, vem::ui::guard(DBGrid1, [this] { DBGrid1DblClick(); }));
    connect(BitBtn2, &QPushButton::clicked, this, vem::ui::guard(BitBtn2, [this] { BitBtn2Click(); }));
}

void TForm28::bindControls(vem::data::TDataModule2& module)
{
    // The grid shows the dsr_Vemsor data source. The module's workstation is kept for
    // BitBtn2Click.
    DBGrid1->setDataSource(module.dataSource(QStringLiteral("dsr_Vemsor")));
    m_workstation = &module.workstation();
}

void TForm28::DBGrid1DblClick()
{
    // Double-clicking a row opens Form29.
    openForm(QStringLiteral("Form29"));
}

void TForm28::BitBtn2Click()
{
    // BitBtn2Click needs bindControls to have run first; until then choosing throws.
    if (!m_workstation)
        throw std::logic_error("the warehouse choice is not bound to the data module");
    // With no row shown both are empty texts.
    const vem::db::Table& t = *table();
    // The current row's slot code and name become the workstation's current warehouse.
    m_workstation->setCurrentWarehouse(t.isEmpty() ? QString() : t.asString(u"VEMZKOD"),
                                       t.isEmpty() ? QString() : t.asString(u"RNEV"));
    vem::ui::ShowMessageBox(QStringLiteral("Művelet:"), QStringLiteral("Vemsor kiválasztása megtörtént !"));
}

} // namespace vem::masterdata
