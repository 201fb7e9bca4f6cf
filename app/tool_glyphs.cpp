// The speed-button pictures: a few subjects (product box, factory, truck, warehouse, sheets)
// combined with marks (magnifier, list, arrows), all drawn on a 16 x 16 grid.
#include "app/tool_glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace vem::app {

namespace {

// One palette shared by the subjects and marks, so the same colour means the same thing across
// buttons (green for in, red for out).
const QColor outline(0x30, 0x30, 0x30);
const QColor boxBrown(0xd8, 0xa8, 0x60);
const QColor boxDark(0xb0, 0x80, 0x40);
const QColor steel(0x70, 0x88, 0xa8);
const QColor roofRed(0xb8, 0x38, 0x30);
const QColor green(0x20, 0x98, 0x30);
const QColor red(0xd0, 0x28, 0x20);
const QColor blue(0x20, 0x58, 0xc0);
const QColor paper(0xff, 0xff, 0xf4);

// Draws `draw` in a 16 x 16 space mapped onto `r`.
template <typename F>
void inBox(QPainter& p, const QRectF& r, F draw)
{
    // save/restore keep the transform, pen and brush set inside `draw` from leaking into the next
    // subject or mark drawn on the same painter.
    p.save();
    p.translate(r.topLeft());
    // The 16-unit space is stretched to fit r. For r = QRectF(0, 4, 12, 12) the scale is 0.75, so
    // grid point (16, 16) lands at (12, 16), the lower-left placement Receipt uses.
    p.scale(r.width() / 16.0, r.height() / 16.0);
    draw();
    p.restore();
}

QPen pen(const QColor& c, qreal w = 1.0)
{
    // Round caps and joins keep short strokes and arrow tips from looking clipped at 16 px.
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// ---- subjects ----

void productBox(QPainter& p, const QRectF& r)
{
    inBox(p, r, [&] {
        p.setPen(pen(outline));
        // A box seen from above: top, left and right faces share the vertices (8, 8) and (2,
        // 5)/(14, 5). They are shaded lighter, base and darker for depth.
        QPolygonF top{{2, 5}, {8, 2}, {14, 5}, {8, 8}};
        QPolygonF left{{2, 5}, {8, 8}, {8, 15}, {2, 12}};
        QPolygonF right{{8, 8}, {14, 5}, {14, 12}, {8, 15}};
        p.setBrush(boxBrown.lighter(115));
        p.drawPolygon(top);
        p.setBrush(boxBrown);
        p.drawPolygon(left);
        p.setBrush(boxDark);
        p.drawPolygon(right);
        p.setPen(pen(QColor(0x80, 0x50, 0x20)));
        // The darker line across the top face is drawn last, so it sits over the face fill.
        p.drawLine(QPointF(5, 3.5), QPointF(11, 6.5));
    });
}

void factory(QPainter& p, const QRectF& r)
{
    inBox(p, r, [&] {
        p.setPen(pen(outline));
        p.setBrush(QColor(0x90, 0x90, 0x98));
        p.drawRect(QRectF(11, 1.5, 2.5, 6)); // chimney
        // The body polygon rises twice to form a sawtooth roof. The chimney is drawn first so the
        // body covers its lower part.
        QPolygonF body{{1.5, 15}, {1.5, 7}, {5, 4.5}, {5, 7}, {8.5, 4.5}, {8.5, 7}, {14.5, 4.5}, {14.5, 15}};
        p.setBrush(steel);
        p.drawPolygon(body);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xff, 0xe0, 0x80));
        // The windows and door are drawn with NoPen, so they are fills without an outline.
        for (qreal x : {3.0, 7.0, 11.0})
            p.drawRect(QRectF(x, 9, 2, 2));
        p.setBrush(QColor(0x50, 0x50, 0x58));
        p.drawRect(QRectF(6.5, 12, 3, 3));
    });
}

void truck(QPainter& p, const QRectF& r)
{
    inBox(p, r, [&] {
        p.setPen(pen(outline));
        p.setBrush(QColor(0xf0, 0xf0, 0xf0));
        p.drawRect(QRectF(0.5, 4, 9.5, 7.5)); // cargo
        p.setBrush(blue);
        // The cab is drawn after the cargo, so its left edge at x = 10 sits on the cargo's right
        // edge.
        QPolygonF cab{{10, 6}, {13, 6}, {15.5, 9}, {15.5, 11.5}, {10, 11.5}};
        p.drawPolygon(cab);
        p.setBrush(QColor(0xc8, 0xe0, 0xff));
        p.drawPolygon(QPolygonF{{11, 7}, {12.7, 7}, {14.2, 9}, {11, 9}});
        p.setBrush(outline);
        p.drawEllipse(QPointF(3.5, 12.5), 1.8, 1.8);
        p.drawEllipse(QPointF(12.5, 12.5), 1.8, 1.8);
    });
}

void warehouse(QPainter& p, const QRectF& r)
{
    inBox(p, r, [&] {
        p.setPen(pen(outline));
        p.setBrush(QColor(0xe8, 0xd8, 0xb8));
        p.drawRect(QRectF(2, 7, 12, 8));
        p.setBrush(roofRed);
        // The roof is drawn after the walls, so its lower edge at y 7.5 covers the walls' top edge
        // at y 7.
        p.drawPolygon(QPolygonF{{0.5, 7.5}, {8, 1.5}, {15.5, 7.5}});
        p.setBrush(QColor(0x88, 0x70, 0x58));
        p.drawRect(QRectF(5, 9.5, 6, 5.5));
        p.setPen(pen(QColor(0x60, 0x48, 0x30), 0.7));
        // Door slats use a thinner 0.7 pen, so three fit within the 5.5-unit-high door.
        for (qreal y : {11.0, 12.5, 14.0})
            p.drawLine(QPointF(5.3, y), QPointF(10.7, y));
    });
}

// Lines start at y 5 and step 2.2. Five lines, as Movements asks, end at y 13.8; a sixth would
// land at 16, below the sheet's lower edge at 15.
void sheet(QPainter& p, const QRectF& r, int lines)
{
    inBox(p, r, [&] {
        p.setPen(pen(outline));
        p.setBrush(paper);
        p.drawPolygon(QPolygonF{{3, 1}, {10.5, 1}, {13.5, 4}, {13.5, 15}, {3, 15}});
        p.setPen(pen(QColor(0x60, 0x70, 0x90), 1.0));
        for (int i = 0; i < lines; ++i)
            p.drawLine(QPointF(5, 5 + i * 2.2), QPointF(11.5, 5 + i * 2.2));
    });
}

void clipboard(QPainter& p, const QRectF& r)
{
    inBox(p, r, [&] {
        p.setPen(pen(outline));
        p.setBrush(QColor(0xa0, 0x70, 0x40));
        p.drawRoundedRect(QRectF(2, 2, 12, 13.5), 1.2, 1.2);
        p.setBrush(paper);
        p.drawRect(QRectF(3.5, 3.5, 9, 10.5));
        p.setBrush(QColor(0xb0, 0xb0, 0xb8));
        p.drawRect(QRectF(5.5, 1, 5, 2.8));
        p.setPen(pen(green, 1.1));
        // Each row draws a two-stroke green tick at the left, then a grey line at the right of the
        // same row.
        for (qreal y : {6.5, 9.5, 12.5}) {
            p.drawLine(QPointF(4.5, y - 0.3), QPointF(5.3, y + 0.5));
            p.drawLine(QPointF(5.3, y + 0.5), QPointF(6.6, y - 1));
        }
        p.setPen(pen(QColor(0x60, 0x70, 0x90)));
        for (qreal y : {6.3, 9.3, 12.3})
            p.drawLine(QPointF(7.8, y), QPointF(11.5, y));
    });
}

void calendar(QPainter& p, const QRectF& r)
{
    inBox(p, r, [&] {
        p.setPen(pen(outline));
        p.setBrush(paper);
        p.drawRect(QRectF(1.5, 2.5, 13, 12.5));
        p.setBrush(red);
        p.drawRect(QRectF(1.5, 2.5, 13, 3.5));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x60, 0x70, 0x90));
        // A 3 x 4 grid of day squares. The last column ends at x 3 + 3·2.8 + 1.6 = 13 and the last
        // row at y 7.3 + 2·2.5 + 1.4 = 13.7, both inside the page.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col)
                p.drawRect(QRectF(3 + col * 2.8, 7.3 + row * 2.5, 1.6, 1.4));
        p.setPen(pen(outline, 1.2));
        // The two ring strokes cross the red header's upper edge at y 2.5.
        p.drawLine(QPointF(5, 1), QPointF(5, 4));
        p.drawLine(QPointF(11, 1), QPointF(11, 4));
    });
}

void barcode(QPainter& p, const QRectF& r)
{
    inBox(p, r, [&] {
        p.setPen(pen(QColor(0x80, 0x80, 0x80), 0.8));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(0.5, 2.5, 15, 11));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        // Bars and gaps alternating, in sixteenths of the picture.
        const qreal widths[] = {1.2, 0.8, 0.6, 0.8, 1.8, 0.8, 0.6, 1.0, 1.2, 0.8, 0.6, 0.8, 1.8};
        // The widths alternate bar, gap, bar…, starting and ending with a bar, so thirteen entries
        // give seven bars. Their sum is 12.8, so the code runs from x 2 to 14.8, inside the
        // frame's right edge at 15.5.
        qreal x = 2;
        bool bar = true;
        for (qreal w : widths) {
            if (bar)
                p.drawRect(QRectF(x, 4, w, 8));
            x += w;
            bar = !bar;
        }
    });
}

void database(QPainter& p, const QRectF& r)
{
    inBox(p, r, [&] {
        p.setPen(pen(outline));
        const QColor body(0x58, 0x90, 0xd0);
        // The discs are drawn bottom to top (i = 2, 1, 0), so each upper disc covers the one
        // below. darker(116), darker(108) and darker(100) shade them from dark to unchanged.
        for (int i = 2; i >= 0; --i) {
            const qreal y = 3 + i * 4;
            QPainterPath path;
            path.moveTo(2, y);
            path.lineTo(2, y + 4);
            // The arc rectangle is centred at y + 4, so the arc starts at the point just reached
            // at (2, y + 4). Starting at 180° and sweeping 180° runs through the bottom, giving
            // the disc its rounded lower edge.
            path.arcTo(QRectF(2, y + 2.5, 12, 3), 180, 180);
            path.lineTo(14, y);
            path.closeSubpath();
            p.setBrush(body.darker(100 + i * 8));
            p.drawPath(path);
        }
        p.setBrush(body.lighter(140));
        // The lighter ellipse is the stack's lid, drawn last so it stays on top.
        p.drawEllipse(QRectF(2, 1.5, 12, 3));
    });
}

// ---- marks ----

void magnifier(QPainter& p)
{
    // Marks use the 16-unit grid directly, without inBox, and sit mostly in its lower-right
    // quarter, which a 12 x 12 subject leaves free.
    p.setPen(pen(outline, 1.0));
    // The lens fill has alpha 220, so the subject shows faintly through it.
    p.setBrush(QColor(0xd0, 0xe8, 0xff, 220));
    p.drawEllipse(QPointF(10.5, 10.5), 3.2, 3.2);
    p.setPen(pen(QColor(0x40, 0x30, 0x20), 2.2));
    p.drawLine(QPointF(12.8, 12.8), QPointF(15.2, 15.2));
}

void listBadge(QPainter& p)
{
    p.setPen(pen(outline));
    p.setBrush(paper);
    p.drawRect(QRectF(8.5, 7.5, 7, 8));
    p.setPen(pen(blue));
    for (qreal y : {9.8, 11.8, 13.8})
        p.drawLine(QPointF(10, y), QPointF(14, y));
}

void arrow(QPainter& p, QPointF from, QPointF to, const QColor& c, qreal width = 2.0)
{
    p.setPen(pen(c, width));
    p.drawLine(from, to);
    // The head is built from the reversed line, which points from the tip back to the tail. Each
    // stroke is 3.2 long, turned ±35° from that line and anchored at the tip. From (12.5, 0.5) to
    // (12.5, 9.5) the reversed angle is 90°, so the strokes go up-left and up-right and the arrow
    // points down.
    const QLineF l(to, from);
    const QLineF a = QLineF::fromPolar(3.2, l.angle() + 35).translated(to);
    const QLineF b = QLineF::fromPolar(3.2, l.angle() - 35).translated(to);
    p.drawLine(a);
    p.drawLine(b);
}

void checkMark(QPainter& p)
{
    // A wider white stroke goes under the green one, separating the tick from the warehouse drawn
    // beneath it.
    p.setPen(pen(Qt::white, 3.4));
    p.drawPolyline(QPolygonF{{9, 11.5}, {11, 14}, {15, 8.5}});
    p.setPen(pen(green, 2.0));
    p.drawPolyline(QPolygonF{{9, 11.5}, {11, 14}, {15, 8.5}});
}

void roundSign(QPainter& p, const QString& letter)
{
    p.setPen(pen(blue.darker(130)));
    p.setBrush(blue);
    p.drawEllipse(QRectF(1, 1, 14, 14));
    QFont f(QStringLiteral("Liberation Serif"));
    f.setPixelSize(12);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    // The letter is centred in the same 14-unit square as the disc.
    p.drawText(QRectF(1, 1, 14, 14), Qt::AlignCenter, letter);
}

void clockBadge(QPainter& p)
{
    p.setPen(pen(outline));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(11.5, 11.5), 4, 4);
    p.setPen(pen(red, 1.1));
    // Two hands from the clock's centre: one up and one to the lower right.
    p.drawLine(QPointF(11.5, 11.5), QPointF(11.5, 8.8));
    p.drawLine(QPointF(11.5, 11.5), QPointF(13.5, 12.5));
}

void funnel(QPainter& p)
{
    p.setPen(pen(outline));
    p.setBrush(QColor(0xf0, 0xc0, 0x30));
    p.drawPolygon(QPolygonF{{1.5, 2}, {14.5, 2}, {9.5, 8.5}, {9.5, 14.5}, {6.5, 12.5}, {6.5, 8.5}});
    p.setPen(pen(QColor(0xff, 0xf0, 0xb0)));
    p.drawLine(QPointF(3.5, 3.3), QPointF(12.5, 3.3));
}

void exitDoor(QPainter& p)
{
    p.setPen(pen(outline));
    p.setBrush(QColor(0x90, 0x60, 0x30));
    p.drawRect(QRectF(2, 1.5, 8, 13));
    p.setBrush(QColor(0x30, 0x20, 0x10));
    // The dark door leaf reaches y 16, the grid's lower edge. The red arrow then points out to the
    // right past the frame.
    p.drawPolygon(QPolygonF{{2, 1.5}, {6.5, 3.5}, {6.5, 16}, {2, 14.5}});
    arrow(p, QPointF(8, 8), QPointF(15, 8), red, 2.0);
}

void undoArrow(QPainter& p)
{
    QPainterPath path;
    path.moveTo(4, 6);
    path.lineTo(10, 6);
    path.cubicTo(15.5, 6, 15.5, 14, 10, 14);
    path.lineTo(5, 14);
    p.setPen(pen(red, 2.2));
    // NoBrush keeps the open curve stroked only. The brush is set to red just after, for the head
    // triangle.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setBrush(red);
    p.setPen(pen(red, 1.0));
    p.drawPolygon(QPolygonF{{0.8, 6}, {5.5, 2.2}, {5.5, 9.8}});
}

void draw(QPainter& p, ToolGlyph glyph)
{
    const QRectF whole(0, 0, 16, 16);
    // A 12 x 12 subject at the top-left leaves the lower-right corner for the mark. Magnifier,
    // list and clock are drawn around (10–12, 10–12).
    const QRectF subject(0, 0, 12, 12);
    switch (glyph) {
    // None draws nothing; toolGlyph returns an empty icon before reaching here.
    case ToolGlyph::None:
        break;
    case ToolGlyph::WarehouseChoice:
        warehouse(p, QRectF(0, 0, 14, 14));
        checkMark(p);
        break;
    case ToolGlyph::Receipt:
        productBox(p, QRectF(0, 4, 12, 12));
        arrow(p, QPointF(12.5, 0.5), QPointF(12.5, 9.5), green, 2.2);
        break;
    case ToolGlyph::Issue:
        productBox(p, QRectF(0, 4, 12, 12));
        arrow(p, QPointF(12.5, 10), QPointF(12.5, 1), red, 2.2);
        break;
    case ToolGlyph::Transfer:
        arrow(p, QPointF(1.5, 5), QPointF(14.5, 5), blue, 2.0);
        arrow(p, QPointF(14.5, 11.5), QPointF(1.5, 11.5), green, 2.0);
        break;
    case ToolGlyph::Reversal:
        undoArrow(p);
        break;
    case ToolGlyph::MasterData:
        database(p, whole);
        break;
    case ToolGlyph::SearchManufacturer:
        factory(p, subject);
        magnifier(p);
        break;
    case ToolGlyph::SearchSupplier:
        truck(p, subject);
        magnifier(p);
        break;
    case ToolGlyph::SearchProduct:
        productBox(p, subject);
        magnifier(p);
        break;
    case ToolGlyph::OverviewManufacturer:
        factory(p, subject);
        listBadge(p);
        break;
    case ToolGlyph::OverviewSupplier:
        truck(p, subject);
        listBadge(p);
        break;
    case ToolGlyph::OverviewProduct:
        productBox(p, subject);
        listBadge(p);
        break;
    case ToolGlyph::OverviewWarehouse:
        warehouse(p, subject);
        listBadge(p);
        break;
    case ToolGlyph::Movements:
        // The sheet is shifted 2 units left to make room for the two movement arrows at x 13 and
        // 15.
        sheet(p, QRectF(-2, 0, 16, 16), 5);
        arrow(p, QPointF(13, 15), QPointF(13, 8), green, 1.8);
        arrow(p, QPointF(15, 1), QPointF(15, 8), red, 1.4);
        break;
    case ToolGlyph::StockCard:
        inBox(p, whole, [&] {
            p.setPen(pen(outline));
            p.setBrush(QColor(0xff, 0xf0, 0xb0));
            p.drawRect(QRectF(0.5, 2.5, 15, 11));
            p.setBrush(QColor(0xe0, 0x90, 0x30));
            p.drawRect(QRectF(0.5, 2.5, 15, 3));
            p.setPen(pen(QColor(0x60, 0x70, 0x90)));
            for (qreal y : {7.5, 9.5, 11.5})
                p.drawLine(QPointF(2.5, y), QPointF(13.5, y));
            p.drawLine(QPointF(8, 6), QPointF(8, 13));
        });
        break;
    case ToolGlyph::InventoryProduct:
        clipboard(p, QRectF(0, 0, 13, 15));
        // A half-scale product box (8 units) sits over the clipboard's lower-right corner.
        productBox(p, QRectF(8, 8, 8, 8));
        break;
    case ToolGlyph::InventoryWarehouse:
        clipboard(p, QRectF(0, 0, 13, 15));
        warehouse(p, QRectF(8, 8, 8, 8));
        break;
    case ToolGlyph::ProductFilter:
        funnel(p);
        break;
    case ToolGlyph::BarcodeSeries:
        // Three barcodes, each offset by 2, drawn back to front so the one at (0, 0) ends on top.
        barcode(p, QRectF(4, 4, 12, 12));
        barcode(p, QRectF(2, 2, 12, 12));
        barcode(p, QRectF(0, 0, 12, 12));
        break;
    case ToolGlyph::BarcodeProduct:
        barcode(p, whole);
        productBox(p, QRectF(8, 8, 8, 8));
        break;
    case ToolGlyph::Diary:
        calendar(p, whole);
        break;
    case ToolGlyph::CurrentTasks:
        calendar(p, QRectF(0, 0, 14, 14));
        clockBadge(p);
        break;
    case ToolGlyph::Help:
        roundSign(p, QStringLiteral("?"));
        break;
    case ToolGlyph::About:
        roundSign(p, QStringLiteral("i"));
        break;
    case ToolGlyph::Exit:
        exitDoor(p);
        break;
    }
}

QPixmap render(ToolGlyph glyph, int size)
{
    QPixmap pixmap(size, size);
    // A transparent fill keeps the area outside the drawing see-through on the button.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The painter is scaled so the 16-unit drawing fills the pixmap: factor 1 at 16 px, 2 at 32
    // px.
    p.scale(size / 16.0, size / 16.0);
    draw(p, glyph);
    return pixmap;
}

} // namespace

QIcon toolGlyph(ToolGlyph glyph)
{
    if (glyph == ToolGlyph::None)
        return {};
    // The icon holds both sizes, and Qt picks the closer one for the size requested.
    QIcon icon;
    icon.addPixmap(render(glyph, 16));
    icon.addPixmap(render(glyph, 32));
    return icon;
}

} // namespace vem::app
