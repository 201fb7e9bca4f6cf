// Opening a movement row in the item view of its kind.
#include "movementviews/item_view_opener.h"

#include "data/booking/booking.h"
#include "platform/db/table.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/messages.h"
#include "platform/ui/modal.h"

#include <QDialog>

namespace vem::movementviews {

void OpenMovementItemView(vem::db::Table* rows, const ItemViewNames& views)
{
    // Stays empty when there is no table or the table is empty, which leads to the error message.
    std::optional<vem::data::MovementKind> kind;
    if (rows && !rows->isEmpty())
        kind = vem::data::MovementKindOf(rows->asString(u"BEVBIZ"), rows->asString(u"KIVBIZ"), rows->asString(u"RKBIZ"));
    if (!kind) {
        vem::ui::ShowErrorBox(vem::data::movementKindUnknownText());
        return;
    }
    // Any kind that is neither receipt nor issue opens the transfer view.
    const QString& view = *kind == vem::data::MovementKind::Receipt ? views.receipt
                          : *kind == vem::data::MovementKind::Issue ? views.issue
                                                                     : views.transfer;
    // If the name does not give a QDialog, nothing opens and no message is shown.
    if (auto* dialog = qobject_cast<QDialog*>(vem::ui::formByName(view)))
        vem::ui::showModal(dialog);
}

} // namespace vem::movementviews
