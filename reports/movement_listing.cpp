// TForm76: the movement listing.
#include "reports/movement_listing.h"

#include "data/documents/movement_list_report.h"
#include "data/module/data_module.h"
#include "data/module/movement_grid.h"
#include "data/module/warehouse_lookup.h"
#include "platform/db/table.h"
#include "platform/forms/date_picker.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/widget_builders.h"
#include "platform/text/date_text.h"
#include "platform/ui/cursor_guard.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"
#include "reports/listing_warehouse.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

namespace vem::reports {

namespace {

// The movement lists' orders but the one by product: the listing prints a period of one
// warehouse, not a product's rows.
const QList<vem::data::MovementListOrderEntry>& listingOrders()
{
    // Built on the first call and kept for later ones: the full order list, minus the entry
    // ordered by product.
    static const QList<vem::data::MovementListOrderEntry> entries = [] {
        QList<vem::data::MovementListOrderEntry> all = vem::data::MovementListOrder();
        all.removeIf([](const auto& e) { return e.indexFieldNames == QStringLiteral("MEGN;TTSZ"); });
        return all;
    }();
    return entries;
}

// Matches the caption exactly. A typed text that matches no caption gives none, and the listing
// then keeps the table's current order.
std::optional<vem::data::MovementListOrderEntry> listingOrderOf(const QString& caption)
{
    for (const auto& e : listingOrders())
        if (e.caption == caption)
            return e;
    return std::nullopt;
}

// The name of the order rows stand in: a text that is none of the orders leaves the table's
// order as it was, and the print must say which that is, not repeat the text.
QString orderNameOf(const QString& indexFieldNames)
{
    // Searches every order, the one by product included, because the table may already be ordered
    // that way. For example, "MEGN;TTSZ" set elsewhere prints its caption. An order not in the
    // list prints its field names as they are.
    for (const auto& e : vem::data::MovementListOrder())
        if (e.indexFieldNames == indexFieldNames)
            return e.caption;
    return indexFieldNames;
}

} // namespace

TForm76::TForm76(QWidget* parent)
    : WarehouseListingDialog(QStringLiteral("Form76"), QStringLiteral("Vemsori mozgások listázása:"), QSize(417, 192),
                             parent)
{
    using vem::forms::addButton;
    using vem::forms::addLabel;
    using vem::forms::place;

    Label1 = addLabel(this, QStringLiteral("Label1"), QStringLiteral("Vemsor kiválasztása"), QRect(16, 12, 185, 15));
    ComboBox1 = place<QComboBox>(this, QStringLiteral("ComboBox1"), QRect(16, 30, 185, 23));
    Label2 = addLabel(this, QStringLiteral("Label2"), QStringLiteral("Kívánt rendezettség"), QRect(216, 12, 185, 15));
    ComboBox2 = place<QComboBox>(this, QStringLiteral("ComboBox2"), QRect(216, 30, 185, 23));
    // Typing is allowed, but a typed text is never added to the list; the click reads it as the
    // current text.
    for (QComboBox* box : {ComboBox1, ComboBox2}) {
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
    }
    // The captions appear in the order list's own order, without the order by product.
    for (const auto& e : listingOrders())
        ComboBox2->addItem(e.caption);
    Label3 = addLabel(this, QStringLiteral("Label3"), QStringLiteral("Kezdő dátum"), QRect(16, 64, 185, 15));
    DateTimePicker1 = vem::forms::addDatePicker(this, QStringLiteral("DateTimePicker1"), QRect(16, 82, 185, 23));
    Label4 = addLabel(this, QStringLiteral("Label4"), QStringLiteral("Záró dátum"), QRect(216, 64, 185, 15));
    DateTimePicker2 = vem::forms::addDatePicker(this, QStringLiteral("DateTimePicker2"), QRect(216, 82, 185, 23));
    Label5 = addLabel(this, QStringLiteral("Label5"), QStringLiteral("Listázható mozgás rekordok száma:"),
                      QRect(16, 120, 240, 15));
    Label6 = addLabel(this, QStringLiteral("Label6"), QStringLiteral("0"), QRect(264, 120, 137, 15));
    Label6->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    BitBtn2 = addButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Lista"), QRect(16, 150, 185, 30),
                        QStringLiteral("Lista létrehozása !"));
    BitBtn1 = addButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Befejezés"), QRect(216, 150, 185, 30),
                        QStringLiteral("Befejezés !"));
    setTabOrder(ComboBox1, ComboBox2);
    setTabOrder(ComboBox2, DateTimePicker1);
    setTabOrder(DateTimePicker1, DateTimePicker2);
    setTabOrder(DateTimePicker2, BitBtn2);
    setTabOrder(BitBtn2, BitBtn1);
    vem::forms::noAutoDefaultButtons(this);

    connect(BitBtn2, &QPushButton::clicked, this, vem::ui::guard(this, [this] { BitBtn2Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void TForm76::FormShow()
{
    // On an editable box the index alone may leave last showing's typed text in place, so the edit
    // text is set to the first caption as well.
    ComboBox2->setCurrentIndex(0);
    ComboBox2->setEditText(ComboBox2->itemText(0));
    saveWarehouseViews();
    listWarehouses(ComboBox1);
    const QDate today = QDate::currentDate();
    // The period defaults to today alone.
    DateTimePicker1->setDate(today);
    DateTimePicker2->setDate(today);
    Label6->setText(QStringLiteral("0")); // nothing counted in this showing yet
}

void TForm76::BitBtn2Click()
{
    vem::data::TDataModule2& dm = module();
    auto* report = vem::ui::form<vem::data::TQuickReport70>();
    // With no report form nothing changes, not even the count.
    if (!report)
        return;
    const QString warehouse = ComboBox1->currentText();
    // An earlier run's count is no count of this one, whatever stops it.
    Label6->setText(QStringLiteral("0"));
    refreshWarehouseTables();
    // A refusal has already been shown; the count stays at 0.
    const std::optional<QChar> slot = ListedWarehouseSlot(*dm.tbl_Vemsor, warehouse);
    if (!slot)
        return;
    vem::db::Table& rows = *dm.movementTable(*slot);
    const QString first = vem::text::dateText(DateTimePicker1->date());
    const QString last = vem::text::dateText(DateTimePicker2->date());
    {
        const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
        // Order and period in one step: the period's rows are read once, through the DAT index,
        // and the count and the print both come from that read.
        vem::db::TableView view = rows.view();
        if (const auto order = listingOrderOf(ComboBox2->currentText()))
            view.indexFieldNames = order->indexFieldNames;
        // Replaces any filter already on this warehouse's movement table.
        view.filter = vem::data::dateRangeFilter(first, last);
        view.filtered = true;
        rows.setView(view);
        rows.readRows();
    }
    // Taken after the read. With 0, the label shows 0, an error is shown and nothing is printed.
    const int count = rows.recordCount();
    Label6->setText(QString::number(count));
    if (count == 0) {
        vem::ui::ShowErrorBox(QStringLiteral("Nincs a feltételnek megfelelő vemsori mozgás adat !!!"));
        return;
    }
    // The order named on the print comes from the table's actual order, not from the box's text.
    vem::data::PrintMovementList(*report, QStringLiteral("Vemsori Mozgás Adatok  -  ") + first + QStringLiteral(" - ") + last,
                                 warehouse, orderNameOf(rows.indexFieldNames()), rows, this);
}

} // namespace vem::reports
