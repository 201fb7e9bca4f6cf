// TForm56: the manufacturer overview.
#include "overviews/manufacturer_overview.h"

namespace vem::overviews {

using Action = vem::forms::DbNavigator::Action;

namespace {
// The parameters are built once, on the first call, and returned by reference. The navigator gets
// only the moves and the refresh, with no edit buttons, and QuickReport57 is the print that the
// print button runs.
const OverviewParams& manufacturerParams()
{
    static const OverviewParams p{QStringLiteral("Form56"),
                                  QStringLiteral("Gyártó adatok áttekintése:"),
                                  QStringLiteral("tbl_T_Gyarto"),
                                  QStringLiteral("dsr_T_Gyarto"),
                                  QStringLiteral("QuickReport57"),
                                  QStringLiteral("Nyomtatás|Gyártó adatainak nyomtatása !"),
                                  {Action::First, Action::Prior, Action::Next, Action::Last, Action::Refresh},
                                  150,
                                  partnerOverviewFields(vem::data::Partner::Manufacturers)};
    return p;
}

// This object is at namespace scope, so it outlives every TForm56. PartnerOverview keeps only a
// reference to it.
const PartnerOverviewParams manufacturerPartner{vem::data::Partner::Manufacturers, QStringLiteral("Form104"),
                                    QStringLiteral("Szűrés|Gyártó adatsorok szűrése !")};
} // namespace

// The record overview builds the fields first, and the partner layer then looks up its EMAIL and
// WWW controls among them.
TForm56::TForm56(QWidget* parent) : PartnerOverview(manufacturerParams(), manufacturerPartner, parent) {}

} // namespace vem::overviews
