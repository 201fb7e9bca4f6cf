// TForm64: the warehouse overview.
#include "overviews/warehouse_overview.h"

#include "data/module/data_module.h"
#include "data/schema/schema.h"
#include "platform/db/table.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"

#include <QPushButton>
#include <QStyle>

namespace vem::overviews {

using Action = vem::forms::DbNavigator::Action;

namespace {
// Built once on the first call and returned by reference, so each TForm64 shares the same
// parameters.
const OverviewParams& warehouseParams()
{
    // Each field entry is a column, a label and a control name; a List entry adds its lookup data
    // source and key column, and Memo and Text entries choose other control kinds.
    static const OverviewParams p{
        QStringLiteral("Form64"),
        QStringLiteral("Vemsor adatok áttekintése:"),
        QStringLiteral("tbl_Vemsor"),
        QStringLiteral("dsr_Vemsor"),
        QStringLiteral("QuickReport65"),
        QStringLiteral("Nyomtatás|Vemsor adatainak nyomtatása !"),
        // Post and cancel never have anything to do: no control edits.
        {Action::First, Action::Prior, Action::Next, Action::Last, Action::Post, Action::Cancel, Action::Refresh},
        250,
        {
            {QStringLiteral("RNEV"), QStringLiteral("Vemsor név"), QStringLiteral("DBEdit1")},
            {QStringLiteral("RTIP"), QStringLiteral("Vemsor típus"), QStringLiteral("DBLookupComboBox1"), FieldKind::List,
             QStringLiteral("dsr_T_Rtip"), QStringLiteral("RTIP")},
            {QStringLiteral("BBIZETAG"), QStringLiteral("Bevételezési bizonylat előtag"), QStringLiteral("DBEdit3")},
            {QStringLiteral("KBIZETAG"), QStringLiteral("Kiadási bizonylat előtag"), QStringLiteral("DBEdit4")},
            {QStringLiteral("RKBIZETAG"), QStringLiteral("Vemsor közi átvezetési bizonylat előtag"), QStringLiteral("DBEdit5")},
            {QStringLiteral("EA"), QStringLiteral("Egyéb - A"), QStringLiteral("DBEdit6")},
            {QStringLiteral("EB"), QStringLiteral("Egyéb - B"), QStringLiteral("DBEdit7")},
            {QStringLiteral("EC"), QStringLiteral("Egyéb - C"), QStringLiteral("DBEdit8")},
            {QStringLiteral("RLEIR"), QStringLiteral("Vemsor leírás"), QStringLiteral("DBMemo1"), FieldKind::Memo},
            {QStringLiteral("LRDAT"), QStringLiteral("Létrehozás dátuma:"), QStringLiteral("DBText1"), FieldKind::Text},
            {QStringLiteral("VEMZKOD"), QStringLiteral("Vemsor belső kód:"), QStringLiteral("DBText2"), FieldKind::Text},
        }};
    return p;
}
} // namespace

// The base is constructed before the members, so printButton() already exists when SpeedButton1 is
// initialised from it.
TForm64::TForm64(QWidget* parent) : RecordOverview(warehouseParams(), parent), SpeedButton1(printButton())
{
    SpeedButton3 = addSpeedButton(QStringLiteral("SpeedButton3"), QStringLiteral("Tételek|Vemsor mozgási tételeinek megjelenítése !"),
                                  QStyle::SP_FileDialogListView);
    // The click runs through vem::ui::guard, bound to the button, instead of calling
    // SpeedButton3Click directly.
    connect(SpeedButton3, &QPushButton::clicked, this, vem::ui::guard(SpeedButton3, [this] { SpeedButton3Click(); }));
}

void TForm64::SpeedButton3Click()
{
    // The data module that holds each slot's movement table.
    auto& module = *vem::ui::form<vem::data::TDataModule2>();
    // Marked stale only: the one table counted below is asked on the server, and the list reads
    // only its own warehouse's rows.
    for (QChar slot : vem::data::warehouseSlots())
        module.movementTable(slot)->refresh();
    // The VEMZKOD of the row shown picks the warehouse's movement table.
    const QString code = table()->asString(u"VEMZKOD");
    // Only a one-character code names a slot: "B" asks movementTable('B'), while an empty or
    // longer code gives nullptr and the click does nothing.
    vem::db::Table* movements = code.size() == 1 ? module.movementTable(code.front()) : nullptr;
    // If there is no slot, or no table for the slot, nothing is shown.
    if (!movements)
        return;
    // An empty table gives a warning instead of opening the list.
    if (movements->isEmpty()) {
        vem::ui::ShowWarningBox(QStringLiteral("Nincsenek mozgási tételek a vemsorban !!!"));
        return;
    }
    // The movement list reads the rows of this warehouse's table, refreshed above.
    openForm(QStringLiteral("Form68"));
}

} // namespace vem::overviews
