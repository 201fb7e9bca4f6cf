// The label print on printer queues of a CUPS scheduler of the test's own: the resolution read
// from the queue, its settings and the job's options; the labels laid on the dots of a queue whose
// driver reports 203 dpi, warned by them, and its job as the queue receives it read back at 203
// dpi; a PDF saved from the same preview on a PDF file's dots; one box per output, asked where
// an output lays the labels otherwise than the preview showed.
#include "barcodes/label_sheet.h"
#include "platform/report/device_dots.h"
#include "platform/report/document.h"
#include "platform/report/preview_window.h"
#include "platform/report/shared_printer.h"
#include "tests/barcodes/printed_labels.h"
#include "tests/support/dialog_script.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QPrintEngine>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

#include <pwd.h>
#include <unistd.h>

using namespace vem::report;
using namespace vem::test;
using vem::barcodes::TForm129;

namespace {

// A label printer's driver: A4, resolutions of 203 and 300 dpi, 203 unless chosen otherwise; a
// job's PDF goes to the queue's device as it is (`filter`).
QByteArray labelPrinterPpd(const QString& filter, bool resolutions)
{
    QByteArray ppd = "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
                     "*LanguageEncoding: ISOLatin1\n*PCFileName: \"LABEL.PPD\"\n*Manufacturer: \"Test\"\n"
                     "*Product: \"(Label)\"\n*ModelName: \"Test Label\"\n*ShortNickName: \"Test Label\"\n"
                     "*NickName: \"Test Label\"\n*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n"
                     "*ColorDevice: False\n*DefaultColorSpace: Gray\n*FileSystem: False\n*Throughput: \"1\"\n"
                     "*LandscapeOrientation: Plus90\n*TTRasterizer: Type42\n";
    ppd += "*cupsFilter: \"application/pdf 0 " + filter.toUtf8() + "\"\n";
    ppd += "*OpenUI *PageSize/Media Size: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n*DefaultPageSize: A4\n"
           "*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n*CloseUI: *PageSize\n"
           "*OpenUI *PageRegion: PickOne\n*OrderDependency: 10 AnySetup *PageRegion\n*DefaultPageRegion: A4\n"
           "*PageRegion A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n*CloseUI: *PageRegion\n"
           "*DefaultImageableArea: A4\n*ImageableArea A4/A4: \"0 0 595 842\"\n"
           "*DefaultPaperDimension: A4\n*PaperDimension A4/A4: \"595 842\"\n";
    if (resolutions)
        ppd += "*OpenUI *Resolution/Resolution: PickOne\n*OrderDependency: 10 AnySetup *Resolution\n"
               "*DefaultResolution: 203dpi\n*Resolution 203dpi/203 DPI: \"<</HWResolution[203 203]>>setpagedevice\"\n"
               "*Resolution 300dpi/300 DPI: \"<</HWResolution[300 300]>>setpagedevice\"\n*CloseUI: *Resolution\n";
    return ppd;
}

bool writeFile(const QString& path, const QByteArray& content, QFile::Permissions permissions = {})
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        return false;
    f.close();
    return permissions == QFile::Permissions() || f.setPermissions(permissions);
}

//! A CUPS scheduler in a folder of its own, reached through its socket there (CUPS_SERVER), with
//! two queues: "label203" (the driver above, its jobs written to a file) and "plain" (a driver
//! that names no resolution).
class Scheduler {
public:
    ~Scheduler()
    {
        if (m_cupsd.state() != QProcess::NotRunning) {
            m_cupsd.terminate();
            if (!m_cupsd.waitForFinished(10000))
                m_cupsd.kill();
            m_cupsd.waitForFinished(5000);
        }
    }

    //! Whether the scheduler's programs are installed.
    bool installed()
    {
        const QStringList system{QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"), QStringLiteral("/usr/bin")};
        m_cupsdPath = QStandardPaths::findExecutable(QStringLiteral("cupsd"), system);
        m_lpadmin = QStandardPaths::findExecutable(QStringLiteral("lpadmin"), system);
        m_lpstat = QStandardPaths::findExecutable(QStringLiteral("lpstat"), system);
        return !m_cupsdPath.isEmpty() && !m_lpadmin.isEmpty() && !m_lpstat.isEmpty();
    }

    //! Empty when running; otherwise why the scheduler could not run here.
    QString start()
    {
        const QString& cupsd = m_cupsdPath;
        if (!m_dir.isValid())
            return QStringLiteral("no temporary folder");
        for (const char* sub : {"cache", "spool", "state", "tmp", "log", "out", "ppd"})
            QDir(m_dir.path()).mkpath(QString::fromLatin1(sub));
        // The filter's user reads the folder and writes the jobs' output.
        QFile::setPermissions(m_dir.path(), QFile::Permissions(0x7755));
        QFile::setPermissions(path("out"), QFile::Permissions(0x7777));
        // The scheduler runs its filters as an unprivileged user; run by one, it stays that user.
        QByteArray user;
        if (geteuid() == 0)
            user = "User lp\nGroup lp\n";
        const QByteArray files = "ServerRoot " + path("").toUtf8() + "\nCacheDir " + path("cache").toUtf8() + "\nStateDir "
                                 + path("state").toUtf8() + "\nRequestRoot " + path("spool").toUtf8() + "\nTempDir "
                                 + path("tmp").toUtf8() + "\nAccessLog " + path("log/access_log").toUtf8() + "\nErrorLog "
                                 + path("log/error_log").toUtf8() + "\nPageLog " + path("log/page_log").toUtf8()
                                 + "\nDataDir /usr/share/cups\nServerBin /usr/lib/cups\nFileDevice Yes\n" + user;
        const QByteArray conf = "Listen " + socket().toUtf8()
                                + "\nLogLevel warn\nBrowsing No\nDefaultAuthType None\nWebInterface No\n"
                                  "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                                  "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n";
        const QString filter = path("passthrough");
        if (!writeFile(path("cups-files.conf"), files) || !writeFile(path("cupsd.conf"), conf)
            || !writeFile(filter, "#!/bin/sh\nif [ -n \"$6\" ]; then exec cat \"$6\"; else exec cat; fi\n",
                          QFile::Permissions(0x7555))
            || !writeFile(path("ppd/label203.ppd"), labelPrinterPpd(filter, true))
            || !writeFile(path("ppd/plain.ppd"), labelPrinterPpd(filter, false)))
            return QStringLiteral("the scheduler's files could not be written in %1").arg(m_dir.path());

        m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
        m_cupsd.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), path("cupsd.conf"), QStringLiteral("-s"),
                              path("cups-files.conf")});
        if (!m_cupsd.waitForStarted(10000))
            return QStringLiteral("cupsd did not start: %1").arg(m_cupsd.errorString());
        // Up once it answers on its socket.
        QDeadlineTimer deadline(60000);
        while (!lpstat({QStringLiteral("-r")}).contains(QLatin1String("is running"))) {
            if (m_cupsd.state() == QProcess::NotRunning || deadline.hasExpired())
                return QStringLiteral("cupsd did not come up: %1 %2").arg(QString::fromUtf8(m_cupsd.readAll()), errorLog());
            QTest::qWait(100);
        }
        QString error;
        if (!lpadmin({QStringLiteral("-p"), QStringLiteral("label203"), QStringLiteral("-E"), QStringLiteral("-v"),
                      QStringLiteral("file://") + jobFile(), QStringLiteral("-P"), path("ppd/label203.ppd")},
                     &error)
            || !lpadmin({QStringLiteral("-p"), QStringLiteral("plain"), QStringLiteral("-E"), QStringLiteral("-v"),
                         QStringLiteral("file:///dev/null"), QStringLiteral("-P"), path("ppd/plain.ppd")},
                        &error))
            return QStringLiteral("the queues could not be made: %1 %2").arg(error, errorLog());
        return {};
    }

    QString socket() const { return path("cups.sock"); }
    //! Where the queue "label203" writes what it is sent.
    QString jobFile() const { return path("out/label203.pdf"); }

    //! lpadmin with `arguments` against this scheduler; true when it succeeded, else its output
    //! in `error`.
    bool lpadmin(const QStringList& arguments, QString* error)
    {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(m_lpadmin, arguments);
        const bool finished = p.waitForFinished(30000);
        *error = QString::fromUtf8(p.readAll());
        return finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    //! What lpstat with `arguments` says of this scheduler.
    QString lpstat(const QStringList& arguments)
    {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(m_lpstat, arguments);
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAll());
    }

    //! Whether the scheduler still has jobs to finish.
    bool jobsPending() { return !lpstat({QStringLiteral("-o")}).trimmed().isEmpty(); }

    QString errorLog() const
    {
        QFile log(path("log/error_log"));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll().right(2000)) : QString();
    }

private:
    QString path(const char* name) const { return QDir(m_dir.path()).filePath(QString::fromLatin1(name)); }
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CUPS_SERVER"), socket());
        return env;
    }

    QTemporaryDir m_dir{QStringLiteral("/tmp/vemcups-XXXXXX")}; // short: a socket's path is
    QProcess m_cupsd;
    QString m_cupsdPath;
    QString m_lpadmin;
    QString m_lpstat;
};

// The job options Qt's print dialog keeps for CUPS (its private PPK_CupsOptions).
constexpr auto cupsOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// Code 128 in five columns of 25 mm labels on A4.
const vem::barcodes::LabelSheetSetup fiveColumns{QStringLiteral("297"), QStringLiteral("210"), QStringLiteral("10"),
                                                 QStringLiteral("10"),  QStringLiteral("10"),  QStringLiteral("10"),
                                                 QStringLiteral("5"),   QStringLiteral("25"),  QStringLiteral("Code 128")};

// The warning of the code of thirteen characters that five columns leave without bars at 203 dpi.
const QString tooNarrowText = QStringLiteral("Az etikett oszlopa túl keskeny: 1 db kód vonalkódja nem fér el benne, ezek "
                                             "vonalkód nélkül, csak szövegként nyomtatódnak !!!\nAB-0001234567");

} // namespace

class LabelPrinterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        failOnUnscriptedDialogs();
        if (!m_scheduler.installed())
            QFAIL("cupsd, lpadmin or lpstat is missing: scripts/setup.sh installs cups-daemon and cups-client");
        if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
            QFAIL("zbarimg is missing: scripts/setup.sh installs zbar-tools");
        const QString why = m_scheduler.start();
        if (!why.isEmpty())
            QSKIP(qPrintable(QStringLiteral("no CUPS queue can be made here: ") + why));
        // Before Qt's print support first asks CUPS: it keeps the server it found.
        qputenv("CUPS_SERVER", m_scheduler.socket().toUtf8());
        // What this scheduler answers is tested here, on a machine however loaded; the wait's
        // bound has a test of its own.
        setPrintSystemWait(120000);
    }

    // What the queue reports: the driver's default, a resolution chosen for the job (as the
    // print dialog's options keep it), the queue's own job default, CUPS's assumption for a
    // driver without resolutions; nothing for a queue the scheduler does not know, a named
    // quality, or output to a file.
    void queueResolution()
    {
        QCOMPARE(reportedResolution(QStringLiteral("label203"), {}), std::optional<int>(203));
        QCOMPARE(reportedResolution(QStringLiteral("label203"), {QStringLiteral("Resolution"), QStringLiteral("300dpi")}),
                 std::optional<int>(300));
        QCOMPARE(reportedResolution(QStringLiteral("label203"), {QStringLiteral("media"), QStringLiteral("A4"),
                                                                 QStringLiteral("printer-resolution"), QStringLiteral("300x300dpi")}),
                 std::optional<int>(300));
        QCOMPARE(reportedResolution(QStringLiteral("label203"), {QStringLiteral("Resolution"), QStringLiteral("Fine")}), std::optional<int>());
        QCOMPARE(reportedResolution(QStringLiteral("plain"), {}), std::optional<int>(300));
        QCOMPARE(reportedResolution(QStringLiteral("nosuchqueue"), {}), std::optional<int>());

        QString error;
        QVERIFY2(m_scheduler.lpadmin({QStringLiteral("-p"), QStringLiteral("label203"), QStringLiteral("-o"),
                                      QStringLiteral("Resolution-default=300dpi")},
                                     &error),
                 qPrintable(error));
        QCOMPARE(reportedResolution(QStringLiteral("label203"), {}), std::optional<int>(300));
        QVERIFY2(m_scheduler.lpadmin({QStringLiteral("-p"), QStringLiteral("label203"), QStringLiteral("-R"),
                                      QStringLiteral("Resolution-default")},
                                     &error),
                 qPrintable(error));
        QCOMPARE(reportedResolution(QStringLiteral("label203"), {}), std::optional<int>(203));

        // A printer of the program: set to the queue, then its dialog's choice, then a file.
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(QStringLiteral("label203"));
        QCOMPARE(printer.outputFormat(), QPrinter::NativeFormat);
        QCOMPARE(deviceDotsOf(printer), printerDots(203));
        printer.printEngine()->setProperty(cupsOptionsKey, QStringList{QStringLiteral("Resolution"), QStringLiteral("300dpi")});
        QCOMPARE(deviceDotsOf(printer), printerDots(300));
        QTemporaryDir dir;
        printer.setOutputFileName(dir.filePath(QStringLiteral("x.pdf")));
        QCOMPARE(reportedResolution(printer), std::optional<int>());
        QCOMPARE(deviceDotsOf(printer), pdfDots());
    }

    // The shared printer on the 203-dpi queue: the preview lays the labels on its dots and warns
    // by them (a code of thirteen characters needs more than two dots at 203 dpi over five
    // columns); its print sends the queue a job whose labels read at 203 dpi; a PDF saved from the
    // same preview lays them on a PDF file's dots, which leave the same code without bars: the
    // same text is not told again.
    void printsOnTheQueuesDots()
    {
        QPrinter& printer = sharedPrinter();
        printer.setPrinterName(QStringLiteral("label203"));
        QCOMPARE(printer.outputFormat(), QPrinter::NativeFormat);
        const QStringList codes = {QStringLiteral("AB-0001234567"), QStringLiteral("12"), QStringLiteral("345"), QStringLiteral("X9")};
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("labels.pdf"));
        MessageScript messages;
        messages.expect(QStringLiteral("Figyelem:"), tooNarrowText); // the preview, on the queue's dots
        ModalScript modal;
        QList<PrintedLabel> previewed;
        std::optional<DeviceDots> printedOn, savedOn;
        modal.expect(QStringLiteral("frxReport1"), [&](QDialog* d) {
            auto* preview = qobject_cast<PreviewWindow*>(d);
            previewed = printedLabels(preview->document(), 0);
            QVERIFY(preview->print());
            printedOn = preview->document().deviceDots();
            QVERIFY(preview->saveAsPdf(pdf));
            savedOn = preview->document().deviceDots();
            d->reject();
        });
        modal.expect(QStringLiteral("PrintDialog"), [](QDialog* d) { QMetaObject::invokeMethod(d, "accept"); });
        TForm129 holder;
        QVERIFY(holder.PrintLabelSheet(fiveColumns, rowsOf(codeRows(codes)), nullptr));
        VEM_VERIFY_SCRIPT(messages);
        VEM_VERIFY_SCRIPT(modal);
        QCOMPARE(printedOn, std::optional<DeviceDots>(printerDots(203)));
        QCOMPARE(savedOn, std::optional<DeviceDots>(pdfDots()));

        // Previewed as the queue prints: the long code as its text, every bar on its dots.
        QCOMPARE(previewed.size(), 4);
        QVERIFY(!previewed[0].bars);
        const double dot = 25.4 / 203;
        for (const PrintedLabel& label : previewed.mid(1)) {
            QVERIFY(label.bars);
            for (const QRectF& bar : *label.bars)
                QVERIFY2(std::abs(bar.left() / dot - std::round(bar.left() / dot)) < 1e-6
                             && std::abs(bar.width() / dot - std::round(bar.width() / dot)) < 1e-6,
                         qPrintable(QStringLiteral("%1: a bar from dot %2, %3 dots wide").arg(label.text).arg(bar.left() / dot).arg(bar.width() / dot)));
        }

        // The job as the queue received it, read at the queue's resolution.
        QDeadlineTimer deadline(120000);
        while (m_scheduler.jobsPending() && !deadline.hasExpired())
            QTest::qWait(100);
        QVERIFY2(QFile::exists(m_scheduler.jobFile()), qPrintable(m_scheduler.errorLog()));
        const QString png = rasterizedPdf(m_scheduler.jobFile(), dir, 203);
        QVERIFY(!png.isEmpty());
        QStringList read;
        for (const Decoded& decoded : zbarRead(png)) {
            QCOMPARE(decoded.type, QStringLiteral("CODE-128"));
            read << decoded.data;
        }
        read.sort();
        QCOMPARE(read, (QStringList{QStringLiteral("12"), QStringLiteral("345"), QStringLiteral("X9")}));
    }

    // One box per output, before it is made, for the device it goes to. The preview on the
    // 203-dpi queue names the code it prints as text. A print to the 300-dpi queue, where every
    // code has bars, says so and asks: "Nem" goes back to the preview as it was, nothing printed;
    // "Igen" prints. A PDF then leaves the code without bars again, and asks so; a second PDF and a
    // print to the 203-dpi queue lay the labels as the preview now shows them: no box.
    void oneBoxPerOutput()
    {
        QPrinter& printer = sharedPrinter();
        printer.setPrinterName(QStringLiteral("label203"));
        const QStringList codes = {QStringLiteral("AB-0001234567"), QStringLiteral("12"), QStringLiteral("345")};
        const QString question = QStringLiteral("Az etikettek így másképp készülnek el, mint a nyomtatási képen:\n\n%1\n\n"
                                                "Elkészítsük így ?");
        const QString allBars = question.arg(QStringLiteral("Minden kód vonalkóddal nyomtatódik !"));
        QTemporaryDir dir;
        MessageScript messages;
        messages.expect(QStringLiteral("Figyelem:"), tooNarrowText);
        messages.expect(QStringLiteral("Figyelem:"), allBars, vem::ui::Answer::No);
        messages.expect(QStringLiteral("Figyelem:"), allBars, vem::ui::Answer::Yes);
        messages.expect(QStringLiteral("Figyelem:"), question.arg(tooNarrowText), vem::ui::Answer::Yes);
        ModalScript modal;
        QList<std::optional<DeviceDots>> dots;
        QList<bool> made;
        modal.expect(QStringLiteral("frxReport1"), [&](QDialog* d) {
            auto* preview = qobject_cast<PreviewWindow*>(d);
            const auto step = [&](bool done) {
                made << done;
                dots << preview->document().deviceDots();
            };
            printer.setPrinterName(QStringLiteral("plain"));
            step(preview->print()); // "Nem"
            QVERIFY(!printedLabels(preview->document(), 0).first().bars); // shown as before
            step(preview->print()); // "Igen"
            QVERIFY(printedLabels(preview->document(), 0).first().bars);
            step(preview->saveAsPdf(dir.filePath(QStringLiteral("first.pdf"))));
            step(preview->saveAsPdf(dir.filePath(QStringLiteral("second.pdf"))));
            printer.setPrinterName(QStringLiteral("label203"));
            step(preview->print());
            d->reject();
        });
        for (int i = 0; i < 3; ++i)
            modal.expect(QStringLiteral("PrintDialog"), [](QDialog* d) { QMetaObject::invokeMethod(d, "accept"); });
        TForm129 holder;
        QVERIFY(holder.PrintLabelSheet(fiveColumns, rowsOf(codeRows(codes)), nullptr));
        VEM_VERIFY_SCRIPT(messages);
        VEM_VERIFY_SCRIPT(modal);
        QCOMPARE(made, (QList<bool>{false, true, true, true, true}));
        // None told after "Nem": still those the preview was made on.
        QCOMPARE(dots, (QList<std::optional<DeviceDots>>{std::nullopt, printerDots(300), pdfDots(), pdfDots(), printerDots(203)}));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("first.pdf"))) && QFile::exists(dir.filePath(QStringLiteral("second.pdf"))));
    }

private:
    Scheduler m_scheduler;
};

QTEST_MAIN(LabelPrinterTest)
#include "label_printer_test.moc"
