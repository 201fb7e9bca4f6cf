// Bands: horizontal strips of a layout that print at set moments (title, page header, a row of
// the data, summary, page footer, ...), holding elements positioned from their top-left corner.
#pragma once

#include "platform/report/data_source.h"
#include "platform/report/element.h"
#include "platform/report/units.h"

#include <QAnyStringView>
#include <deque>

namespace vem::report {

enum class BandKind {
    Title,        //!< once, on the first page under the page header, full width
    PageHeader,   //!< at the top of a page, full width
    ColumnHeader, //!< at the top of every page column, under the page header (and title)
    Detail,       //!< once per row of the data bound to it; once when nothing is bound
    SubDetail,    //!< after each detail row: once per row of its own data that belongs to it
    GroupHeader,  //!< before the first row of a group (rows with the same group field)
    GroupFooter,  //!< after the last row of the group of the same group field
    Summary,      //!< once, after the last row
    PageFooter,   //!< at the bottom of a page, full width; its height is kept free on every page
};

//! Which pages a page header or page footer prints on.
enum class OnPages {
    Every,
    FirstOnly,
    LastOnly,
    AllButFirst,
    AllButLast,
};

//! A box in the layout's unit. For texts, width 0 means as wide as the text, height 0 one line.
struct Box {
    double left = 0.0;
    double top = 0.0;
    double width = 0.0;
    double height = 0.0;
};

class Band {
public:
    //! Bands are made by Layout::addBand, which passes the layout's unit.
    Band(BandKind kind, QString name, double height, Unit unit);

    BandKind kind() const { return m_kind; }
    const QString& name() const { return m_name; }
    //! In mm.
    double height() const { return m_height; }
    //! `height` in the layout's unit (a label sheet set up anew).
    void setHeight(double height) { m_height = height * mmPer(m_unit); }
    Unit unit() const { return m_unit; }

    // ---- elements; positions and sizes in the layout's unit ----
    //! Width 0: the label is as wide as its text; otherwise the text is cut at the box's edges.
    Element& addLabel(const QString& name, Box box, const QString& text, const TextStyle& style = {});
    //! The text of `field` in the band's row.
    Element& addField(const QString& name, Box box, const QString& field, const TextStyle& style = {});
    //! Word-wrapped text cut at the box's bottom edge; setField() binds it to a column.
    Element& addMemo(const QString& name, Box box, const QString& text, const TextStyle& style = {});
    Element& addSystemData(const QString& name, Box box, SystemField what, const TextStyle& style = {});
    //! A picture; setImage(), setImageFile() or setField() says where it comes from.
    Element& addImage(const QString& name, Box box);
    //! A line from (x1, y1) to (x2, y2).
    Element& addLine(const QString& name, double x1, double y1, double x2, double y2);
    Element& addFrame(const QString& name, Box box);
    //! Bound to `field`, or with setText() a fixed code.
    Element& addBarcode(const QString& name, Box box, const QString& field, const BarcodeOptions& options = {});

    std::deque<Element>& elements() { return m_elements; }
    const std::deque<Element>& elements() const { return m_elements; }
    Element* element(QAnyStringView name);
    const Element* element(QAnyStringView name) const;

    // ---- options ----
    //! Page headers and footers: the pages they print on (default: every page).
    Band& setOnPages(OnPages pages) { m_onPages = pages; return *this; }
    OnPages onPages() const { return m_onPages; }
    //! A line across the band along its top or bottom edge.
    Band& setLineTop(bool on) { m_lineTop = on; return *this; }
    Band& setLineBottom(bool on) { m_lineBottom = on; return *this; }
    bool lineTop() const { return m_lineTop; }
    bool lineBottom() const { return m_lineBottom; }
    //! Starts a new page before printing, unless nothing but headers is on the page yet.
    Band& setStartNewPage(bool on) { m_startNewPage = on; return *this; }
    bool startNewPage() const { return m_startNewPage; }
    //! Detail and sub-detail: the rows. Unbound, a detail prints once.
    Band& setData(DataBinding data) { m_data = std::move(data); return *this; }
    const DataBinding& data() const { return m_data; }
    //! Sub-detail: which of its rows belong to a detail row. Without one, a table's own
    //! master-detail link applies; without either, every row belongs to every detail row.
    Band& setLink(MasterLink link) { m_link = std::move(link); return *this; }
    const std::optional<MasterLink>& link() const { return m_link; }
    //! Sub-detail: printed once with empty fields when no row belongs to the detail row.
    Band& setPrintIfEmpty(bool on) { m_printIfEmpty = on; return *this; }
    bool printIfEmpty() const { return m_printIfEmpty; }
    //! Group header and footer: the detail data's field whose change starts a new group.
    Band& setGroupField(const QString& field) { m_groupField = field; return *this; }
    const QString& groupField() const { return m_groupField; }

private:
    QRectF toMm(const Box& box) const;
    Element& add(ElementKind kind, const QString& name, const Box& box);

    BandKind m_kind;
    QString m_name;
    double m_height;
    Unit m_unit;
    std::deque<Element> m_elements;
    OnPages m_onPages = OnPages::Every;
    bool m_lineTop = false;
    bool m_lineBottom = false;
    bool m_startNewPage = false;
    DataBinding m_data;
    std::optional<MasterLink> m_link;
    bool m_printIfEmpty = false;
    QString m_groupField;
};

//! "Title", "PageHeader", ... for captures and messages.
QString bandKindName(BandKind kind);

} // namespace vem::report
