// The receipt item view's fields.
#include "movementviews/receipt_item_view.h"

#include "platform/forms/colors.h"

namespace vem::movementviews {

// Built once, on the first call, and the same object returned after; both views below share it, so
// a field changed here changes both.
const ItemViewKind& receiptItemView()
{
    using vem::forms::moneyGreen;
    // Read on every call but used only while the static is first built.
    const QColor tip = vem::forms::tooltipBackground();
    // Each field gives its widget name, caption, column, place and background, an empty colour
    // keeping the default; rows sit 46 pixels apart and each ends at x 761, as 582 + 179 does in
    // the first.
    static const ItemViewKind kind{
        "Vemsori bevételezési tétel:",
        {
            {"Edit1", "Tétel sz.", "TTSZ", QRect(8, 36, 80, 21), moneyGreen()},
            {"Edit11", "Dátum", "DAT", QRect(94, 36, 100, 21), {}},
            {"Edit4", "Szállító", "SZALL", QRect(200, 36, 220, 21), {}},
            {"Edit2", "Bizonylat szám", "BIZ", QRect(426, 36, 150, 21), {}},
            {"Edit3", "Bevételezési bizonylat szám", "BEVBIZ", QRect(582, 36, 179, 21), moneyGreen()},
            {"Edit13", "Készl. m. előtt", "KESZLE", QRect(8, 82, 141, 21), {}},
            {"MaskEdit5", "Egység ár", "EGYSAR", QRect(155, 82, 141, 21), {}},
            {"Edit18", "Bevételezendő menny.", "BEVET", QRect(302, 82, 150, 21), tip},
            {"MaskEdit6", "Ár", "AR", QRect(458, 82, 141, 21), tip},
            {"Edit14", "Készlet m. után", "KESZL", QRect(605, 82, 156, 21), {}},
            {"Edit5", "Egyéb - A", "EA", QRect(8, 128, 373, 21), {}},
            {"Edit10", "Egyéb - B", "EB", QRect(387, 128, 374, 21), {}},
            {"Edit16", "Sztornózva", "STORNO", QRect(8, 174, 120, 21), {}},
            {"Edit17", "Sztornó tétel", "STORNOT", QRect(134, 174, 120, 21), {}},
        },
        220,
        120,
        "QuickReport72",
    };
    return kind;
}

// The two views differ only in their opener; TForm90 is the one the stock card's item button
// names.
TForm71::TForm71(QWidget* parent)
    : ItemViewDialog(QStringLiteral("Form71"), receiptItemView(), ItemViewOpener::MovementList, parent)
{
}

TForm90::TForm90(QWidget* parent)
    : ItemViewDialog(QStringLiteral("Form90"), receiptItemView(), ItemViewOpener::StockCard, parent)
{
}

} // namespace vem::movementviews
