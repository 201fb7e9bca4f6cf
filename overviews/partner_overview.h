// What the manufacturer and supplier overviews add to the record overview: the fields of the
// partner table, the filter builder's button and the e-mail and web fields that open their
// address on a click.
#pragma once

#include "data/views/record_overview.h"

namespace vem::overviews {

using vem::data::FieldKind;
using vem::data::OverviewField;
using vem::data::OverviewParams;
using vem::data::partnerOverviewFields;
using vem::data::RecordOverview;

//! What tells the manufacturer overview from the supplier overview beyond the record overview.
struct PartnerOverviewParams {
    vem::data::Partner partner;
    QString filterForm; //!< the filter builder SpeedButton2 opens, "Form104"
    QString filterHint; //!< SpeedButton2's hint
};

class PartnerOverview : public RecordOverview {
    Q_OBJECT
public:
    //! Opens the filter builder modally.
    void SpeedButton2Click();
    //! The row's e-mail address opened as a mailto URL; none given: told so.
    void mailFieldClick();
    //! The row's web address opened in the browser; none given: told so.
    void webFieldClick();

    QPushButton* SpeedButton1; //!< prints the row shown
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
