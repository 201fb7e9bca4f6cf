// TForm78: the product overview.
#include "overviews/product_overview.h"

#include "data/layout/product_layout.h"
#include "data/module/data_module.h"
#include "overviews/product_reports.h"
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/db_image.h"
#include "platform/forms/db_lookup_combo_box.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/row_count.h"
#include "platform/forms/widget_builders.h"
#include "platform/report/current_record_preview.h"
#include "platform/ui/cursor_guard.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"
#include "platform/ui/modal.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <stdexcept>

namespace vem::overviews {

namespace {

using Action = vem::forms::DbNavigator::Action;

// Each of the ten stock columns is this wide. The grid below is 10 × 76 + 4 = 764 wide, so a
// change here resizes the grid with it.
constexpr int stockColumnWidth = 76;

// Builds one column per warehouse slot by stepping a char from 'A' to 'J' inclusive, which gives
// ten. Slot 'C' gives field KESZLC and title "C - vemsor", with header and cells centred. The
// order is A to J, matching the product's KESZLA–KESZLJ columns.
QList<vem::forms::GridColumn> stockColumns()
{
    QList<vem::forms::GridColumn> columns;
    for (char slot = 'A'; slot <= 'J'; ++slot)
        columns.append({QStringLiteral("KESZL") + QLatin1Char(slot), QLatin1Char(slot) + QStringLiteral(" - vemsor"),
                        stockColumnWidth, Qt::AlignHCenter, Qt::AlignHCenter, {}});
    return columns;
}

// Finds a registered form by its object name and shows it modally only if it is a QDialog. An
// unknown name, or a form that is not a dialog, does nothing and shows no message.
void openFromOverview(const char* name)
{
    if (auto* dialog = qobject_cast<QDialog*>(vem::ui::formByName(QString::fromLatin1(name))))
        vem::ui::showModal(dialog);
}

} // namespace

// buildUi has to run before the connections, because they read the widget pointers it assigns. The
// table pointers stay null until bind(), so no handler that touches m_products or m_warehouses may
// run before binding.
TForm78::TForm78(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("Form78"));
    setWindowTitle(QStringLiteral("Termék adatok áttekintése:"));
    buildUi();
    // The form takes over the navigator's Refresh; every other action goes through to the
    // navigator unchanged.
    DBNavigator1->beforeAction = [this](Action action) { return DBNavigator1BeforeAction(action); };
    connect(SpeedButton1, &QPushButton::clicked, this, vem::ui::guard(SpeedButton1, [this] { SpeedButton1Click(); }));
    connect(SpeedButton2, &QPushButton::clicked, this, vem::ui::guard(SpeedButton2, [this] { SpeedButton2Click(); }));
    connect(SpeedButton3, &QPushButton::clicked, this, vem::ui::guard(SpeedButton3, [this] { SpeedButton3Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, vem::ui::guard(BitBtn1, [this] { BitBtn1Click(); }));
    connect(Igaztskzpre1, &QAction::triggered, this, vem::ui::guard(this, [this] { Igaztskzpre1Click(); }));
    connect(Kitlts1, &QAction::triggered, this, vem::ui::guard(this, [this] { Kitlts1Click(); }));
}

void TForm78::buildUi()
{
    using vem::forms::addButton;
    using vem::forms::addLabel;
    // The product's columns where the product dialogs have them; the stock grid under the picture.
    const QSize productArea = vem::data::productDialogSize;
    // The 72 extra pixels hold the stock label and grid. The grid starts 8 below the product area
    // and its label 18 above that.
    setFixedSize(productArea.width(), productArea.height() + 72);

    DBNavigator1 = vem::forms::place<vem::forms::DbNavigator>(this, QStringLiteral("DBNavigator1"), QRect(8, 8, 125, 25));
    // Only moving and re-reading are offered; the overview has no insert, edit or delete buttons.
    DBNavigator1->setVisibleButtons({Action::First, Action::Prior, Action::Next, Action::Last, Action::Refresh});
    DBNavigator1->setHint(Action::First, QStringLiteral("Első rekord|Első rekord !"));
    DBNavigator1->setHint(Action::Prior, QStringLiteral("Előző rekord|Előző rekord !"));
    DBNavigator1->setHint(Action::Next, QStringLiteral("Következő rekord|Következő rekord !"));
    DBNavigator1->setHint(Action::Last, QStringLiteral("Utolsó rekord|Utolsó rekord !"));
    DBNavigator1->setHint(Action::Refresh, QStringLiteral("Frissítés|Frissítés !"));
    SpeedButton1 = addButton(this, QStringLiteral("SpeedButton1"), QString(), QRect(148, 8, 25, 25),
                             QStringLiteral("Nyomtatás|Termék adatainak nyomtatása !"));
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    SpeedButton2 = addButton(this, QStringLiteral("SpeedButton2"), QString(), QRect(176, 8, 25, 25),
                             QStringLiteral("Szűrés|Termék adatok körének szűrése !"));
    SpeedButton2->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    SpeedButton3 = addButton(this, QStringLiteral("SpeedButton3"), QString(), QRect(204, 8, 25, 25),
                             QStringLiteral("Mozgás adatok|Termék mozgás adatsorai a vemsorakban !"));
    SpeedButton3->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    // Speed buttons take no focus, so Tab never stops on them and Enter never prints.
    for (QPushButton* b : {SpeedButton1, SpeedButton2, SpeedButton3})
        b->setFocusPolicy(Qt::NoFocus);
    Label1 = addLabel(this, QStringLiteral("Label1"), QStringLiteral("Tárolt rekordok száma"), QRect(260, 12, 150, 17));
    // Starts at "0" until writeCount puts the table's row count here on show or refresh.
    Label2 = addLabel(this, QStringLiteral("Label2"), QStringLiteral("0"), QRect(414, 12, 80, 17));
    BitBtn1 = addButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Befejezés"), QRect(686, 6, 96, 28),
                        QStringLiteral("Befejezés !"));

    // Controls are kept by column name. This method relies on the set having an AKTK and a MEGJ
    // entry, and control() reads the same map.
    m_controls = vem::data::addProductControls(this, true);
    QWidget* stock = m_controls.value(QStringLiteral("AKTK"));
    QPalette green = stock->palette();
    green.setColor(QPalette::Base, vem::forms::moneyGreen());
    stock->setPalette(green);
    // Read-only like the rest here, so Tab and Enter reach it as they reach every other field.
    stock->setFocusPolicy(Qt::StrongFocus);
    // A key the list lacks (a manufacturer a filter hides) still shows what the product holds.
    for (QWidget* c : std::as_const(m_controls))
        if (auto* list = qobject_cast<vem::forms::DbLookupComboBox*>(c))
            list->setShowStoredText(true);

    // The panel and image come from the shared product layout, so they sit where the product
    // dialogs put them.
    const vem::data::ProductPicture picture = vem::data::addProductPicture(this);
    Panel3 = picture.Panel3;
    DBImage1 = picture.DBImage1;
    DBImage1->setReadOnly(true);
    // The picture sits on a white panel here, so an empty picture shows as a white field.
    for (QWidget* w : {static_cast<QWidget*>(Panel3), static_cast<QWidget*>(DBImage1)}) {
        QPalette white = w->palette();
        white.setColor(QPalette::Window, Qt::white);
        w->setPalette(white);
        w->setAutoFillBackground(true);
    }
    // Both actions belong to the image widget; this form only keeps them to repaint the picture
    // when they fire.
    Igaztskzpre1 = DBImage1->centerAction();
    Kitlts1 = DBImage1->stretchAction();

    // The grid starts 8 below the product area, and its caption sits 18 above that.
    const int gridTop = productArea.height() + 8;
    Label35 = addLabel(this, QStringLiteral("Label35"), QStringLiteral("Termék vemsorakbani készletei:"), QRect(8, gridTop - 18, 250, 17));
    DBGrid1 = vem::forms::place<vem::forms::DbGrid>(this, QStringLiteral("DBGrid1"), QRect(8, gridTop, 10 * stockColumnWidth + 4, 50));
    DBGrid1->setReadOnly(true);
    DBGrid1->setColumns(stockColumns());
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DBGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // One data row under the titles.
    DBGrid1->setFixedHeight(DBGrid1->horizontalHeader()->sizeHint().height() + DBGrid1->verticalHeader()->defaultSectionSize()
                            + 2 * DBGrid1->frameWidth());

    // Tab goes from the notes field to the grid, then to the finish button.
    setTabOrder(m_controls.value(QStringLiteral("MEGJ")), DBGrid1);
    setTabOrder(DBGrid1, BitBtn1);
    vem::forms::noAutoDefaultButtons(this);
}

// Looks up the data module and throws std::logic_error if it, either table or the dsr_T_Termek
// source is missing. Navigator, field controls, picture and grid all bind to the same source, so
// they follow one current row. The controls also get a resolver that finds other data sources by
// name on the module.
void TForm78::bind()
{
    auto* module = vem::ui::form<vem::data::TDataModule2>();
    if (!module)
        throw std::logic_error("the product overview is bound once the data module exists");
    m_products = module->tbl_T_Termek;
    m_warehouses = module->tbl_Vemsor;
    vem::db::DataSource* source = module->dataSource(QStringLiteral("dsr_T_Termek"));
    if (!m_products || !m_warehouses || !source)
        throw std::logic_error("no product or warehouse table for the product overview");
    DBNavigator1->setDataSource(source);
    vem::data::bindProductControls(m_controls, source, [module](const QString& name) { return module->dataSource(name); });
    DBImage1->setDataSource(source);
    DBImage1->setFieldName(QStringLiteral("FOTO"));
    DBGrid1->setDataSource(source);
}

// Writes the product table's row count into Label2.
void TForm78::writeCount()
{
    vem::forms::showRowCount(*Label2, m_products);
}

void TForm78::FormShow()
{
    // The row the opener stands on is shown as it is: nothing is read again or moved.
    writeCount();
}

// Re-reads the product table and recounts, so Label2 follows rows added or removed elsewhere.
bool TForm78::DBNavigator1BeforeAction(Action action)
{
    if (action != Action::Refresh)
        return true;
    m_products->refresh();
    writeCount();
    return false; // re-read already
}

// Throws std::logic_error when no TQuickReport69 is registered. The preview is handed the product
// table itself, so it prints the row this form is showing.
void TForm78::SpeedButton1Click()
{
    // The row shown, never the rows a filter on its name would find: names repeat. Opened from
    // the warehouse movement list, the row shown is the movement row's product.
    auto* report = vem::ui::form<TQuickReport69>();
    if (!report)
        throw std::logic_error("no product print layout");
    vem::report::PreviewCurrentRecord(*m_products, report->layout(), this);
}

void TForm78::SpeedButton2Click()
{
    // Opens the product filter builder; if "Form105" is not a registered dialog, nothing happens.
    openFromOverview("Form105");
}

// The warehouse table is re-read first, so the emptiness check sees rows created since the last
// read. An empty table gets a warning and the movements form stays closed.
void TForm78::SpeedButton3Click()
{
    bool empty = false;
    {
        const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
        m_warehouses->refresh();
        empty = m_warehouses->isEmpty();
    }
    if (empty) {
        vem::ui::ShowWarningBox(QStringLiteral("Üres a vemsor adattábla (nincs még létrehozva vemsor) !!!"));
        return;
    }
    openFromOverview("Form82");
}

// Repaints the picture so it takes on the layout the action's new check state selects.
void TForm78::Igaztskzpre1Click()
{
    // The action ticks itself; the picture follows its tick.
    DBImage1->update();
}

void TForm78::Kitlts1Click()
{
    // Repaints the picture for the same reason as the centre action.
    DBImage1->update();
}

void TForm78::BitBtn1Click()
{
    // Closes the overview; the product table keeps whatever row was current.
    close();
}

} // namespace vem::overviews
