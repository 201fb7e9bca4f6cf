// The widget that shows one page of a document.
#include "platform/report/page_view.h"

#include "platform/report/document.h"
#include "platform/report/page_painter.h"
#include "platform/report/units.h"

#include <QPainter>
#include <cmath>

namespace vem::report {

namespace {
constexpr int pageMargin = 12; // grey around the page, in screen pixels
}

PageView::PageView(std::shared_ptr<Document> document, QWidget* parent) : QWidget(parent), m_document(std::move(document))
{
    setObjectName(QStringLiteral("PageView"));
    // The view starts at 100 %: one millimetre of the page takes as many pixels as it would on
    // paper on this screen.
    m_scale = naturalScale();
    setAutoFillBackground(false);
}

double PageView::naturalScale() const
{
    return logicalDpiX() / mmPerInch;
}

void PageView::setPage(int index)
{
    // Only a negative index is raised to 0 here; a larger one goes to the document as it is.
    m_page = std::max(0, index);
    update();
}

void PageView::setScale(double pixelsPerMm)
{
    // The floor of 0.05 pixels per mm keeps the page from shrinking to nothing. The widget is
    // resized so the scroll area follows the new size at once.
    m_scale = std::max(0.05, pixelsPerMm);
    resize(sizeHint());
    updateGeometry();
    update();
}

QSize PageView::sizeHint() const
{
    const QSizeF page = m_document->pageSetup().pageSize();
    // For example, A4 at 4 px/mm gives 840 + 24 = 864 by 1188 + 24 = 1212 pixels.
    return QSize(int(std::ceil(page.width() * m_scale)) + 2 * pageMargin, int(std::ceil(page.height() * m_scale)) + 2 * pageMargin);
}

void PageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    const QSizeF size = m_document->pageSetup().pageSize() * m_scale;
    // The sheet is centred across a wide widget but never comes closer than the grey margin to the
    // left edge; its top stays at the margin.
    const QRectF paper(std::max(double(pageMargin), (width() - size.width()) / 2.0), pageMargin, size.width(), size.height());
    painter.fillRect(paper.translated(3, 3), QColor(0, 0, 0, 60));
    painter.fillRect(paper, Qt::white);
    // A page that threw once is not produced again on each repaint: only the blank sheet shows.
    if (m_page == m_failedPage)
        return;
    try {
        const auto page = m_document->page(m_page);
        if (!page)
            return;
        // The origin moves to the sheet's corner and drawing is clipped to the sheet, so a band
        // cut by the page does not spill onto the grey.
        painter.translate(paper.topLeft());
        painter.setClipRect(QRectF(QPointF(0, 0), paper.size()));
        paintPage(painter, *page, m_scale);
    } catch (...) {
        // Reported outside the paint event: a message box must not open inside it.
        m_failedPage = m_page;
        // The exception is kept and emitted through the event queue, after the paint event has
        // returned.
        QMetaObject::invokeMethod(this, [this, error = std::current_exception()] { Q_EMIT failed(error); }, Qt::QueuedConnection);
    }
}

} // namespace vem::report
