// Screens of a workstation's sizes for tests run on the offscreen platform, whose one screen is
// otherwise 800 x 800.
#pragma once

#include <QList>
#include <QRect>

class QTemporaryDir;

namespace vem::test {

//! Where QT_QPA_PLATFORM is "offscreen", has the application made after this call show
//! `screens` (the first the primary): described in a file of `dir`, which is to live as long as
//! the application. Elsewhere (a real display) nothing changes. False when the file cannot be
//! written.
bool useOffscreenScreens(const QTemporaryDir& dir, const QList<QRect>& screens);

} // namespace vem::test
