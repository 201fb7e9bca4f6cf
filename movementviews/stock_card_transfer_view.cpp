// TForm87: the stock card's transfer item view.
#include "movementviews/stock_card_transfer_view.h"

#include "data/module/data_module.h"
#include "data/module/slot_warehouse_names.h"
#include "data/schema/schema.h"
#include "movementviews/stock_card.h"
#include "platform/db/table.h"
#include "platform/forms/db_grid.h"
#include "platform/text/rounding.h"
#include "platform/ui/messages.h"

#include <QLabel>
#include <QLineEdit>

namespace vem::movementviews {

namespace {

// Shown once for each of Edit1 and Edit3 whose name matches no slot's warehouse.
const QString warehouseNotFound = QStringLiteral("Nem találhatók a vemsor adatai !!!");

} // namespace

TForm87::TForm87(QWidget* parent) : TransferItemView(QStringLiteral("Form87"), parent) {}

QString TForm87::numberText(const vem::db::Table& rows, QStringView column) const
{
    return numberText(rows.asFloat(column));
}

QString TForm87::numberText(double value) const
{
    // Rounds before converting to an integer: 2.5 gives "2", 3.5 gives "4", -0.4 gives "0".
    return QString::number(qlonglong(vem::text::roundHalfEven(value)));
}

void TForm87::FormShow()
{
    runShow(
        [this] {
            // Without the stock card there is no row to show. Print is disabled, and runShow
            // leaves every field empty.
            const auto* card = qobject_cast<TForm86*>(vem::ui::formByName(QStringLiteral("Form86")));
            if (!card) {
                disablePrint();
                return;
            }
            // Label5 of the card holds the name of the warehouse whose rows are shown.
            Label1->setText(QStringLiteral("Vemsor név: ") + card->Label5->text());
            const vem::data::SlotWarehouseNames names = slotWarehouseNames();
            const vem::db::Table& product = *module().tbl_T_Termek;
            put(Edit6, product.asString(u"MEGN"));
            put(Edit9, product.asString(u"CIKKSZ"));
            put(Edit7, product.asString(u"GYART"));
            put(Edit8, product.asString(u"ME"));
            put(Edit12, numberText(product, u"AKTK"));

            // A null slot means the grid is not on a movement table, the table is empty, or the
            // row is not a transfer. Print is already disabled in each case.
            const QChar slot = showOwnTransferRow(card->DBGrid1->dataSource());
            if (slot.isNull())
                return;
            const std::optional<Sides> sides = showOwnSide(slot, names);
            if (!sides)
                return;
            // The partner is looked up only when the other warehouse's name matched a slot.
            // Otherwise its fields show "N.A", and the name check below reports the warehouse.
            if (!sides->otherSlot.isNull()) {
                const std::optional<vem::data::MovementRow> partner =
                    readPartner(*sides, QStringLiteral("Vemsor keresés:"), QStringLiteral("Nem találhatók a mozgás tételei !!!"));
                showPartnerSide(*sides, partner ? &*partner : nullptr);
                // readPartner has already shown its message and disabled print.
                if (!partner)
                    return;
            } else {
                showPartnerSide(*sides, nullptr);
            }
            // Both warehouses must be ones the slots name; each missing one is told.
            for (const QLineEdit* name : {Edit1, Edit3}) {
                bool known = false;
                for (QChar s : vem::data::warehouseSlots())
                    known = known || (!name->text().isEmpty() && names.nameOf(s) == name->text());
                if (!known) {
                    // Fields not yet written are emptied before the modal box appears. The "N.A"
                    // partner fields count as written and stay.
                    emptyUnfilled();
                    vem::ui::ShowErrorBox(warehouseNotFound);
                    disablePrint();
                }
            }
        },
        Unfilled::Empty);
}

} // namespace vem::movementviews
