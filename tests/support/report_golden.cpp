// Golden captures of report layouts.
#include "tests/support/report_golden.h"

#include "platform/report/capture.h"
#include "platform/report/document.h"
#include "platform/report/page.h"
#include "platform/report/text_metrics.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <algorithm>

namespace vem::test {

// Fixed, so that the time printed on every capture is the same on each run; goldenCapture passes
// it to the document through its options.
QDateTime goldenPrintTime()
{
    return QDateTime(QDate(2024, 3, 15), QTime(14, 5));
}

QString testSourcePath(const QString& relative)
{
    // VEMSOR_SOURCE_DIR is joined to the literal at compile time, so
    // "movements/golden/receipt_document.txt" names that file under the source tree's tests
    // folder, wherever the test binary runs.
    return QStringLiteral(VEMSOR_SOURCE_DIR "/tests/") + relative;
}

QString goldenCapture(const vem::report::Layout& layout)
{
    vem::report::DocumentOptions options;
    options.printTime = goldenPrintTime();
    vem::report::Document document(layout, options);
    // The fit check runs on the same document that is captured, so it sees the pages with this
    // layout's sample values and the fixed print time.
    const QStringList unfit = textFitFindings(document);
    // qFail marks the running test failed but does not return from it, so the capture below is
    // still made and handed back to the caller.
    if (!unfit.isEmpty())
        QTest::qFail(qPrintable(QStringLiteral("%1: texts that do not fit:\n  %2").arg(layout.name(), unfit.join(QStringLiteral("\n  ")))),
                     __FILE__, __LINE__);
    return vem::report::formatCapture(vem::report::captureTexts(document));
}

namespace {

// The ink of one printed line, one line high: as wide as the layout measures it, less the blank
// side bearings of its first and last glyph ("l" ends before its advance does). An italic
// glyph's slant past its advance is not counted: the layout's own measure ignores it too.
struct Ink {
    QString element;
    QRectF rect;
};

// Returns the run's ink box in the layout's units, the millimetres the findings report, with its
// top at the baseline less the ascent and one line high, the same height for every run of a style.
QRectF inkOf(const vem::report::TextRun& run, const vem::report::TextStyle& style)
{
    const vem::report::TextMetrics& m = vem::report::TextMetrics::of(style);
    const double width = m.width(run.text);
    // Bearings from a large unhinted copy of the font: at print size they round to pixels.
    QFont large = vem::report::fontFor(style);
    large.setPointSizeF(large.pointSizeF() * 20.0);
    large.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF fm(large);
    const double advance = fm.horizontalAdvance(run.text);
    // Scales the large font's units to the layout's measured width. Example: a width of 12 mm over
    // an advance of 240 units gives 0.05 mm per unit, so a left bearing of 4 units is 0.2 mm. A
    // zero advance gives 0, so no bearing is subtracted.
    const double mmPerUnit = advance > 0 ? width / advance : 0.0;
    // Negative bearings, where a glyph reaches past its origin, are clamped to zero, so the ink is
    // never wider than the layout's measure.
    const double leftBlank = std::max(0.0, fm.leftBearing(run.text.front()) * mmPerUnit);
    const double rightBlank = std::max(0.0, fm.rightBearing(run.text.back()) * mmPerUnit);
    return QRectF(run.baseline.x() + leftBlank, run.baseline.y() - m.ascent(), std::max(0.0, width - leftBlank - rightBlank),
                  m.lineHeight());
}

// Cuts left as the layouts give them.
const struct {
    const char* element;
    const char* text;
    const char* why;
} knownCuts[] = {
    {"QRLabel3", ". oldal", "the page footer's box is 9.0 mm as it stands; the last glyph's edge is clipped by 0.2 mm"},
};

bool knownCut(const QString& element, const QString& text)
{
    // A cut is excused only when both the element name and the whole run text match an entry; the
    // same text in another element is still reported.
    return std::any_of(std::begin(knownCuts), std::end(knownCuts),
                       [&](const auto& k) { return element == QLatin1String(k.element) && text == QString::fromUtf8(k.text); });
}

// A rule drawn with a character ("-----") is meant to run to its box's edge and be cut there.
bool isRule(const QString& text)
{
    // Needs more than three characters, all equal to the first, and not a letter or digit: "----"
    // counts, while "---" and "xxxx" do not.
    return text.size() > 3 && std::all_of(text.begin(), text.end(), [&](QChar c) { return c == text.front(); })
           && !text.front().isLetterOrNumber();
}

} // namespace

QStringList textFitFindings(vem::report::Document& document)
{
    // Below a tenth of a millimetre nothing shows on paper.
    constexpr double slack = 0.1;
    QStringList findings;
    // Pages are asked for by index until the document returns none, so a document with no pages
    // yields no findings.
    for (int i = 0;; ++i) {
        const auto page = document.page(i);
        if (!page)
            break;
        QList<Ink> inks;
        // Only text items are measured; other primitives take part in neither check.
        for (const vem::report::Primitive& p : page->items) {
            const auto* t = std::get_if<vem::report::TextItem>(&p);
            if (!t)
                continue;
            for (const vem::report::TextRun& run : t->runs) {
                const QRectF ink = inkOf(run, t->style);
                // Example: a box from 20.0 to 50.0 mm lets ink end at 50.08, but ink ending at
                // 50.2 is reported. The left edge is checked the same way.
                const bool cut = ink.left() < t->rect.left() - slack || ink.right() > t->rect.right() + slack;
                if (cut && !isRule(run.text) && !knownCut(t->origin.element, run.text))
                    findings << QStringLiteral("page %1: %2 \"%3\" is cut by its box (ink %4 to %5 mm, box %6 to %7 mm)")
                                    .arg(page->number)
                                    .arg(t->origin.element, run.text)
                                    .arg(ink.left(), 0, 'f', 1)
                                    .arg(ink.right(), 0, 'f', 1)
                                    .arg(t->rect.left(), 0, 'f', 1)
                                    .arg(t->rect.right(), 0, 'f', 1);
                // Every run's ink is kept for the overlap pass, including cut, rule and excused
                // runs.
                inks.append({t->origin.element, ink});
            }
        }
        // Each pair of runs on the page is compared once, b after a. Runs of the same element
        // never count as overlapping, so an element's own lines may touch.
        for (qsizetype a = 0; a < inks.size(); ++a)
            for (qsizetype b = a + 1; b < inks.size(); ++b) {
                if (inks[a].element == inks[b].element)
                    continue;
                const QRectF both = inks[a].rect.intersected(inks[b].rect);
                // The overlap must exceed the slack both across and down, so inks that merely
                // share an edge are not reported.
                if (both.width() > slack && both.height() > slack)
                    findings << QStringLiteral("page %1: %2 runs into %3 by %4 mm")
                                    .arg(page->number)
                                    .arg(inks[a].element, inks[b].element)
                                    .arg(both.width(), 0, 'f', 1);
            }
    }
    // Identical lines can arise, for example when several runs of one element overlap runs of
    // another by the same width; only one of each is kept.
    findings.removeDuplicates();
    return findings;
}

bool matchesGolden(const QString& actual, const QString& path, QString* why)
{
    // Relative paths are resolved below the source tree's tests folder, not the working directory.
    const QString file = QFileInfo(path).isAbsolute() ? path : testSourcePath(path);
    // In update mode the file is written from actual and the call passes without comparing, so
    // content can never fail a run with this set.
    if (qEnvironmentVariableIntValue("VEMSOR_UPDATE_GOLDEN") == 1) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        // Truncate, so a shorter capture leaves nothing of the old file behind.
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
    // The comparison is on exact text, so a trailing newline or a changed line ending counts as a
    // difference.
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
