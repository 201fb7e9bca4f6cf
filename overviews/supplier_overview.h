// TForm60: the supplier overview, the current supplier read-only with its filter
// builder, its e-mail and web addresses opened on a click, and its print.
#pragma once

#include "overviews/partner_overview.h"

namespace vem::overviews {

class TForm60 : public PartnerOverview {
    Q_OBJECT
public:
    explicit TForm60(QWidget* parent = nullptr);

    void DBEdit12Click() { mailFieldClick(); }
    void DBEdit13Click() { webFieldClick(); }
};

} // namespace vem::overviews
