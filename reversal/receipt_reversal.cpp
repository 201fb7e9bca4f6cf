// TForm37: the receipt reversal.
#include "reversal/receipt_reversal.h"

#include "data/booking/booking.h"
#include "platform/forms/colors.h"

namespace vem::reversal {

namespace {

const ReversalDialogKind& receiptReversal()
{
    using vem::forms::moneyGreen;
    using vem::forms::skyBlue;
    // Read on every call, but used only on the first call, when the static kind is built.
    const QColor tip = vem::forms::tooltipBackground();
    // A sign of -1 takes the received quantity back out of the stock. Edit14 echoes the original
    // row's supplier from Edit4; it has no length set, so it is not typed into. Edit15 and Edit17
    // are EA and EB, and there is no job edit. The copies show before the lookup. After a product
    // not found, Tárol stays enabled, while negative stock disables it.
    static const ReversalDialogKind kind{
        "Form37",
        "Bevételezés sztornózása:",
        vem::data::MovementKind::Receipt,
        "BEVET",
        -1,
        {
            {"Edit1", "Tétel sz.", "TTSZ", QRect(8, 36, 80, 21), moneyGreen()},
            {"Edit2", "Bizonylat szám", "BIZ", QRect(94, 36, 130, 21)},
            {"Edit18", "Bevételezendő menny.", "BEVET", QRect(230, 36, 140, 21), tip},
            {"MaskEdit5", "Egység ár", "EGYSAR", QRect(376, 36, 120, 21)},
            {"MaskEdit6", "Ár", "AR", QRect(502, 36, 120, 21), tip},
            {"Edit3", "Bevételezési bizonylat szám", "BEVBIZ", QRect(8, 82, 180, 21), moneyGreen()},
            {"Edit4", "Szállító", "SZALL", QRect(194, 82, 180, 21)},
            {"Edit5", "Egyéb - A", "EA", QRect(380, 82, 180, 21)},
            {"Edit10", "Egyéb - B", "EB", QRect(566, 82, 190, 21)},
        },
        {
            {"Edit11", "Tétel sz.", nullptr, QRect(8, 36, 80, 21), moneyGreen(), true},
            {"Edit19", "Sztornózandó menny.", nullptr, QRect(94, 36, 130, 21), tip},
            {"Edit13", "Sztornózási bizonylat szám", nullptr, QRect(230, 36, 200, 21), moneyGreen(), true},
            {"Edit16", "Vemz.-i készl. a műv. után", nullptr, QRect(436, 36, 160, 21), skyBlue(), true},
            {"Edit14", "Szállító", nullptr, QRect(8, 82, 180, 21)},
            {"Edit15", "Egyéb - A", nullptr, QRect(194, 82, 180, 21), {}, false, 20},
            {"Edit17", "Egyéb - B", nullptr, QRect(380, 82, 180, 21), {}, false, 20},
        },
        "Edit15",
        "Edit17",
        nullptr,
        "Edit14",
        "Nem találhatók a kiválasztott termék adatai !!!",
        true, // the copies shown before the lookup
        true,
        false,
        &ReverseReceipt,
        "QuickReport38",
    };
    return kind;
}

} // namespace

TForm37::TForm37(QWidget* parent) : ReversalDialog(receiptReversal(), parent)
{
    // The price edits exist because the original group lists them. field finds them by name among
    // the dialog's children and returns null if the list drops them.
    MaskEdit5 = field("MaskEdit5");
    MaskEdit6 = field("MaskEdit6");
}

} // namespace vem::reversal
