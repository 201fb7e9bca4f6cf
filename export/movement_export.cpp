// TForm47: the movement export.
#include "export/movement_export.h"

#include "data/module/data_module.h"
#include "data/module/warehouse_lookup.h"
#include "data/module/workstation.h"
#include "data/schema/schema.h"
#include "export/memo_lines.h"
#include "platform/db/saved_views.h"
#include "platform/db/table.h"
#include "platform/forms/db_memo.h"
#include "platform/forms/widget_builders.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/messages.h"

#include <QComboBox>
#include <QCompleter>
#include <QGroupBox>
#include <QLabel>
#include <QScopeGuard>
#include <stdexcept>

namespace vem::exports {

namespace {
struct MovementOrder {
    const char16_t* caption;
    const char* indexFieldNames;
};

// In the box's order. The product name and item number order uses the tables' MEGNTET index.
constexpr MovementOrder movementOrders[] = {
    {u"Bizonylat szám", "BIZ"},
    {u"Termék név + Tétel szám", "MEGN;TTSZ"},
    {u"Tétel szám", "TTSZ"},
};

const QString defaultOrder = QStringLiteral("Tétel szám");

ExportParams movementExport()
{
    ExportParams p;
    p.objectName = QStringLiteral("Form47");
    p.caption = QStringLiteral("Vemsori mozgás adatok exportálása:");
    // The table written is the chosen warehouse's; the upper group counts the products.
    p.countedTable = QStringLiteral("tbl_T_Termek");
    p.format = &movementFormat();
    p.memoColumn = movementMemoColumn;
    p.memoPixels = 185;
    p.memoBold = true;
    p.extraGroupHeight = 80;
    return p;
}

vem::data::TDataModule2& dataModule()
{
    auto* module = vem::ui::form<vem::data::TDataModule2>();
    if (!module)
        throw std::logic_error("the movement export needs the data module");
    return *module;
}
} // namespace

std::optional<QString> movementExportOrderOf(const QString& text)
{
    const QString caption = text.trimmed();
    for (const MovementOrder& o : movementOrders)
        if (caption == QString::fromUtf16(o.caption))
            return QString::fromLatin1(o.indexFieldNames);
    return std::nullopt;
}

TForm47::TForm47(QWidget* parent) : ExportDialog(movementExport(), parent)
{
    using vem::forms::addLabel;
    using vem::forms::place;
    GroupBox4 = place<QGroupBox>(this, QStringLiteral("GroupBox4"), extraGroupRect());
    GroupBox4->setTitle(QStringLiteral(" Vemsor és rendezettség "));
    Label13 = addLabel(GroupBox4, QStringLiteral("Label13"), QStringLiteral("Vemsor"), QRect(16, 22, 210, 15));
    ComboBox2 = place<QComboBox>(GroupBox4, QStringLiteral("ComboBox2"), QRect(16, 40, 210, 23));
    Label14 = addLabel(GroupBox4, QStringLiteral("Label14"), QStringLiteral("Rendezettség"), QRect(240, 22, 208, 15));
    ComboBox1 = place<QComboBox>(GroupBox4, QStringLiteral("ComboBox1"), QRect(240, 40, 208, 23));
    for (QComboBox* box : {ComboBox2, ComboBox1}) {
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
    }
    // An order is taken as typed, as the warehouse name is (FillWarehouseNames): completing it
    // in another letter case would turn a text the export refuses into one it takes.
    ComboBox1->completer()->setCaseSensitivity(Qt::CaseSensitive);
    for (const MovementOrder& o : movementOrders)
        ComboBox1->addItem(QString::fromUtf16(o.caption));
    setTabOrder(SpeedButton1, ComboBox2);
    setTabOrder(ComboBox2, ComboBox1);
    setTabOrder(ComboBox1, BitBtn2);
}

void TForm47::reset()
{
    ExportDialog::reset();
    ComboBox2->clear();
    ComboBox2->setEditText(QString());
    vem::data::FillWarehouseNames(ComboBox2, *dataModule().tbl_Vemsor);
    // The names are offered, none is chosen for the user.
    ComboBox2->setCurrentIndex(-1);
    ComboBox2->setEditText(QString());
    ComboBox1->setEditText(defaultOrder);
}

void TForm47::BitBtn2Click()
{
    vem::data::TDataModule2& dm = dataModule();
    // Marked to be read again; only the chosen warehouse's table is read, below.
    dm.tbl_Vemsor->refresh();
    for (QChar slot : vem::data::warehouseSlots())
        dm.movementTable(slot)->refresh();
    m_rows = nullptr;

    dm.tbl_Vemsor->first();
    const std::optional<QChar> code =
        vem::data::FindNamedWarehouse(*dm.tbl_Vemsor, ComboBox2->currentText(), QStringLiteral("Vemsor adat keresés:"));
    // A code that is no slot letter has no movement table: refused like an unknown name.
    const QChar slot = code ? vem::data::slotLetterOf(QString(*code)) : QChar();
    if (slot.isNull()) {
        vem::ui::ShowWarningBox(QStringLiteral("Hibás vemsor nevet adott meg vagy nem találhatók a vemsor adatai !!!"));
        return;
    }
    const std::optional<QString> order = movementExportOrderOf(ComboBox1->currentText());
    if (!order) {
        vem::ui::ShowWarningBox(QStringLiteral("Hibás a kívánt rendezettség !!!"));
        return;
    }

    vem::db::Table* rows = dm.movementTable(slot);
    // Left armed by an error, the guard puts the order back as it unwinds.
    vem::db::SavedTableViews earlier({rows});
    vem::db::TableView view = rows->view();
    view.indexFieldNames = *order;
    rows->setView(view);
    m_rows = rows;
    // Bound for the export only: left bound, the hidden memo would read this table again at the
    // next export's refresh, whichever warehouse that one writes.
    DBMemo1->setDataSource(dm.dataSourceOf(rows));
    const auto unbind = qScopeGuard([this] { DBMemo1->setDataSource(nullptr); });
    if (Label7->text() == csvType)
        WriteMovementsCsv();
    else if (Label7->text() == textType)
        WriteMovementsText();
    earlier.restore();
}

} // namespace vem::exports
