// What the manufacturer and supplier overviews add to the record overview: the fields of the
// partner table, the filter builder's button and the e-mail and web fields that open their
// address on a click.
#pragma once

#include "data/layout/partner_fields.h"
#include "overviews/record_overview.h"

namespace vem::overviews {

//! What tells the manufacturer overview from the supplier overview beyond the record overview.
struct PartnerOverviewParams {
    vem::data::Partner partner;
    QString filterForm; //!< the filter builder SpeedButton2 opens, "Form104"
    QString filterHint; //!< SpeedButton2's hint
};

//! The record overview's fields of a partner table: its shown columns, the country as a list.
QList<OverviewField> partnerOverviewFields(vem::data::Partner partner);

class PartnerOverview : public RecordOverview {
    Q_OBJECT
public:
    //! Opens the filter builder modally.
    void SpeedButton2Click();
    //! The row's e-mail address opened as a mailto URL; none given: told so.
    void mailFieldClick();
    //! The row's web address opened in the browser; none given: told so.
    void webFieldClick();

    QPushButton* SpeedButton2;

protected:
    PartnerOverview(const OverviewParams& params, const PartnerOverviewParams& partner, QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const PartnerOverviewParams& m_partner;
    QWidget* m_mailField;
    QWidget* m_webField;
    bool m_doubleClickRelease = false; //!< the next release ends a double click
};

} // namespace vem::overviews
