// The outputs of a document besides the preview: a PDF file, a printer, a picture of a page.
#pragma once

#include <QImage>
#include <QString>

class QPrinter;

namespace vem::report {

class Document;
struct DeviceDots;

//! Writes every page to a PDF file of the layout's page size, titled with the document's title,
//! its bars on a PDF file's dots (pdfDots()). False, with the reason in `error`, when the file
//! cannot be written; false with `error` empty when the document declined those dots
//! (DocumentOptions::beforeDeviceDots), and nothing is written.
bool writePdf(Document& document, const QString& path, QString* error = nullptr);

//! A document title as a file name (without its suffix): "/" and "\\" become "-", control
//! characters go, runs of blanks become one, no leading dots or trailing blanks, dots and
//! colons ("Termék adatok áttekintése:"), at most 120 characters. Empty when nothing is left.
QString fileNameFor(const QString& title);

//! Prints on `printer` as it is set up (printer, copies, page range 1-based as chosen in its
//! dialog), on paper of the layout's size, the layout placing everything from the paper's
//! corner, its bars on the dots the printer's queue reports (deviceDotsOf()), the job named by
//! the document's title as a file name (fileNameFor: a print to a file offers it). False when
//! the printer cannot be started or the document declined those dots.
bool printDocument(Document& document, QPrinter& printer);
//! The same on dots already asked of the printer's queue.
bool printDocument(Document& document, QPrinter& printer, const DeviceDots& dots);

//! Page `index` (from 0) as a picture at `dpi`, on white; null past the last page.
QImage renderPage(Document& document, int index, double dpi);

} // namespace vem::report
