// A report layout: the page and the bands with their elements, built in code once and filled by
// element names before each preview.
#pragma once

#include "platform/report/band.h"
#include "platform/report/page_setup.h"

#include <deque>
#include <stdexcept>

namespace vem::report {

//! A mistake in a layout or in its use: an unknown element name, a name used twice, a field
//! the data does not have, a band kind in the wrong place.
class LayoutError : public std::runtime_error {
public:
    explicit LayoutError(const QString& what) : std::runtime_error(what.toStdString()) {}
};

class Layout {
public:
    //! `name` becomes the preview window's object name ("QuickRep31"); positions and sizes
    //! given to the builder are in `unit`.
    explicit Layout(QString name = {}, Unit unit = Unit::Millimetre);

    const QString& name() const { return m_name; }
    Unit unit() const { return m_unit; }

    //! The report's own title ("Vemsori Bevételezési Bizonylat"), where it has one.
    const QString& title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    //! The name of the one document a fill makes (a movement document's number), set by the
    //! fill; it goes before the title when the document is saved or printed.
    const QString& documentName() const { return m_documentName; }
    void setDocumentName(const QString& name) { m_documentName = name; }
    //! Millimetres of a length in the layout's unit.
    double toMm(double length) const { return length * mmPer(m_unit); }

    PageSetup& page() { return m_page; }
    const PageSetup& page() const { return m_page; }
    void setPage(const PageSetup& page) { m_page = page; }

    //! Bands print in the order of their kind; among bands of one kind (sub-details, group
    //! headers from the outermost group in) in the order added. `height` in the layout's unit.
    Band& addBand(BandKind kind, const QString& name, double height);
    std::deque<Band>& bands() { return m_bands; }
    const std::deque<Band>& bands() const { return m_bands; }
    //! Null when there is none.
    Band* band(QAnyStringView name);
    const Band* band(QAnyStringView name) const;
    //! The first band of the kind, or null.
    Band* firstBand(BandKind kind);

    //! The element of that name in any band; null when there is none.
    Element* element(QAnyStringView name);
    const Element* element(QAnyStringView name) const;
    //! The element of that name; throws LayoutError when there is none.
    Element& at(QAnyStringView name);

    //! Sets the text of the element called `name` (label, memo, fixed barcode). Throws
    //! LayoutError for an unknown name, so a misspelt fill fails loudly.
    void setText(QAnyStringView name, const QString& text);
    QString text(QAnyStringView name) const;

    //! Checks what a document needs: unique element names, one detail band at most, group
    //! bands with a field. Throws LayoutError naming the first problem.
    void validate() const;

private:
    QString m_name;
    Unit m_unit;
    QString m_title;
    QString m_documentName;
    PageSetup m_page;
    std::deque<Band> m_bands;
};

} // namespace vem::report
