// TForm60: the supplier overview.
#include "overviews/supplier_overview.h"

namespace vem::overviews {

using Action = vem::forms::DbNavigator::Action;

namespace {
// Built once, on the first call, in a function-local static: every TForm60 gets a reference to the
// same parameters, and they outlive the constructor that reads them.
const OverviewParams& supplierParams()
{
    static const OverviewParams p{QStringLiteral("Form60"),
                                  QStringLiteral("Szállító adatok áttekintése:"),
                                  QStringLiteral("tbl_T_Szall"),
                                  QStringLiteral("dsr_T_Szall"),
                                  QStringLiteral("QuickReport61"),
                                  QStringLiteral("Nyomtatás|Szállító adatainak nyomtatása !"),
                                  {Action::First, Action::Prior, Action::Next, Action::Last, Action::Refresh},
                                  150,
                                  partnerOverviewFields(vem::data::Partner::Suppliers)};
    return p;
}

// The partner kind and Form103 with its button hint, handed to PartnerOverview together with the
// parameters above.
const PartnerOverviewParams supplierPartner{vem::data::Partner::Suppliers, QStringLiteral("Form103"),
                                    QStringLiteral("Szűrés|Szállító adatsorok szűrése !")};
} // namespace

// All behaviour comes from PartnerOverview; this form only supplies its two parameter sets.
TForm60::TForm60(QWidget* parent) : PartnerOverview(supplierParams(), supplierPartner, parent) {}

} // namespace vem::overviews
