// The one painter of produced pages.
#include "platform/report/page_painter.h"

#include "platform/report/text_metrics.h"
#include "platform/report/units.h"

#include <QHash>
#include <QPainter>

namespace vem::report {

namespace {

//! Painter units per millimetre. The whole page is drawn in units of 1/layoutDpi inch, the size
//! text is measured at; one transform for the page keeps the output small and fast (a PDF engine
//! writes its graphics state again at every change of transform).
constexpr double k = layoutDpi / mmPerInch;

QPointF u(QPointF p)
{
    return p * k;
}

QRectF u(const QRectF& r)
{
    return QRectF(r.topLeft() * k, r.size() * k);
}

struct ItemPainter {
    QPainter& p;
    //! Fonts of the styles met on this page, for this device.
    mutable QHash<QString, QFont> fonts;

    const QFont& fontOf(const TextStyle& style) const
    {
        const QString key = QStringLiteral("%1|%2|%3").arg(style.family).arg(style.pointSize).arg(int(style.flags));
        auto it = fonts.find(key);
        if (it == fonts.end())
            it = fonts.insert(key, fontFor(style, p.device()));
        return *it;
    }

    void operator()(const TextItem& t) const
    {
        if (t.runs.empty())
            return;
        if (t.clip) {
            p.save();
            p.setClipRect(u(t.rect), Qt::IntersectClip);
        }
        p.setFont(fontOf(t.style));
        p.setPen(t.style.color);
        for (const TextRun& run : t.runs)
            p.drawText(u(run.baseline), run.text);
        if (t.clip)
            p.restore();
    }

    void operator()(const LineItem& l) const
    {
        p.setPen(QPen(l.color, l.width * k, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QLineF(u(l.line.p1()), u(l.line.p2())));
    }

    void operator()(const RectItem& r) const
    {
        if (r.fill.isValid())
            p.fillRect(u(r.rect), r.fill);
        if (r.penWidth > 0.0) {
            p.setPen(QPen(r.penColor, r.penWidth * k, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            p.setBrush(Qt::NoBrush);
            p.drawRect(u(r.rect));
        }
    }

    void operator()(const ImageItem& i) const
    {
        p.save();
        p.setClipRect(u(i.clip), Qt::IntersectClip);
        p.drawImage(u(i.rect), i.image);
        p.restore();
    }

    void operator()(const BarsItem& b) const
    {
        for (const QRectF& bar : b.bars)
            p.fillRect(u(bar), b.color);
    }
};

} // namespace

void paintPage(QPainter& painter, const Page& page, double pixelsPerMm)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(pixelsPerMm / k, pixelsPerMm / k);
    const ItemPainter draw{painter, {}};
    for (const Primitive& item : page.items)
        std::visit(draw, item);
    painter.restore();
}

} // namespace vem::report
