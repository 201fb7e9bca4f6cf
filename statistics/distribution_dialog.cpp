// What every distribution dialog shares.
#include "statistics/distribution_dialog.h"

#include "platform/forms/db_grid.h"
#include "platform/forms/hints.h"
#include "platform/forms/query_model.h"
#include "platform/ui/exceptions.h"

namespace vem::statistics {

DistributionDialog::DistributionDialog(const DistributionParams& params, QWidget* parent)
    : GroupedCountDialog(params.counted, parent), m_distribution(params)
{
    vem::forms::setHint(DBGrid1, params.gridHint);
    connect(DBGrid1, &vem::forms::DbGrid::viewportDoubleClicked, this,
            vem::ui::guard(DBGrid1, [this] { DBGrid1DblClick(); }));
}

// The total is reset before the base show, so reopening does not add to the last count; if the
// query fails to open, the total stays 0.
void DistributionDialog::FormShow()
{
    m_total = 0;
    GroupedCountDialog::FormShow();
    if (!Query1->isOpen())
        return;
    const QString& countField = params().countColumn.field;
    for (int row = 0; row < Query1->rowCount(); ++row) {
        // Blank counts are skipped, and a count that does not parse adds 0 through toInt; counts
        // "3", "" and "5" give 8.
        const QString count = Query1->text(row, countField).trimmed();
        if (!count.isEmpty())
            m_total += count.toInt();
    }
}

void DistributionDialog::DBGrid1DblClick()
{
    SharedRow chosen;
    // With no current row or a closed query, the chart still opens, with an empty chosen row
    // against the total.
    if (const int row = DBGrid1->currentRow(); row >= 0 && Query1->isOpen()) {
        chosen.value = Query1->text(row, params().valueColumn.field);
        chosen.count = Query1->text(row, params().countColumn.field);
    }
    ShowShareChart(Label2->text(), chosen, m_total, m_distribution.chart);
}

} // namespace vem::statistics
