// The warning naming the codes printed without bars or not at all, on a 1366×768 screen: with
// three full lists its text scrolls in a part of its own, its first lines and its button within
// the screen; a short message stays as it was.
#include "barcodes/label_sheet.h"
#include "platform/ui/messages.h"
#include "tests/support/dialog_script.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using vem::barcodes::TForm129;

class LabelWarningTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void threeFullListsFitTheScreen()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(1366, 768));
        TForm129::TextOnlyCodes codes;
        for (int i = 0; i < 126; ++i) {
            codes.notDrawable << QStringLiteral("A-%1").arg(i, 4, 10, QLatin1Char('0'));
            codes.tooNarrow << QStringLiteral("B-%1").arg(i, 4, 10, QLatin1Char('0'));
            codes.notPrintable << QStringLiteral("C-%1").arg(i, 4, 10, QLatin1Char('0'));
        }
        const QString warning = TForm129::textOnlyWarning(codes);
        QVERIFY(warning.count(u'\n') > 60);

        bool looked = false;
        vem::test::MessageScript script;
        script.expect(QStringLiteral("Figyelem:"), warning).whileShown([&](QMessageBox* box) {
            looked = true;
            const QRect screen = box->screen()->availableGeometry();
            QVERIFY2(screen.contains(box->frameGeometry()), qPrintable(QStringLiteral("%1 px tall").arg(box->frameGeometry().height())));
            for (QAbstractButton* button : box->buttons())
                QVERIFY(screen.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())));
            // Every list is there, the first lines in sight.
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            auto* scroll = box->findChild<QScrollArea*>(QStringLiteral("vem_msgbox_scroll"));
            QVERIFY(label && scroll);
            QCOMPARE(label->text().split(u'\n').join(u' ').simplified(), warning.split(u'\n').join(u' ').simplified());
            QCOMPARE(scroll->verticalScrollBar()->value(), 0);
            QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
            QVERIFY(label->width() <= scroll->viewport()->width());
        });
        vem::ui::ShowWarningBox(warning);
        VEM_VERIFY_SCRIPT(script);
        QVERIFY(looked);

        vem::test::MessageScript shortOne;
        shortOne.expect(QStringLiteral("Figyelem:"), QStringLiteral("Hibás a magasság adat !!!")).whileShown([](QMessageBox* box) {
            QVERIFY(!box->findChild<QScrollArea*>(QStringLiteral("vem_msgbox_scroll")));
        });
        vem::ui::ShowWarningBox(QStringLiteral("Hibás a magasság adat !!!"));
        VEM_VERIFY_SCRIPT(shortOne);
    }
};

QTEST_MAIN(LabelWarningTest)
#include "label_warning_test.moc"
