// TForm86: the stock card.
#include "movementviews/stock_card.h"

#include "data/module/data_module.h"
#include "data/module/movement_grid.h"
#include "data/module/slot_warehouse_names.h"
#include "data/schema/schema.h"
#include "movementviews/item_view_opener.h"
#include "movementviews/stock_card_report.h"
#include "data/module/warehouse_lookup.h"
#include "platform/db/data_source.h"
#include "platform/db/db_error.h"
#include "platform/forms/colors.h"
#include "platform/forms/column_search.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/db_navigator.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/hints.h"
#include "platform/forms/row_count.h"
#include "platform/forms/widget_builders.h"
#include "platform/ui/cursor_guard.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"
#include "platform/ui/modal.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace vem::movementviews {

using vem::forms::place;
using vem::forms::setTextColor;

namespace {

// Shown when the name in the warehouse box matches no warehouse.
const QString notShown = QStringLiteral("Nem állíthatók be a vemsor adatai !!!");

// The Base role is the background of an edit's text area; buildUi and FormShow use it to mark the
// edit of the chosen search column.
void tint(QWidget* w, const QColor& color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, color);
    w->setPalette(p);
}

QLabel* caption(QWidget* parent, const QString& name, const QString& text, const QRect& geometry)
{
    QLabel* l = vem::forms::addLabel(parent, name, text, geometry);
    setTextColor(l, vem::forms::navy());
    return l;
}

// Drops only the master link, keeping the order, filter and the rest of the view, so the table no
// longer follows another table's current row.
vem::db::TableView withoutLink(vem::db::TableView view)
{
    view.masterSource = nullptr;
    view.masterFields.clear();
    view.detailFields.clear();
    return view;
}

// The products as the card shows them; the first six are the search columns.
QList<vem::forms::GridColumn> productColumns()
{
    const auto centred = Qt::AlignHCenter | Qt::AlignVCenter;
    const struct {
        const char* field;
        const char* title;
        int width;
        bool centred;
    } layout[] = {
        {"MEGN", "Megnevezés", 190, false},       {"AMEGN", "Angol megnevezés", 160, false},
        {"NMEGN", "Német megnevezés", 160, false}, {"CIKKSZ", "Cikkszám", 100, false},
        {"KODSZ", "Kódszám", 100, false},          {"TKODSZ", "Termékkód", 100, false},
        {"GYART", "Gyártó", 150, false},           {"MAGASS", "Magasság", 70, true},
        {"SZELESS", "Szélesség", 70, true},        {"MELYSEG", "Mélység", 70, true},
        {"SZIN", "Szín", 80, true},                {"AKTIV", "Aktív term.", 70, true},
        {"UJ", "Új term.", 60, true},
    };
    QList<vem::forms::GridColumn> columns;
    for (const auto& l : layout) {
        vem::forms::GridColumn c;
        c.field = QString::fromLatin1(l.field);
        c.title = QString::fromUtf8(l.title);
        c.width = l.width;
        // Only the size, colour and flag columns are centred, cells and titles alike.
        if (l.centred)
            c.alignment = c.titleAlignment = centred;
        columns.append(c);
    }
    // The first column is the search column at the start, coloured as Edit1 is tinted in buildUi
    // and FormShow.
    columns.first().color = vem::forms::tooltipBackground();
    return columns;
}

} // namespace

TForm86::TForm86(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("Form86"));
    setWindowTitle(QStringLiteral("Vemsori karton adatok áttekintése:"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // Fixed at 785 by 576; the panel spans the full width and both grids run 769 wide from x 8,
    // leaving 8 pixels each side.
    setFixedSize(785, 576);
    buildUi();

    // The first column is chosen at design, without its selection having run: until another
    // column is chosen, all six edits stay enabled (typing into the others searches nothing).
    QList<vem::forms::SearchColumn> columns;
    // Position i ties radio i, edit i, product field i and grid column i, which relies on
    // productColumns listing these six fields first, in the same order.
    const char* fields[] = {"MEGN", "AMEGN", "NMEGN", "CIKKSZ", "KODSZ", "TKODSZ"};
    for (int i = 0; i < 6; ++i)
        columns.append({m_radios[size_t(i)], m_edits[size_t(i)], QString::fromLatin1(fields[i]), i});
    m_search = new vem::forms::ColumnSearch(columns, QStringLiteral("Termék keresés:"), this);
    m_search->setMode(vem::forms::SearchMode::Nearest);
    m_search->setCheckedOnly(true);
    m_search->setRereadOnSelect(false);
    m_search->setTintGridColumn([this](int column, const QColor& color) { DBGrid2->setColumnColor(column, color); });

    connect(SpeedButton3, &QPushButton::clicked, this, vem::ui::guard(this, [this] { SpeedButton3Click(); }));
    connect(BitBtn4, &QPushButton::clicked, this, vem::ui::guard(this, [this] { BitBtn4Click(); }));
    connect(DBGrid1, &vem::forms::DbGrid::viewportDoubleClicked, this, vem::ui::guard(this, [this] { DBGrid1DblClick(); }));
    connect(BitBtn2, &QPushButton::clicked, this, vem::ui::guard(this, [this] { BitBtn2Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void TForm86::buildUi()
{
    using vem::forms::addButton;
    using Action = vem::forms::DbNavigator::Action;
    // Five hints for the five buttons below, paired by position; both navigators share them.
    const QStringList navigatorHints = {QStringLiteral("Első rekord|Első rekord !"), QStringLiteral("Előző rekord|Előző rekord !"),
                                        QStringLiteral("Következő rekord|Következő rekord !"),
                                        QStringLiteral("Utolsó rekord|Utolsó rekord !"), QStringLiteral("Frissítés|Frissítés !")};
    const QList<Action> navigatorButtons = {Action::First, Action::Prior, Action::Next, Action::Last, Action::Refresh};

    auto* panel = place<QFrame>(this, QStringLiteral("Panel1"), QRect(0, 0, 785, 41));
    panel->setFrameShape(QFrame::StyledPanel);
    DBNavigator1 = place<vem::forms::DbNavigator>(panel, QStringLiteral("DBNavigator1"), QRect(8, 8, 125, 25));
    DBNavigator1->setVisibleButtons(navigatorButtons);
    DBNavigator1->setHints(navigatorHints);
    Label1 = caption(panel, QStringLiteral("Label1"), QStringLiteral("Termékek száma összesen"), QRect(250, 3, 300, 17));
    Label1->setAlignment(Qt::AlignCenter);
    Label2 = vem::forms::addLabel(panel, QStringLiteral("Label2"), QStringLiteral("0"), QRect(250, 21, 300, 17));
    setTextColor(Label2, Qt::blue);
    Label2->setAlignment(Qt::AlignCenter);
    BitBtn1 = addButton(panel, QStringLiteral("BitBtn1"), QStringLiteral("Befejezés"), QRect(682, 6, 96, 28),
                        QStringLiteral("Befejezés !"));

    // The search: radio button N chooses edit N, product column N and grid column N.
    const char* captions[] = {"Megnevezés", "Angol megnevezés", "Német megnevezés", "Cikkszám", "Kódszám", "Termékkód"};
    QRadioButton** radios[] = {&RadioButton1, &RadioButton2, &RadioButton3, &RadioButton4, &RadioButton5, &RadioButton6};
    QLineEdit** edits[] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6};
    for (int i = 0; i < 6; ++i) {
        // Each radio and edit is 125 wide with a 4-pixel gap: the sixth starts at 8 + 5 × 129 =
        // 653 and ends at 778, inside the 785 width.
        const int x = 8 + i * 129;
        // Each radio and edit is stored both in its named member and in m_radios or m_edits, which
        // the search and the event filter index by position.
        QRadioButton* r = place<QRadioButton>(this, QStringLiteral("RadioButton%1").arg(i + 1), QRect(x, 46, 125, 18));
        r->setText(QString::fromUtf8(captions[i]));
        QLineEdit* e = place<QLineEdit>(this, QStringLiteral("Edit%1").arg(i + 1), QRect(x, 66, 125, 21));
        // Only the first edit starts tinted, matching the first radio being checked below.
        tint(e, i == 0 ? vem::forms::tooltipBackground() : vem::forms::windowColor());
        *radios[i] = m_radios[size_t(i)] = r;
        *edits[i] = m_edits[size_t(i)] = e;
        // Filtered so that a key typed on a radio reaches eventFilter.
        r->installEventFilter(this);
    }
    RadioButton1->setChecked(true);

    DBGrid2 = place<vem::forms::DbGrid>(this, QStringLiteral("DBGrid2"), QRect(8, 92, 769, 176));
    DBGrid2->setReadOnly(true);
    DBGrid2->setColumns(productColumns());

    // The warehouse and its rows.
    Label6 = caption(this, QStringLiteral("Label6"), QStringLiteral("Vemsor kiválasztása"), QRect(8, 274, 200, 15));
    ComboBox2 = place<QComboBox>(this, QStringLiteral("ComboBox2"), QRect(8, 290, 200, 21));
    ComboBox2->setEditable(true);
    ComboBox2->setInsertPolicy(QComboBox::NoInsert);
    SpeedButton3 = addButton(this, QStringLiteral("SpeedButton3"), QString(), QRect(212, 288, 25, 25),
                             QStringLiteral("Kiválasztás|Kívánt vemsor kiválasztása !"));
    SpeedButton3->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    SpeedButton3->setFocusPolicy(Qt::NoFocus);
    Label3 = caption(this, QStringLiteral("Label3"), QStringLiteral("Vemsor név:"), QRect(250, 274, 80, 15));
    Label5 = vem::forms::addLabel(this, QStringLiteral("Label5"), QStringLiteral("Label5"), QRect(250, 292, 220, 17));
    setTextColor(Label5, Qt::blue);
    BitBtn2 = addButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Nyomt."), QRect(473, 286, 96, 28),
                        QStringLiteral("Aktuális vemsori karton nyomtatása !"));
    BitBtn4 = addButton(this, QStringLiteral("BitBtn4"), QStringLiteral("Akt. tétel megjelenítése"), QRect(577, 286, 200, 28),
                        QStringLiteral("Aktuális tétel részletes adatai !"));

    // Both navigators get the same five buttons and hints; this one is bound only when a
    // warehouse's rows show.
    DBNavigator2 = place<vem::forms::DbNavigator>(this, QStringLiteral("DBNavigator2"), QRect(8, 322, 125, 25));
    DBNavigator2->setVisibleButtons(navigatorButtons);
    DBNavigator2->setHints(navigatorHints);
    Label4 = caption(this, QStringLiteral("Label4"), QStringLiteral("Termék vemsori tételeinek száma:"), QRect(250, 326, 220, 17));
    Label7 = vem::forms::addLabel(this, QStringLiteral("Label7"), QStringLiteral("0"), QRect(473, 326, 96, 17));
    setTextColor(Label7, Qt::blue);
    Label7->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DBGrid1 = place<vem::forms::DbGrid>(this, QStringLiteral("DBGrid1"), QRect(8, 352, 769, 216));
    DBGrid1->setReadOnly(true);
    setTextColor(DBGrid1, Qt::blue);
    DBGrid1->setColumns(vem::data::movementGridColumns());
    vem::forms::setHint(DBGrid1, QStringLiteral("Dupla click: Tétel részletes adatai|Dupla click: Tétel részletes "
                                                "adatainak megtekintése !"));

    // Tab runs through the radios, then the edits, then the warehouse part, ending at the top
    // strip's navigator.
    QWidget* order[] = {RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5, RadioButton6,
                        Edit1,        Edit2,        Edit3,        Edit4,        Edit5,        Edit6,
                        BitBtn2,      ComboBox2,    BitBtn4,      DBGrid1,      DBGrid2,      DBNavigator2,
                        BitBtn1,      DBNavigator1};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    // Enter in a search edit or in the warehouse box moves on to the next widget.
    vem::forms::focusNextOnEnter({Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, ComboBox2});
    vem::forms::noAutoDefaultButtons(this);
}

void TForm86::bind()
{
    // Without a data module nothing is bound, and any later call through module() throws.
    m_data = vem::ui::form<vem::data::TDataModule2>();
    if (!m_data)
        return;
    vem::db::DataSource* products = m_data->dataSource(QStringLiteral("dsr_T_Termek"));
    DBGrid2->setDataSource(products);
    DBNavigator1->setDataSource(products);
    // DBGrid1 and DBNavigator2 are bound when a warehouse's rows show: a grid bound to a table
    // not yet linked would read every row of it as the card appears.
    m_search->setTable(m_data->tbl_T_Termek);
}

vem::data::TDataModule2& TForm86::module() const
{
    // Thrown so that a use before bind stops here instead of reaching a null module.
    if (!m_data)
        throw vem::db::UsageError(QStringLiteral("Form86: the data module is not bound"));
    return *m_data;
}

std::optional<QChar> TForm86::shownSlot() const
{
    // The slot is read back from the grid's data source, not stored: it is none before a warehouse
    // shows and again once FormClose unbinds the grid.
    const QChar slot = m_data ? m_data->movementSlotOf(DBGrid1->dataSource()) : QChar();
    return slot.isNull() ? std::nullopt : std::optional<QChar>(slot);
}

vem::db::Table* TForm86::shownTable() const
{
    const std::optional<QChar> slot = shownSlot();
    // Null whenever shownSlot is none, so callers must check it.
    return slot ? m_data->movementTable(*slot) : nullptr;
}

bool TForm86::eventFilter(QObject* watched, QEvent* event)
{
    // A character typed on the checked radio button chooses its column again (the edits emptied).
    const QString typed = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event)->text() : QString();
    // Only printable characters count, so Tab, Enter and the arrow keys move about without
    // choosing the column again.
    if (!typed.isEmpty() && typed.front().isPrint()) {
        // Only the watched radio, and only while it is checked; the key still goes on to the base
        // filter below.
        for (int i = 0; i < 6; ++i)
            if (watched == m_radios[size_t(i)] && m_radios[size_t(i)]->isChecked())
                vem::ui::runGuarded(m_radios[size_t(i)], [&] { m_search->selectSearchColumn(i); });
    }
    // The event is never consumed here: the base filter's answer is returned as it is.
    return FormDialog::eventFilter(watched, event);
}

void TForm86::FormShow()
{
    const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
    // Throws before anything is saved when the module is not bound.
    vem::data::TDataModule2& dm = module();
    // Before anything changes, only the warehouse table's order is saved, but the product table's
    // and each movement table's whole views, the latter by their slot's position; FormClose puts
    // them back.
    m_saved.warehouseOrder = dm.tbl_Vemsor->indexFieldNames();
    m_saved.products = dm.tbl_T_Termek->view();
    const QList<QChar>& letters = vem::data::warehouseSlots();
    for (int i = 0; i < letters.size(); ++i)
        m_saved.movements[size_t(i)] = dm.movementTable(letters[i])->view();
    // Set only once every view is saved; the product table's saved view keeps any link it had, so
    // FormClose restores that link after the unlinking below.
    m_viewSaved = true;
    // The products lead here: a link that made them follow a movement table would have the
    // linked table and the products follow each other.
    if (dm.tbl_T_Termek->masterSource())
        dm.tbl_T_Termek->setView(withoutLink(m_saved.products));

    ComboBox2->setEditText(QString());
    vem::forms::showRowCount(*Label2, dm.tbl_T_Termek);
    // When another radio is checked, the search is put back on the first column; when RadioButton1
    // is already checked, nothing is selected.
    if (!RadioButton1->isChecked())
        m_search->selectSearchColumn(0);
    // The edits and the grid colours are reset by hand as well, since the branch above does not
    // run when RadioButton1 is already checked.
    for (QLineEdit* e : m_edits)
        e->clear();
    tint(Edit1, vem::forms::tooltipBackground());
    for (int i = 0; i < 6; ++i)
        DBGrid2->setColumnColor(i, i == 0 ? vem::forms::tooltipBackground() : vem::forms::windowColor());
    // On the first product: once a warehouse shows, its rows follow this row.
    dm.tbl_T_Termek->first();

    vem::data::FillWarehouseNames(ComboBox2, *dm.tbl_Vemsor);
    ComboBox2->setCurrentIndex(0);
    // A failed lookup only shows the message; the card then opens with DBGrid1 and DBNavigator2
    // unbound and no rows.
    showNamedWarehouse();
}

bool TForm86::showNamedWarehouse()
{
    vem::data::TDataModule2& dm = module();
    // The box's trimmed text: after FormShow it is the first listed name, after SpeedButton3
    // whatever is typed or chosen.
    const QString name = ComboBox2->currentText().trimmed();
    const std::optional<QChar> slot = vem::data::FindNamedWarehouse(*dm.tbl_Vemsor, name, QStringLiteral("Vemsor keresés:"));
    if (!slot) {
        vem::ui::ShowErrorBox(notShown);
        return false;
    }
    vem::db::Table* rows = dm.movementTable(*slot);
    // A found warehouse whose slot gives no movement table returns false without a message, and
    // the card is left unchanged.
    if (!rows)
        return false;
    // One step: the product's rows only, read by the (MEGN, TTSZ) index, in item-number order.
    vem::db::TableView linked = rows->view();
    // MEGN leads the index because it is the linked field: the current product's MEGN picks the
    // rows and TTSZ orders them, so for a product X only X's rows show, by item number.
    linked.indexFieldNames = QStringLiteral("MEGN;TTSZ");
    linked.masterSource = dm.dataSource(QStringLiteral("dsr_T_Termek"));
    linked.masterFields = QStringLiteral("MEGN");
    linked.detailFields = QStringLiteral("MEGN");
    rows->setView(linked);
    vem::db::DataSource* source = dm.movementSource(*slot);
    // Bound only after the link is set, for the reason given in bind.
    DBNavigator2->setDataSource(source);
    DBGrid1->setDataSource(source);
    // Named only once its rows show: the item views and the print read it as their warehouse.
    Label5->setText(name);
    // Label7 counts the linked table, so only the current product's rows in this warehouse.
    vem::forms::showRowCount(*Label7, rows);
    return true;
}

void TForm86::SpeedButton3Click()
{
    const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
    vem::data::TDataModule2& dm = module();
    // All ten are marked for reading again, so the chosen table shows fresh rows, and so does any
    // table chosen later.
    dm.tbl_Vemsor->refresh();
    for (QChar slot : vem::data::warehouseSlots())
        dm.movementTable(slot)->refresh();
    // On failure the previously shown warehouse stays shown and linked, since the unlinking below
    // does not run.
    if (!showNamedWarehouse())
        return;
    // Only the shown table follows the products.
    vem::db::Table* shown = shownTable();
    // The previously shown table keeps its link until here; unlinking the rest leaves a single
    // table following the products.
    for (QChar slot : vem::data::warehouseSlots()) {
        vem::db::Table* rows = dm.movementTable(slot);
        if (rows == shown)
            continue;
        // withoutLink keeps the MEGN;TTSZ order such a table was given; FormClose restores each
        // saved view anyway.
        rows->setView(withoutLink(rows->view()));
    }
}

void TForm86::BitBtn4Click()
{
    // Form90 is the receipt item view built with the stock card as its opener.
    OpenMovementItemView(shownTable(), {QStringLiteral("Form90"), QStringLiteral("Form91"), QStringLiteral("Form87")});
}

void TForm86::BitBtn2Click()
{
    vem::db::Table* rows = shownTable();
    const std::optional<QChar> slot = shownSlot();
    auto* report = vem::ui::form<TQuickReport88>();
    // Without a shown warehouse or the report form, the print does nothing and shows no message.
    if (!rows || !slot || !report)
        return;
    // The warehouse printed is the one whose rows show, named from the warehouse table.
    const vem::data::SlotWarehouseNames names = vem::data::LoadSlotWarehouseNames(*module().tbl_Vemsor);
    FillStockCardReport(*report, *rows, names.nameOf(*slot), *module().tbl_T_Termek);
    // The report is filled first; Form89 is shown modally only when that form exists and is a
    // dialog.
    if (auto* dialog = qobject_cast<QDialog*>(vem::ui::formByName(QStringLiteral("Form89"))))
        vem::ui::showModal(dialog);
}

void TForm86::FormClose()
{
    // m_viewSaved makes this run once per show, whether it is reached through the hide or through
    // done, and never before FormShow has saved.
    if (!m_viewSaved || !m_data)
        return;
    const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
    // Cleared before restoring, so a throw partway through does not restore again on a later hide.
    m_viewSaved = false;
    vem::data::TDataModule2& dm = module();
    // The grid and navigator let go first, so nothing reads the tables through them while their
    // views are put back, and shownSlot becomes none.
    DBGrid1->setDataSource(nullptr);
    DBNavigator2->setDataSource(nullptr);
    // Links first, so that no table follows the products while their order is put back.
    const QList<QChar>& letters = vem::data::warehouseSlots();
    for (int i = 0; i < letters.size(); ++i)
        dm.movementTable(letters[i])->setView(m_saved.movements[size_t(i)]);
    dm.tbl_Vemsor->setIndexFieldNames(m_saved.warehouseOrder);
    dm.tbl_T_Termek->setView(m_saved.products);
}

void TForm86::hideEvent(QHideEvent* event)
{
    // The base hide runs first; FormClose then runs only when the dialog is no longer open, and
    // m_viewSaved keeps it from restoring twice.
    FormDialog::hideEvent(event);
    // Closed however the program hides it, not only through done().
    if (!isOpen())
        vem::ui::runGuarded(this, [this] { FormClose(); });
}

} // namespace vem::movementviews
