// What every distribution dialog shares: the grouped count of one master-data column, the total
// of the counts listed, and the share chart of the row double-clicked.
#pragma once

#include "statistics/grouped_count_dialog.h"
#include "statistics/share_chart.h"

namespace vem::statistics {

//! What tells one distribution from another.
struct DistributionParams {
    GroupedCountParams counted;
    QString gridHint; //!< "short|long"
    ShareChartTexts chart;
};

class DistributionDialog : public GroupedCountDialog {
    Q_OBJECT
public:
    const DistributionParams& distribution() const { return m_distribution; }
    //! The sum of the counts listed, taken when the dialog was shown.
    int total() const { return m_total; }

    //! The query, the number of rows listed, and their total.
    void FormShow() override;
    //! The share chart of the current row; a double click anywhere counts, an empty list's too.
    void DBGrid1DblClick();

protected:
    DistributionDialog(const DistributionParams& params, QWidget* parent);

private:
    const DistributionParams& m_distribution;
    int m_total = 0;
};

} // namespace vem::statistics
