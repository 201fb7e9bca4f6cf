// Scans through SANE's own `test` backend: real devices, a configuration of the test's own.
#include "platform/scanner/sane_scanner.h"
#include "tests/scanner/sane_test_config.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cctype>

using namespace vem::scanner;
using Options = SaneScanner::Options;

namespace {

QVariant yes()
{
    return true;
}

// The length of a whole PNM picture (P4, P5 or P6) from its header, or -1 while the header is
// incomplete or not one of those.
qint64 pnmLength(const QByteArray& data)
{
    if (data.size() < 2 || data[0] != 'P' || data[1] < '4' || data[1] > '6')
        return -1;
    const char kind = data[1];
    // Width, height and, but for P4, the largest value; comments run to the line's end.
    QList<qint64> fields;
    qsizetype i = 2;
    while (fields.size() < (kind == '4' ? 2 : 3)) {
        while (i < data.size() && (std::isspace(uchar(data[i])) || data[i] == '#')) {
            if (data[i] == '#') {
                while (i < data.size() && data[i] != '\n')
                    ++i;
            } else {
                ++i;
            }
        }
        const qsizetype start = i;
        while (i < data.size() && std::isdigit(uchar(data[i])))
            ++i;
        // The number must be followed by something to be known whole.
        if (i == start || i >= data.size())
            return -1;
        fields << data.mid(start, i - start).toLongLong();
    }
    // One white-space character ends the header.
    const qint64 header = i + 1;
    const qint64 width = fields[0];
    const qint64 height = fields[1];
    const qint64 sampleBytes = kind != '4' && fields[2] > 255 ? 2 : 1;
    switch (kind) {
    case '4': return header + (width + 7) / 8 * height;
    case '5': return header + width * height * sampleBytes;
    default: return header + 3 * width * height * sampleBytes;
    }
}

// One run of scanimage: the picture once it has arrived whole, whether scanimage then ends or
// not; otherwise why there is none, and whether scanimage hung before the picture was whole.
struct ScanimageRun {
    QImage picture;
    QString failure;
    bool hung = false;
};

ScanimageRun runScanimage(const QStringList& args, int timeoutMs)
{
    ScanimageRun run;
    QProcess process;
    process.start(QStringLiteral("scanimage"),
                  QStringList{QStringLiteral("-d"), QStringLiteral("test:0"), QStringLiteral("--format=pnm")} + args);
    QByteArray output;
    const auto whole = [&output] {
        const qint64 length = pnmLength(output);
        return length >= 0 && output.size() >= length;
    };
    const QDeadlineTimer deadline(timeoutMs);
    while (process.state() != QProcess::NotRunning && !whole() && !deadline.hasExpired()) {
        process.waitForReadyRead(100);
        output += process.readAllStandardOutput();
    }
    // A scanimage that ends as usual has its exit code checked; one that hangs costs this wait.
    if (process.state() != QProcess::NotRunning && whole())
        process.waitForFinished(3000);
    const bool exited = process.state() == QProcess::NotRunning;
    if (!exited) {
        process.kill();
        process.waitForFinished(5000);
    }
    output += process.readAllStandardOutput();
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    const QString received = QStringLiteral(" (%1 bytes received; stderr: %2)").arg(output.size()).arg(errors);
    if (process.error() == QProcess::FailedToStart) {
        run.failure = QStringLiteral("scanimage did not start: ") + process.errorString();
    } else if (exited && (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)) {
        run.failure = QStringLiteral("scanimage ended with status %1, code %2")
                          .arg(int(process.exitStatus()))
                          .arg(process.exitCode())
                      + received;
    } else if (!whole()) {
        run.hung = !exited;
        run.failure = (exited ? QStringLiteral("scanimage ended before the whole picture")
                              : QStringLiteral("no whole picture from scanimage in %1 ms").arg(timeoutMs))
                      + received;
    } else if (!run.picture.loadFromData(output, "PNM")) {
        run.failure = QStringLiteral("scanimage's output is no PNM picture") + received;
    } else {
        if (!exited)
            qInfo("scanimage was stopped: it hung after writing the whole picture");
        run.picture = run.picture.convertToFormat(QImage::Format_RGB32);
    }
    return run;
}

// What scanimage makes of the same device and options: the oracle for the frames; `failure` says
// why there is none. Under load scanimage now and then hangs: the test backend cancels its reader
// thread asynchronously once the last byte is read, and a reader caught inside dlopen or malloc
// dies holding that lock. The loader's lock stops sane_exit after the picture was written, so a
// whole picture counts. An allocator's lock stops the next frame's reader of a three-pass scan
// before anything is written; such a run is repeated, the race being seldom lost twice.
QImage scanimagePicture(const QStringList& args, QString& failure)
{
    constexpr int Runs = 3;
    QStringList hangs;
    for (int attempt = 1;; ++attempt) {
        const ScanimageRun run = runScanimage(args, 20000);
        if (!run.hung || attempt == Runs) {
            failure = (hangs + QStringList{run.failure}).join(QStringLiteral("; "));
            return run.picture;
        }
        qInfo("%s; scanimage runs again", qPrintable(run.failure));
        hangs << run.failure;
    }
}

} // namespace

class SaneScannerTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void listsBothDevices();
    void noDeviceWithAnEmptyList();
    void scansAsScanimageDoes_data();
    void scansAsScanimageDoes();
    void readErrorsShowTheirTextAndTheNextScanWorks();
    void depthOneColoursAreBlackAndWhite();
    void failurePartWayDropsWhatArrived();
    void tooLargeScansAreRefused();
    void progressGrowsAndCancelReturnsQuickly();
    void stoppingMidScanLeavesNoPicture();

private:
    ScanOutcome scan(SaneScanner& scanner, const Options& options, int index = 0);
    void start(SaneScanner& scanner, int devices = 2);

    testing::SaneTestConfig m_config;
};

void SaneScannerTest::init()
{
    m_config.write(true);
}

void SaneScannerTest::start(SaneScanner& scanner, int devices)
{
    QSignalSpy started(&scanner, &Scanner::deviceStarted);
    scanner.startDevice();
    QVERIFY(started.wait(30000));
    QVERIFY(started.at(0).at(0).toBool());
    // A missing backend lists nothing and fails here, never skips.
    QCOMPARE(started.at(0).at(1).toStringList().size(), devices);
}

ScanOutcome SaneScannerTest::scan(SaneScanner& scanner, const Options& options, int index)
{
    QSignalSpy finished(&scanner, &Scanner::scanFinished);
    scanner.setScanOptions(options);
    scanner.scan(index);
    if (!finished.wait(60000))
        return {{}, QStringLiteral("no end of scan"), false};
    return finished.at(0).at(0).value<ScanOutcome>();
}

void SaneScannerTest::listsBothDevices()
{
    SaneScanner scanner;
    QSignalSpy started(&scanner, &Scanner::deviceStarted);
    scanner.startDevice();
    QVERIFY(started.wait(30000));
    QCOMPARE(started.at(0).at(1).toStringList(),
             (QStringList{"Noname frontend-tester (test:0)", "Noname frontend-tester (test:1)"}));
    // The position picks the device: the second one scans too.
    const ScanOutcome outcome = scan(scanner, {{"test-picture", QStringLiteral("Solid white")}}, 1);
    QCOMPARE(outcome.error, QString());
    QCOMPARE(QColor(outcome.image.pixel(0, 0)).name(), QStringLiteral("#ffffff"));
}

void SaneScannerTest::noDeviceWithAnEmptyList()
{
    m_config.write(false);
    SaneScanner scanner;
    start(scanner, 0);
}

void SaneScannerTest::scansAsScanimageDoes_data()
{
    QTest::addColumn<Options>("options");
    QTest::addColumn<QStringList>("scanimageArgs");
    QTest::addColumn<QSize>("size");
    const QString grid = QStringLiteral("Grid");
    const QString pattern = QStringLiteral("Color pattern");
    QTest::newRow("grid, colour by default, below 420")
        << Options{{"test-picture", grid}} << QStringList{"--mode", "Color", "--test-picture", "Grid"} << QSize(157, 196);
    QTest::newRow("grid from 420 up")
        << Options{{"test-picture", grid}, {"resolution", 150}}
        << QStringList{"--mode", "Color", "--test-picture", "Grid", "--resolution", "150"} << QSize(472, 590);
    QTest::newRow("grey pattern, depth 1")
        << Options{{"mode", QStringLiteral("Gray")}, {"depth", 1}, {"test-picture", pattern}}
        << QStringList{"--mode", "Gray", "--depth", "1", "--test-picture", "Color pattern"} << QSize(157, 196);
    QTest::newRow("three passes, blue red green")
        << Options{{"three-pass", yes()}, {"three-pass-order", QStringLiteral("BRG")}, {"test-picture", pattern}}
        << QStringList{"--mode", "Color", "--three-pass=yes", "--three-pass-order", "BRG", "--test-picture",
                       "Color pattern"}
        << QSize(157, 196);
    QTest::newRow("hand scanner: unknown height")
        << Options{{"hand-scanner", yes()}, {"test-picture", pattern}}
        << QStringList{"--mode", "Color", "--hand-scanner=yes", "--test-picture", "Color pattern"} << QSize();
}

void SaneScannerTest::scansAsScanimageDoes()
{
    QFETCH(Options, options);
    QFETCH(QStringList, scanimageArgs);
    QFETCH(QSize, size);
    SaneScanner scanner;
    start(scanner);
    const ScanOutcome outcome = scan(scanner, options);
    QCOMPARE(outcome.error, QString());
    QVERIFY(!outcome.cancelled);
    if (size.isValid())
        QCOMPARE(outcome.image.size(), size);
    scanner.stopDevice();
    QString failure;
    const QImage expected = scanimagePicture(scanimageArgs, failure);
    QVERIFY2(!expected.isNull(), qPrintable(failure));
    QCOMPARE(outcome.image.size(), expected.size());
    QVERIFY(outcome.image == expected);
    // A pattern has more than one colour; a grid is black and white.
    QVERIFY(outcome.image.pixel(0, 0) != outcome.image.pixel(outcome.image.width() / 2 + 7, outcome.image.height() / 2 + 7)
            || options.size() > 1);
}

void SaneScannerTest::readErrorsShowTheirTextAndTheNextScanWorks()
{
    SaneScanner scanner;
    start(scanner);
    const QList<QPair<QString, QString>> cases{{"SANE_STATUS_JAMMED", "Document feeder jammed"},
                                               {"SANE_STATUS_IO_ERROR", "Error during device I/O"}};
    for (const auto& [code, text] : cases) {
        const ScanOutcome failed = scan(scanner, {{"read-return-value", code}});
        QCOMPARE(failed.error, text);
        QVERIFY(failed.image.isNull());
        // The device was closed: it opens again for a good scan.
        const ScanOutcome good = scan(scanner, {{"read-return-value", QStringLiteral("Default")}});
        QCOMPARE(good.error, QString());
        QCOMPARE(good.image.size(), QSize(157, 196));
    }
}

void SaneScannerTest::depthOneColoursAreBlackAndWhite()
{
    SaneScanner scanner;
    start(scanner);
    for (const char* mode : {"Gray", "Color"}) {
        for (const char* picture : {"Solid black", "Solid white"}) {
            const ScanOutcome outcome = scan(scanner, {{"mode", QString::fromLatin1(mode)}, {"depth", 1},
                                                       {"test-picture", QString::fromLatin1(picture)}});
            QCOMPARE(outcome.image.size(), QSize(157, 196));
            QCOMPARE(QColor(outcome.image.pixel(156, 195)).name(),
                     QString::fromLatin1(picture[6] == 'b' ? "#000000" : "#ffffff"));
        }
    }
}

void SaneScannerTest::failurePartWayDropsWhatArrived()
{
    SaneScanner scanner;
    start(scanner);
    int reads = 0;
    scanner.setReadFunction([&reads](SANE_Handle h, SANE_Byte* buffer, SANE_Int size, SANE_Int* length) {
        if (++reads > 3)
            return SANE_STATUS_COVER_OPEN;
        return sane_read(h, buffer, std::min<SANE_Int>(size, 471), length);
    });
    const ScanOutcome failed = scan(scanner, {});
    QCOMPARE(failed.error, QStringLiteral("Scanner cover is open"));
    QVERIFY(failed.image.isNull());
    QCOMPARE(reads, 4);
    scanner.setReadFunction({});
    QCOMPARE(scan(scanner, {}).image.size(), QSize(157, 196));
}

void SaneScannerTest::tooLargeScansAreRefused()
{
    SaneScanner scanner;
    start(scanner);
    scanner.setMaxPixels(157 * 196 - 1);
    QCOMPARE(scan(scanner, {}).error, QString::fromUtf8(ScanTooLargeText));
    // An unknown height grows only up to the limit.
    QCOMPARE(scan(scanner, {{"hand-scanner", yes()}}).error, QString::fromUtf8(ScanTooLargeText));
    scanner.setMaxPixels(157 * 196);
    QCOMPARE(scan(scanner, {{"hand-scanner", false}}).image.size(), QSize(157, 196));
}

void SaneScannerTest::progressGrowsAndCancelReturnsQuickly()
{
    SaneScanner scanner;
    start(scanner);
    QSignalSpy progress(&scanner, &Scanner::scanProgress);
    QSignalSpy finished(&scanner, &Scanner::scanFinished);
    scanner.setScanOptions({{"resolution", 300}, {"read-delay", yes()}, {"read-delay-duration", 200000}});
    scanner.scan(0);
    // The window stays alive: a timer fires on time while the scan runs.
    QElapsedTimer clock;
    clock.start();
    bool fired = false;
    QTimer::singleShot(100, [&] { fired = true; });
    QTRY_VERIFY_WITH_TIMEOUT(fired, 1000);
    QVERIFY(clock.elapsed() < 500);
    QTRY_VERIFY_WITH_TIMEOUT(progress.size() >= 3, 10000);
    QVERIFY(finished.isEmpty());
    const int last = progress.last().at(0).toInt();
    QVERIFY(last > progress.first().at(0).toInt());
    QVERIFY(last < 100);
    clock.restart();
    scanner.cancelScan();
    QVERIFY(finished.wait(1000));
    QVERIFY(clock.elapsed() < 1000);
    const ScanOutcome outcome = finished.at(0).at(0).value<ScanOutcome>();
    QVERIFY(outcome.cancelled);
    QVERIFY(outcome.image.isNull());
    QCOMPARE(outcome.error, QString());
}

void SaneScannerTest::stoppingMidScanLeavesNoPicture()
{
    SaneScanner scanner;
    start(scanner);
    QSignalSpy progress(&scanner, &Scanner::scanProgress);
    QSignalSpy finished(&scanner, &Scanner::scanFinished);
    scanner.setScanOptions({{"resolution", 300}, {"read-delay", yes()}, {"read-delay-duration", 200000}});
    scanner.scan(0);
    QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty(), 10000);
    QElapsedTimer clock;
    clock.start();
    scanner.stopDevice();
    QVERIFY(clock.elapsed() < 1000);
    QTest::qWait(300);
    QVERIFY(finished.isEmpty());
    // It starts again after a stop.
    start(scanner);
    scanner.setScanOptions({});
    QCOMPARE(scan(scanner, {}).image.size(), QSize(157, 196));
}

QTEST_GUILESS_MAIN(SaneScannerTest)
#include "sane_scanner_test.moc"
