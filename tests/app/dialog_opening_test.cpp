// Every dialog built so far opens centred on the screen and runs its show handler when it is
// opened, not when it comes back from being minimised: what the user typed meanwhile stays.
#include "tests/masterdata/masterdata_fixture.h"
#include "tests/support/dialog_script.h"

#include "platform/forms/db_edit.h"
#include "platform/forms/db_memo.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/form_dialog.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>
#include <optional>

using namespace vem::test;

namespace {

// The dialog's own inputs that take typing now; data-aware controls would edit a table row.
QList<QWidget*> typableInputs(QDialog* dialog)
{
    QList<QWidget*> out;
    for (QLineEdit* e : dialog->findChildren<QLineEdit*>())
        if (e->isVisible() && e->isEnabled() && !e->isReadOnly() && !qobject_cast<vem::forms::DbEdit*>(e))
            out << e;
    for (QPlainTextEdit* m : dialog->findChildren<QPlainTextEdit*>())
        if (m->isVisible() && m->isEnabled() && !m->isReadOnly() && !qobject_cast<vem::forms::DbMemo*>(m))
            out << m;
    return out;
}

QString textOf(QWidget* input)
{
    if (auto* e = qobject_cast<QLineEdit*>(input))
        return e->text();
    return static_cast<QPlainTextEdit*>(input)->toPlainText();
}

// Dialogs that, opened with nothing chosen before them, refuse at every opening (the reversals
// find no product of an empty name).
const QHash<QString, QString> refusalAtOpening = {
    {QStringLiteral("Form37"), QStringLiteral("Nem találhatók a kiválasztott termék adatai !!!")},
    {QStringLiteral("Form39"), QStringLiteral("Nem találhatók a temék adatai, ezért a sztornózás nem hajtható végre !!!")},
};

} // namespace

class DialogOpeningTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void restoringKeepsTypedInputAndReopeningRunsTheShowHandler()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Vemsor (RNEV, VEMZKOD) VALUES ('Alsó', 'A')"));
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN) VALUES ('Csavar')"));
        // Limits, so that the stock-level views open on a product rather than with a notice.
        VEM_EXEC(db, QStringLiteral("UPDATE Termek SET MINKESZL = 5, OKESZL = 5"));
        RunningApp running(*db);
        running.data().workstation().setCurrentWarehouse(QStringLiteral("A"), QStringLiteral("Alsó"));
        running.data().tbl_Vemsor->first();

        int dialogs = 0;
        int typed = 0;
        for (QObject* object : running.app.registry().objects()) {
            auto* dialog = qobject_cast<QDialog*>(object);
            if (!dialog)
                continue;
            const QString name = dialog->objectName();
            auto* form = qobject_cast<vem::ui::FormDialog*>(dialog);
            QVERIFY2(form, qPrintable(name + QStringLiteral(" is not a FormDialog")));
            ++dialogs;
            std::optional<MessageScript> refusals;
            if (refusalAtOpening.contains(name)) {
                refusals.emplace();
                for (int opening = 0; opening < 3; ++opening)
                    refusals->expect(QStringLiteral("Hiba történt:"), refusalAtOpening.value(name));
            }
            QSignalSpy opened(form, &vem::ui::FormDialog::opened);
            form->move(0, 0); // wherever it was left, it opens in the middle of the screen
            form->show();
            QCoreApplication::processEvents();
            QVERIFY2(opened.count() == 1, qPrintable(name));
            const QPoint middle = form->screen()->availableGeometry().center();
            // Within the window frame's margins, which are not known before the first show.
            QVERIFY2((form->frameGeometry().center() - middle).manhattanLength() <= 10,
                     qPrintable(QStringLiteral("%1 opens at %2,%3").arg(name).arg(form->x()).arg(form->y())));

            QList<std::pair<QWidget*, QString>> inputs;
            for (QWidget* input : typableInputs(form)) {
                QTest::keyClicks(input, QStringLiteral("12"));
                inputs.append({input, textOf(input)});
            }
            typed += int(inputs.size());

            form->showMinimized();
            QCoreApplication::processEvents();
            QVERIFY2(form->isMinimized(), qPrintable(name));
            form->showNormal();
            QCoreApplication::processEvents();
            QVERIFY2(!form->isMinimized() && form->isVisible(), qPrintable(name));
            QVERIFY2(opened.count() == 1, qPrintable(name + QStringLiteral(": the show handler ran on the restore")));
            for (const auto& [input, text] : inputs)
                QVERIFY2(textOf(input) == text,
                         qPrintable(QStringLiteral("%1.%2: \"%3\" after the restore, \"%4\" typed")
                                        .arg(name, input->objectName(), textOf(input), text)));

            // Closed and shown again, it is opened again; also when it was closed while minimised.
            form->close();
            QCoreApplication::processEvents();
            QVERIFY2(!form->isOpen(), qPrintable(name));
            form->show();
            QCoreApplication::processEvents();
            QVERIFY2(opened.count() == 2, qPrintable(name));
            form->showMinimized();
            QCoreApplication::processEvents();
            form->close();
            QCoreApplication::processEvents();
            form->showNormal();
            QCoreApplication::processEvents();
            QVERIFY2(opened.count() == 3, qPrintable(name));
            form->close();
            QCoreApplication::processEvents();
            if (refusals)
                VEM_VERIFY_SCRIPT(*refusals);
        }
        QVERIFY(dialogs > 10);
        QVERIFY(typed > 20);
    }
};

int main(int argc, char** argv)
{
    vem::ui::GuardedApplication app(argc, argv);
    vem::test::failOnUnscriptedDialogs();
    DialogOpeningTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "dialog_opening_test.moc"
