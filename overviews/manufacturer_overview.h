// TForm56: the manufacturer overview, the current manufacturer read-only with its filter
// builder, its e-mail and web addresses opened on a click, and its print.
#pragma once

#include "overviews/partner_overview.h"

namespace vem::overviews {

class TForm56 : public PartnerOverview {
    Q_OBJECT
public:
    explicit TForm56(QWidget* parent = nullptr);

    void DBEdit9Click() { mailFieldClick(); }
    void DBEdit10Click() { webFieldClick(); }
};

} // namespace vem::overviews
