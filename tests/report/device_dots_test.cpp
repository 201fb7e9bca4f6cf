// The dots of the devices labels go to: a printer's resolution as CUPS writes it, taken only
// within what printers have, and a print system that takes the question and never answers.
#include "platform/report/device_dots.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace vem::report;

namespace {

//! A print system's socket that takes every connection and never says a word.
class SilentSocket {
public:
    explicit SilentSocket(const QString& path)
    {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = path.toLocal8Bit();
        if (m_fd < 0 || name.size() >= qsizetype(sizeof(address.sun_path)))
            return;
        memcpy(address.sun_path, name.constData(), size_t(name.size()));
        m_listening = ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 && ::listen(m_fd, 16) == 0
                      && ::fcntl(m_fd, F_SETFL, O_NONBLOCK) == 0;
    }
    ~SilentSocket()
    {
        for (int c : m_taken)
            ::close(c);
        if (m_fd >= 0)
            ::close(m_fd);
    }
    SilentSocket(const SilentSocket&) = delete;
    SilentSocket& operator=(const SilentSocket&) = delete;

    bool listening() const { return m_listening; }
    //! The connections made so far (taken here, and kept open, unanswered).
    int connections()
    {
        for (int c; (c = ::accept(m_fd, nullptr, nullptr)) >= 0;)
            m_taken << c;
        return int(m_taken.size());
    }

private:
    int m_fd = -1;
    bool m_listening = false;
    QList<int> m_taken;
};

} // namespace

class DeviceDotsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Dots to the inch across, per inch or per centimetre; none outside 72 to 4,800 dpi (a figure
    // of any length, converted or not, never overflows into one), nor for a named quality.
    void resolutionTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("dpi"); // 0: none
        QTest::newRow("label printer") << "203dpi" << 203;
        QTest::newRow("across by down") << "300x600dpi" << 300;
        QTest::newRow("blanks, capitals") << " 600 DPI " << 600;
        QTest::newRow("per cm") << "80dpcm" << 203;
        QTest::newRow("least") << "72dpi" << 72;
        QTest::newRow("most") << "4800dpi" << 4800;
        QTest::newRow("most per cm") << "1889dpcm" << 4798;
        QTest::newRow("under the least") << "71dpi" << 0;
        QTest::newRow("under the least per cm") << "28dpcm" << 0;
        QTest::newRow("over the most") << "4801dpi" << 0;
        QTest::newRow("over the most per cm") << "1890dpcm" << 0;
        QTest::newRow("largest int") << "2147483647dpi" << 0;
        QTest::newRow("would overflow per cm") << "1000000000dpcm" << 0;
        QTest::newRow("more digits than a number") << "123456789012345678901234567890dpi" << 0;
        QTest::newRow("zero") << "0dpi" << 0;
        QTest::newRow("negative") << "-300dpi" << 0;
        QTest::newRow("no unit") << "300" << 0;
        QTest::newRow("named quality") << "Fine" << 0;
    }
    void resolutionTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, dpi);
        QCOMPARE(parsedResolution(text), dpi ? std::optional<int>(dpi) : std::nullopt);
        // Chosen for a job, the same figure decides without asking the print system.
        QCOMPARE(reportedResolution(QStringLiteral("label"), {QStringLiteral("Resolution"), text}),
                 dpi ? std::optional<int>(dpi) : std::nullopt);
    }

    // A scheduler that takes the question and never answers: no resolution (the labels go on a
    // PDF file's dots) once the bounded wait is over, long before CUPS's own timeout; asked again
    // meanwhile, the question still open is waited on again, not put a second time.
    void silentScheduler()
    {
        QTemporaryDir dir(QStringLiteral("/tmp/vemcups-XXXXXX")); // short: a socket's path is
        const QString path = dir.filePath(QStringLiteral("silent.sock"));
        SilentSocket silent(path);
        QVERIFY(silent.listening());
        qputenv("CUPS_SERVER", path.toLocal8Bit());
        QElapsedTimer waited;
        waited.start();
        QCOMPARE(reportedResolution(QStringLiteral("label203"), {}), std::optional<int>());
        const qint64 first = waited.restart();
        QCOMPARE(reportedResolution(QStringLiteral("label203"), {}), std::optional<int>());
        const qint64 second = waited.elapsed();
        // libcups alone waits minutes here (183 s measured).
        QVERIFY2(first < 3 * printSystemWaitMs && second < 3 * printSystemWaitMs,
                 qPrintable(QStringLiteral("%1 ms and %2 ms").arg(first).arg(second)));
        QCOMPARE(silent.connections(), 1);
    }
};

QTEST_MAIN(DeviceDotsTest)
#include "device_dots_test.moc"
