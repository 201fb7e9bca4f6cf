// The bare side of the print figures: texts and pictures drawn straight with QPainter into a PDF
// at the places a document gave them, with no report engine in between.
#pragma once

#include "platform/report/capture.h"
#include "platform/report/document.h"
#include "platform/report/layout.h"

#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <vector>

namespace vem::bench {

class BarePdf {
public:
    //! A PDF of the layout's page size; the fonts are those of the layout's elements.
    BarePdf(const QString& path, const vem::report::Layout& layout);

    //! Draws the texts, starting a new page whenever a text's page number changes; the texts of
    //! one page come together, pages in order.
    void draw(const QList<vem::report::CapturedText>& texts);
    //! Draws a picture scaled into `rect` (mm from the page's top-left corner) on `page` (from
    //! 1), starting a new page as draw() does.
    void drawPicture(int page, const QRectF& rect, const QImage& image);
    //! Fills the bars of a barcode (mm) on `page`, starting a new page as draw() does.
    void drawBars(int page, const std::vector<QRectF>& bars, const QColor& color);
    //! Ends the file; throws BenchError when it could not be written.
    void finish();

private:
    void toPage(int page);
    QRectF dots(const QRectF& mm) const;

    QPdfWriter m_writer;
    QPainter m_painter;
    QHash<QString, vem::report::TextStyle> m_styles;
    int m_page = 0;
};

//! Every page of `document`, produced by the report engine untimed, drawn by BarePdf into `path`
//! in `layout`'s page size and fonts (texts, and the bars of barcodes); gives the nanoseconds of the drawing and the file alone, and
//! the pages drawn in `pages`.
qint64 drawPagesBare(const QString& path, const vem::report::Layout& layout, vem::report::Document& document, int* pages = nullptr);

} // namespace vem::bench
