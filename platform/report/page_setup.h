// The page of a layout: paper size, orientation, margins and page columns, all in millimetres.
#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QSizeF>

namespace vem::report {

struct PageMargins {
    double left = 10.0;
    double top = 10.0;
    double right = 10.0;
    double bottom = 10.0;
};

struct PageSetup {
    //! The paper as named, width before height (A4: 210 x 297), in mm.
    QSizeF paper{210.0, 297.0};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    PageMargins margins;
    //! Page columns: bands other than title, page header and page footer flow down the first
    //! column, then down the next.
    int columns = 1;
    //! Space between two page columns, in mm.
    double columnGap = 0.0;

    //! A standard paper (QPageSize::A4, ...), portrait, with 10 mm margins.
    static PageSetup standard(QPageSize::PageSizeId id);
    //! A paper of any size in mm (label sheets), portrait, with 10 mm margins.
    static PageSetup custom(double widthMm, double heightMm);

    //! The page as printed: the paper turned by the orientation.
    QSizeF pageSize() const;
    //! The part of the page inside the margins.
    QRectF contentRect() const;
    //! Width of one page column: the content width, less the gaps, divided by the columns.
    double columnWidth() const;
    //! Left edge of page column `index` (0-based) on the page.
    double columnLeft(int index) const;

    //! The same page for QPrinter and QPdfWriter (margins 0: the report places everything).
    QPageLayout pageLayout() const;
};

} // namespace vem::report
