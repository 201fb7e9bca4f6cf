// The dots of the device a document goes to, for bars laid on them: a printer's resolution as its
// print system reports it for the queue and the job, and what a PDF file needs to read wherever it
// is rasterised.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QPrinter;

namespace vem::report {

//! Where a barcode's edges fall on a device, and the narrowest module it reads at.
struct DeviceDots {
    //! Every bar and space starts on a dot of this many to the inch.
    double dotsPerInch = 0.0;
    //! The least module in mm the device reads (0: the element's own least alone).
    double leastModule = 0.0;
    //! The output is read where it is rasterised, on dots of its own, with smoothed edges (a PDF
    //! file): wide elements are drawn at the widest ratio (vem::labels::BarcodeSpec::widestRatio).
    bool rasterisedElsewhere = false;

    friend bool operator==(const DeviceDots&, const DeviceDots&) = default;
};

//! The resolutions taken as a printer's, in dots to the inch: any other figure a print system
//! reports is no printer's, and the bars go on a PDF file's dots.
constexpr int leastPrinterResolution = 72;
constexpr int mostPrinterResolution = 4800;

//! How long a step waits for the print system's answer; one that has not come by then (a
//! scheduler that takes the question and never answers) counts as none.
constexpr int printSystemWaitMs = 1000;
//! Tests of what a scheduler of their own answers: they wait `ms` for it instead, however loaded
//! the machine (the bound itself is tested with one that never answers).
void setPrintSystemWait(int ms);

//! A printer's dots: `dotsPerInch`, no least module of its own.
DeviceDots printerDots(int dotsPerInch);

//! A PDF file's: it is read where it is rasterised, typically at a label printer's 203 dpi or an
//! office printer's 300 or 600 dpi. Its bars stand on whole dots of 300 dpi (whole dots of 600 and
//! 1200 dpi too), each module at least two dots at 203 dpi, where the rasteriser's edges fall
//! between its dots, and wide elements at the widest ratio. Also what a printer gets whose print
//! system reports no resolution.
DeviceDots pdfDots();

//! The dots `printer` lays a page on: the resolution its print system reports (reportedResolution),
//! a PDF file's dots when it prints to a file or none is reported.
DeviceDots deviceDotsOf(const QPrinter& printer);

//! The resolution, in dots to the inch across the paper, that the print system (CUPS) reports for
//! the queue `printer` is set to and the job's settings, first of: the resolution chosen for the
//! job (the print dialog's options: "Resolution" or "printer-resolution"), the queue's own job
//! defaults (lpadmin -o Resolution-default=…, lpoptions), the queue's default (IPP
//! printer-resolution-default, which CUPS takes from the driver's PPD, and sets to 300 dpi itself
//! for a PPD without resolutions). None for output to a file, for a printer the print system does
//! not know or cannot be asked about, for a chosen resolution that is no number of dots (a
//! driver's named quality) or none between leastPrinterResolution and mostPrinterResolution, and
//! when the print system has not answered within printSystemWaitMs (it is asked on a thread of
//! its own; a question still unanswered is waited on again, never asked twice at once).
std::optional<int> reportedResolution(const QPrinter& printer);

//! The same for the queue `queue` ("name" or "name/instance") with the job's options `jobOptions`
//! (names and values in turn, as Qt's print dialog keeps them).
std::optional<int> reportedResolution(const QString& queue, const QStringList& jobOptions);

//! A resolution as CUPS writes it ("203dpi", "300x600dpi", "80dpcm"): the dots to the inch across
//! (the first figure); none for any other text and for a figure outside leastPrinterResolution to
//! mostPrinterResolution dpi, however many digits it has.
std::optional<int> parsedResolution(const QString& text);

} // namespace vem::report
