// The scanner through SANE, on a thread of the adapter's own.
#include "platform/scanner/sane_scanner.h"

#include "platform/scanner/backend_threads.h"
#include "platform/scanner/frames.h"

#include <QMetaObject>

#include <cstring>
#include <vector>

namespace vem::scanner {

// Lives on the adapter's thread; everything it holds is touched there only.
class SaneWorker : public QObject {
public:
    // Set when sane_init succeeds in startDevice and cleared after sane_exit in stopDevice; scan
    // refuses to run while it is false.
    bool initialized = false;
    // The device names from the last listing; a scan index refers to the same order as the names
    // sent with deviceStarted.
    std::vector<QByteArray> deviceNames;
    SaneScanner::Options options;
    // When set, readScan calls it in place of sane_read.
    SaneScanner::ReadFunction read;
    qint64 maxPixels = vem::imaging::MaxPicturePixels;
};

namespace {

// How long a backend's reader may take to come to rest before it is cancelled all the same.
constexpr int ReaderRestMs = 3000;

QString statusText(SANE_Status status)
{
    return QString::fromLocal8Bit(sane_strstatus(status));
}

// The first option of that name, or -1.
int optionIndex(SANE_Handle handle, const QByteArray& name)
{
    // SANE option 0 holds the option count, so the search starts at 1 and ends at the first index
    // without a descriptor.
    for (SANE_Int i = 1;; ++i) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(handle, i);
        if (!d)
            return -1;
        if (d->name && name == d->name)
            return i;
    }
}

bool offersString(const SANE_Option_Descriptor* d, const char* value)
{
    // Only a string-list constraint counts as offering a value.
    if (d->constraint_type != SANE_CONSTRAINT_STRING_LIST)
        return false;
    for (const SANE_String_Const* s = d->constraint.string_list; *s; ++s)
        if (std::strcmp(*s, value) == 0)
            return true;
    return false;
}

// Sets an option by name as its type needs; an option the device lacks or refuses is left.
void setOption(SANE_Handle handle, const QByteArray& name, const QVariant& value)
{
    const int index = optionIndex(handle, name);
    if (index < 0)
        return;
    const SANE_Option_Descriptor* d = sane_get_option_descriptor(handle, index);
    if (!SANE_OPTION_IS_SETTABLE(d->cap))
        return;
    switch (d->type) {
    case SANE_TYPE_BOOL: {
        SANE_Word v = value.toBool() ? SANE_TRUE : SANE_FALSE;
        sane_control_option(handle, index, SANE_ACTION_SET_VALUE, &v, nullptr);
        break;
    }
    case SANE_TYPE_INT: {
        SANE_Word v = value.toInt();
        sane_control_option(handle, index, SANE_ACTION_SET_VALUE, &v, nullptr);
        break;
    }
    case SANE_TYPE_FIXED: {
        // SANE_FIX turns the double into SANE's 16.16 fixed-point word.
        SANE_Word v = SANE_FIX(value.toDouble());
        sane_control_option(handle, index, SANE_ACTION_SET_VALUE, &v, nullptr);
        break;
    }
    case SANE_TYPE_STRING: {
        QByteArray v = value.toString().toUtf8();
        // The buffer is at least the option's size and ends in a zero, so "Color" (5 bytes) for a
        // 32-byte option becomes 32 zero-padded bytes.
        v.resize(std::max<qsizetype>(v.size() + 1, d->size), '\0');
        sane_control_option(handle, index, SANE_ACTION_SET_VALUE, v.data(), nullptr);
        break;
    }
    default:
        break;
    }
}

FrameFormat formatOf(SANE_Frame frame)
{
    switch (frame) {
    case SANE_FRAME_RGB: return FrameFormat::Rgb;
    case SANE_FRAME_RED: return FrameFormat::Red;
    case SANE_FRAME_GREEN: return FrameFormat::Green;
    case SANE_FRAME_BLUE: return FrameFormat::Blue;
    // SANE_FRAME_GRAY and any other frame kind are treated as grey.
    default: return FrameFormat::Gray;
    }
}

QString frameErrorText(FrameError error)
{
    // Malformed parameters are reported with SANE's invalid-argument text.
    return error == FrameError::TooLarge ? QString::fromUtf8(ScanTooLargeText) : statusText(SANE_STATUS_INVAL);
}

// One scan on an open device; the caller lets the backend's threads come to rest, then cancels
// and closes it.
ScanOutcome readScan(SaneWorker& w, SANE_Handle handle, BackendThreads& threads, const std::atomic<bool>& cancel,
                     const std::function<void(int)>& progress)
{
    ScanOutcome outcome;
    // Colour mode is chosen only when offered, and before w.options, so an explicit "mode" in the
    // options overrides it.
    if (const int mode = optionIndex(handle, "mode"); mode >= 0) {
        if (offersString(sane_get_option_descriptor(handle, mode), "Color"))
            setOption(handle, "mode", QStringLiteral("Color"));
    }
    for (const auto& [name, value] : w.options)
        setOption(handle, name, value);

    std::vector<Frame> frames;
    std::vector<SANE_Byte> buffer(64 * 1024);
    qint64 doneBytes = 0;
    // -2 differs from every percentage, including -1 for an unknown total, so the first chunk is
    // always reported.
    int shown = -2;
    // Called before the first sane_start, so the reader threads the backend starts for this scan
    // count as new.
    threads.noteExisting();
    // One pass per frame: each frame of a three-pass scan needs its own sane_start.
    for (;;) {
        if (cancel) {
            outcome.cancelled = true;
            return outcome;
        }
        SANE_Status status = sane_start(handle);
        if (status == SANE_STATUS_CANCELLED) {
            outcome.cancelled = true;
            return outcome;
        }
        if (status != SANE_STATUS_GOOD) {
            outcome.error = statusText(status);
            return outcome;
        }
        SANE_Parameters p{};
        status = sane_get_parameters(handle, &p);
        if (status != SANE_STATUS_GOOD) {
            outcome.error = statusText(status);
            return outcome;
        }
        Frame frame;
        frame.parameters = {formatOf(p.format), p.bytes_per_line, p.pixels_per_line, p.lines, p.depth};
        if (const FrameError e = checkFrameParameters(frame.parameters, w.maxPixels); e != FrameError::None) {
            outcome.error = frameErrorText(e);
            return outcome;
        }
        const qint64 limit = frameByteLimit(frame.parameters, w.maxPixels);
        const bool threePass = frame.parameters.format != FrameFormat::Gray
                               && frame.parameters.format != FrameFormat::Rgb;
        // A three-pass total assumes three frames of equal size; an unknown height gives -1, which
        // makes every progress report -1.
        const qint64 total = p.lines < 0 ? -1 : limit * (threePass ? 3 : 1);
        // The read that takes a frame's last byte ends the backend's reader; that byte waits
        // until the reader has written everything and come to rest.
        const qint64 frameBytes = p.lines < 0 ? -1 : qint64(p.bytes_per_line) * p.lines;
        qint64 frameRead = 0;
        for (;;) {
            if (cancel) {
                outcome.cancelled = true;
                return outcome;
            }
            SANE_Int length = 0;
            qint64 wanted = qint64(buffer.size());
            // With frameBytes 1000, the first read asks for at most 999 bytes. Once one byte is
            // left, the reader is waited on before the full buffer is asked for.
            if (frameBytes > 0) {
                const qint64 left = frameBytes - frameRead;
                if (left > 1)
                    wanted = std::min(wanted, left - 1);
                else
                    threads.waitUntilAtRest(ReaderRestMs);
            }
            status = w.read ? w.read(handle, buffer.data(), SANE_Int(wanted), &length)
                            : sane_read(handle, buffer.data(), SANE_Int(wanted), &length);
            if (status == SANE_STATUS_EOF)
                break;
            if (status == SANE_STATUS_CANCELLED) {
                outcome.cancelled = true;
                return outcome;
            }
            if (status != SANE_STATUS_GOOD) {
                outcome.error = statusText(status);
                return outcome;
            }
            // Counts every byte delivered, including those dropped past the limit, so the
            // last-byte wait matches what the backend has sent.
            frameRead += std::max<SANE_Int>(length, 0);
            const qint64 room = limit - frame.data.size();
            // Data past the limit is an error only for an unknown height; a known height just
            // drops the excess, since room never falls below 0.
            if (length > room && p.lines < 0) {
                outcome.error = frameErrorText(FrameError::TooLarge);
                return outcome;
            }
            const qint64 kept = std::min<qint64>(std::max<SANE_Int>(length, 0), room);
            frame.data.append(reinterpret_cast<const char*>(buffer.data()), kept);
            doneBytes += kept;
            const int percent = total > 0 ? int(doneBytes * 100 / total) : -1;
            if (percent != shown) {
                shown = percent;
                progress(percent);
            }
        }
        frames.push_back(std::move(frame));
        // At most three frames are read even when the backend never sets last_frame.
        if (p.last_frame || frames.size() >= 3)
            break;
    }
    const AssembledPicture picture = assembleFrames(frames, w.maxPixels);
    if (picture.error != FrameError::None)
        outcome.error = frameErrorText(picture.error);
    else
        outcome.image = picture.image;
    return outcome;
}

} // namespace

SaneScanner::SaneScanner(QObject* parent)
    : Scanner(parent)
{
    // Needed because ScanOutcome is carried in signals and lambdas across threads.
    qRegisterMetaType<vem::scanner::ScanOutcome>();
    m_worker = new SaneWorker;
    m_worker->moveToThread(&m_thread);
    // Threads the backend starts take this name, which tells them from the others.
    m_thread.setObjectName(QStringLiteral("SANE scanner"));
    // The worker is deleted on its own thread once that thread's event loop ends.
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
}

SaneScanner::~SaneScanner()
{
    // stopDevice must run while the thread is still running so that sane_exit happens on the
    // worker.
    stopDevice();
    m_thread.quit();
    m_thread.wait();
}

void SaneScanner::setScanOptions(const Options& options)
{
    // The lambda is queued to the worker's thread and holds a copy of the options; a scan
    // requested afterwards queues behind it and so sees them.
    QMetaObject::invokeMethod(m_worker, [w = m_worker, options] { w->options = options; });
}

void SaneScanner::setReadFunction(ReadFunction read)
{
    QMetaObject::invokeMethod(m_worker, [w = m_worker, read = std::move(read)] { w->read = read; });
}

void SaneScanner::setMaxPixels(qint64 maxPixels)
{
    QMetaObject::invokeMethod(m_worker, [w = m_worker, maxPixels] { w->maxPixels = maxPixels; });
}

void SaneScanner::startDevice()
{
    // The epoch is captured so that a reply queued before a stopDevice is dropped instead of
    // emitted.
    const int epoch = m_epoch;
    QMetaObject::invokeMethod(m_worker, [this, w = m_worker, epoch] {
        if (!w->initialized) {
            SANE_Int version = 0;
            w->initialized = sane_init(&version, nullptr) == SANE_STATUS_GOOD;
        }
        QStringList names;
        // Cleared even when listing fails, so an old index cannot open a device from a previous
        // list.
        w->deviceNames.clear();
        const SANE_Device** list = nullptr;
        const bool ok = w->initialized && sane_get_devices(&list, SANE_FALSE) == SANE_STATUS_GOOD;
        for (int i = 0; ok && list && list[i]; ++i) {
            const SANE_Device* d = list[i];
            w->deviceNames.emplace_back(d->name);
            names << QStringLiteral("%1 %2 (%3)").arg(QString::fromLocal8Bit(d->vendor),
                                                       QString::fromLocal8Bit(d->model),
                                                       QString::fromLocal8Bit(d->name));
        }
        QMetaObject::invokeMethod(this, [this, epoch, ok, names] {
            if (epoch == m_epoch)
                emit deviceStarted(ok, names);
        });
    });
}

void SaneScanner::scan(int index)
{
    // Reset here before the scan is queued; readScan polls the flag between reads.
    m_cancel = false;
    const int epoch = m_epoch;
    QMetaObject::invokeMethod(m_worker, [this, w = m_worker, epoch, index] {
        ScanOutcome outcome;
        // An uninitialized layer or an index outside the last device list gives SANE's
        // invalid-argument text.
        if (!w->initialized || index < 0 || index >= int(w->deviceNames.size())) {
            outcome.error = statusText(SANE_STATUS_INVAL);
        } else {
            SANE_Handle handle = nullptr;
            BackendThreads threads;
            const SANE_Status status = sane_open(w->deviceNames[size_t(index)].constData(), &handle);
            if (status != SANE_STATUS_GOOD) {
                outcome.error = statusText(status);
            } else {
                outcome = readScan(*w, handle, threads, m_cancel, [this, epoch](int percent) {
                    QMetaObject::invokeMethod(this, [this, epoch, percent] {
                        if (epoch == m_epoch)
                            emit scanProgress(percent);
                    });
                });
                // A scan that ends early leaves the backend's reader running: cancelling it
                // inside malloc would hang the process.
                threads.cancelAtRest(ReaderRestMs, [handle] { sane_cancel(handle); });
                sane_close(handle);
            }
        }
        QMetaObject::invokeMethod(this, [this, epoch, outcome] {
            if (epoch == m_epoch)
                emit scanFinished(outcome);
        });
    });
}

void SaneScanner::cancelScan()
{
    // Only sets the flag: a sane_read that is already blocking finishes before the cancel is seen.
    m_cancel = true;
}

void SaneScanner::stopDevice()
{
    m_cancel = true;
    // Results of work already queued carry the old epoch and are dropped.
    ++m_epoch;
    // A blocking call into a thread with no running event loop would never return.
    if (!m_thread.isRunning())
        return;
    // Waits for a running scan to see the cancel, then closes the layer.
    QMetaObject::invokeMethod(
        m_worker,
        [w = m_worker] {
            if (w->initialized)
                sane_exit();
            w->initialized = false;
            w->deviceNames.clear();
        },
        Qt::BlockingQueuedConnection);
}

} // namespace vem::scanner
