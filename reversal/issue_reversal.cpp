// TForm39: the issue reversal.
#include "reversal/issue_reversal.h"

#include "data/booking/booking.h"
#include "platform/forms/colors.h"

namespace vem::reversal {

namespace {

const ReversalDialogKind& issueReversal()
{
    using vem::forms::moneyGreen;
    using vem::forms::skyBlue;
    // Read on every call, but used only on the first call, when the static kind below is built.
    const QColor tip = vem::forms::tooltipBackground();
    // A sign of 1 adds the issued quantity back to the stock. Edit14, Edit15 and Edit17 take up to
    // 20 characters and serve as the note, the EB edit and the job-number edit, and there is no
    // supplier echo. The reversal's copies wait until the product is found. Of the refusals, only
    // negative stock leaves Tárol enabled.
    static const ReversalDialogKind kind{
        "Form39",
        "Kivételezés sztornózása:",
        vem::data::MovementKind::Issue,
        "KIVET",
        1,
        {
            {"Edit1", "Tétel sz.", "TTSZ", QRect(8, 36, 80, 21), moneyGreen()},
            {"Edit2", "Bizonylat szám", "BIZ", QRect(94, 36, 130, 21)},
            {"Edit18", "Kivételezendő menny.", "KIVET", QRect(230, 36, 140, 21), tip},
            {"Edit3", "Kivételezési bizonylat szám", "KIVBIZ", QRect(376, 36, 180, 21), moneyGreen()},
            {"Edit4", "Egyéb - A", "EA", QRect(8, 82, 180, 21)},
            {"Edit5", "Egyéb - B", "EB", QRect(194, 82, 180, 21)},
            {"Edit10", "Munkaszám", "EC", QRect(380, 82, 180, 21)},
        },
        {
            {"Edit11", "Tétel sz.", nullptr, QRect(8, 36, 80, 21), moneyGreen(), true},
            {"Edit19", "Sztornózandó menny.", nullptr, QRect(94, 36, 130, 21), tip},
            {"Edit13", "Sztornózási bizonylat szám", nullptr, QRect(230, 36, 200, 21), moneyGreen(), true},
            {"Edit16", "Vemz.-i készl. a műv. után", nullptr, QRect(436, 36, 160, 21), skyBlue(), true},
            {"Edit14", "Egyéb - A", nullptr, QRect(8, 82, 180, 21), {}, false, 20},
            {"Edit15", "Egyéb - B", nullptr, QRect(194, 82, 180, 21), {}, false, 20},
            {"Edit17", "Munkaszám", nullptr, QRect(380, 82, 180, 21), {}, false, 20},
        },
        "Edit14",
        "Edit15",
        "Edit17",
        nullptr,
        "Nem találhatók a temék adatai, ezért a sztornózás nem hajtható végre !!!",
        false, // the copies shown before the lookup
        false,
        true,
        &ReverseIssue,
        "QuickReport40",
    };
    return kind;
}

} // namespace

// The kind is static, so the reference the dialog keeps stays valid for the dialog's whole life.
TForm39::TForm39(QWidget* parent) : ReversalDialog(issueReversal(), parent) {}

} // namespace vem::reversal
