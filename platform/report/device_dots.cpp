// The dots of printers and PDF files, and a queue's resolution asked of CUPS.
#include "platform/report/device_dots.h"

#include <QPrintEngine>
#include <QPrinter>
#include <QRegularExpression>

#include <cups/cups.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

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

// `across` dots to the inch, or to the centimetre with `perCm`, as a printer's resolution; none
// outside the printers' range. Checked before it is converted, so no figure overflows.
std::optional<int> printerResolution(qint64 across, bool perCm)
{
    if (across <= 0 || across > mostPrinterResolution)
        return std::nullopt;
    const qint64 dpi = perCm ? std::llround(double(across) * 2.54) : across;
    if (dpi < leastPrinterResolution || dpi > mostPrinterResolution)
        return std::nullopt;
    return int(dpi);
}

// What the scheduler says of the queue: its own job defaults, then what the printer does unless
// told otherwise. Blocks for as long as the scheduler takes.
std::optional<int> queueResolution(const QByteArray& name, const QByteArray& instance)
{
    const std::unique_ptr<cups_dest_t, DestDeleter> dest(
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), instance.isEmpty() ? nullptr : instance.constData()));
    if (!dest)
        return std::nullopt;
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
    return printerResolution(across, units == IPP_RES_PER_CM);
}

std::atomic<int> printSystemWait{printSystemWaitMs};

// One question to the scheduler about a queue, answered on a thread of its own.
struct QueueQuestion {
    std::mutex mutex;
    std::condition_variable told;
    bool answered = false;
    std::optional<int> resolution;
};

// The question about `queue` still waiting for its answer, if any, else a new one put: a
// scheduler that never answers keeps one thread per queue waiting, not one per print.
std::shared_ptr<QueueQuestion> questionAbout(const QString& queue)
{
    static std::mutex mutex;
    static std::map<QString, std::weak_ptr<QueueQuestion>> pending;
    const std::lock_guard lock(mutex);
    for (auto it = pending.begin(); it != pending.end();)
        it = it->second.expired() ? pending.erase(it) : std::next(it);
    if (const auto it = pending.find(queue); it != pending.end())
        if (std::shared_ptr<QueueQuestion> question = it->second.lock())
            return question;
    auto question = std::make_shared<QueueQuestion>();
    pending[queue] = question;
    // libcups keeps a connection and its settings per thread: this one asks as the program would.
    std::thread([question, name = queue.section(u'/', 0, 0).toUtf8(), instance = queue.section(u'/', 1).toUtf8()] {
        const std::optional<int> resolution = queueResolution(name, instance);
        const std::lock_guard answered(question->mutex);
        question->resolution = resolution;
        question->answered = true;
        question->told.notify_all();
    }).detach();
    return question;
}

} // namespace

void setPrintSystemWait(int ms)
{
    printSystemWait = ms;
}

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
    const qint64 across = m.captured(1).toLongLong(&ok);
    if (!ok)
        return std::nullopt; // more digits than any number holds
    return printerResolution(across, m.captured(2).compare(QLatin1String("dpcm"), Qt::CaseInsensitive) == 0);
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

    // The scheduler may take the question and never answer: the window waits a bounded time.
    const std::shared_ptr<QueueQuestion> question = questionAbout(queue);
    std::unique_lock lock(question->mutex);
    if (!question->told.wait_for(lock, std::chrono::milliseconds(printSystemWait.load()), [&] { return question->answered; }))
        return std::nullopt;
    return question->resolution;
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
