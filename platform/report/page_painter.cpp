// The one painter of produced pages.
#include "platform/report/page_painter.h"

#include "platform/report/text_metrics.h"
#include "platform/report/units.h"

#include <QPainter>

namespace vem::report {

namespace {

//! Painter units (1/layoutDpi inch) per millimetre: the unit text is drawn in.
constexpr double textUnitsPerMm = layoutDpi / mmPerInch;

struct ItemPainter {
    QPainter& p;

    void operator()(const TextItem& t) const
    {
        if (t.runs.empty())
            return;
        p.save();
        p.setClipRect(t.rect, Qt::IntersectClip);
        p.setFont(fontFor(t.style, p.device()));
        p.setPen(t.style.color);
        for (const TextRun& run : t.runs) {
            p.save();
            p.translate(run.baseline);
            p.scale(1.0 / textUnitsPerMm, 1.0 / textUnitsPerMm);
            p.drawText(QPointF(0.0, 0.0), run.text);
            p.restore();
        }
        p.restore();
    }

    void operator()(const LineItem& l) const
    {
        p.setPen(QPen(l.color, l.width, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(l.line);
    }

    void operator()(const RectItem& r) const
    {
        if (r.fill.isValid())
            p.fillRect(r.rect, r.fill);
        if (r.penWidth > 0.0) {
            p.setPen(QPen(r.penColor, r.penWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r.rect);
        }
    }

    void operator()(const ImageItem& i) const
    {
        p.save();
        p.setClipRect(i.clip, Qt::IntersectClip);
        p.drawImage(i.rect, i.image);
        p.restore();
    }

    void operator()(const BarsItem& b) const
    {
        for (const QRectF& bar : b.bars)
            p.fillRect(bar, b.color);
    }
};

} // namespace

void paintPage(QPainter& painter, const Page& page, double pixelsPerMm)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(pixelsPerMm, pixelsPerMm);
    const ItemPainter draw{painter};
    for (const Primitive& item : page.items)
        std::visit(draw, item);
    painter.restore();
}

} // namespace vem::report
