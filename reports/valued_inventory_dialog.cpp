// The base of the four valued inventory lists.
#include "reports/valued_inventory_dialog.h"

#include "data/module/data_module.h"
#include "data/module/slot_warehouse_names.h"
#include "data/module/warehouse_lookup.h"
#include "data/module/workstation.h"
#include "data/schema/schema.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/date_picker.h"
#include "platform/forms/db_edit.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/widget_builders.h"
#include "platform/report/preview_window.h"
#include "platform/text/date_text.h"
#include "platform/ui/cursor_guard.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"
#include "reports/product_valuation_report.h"
#include "reports/product_work_rows.h"
#include "reports/valued_inventory.h"
#include "reports/warehouse_valuation_report.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHideEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace vem::reports {

using vem::forms::GridColumn;
using vem::forms::place;

namespace {

constexpr Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;

//! The grid's price title of slot `letter` ("A" or, by warehouse, "a"), before any run ("Ut.
//! bev.-i ár" for A to D as the columns were first titled) or after a run in `mode`.
QString priceTitle(const QString& letter, std::optional<PriceMode> mode)
{
    // With a mode given, the title follows the mode the rows were valued with: priceTitle("C",
    // AverageReceipt) gives "Átl. bev-i ár C vemz.-ban", and LastReceipt gives the undotted "Ut.
    // bev-i ár".
    if (mode)
        return (*mode == PriceMode::LastReceipt ? QStringLiteral("Ut. bev-i ár %1 vemz.-ban") : QStringLiteral("Átl. bev-i ár %1 vemz.-ban"))
            .arg(letter);
    // Before any run only "a" and A to D keep the dotted "bev.-i". For example "B" gives "Ut.
    // bev.-i ár B vemz.-ban", while "E" gives "Ut. bev-i ár E vemz.-ban".
    const bool dotted = letter == u"a" || QStringLiteral("ABCD").contains(letter);
    return (dotted ? QStringLiteral("Ut. bev.-i ár %1 vemz.-ban") : QStringLiteral("Ut. bev-i ár %1 vemz.-ban")).arg(letter);
}

//! The four columns of one slot: stock, value, price, last item number.
QList<GridColumn> slotColumns(QChar target, const QString& letter, std::optional<PriceMode> mode, const QString& itemTitle)
{
    // Only stock and value take the tooltip tint; the price and item-number columns pass an empty
    // colour.
    const QColor tint = vem::forms::tooltipBackground();
    return {
        {QStringLiteral("KESZL") + target, QStringLiteral("Készlet %1 vemz.-ban").arg(letter), 120, centred, centred, tint},
        {QStringLiteral("KERT") + target, QStringLiteral("Készlet ért. %1 vemz.-ban").arg(letter), 145, centred, centred, tint},
        {QStringLiteral("AR") + target, priceTitle(letter, mode), 145, centred, centred, {}},
        {QStringLiteral("TTSZ") + target, itemTitle, 145, centred, centred, {}},
    };
}

} // namespace

// Builds the widgets only; the data module and the run come later from bind(). FormShow uses m_run
// without a check, so bind() must run before the dialog is shown.
ValuedInventoryDialog::ValuedInventoryDialog(ValuedInventoryParams params, QWidget* parent)
    : FormDialog(parent)
    , m_params(std::move(params))
{
    setObjectName(m_params.objectName);
    setWindowTitle(m_params.caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // clientSize also sizes the screen part: the AKTK edit's width and the grid's size are derived
    // from it.
    setFixedSize(m_params.clientSize);
    buildUi();
}

void ValuedInventoryDialog::buildUi()
{
    using vem::forms::addButton;
    using vem::forms::addLabel;

    Label1 = addLabel(this, QStringLiteral("Label1"), QStringLiteral("Termékek száma"), QRect(8, 8, 130, 15));
    Label2 = addLabel(this, QStringLiteral("Label2"), QStringLiteral("0"), QRect(8, 26, 130, 20));
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    // The warehouse variant puts its name combo at left 150 and shifts the price-mode radios to
    // 370. The product variant stacks the radios under Label6 instead.
    if (m_params.byWarehouse) {
        Label6 = addLabel(this, QStringLiteral("Label6"), QStringLiteral("Vemsor kiválasztása"), QRect(150, 8, 200, 15));
        ComboBox1 = place<QComboBox>(this, QStringLiteral("ComboBox1"), QRect(150, 26, 200, 23));
        // Typed names are not added to the list, but the typed text still becomes currentText,
        // which BitBtn2Click looks up as the warehouse name.
        ComboBox1->setEditable(true);
        ComboBox1->setInsertPolicy(QComboBox::NoInsert);
        QPalette tinted = ComboBox1->palette();
        tinted.setColor(QPalette::Base, vem::forms::tooltipBackground());
        ComboBox1->setPalette(tinted);
        RadioButton1 = place<QRadioButton>(this, QStringLiteral("RadioButton1"), QRect(370, 8, 220, 20));
        RadioButton2 = place<QRadioButton>(this, QStringLiteral("RadioButton2"), QRect(370, 30, 220, 20));
    } else {
        Label6 = addLabel(this, QStringLiteral("Label6"), QStringLiteral("Készlet érték számítása:"), QRect(150, 8, 200, 15));
        RadioButton1 = place<QRadioButton>(this, QStringLiteral("RadioButton1"), QRect(150, 26, 220, 20));
        RadioButton2 = place<QRadioButton>(this, QStringLiteral("RadioButton2"), QRect(150, 48, 220, 20));
    }
    RadioButton1->setText(QStringLiteral("Utolsó bevételezési ár"));
    RadioButton2->setText(QStringLiteral("Átlagos bevételezési ár"));

    Label4 = addLabel(this, QStringLiteral("Label4"), QStringLiteral("Ár vizsgálat kezdő dátuma"), QRect(8, 78, 165, 15));
    DateTimePicker2 = vem::forms::addDatePicker(this, QStringLiteral("DateTimePicker2"), QRect(8, 96, 150, 23));
    Label3 = addLabel(this, QStringLiteral("Label3"), QStringLiteral("-"), QRect(164, 100, 10, 15));
    Label5 = addLabel(this, QStringLiteral("Label5"), QStringLiteral("Ár vizsgálat záró dátuma"), QRect(180, 78, 165, 15));
    DateTimePicker1 = vem::forms::addDatePicker(this, QStringLiteral("DateTimePicker1"), QRect(180, 96, 150, 23));
    Label7 = addLabel(this, QStringLiteral("Label7"), QStringLiteral("Adatgyűjtés állapota:"), QRect(370, 78, 150, 15));
    Label8 = addLabel(this, QStringLiteral("Label8"), QStringLiteral("0%"), QRect(520, 78, 60, 15));
    ProgressBar1 = place<QProgressBar>(this, QStringLiteral("ProgressBar1"), QRect(370, 96, 300, 23));
    ProgressBar1->setTextVisible(false);
    // A 0..1 range with value 0 draws an empty bar, whereas min == max == 0 would make
    // QProgressBar show its busy indicator.
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);

    BitBtn2 = addButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Adatgyűjtés"), QRect(8, 132, 150, 30),
                        m_params.print ? QStringLiteral("Adatok összegyűjtése és nyomtatása !")
                                       : QStringLiteral("Adatok összegyűjtése és kijelzése !"));
    BitBtn3 = addButton(this, QStringLiteral("BitBtn3"), QStringLiteral("Alaphelyzet"), QRect(166, 132, 150, 30),
                        QStringLiteral("Megadott adatok elvetése, kiinduló állapot visszaállítása !"));
    BitBtn1 = addButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Befejezés"), QRect(520, 132, 150, 30),
                        QStringLiteral("Befejezés !"));

    // The tab chain runs: finish, collect, reset, end date, start date, the two radios, then the
    // combo when present. lastInOrder tracks where the screen part's edits and grid join the
    // chain.
    setTabOrder(BitBtn1, BitBtn2);
    setTabOrder(BitBtn2, BitBtn3);
    setTabOrder(BitBtn3, DateTimePicker1);
    setTabOrder(DateTimePicker1, DateTimePicker2);
    setTabOrder(DateTimePicker2, RadioButton1);
    setTabOrder(RadioButton1, RadioButton2);
    QWidget* lastInOrder = RadioButton2;
    if (ComboBox1) {
        setTabOrder(RadioButton2, ComboBox1);
        lastInOrder = ComboBox1;
        vem::forms::focusNextOnEnter(ComboBox1);
    }
    vem::forms::focusNextOnEnter({DateTimePicker1, DateTimePicker2});
    // The print variant builds no edits or grid, so DBGrid1 and the DBEdits stay null; showRun
    // checks DBGrid1 before using any of them.
    if (!m_params.print) {
        buildScreenPart(172);
        setTabOrder(lastInOrder, DBEdit1);
        setTabOrder(DBEdit1, DBEdit2);
        setTabOrder(DBEdit2, DBEdit3);
        setTabOrder(DBEdit3, DBEdit4);
        setTabOrder(DBEdit4, DBEdit5);
        setTabOrder(DBEdit5, DBGrid1);
    }
    vem::forms::noAutoDefaultButtons(this);

    // Collect and reset run their handlers through vem::ui::guard; the finish button calls its
    // handler directly.
    connect(BitBtn2, &QPushButton::clicked, this, vem::ui::guard(this, [this] { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, vem::ui::guard(this, [this] { BitBtn3Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void ValuedInventoryDialog::buildScreenPart(int top)
{
    using vem::forms::addLabel;
    // The five read-only edits are laid out left to right. AKTK fills the rest of the row: with a
    // client width of 1000 it gets 1000 - 708 = 292, ending 8 px from the right edge.
    const struct {
        const char* label;
        const char* field;
        int left;
        int width;
    } edits[] = {{"Termék név", "MEGN", 8, 300}, {"Cikkszám", "CIKKSZ", 316, 130}, {"Gyártó", "GYART", 454, 170},
                 {"Menny. e.", "ME", 632, 60}, {"Aktuális készlet", "AKTK", 700, m_params.clientSize.width() - 708}};
    vem::forms::DbEdit** controls[] = {&DBEdit1, &DBEdit2, &DBEdit3, &DBEdit4, &DBEdit5};
    for (int i = 0; i < 5; ++i) {
        // The labels continue the numbering after Label8 (Label9 to Label13). Each edit is stored
        // in its member DBEdit1 to DBEdit5 through the controls pointers.
        editLabels << addLabel(this, QStringLiteral("Label%1").arg(9 + i), QString::fromUtf8(edits[i].label),
                               QRect(edits[i].left, top, edits[i].width, 15));
        auto* edit = place<vem::forms::DbEdit>(this, QStringLiteral("DBEdit%1").arg(i + 1), QRect(edits[i].left, top + 18, edits[i].width, 23));
        edit->setFieldName(QString::fromLatin1(edits[i].field));
        // Read-only: a typed text would be posted into the run's row and printed as the database's.
        edit->setReadOnly(true);
        vem::forms::focusNextOnEnter(edit);
        *controls[i] = edit;
    }
    // The label takes 15 px and the edit spans top + 18 to top + 41, so the grid starts at top +
    // 50. With top 172 the grid begins at 222 and reaches to 8 px above the bottom.
    const int gridTop = top + 50;
    DBGrid1 = place<vem::forms::DbGrid>(this, QStringLiteral("DBGrid1"),
                                        QRect(8, gridTop, m_params.clientSize.width() - 16, m_params.clientSize.height() - gridTop - 8));
    DBGrid1->setReadOnly(true);
    // The initial titles are those of no run yet, as priceTitle gives them without a mode.
    setGridColumns(std::nullopt);
}

// Four product columns come first, then four per slot. The warehouse variant has one slot, target
// 'A' titled "a", because listedSlots writes the chosen warehouse into the A columns; the product
// variant has one group per warehouseSlots letter.
void ValuedInventoryDialog::setGridColumns(std::optional<PriceMode> titledFor)
{
    const QColor sky = vem::forms::skyBlue();
    QList<GridColumn> columns{
        {QStringLiteral("MEGN"), QStringLiteral("Termék név"), 220, Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignLeft | Qt::AlignVCenter, sky},
        {QStringLiteral("CIKKSZ"), QStringLiteral("Cikkszám"), 100, Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignLeft | Qt::AlignVCenter, {}},
        {QStringLiteral("ME"), QStringLiteral("Menny. egys."), 80, centred, centred, {}},
        {QStringLiteral("AKTK"), QStringLiteral("Készlet összesen"), 110, centred, centred, sky},
    };
    if (m_params.byWarehouse) {
        columns += slotColumns(u'A', QStringLiteral("a"), titledFor, QStringLiteral("Ut- tét. sz. a vemz.-ban"));
    } else {
        for (QChar s : vem::data::warehouseSlots())
            columns += slotColumns(s, QString(s), titledFor,
                                   s == u'A' ? QStringLiteral("Ut- tét. sz. A. vemz.-ban") : QStringLiteral("Ut. tét. sz. %1 vemz.-ban").arg(s));
    }
    DBGrid1->setColumns(columns);
}

void ValuedInventoryDialog::bind()
{
    // Without the module, m_data and m_run stay null, and every later module() call throws
    // UsageError.
    m_data = vem::ui::form<vem::data::TDataModule2>();
    if (!m_data)
        return;
    m_run = std::make_unique<vem::data::WorkTableRun>(*m_data->tbl_T_Termek_tmp, QStringLiteral("CARTMP"),
                                                      &m_data->unfinishedRuns());
    // Rows deleted elsewhere while the connection was lost: the dialog is reset, as its
    // "Alaphelyzet" resets it.
    m_run->onRowsLost = [this] { BitBtn3Click(); };
}

void ValuedInventoryDialog::showRun(bool shown)
{
    if (!DBGrid1)
        return;
    // Until this opening collects, the shared work table holds other runs' rows at most: the
    // grid and the edits show none of them, and read none.
    vem::db::DataSource* work = shown ? module().dataSourceOf(module().tbl_T_Termek_tmp) : nullptr;
    // A null source detaches the grid and all five edits, so none of them reads the work table.
    DBGrid1->setDataSource(work);
    DBGrid1->setEnabled(shown);
    for (vem::forms::DbEdit* e : {DBEdit1, DBEdit2, DBEdit3, DBEdit4, DBEdit5})
        e->setDataSource(work);
}

vem::data::TDataModule2& ValuedInventoryDialog::module() const
{
    if (!m_data)
        throw vem::db::UsageError(objectName() + QStringLiteral(": the data module is not bound"));
    return *m_data;
}

void ValuedInventoryDialog::resetControls()
{
    // The product count shown is the record count the product table currently holds.
    Label2->setText(QString::number(module().tbl_T_Termek->recordCount()));
    RadioButton1->setChecked(true);
    // Both dates default to today, so the price period is a single day until the user changes it.
    const QDate today = QDate::currentDate();
    DateTimePicker1->setDate(today);
    DateTimePicker2->setDate(today);
    Label8->setText(QStringLiteral("0%"));
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    showRun(false);
}

void ValuedInventoryDialog::FormShow()
{
    // The controls are reset before unfinished runs are cleaned up. The combo is then refilled
    // with its first warehouse selected and written into the edit text.
    resetControls();
    m_run->cleanUpUnfinished();
    if (ComboBox1) {
        // The edit text is cleared first; if the warehouse table yields no names, the combo stays
        // empty.
        ComboBox1->setEditText(QString());
        vem::data::FillWarehouseNames(ComboBox1, *module().tbl_Vemsor);
        if (ComboBox1->count() > 0) {
            ComboBox1->setCurrentIndex(0);
            ComboBox1->setEditText(ComboBox1->itemText(0));
        }
    }
    BitBtn2->setEnabled(true);
}

PriceMode ValuedInventoryDialog::mode() const
{
    // resetControls checks RadioButton1, so every fresh or reset dialog values by last receipt.
    return RadioButton1->isChecked() ? PriceMode::LastReceipt : PriceMode::AverageReceipt;
}

// The product variant lists every slot into its own columns. The warehouse variant turns the typed
// name into a code, then into a slot letter, and sends that slot's figures to the A columns. An
// unknown name shows an error and gives nullopt.
std::optional<QList<ValuedSlot>> ValuedInventoryDialog::listedSlots(const QString& warehouse)
{
    if (!m_params.byWarehouse)
        return everySlot();
    const std::optional<QChar> code =
        vem::data::FindNamedWarehouse(*module().tbl_Vemsor, warehouse, QStringLiteral("Vemsor keresés:"));
    if (!code) {
        vem::ui::ShowErrorBox(QStringLiteral("Nem állíthatók be a vemsor adatai !!!"));
        return std::nullopt;
    }
    // A code that is no slot letter lists the products without figures of a warehouse.
    const QChar slot = vem::data::slotLetterOf(QString(*code));
    // An empty list still lets CollectValuedInventory write one row per product, with only the
    // product columns filled.
    if (slot.isNull())
        return QList<ValuedSlot>{};
    return QList<ValuedSlot>{{slot, u'A'}};
}

void ValuedInventoryDialog::BitBtn2Click()
{
    vem::data::TDataModule2& dm = module();
    // Read once: what the run values with and what its titles say.
    const PriceMode priceMode = mode();
    // The period runs from DateTimePicker2, the start picker under "kezdő dátuma", to
    // DateTimePicker1, the end picker.
    const PricePeriod period{vem::text::dateText(DateTimePicker2->date()), vem::text::dateText(DateTimePicker1->date())};
    const QString warehouse = ComboBox1 ? ComboBox1->currentText() : QString();
    int written = 0;
    QStringList outOfRange;
    {
        // The wait cursor lasts only for this block, so it is restored before the warnings and the
        // preview appear.
        const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
        // The run is begun before the products and warehouses are read again. A nullopt from
        // listedSlots returns after this point, with the run already begun.
        m_run->begin();
        dm.tbl_T_Termek->refresh();
        if (m_params.byWarehouse)
            dm.tbl_Vemsor->refresh();
        const std::optional<QList<ValuedSlot>> slotList = listedSlots(warehouse);
        if (!slotList)
            return;
        // From here on, only reset, showing or closing enables collection again. If
        // CollectValuedInventory throws, the button stays disabled.
        BitBtn2->setEnabled(false);
        written = CollectValuedInventory(*m_run, *dm.tbl_T_Termek, *slotList, period, priceMode, &outOfRange);
    }
    // With 0 rows written the bar reads 0..1 at 0 and the label shows "0%". With 250 rows it reads
    // 0..250 at 250 and shows "100%".
    ProgressBar1->setRange(0, std::max(written, 1));
    ProgressBar1->setValue(written);
    Label8->setText(written > 0 ? QStringLiteral("100%") : QStringLiteral("0%"));
    // The screen variant retitles the price columns for the mode just used before attaching the
    // grid, then warns about prices beyond a FLOAT.
    if (!m_params.print) {
        setGridColumns(priceMode);
        showRun(true);
        warnOutOfRange(outOfRange);
        return;
    }
    // In the print variant the out-of-range warning comes before the preview opens.
    warnOutOfRange(outOfRange);
    previewReport(warehouse, priceMode);
}

void ValuedInventoryDialog::previewReport(const QString& warehouse, PriceMode priceMode)
{
    vem::data::TDataModule2& dm = module();
    vem::db::Table& work = *dm.tbl_T_Termek_tmp;
    const vem::report::Layout* layout = nullptr;
    {
        const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
        // A missing report form ends the preview silently, after the rows were already collected.
        if (m_params.byWarehouse) {
            auto* report = vem::ui::form<TQuickReport165>();
            if (!report)
                return;
            FillWarehouseValuationReport(*report, work, warehouse, priceMode);
            layout = &report->layout();
        } else {
            auto* report = vem::ui::form<TQuickReport162>();
            if (!report)
                return;
            // The product report reads Vemsor again to title each slot with its warehouse name.
            dm.tbl_Vemsor->refresh();
            FillProductValuationReport(*report, work, vem::data::ReadSlotWarehouseNames(*dm.tbl_Vemsor), priceMode);
            layout = &report->layout();
        }
    }
    // Checked once the rows are read: a reconnect inside the read may have found them lost.
    if (m_run->refuseLostRows())
        return;
    // The preview opens modeless, so the dialog stays usable while it is shown.
    vem::report::previewModeless(*layout, this);
}

void ValuedInventoryDialog::BitBtn3Click()
{
    const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
    // Only the by-product screen list reads the products again here.
    if (!m_params.print && !m_params.byWarehouse)
        module().tbl_T_Termek->refresh();
    // resetControls detaches the grid and edits (showRun(false)) before the run's rows are deleted
    // by end().
    resetControls();
    // The combo goes back to its first warehouse, as FormShow selects it.
    if (ComboBox1 && ComboBox1->count() > 0) {
        ComboBox1->setCurrentIndex(0);
        ComboBox1->setEditText(ComboBox1->itemText(0));
    }
    // Ready for the next collection even when the deletion fails: that collection's beginning
    // deletes the rows again, and a later cleanup would too.
    BitBtn2->setEnabled(true);
    m_run->end();
}

void ValuedInventoryDialog::FormClose()
{
    const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
    // The views are detached before the run ends. m_run is checked here because bind() may have
    // found no module.
    showRun(false);
    if (m_run)
        m_run->end();
    // The collect button is re-enabled so the next showing starts ready to collect.
    BitBtn2->setEnabled(true);
}

void ValuedInventoryDialog::hideEvent(QHideEvent* event)
{
    // FormClose runs through vem::ui::runGuarded inside the hide handler, not by a direct call.
    FormDialog::hideEvent(event);
    // Closed however the program hides it; minimising keeps the run.
    if (!isOpen())
        vem::ui::runGuarded(this, [this] { FormClose(); });
}

} // namespace vem::reports
