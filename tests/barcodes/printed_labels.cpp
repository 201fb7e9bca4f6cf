// Fixtures of the label tests.
#include "tests/barcodes/printed_labels.h"

#include "platform/report/output.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <random>

namespace vem::test {

using namespace vem::report;
using vem::labels::Symbology;

// The aggregate is filled in its declared order, so length goes in before width even though
// callers pass width first, and the one margin is given four times, to every side.
vem::barcodes::LabelSheet sheetOf(int width, int length, int margin, int columns, int label, Symbology s)
{
    return vem::barcodes::LabelSheet{length, width, margin, margin, margin, margin, columns, label, s};
}

// Every row's MEGN is an empty string, so each row holds nothing but its code in VKOD.
MemoryRows codeRows(const QStringList& codes)
{
    MemoryRows rows({QStringLiteral("MEGN"), QStringLiteral("VKOD")});
    for (const QString& code : codes)
        rows.add({QString(), code});
    return rows;
}

// The same seed always gives the same list, because std::mt19937 is fully determined by its seed.
// Each draw falls in the closed range shown and is left-padded with zeros to ten digits, so a draw
// of 42 becomes "0000000042".
QStringList seriesCodes(int count, unsigned seed)
{
    std::mt19937 generator(seed);
    std::uniform_int_distribution<qint64> draw(0, 1410065406);
    QStringList codes;
    for (int i = 0; i < count; ++i)
        codes << QStringLiteral("%1").arg(draw(generator), 10, 10, QLatin1Char('0'));
    return codes;
}

// The template is set up for the sheet and the dots before the MasterData1 band gets its rows. The
// document is then built from the report with both already in place.
std::unique_ptr<Document> labels(vem::barcodes::TForm129& holder, const vem::barcodes::LabelSheet& sheet,
                                 const QStringList& codes, const DeviceDots& dots)
{
    holder.setUp(sheet, dots);
    holder.frxReport1().band(u"MasterData1")->setData(rowsOf(codeRows(codes)));
    return std::make_unique<Document>(holder.frxReport1());
}

// The rectangle starts empty and is widened by each bar in turn, so it is still empty when the
// label printed as text alone.
QRectF PrintedLabel::barsExtent() const
{
    QRectF all;
    if (bars)
        for (const QRectF& bar : *bars)
            all |= bar;
    return all;
}

// Only BarCode1's items are looked at; any other element on the page is passed over.
QList<PrintedLabel> printedLabels(Document& document, int index)
{
    QList<PrintedLabel> found;
    std::optional<std::vector<QRectF>> bars;
    for (const Primitive& p : document.page(index)->items) {
        // The latest bars are held until the next BarCode1 text arrives, and that text takes them
        // as its own.
        if (const auto* b = std::get_if<BarsItem>(&p); b && b->origin.element == u"BarCode1")
            bars = b->bars;
        // The text comes after the bars of its label.
        if (const auto* t = std::get_if<TextItem>(&p); t && t->origin.element == u"BarCode1") {
            found << PrintedLabel{t->text, t->rect, bars};
            // The held bars are dropped once a label has taken them. A later text with no bars of
            // its own therefore gets an empty optional instead of the previous label's bars.
            bars.reset();
        }
    }
    return found;
}

QString rasterizedFirstPage(Document& document, const QTemporaryDir& dir, int dpi, const QString& shot, const QRectF& crop)
{
    const QString pdf = dir.filePath(QStringLiteral("labels.pdf"));
    QString error;
    // When the PDF cannot be written, the error is logged and the empty path tells the caller the
    // step failed.
    if (!writePdf(document, pdf, &error)) {
        qWarning("%s", qPrintable(error));
        return {};
    }
    // The PDF is copied aside only when the variable names a folder. QFile::copy does not
    // overwrite, so a shot that is already there stays as it was.
    if (const QString shots = qEnvironmentVariable("VEMSOR_LAYOUT_SHOTS"); !shots.isEmpty())
        QFile::copy(pdf, QDir(shots).filePath(shot));
    return rasterizedPdf(pdf, dir, dpi, crop);
}

QString rasterizedPdf(const QString& pdf, const QTemporaryDir& dir, int dpi, const QRectF& crop)
{
    // The flags ask for gray PNG output of page 1 only, written as one file with no page suffix,
    // so the output is `page.png` in `dir`.
    QStringList arguments{QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), QStringLiteral("-png"),
                          QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1")};
    if (!crop.isEmpty()) {
        // The crop is given in millimetres and turned into pixels here. At 300 dpi one millimetre
        // is about 11.81 px, so a 10 mm offset becomes -x 118.
        const double px = dpi / 25.4;
        arguments << QStringLiteral("-x") << QString::number(qRound(crop.left() * px)) << QStringLiteral("-y")
                  << QString::number(qRound(crop.top() * px)) << QStringLiteral("-W")
                  << QString::number(qRound(crop.width() * px)) << QStringLiteral("-H")
                  << QString::number(qRound(crop.height() * px));
    }
    arguments << pdf << dir.filePath(QStringLiteral("page"));
    QProcess raster;
    raster.start(QStringLiteral("pdftoppm"), arguments);
    // A timeout of sixty seconds or a nonzero exit yields an empty path, just as a failed write
    // does.
    if (!raster.waitForFinished(60000) || raster.exitCode() != 0)
        return {};
    return dir.filePath(QStringLiteral("page.png"));
}

QList<Decoded> zbarRead(const QString& png)
{
    QProcess p;
    // The exit status is never checked. Whatever zbarimg printed before it ended or timed out is
    // parsed, so a failed run gives an empty list.
    p.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--xml"), QStringLiteral("-Scodabar.enable"), png});
    p.waitForFinished(30000);
    const QString xml = QString::fromUtf8(p.readAllStandardOutput());
    QList<Decoded> found;
    static const QRegularExpression symbol(
        QStringLiteral("<symbol type='([^']*)'([^>]*)>.*?<data><!\\[CDATA\\[(.*?)\\]\\]></data>"),
        QRegularExpression::DotMatchesEverythingOption);
    // Capture 1 is the symbol type, capture 2 the rest of the symbol's attributes, and capture 3
    // the data inside CDATA. The modifiers are picked out of capture 2 and left empty when the
    // symbol has none.
    for (auto it = symbol.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        static const QRegularExpression modifiers(QStringLiteral("modifiers='([^']*)'"));
        found << Decoded{m.captured(1), m.captured(3), modifiers.match(m.captured(2)).captured(1), m.captured(0)};
    }
    return found;
}

// One row of the picture as runs of dark and light, from the first dark pixel, in pixels; the
// start (6 elements) and stop (5) left aside, each digit 3 bars and 2 spaces of which 2 are wide,
// and a narrow gap.
QString matrix2of5Read(const QImage& image)
{
    // The row read is one third of the way down the picture.
    const int y = image.height() / 3;
    QList<int> runs;
    bool dark = false;
    int run = 0;
    bool started = false;
    // Light pixels before the first dark one are skipped, so the run list always begins with a
    // dark run.
    for (int x = 0; x < image.width(); ++x) {
        const bool d = qGray(image.pixel(x, y)) < 128;
        if (!started) {
            if (!d)
                continue;
            started = true;
            dark = true;
        }
        if (d == dark) {
            ++run;
        } else {
            runs << run;
            run = 1;
            dark = d;
        }
    }
    // A dark run at the right edge is added here. A trailing light run (the quiet zone) is never
    // added, because runs are pushed only when the colour changes.
    if (dark)
        runs << run;
    // Fewer than 11 runs cannot hold even the start and stop.
    if (runs.size() < 11)
        return QStringLiteral("no bars");
    // The narrowest run is taken as the width of one narrow element.
    const int narrow = *std::min_element(runs.begin(), runs.end());
    static const QStringList table = {QStringLiteral("NNWWN"), QStringLiteral("WNNNW"), QStringLiteral("NWNNW"),
                                      QStringLiteral("WWNNN"), QStringLiteral("NNWNW"), QStringLiteral("WNWNN"),
                                      QStringLiteral("NWWNN"), QStringLiteral("NNNWW"), QStringLiteral("WNNWN"),
                                      QStringLiteral("NWNWN")};
    QString digits;
    // Each digit takes six runs: five read elements and the narrow gap. With 41 runs the body is
    // 41 - 11 = 30, which is five digits; a body that is not a multiple of six is reported along
    // with the run count.
    const int body = int(runs.size()) - 6 - 5;
    if (body % 6 != 0)
        return QStringLiteral("bad element count %1").arg(runs.size());
    for (int i = 6; i < 6 + body; i += 6) {
        QString pattern;
        for (int k = 0; k < 5; ++k)
            pattern += runs[i + k] >= 1.7 * narrow ? QLatin1Char('W') : QLatin1Char('N');
        // The digit is the index of the pattern in the table, and a pattern not found there
        // becomes "?".
        const qsizetype digit = table.indexOf(pattern);
        digits += digit < 0 ? QStringLiteral("?") : QString::number(digit);
    }
    return digits;
}

// The list is taken by value, so the caller's list stays unchanged.
QStringList readAs(Symbology symbology, QStringList codes)
{
    // Codabar codes get "A" added at both ends, as the reader returns them. All codes are then
    // sorted so they can be compared with a reader's output in any order.
    if (symbology == Symbology::Codabar)
        for (QString& c : codes)
            c = u'A' + c + u'A';
    std::sort(codes.begin(), codes.end());
    return codes;
}

} // namespace vem::test
