// Navigator button pictures.
#include "platform/forms/navigator_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace vem::forms::detail {

namespace {
// Every coordinate below lies in this 16 by 16 pixel square.
constexpr int side = 16;

// The tip sits at height 8 and the base runs from height 3 to 13; a tip left of the base points
// left, as in triangle(p, 6, 12).
void triangle(QPainter& p, double tipX, double baseX)
{
    QPainterPath path;
    path.moveTo(tipX, 8);
    path.lineTo(baseX, 3);
    path.lineTo(baseX, 13);
    path.closeSubpath();
    p.fillPath(path, p.brush());
}

// An action outside 0 to 9 draws nothing, leaving a transparent icon.
void draw(QPainter& p, int action)
{
    const QColor ink(0x20, 0x20, 0x20);
    p.setBrush(ink);
    p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    switch (action) {
    case 0: // first: a bar and a triangle pointing left
        p.fillRect(QRectF(3, 3, 2, 10), ink);
        triangle(p, 6, 12);
        break;
    case 1: triangle(p, 5, 11); break; // prior
    case 2: triangle(p, 11, 5); break; // next
    case 3: // last
        triangle(p, 10, 4);
        p.fillRect(QRectF(11, 3, 2, 10), ink);
        break;
    case 4: // insert
        p.fillRect(QRectF(3, 7, 10, 2), ink);
        p.fillRect(QRectF(7, 3, 2, 10), ink);
        break;
    case 5: p.fillRect(QRectF(3, 7, 10, 2), ink); break; // delete
    case 6: { // edit: a triangle pointing up
        QPainterPath path;
        path.moveTo(8, 4);
        path.lineTo(13, 11);
        path.lineTo(3, 11);
        path.closeSubpath();
        p.fillPath(path, ink);
        break;
    }
    case 7: // post: a tick
        p.setPen(QPen(QColor(0x00, 0x70, 0x00), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF{QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)});
        break;
    case 8: // cancel: a cross
        p.setPen(QPen(QColor(0xA0, 0x00, 0x00), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    case 9: { // refresh: an arc with an arrow head
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::FlatCap));
        // Angles are in sixteenths of a degree: the arc starts at the top and runs 270 degrees
        // counter-clockwise, ending at the right and leaving the top-right quarter open.
        p.drawArc(QRectF(3, 3, 10, 10), 90 * 16, 270 * 16);
        QPainterPath head;
        // The head sits at the arc's starting point (8, 3) and points right, into the open
        // quarter.
        head.moveTo(8, 0.5);
        head.lineTo(11.5, 3);
        head.lineTo(8, 5.5);
        head.closeSubpath();
        p.fillPath(head, ink);
        break;
    }
    default: break;
    }
}
} // namespace

QIcon navigatorIcon(int action)
{
    QPixmap pixmap(side, side);
    // Filled transparent first, so only the drawn shapes show on the button.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, action);
    // The painter is ended before the pixmap is copied into the icon, so every stroke is on it.
    p.end();
    return QIcon(pixmap);
}

} // namespace vem::forms::detail
