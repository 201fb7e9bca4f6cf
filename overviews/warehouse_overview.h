// TForm64: the warehouse overview, the current warehouse read-only with its print and the way to
// the warehouse's movement rows.
#pragma once

#include "data/views/record_overview.h"

namespace vem::overviews {

using vem::data::FieldKind;
using vem::data::OverviewParams;
using vem::data::RecordOverview;

class TForm64 : public RecordOverview {
    Q_OBJECT
public:
    explicit TForm64(QWidget* parent = nullptr);

    //! The movement list of the warehouse shown (TForm68), or the notice that its slot's table
    //! has no rows. A slot letter outside A to J does nothing.
    void SpeedButton3Click();

    QPushButton* SpeedButton1; //!< prints the row shown
    QPushButton* SpeedButton3;
};

} // namespace vem::overviews
