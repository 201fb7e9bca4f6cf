// Bands and their element builder.
#include "platform/report/band.h"

namespace vem::report {

// The height is converted to mm once here. The unit is kept so that element boxes and setHeight()
// use the same factor later.
Band::Band(BandKind kind, QString name, double height, Unit unit)
    : m_kind(kind), m_name(std::move(name)), m_height(height * mmPer(unit)), m_unit(unit)
{
}

// Scales every coordinate by mm per layout unit. A zero width or height stays zero, and the
// printer reads that as auto width or one line.
QRectF Band::toMm(const Box& box) const
{
    const double k = mmPer(m_unit);
    return QRectF(box.left * k, box.top * k, box.width * k, box.height * k);
}

// The elements live in a std::deque, so emplace_back leaves references to earlier elements valid.
// A caller may keep the returned Element& while adding more elements.
Element& Band::add(ElementKind kind, const QString& name, const Box& box)
{
    Element& e = m_elements.emplace_back();
    e.kind = kind;
    e.name = name;
    e.rect = toMm(box);
    return e;
}

Element& Band::addLabel(const QString& name, Box box, const QString& text, const TextStyle& style)
{
    Element& e = add(ElementKind::Label, name, box);
    // Read from the box before conversion: a zero or negative width makes the printer size the box
    // to its text.
    e.autoWidth = box.width <= 0.0;
    e.text = text;
    e.style = style;
    return e;
}

Element& Band::addField(const QString& name, Box box, const QString& field, const TextStyle& style)
{
    Element& e = add(ElementKind::DataField, name, box);
    e.autoWidth = box.width <= 0.0;
    e.field = field;
    e.style = style;
    return e;
}

// A memo never sets autoWidth, so its box width is always used as given when its lines are
// wrapped.
Element& Band::addMemo(const QString& name, Box box, const QString& text, const TextStyle& style)
{
    Element& e = add(ElementKind::Memo, name, box);
    e.text = text;
    e.style = style;
    return e;
}

Element& Band::addSystemData(const QString& name, Box box, SystemField what, const TextStyle& style)
{
    Element& e = add(ElementKind::SystemData, name, box);
    e.autoWidth = box.width <= 0.0;
    e.system = what;
    e.style = style;
    return e;
}

Element& Band::addImage(const QString& name, Box box)
{
    return add(ElementKind::Image, name, box);
}

// For example, (10,5) to (2,1) with the unit in mm gives a rect at (2,1) of size 8×4. The rect is
// the normalized bounding box, so reversed ends still give a non-negative size.
Element& Band::addLine(const QString& name, double x1, double y1, double x2, double y2)
{
    const double k = mmPer(m_unit);
    Element& e = add(ElementKind::Line, name, Box{});
    e.line = QLineF(x1 * k, y1 * k, x2 * k, y2 * k);
    e.rect = QRectF(e.line.p1(), e.line.p2()).normalized();
    return e;
}

Element& Band::addFrame(const QString& name, Box box)
{
    return add(ElementKind::Frame, name, box);
}

Element& Band::addBarcode(const QString& name, Box box, const QString& field, const BarcodeOptions& options)
{
    Element& e = add(ElementKind::Barcode, name, box);
    e.field = field;
    e.barcode = options;
    // The style is set to 9 pt whatever the caller passes; it can be changed on the returned
    // element.
    e.style = TextStyle::of(9.0);
    return e;
}

// Returns the first element with that name, or null when there is none. A later element with the
// same name cannot be reached this way.
Element* Band::element(QAnyStringView name)
{
    for (Element& e : m_elements)
        if (e.name == name)
            return &e;
    return nullptr;
}

const Element* Band::element(QAnyStringView name) const
{
    // The non-const lookup modifies nothing; its result is handed back as a const pointer.
    return const_cast<Band*>(this)->element(name);
}

QString bandKindName(BandKind kind)
{
    switch (kind) {
    case BandKind::Title: return QStringLiteral("Title");
    case BandKind::PageHeader: return QStringLiteral("PageHeader");
    case BandKind::ColumnHeader: return QStringLiteral("ColumnHeader");
    case BandKind::Detail: return QStringLiteral("Detail");
    case BandKind::SubDetail: return QStringLiteral("SubDetail");
    case BandKind::GroupHeader: return QStringLiteral("GroupHeader");
    case BandKind::GroupFooter: return QStringLiteral("GroupFooter");
    case BandKind::Summary: return QStringLiteral("Summary");
    case BandKind::PageFooter: return QStringLiteral("PageFooter");
    }
    // Reached only by a value outside the enumerators, which gets an empty string.
    return {};
}

} // namespace vem::report
