// Golden captures of report layouts: a layout's text capture compared with a file checked in
// beside its test. VEMSOR_UPDATE_GOLDEN=1 writes the files anew instead of comparing.
#pragma once

#include "platform/report/document.h"
#include "platform/report/layout.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTest>

namespace vem::test {

//! The print time golden captures are made with, so their footers do not change by the day.
QDateTime goldenPrintTime();

//! A path below the source tree's tests/ folder ("movements/golden/receipt_document.txt").
QString testSourcePath(const QString& relative);

//! The capture of every page of `layout` (data and texts as they are now) at goldenPrintTime().
//! Fails the running test when a text does not fit (textFitFindings), so every layout that has a
//! golden capture is checked with the sample values its test prints.
QString goldenCapture(const vem::report::Layout& layout);

//! The texts of the produced pages that do not fit, one line each: a line whose last glyph its
//! box cuts (a page holds the characters that show, so the cut one is the last), or a line whose
//! ink runs into another element's text on the same page. Each line is measured at its
//! element's font as the pages print it.
QStringList textFitFindings(vem::report::Document& document);

//! True when `actual` equals the file `path` (a path below tests/, or absolute). A missing file
//! is a failure, never a pass. With VEMSOR_UPDATE_GOLDEN=1 the file is written from `actual`
//! and the comparison passes. Otherwise `why` names the first line that differs.
bool matchesGolden(const QString& actual, const QString& path, QString* why);

} // namespace vem::test

//! Compares a capture text with its golden file, failing with the first difference.
#define VEM_COMPARE_GOLDEN(actual, path)                                                         \
    do {                                                                                         \
        QString vemGoldenWhy_;                                                                   \
        QVERIFY2(vem::test::matchesGolden((actual), (path), &vemGoldenWhy_), qPrintable(vemGoldenWhy_)); \
    } while (false)
