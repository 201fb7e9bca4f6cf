// The movement list layout and its print.
#include "data/documents/movement_list_report.h"

#include "data/documents/movement_bands.h"
#include "platform/report/preview_window.h"
#include "platform/report/table_snapshot.h"

namespace vem::data {

using namespace vem::report;

namespace {

// The layout's title between prints; `PrintScope` puts it back after a print that set another.
const QString designTitleText = QStringLiteral("Vemsori Mozgás Tételek");

// Puts the layout back as it stands between prints, whichever way the print ends.
class PrintScope {
public:
    PrintScope(Layout& layout, bool retitled) : m_layout(layout), m_retitled(retitled) {}
    // The destructor runs however the print ends, an exception included: it removes the detail
    // band's data binding, restores the title only if this print changed it, and empties both
    // header lines.
    ~PrintScope()
    {
        // Relies on the detail band that the constructor adds through `addMovementDetailBand`.
        m_layout.firstBand(BandKind::Detail)->setData(DataBinding());
        if (m_retitled) {
            m_layout.setText(u"QRLabel1", designTitleText);
            m_layout.setTitle(designTitleText);
        }
        m_layout.setText(u"QRLabel5", QString());
        m_layout.setText(u"QRLabel22", QString());
    }
    // Not copyable, so the layout is put back by one scope only.
    PrintScope(const PrintScope&) = delete;
    PrintScope& operator=(const PrintScope&) = delete;

private:
    Layout& m_layout;
    bool m_retitled;
};

} // namespace

// Builds the layout once, in millimetres, which the shared bands' uncoverted boxes assume.
TQuickReport70::TQuickReport70(QObject* parent)
    : QObject(parent)
    , m_layout(QStringLiteral("QuickReport70"), Unit::Millimetre)
{
    setObjectName(QStringLiteral("QuickReport70"));
    m_layout.setTitle(designTitleText);
    m_layout.setPage(PageSetup::standard(QPageSize::A4));
    vem::data::addMovementPageHeader(m_layout, designTitleText, 10);
    // The fourth line of each row has its captions at 33.3 mm and its values at 38.4 mm.
    vem::data::addMovementDetailBand(m_layout, {QStringLiteral("Mukaszám"), 33.3, 38.4});
    vem::data::addMovementPageFooter(m_layout, QStringLiteral("Vemsori mozgások listája"));
    m_layout.validate();
}

QString TQuickReport70::designTitle()
{
    return designTitleText;
}

void PrintMovementList(TQuickReport70& report, const std::optional<QString>& title, const QString& warehouseName,
                       const QString& orderText, vem::db::Table& table, QWidget* parent, const DocumentOptions& options)
{
    Layout& l = report.layout();
    // Made before any text changes, so everything set below is undone even if the preview throws.
    PrintScope scope(l, title.has_value());
    if (title) {
        // The title also names the saved PDF and the print job.
        l.setText(u"QRLabel1", *title);
        l.setTitle(*title);
    }
    l.setText(u"QRLabel5", QStringLiteral("Vemsor név: ") + warehouseName);
    l.setText(u"QRLabel22", QStringLiteral("Rendezettség: ") + orderText);
    // A snapshot of the rows, so reading them does not move the table's cursor.
    l.firstBand(BandKind::Detail)->setData(snapshotOf(table));
    previewModal(l, parent, options);
}

} // namespace vem::data
