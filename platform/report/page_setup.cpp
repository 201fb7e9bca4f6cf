// The page of a layout.
#include "platform/report/page_setup.h"

#include <algorithm>

namespace vem::report {

PageSetup PageSetup::standard(QPageSize::PageSizeId id)
{
    PageSetup p;
    p.paper = QPageSize(id).size(QPageSize::Millimeter);
    return p;
}

PageSetup PageSetup::custom(double widthMm, double heightMm)
{
    PageSetup p;
    p.paper = QSizeF(widthMm, heightMm);
    return p;
}

QSizeF PageSetup::pageSize() const
{
    // A paper given upright (width <= height) comes out with its long side across in landscape; a
    // custom paper given wider than high comes out upright instead. For example, 100 x 50 in
    // landscape gives 50 x 100. In portrait the paper is used as given.
    const double shortSide = std::min(paper.width(), paper.height());
    const double longSide = std::max(paper.width(), paper.height());
    // A custom paper keeps the sides it was given in portrait; landscape turns it.
    if (orientation == QPageLayout::Landscape)
        return paper.width() <= paper.height() ? QSizeF(longSide, shortSide) : QSizeF(shortSide, longSide);
    return paper;
}

QRectF PageSetup::contentRect() const
{
    const QSizeF s = pageSize();
    // Margins that add up to more than the page give a zero width or height, never a negative one.
    return QRectF(margins.left, margins.top, std::max(0.0, s.width() - margins.left - margins.right),
                  std::max(0.0, s.height() - margins.top - margins.bottom));
}

double PageSetup::columnWidth() const
{
    const int n = std::max(1, columns);
    // A column count below 1 counts as 1. For example, 190 mm of content, 2 columns and a 10 mm
    // gap give (190 - 10) / 2 = 90 mm.
    return std::max(0.0, (contentRect().width() - columnGap * (n - 1)) / n);
}

double PageSetup::columnLeft(int index) const
{
    // The index is not checked against the column count. With 10 mm margins, column 1 of the
    // example above begins at 10 + (90 + 10) = 110 mm.
    return contentRect().left() + index * (columnWidth() + columnGap);
}

QPageLayout PageSetup::pageLayout() const
{
    const QSizeF s = pageSize();
    // QPageSize wants the portrait form; the orientation turns it.
    const QSizeF portrait(std::min(s.width(), s.height()), std::max(s.width(), s.height()));
    // The orientation comes from the turned size, not from the field, so a square page is
    // portrait.
    const QPageLayout::Orientation o = s.width() > s.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch), o,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace vem::report
