// PDF files, printers and pictures of pages.
#include "platform/report/output.h"

#include "platform/report/device_dots.h"
#include "platform/report/document.h"
#include "platform/report/page_painter.h"
#include "platform/report/units.h"

#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <cmath>

namespace vem::report {

namespace {

//! Draws the pages [from, to] (0-based, to included; -1: to the end) on a started painter.
template <typename NewPage>
void paintPages(Document& document, QPainter& painter, double pixelsPerMm, int from, int to, NewPage newPage)
{
    // With `to` below 0 the loop runs until page() gives null. With from 2 and to 4 it paints
    // pages 2, 3 and 4.
    for (int i = from; to < 0 || i <= to; ++i) {
        const auto page = document.page(i);
        // A range reaching past the last page prints only the pages that exist.
        if (!page)
            break;
        // A new page is started only between pages, since begin() already gives the first one.
        if (i > from)
            newPage();
        paintPage(painter, *page, pixelsPerMm);
    }
}

} // namespace

bool writePdf(Document& document, const QString& path, QString* error)
{
    // The error is cleared so a caller can tell a declined dots question (empty) from a file that
    // could not be written (a message).
    if (!document.setDeviceDots(pdfDots())) {
        if (error)
            error->clear();
        return false;
    }
    QPdfWriter writer(path);
    // The resolution is set before anything is drawn, because pixelsPerMm is derived from
    // writer.resolution().
    writer.setResolution(int(layoutDpi));
    writer.setPageLayout(document.pageSetup().pageLayout());
    writer.setTitle(document.title());
    writer.setCreator(QStringLiteral("vemsor"));
    const auto unwritable = [&] {
        if (error)
            *error = QStringLiteral("A PDF fájl nem írható: %1").arg(QFileInfo(path).absoluteFilePath());
        return false;
    };
    QPainter painter;
    if (!painter.begin(&writer))
        return unwritable();
    // Pixels per millimetre are the writer's resolution divided by mmPerInch, and all pages go
    // from the first to the end.
    paintPages(document, painter, writer.resolution() / mmPerInch, 0, -1, [&] { writer.newPage(); });
    // The file is finished here (a full disk shows now): a failure is no declined dots question.
    return painter.end() || unwritable();
}

QString fileNameFor(const QString& title)
{
    QString name;
    // "/" and "\" become "-", every other blank becomes a space, and control and format characters
    // are dropped.
    for (const QChar c : title) {
        if (c == u'/' || c == u'\\')
            name += u'-';
        else if (c.isSpace())
            name += u' ';
        else if (c.category() != QChar::Other_Control && c.category() != QChar::Other_Format)
            name += c;
    }
    // simplified() trims both ends and collapses runs of blanks into one.
    name = name.simplified();
    qsizetype from = 0;
    // Leading dots are removed before the cut, so the 120 characters are counted after them.
    while (from < name.size() && name[from] == u'.')
        ++from;
    name = name.mid(from).left(120);
    // The tail is trimmed after the cut, so a cut that ends on a blank leaves none: "a. :" becomes
    // "a".
    while (!name.isEmpty() && (name.back() == u'.' || name.back() == u':' || name.back() == u' '))
        name.chop(1);
    return name;
}

bool printDocument(Document& document, QPrinter& printer)
{
    // Asks the printer's queue for its dots, then prints with them.
    return printDocument(document, printer, deviceDotsOf(printer));
}

bool printDocument(Document& document, QPrinter& printer, const DeviceDots& dots)
{
    // The dots come first, so a declined question leaves the printer's settings untouched.
    if (!document.setDeviceDots(dots))
        return false;
    printer.setFullPage(true);
    // If the printer rejects the whole page layout, only its page size is set.
    if (!printer.setPageLayout(document.pageSetup().pageLayout()))
        printer.setPageSize(document.pageSetup().pageLayout().pageSize());
    // The print dialog offers the job's name as the file of a print to a file: a title such as
    // "Vonalkódok generálása /adott termékhez/:" would name a folder that is not there.
    printer.setDocName(fileNameFor(document.title()));
    int from = 0;
    int to = -1;
    // A range is used only when the dialog chose one with a positive first page. The 1-based pages
    // become 0-based, and a last page of 0 means to the end: pages 2 to 5 give from 1, to 4.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = printer.fromPage() - 1;
        to = printer.toPage() > 0 ? printer.toPage() - 1 : -1;
    }
    QPainter painter;
    // If the printer cannot be started, nothing is drawn and false is returned.
    if (!painter.begin(&printer))
        return false;
    paintPages(document, painter, printer.resolution() / mmPerInch, from, to, [&] { printer.newPage(); });
    return painter.end();
}

QImage renderPage(Document& document, int index, double dpi)
{
    // No device dots are set here, so the bars stand on whatever dots were told last, or on none.
    const auto page = document.page(index);
    if (!page)
        return {};
    const double pixelsPerMm = dpi / mmPerInch;
    // Millimetres times pixels per millimetre, rounded: 210 mm at 96 dpi is 210 × 3.7795 = 793.7,
    // which gives 794 pixels.
    QImage image(int(std::lround(page->size.width() * pixelsPerMm)), int(std::lround(page->size.height() * pixelsPerMm)),
                 QImage::Format_RGB32);
    // Dots per inch divided by 0.0254 give dots per metre: 96 dpi gives 3779.5, rounded to 3780.
    const int dotsPerMeter = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    // The white fill is needed because a newly made QImage's pixels are not initialised.
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, *page, pixelsPerMm);
    // The painter is ended so that all drawing is finished before the image is returned.
    painter.end();
    return image;
}

} // namespace vem::report
