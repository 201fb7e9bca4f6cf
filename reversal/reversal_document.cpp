// The receipt and issue reversal documents: their lines, the builder, the fill and the preview.
#include "reversal/reversal_document.h"

namespace vem::reversal {

using namespace vem::report;

namespace {

// In pixels of the 96-dpi layout.
constexpr int kCaptionLeft = 8;
// Values start at 168 pixels and captions at 8, so captions get a 160-pixel column. Every caption
// and value label is kLine (17 pixels) high.
constexpr int kValueLeft = 168;
constexpr int kLine = 17;

// The same title goes to the builder in the constructor and to fillMovementDocument in the fill.
const QString documentTitle = QStringLiteral("Vemsori Sztornózási Bizonylat");

// The original lines step down 24 pixels, from 320 to 512, and the reversal heading follows 24
// pixels later at 536. The note caption is at 712 and the memo at 736, 129 pixels high. Each
// control name is looked up in ReversalDocumentData::controls when the document is filled.
const ReversalDocumentKind receiptKind{
    u"QuickReport38",
    u"Eredeti bevételezési tétel",
    {
        {u"Tétel szám:", u"Edit1", 320, 529},
        {u"Bizonylat szám:", u"Edit2", 344, 529},
        {u"Bevételezendő menny.:", u"Edit18", 368, 529, true},
        {u"Egység ár:", u"MaskEdit5", 392, 0},
        {u"Ár:", u"MaskEdit6", 416, 0},
        {u"Bevételezési bizonylat:", u"Edit3", 440, 529},
        {u"Szállító:", u"Edit4", 464, 0},
        {u"Egyéb - A:", u"Edit5", 488, 529},
        {u"Egyéb - B:", u"Edit10", 512, 529},
    },
    536,
    {
        {u"Tétel szám:", u"Edit11", 560, 0},
        {u"Sztornózandó menny.:", u"Edit19", 584, 0, true},
        {u"Sztornózási bizonylat:", u"Edit13", 608, 0},
        {u"R.-i készl. a műv. után:", u"Edit16", 632, 0, true},
        {u"Egyéb - A:", u"Edit15", 656, 0},
        {u"Egyéb - B:", u"Edit17", 680, 0},
    },
    712,
    736,
    129,
};

// The issue has seven original lines against the receipt's nine, so every later top moves up. The
// reversal heading sits at 496 and the memo at 728, 145 pixels high, which lengthens the memo.
const ReversalDocumentKind issueKind{
    u"QuickReport40",
    u"Eredeti kivételezési tétel",
    {
        {u"Tétel szám:", u"Edit1", 320, 529},
        {u"Bizonylat szám:", u"Edit2", 344, 529},
        {u"Kivételezendő menny.:", u"Edit18", 368, 529, true},
        {u"Kivételezési bizonylat:", u"Edit3", 392, 529},
        {u"Egyéb - A:", u"Edit4", 416, 529},
        {u"Egyéb - B:", u"Edit5", 440, 529},
        {u"Egyéb - C:", u"Edit10", 464, 529},
    },
    496,
    {
        {u"Tétel szám:", u"Edit11", 528, 0},
        {u"Sztornózandó menny.:", u"Edit19", 552, 0, true},
        {u"Sztornózási bizonylat:", u"Edit13", 576, 0},
        {u"R.-i készl. a műv. után:", u"Edit16", 600, 0, true},
        {u"Egyéb - A:", u"Edit14", 624, 0},
        {u"Egyéb - B:", u"Edit15", 648, 0},
        {u"Egyéb - C:", u"Edit17", 672, 0},
    },
    704,
    728,
    145,
};

// The element names of a group's lines: captions from `firstCaption`, values from `firstValue`.
struct LineNames {
    int firstCaption;
    int firstValue;
};
// With nine receipt lines, the original captions run QRLabel46..54 and the values QRLabel57..65.
// These ranges stop just short of QRLabel55 and QRLabel66, which buildRows uses for the note
// caption and the slot.
constexpr LineNames originalNames{46, 57};
// Reversal captions start at QRLabel76 and values at QRLabel84. The issue's seven lines use
// captions 76..82 and values 84..90, so a group may hold at most eight lines before the caption
// names reach QRLabel84.
constexpr LineNames reversalNames{76, 84};

QString label(int number)
{
    return QStringLiteral("QRLabel%1").arg(number);
}

Box px(int left, int top, int width, int height)
{
    return {double(left), double(top), double(width), double(height)};
}

// A bold 11 point heading with a rule of hyphens after it.
void addHeading(Band& detail, const QString& name, int left, int top, const QString& text)
{
    // The heading is 19 pixels high, against 17 for the 10-point lines, to fit the 11-point font.
    // Its text is followed by a space and 96 hyphens.
    detail.addLabel(name, px(left, top, 0, 19), text + u' ' + QString(96, u'-'), TextStyle::of(11, FontFlag::Bold));
}

void addLines(Band& detail, const QList<ReversalDocumentLine>& lines, LineNames names)
{
    // Line i gets the names firstCaption+i and firstValue+i. fillLines uses the same arithmetic,
    // so it finds the same value labels.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const ReversalDocumentLine& l = lines[i];
        // An underlined line underlines both its caption and its value.
        const FontFlags extra = l.underlined ? FontFlags(FontFlag::Underline) : FontFlags(FontFlag::Plain);
        detail.addLabel(label(names.firstCaption + int(i)), px(kCaptionLeft, l.top, 0, kLine),
                        QString::fromUtf16(l.caption), TextStyle::of(10, FontFlag::Bold | extra));
        // Values start empty and get their text only from fillLines.
        detail.addLabel(label(names.firstValue + int(i)), px(kValueLeft, l.top, l.valueWidth, kLine), QString(),
                        TextStyle::of(10, FontFlag::Bold | FontFlag::Italic | extra));
    }
}

// The warehouse row at 272 is the same for both kinds. QRLabel40 takes the warehouse name and
// QRLabel66 the centred slot; fillReversalDocument writes both.
void buildRows(Band& detail, const ReversalDocumentKind& kind)
{
    const FontFlags valueFlags = FontFlag::Bold | FontFlag::Italic;
    detail.addLabel(QStringLiteral("QRLabel38"), px(kCaptionLeft, 272, 0, kLine), QStringLiteral("Vemsor név:"),
                    TextStyle::of(10, FontFlag::Bold));
    detail.addLabel(QStringLiteral("QRLabel40"), px(kValueLeft, 272, 457, kLine), QString(), TextStyle::of(10, valueFlags));
    detail.addLabel(QStringLiteral("QRLabel66"), px(632, 272, 68, kLine), QString(),
                    TextStyle::of(10, valueFlags, Qt::AlignHCenter));
    addHeading(detail, QStringLiteral("QRLabel72"), kCaptionLeft, 295, QString::fromUtf16(kind.originalHeading));
    addLines(detail, kind.original, originalNames);
    addHeading(detail, QStringLiteral("QRLabel73"), 6, kind.reversalHeadingTop, QStringLiteral("Sztornózási tétel"));
    addLines(detail, kind.reversal, reversalNames);
    detail.addLabel(QStringLiteral("QRLabel55"), px(kCaptionLeft, kind.noteCaptionTop, 0, kLine),
                    QStringLiteral("Megjegyzések a sztornózáshoz:"), TextStyle::of(10, FontFlag::Bold));
    // The note memo wraps words within its 697-pixel width and the kind's height.
    detail.addMemo(QStringLiteral("QRMemo1"), px(kCaptionLeft, kind.noteTop, 697, kind.noteHeight), QString(),
                   TextStyle::of(10, valueFlags))
        .setWordWrap(true);
}

void fillLines(Layout& layout, const QList<ReversalDocumentLine>& lines, LineNames names,
               const QHash<QString, QString>& controls)
{
    // A control missing from `controls` yields an empty QString from QHash::value, so its value
    // label is cleared. Every value of the group is rewritten, so no text from an earlier fill
    // stays.
    for (qsizetype i = 0; i < lines.size(); ++i)
        layout.setText(label(names.firstValue + int(i)), controls.value(QString::fromUtf16(lines[i].control)).trimmed());
}

} // namespace

// m_kind keeps a reference, which holds here because both kinds are file-scope constants.
ReversalDocument::ReversalDocument(const ReversalDocumentKind& kind, QObject* parent)
    : QObject(parent)
    , m_kind(kind)
    , m_layout(QString::fromUtf16(kind.name), Unit::Pixel96)
{
    setObjectName(QString::fromUtf16(kind.name));
    // The header gets the title, the caption of the document number and the caption of the
    // signature. buildRows then adds the detail band's rows.
    vem::data::buildMovementDocument(m_layout, {documentTitle, QStringLiteral("Sztornózási Bizonylat Szám"), QStringLiteral("Sztornózta")},
                                     [&kind](Band& detail) { buildRows(detail, kind); });
}

TQuickReport38::TQuickReport38(QObject* parent) : ReversalDocument(receiptKind, parent) {}

TQuickReport40::TQuickReport40(QObject* parent) : ReversalDocument(issueKind, parent) {}

void fillReversalDocument(ReversalDocument& report, const ReversalDocumentData& data)
{
    Layout& l = report.layout();
    // Edit13, the reversal's document number, feeds the header.
    vem::data::fillMovementDocument(l, documentTitle, data.controls.value(QStringLiteral("Edit13")), data.product);
    l.setText(u"QRLabel40", data.warehouseName.trimmed());
    l.setText(u"QRLabel66", data.warehouseSlot.trimmed());
    fillLines(l, report.kind().original, originalNames, data.controls);
    fillLines(l, report.kind().reversal, reversalNames, data.controls);
    // The note is written untrimmed.
    l.setText(u"QRMemo1", data.note);
}

int previewReversalDocument(ReversalDocument& report, const ReversalDocumentData& data, QWidget* parent,
                            const DocumentOptions& options)
{
    fillReversalDocument(report, data);
    // The preview's result is passed straight back.
    return vem::data::previewMovementDocument(report.layout(), parent, options);
}

} // namespace vem::reversal
