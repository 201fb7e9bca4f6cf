// The stock views' shared base.
#include "reports/product_stock_view.h"

#include "data/module/data_module.h"
#include "data/module/product_grid.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/db_edit.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/db_navigator.h"
#include "platform/forms/disabled_controls.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/hints.h"
#include "platform/forms/row_count.h"
#include "platform/forms/widget_builders.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/modal.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <optional>

namespace vem::reports {

using vem::forms::place;
using vem::forms::setTextColor;

// The filter switch is copied out of the design because BitBtn2Click reads it long after the
// design is gone.
ProductStockView::ProductStockView(const Design& design, QWidget* parent)
    : FormDialog(parent), m_overviewFilterOff(design.overviewFilterOff)
{
    setObjectName(design.objectName);
    setWindowTitle(design.caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(clientSize);
    buildUi(design);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    // The product button and the grid's double click go through vem::ui::guard. The close button
    // does not.
    connect(BitBtn2, &QPushButton::clicked, this, vem::ui::guard(this, [this] { BitBtn2Click(); }));
    connect(DBGrid1, &vem::forms::DbGrid::viewportDoubleClicked, this, vem::ui::guard(this, [this] { DBGrid1DblClick(); }));
    // A refresh brings in other users' products: the count follows.
    connect(DBNavigator1, &vem::forms::DbNavigator::clicked, this, [this](vem::forms::DbNavigator::Action action) {
        // Only the Refresh button recounts; moving between rows does not change the number shown.
        if (action == vem::forms::DbNavigator::Action::Refresh)
            vem::ui::runGuarded(this, [this] { showCount(); });
    });
}

void ProductStockView::buildUi(const Design& design)
{
    using Action = vem::forms::DbNavigator::Action;
    Panel1 = place<QFrame>(this, QStringLiteral("Panel1"), QRect(0, 0, clientSize.width(), 41));
    Panel1->setFrameShape(QFrame::StyledPanel);
    // Each navigator button is 25 px wide, so the navigator is 100 px, or 125 px with Refresh. The
    // hints list must grow with the buttons so the two stay paired.
    QList<Action> buttons{Action::First, Action::Prior, Action::Next, Action::Last};
    QStringList hints{QStringLiteral("Első rekord|Első rekord !"), QStringLiteral("Előző rekord|Előző rekord !"),
                      QStringLiteral("Következő rekord|Következő rekord !"), QStringLiteral("Utolsó rekord|Utolsó rekord !")};
    if (design.refreshButton) {
        buttons << Action::Refresh;
        hints << QStringLiteral("Frissítés|Frissítés !");
    }
    DBNavigator1 = place<vem::forms::DbNavigator>(Panel1, QStringLiteral("DBNavigator1"), QRect(8, 8, 25 * int(buttons.size()), 25));
    DBNavigator1->setVisibleButtons(buttons);
    DBNavigator1->setHints(hints);
    Label1 = vem::forms::addLabel(Panel1, QStringLiteral("Label1"), QStringLiteral("Termékek száma"), QRect(250, 3, 285, 17));
    setTextColor(Label1, vem::forms::navy());
    Label1->setAlignment(Qt::AlignCenter);
    Label2 = vem::forms::addLabel(Panel1, QStringLiteral("Label2"), QStringLiteral("0"), QRect(250, 21, 285, 17));
    setTextColor(Label2, Qt::blue);
    Label2->setAlignment(Qt::AlignCenter);
    BitBtn1 = vem::forms::addButton(Panel1, QStringLiteral("BitBtn1"), QStringLiteral("Befejezés"), QRect(681, 6, 96, 28),
                                    QStringLiteral("Befejezés !"));
    BitBtn2 = vem::forms::addButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Termék"), QRect(657, 58, 120, 28),
                                    QStringLiteral("Termék részletes adatai !"));

    // The five edits are taken in the row's order: MEGN, CIKKSZ, GYART, ME, AKTK. The width list
    // and the DBEdit numbering depend on that order.
    const auto product = vem::data::addProductFieldRow(this, 96, {250, 120, 160, 70, 145}, QStringLiteral("Aktuális készlet"));
    DBEdit1 = product[0];
    DBEdit2 = product[1];
    DBEdit3 = product[2];
    DBEdit4 = product[3];
    DBEdit5 = product[4];

    // The grid fills the rest of the client area under the product row with 8 px margins: 769 ×
    // 394 px at the 785 × 544 size.
    DBGrid1 = place<vem::forms::DbGrid>(this, QStringLiteral("DBGrid1"), QRect(8, 142, clientSize.width() - 16, clientSize.height() - 150));
    DBGrid1->setReadOnly(true);
    setTextColor(DBGrid1, Qt::blue);
    DBGrid1->setColumns(design.columns);
    vem::forms::setHint(DBGrid1, QStringLiteral("Dupla click: Termék részletes adatai|Dupla click: Termék részletes "
                                                "adatainak megtekintése !"));
    // Enter moves focus along the five edits in this order.
    vem::forms::focusNextOnEnter({DBEdit1, DBEdit2, DBEdit3, DBEdit4, DBEdit5});
    vem::forms::noAutoDefaultButtons(this);
}

void ProductStockView::bind()
{
    // Without the data module the controls stay unbound. module() and products() then throw
    // UsageError.
    m_data = vem::ui::form<vem::data::TDataModule2>();
    if (!m_data)
        return;
    // The edits, the grid and the navigator share one data source, so they all follow the same
    // current product.
    vem::db::DataSource* source = m_data->dataSource(QStringLiteral("dsr_T_Termek"));
    for (vem::forms::DbEdit* e : {DBEdit1, DBEdit2, DBEdit3, DBEdit4, DBEdit5})
        e->setDataSource(source);
    DBGrid1->setDataSource(source);
    DBNavigator1->setDataSource(source);
}

vem::data::TDataModule2& ProductStockView::module() const
{
    if (!m_data)
        throw vem::db::UsageError(objectName() + QStringLiteral(": the data module is not bound"));
    return *m_data;
}

vem::db::Table& ProductStockView::products() const
{
    // tbl_T_Termek is used without a check once the module is bound.
    return *module().tbl_T_Termek;
}

void ProductStockView::showCount()
{
    vem::forms::showRowCount(*Label2, &products());
}

void ProductStockView::BitBtn2Click()
{
    // The overview is found by its registered name. If it is missing or is not a QDialog, nothing
    // opens and the count is left as it was.
    auto* overview = qobject_cast<QDialog*>(vem::ui::formByName(QStringLiteral("Form78")));
    if (!overview)
        return;
    {
        // The stock-level views show what their evaluation wrote: no filter of the overview's may
        // narrow it meanwhile.
        std::optional<vem::forms::DisabledControls> off;
        // The optional lives only inside the braces, so SpeedButton2 is off just while the modal
        // overview runs. It ends before the recount.
        if (m_overviewFilterOff)
            off.emplace(overview, std::initializer_list<const char*>{"SpeedButton2"});
        vem::ui::showModal(overview);
    }
    showCount();
}

// Both the cells and the title are right-aligned and vertically centred, so the figures line up
// under their heading.
vem::forms::GridColumn figureColumn(const QString& field, const QString& title, int width)
{
    vem::forms::GridColumn c;
    c.field = field;
    c.title = title;
    c.width = width;
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    c.titleAlignment = Qt::AlignRight | Qt::AlignVCenter;
    return c;
}

} // namespace vem::reports
