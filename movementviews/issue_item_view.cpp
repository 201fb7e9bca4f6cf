// The issue item view's fields.
#include "movementviews/issue_item_view.h"

#include "platform/forms/colors.h"

namespace vem::movementviews {

// The static is built on the first call only; tip is computed on every call but only read by that
// first initialisation.
const ItemViewKind& issueItemView()
{
    using vem::forms::moneyGreen;
    const QColor tip = vem::forms::tooltipBackground();
    // Each field gives object name, caption, column and pixel rectangle, plus an optional tint;
    // "QuickReport79" matches the issue print's name in item_report.
    static const ItemViewKind kind{
        "Vemsori kivételezési tétel:",
        {
            {"Edit1", "Tétel sz.", "TTSZ", QRect(8, 36, 80, 21), moneyGreen()},
            {"Edit11", "Dátum", "DAT", QRect(94, 36, 100, 21), {}},
            {"Edit2", "Bizonylat szám", "BIZ", QRect(200, 36, 150, 21), {}},
            {"Edit3", "Kivételezési bizonylat szám", "KIVBIZ", QRect(356, 36, 163, 21), moneyGreen()},
            {"Edit13", "Készl. m. előtt", "KESZLE", QRect(525, 36, 110, 21), {}},
            {"Edit18", "Kivételezendő menny.", "KIVET", QRect(641, 36, 120, 21), tip},
            {"Edit14", "Készlet m. után", "KESZL", QRect(8, 82, 150, 21), {}},
            {"Edit5", "Egyéb - A", "EA", QRect(164, 82, 295, 21), {}},
            {"Edit10", "Egyéb - B", "EB", QRect(465, 82, 296, 21), {}},
            {"Edit15", "Munkaszám", "EC", QRect(8, 128, 200, 21), {}},
            {"Edit16", "Sztornózva", "STORNO", QRect(214, 128, 120, 21), {}},
            {"Edit17", "Sztornó tétel", "STORNOT", QRect(340, 128, 120, 21), {}},
        },
        174,
        166,
        "QuickReport79",
    };
    return kind;
}

// Both dialogs share one field list and differ only in the opener they read their row from.
TForm73::TForm73(QWidget* parent)
    : ItemViewDialog(QStringLiteral("Form73"), issueItemView(), ItemViewOpener::MovementList, parent)
{
}

TForm91::TForm91(QWidget* parent)
    : ItemViewDialog(QStringLiteral("Form91"), issueItemView(), ItemViewOpener::StockCard, parent)
{
}

} // namespace vem::movementviews
