// A report layout.
#include "platform/report/layout.h"

#include <QSet>

namespace vem::report {

Layout::Layout(QString name, Unit unit) : m_name(std::move(name)), m_unit(unit) {}

Band& Layout::addBand(BandKind kind, const QString& name, double height)
{
    // The band is built with the layout's unit so that it can convert the sizes it is given.
    // Adding to the end of a deque keeps references to earlier bands valid, so a Band& returned by
    // an earlier call stays usable after more bands are added.
    return m_bands.emplace_back(kind, name, height, m_unit);
}

Band* Layout::band(QAnyStringView name)
{
    // This is a linear search in the order the bands were added, and the first band with the name
    // wins. validate() does not check band names for duplicates.
    for (Band& b : m_bands)
        if (b.name() == name)
            return &b;
    return nullptr;
}

const Band* Layout::band(QAnyStringView name) const
{
    // The const overload reuses the search of the non-const one, which only reads, so the cast
    // changes nothing.
    return const_cast<Layout*>(this)->band(name);
}

Band* Layout::firstBand(BandKind kind)
{
    for (Band& b : m_bands)
        if (b.kind() == kind)
            return &b;
    return nullptr;
}

Element* Layout::element(QAnyStringView name)
{
    // Bands are searched in the order they were added, and within a band its own element()
    // decides. validate() rejects a non-empty name used twice, so after it passes at most one
    // element can match.
    for (Band& b : m_bands)
        if (Element* e = b.element(name))
            return e;
    return nullptr;
}

const Element* Layout::element(QAnyStringView name) const
{
    return const_cast<Layout*>(this)->element(name);
}

Element& Layout::at(QAnyStringView name)
{
    Element* e = element(name);
    // Unlike element(), this throws, and the message carries both the layout's name and the
    // unknown name.
    if (!e)
        throw LayoutError(QStringLiteral("%1: no element called %2").arg(m_name, name.toString()));
    return *e;
}

void Layout::setText(QAnyStringView name, const QString& text)
{
    at(name).text = text;
}

QString Layout::text(QAnyStringView name) const
{
    const Element* e = element(name);
    // An unknown name and an element whose text is empty both give an empty string.
    return e ? e->text : QString();
}

void Layout::validate() const
{
    QSet<QString> names;
    int details = 0;
    for (const Band& b : m_bands) {
        if (b.kind() == BandKind::Detail)
            ++details;
        if ((b.kind() == BandKind::GroupHeader || b.kind() == BandKind::GroupFooter) && b.groupField().isEmpty())
            throw LayoutError(QStringLiteral("%1: group band %2 has no group field").arg(m_name, b.name()));
        for (const Element& e : b.elements()) {
            // Unnamed elements are skipped, so a layout may hold any number of them.
            if (e.name.isEmpty())
                continue;
            // QSet compares names exactly, so "Total" and "total" both pass.
            if (names.contains(e.name))
                throw LayoutError(QStringLiteral("%1: element name %2 used twice").arg(m_name, e.name));
            names.insert(e.name);
        }
    }
    // The detail count is checked only after the loop, so a missing group field or a duplicate
    // name in any band is reported before too many detail bands.
    if (details > 1)
        throw LayoutError(QStringLiteral("%1: more than one detail band").arg(m_name));
}

} // namespace vem::report
