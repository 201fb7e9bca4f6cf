// The receipt document: its layout, its fill and its preview.
#include "movements/receipt_document.h"

#include "platform/report/preview_window.h"
#include "platform/text/number_text.h"
#include "platform/ui/modal.h"

#include <memory>

namespace vem::movements {

using namespace vem::report;

namespace {

constexpr double kLine = 4.5;     // the height of an ordinary text line
constexpr double kHeading = 6.1;  // the header labels and the product name
constexpr double kValueLeft = 44.5;
constexpr double kValueWidth = 140.0;

const QString documentTitle = QStringLiteral("Vemsori Bevételezési Bizonylat");

QString flagText(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

void buildHeader(Layout& layout)
{
    Band& header = layout.addBand(BandKind::PageHeader, QStringLiteral("QRBand1"), 11.4);
    header.addLabel(QStringLiteral("QRLabel1"), {2.1, 2.1, 91.3, kHeading}, documentTitle,
                    TextStyle::of(14, FontFlag::Bold | FontFlag::Underline));
    header.addLabel(QStringLiteral("QRLabel56"), {99.5, 2.1, 87.8, kHeading}, QStringLiteral("Bevételezési Bizonylat Szám"),
                    TextStyle::of(14, FontFlag::Bold | FontFlag::Underline, Qt::AlignRight));
}

void buildProduct(Band& detail)
{
    const TextStyle caption = TextStyle::of(10, FontFlag::Bold);
    const TextStyle value = TextStyle::of(10);
    struct Item {
        const char16_t* name;
        double left;
        double top;
        double width; // 0: as wide as the text
        const char16_t* caption;
        bool isValue;
    };
    // The product's name has a taller box and its own style, so it is placed apart.
    detail.addLabel(QStringLiteral("QRLabel5"), {2.1, 2.1, 0, kLine}, QStringLiteral("Termék név:"), caption);
    detail.addLabel(QStringLiteral("QRLabel6"), {25.4, 2.1, 0, kHeading}, QString(), TextStyle::of(10, FontFlag::Bold | FontFlag::Italic));
    static constexpr Item items[] = {
        {u"QRLabel15", 10.1, 8.5, 0, u"- Angol:", false},
        {u"QRLabel13", 25.4, 9.5, 0, u"", true},
        {u"QRLabel16", 8.7, 14.8, 0, u"- Német:", false},
        {u"QRLabel14", 25.4, 14.8, 0, u"", true},
        {u"QRLabel7", 2.1, 23.3, 0, u"Cikkszám:", false},
        {u"QRLabel8", 25.4, 23.3, 32.0, u"", true},
        {u"QRLabel9", 61.4, 23.3, 0, u"Kódszám:", false},
        {u"QRLabel10", 80.4, 23.3, 32.0, u"", true},
        {u"QRLabel11", 118.5, 23.3, 0, u"Termék kód:", false},
        {u"QRLabel12", 141.8, 23.3, 32.0, u"", true},
        {u"QRLabel17", 2.1, 29.6, 0, u"Gyártó:", false},
        {u"QRLabel18", 25.4, 29.6, 0, u"", true},
        {u"QRLabel19", 2.1, 36.0, 0, u"Term. cs. - A:", false},
        {u"QRLabel20", 25.4, 36.0, 34.1, u"", true},
        {u"QRLabel21", 63.5, 36.0, 0, u"Term. cs. - B:", false},
        {u"QRLabel22", 86.8, 36.0, 34.1, u"", true},
        {u"QRLabel23", 124.9, 36.0, 0, u"Term. cs. - C:", false},
        {u"QRLabel24", 148.2, 36.0, 34.1, u"", true},
        {u"QRLabel25", 2.1, 42.3, 0, u"Szín:", false},
        {u"QRLabel26", 12.7, 42.3, 29.9, u"", true},
        {u"QRLabel27", 46.6, 42.3, 0, u"Magass.:", false},
        {u"QRLabel28", 63.5, 42.3, 29.9, u"", true},
        {u"QRLabel29", 97.4, 42.3, 0, u"Széless.:", false},
        {u"QRLabel30", 114.3, 42.3, 29.9, u"", true},
        {u"QRLabel31", 148.2, 42.3, 0, u"Mélys.:", false},
        {u"QRLabel32", 163.0, 42.3, 23.5, u"", true},
        {u"QRLabel33", 2.1, 48.7, 0, u"Br. súly:", false},
        {u"QRLabel34", 17.5, 48.7, 25.1, u"", true},
        {u"QRLabel35", 46.6, 48.7, 0, u"Nettó súly:", false},
        {u"QRLabel36", 65.6, 48.7, 29.9, u"", true},
        {u"QRLabel37", 99.5, 48.7, 0, u"Min. k.:", false},
        {u"QRLabel39", 113.5, 48.7, 73.0, u"", true},
        {u"QRLabel41", 2.1, 55.0, 0, u"Aktív termék:", false},
        {u"QRLabel42", 25.4, 55.0, 0, u"", true},
        {u"QRLabel43", 46.6, 55.0, 0, u"Új termék:", false},
        {u"QRLabel44", 65.6, 55.0, 0, u"", true},
    };
    for (const Item& i : items)
        detail.addLabel(QString::fromUtf16(i.name), {i.left, i.top, i.width, kLine}, QString::fromUtf16(i.caption),
                        i.isValue ? value : caption);
    detail.addLabel(QStringLiteral("QRLabel45"), {2.1, 63.5, 0, 5.0}, QString(140, u'-'), TextStyle::of(11, FontFlag::Bold));
}

void buildMovement(Band& detail)
{
    const FontFlags valueFlags = FontFlag::Bold | FontFlag::Italic;
    struct Row {
        const char16_t* captionName;
        const char16_t* caption;
        const char16_t* valueName;
        double top;
        bool underlined; // the quantity and the stock after it stand out, their value as wide as its text
    };
    static constexpr Row rows[] = {
        {u"QRLabel46", u"Tétel szám:", u"QRLabel57", 78.3, false},
        {u"QRLabel47", u"Bizonylat szám:", u"QRLabel58", 84.7, false},
        {u"QRLabel72", u"Készlet a művelet előtt:", u"QRLabel74", 91.0, false},
        {u"QRLabel48", u"Bevételezendő menny.:", u"QRLabel59", 99.5, true},
        {u"QRLabel73", u"Készlet a művelet után:", u"QRLabel75", 105.8, true},
        {u"QRLabel49", u"Egység ár:", u"QRLabel60", 112.2, false},
        {u"QRLabel50", u"Ár:", u"QRLabel61", 118.5, false},
        {u"QRLabel51", u"Bevételezési bizonylat:", u"QRLabel62", 127.0, false},
        {u"QRLabel52", u"Szállító:", u"QRLabel63", 133.3, false},
        {u"QRLabel53", u"Egyéb - A:", u"QRLabel64", 139.7, false},
        {u"QRLabel54", u"Egyéb - B:", u"QRLabel65", 146.1, false},
    };
    detail.addLabel(QStringLiteral("QRLabel38"), {2.1, 72.0, 0, kLine}, QStringLiteral("Vemsor név:"), TextStyle::of(10, FontFlag::Bold));
    detail.addLabel(QStringLiteral("QRLabel40"), {kValueLeft, 72.0, 120.9, kLine}, QString(), TextStyle::of(10, valueFlags));
    detail.addLabel(QStringLiteral("QRLabel66"), {167.2, 72.0, 18.0, kLine}, QString(), TextStyle::of(10, valueFlags, Qt::AlignHCenter));
    for (const Row& r : rows) {
        const FontFlags extra = r.underlined ? FontFlags(FontFlag::Underline) : FontFlags(FontFlag::Plain);
        detail.addLabel(QString::fromUtf16(r.captionName), {2.1, r.top, 0, kLine}, QString::fromUtf16(r.caption),
                        TextStyle::of(10, FontFlag::Bold | extra));
        detail.addLabel(QString::fromUtf16(r.valueName), {kValueLeft, r.top, r.underlined ? 0.0 : kValueWidth, kLine}, QString(),
                        TextStyle::of(10, valueFlags | extra));
    }
    detail.addLabel(QStringLiteral("QRLabel55"), {2.1, 154.5, 0, kLine}, QStringLiteral("Megjegyzések a mozgáshoz:"), TextStyle::of(10, FontFlag::Bold));
    detail.addMemo(QStringLiteral("QRMemo1"), {6.3, 160.9, 178.1, 72.2}, QString(), TextStyle::of(10, valueFlags)).setWordWrap(true);
}

void buildSignatures(Band& detail)
{
    const TextStyle signature = TextStyle::of(10, FontFlag::Bold | FontFlag::Italic);
    const TextStyle centred = TextStyle::of(10, FontFlag::Bold | FontFlag::Italic, Qt::AlignHCenter);
    detail.addLabel(QStringLiteral("QRLabel67"), {6.3, 239.2, 0, kLine}, QString(58, u'-'), signature);
    detail.addLabel(QStringLiteral("QRLabel71"), {69.8, 239.2, 51.1, kLine}, QStringLiteral("P.H"), TextStyle::of(10, FontFlag::Bold, Qt::AlignHCenter));
    detail.addLabel(QStringLiteral("QRLabel68"), {122.8, 239.2, 0, kLine}, QString(58, u'-'), signature);
    detail.addLabel(QStringLiteral("QRLabel69"), {6.9, 243.9, 61.1, kLine}, QStringLiteral("Bevételezte"), centred);
    detail.addLabel(QStringLiteral("QRLabel70"), {123.3, 243.9, 61.1, kLine}, QStringLiteral("Ellenőrizte"), centred);
}

void buildFooter(Layout& layout)
{
    Band& footer = layout.addBand(BandKind::PageFooter, QStringLiteral("QRBand3"), 10.6);
    footer.setLineTop(true);
    const TextStyle style = TextStyle::of(9, FontFlag::Bold | FontFlag::Italic);
    footer.addSystemData(QStringLiteral("QRSysData1"), {0.0, 1.3, 31.5, kLine}, SystemField::DateTime, style);
    footer.addLabel(QStringLiteral("QRLabel2"), {31.8, 1.3, 131.0, kLine}, QStringLiteral("Vemsor raktári nyilvántartás"),
                    TextStyle::of(9, FontFlag::Bold, Qt::AlignHCenter));
    footer.addSystemData(QStringLiteral("QRSysData2"), {163.0, 1.3, 16.9, kLine}, SystemField::PageNumber,
                         TextStyle(style).setAlignment(Qt::AlignRight));
    footer.addLabel(QStringLiteral("QRLabel3"), {179.9, 1.3, 9.0, kLine}, QStringLiteral(". oldal"), style);
}

} // namespace

TQuickReport31::TQuickReport31(QObject* parent)
    : QObject(parent)
    , m_layout(QStringLiteral("QuickReport31"), Unit::Millimetre)
{
    setObjectName(QStringLiteral("QuickReport31"));
    m_layout.setTitle(documentTitle);
    m_layout.setPage(PageSetup::standard(QPageSize::A4));
    buildHeader(m_layout);
    Band& detail = m_layout.addBand(BandKind::Detail, QStringLiteral("QRBand2"), 254.0);
    buildProduct(detail);
    buildMovement(detail);
    buildSignatures(detail);
    buildFooter(m_layout);
    m_layout.validate();
}

void fillReceiptDocument(TQuickReport31& report, const ReceiptDocumentData& data)
{
    using vem::text::formatNumber;
    Layout& l = report.layout();
    l.setText(u"QRLabel1", documentTitle);
    l.setDocumentName(data.documentNumber.trimmed());
    l.setText(u"QRLabel56", data.documentNumber.trimmed());
    l.setText(u"QRLabel6", data.productName.trimmed());
    l.setText(u"QRLabel13", data.englishName);
    l.setText(u"QRLabel14", data.germanName);
    l.setText(u"QRLabel8", data.articleNumber);
    l.setText(u"QRLabel10", data.codeNumber);
    l.setText(u"QRLabel12", data.productCode);
    l.setText(u"QRLabel18", data.manufacturer);
    l.setText(u"QRLabel20", data.groupA);
    l.setText(u"QRLabel22", data.groupB);
    l.setText(u"QRLabel24", data.groupC);
    l.setText(u"QRLabel26", data.colour);
    l.setText(u"QRLabel28", data.height);
    l.setText(u"QRLabel30", data.width);
    l.setText(u"QRLabel32", data.depth);
    l.setText(u"QRLabel34", data.grossWeight);
    l.setText(u"QRLabel36", data.netWeight);
    l.setText(u"QRLabel39", data.minimumStock);
    l.setText(u"QRLabel42", flagText(data.active));
    l.setText(u"QRLabel44", flagText(data.isNew));
    l.setText(u"QRLabel40", data.warehouseName.trimmed());
    l.setText(u"QRLabel66", data.warehouseSlot.trimmed());
    l.setText(u"QRLabel57", data.itemNumber.trimmed());
    l.setText(u"QRLabel58", data.ownDocumentNumber.trimmed());
    l.setText(u"QRLabel59", formatNumber(data.quantity));
    l.setText(u"QRLabel60", formatNumber(data.unitPrice));
    l.setText(u"QRLabel61", formatNumber(data.price));
    l.setText(u"QRLabel62", data.documentNumber.trimmed());
    l.setText(u"QRLabel63", data.supplier.trimmed());
    l.setText(u"QRLabel64", data.freeTextA.trimmed());
    l.setText(u"QRLabel65", data.freeTextB.trimmed());
    l.setText(u"QRLabel74", formatNumber(data.stockBefore));
    l.setText(u"QRLabel75", formatNumber(data.stockAfter));
    l.setText(u"QRMemo1", data.note);
}

int previewReceiptDocument(TQuickReport31& report, const ReceiptDocumentData& data, QWidget* parent,
                           const DocumentOptions& options)
{
    fillReceiptDocument(report, data);
    // No table is bound, so the document is complete as soon as it is made.
    DocumentOptions frozen = options;
    frozen.deferFreeze = false;
    PreviewWindow window(std::make_shared<Document>(report.layout(), frozen), parent);
    window.setWindowModality(Qt::ApplicationModal);
    window.show();
    window.zoomWholePage();
    return vem::ui::showModal(&window);
}

} // namespace vem::movements
