// The address book's layouts.
#include "addressbook/address_reports.h"

#include "data/module/data_module.h"
#include "platform/report/band.h"
#include "platform/report/table_snapshot.h"

#include <array>
#include <span>

namespace vem::addressbook {

using namespace vem::report;

namespace {

// A caption and its column, the value starting `valueLeft` mm from the caption's left and
// `valueWidth` mm wide; 0 width: to the right margin.
struct AddressPair {
    const char16_t* label;
    const char16_t* column;
    double left = 0.0;
    double valueLeft = 24.0;
    double valueWidth = 0.0;
};

constexpr double blockTop = 3.0;
constexpr double linePitch = 6.0;
constexpr double lineHeight = 5.0;
constexpr double descriptionGap = 2.0;
constexpr double descriptionLabelHeight = 6.0;

// The print of one address: a pair a line.
constexpr AddressPair recordLines[] = {
    {u"Típus:", u"TIP"},          {u"Ir. szám:", u"IRSZ"},     {u"Település:", u"TELEP"}, {u"Utca:", u"UTCA"},
    {u"Ház szám:", u"HAZSZ"},     {u"Telefon:", u"TEL"},       {u"Fax:", u"FAX"},         {u"E-mail:", u"EMAIL"},
    {u"Internet:", u"WWW"},       {u"Egyéb - A:", u"EA"},      {u"Egyéb - B:", u"EB"},    {u"Egyéb - C:", u"EC"},
};

// The list: the lines after the name, several pairs on some.
constexpr AddressPair typeLine[] = {
    {u"Típus:", u"TIP", 0.0, 24.0, 38.0}, {u"Ir. szám:", u"IRSZ", 64.0, 19.0, 12.0}, {u"Település:", u"TELEP", 98.0, 22.0, 0.0}};
constexpr AddressPair streetLine[] = {{u"Utca:", u"UTCA", 0.0, 24.0, 72.0}, {u"Ház szám:", u"HAZSZ", 98.0, 22.0, 0.0}};
constexpr AddressPair phoneLine[] = {{u"Telefon:", u"TEL", 0.0, 24.0, 72.0}, {u"Fax:", u"FAX", 98.0, 22.0, 0.0}};
constexpr AddressPair mailLine[] = {{u"E-mail:", u"EMAIL"}};
constexpr AddressPair webLine[] = {{u"Internet:", u"WWW"}};
constexpr AddressPair otherALine[] = {{u"Egyéb - A:", u"EA"}};
constexpr AddressPair otherBLine[] = {{u"Egyéb - B:", u"EB"}};
constexpr AddressPair otherCLine[] = {{u"Egyéb - C:", u"EC"}};
const std::span<const AddressPair> listLines[] = {typeLine, streetLine, phoneLine, mailLine, webLine, otherALine, otherBLine, otherCLine};

// Lays lines of bold captions and plain values one under another from the band's top.
class AddressBlockWriter {
public:
    AddressBlockWriter(Band& band, double width) : m_band(band), m_width(width) {}

    //! "Név:" bold and underlined, the name beside it.
    void nameLine()
    {
        line(std::array{AddressPair{u"Név:", u"NEV"}}, FontFlag::Bold | FontFlag::Underline);
    }
    void line(std::span<const AddressPair> pairs, FontFlags labelFlags = FontFlag::Bold)
    {
        for (const AddressPair& p : pairs) {
            const QString column = QString::fromUtf16(p.column);
            m_band.addLabel(QStringLiteral("QRLabel") + column, {p.left, m_y, 0.0, lineHeight}, QString::fromUtf16(p.label),
                            TextStyle::of(10, labelFlags));
            const double valueLeft = p.left + p.valueLeft;
            const double valueWidth = p.valueWidth > 0.0 ? p.valueWidth : m_width - valueLeft;
            m_band.addField(QStringLiteral("QRDBText") + column, {valueLeft, m_y, valueWidth, lineHeight}, column,
                            TextStyle::of(10));
        }
        m_y += linePitch;
    }
    //! "Leírás:" under the lines and the description from under it to the band's bottom.
    void description()
    {
        const double top = m_y + descriptionGap;
        m_band.addLabel(QStringLiteral("QRLabelLEIRAS"), {0.0, top, 0.0, descriptionLabelHeight}, QStringLiteral("Leírás:"),
                        TextStyle::of(10, FontFlag::Bold));
        const double memoTop = top + descriptionLabelHeight;
        m_band.addMemo(QStringLiteral("QRDBTextLEIRAS"), {0.0, memoTop, m_width, m_band.height() - memoTop - 1.0}, QString(),
                       TextStyle::of(10))
            .setField(QStringLiteral("LEIRAS"));
    }

private:
    Band& m_band;
    double m_width;
    double m_y = blockTop;
};

// The header, the footer and the detail band `pageShare` of the page's height tall (0: the whole
// printable page).
Band& addAddressBands(Layout& layout, const QString& title, double pageShare)
{
    const Band& header = vem::data::addRecordHeader(layout, title);
    const Band& footer = vem::data::addRecordFooter(layout);
    const PageSetup& page = layout.page();
    const double printable = page.contentRect().height() - header.height() - footer.height();
    return layout.addBand(BandKind::Detail, QStringLiteral("QRBand2"),
                          pageShare > 0.0 ? pageShare * page.pageSize().height() : printable);
}

} // namespace

AddressReport::AddressReport(const QString& name, bool oneRecord, QObject* parent)
    : RecordReport(name, parent), m_oneRecord(oneRecord)
{
}

void AddressReport::bind()
{
    auto* data = vem::ui::form<vem::data::TDataModule2>();
    m_table = data ? data->tbl_Cimtar : nullptr;
    if (m_table)
        layout().firstBand(BandKind::Detail)->setData(m_oneRecord ? currentRowOf(*m_table) : snapshotOf(*m_table));
}

TQuickReport120::TQuickReport120(QObject* parent) : AddressReport(QStringLiteral("QuickReport120"), true, parent)
{
    Band& detail = addAddressBands(layout(), QStringLiteral("Tárolt címtár adat"), 0.0);
    AddressBlockWriter w(detail, layout().page().contentRect().width());
    w.nameLine();
    for (const AddressPair& pair : recordLines)
        w.line({&pair, 1});
    w.description();
    layout().validate();
}

TQuickReport123::TQuickReport123(QObject* parent) : AddressReport(QStringLiteral("QuickReport123"), false, parent)
{
    Band& detail = addAddressBands(layout(), QStringLiteral("Címtár adatok listája"), 0.2);
    detail.setLineBottom(true); // parts the addresses
    AddressBlockWriter w(detail, layout().page().contentRect().width());
    w.nameLine();
    for (std::span<const AddressPair> line : listLines)
        w.line(line);
    layout().validate();
}

} // namespace vem::addressbook
