// The base of the four stock lists of one warehouse.
#include "reports/warehouse_stock_dialog.h"

#include "data/module/data_module.h"
#include "data/module/product_grid.h"
#include "data/module/warehouse_lookup.h"
#include "data/module/workstation.h"
#include "data/worktables/work_table_run.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/db_edit.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/db_navigator.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/mask_edit.h"
#include "platform/forms/widget_builders.h"
#include "platform/report/preview_window.h"
#include "platform/ui/cursor_guard.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"
#include "platform/ui/modal.h"
#include "reports/product_work_rows.h"
#include "reports/warehouse_stock.h"
#include "reports/warehouse_stock_report.h"

#include <QComboBox>
#include <QFontInfo>
#include <QHideEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace vem::reports {

using vem::forms::addButton;
using vem::forms::addLabel;
using vem::forms::place;

namespace {

// Four, two and two digits with dots between them make ten characters, the length every date edit
// is limited to.
const QString dateMask = QStringLiteral("9999.99.99;1;_");
constexpr Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;

// Every date edit of the dialog is made here, so all of them share one mask and one length: the
// period or inventory dates on the panel and the price period below it.
vem::forms::MaskEdit* addDateEdit(QWidget* parent, const QString& name, const QRect& geometry)
{
    auto* edit = place<vem::forms::MaskEdit>(parent, name, geometry);
    edit->setEditMask(dateMask);
    edit->setMaxLength(10);
    return edit;
}

//! A "-" between two edits, larger than the captions.
QLabel* addDash(QWidget* parent, const QString& name, const QRect& geometry)
{
    QLabel* dash = addLabel(parent, name, QStringLiteral("-"), geometry);
    QFont large = dash->font();
    large.setBold(true);
    // QFontInfo gives the point size the font really resolves to, which still works when the font
    // was set in pixels and QFont::pointSizeF() would return -1. A 9 pt font becomes 13.5 pt.
    large.setPointSizeF(QFontInfo(large).pointSizeF() * 1.5);
    dash->setFont(large);
    dash->setAlignment(Qt::AlignCenter);
    return dash;
}

} // namespace

// The parameters are moved in before buildUi, which reads period and valued to decide which
// widgets exist at all.
WarehouseStockDialog::WarehouseStockDialog(WarehouseStockParams params, QWidget* parent)
    : FormDialog(parent)
    , m_params(std::move(params))
{
    setObjectName(m_params.objectName);
    setWindowTitle(m_params.caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // Every geometry below is laid out against this fixed 759 by 517 client size. The bar's width
    // and the grid's width and height are derived from it, so they move if it changes.
    setFixedSize(clientSize);
    // The widgets must exist before the connects below, because the button pointers are not set
    // until buildUi runs.
    buildUi();
    // Collection, product overview and print are connected through vem::ui::guard. The closing
    // button only calls reject and is connected directly.
    connect(BitBtn2, &QPushButton::clicked, this, vem::ui::guard(this, [this] { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, vem::ui::guard(this, [this] { BitBtn3Click(); }));
    connect(BitBtn4, &QPushButton::clicked, this, vem::ui::guard(this, [this] { BitBtn4Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

// Defined here rather than in the header because the unique_ptr member needs WorkTableRun to be a
// complete type where it is destroyed, and the header only declares it.
WarehouseStockDialog::~WarehouseStockDialog() = default;

void WarehouseStockDialog::buildUi()
{
    // The top panel comes first because the focus chain, inputs() and the tab order below need the
    // combo box and the date edits it creates.
    buildTopPanel();

    using Action = vem::forms::DbNavigator::Action;
    DBNavigator1 = place<vem::forms::DbNavigator>(this, QStringLiteral("DBNavigator1"), QRect(8, 56, 100, 25));
    DBNavigator1->setVisibleButtons({Action::First, Action::Prior, Action::Next, Action::Last});
    DBNavigator1->setHints({QStringLiteral("Első rekord|Első rekord !"), QStringLiteral("Előző rekord|Előző rekord !"),
                            QStringLiteral("Következő rekord|Következő rekord !"), QStringLiteral("Utolsó rekord|Utolsó rekord !")});
    BitBtn3 = addButton(this, QStringLiteral("BitBtn3"), QStringLiteral("Termék"), QRect(116, 54, 90, 28),
                        QStringLiteral("Termék részletes adatai !"));
    BitBtn4 = addButton(this, QStringLiteral("BitBtn4"), QStringLiteral("Nyomtatás"), QRect(212, 54, 100, 28),
                        QStringLiteral("Leltár lista nyomtatása !"));
    // In the lists without value the price widgets are never made and stay null, so every later
    // use of them sits behind m_params.valued or a null test.
    if (m_params.valued)
        buildPricePart();

    // The bar keeps 8 px on each side, so it is 759 - 16 = 743 wide. A range of 0 to 1 at 0 shows
    // an empty bar until a collection sets the real range.
    ProgressBar1 = place<QProgressBar>(this, QStringLiteral("ProgressBar1"), QRect(8, 96, clientSize.width() - 16, 12));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);

    const auto row = vem::data::addProductFieldRow(this, 114, {250, 120, 160, 70, 119}, QStringLiteral("Aktuális készlet"));
    DBEdit1 = row[0];
    DBEdit2 = row[1];
    DBEdit3 = row[2];
    DBEdit4 = row[3];
    DBEdit5 = row[4];
    // The current stock edit gets the same background as the highlighted stock columns of the
    // grid.
    QPalette stock = DBEdit5->palette();
    stock.setColor(QPalette::Base, vem::forms::tooltipBackground());
    DBEdit5->setPalette(stock);

    const int gridTop = 160;
    // The grid fills the rest of the dialog: it is 517 - 160 - 8 = 349 high and ends with the same
    // 8 px margin as the sides.
    DBGrid1 = place<vem::forms::DbGrid>(this, QStringLiteral("DBGrid1"),
                                        QRect(8, gridTop, clientSize.width() - 16, clientSize.height() - gridTop - 8));
    DBGrid1->setReadOnly(true);
    // Starts with the last receipt price heading, matching RadioButton1, which FormShow checks on
    // each opening.
    setGridColumns(false);

    for (vem::forms::MaskEdit* edit : dateEdits())
        vem::forms::focusNextOnEnter(edit);
    vem::forms::focusNextOnEnter(ComboBox1);
    // The valued lists move on from the row's edits too.
    if (m_params.valued)
        vem::forms::focusNextOnEnter({DBEdit1, DBEdit2, DBEdit3, DBEdit4, DBEdit5, MaskEdit3, MaskEdit4});
    // Called last, once every widget of this variant exists.
    setTabOrder();
    vem::forms::noAutoDefaultButtons(this);
}

void WarehouseStockDialog::buildTopPanel()
{
    Panel1 = vem::forms::addRaisedPanel(this, QStringLiteral("Panel1"), QRect(0, 0, clientSize.width(), 46));
    BitBtn2 = addButton(Panel1, QStringLiteral("BitBtn2"), QStringLiteral("Adatgyűjtés"), QRect(8, 8, 110, 30),
                        QStringLiteral("Adatok összegyűjtése és elemzése !"));
    // With a period the caption is narrower (96) to make room for two edits and a dash. Otherwise
    // it is 170 wide and the single edit sits at 300. Without a period Label2 and MaskEdit2 stay
    // null, which dateEdits() and setTabOrder test.
    if (m_params.period) {
        Label1 = addLabel(Panel1, QStringLiteral("Label1"), m_params.dateCaption, QRect(128, 15, 96, 17));
        MaskEdit1 = addDateEdit(Panel1, QStringLiteral("MaskEdit1"), QRect(226, 12, 80, 23));
        Label2 = addDash(Panel1, QStringLiteral("Label2"), QRect(308, 12, 14, 23));
        MaskEdit2 = addDateEdit(Panel1, QStringLiteral("MaskEdit2"), QRect(324, 12, 80, 23));
    } else {
        Label1 = addLabel(Panel1, QStringLiteral("Label1"), m_params.dateCaption, QRect(128, 15, 170, 17));
        MaskEdit1 = addDateEdit(Panel1, QStringLiteral("MaskEdit1"), QRect(300, 12, 80, 23));
    }
    Label3 = addLabel(Panel1, QStringLiteral("Label3"), QStringLiteral("Vemsor:"), QRect(414, 15, 50, 17));
    ComboBox1 = place<QComboBox>(Panel1, QStringLiteral("ComboBox1"), QRect(466, 12, 172, 23));
    ComboBox1->setEditable(true);
    // A name can be typed but never becomes an item. BitBtn2Click looks up the typed or chosen
    // text by name, and a name that is not found ends in the error box.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    BitBtn1 = addButton(Panel1, QStringLiteral("BitBtn1"), QStringLiteral("Befejezés"), QRect(647, 8, 104, 30),
                        QStringLiteral("Befejezés !"));
    // Lets eventFilter see the focus leave a date edit so it can copy the text into a price edit.
    // The filter is installed before buildPricePart creates the price edits, so it reads them only
    // when an event arrives.
    for (vem::forms::MaskEdit* edit : dateEdits())
        edit->installEventFilter(this);
}

void WarehouseStockDialog::buildPricePart()
{
    // Both radio buttons have the dialog as parent and no other radio button shares it, so Qt
    // makes the two exclusive with each other.
    RadioButton1 = place<QRadioButton>(this, QStringLiteral("RadioButton1"), QRect(326, 50, 140, 20));
    RadioButton1->setText(QStringLiteral("Utolsó bev.-i ár"));
    RadioButton2 = place<QRadioButton>(this, QStringLiteral("RadioButton2"), QRect(326, 70, 140, 20));
    RadioButton2->setText(QStringLiteral("Átlagos bev.-i ár"));
    Label4 = addLabel(this, QStringLiteral("Label4"), QStringLiteral("Ár vizsg. kezdő dát."), QRect(474, 50, 130, 15));
    MaskEdit3 = addDateEdit(this, QStringLiteral("MaskEdit3"), QRect(474, 66, 80, 23));
    Label5 = addDash(this, QStringLiteral("Label5"), QRect(604, 66, 14, 23));
    Label6 = addLabel(this, QStringLiteral("Label6"), QStringLiteral("Ár vizsg. záró dát."), QRect(622, 50, 129, 15));
    MaskEdit4 = addDateEdit(this, QStringLiteral("MaskEdit4"), QRect(622, 66, 80, 23));
}

void WarehouseStockDialog::setTabOrder()
{
    // Widgets missing from this variant are left out of the chain. For a list at a date without
    // value that is 13 widgets, BitBtn1 through DBGrid1, and 12 links.
    QList<QWidget*> order{BitBtn1, BitBtn2, MaskEdit1};
    if (MaskEdit2)
        order << MaskEdit2;
    order << ComboBox1 << DBNavigator1 << BitBtn3 << BitBtn4;
    if (m_params.valued)
        order << RadioButton1 << RadioButton2 << MaskEdit3 << MaskEdit4;
    order << DBEdit1 << DBEdit2 << DBEdit3 << DBEdit4 << DBEdit5 << DBGrid1;
    // Each widget is linked to the next, so n widgets need n - 1 calls; the bound i + 1 < size
    // keeps order[i + 1] in range.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

// averagePrice changes only the ARA heading, and each call rebuilds the columns from scratch.
// There are always seven columns, plus ARA and KERTA in the valued lists.
void WarehouseStockDialog::setGridColumns(bool averagePrice)
{
    const QColor tip = vem::forms::tooltipBackground();
    QList<vem::forms::GridColumn> columns{
        {QStringLiteral("MEGN"), QStringLiteral("Termék név"), 175, Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignLeft | Qt::AlignVCenter,
         vem::forms::skyBlue()},
        {QStringLiteral("CIKKSZ"), QStringLiteral("Cikkszám"), 120, Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignLeft | Qt::AlignVCenter, {}},
        {QStringLiteral("ME"), QStringLiteral("Menny. e."), 70, centred, centred, {}},
        {QStringLiteral("KESZLA"), QStringLiteral("Nyitó készlet"), 80, centred, centred, tip},
        {QStringLiteral("KESZLB"), QStringLiteral("Bevételezés"), 80, centred, centred, {}},
        {QStringLiteral("KESZLC"), QStringLiteral("Kivételezés"), 80, centred, centred, {}},
        {QStringLiteral("KESZLD"), QStringLiteral("Záró készlet"), 80, centred, centred, tip},
    };
    if (m_params.valued) {
        columns << vem::forms::GridColumn{QStringLiteral("ARA"), averagePrice ? QStringLiteral("Átl. bev. ár") : QStringLiteral("Ut. bev. ár"),
                                          80, centred, centred, {}}
                << vem::forms::GridColumn{QStringLiteral("KERTA"), QStringLiteral("Készl. érték"), 80, centred, centred, tip};
    }
    DBGrid1->setColumns(columns);
}

// When no data module is found, m_run stays null and module() throws on first use.
void WarehouseStockDialog::bind()
{
    m_data = vem::ui::form<vem::data::TDataModule2>();
    if (m_data) {
        // The run works on the shared tbl_T_Termek_tmp table and is given the module's list of
        // unfinished runs.
        m_run = std::make_unique<vem::data::WorkTableRun>(*m_data->tbl_T_Termek_tmp, QStringLiteral("CARTMP"),
                                                          &m_data->unfinishedRuns());
        // Rows deleted elsewhere while the connection was lost: nothing is shown, and the list
        // may be collected again.
        m_run->onRowsLost = [this] {
            showRun(false);
            enableInputs();
            ProgressBar1->setValue(0);
        };
    }
}

void WarehouseStockDialog::enableInputs()
{
    // Switches on exactly the list that a collection switches off, so the two stay in step when
    // inputs() changes.
    for (QWidget* w : inputs())
        w->setEnabled(true);
}

vem::data::TDataModule2& WarehouseStockDialog::module() const
{
    // The message names the dialog, for example "Form166: the data module is not bound".
    if (!m_data)
        throw vem::db::UsageError(objectName() + QStringLiteral(": the data module is not bound"));
    return *m_data;
}

QList<vem::forms::MaskEdit*> WarehouseStockDialog::dateEdits() const
{
    // MaskEdit1 always comes first because eventFilter reads this list by the 1-based numbers of
    // priceCopies: 1 is MaskEdit1 and 2 is MaskEdit2, which exists only with a period.
    QList<vem::forms::MaskEdit*> edits{MaskEdit1};
    if (MaskEdit2)
        edits << MaskEdit2;
    return edits;
}

QList<QWidget*> WarehouseStockDialog::inputs() const
{
    // The closing, product and print buttons, the navigator and the grid are not in this list and
    // stay usable after a collection.
    QList<QWidget*> list{BitBtn2, ComboBox1};
    for (vem::forms::MaskEdit* edit : dateEdits())
        list << edit;
    if (m_params.valued)
        list << RadioButton1 << RadioButton2 << MaskEdit3 << MaskEdit4;
    return list;
}

void WarehouseStockDialog::showRun(bool shown)
{
    // Detaching does not call module(), so a dialog without a bound module can still be detached;
    // attaching calls it and throws in that case.
    vem::db::DataSource* work = shown ? module().dataSourceOf(module().tbl_T_Termek_tmp) : nullptr;
    DBGrid1->setDataSource(work);
    DBGrid1->setEnabled(shown);
    DBNavigator1->setDataSource(work);
    for (vem::forms::DbEdit* e : {DBEdit1, DBEdit2, DBEdit3, DBEdit4, DBEdit5})
        e->setDataSource(work);
    // BitBtn3Click and BitBtn4Click read the work table only while this is true.
    m_collected = shown;
}

void WarehouseStockDialog::FormShow()
{
    // Until this opening collects, the shared work table holds other runs' rows at most: none
    // is shown, opened or printed.
    showRun(false);
    m_run->cleanUpUnfinished();
    // The edit text is cleared before filling; when no warehouse is listed, it stays empty.
    ComboBox1->setEditText(QString());
    vem::data::FillWarehouseNames(ComboBox1, *module().tbl_Vemsor);
    if (ComboBox1->count() > 0) {
        ComboBox1->setCurrentIndex(0);
        ComboBox1->setEditText(ComboBox1->itemText(0));
    }
    enableInputs();
    // The date edits are emptied on each opening so no dates carry over from the previous one, and
    // in the valued lists the price edits are emptied too.
    for (vem::forms::MaskEdit* edit : dateEdits())
        edit->clear();
    if (m_params.valued) {
        RadioButton1->setChecked(true);
        MaskEdit3->clear();
        MaskEdit4->clear();
    }
    // Resets the bar from the count a collection left it at to the empty 0 to 1 range.
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
}

// Stops at the first refused date: with a bad period end the price dates are not checked.
// CheckDateFormat gets the edit so it can give the focus back to it.
bool WarehouseStockDialog::datesPass() const
{
    QList<std::pair<vem::forms::MaskEdit*, QString>> checks;
    if (m_params.period)
        checks << std::pair{MaskEdit1, periodStartDateMessage} << std::pair{MaskEdit2, periodEndDateMessage};
    else
        checks << std::pair{MaskEdit1, inventoryDateMessage};
    if (m_params.valued)
        checks << std::pair{MaskEdit3, priceStartDateMessage} << std::pair{MaskEdit4, priceEndDateMessage};
    // A refused date gets the focus back, so that Enter on the message does not go on to the
    // button that closes the dialog.
    for (const auto& [edit, message] : checks)
        if (!CheckDateFormat(edit->text(), message, edit))
            return false;
    return true;
}

void WarehouseStockDialog::BitBtn2Click()
{
    // Taken first so that an unbound dialog throws before any run begins.
    vem::data::TDataModule2& dm = module();
    // The list without value begins its run before the checks, the valued one only after them.
    if (!m_params.valued)
        m_run->begin();
    if (!datesPass())
        return;
    if (m_params.valued)
        m_run->begin();

    // Read once: what the run lists.
    const QString warehouse = ComboBox1->currentText();
    // A period runs from MaskEdit1 to MaskEdit2; otherwise the stock is taken up to the single
    // date in MaskEdit1.
    const StockRange range = m_params.period ? StockRange::period(MaskEdit1->text(), MaskEdit2->text()) : StockRange::upTo(MaskEdit1->text());
    std::optional<StockValuation> valuation;
    // Only the valued lists carry a valuation: the price period comes from MaskEdit3 and
    // MaskEdit4, and the mode is last receipt when RadioButton1 is checked.
    if (m_params.valued)
        valuation = StockValuation{{MaskEdit3->text(), MaskEdit4->text()},
                                   RadioButton1->isChecked() ? PriceMode::LastReceipt : PriceMode::AverageReceipt};

    std::optional<QChar> code;
    {
        // The wait cursor is scoped to the refreshes and the lookup, so it is gone before the
        // error box below appears.
        const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
        // The warehouse by its name as stored now, not as the opener read the table.
        dm.tbl_T_Termek->refresh();
        dm.tbl_Vemsor->refresh();
        // An empty optional stops the collection with the error box below.
        code = vem::data::FindNamedWarehouse(*dm.tbl_Vemsor, warehouse, QStringLiteral("Vemsor keresés:"));
    }
    if (!code) {
        vem::ui::ShowErrorBox(QStringLiteral("Nem állíthatók be a vemsor adatai !!!"));
        return;
    }

    // One opening collects once; only a collection that failed may be made again. Leaving a date
    // edit because it is switched off copies nothing into the price period: the edits keep what
    // this run used.
    m_disablingInputs = true;
    for (QWidget* w : inputs())
        w->setEnabled(false);
    // Cleared right after, so a later focus change out of a date edit copies again.
    m_disablingInputs = false;
    if (valuation) {
        MaskEdit3->setText(valuation->period.start);
        MaskEdit4->setText(valuation->period.end);
    }
    // Stays 0 if the collection throws. CollectWarehouseStock fills outOfRange, which is handed to
    // warnOutOfRange once the run is shown.
    int written = 0;
    QStringList outOfRange;
    try {
        const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
        // A code that is no slot letter lists every product without figures.
        written = CollectWarehouseStock(*m_run, *dm.tbl_T_Termek, vem::data::slotLetterOf(QString(*code)), range, valuation, &outOfRange);
        ShowCollectedStock(*m_run);
    } catch (...) {
        // Nothing was collected: the list may be collected again.
        enableInputs();
        // The exception goes on to the guard the button is connected through. m_collected stays
        // false because showRun(true) is not reached.
        throw;
    }
    // One statement wrote the rows: the bar shows them done.
    ProgressBar1->setRange(0, std::max(written, 1));
    ProgressBar1->setValue(written);
    // The ARA heading follows the price mode this run used, not the radio buttons as they may
    // stand later.
    if (valuation)
        setGridColumns(valuation->mode == PriceMode::AverageReceipt);
    // Attached only after the rows are written and the columns are set.
    showRun(true);
    warnOutOfRange(outOfRange);
}

void WarehouseStockDialog::BitBtn3Click()
{
    vem::data::TDataModule2& dm = module();
    vem::db::Table& work = *dm.tbl_T_Termek_tmp;
    bool found = false;
    // Without a collection, or with an empty run, nothing is looked up and found stays false.
    if (m_collected && !work.isEmpty()) {
        const QString name = work.asString(u"MEGN");
        const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
        try {
            dm.tbl_T_Termek->refresh();
            // The current row's product name is looked up in the freshly refreshed product table,
            // and found is what locate reports.
            found = dm.tbl_T_Termek->locate(u"MEGN", name);
        } catch (const vem::db::DbError&) {
            // After a database error found is still false, so the not-found box follows this one.
            vem::ui::ShowDatabaseErrorBox(QStringLiteral("Termék keresés:"));
        }
    }
    if (!found) {
        vem::ui::ShowErrorBox(QStringLiteral("Nem találhatók a termék adatai !!!"));
        return;
    }
    // Opens only if the form registered as Form78 exists and is a QDialog; otherwise nothing
    // follows the lookup.
    if (auto* overview = qobject_cast<QDialog*>(vem::ui::formByName(QStringLiteral("Form78"))))
        vem::ui::showModal(overview);
}

void WarehouseStockDialog::BitBtn4Click()
{
    // The static_cast gives both branches of the conditional one pointer type: TQuickReport170 for
    // the valued lists, TQuickReport167 for the others.
    WarehouseStockReport* report = m_params.valued ? static_cast<WarehouseStockReport*>(vem::ui::form<TQuickReport170>())
                                                   : vem::ui::form<TQuickReport167>();
    if (!report)
        return;
    // For a period this gives "Időszak tól - ig: " followed by the start, " - " and the end;
    // otherwise the prefix is followed by a single date.
    QString range = m_params.rangeLine + MaskEdit1->text();
    if (MaskEdit2)
        range += QStringLiteral(" - ") + MaskEdit2->text();
    // Before a collection the report gets no table and prints without rows.
    report->fill(QStringLiteral("Vemsor: ") + ComboBox1->currentText(), range, m_collected ? module().tbl_T_Termek_tmp : nullptr);
    // The price caption follows the radio buttons as they stand now and replaces the layout's
    // default text.
    if (m_params.valued)
        report->layout().setText(u"QRLabel13", RadioButton1->isChecked() ? QStringLiteral("Ut. bev. ár:") : QStringLiteral("Átl. bev. ár:"));
    // Checked once the rows are read: a reconnect inside the read may have found them lost.
    if (m_collected && m_run->refuseLostRows())
        return;
    vem::report::previewModal(report->layout(), this);
}

void WarehouseStockDialog::FormClose()
{
    const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
    // Detached first, so the grid and edits are not left on the work table when the run ends.
    showRun(false);
    // Only a run this opening began: a key drawn in an earlier opening is forgotten with its rows.
    if (m_run)
        m_run->end();
}

bool WarehouseStockDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Skipped while a collection switches the inputs off; leavesForAnotherControl decides from the
    // event alone whether the focus is leaving.
    if (!m_disablingInputs && vem::forms::leavesForAnotherControl(*event)) {
        const QList<vem::forms::MaskEdit*> edits = dateEdits();
        // Each pair is a 1-based date edit number and a price edit number, so TForm171's {1, 4}
        // copies MaskEdit1 into MaskEdit4. value() gives null past the end of the list, so in a
        // list at a date a pair naming MaskEdit2 matches nothing.
        for (const auto& [from, to] : m_params.priceCopies) {
            if (watched != edits.value(from - 1))
                continue;
            // Any number other than 3 means MaskEdit4. The null test covers the lists without
            // value, where both price edits are null.
            vem::forms::MaskEdit* target = to == 3 ? MaskEdit3 : MaskEdit4;
            if (target)
                target->setText(edits[from - 1]->text());
        }
    }
    // The event is always passed on, so the copy never stops the focus change.
    return FormDialog::eventFilter(watched, event);
}

void WarehouseStockDialog::hideEvent(QHideEvent* event)
{
    // The base handler runs first. FormClose goes through runGuarded because no button's guard
    // surrounds a hide.
    FormDialog::hideEvent(event);
    // Closed however the program hides it; minimising keeps the run.
    if (!isOpen())
        vem::ui::runGuarded(this, [this] { FormClose(); });
}

} // namespace vem::reports
