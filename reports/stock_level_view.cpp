// The stock-level views' shared show and close.
#include "reports/stock_level_view.h"

#include "platform/db/table.h"
#include "platform/ui/cursor_guard.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"

#include <QHideEvent>

namespace vem::reports {

StockLevelView::StockLevelView(const Design& design, StockLevel level, QString noLimitsText, QWidget* parent)
    : ProductStockView(design, parent), m_level(level), m_noLimitsText(std::move(noLimitsText))
{
}

void StockLevelView::FormShow()
{
    Label2->setText(QStringLiteral("0"));
    Evaluated result;
    {
        const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
        products().refresh();
        m_marks = std::make_unique<StockLevelMarks>(products());
        result = m_marks->evaluate(m_level);
    }
    if (result == Evaluated::NoLimits)
        vem::ui::ShowWarningBox(m_noLimitsText);
    showCount();
}

void StockLevelView::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous() && m_marks) {
        std::unique_ptr<StockLevelMarks> marks = std::move(m_marks);
        vem::ui::runGuarded(this, [&] {
            const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
            marks->finish();
        });
    }
    ProductStockView::hideEvent(event);
}

} // namespace vem::reports
