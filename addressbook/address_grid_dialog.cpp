// What the address table view and the address search share.
#include "addressbook/address_grid_dialog.h"

#include "addressbook/address_record_view.h"
#include "data/module/data_module.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/hints.h"
#include "platform/forms/widget_builders.h"
#include "platform/ui/exceptions.h"

#include <QFrame>
#include <QPushButton>
#include <QStyle>
#include <stdexcept>

namespace vem::addressbook {

namespace {
// The top panel's height; the grid starts directly under it, so the grid's top and height are
// derived from this value.
constexpr int buttonPanelHeight = 41;
// Each navigator button gets 25 px, so the navigator is 25 times the button count wide: five
// buttons in the table view give 125 px, and the search's single Refresh gives 25 px.
constexpr int navigatorButtonWidth = 25;
} // namespace

// The grid fills what the two panels leave. For the search that is 460 - 41 - 45 = 374 px, and for
// the table view, with no bottom panel, it is 520 - 41 = 479 px.
AddressGridDialog::AddressGridDialog(const AddressGridParams& params, QWidget* parent) : FormDialog(parent)
{
    setObjectName(params.objectName);
    setWindowTitle(params.caption);
    setFixedSize(params.clientSize);
    const int width = params.clientSize.width();
    const int height = params.clientSize.height();

    Panel1 = vem::forms::addRaisedPanel(this, QStringLiteral("Panel1"), QRect(0, 0, width, buttonPanelHeight));
    DBNavigator1 = vem::forms::place<vem::forms::DbNavigator>(
        Panel1, QStringLiteral("DBNavigator1"), QRect(8, 8, navigatorButtonWidth * int(params.buttons.size()), 25));
    DBNavigator1->setVisibleButtons(params.buttons);
    // Both buttons are anchored to the right edge, 104 px wide with 8 px gaps. At a width of 780,
    // BitBtn2 sits at x 556 and BitBtn1 at x 668.
    BitBtn2 = vem::forms::addButton(Panel1, QStringLiteral("BitBtn2"), params.viewCaption, QRect(width - 224, 6, 104, 28),
                                    params.viewHint);
    BitBtn2->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    BitBtn1 = vem::forms::addButton(Panel1, QStringLiteral("BitBtn1"), QStringLiteral("Befejezés"),
                                    QRect(width - 112, 6, 104, 28), QStringLiteral("Befejezés !"));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));

    DBGrid1 = vem::forms::place<vem::forms::DbGrid>(
        this, QStringLiteral("DBGrid1"),
        QRect(0, buttonPanelHeight, width, height - buttonPanelHeight - params.bottomPanelHeight));
    DBGrid1->setReadOnly(true);
    DBGrid1->setColumns(params.columns);
    vem::forms::setHint(DBGrid1, params.gridHint);

    connect(BitBtn2, &QPushButton::clicked, this, vem::ui::guard(BitBtn2, [this] { BitBtn2Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, vem::ui::guard(BitBtn1, [this] { close(); }));
    vem::forms::noAutoDefaultButtons(this);
}

// Must run only after the data module form exists, and it throws std::logic_error if the module,
// tbl_Cimtar or dsr_Cimtar is missing. The navigator and the grid share one data source, so moving
// with the navigator moves the grid's current row.
void AddressGridDialog::bind()
{
    auto* module = vem::ui::form<vem::data::TDataModule2>();
    if (!module)
        throw std::logic_error("the address views are bound once the data module exists");
    m_table = module->tbl_Cimtar;
    vem::db::DataSource* source = module->dataSource(QStringLiteral("dsr_Cimtar"));
    if (!m_table || !source)
        throw std::logic_error("no address table object");
    DBNavigator1->setDataSource(source);
    DBGrid1->setDataSource(source);
    // Called last, so an override already works on a grid that has its data source.
    tableBound();
}

// ShowAddressRecord throws if no TForm119 is registered.
void AddressGridDialog::BitBtn2Click()
{
    ShowAddressRecord();
}

} // namespace vem::addressbook
