// TForm93: the stock-card listing.
#include "reports/stock_card_listing.h"

#include "data/module/data_module.h"
#include "data/module/warehouse_lookup.h"
#include "platform/forms/date_picker.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/widget_builders.h"
#include "platform/report/preview_window.h"
#include "platform/text/date_text.h"
#include "platform/ui/cursor_guard.h"
#include "platform/ui/exceptions.h"
#include "reports/listing_warehouse.h"
#include "reports/stock_card_listing_report.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

namespace vem::reports {

using vem::forms::place;

// Builds a fixed 417 by 169 dialog with the warehouse on top, the two dates below it, and the
// buttons at the bottom. The tab order set below follows that layout from left to right and top to
// bottom.
TForm93::TForm93(QWidget* parent)
    : WarehouseListingDialog(QStringLiteral("Form93"), QStringLiteral("Vemsori karton adatok listázása:"),
                             QSize(417, 169), parent)
{
    using vem::forms::addButton;
    using vem::forms::addLabel;

    Label1 = addLabel(this, QStringLiteral("Label1"), QStringLiteral("Vemsor kiválasztása"), QRect(16, 12, 384, 15));
    ComboBox1 = place<QComboBox>(this, QStringLiteral("ComboBox1"), QRect(16, 30, 384, 23));
    // Editable without inserting: a typed name is never added to the list. BitBtn2Click resolves
    // the warehouse from the combo's current text rather than its index, so text that matches no
    // warehouse gives no slot.
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    Label2 = addLabel(this, QStringLiteral("Label2"), QStringLiteral("Kezdő dátum"), QRect(16, 66, 150, 15));
    DateTimePicker1 = vem::forms::addDatePicker(this, QStringLiteral("DateTimePicker1"), QRect(16, 84, 150, 23));
    Label3 = addLabel(this, QStringLiteral("Label3"), QStringLiteral("Záró dátum"), QRect(250, 66, 150, 15));
    DateTimePicker2 = vem::forms::addDatePicker(this, QStringLiteral("DateTimePicker2"), QRect(250, 84, 150, 23));
    BitBtn2 = addButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Lista"), QRect(16, 126, 150, 30),
                        QStringLiteral("Lista létrehozása !"));
    BitBtn1 = addButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Befejezés"), QRect(250, 126, 150, 30),
                        QStringLiteral("Befejezés !"));
    setTabOrder(ComboBox1, DateTimePicker1);
    setTabOrder(DateTimePicker1, DateTimePicker2);
    setTabOrder(DateTimePicker2, BitBtn2);
    setTabOrder(BitBtn2, BitBtn1);
    vem::forms::noAutoDefaultButtons(this);

    // Only Lista's handler runs through vem::ui::guard, because it is the one that refreshes
    // tables and fills the report. Befejezés only calls reject().
    connect(BitBtn2, &QPushButton::clicked, this, vem::ui::guard(this, [this] { BitBtn2Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void TForm93::FormShow()
{
    // The views are saved before listWarehouses and before any Lista run replaces a movement
    // table's view with setView.
    saveWarehouseViews();
    listWarehouses(ComboBox1);
    const QDate today = QDate::currentDate();
    DateTimePicker2->setDate(today);
    // The period runs from 1 January of the current year to today, both taken from the local
    // clock.
    DateTimePicker1->setDate(QDate(today.year(), 1, 1));
}

void TForm93::BitBtn2Click()
{
    vem::data::TDataModule2& dm = module();
    auto* report = vem::ui::form<TQuickReport92>();
    // With no report form, nothing is refreshed, linked or shown.
    if (!report)
        return;
    vem::db::Table& products = *dm.tbl_T_Termek;
    {
        const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
        // The products and the warehouse tables are refreshed before the slot is looked up, so
        // ListedWarehouseSlot reads the warehouse table as it stands now.
        products.refresh();
        refreshWarehouseTables();
        products.first();
    }
    const std::optional<QChar> slot = ListedWarehouseSlot(*dm.tbl_Vemsor, ComboBox1->currentText());
    // A name with no slot leaves after the refresh but before any movement table's view is
    // touched.
    if (!slot)
        return;
    vem::db::Table& movements = *dm.movementTable(*slot);
    // Both dates are turned into DateText once. The same texts go to the filter and to the
    // report's period label.
    const QString first = vem::text::dateText(DateTimePicker1->date());
    const QString last = vem::text::dateText(DateTimePicker2->date());
    {
        const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
        // A product's rows in item order: a card out of that order breaks its chain of stocks.
        vem::db::TableView view = movements.view();
        view.indexFieldNames = QStringLiteral("MEGN;TTSZ");
        view.masterSource = dm.dataSourceOf(&products);
        view.masterFields = QStringLiteral("MEGN");
        view.detailFields = QStringLiteral("MEGN");
        view.filter = vem::data::dateRangeFilter(first, last);
        view.filtered = true;
        movements.setView(view);
    }
    // The warehouse name printed is the combo's text as shown, which may be typed.
    FillStockCardListing(*report, products, movements, ComboBox1->currentText(), first, last);
    vem::report::previewModal(report->layout(), this);
}

} // namespace vem::reports
