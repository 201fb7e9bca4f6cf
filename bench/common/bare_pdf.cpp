// Texts drawn straight into a PDF.
#include "bench/common/bare_pdf.h"

#include "bench/common/server_options.h"
#include "platform/report/text_metrics.h"
#include "platform/report/units.h"

#include <QElapsedTimer>

namespace vem::bench {

using namespace vem::report;

// The writer's resolution is set to layoutDpi, the same density dots() converts with, and its
// margins to zero, so painter coordinates start at the page's top-left corner, where the captured
// millimetres are measured. The painter begins only after this page setup, so the first page
// already has it.
BarePdf::BarePdf(const QString& path, const Layout& layout)
    : m_writer(path)
{
    m_writer.setResolution(int(layoutDpi));
    m_writer.setPageSize(QPageSize(layout.page().pageSize(), QPageSize::Millimeter));
    m_writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // An element name found in more than one band keeps the style met last, since QHash::insert
    // replaces the earlier value.
    for (const Band& b : layout.bands())
        for (const Element& e : b.elements())
            m_styles.insert(e.name, e.style);
    if (!m_painter.begin(&m_writer))
        throw BenchError(QStringLiteral("cannot write %1").arg(path));
}

void BarePdf::toPage(int page)
{
    // m_page starts at 0, so the first call only records the number: the writer already has its
    // first page open. No order is checked: any different number, lower ones included, starts a
    // new page.
    if (page == m_page)
        return;
    if (m_page != 0)
        m_writer.newPage();
    m_page = page;
}

QRectF BarePdf::dots(const QRectF& mm) const
{
    // k is dots per millimetre; at 254 dpi with 25.4 mm per inch, k is 10, so a rect at 12.5 mm
    // from the left starts at 125 dots.
    const double k = layoutDpi / mmPerInch;
    return QRectF(mm.left() * k, mm.top() * k, mm.width() * k, mm.height() * k);
}

void BarePdf::draw(const QList<CapturedText>& texts)
{
    for (const CapturedText& c : texts) {
        toPage(c.page);
        // An element missing from m_styles gets a default-constructed TextStyle from value().
        m_painter.setFont(fontFor(m_styles.value(c.element), &m_writer));
        m_painter.drawText(dots(c.rect), Qt::AlignLeft | Qt::AlignTop, c.text);
    }
}

void BarePdf::drawPicture(int page, const QRectF& rect, const QImage& image)
{
    toPage(page);
    m_painter.drawImage(dots(rect), image);
}

void BarePdf::drawBars(int page, const std::vector<QRectF>& bars, const QColor& color)
{
    toPage(page);
    for (const QRectF& bar : bars)
        m_painter.fillRect(dots(bar), color);
}

void BarePdf::finish()
{
    if (!m_painter.end())
        throw BenchError(QStringLiteral("the bare PDF could not be written"));
}

qint64 drawPagesBare(const QString& path, const Layout& layout, Document& document, int* pages)
{
    // Only the writer's setup, the drawing and the file's end are added to ns; page production and
    // captureTexts run outside the clock.
    qint64 ns = 0;
    QElapsedTimer clock;
    clock.start();
    BarePdf pdf(path, layout);
    ns += clock.nsecsElapsed();
    int drawn = 0;
    // The loop stops at the first index for which the document gives no page, so drawn ends as the
    // count of pages drawn.
    for (; const auto page = document.page(drawn); ++drawn) {
        const QList<CapturedText> texts = captureTexts(*page);
        std::vector<const BarsItem*> bars;
        for (const Primitive& p : page->items)
            if (const auto* b = std::get_if<BarsItem>(&p))
                bars.push_back(b);
        clock.start();
        // Bars are drawn before the page's texts, so texts lie over them.
        for (const BarsItem* b : bars)
            pdf.drawBars(page->number, b->bars, b->color);
        pdf.draw(texts);
        ns += clock.nsecsElapsed();
    }
    clock.start();
    pdf.finish();
    ns += clock.nsecsElapsed();
    if (pages)
        *pages = drawn;
    return ns;
}

} // namespace vem::bench
