// Painting a barcode drawing into a rectangle of a paint device.
#include "platform/labels/barcode_paint.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace vem::labels {

void paintBarcode(QPainter& painter, const BarcodeDrawing& drawing, const QRectF& target,
                  const QFont& font, const QColor& color)
{
    if (!drawing.ok() || target.isEmpty() || drawing.size.width() <= 0)
        return;
    double barsBottom = 0;
    for (const QRectF& bar : drawing.bars)
        barsBottom = std::max(barsBottom, bar.bottom());
    if (barsBottom <= 0)
        return;

    const double lineHeight =
        drawing.texts.isEmpty() ? 0.0 : QFontMetricsF(font, painter.device()).height();
    const double barsHeight = std::max(0.0, target.height() - lineHeight * drawing.texts.size());
    const double sx = target.width() / drawing.size.width();
    const double sy = barsHeight / barsBottom;

    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    for (const QRectF& bar : drawing.bars) {
        painter.drawRect(QRectF(target.left() + bar.left() * sx, target.top() + bar.top() * sy,
                                bar.width() * sx, bar.height() * sy));
    }
    painter.setPen(color);
    painter.setFont(font);
    double lineTop = target.top() + barsHeight;
    for (const BarcodeDrawing::Text& text : drawing.texts) {
        const QRectF box(target.left() + text.box.left() * sx, lineTop, text.box.width() * sx,
                         lineHeight);
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextDontClip, text.text);
        lineTop += lineHeight;
    }
    painter.restore();
}

} // namespace vem::labels
