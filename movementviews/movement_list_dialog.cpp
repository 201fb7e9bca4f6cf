// The movement lists' shared base.
#include "movementviews/movement_list_dialog.h"

#include "movementviews/item_view_opener.h"

#include "data/documents/movement_list_report.h"
#include "data/module/data_module.h"
#include "data/module/movement_grid.h"
#include "data/module/product_grid.h"
#include "data/schema/schema.h"
#include "platform/db/db_error.h"
#include "platform/forms/colors.h"
#include "platform/forms/db_edit.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/db_navigator.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/hints.h"
#include "platform/forms/row_count.h"
#include "platform/forms/widget_builders.h"
#include "platform/ui/cursor_guard.h"
#include "platform/ui/exceptions.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace vem::movementviews {

using vem::forms::place;
using vem::forms::setTextColor;

namespace {

// Every caption made through this helper is navy.
QLabel* caption(QWidget* parent, const QString& name, const QString& text, const QRect& geometry)
{
    QLabel* l = vem::forms::addLabel(parent, name, text, geometry);
    setTextColor(l, vem::forms::navy());
    return l;
}

} // namespace

// transferView becomes the third view name passed to OpenMovementItemView; refreshButton adds a
// Refresh button to the navigator.
MovementListDialog::MovementListDialog(const QString& objectName, const QString& caption, const QString& transferView,
                                       bool refreshButton, QWidget* parent)
    : FormDialog(parent), m_transferView(transferView)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(785, 544);
    // Builds the widgets that the following connects use.
    buildUi(refreshButton);
    connect(BitBtn4, &QPushButton::clicked, this, vem::ui::guard(this, [this] { BitBtn4Click(); }));
    connect(DBGrid1, &vem::forms::DbGrid::viewportDoubleClicked, this, vem::ui::guard(this, [this] { DBGrid1DblClick(); }));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    // The navigator's refresh brings in other users' rows: the count follows.
    connect(DBNavigator1, &vem::forms::DbNavigator::clicked, this, [this](vem::forms::DbNavigator::Action action) {
        // Only Refresh triggers a recount; navigating between rows leaves the count as it was.
        if (action == vem::forms::DbNavigator::Action::Refresh)
            vem::ui::runGuarded(this, [this] { showCount(); });
    });
}

void MovementListDialog::buildUi(bool refreshButton)
{
    using vem::forms::addButton;
    using Action = vem::forms::DbNavigator::Action;
    Panel1 = place<QFrame>(this, QStringLiteral("Panel1"), QRect(0, 0, 785, 41));
    Panel1->setFrameShape(QFrame::StyledPanel);
    // Buttons and hints are appended in step, so hint i belongs to button i.
    QList<Action> buttons{Action::First, Action::Prior, Action::Next, Action::Last};
    QStringList hints{QStringLiteral("Első rekord|Első rekord !"), QStringLiteral("Előző rekord|Előző rekord !"),
                      QStringLiteral("Következő rekord|Következő rekord !"), QStringLiteral("Utolsó rekord|Utolsó rekord !")};
    if (refreshButton) {
        buttons << Action::Refresh;
        hints << QStringLiteral("Frissítés|Frissítés !");
    }
    // 25 px per button: 100 px wide with four buttons, 125 px with Refresh.
    DBNavigator1 = place<vem::forms::DbNavigator>(Panel1, QStringLiteral("DBNavigator1"), QRect(8, 8, 25 * int(buttons.size()), 25));
    DBNavigator1->setVisibleButtons(buttons);
    DBNavigator1->setHints(hints);
    Label1 = caption(Panel1, QStringLiteral("Label1"), QStringLiteral("Termék mozgási tételeinek száma"), QRect(200, 3, 400, 17));
    Label1->setAlignment(Qt::AlignCenter);
    Label2 = vem::forms::addLabel(Panel1, QStringLiteral("Label2"), QStringLiteral("0"), QRect(200, 21, 400, 17));
    setTextColor(Label2, Qt::blue);
    Label2->setAlignment(Qt::AlignCenter);
    BitBtn1 = addButton(Panel1, QStringLiteral("BitBtn1"), QStringLiteral("Befejezés"), QRect(682, 6, 96, 28),
                        QStringLiteral("Befejezés !"));

    Label7 = caption(this, QStringLiteral("Label7"), QStringLiteral("Kívánt rendezettség"), QRect(252, 48, 200, 15));
    ComboBox1 = place<QComboBox>(this, QStringLiteral("ComboBox1"), QRect(252, 64, 200, 21));
    // Editable with NoInsert: typed text is never added to the list. applyOrder looks up the
    // current text and refuses text that matches no entry.
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    // The first entry is the order that resetOrderBox and showWarehouseMovements fall back to.
    for (const vem::data::MovementListOrderEntry& e : vem::data::MovementListOrder())
        ComboBox1->addItem(e.caption);
    SpeedButton2 = addButton(this, QStringLiteral("SpeedButton2"), QString(), QRect(456, 62, 25, 25),
                             QStringLiteral("Beállítás|Kívánt rendezettség beállítása !"));
    SpeedButton2->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    SpeedButton2->setFocusPolicy(Qt::NoFocus);
    BitBtn4 = addButton(this, QStringLiteral("BitBtn4"), QStringLiteral("Akt. tétel megjelenítése"), QRect(577, 60, 200, 28),
                        QStringLiteral("Aktuális tétel részletes adatai !"));

    // The product of the grid's current row.
    const auto product = vem::data::addProductFieldRow(this, 96, {250, 120, 150, 70, 157}, QStringLiteral("Akt. készlet a vemsorban"));
    // These are the edits "DBEdit1" to "DBEdit5" that the item view copies its product values
    // from.
    DBEdit1 = product[0];
    DBEdit2 = product[1];
    DBEdit3 = product[2];
    DBEdit4 = product[3];
    DBEdit5 = product[4];

    Label3 = caption(this, QStringLiteral("Label3"), QStringLiteral("Vemsori mozgási tételek:"), QRect(8, 142, 160, 17));
    Label5 = vem::forms::addLabel(this, QStringLiteral("Label5"), QString(), QRect(170, 142, 400, 17));
    setTextColor(Label5, Qt::blue);
    DBGrid1 = place<vem::forms::DbGrid>(this, QStringLiteral("DBGrid1"), QRect(8, 162, 769, 374));
    DBGrid1->setReadOnly(true);
    setTextColor(DBGrid1, Qt::blue);
    DBGrid1->setColumns(vem::data::movementGridColumns());
    vem::forms::setHint(DBGrid1, QStringLiteral("Dupla click: Tétel részletes adatai|Dupla click: Tétel részletes "
                                                "adatainak megtekintése !"));
    vem::forms::focusNextOnEnter({ComboBox1, DBEdit1, DBEdit2, DBEdit3, DBEdit4, DBEdit5});
    vem::forms::noAutoDefaultButtons(this);
}

void MovementListDialog::bind()
{
    m_data = vem::ui::form<vem::data::TDataModule2>();
}

void MovementListDialog::showProductFields(bool on)
{
    // With on false, all five edits are detached.
    vem::db::DataSource* source = on ? module().dataSource(QStringLiteral("dsr_T_Termek")) : nullptr;
    for (vem::forms::DbEdit* e : {DBEdit1, DBEdit2, DBEdit3, DBEdit4, DBEdit5})
        e->setDataSource(source);
}

vem::data::TDataModule2& MovementListDialog::module() const
{
    if (!m_data)
        throw vem::db::UsageError(objectName() + QStringLiteral(": the data module is not bound"));
    return *m_data;
}

vem::db::Table* MovementListDialog::shownTable() const
{
    // With no warehouse shown, the count, the print and the item view all get no table.
    return m_shownSlot ? module().movementTable(*m_shownSlot) : nullptr;
}

// The button stays 4 px right of the combo; with the combo at 252 and 200 px wide, it lands at
// 456.
void MovementListDialog::placeOrderBox(int x)
{
    Label7->move(x, Label7->y());
    ComboBox1->move(x, ComboBox1->y());
    SpeedButton2->move(x + ComboBox1->width() + 4, SpeedButton2->y());
}

// Saves the warehouse order, each slot's movement view (by its position in warehouseSlots) and the
// product view. m_viewSaved is what lets FormClose restore them.
void MovementListDialog::saveTableView()
{
    m_saved.warehouseOrder = module().tbl_Vemsor->indexFieldNames();
    const QList<QChar>& letters = vem::data::warehouseSlots();
    for (int i = 0; i < letters.size(); ++i)
        m_saved.movements[size_t(i)] = module().movementTable(letters[i])->view();
    m_saved.products = module().tbl_T_Termek->view();
    m_viewSaved = true;
}

// Returns the box to its first entry and clears the shown warehouse, so nothing is treated as
// shown until showWarehouseMovements succeeds.
void MovementListDialog::resetOrderBox()
{
    ComboBox1->setCurrentIndex(0);
    ComboBox1->setEditText(ComboBox1->itemText(0));
    m_appliedOrder = ComboBox1->itemText(0);
    m_shownSlot.reset();
    Label5->clear();
    vem::forms::showRowCount(*Label2, nullptr); // "0", and no count of an earlier opening comes
}

// Returns false, changing nothing, when the slot has no table. On success the rows are indexed by
// TTSZ and the applied order is reset to the first entry's caption.
bool MovementListDialog::showWarehouseMovements(QChar slot, const QString& warehouseName, bool toFirst)
{
    vem::db::Table* rows = module().movementTable(slot);
    if (!rows)
        return false;
    rows->setIndexFieldNames(QStringLiteral("TTSZ"));
    vem::db::DataSource* source = module().movementSource(slot);
    // To the first row before the product follows it: the product's link would otherwise read
    // the rows as far as the row a refresh left the cursor on.
    if (toFirst)
        rows->first();
    joinProduct(*rows, source);
    // Grid and navigator share the same source, so the navigator moves the grid's rows.
    DBGrid1->setDataSource(source);
    DBNavigator1->setDataSource(source);
    showProductFields(true);
    m_shownSlot = slot;
    m_appliedOrder = vem::data::MovementListOrder().first().caption;
    Label5->setText(warehouseName);
    return true;
}

void MovementListDialog::joinProduct(vem::db::Table&, vem::db::DataSource* source)
{
    // In one step: the row's product is read once, by its name, and no product rows held from
    // an earlier read are sorted or shown.
    vem::db::Table& products = *module().tbl_T_Termek;
    // Starts from the products table's current view and changes only its index and its master link
    // on MEGN.
    vem::db::TableView linked = products.view();
    linked.indexFieldNames = QStringLiteral("MEGN");
    linked.masterSource = source;
    linked.masterFields = QStringLiteral("MEGN");
    linked.detailFields = QStringLiteral("MEGN");
    products.setView(linked);
}

bool MovementListDialog::applyOrder(QChar slot)
{
    const auto entry = vem::data::movementListOrderOf(ComboBox1->currentText());
    vem::db::Table* rows = module().movementTable(slot);
    // If the combo text is unknown or the slot has no table, nothing is changed.
    if (!entry || !rows)
        return false;
    rows->setIndexFieldNames(entry->indexFieldNames);
    // The applied order, which the print reports, follows only the shown warehouse.
    if (m_shownSlot == slot)
        m_appliedOrder = entry->caption;
    return true;
}

void MovementListDialog::refreshMovementTables()
{
    for (QChar slot : vem::data::warehouseSlots())
        module().movementTable(slot)->refresh();
}

void MovementListDialog::showCount()
{
    // With no table shown, the label shows "0".
    vem::forms::showRowCount(*Label2, shownTable());
}

void MovementListDialog::printShown(const std::optional<QString>& title)
{
    vem::db::Table* rows = shownTable();
    auto* report = vem::ui::form<vem::data::TQuickReport70>();
    // Nothing is printed without a shown table or the list report form.
    if (!rows || !report)
        return;
    vem::data::PrintMovementList(*report, title, Label5->text(), m_appliedOrder, *rows, this);
}

void MovementListDialog::BitBtn4Click()
{
    // Receipt and issue views are fixed; only the transfer view depends on the list.
    OpenMovementItemView(shownTable(), {QStringLiteral("Form71"), QStringLiteral("Form73"), m_transferView});
}

void MovementListDialog::FormClose()
{
    // Returns at once if nothing was saved or the module was never bound.
    if (!m_viewSaved || !m_data)
        return;
    // The wait cursor lasts until the function returns.
    const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
    // Nothing shown here follows the views put back: they would read the rows of tables no
    // longer shown (every product, once the product's link ends).
    DBGrid1->setDataSource(nullptr);
    DBNavigator1->setDataSource(nullptr);
    showProductFields(false);
    // Restores the warehouse table's saved index order.
    module().tbl_Vemsor->setIndexFieldNames(m_saved.warehouseOrder);
    // The product's link goes first, so that putting back a movement table's view does not
    // make the product table follow it.
    module().tbl_T_Termek->setView(m_saved.products);
    const QList<QChar>& letters = vem::data::warehouseSlots();
    for (int i = 0; i < letters.size(); ++i)
        module().movementTable(letters[i])->setView(m_saved.movements[size_t(i)]);
    // Cleared so that a second close restores nothing again.
    m_viewSaved = false;
    m_shownSlot.reset();
}

void MovementListDialog::done(int result)
{
    // The views are put back, inside runGuarded, before the base done closes the dialog.
    vem::ui::runGuarded(this, [this] { FormClose(); });
    FormDialog::done(result);
}

} // namespace vem::movementviews
