// The manufacturer, supplier and warehouse layouts from their designs.
#include "overviews/partner_record_reports.h"

#include "data/module/data_module.h"
#include "overviews/partner_record_blocks.h"
#include "platform/report/table_snapshot.h"

namespace vem::overviews {

using namespace vem::report;

// This chooses which block builder fills the detail band.
enum class PartnerBlock { Manufacturer, Supplier, Warehouse };

struct PartnerReportDesign {
    const char* name; //!< the layout's and the object's name, "QuickReport58"
    PartnerBlock block;
    // This is a member pointer into the data module. It is resolved only in bind, so the designs
    // can be constants built before any module exists.
    vem::db::Table* vem::data::TDataModule2::*table;
    const char16_t* title;
    const char16_t* subtitle; //!< null: none (the one-record layouts)
    BlockNotes notes;
    //! The detail band's share of the page's height; 0: the whole printable page, one record
    //! a page.
    double pageShare;
    bool oneRecord;
};

namespace {

using Module = vem::data::TDataModule2;

// The one-record layouts, 57, 61 and 65, print the current row on a whole page with its notes. The
// full lists, 59, 63 and 66, print one record a page over the whole table.
const PartnerReportDesign design57{"QuickReport57", PartnerBlock::Manufacturer, &Module::tbl_T_Gyarto, u"Tárolt Gyártó Adatai", nullptr,
                                   BlockNotes::ToBandBottom, 0.0, true};
const PartnerReportDesign design58{"QuickReport58", PartnerBlock::Manufacturer, &Module::tbl_T_Gyarto, u"Gyártó Adatok Listája",
                                   u"/Egyszerűsített lista/", BlockNotes::Without, 0.36, false};
const PartnerReportDesign design59{"QuickReport59", PartnerBlock::Manufacturer, &Module::tbl_T_Gyarto, u"Gyártó Adatok Listája",
                                   u"/Teljes lista/", BlockNotes::ToBandBottom, 0.0, false};
const PartnerReportDesign design61{"QuickReport61", PartnerBlock::Supplier, &Module::tbl_T_Szall, u"Tárolt Szállító Adatai", nullptr,
                                   BlockNotes::ToBandBottom, 0.0, true};
const PartnerReportDesign design62{"QuickReport62", PartnerBlock::Supplier, &Module::tbl_T_Szall, u"Szállító Adatok Listája",
                                   u"/Egyszerűsített lista/", BlockNotes::Without, 0.41, false};
const PartnerReportDesign design63{"QuickReport63", PartnerBlock::Supplier, &Module::tbl_T_Szall, u"Szállító Adatok Listája",
                                   u"/Teljes lista/", BlockNotes::ToBandBottom, 0.0, false};
const PartnerReportDesign design65{"QuickReport65", PartnerBlock::Warehouse, &Module::tbl_Vemsor, u"Tárolt Vemsor Adatai", nullptr,
                                   BlockNotes::ToBandBottom, 0.0, true};
const PartnerReportDesign design66{"QuickReport66", PartnerBlock::Warehouse, &Module::tbl_Vemsor, u"Vemsor Adatok Listája",
                                   u"/Teljes lista/", BlockNotes::ToBandBottom, 0.0, false};
// This list's subtitle is spelled without the long í.
const PartnerReportDesign design67{"QuickReport67", PartnerBlock::Warehouse, &Module::tbl_Vemsor, u"Vemsor Adatok Listája",
                                   u"/Egyszerűsitett lista/", BlockNotes::Without, 0.24, false};

void buildLayout(Layout& layout, const PartnerReportDesign& design)
{
    const QString title = QString::fromUtf16(design.title);
    const Band& header
        = addRecordHeader(layout, title, design.subtitle ? QString::fromUtf16(design.subtitle) : QString());
    const Band& footer = addRecordFooter(layout);
    const PageSetup& page = layout.page();
    // The header and footer bands are subtracted, so a full-page detail band fits once a page
    // between them.
    const double printable = page.contentRect().height() - header.height() - footer.height();
    // The share is taken of the full page height, not of the printable content height.
    const double height = design.pageShare > 0.0 ? design.pageShare * page.pageSize().height() : printable;
    Band& detail = layout.addBand(BandKind::Detail, QStringLiteral("QRBand2"), height);
    // Only the simple lists, several records a page, get the rule under each record.
    if (design.pageShare > 0.0)
        detail.setLineBottom(true); // parts the records of a simple list
    const double width = page.contentRect().width();
    // The height returned by the block builder is not used here. The band's height has already
    // been fixed above.
    switch (design.block) {
    case PartnerBlock::Manufacturer:
        addManufacturerBlock(detail, width, design.notes);
        break;
    case PartnerBlock::Supplier:
        addSupplierBlock(detail, width, design.notes);
        break;
    case PartnerBlock::Warehouse:
        addWarehouseBlock(detail, width, design.notes);
        break;
    }
    // This is called once every band and control has been added.
    layout.validate();
}

} // namespace

// The layout is built at construction, without any data. The table is attached later in bind, and
// the design is a namespace-scope constant that the stored reference relies on.
PartnerRecordReport::PartnerRecordReport(const PartnerReportDesign& design, QObject* parent)
    : RecordReport(QString::fromLatin1(design.name), parent)
    , m_design(design)
{
    buildLayout(layout(), design);
}

void PartnerRecordReport::bind()
{
    auto* data = vem::ui::form<vem::data::TDataModule2>();
    // If the data module or its table is missing, m_table is left null. The detail band then gets
    // no data.
    m_table = data ? data->*m_design.table : nullptr;
    if (!m_table)
        return;
    // One-record layouts are fed the table's current row, and the lists are fed a snapshot of the
    // whole table. The only detail band is QRBand2, so firstBand finds it.
    layout().firstBand(BandKind::Detail)->setData(m_design.oneRecord ? currentRowOf(*m_table) : snapshotOf(*m_table));
}

// Each concrete layout only picks its design.
TQuickReport57::TQuickReport57(QObject* parent) : PartnerRecordReport(design57, parent) {}
TQuickReport58::TQuickReport58(QObject* parent) : PartnerRecordReport(design58, parent) {}
TQuickReport59::TQuickReport59(QObject* parent) : PartnerRecordReport(design59, parent) {}
TQuickReport61::TQuickReport61(QObject* parent) : PartnerRecordReport(design61, parent) {}
TQuickReport62::TQuickReport62(QObject* parent) : PartnerRecordReport(design62, parent) {}
TQuickReport63::TQuickReport63(QObject* parent) : PartnerRecordReport(design63, parent) {}
TQuickReport65::TQuickReport65(QObject* parent) : PartnerRecordReport(design65, parent) {}
TQuickReport66::TQuickReport66(QObject* parent) : PartnerRecordReport(design66, parent) {}
TQuickReport67::TQuickReport67(QObject* parent) : PartnerRecordReport(design67, parent) {}

} // namespace vem::overviews
