// Golden captures of report layouts.
#include "tests/support/report_golden.h"

#include "platform/report/capture.h"
#include "platform/report/document.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vem::test {

QDateTime goldenPrintTime()
{
    return QDateTime(QDate(2024, 3, 15), QTime(14, 5));
}

QString testSourcePath(const QString& relative)
{
    return QStringLiteral(VEMSOR_SOURCE_DIR "/tests/") + relative;
}

QString goldenCapture(const vem::report::Layout& layout)
{
    vem::report::DocumentOptions options;
    options.printTime = goldenPrintTime();
    vem::report::Document document(layout, options);
    return vem::report::formatCapture(vem::report::captureTexts(document));
}

bool matchesGolden(const QString& actual, const QString& path, QString* why)
{
    const QString file = QFileInfo(path).isAbsolute() ? path : testSourcePath(path);
    if (qEnvironmentVariableIntValue("VEMSOR_UPDATE_GOLDEN") == 1) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            *why = QStringLiteral("cannot write %1").arg(file);
            return false;
        }
        out.write(actual.toUtf8());
        return true;
    }
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("no golden file %1 (run with VEMSOR_UPDATE_GOLDEN=1 to write it)").arg(file);
        return false;
    }
    const QString expected = QString::fromUtf8(in.readAll());
    if (expected == actual)
        return true;
    const QStringList e = expected.split(u'\n');
    const QStringList a = actual.split(u'\n');
    for (qsizetype i = 0; i < std::max(e.size(), a.size()); ++i) {
        const QString el = i < e.size() ? e[i] : QStringLiteral("<end>");
        const QString al = i < a.size() ? a[i] : QStringLiteral("<end>");
        if (el != al) {
            *why = QStringLiteral("%1 differs at line %2:\n   expected: %3\n   actual:   %4").arg(file).arg(i + 1).arg(el, al);
            return false;
        }
    }
    *why = QStringLiteral("%1 differs").arg(file);
    return false;
}

} // namespace vem::test
