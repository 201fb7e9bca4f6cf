// Screens of a workstation's sizes for tests run on the offscreen platform.
#include "tests/support/offscreen_screens.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace vem::test {

bool useOffscreenScreens(const QTemporaryDir& dir, const QList<QRect>& screens)
{
    // On any other platform, the environment is left alone and true is returned, so callers need
    // not check the platform themselves.
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
        return true;
    QJsonArray described;
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const QRect& s = screens[i];
        // Each rectangle becomes one screen entry, named screen0, screen1 and so on in list order,
        // at 96 logical dpi.
        described.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("screen%1").arg(i)},
                                     {QStringLiteral("x"), s.x()},
                                     {QStringLiteral("y"), s.y()},
                                     {QStringLiteral("width"), s.width()},
                                     {QStringLiteral("height"), s.height()},
                                     {QStringLiteral("logicalDpi"), 96}});
    }
    const QString path = dir.filePath(QStringLiteral("screens.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(QJsonObject{{QStringLiteral("screens"), described}}).toJson());
    file.close();
    // The platform reads this variable when the application is constructed, so only applications
    // made afterwards see these screens; the file lives in `dir`, which must outlive the
    // application.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + path.toLocal8Bit());
    return true;
}

} // namespace vem::test
