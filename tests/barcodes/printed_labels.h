// Fixtures of the label tests: label sheets over codes in memory, and the printed labels read
// back from pictures of their pages by a barcode reader.
#pragma once

#include "barcodes/label_sheet.h"
#include "platform/report/device_dots.h"
#include "platform/report/document.h"
#include "platform/report/memory_rows.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class QTemporaryDir;

namespace vem::test {

vem::barcodes::LabelSheet sheetOf(int width, int length, int margin, int columns, int label, vem::labels::Symbology s);

//! Rows of MEGN (empty) and VKOD (`codes`).
vem::report::MemoryRows codeRows(const QStringList& codes);

//! Ten-digit codes as the series draws them.
QStringList seriesCodes(int count, unsigned seed);

//! The template set up for `sheet` on the dots `dots` (a 300-dpi printer's unless told) over
//! `codes`, as a document.
std::unique_ptr<vem::report::Document> labels(vem::barcodes::TForm129& holder, const vem::barcodes::LabelSheet& sheet,
                                              const QStringList& codes,
                                              const vem::report::DeviceDots& dots = vem::report::printerDots(300));

//! One label as its page prints it: the code's text and, unless it printed as text alone, its bars.
struct PrintedLabel {
    QString text;      //!< as printed (a text wider than the column is cut)
    QRectF textRect;   //!< the text line's box
    std::optional<std::vector<QRectF>> bars;
    //! The extent of the bars (empty without bars).
    QRectF barsExtent() const;
};
//! The labels of page `index`, in printing order.
QList<PrintedLabel> printedLabels(vem::report::Document& document, int index);

//! `document` written to PDF in `dir` and its first page rasterized in gray at `dpi` (the area
//! `crop`, mm, when given); the PNG's path, empty when either step failed. The PDF is kept as
//! `shot` when VEMSOR_LAYOUT_SHOTS names a folder, for a look.
QString rasterizedFirstPage(vem::report::Document& document, const QTemporaryDir& dir, int dpi, const QString& shot,
                            const QRectF& crop = {});
//! The first page of the PDF file `pdf` rasterized in gray at `dpi` into `dir` (the area `crop`,
//! mm, when given), as pdftoppm does by default (smoothed edges); the PNG's path, empty on failure.
QString rasterizedPdf(const QString& pdf, const QTemporaryDir& dir, int dpi, const QRectF& crop = {});

//! One symbol zbarimg found.
struct Decoded {
    QString type;
    QString data;
    QString modifiers;
    QString xml;
};
//! What zbarimg reads in the picture `png` (Codabar enabled).
QList<Decoded> zbarRead(const QString& png);

//! Matrix 2 of 5 (which zbar does not read) by its bar widths along one row a third down
//! `image`: the digits, or what went wrong.
QString matrix2of5Read(const QImage& image);

//! What a reader gives for `codes`, sorted: Codabar's with their start and stop "A".
QStringList readAs(vem::labels::Symbology symbology, QStringList codes);

} // namespace vem::test
