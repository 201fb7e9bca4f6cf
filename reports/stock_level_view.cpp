// The stock-level views' shared show and close.
#include "reports/stock_level_view.h"

#include "platform/db/table.h"
#include "platform/ui/cursor_guard.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"

namespace vem::reports {

StockLevelView::StockLevelView(const Design& design, StockLevel level, QString noLimitsText, QWidget* parent)
    : ProductStockView(design, parent), m_level(level), m_noLimitsText(std::move(noLimitsText))
{
}

void StockLevelView::setVisible(bool visible)
{
    // Evaluation happens only on a hidden-to-visible change with no marks held. A repeated
    // setVisible(true) does not evaluate again.
    if (visible && !isVisible() && !m_marks) {
        // The result and the count are reset first. If evaluation throws inside runGuarded,
        // FormShow then shows neither the notice nor a stale count.
        m_result.reset();
        Label2->setText(QStringLiteral("0"));
        vem::ui::runGuarded(this, [&] {
            const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
            // m_marks is set before evaluate, so marks created by a failing evaluation are still
            // finished on closing.
            m_marks = std::make_unique<StockLevelMarks>(products());
            m_result = m_marks->evaluate(m_level);
        });
    }
    // This is read before the base call changes isVisible().
    const bool closing = !visible && isVisible();
    ProductStockView::setVisible(visible);
    if (closing && m_marks) {
        // The marks are moved out first, so a finish that throws is never retried and the next
        // opening starts fresh.
        std::unique_ptr<StockLevelMarks> marks = std::move(m_marks);
        vem::ui::runGuarded(this, [&] {
            const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
            marks->finish();
        });
    }
}

void StockLevelView::FormShow()
{
    if (m_result == Evaluated::NoLimits)
        vem::ui::ShowWarningBox(m_noLimitsText);
    // NoLimits is a result too, so the count follows its notice.
    if (m_result)
        showCount();
}

} // namespace vem::reports
