// Painting while the event loop waits: what a long handler changed is on the screen before it
// returns, a scrolled log included, and no input is taken meanwhile.
#include "platform/forms/paint_now.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

namespace {

// The window as the screen shows it now, and as it would be painted afresh.
QImage onScreen(QWidget& window)
{
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}
QImage afresh(QWidget& window)
{
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class PaintNowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void changesAreOnTheScreenBeforeTheEventLoopRuns()
    {
        QWidget window;
        auto* count = new QLabel(QStringLiteral("0"), &window);
        auto* log = new QPlainTextEdit(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(count);
        layout->addWidget(log);
        window.resize(300, 200);
        for (int i = 0; i < 40; ++i)
            log->appendPlainText(QStringLiteral("sor %1").arg(i));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        QCOMPARE(onScreen(window), afresh(window));

        // A key waiting in the queue, as a reader's next code does.
        QCoreApplication::postEvent(log, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
        count->setText(QStringLiteral("1"));
        log->appendPlainText(QStringLiteral("új sor"));
        QVERIFY(onScreen(window) != afresh(window));
        vem::forms::paintNow(log);
        QCOMPARE(onScreen(window), afresh(window));
        QVERIFY(!log->toPlainText().endsWith(u'a'));
    }

    // A burst of changes is painted at the pacer's pace: at once after a pause, not again within
    // the interval (the change waits), at once when the interval has passed, and by the event
    // loop at the latest.
    void pacedPaintsAtMostOncePerInterval()
    {
        QWidget window;
        auto* count = new QLabel(QStringLiteral("0"), &window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(count);
        window.resize(200, 60);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();

        vem::forms::PaintPacer pacer(1000);
        count->setText(QStringLiteral("1"));
        pacer.paint(count);
        QCOMPARE(onScreen(window), afresh(window));
        count->setText(QStringLiteral("2"));
        pacer.paint(count);
        QVERIFY(onScreen(window) != afresh(window));
        QTest::qSleep(1100);
        count->setText(QStringLiteral("3"));
        pacer.paint(count);
        QCOMPARE(onScreen(window), afresh(window));
        count->setText(QStringLiteral("4"));
        pacer.paint(count);
        QVERIFY(onScreen(window) != afresh(window));
        QCoreApplication::processEvents();
        QCOMPARE(onScreen(window), afresh(window));
    }
};

QTEST_MAIN(PaintNowTest)
#include "paint_now_test.moc"
