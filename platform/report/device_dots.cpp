// The dots of printers and PDF files, and a queue's resolution asked of CUPS.
#include "platform/report/device_dots.h"

#include <QPrintEngine>
#include <QPrinter>
#include <QRegularExpression>

#include <cups/cups.h>

#include <cmath>
#include <memory>

namespace vem::report {

namespace {

// The job options Qt's print dialog keeps for CUPS (the advanced options of its properties
// dialog among them), as names and values in turn. Qt names the key only in a private header;
// its value has stayed the same since Qt 5.
constexpr auto cupsOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// The option names a resolution is chosen by: the driver's (PPD) and IPP's.
const char* const resolutionOptions[] = {"printer-resolution", "Resolution"};

// The resolution the options name; `found` tells whether they name one at all.
std::optional<int> resolutionIn(int count, cups_option_t* options, bool& found)
{
    for (const char* name : resolutionOptions) {
        if (const char* value = cupsGetOption(name, count, options)) {
            found = true;
            return parsedResolution(QString::fromUtf8(value));
        }
    }
    found = false;
    return std::nullopt;
}

struct DestDeleter {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
struct InfoDeleter {
    void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};

} // namespace

DeviceDots printerDots(int dotsPerInch)
{
    return {double(dotsPerInch), 0.0, false};
}

DeviceDots pdfDots()
{
    return {300.0, 2 * 25.4 / 203.0, true};
}

std::optional<int> parsedResolution(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d+)(?:x\\d+)?\\s*(dpi|dpcm)\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    const int across = m.captured(1).toInt(&ok);
    if (!ok || across <= 0)
        return std::nullopt;
    if (m.captured(2).compare(QLatin1String("dpcm"), Qt::CaseInsensitive) == 0)
        return int(std::lround(across * 2.54));
    return across;
}

std::optional<int> reportedResolution(const QString& queue, const QStringList& jobOptions)
{
    if (queue.isEmpty())
        return std::nullopt;
    // Chosen for this job.
    for (qsizetype i = 0; i + 1 < jobOptions.size(); i += 2)
        for (const char* name : resolutionOptions)
            if (jobOptions[i] == QLatin1String(name))
                return parsedResolution(jobOptions[i + 1]);

    const QByteArray name = queue.section(u'/', 0, 0).toUtf8();
    const QByteArray instance = queue.section(u'/', 1).toUtf8();
    const std::unique_ptr<cups_dest_t, DestDeleter> dest(
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), instance.isEmpty() ? nullptr : instance.constData()));
    if (!dest)
        return std::nullopt;
    // The queue's own job defaults, then what the printer does unless told otherwise.
    bool found = false;
    const std::optional<int> saved = resolutionIn(dest->num_options, dest->options, found);
    if (found)
        return saved;
    const std::unique_ptr<cups_dinfo_t, InfoDeleter> info(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()));
    if (!info)
        return std::nullopt;
    ipp_attribute_t* resolution = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest.get(), info.get(), "printer-resolution");
    if (!resolution || ippGetValueTag(resolution) != IPP_TAG_RESOLUTION)
        return std::nullopt;
    int down = 0;
    ipp_res_t units = IPP_RES_PER_INCH;
    const int across = ippGetResolution(resolution, 0, &down, &units);
    if (across <= 0)
        return std::nullopt;
    return units == IPP_RES_PER_CM ? int(std::lround(across * 2.54)) : across;
}

std::optional<int> reportedResolution(const QPrinter& printer)
{
    if (printer.outputFormat() != QPrinter::NativeFormat || !printer.outputFileName().isEmpty())
        return std::nullopt;
    QStringList options;
    if (const QPrintEngine* engine = printer.printEngine())
        options = engine->property(cupsOptionsKey).toStringList();
    return reportedResolution(printer.printerName(), options);
}

DeviceDots deviceDotsOf(const QPrinter& printer)
{
    const std::optional<int> dpi = reportedResolution(printer);
    return dpi ? printerDots(*dpi) : pdfDots();
}

} // namespace vem::report
