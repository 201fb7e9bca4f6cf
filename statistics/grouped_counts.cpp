// The grouped-count dialogs and the parameters of each.
#include "statistics/grouped_counts.h"

#include <initializer_list>

namespace vem::statistics {

namespace {

// Latin-1 is enough because every statement line here is plain ASCII.
QStringList lines(std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* t : texts)
        out << QString::fromLatin1(t);
    return out;
}

// The leading space is kept. For example, "Ár típus" gives " Többszörösen tárolt adatok /Ár
// típus/:", with the accent decoded from UTF-8.
QString captionOf(const char* what)
{
    return QStringLiteral(" Többszörösen tárolt adatok /%1/:").arg(QString::fromUtf8(what));
}

} // namespace

// The filter's "> 1" keeps only values stored more than once, and "<> ''" drops the empty value.
// The static array outlives every dialog, whose m_params is a reference into it, and its entries
// follow the GroupedCount enumerator order.
const GroupedCountParams& groupedCountParams(GroupedCount count)
{
    // The server's case-insensitive collation makes "csavar" and "CSAVAR" one group; COUNT
    // leaves NULLs out, so a NULL group never passes "> 1".
    static const GroupedCountParams params[] = {
        {QStringLiteral("Form135"), captionOf("Ár típus"),
         lines({"SELECT ARTIP, COUNT(ARTIP) as CARTIP", "FROM T_artip", "GROUP BY ARTIP"}),
         QStringLiteral("ARTIP <> '' and CARTIP > 1"), groupedValueColumn("ARTIP", "Ár típus"), storedCountColumn("CARTIP"),
         QStringLiteral("Többszörösen tárolt ár típus rekordok száma")},
        {QStringLiteral("Form136"), captionOf("Termék típus"),
         lines({"SELECT TIP, COUNT(TIP) as CTIP", "FROM T_termtip", "GROUP BY TIP"}),
         QStringLiteral("TIP <> '' and CTIP > 1"), groupedValueColumn("TIP", "Termék típus"), storedCountColumn("CTIP"),
         QStringLiteral("Többszörösen tárolt termék típus rekordok száma")},
        {QStringLiteral("Form137"), captionOf("Termék csoport"),
         lines({"SELECT TCS, COUNT(TCS) as CTCS", "FROM T_termcs", "GROUP BY TCS"}),
         QStringLiteral("TCS <> '' and CTCS > 1"), groupedValueColumn("TCS", "Termék csoport"), storedCountColumn("CTCS"),
         QStringLiteral("Többszörösen tárolt termék csoport rekordok száma")},
        {QStringLiteral("Form138"), captionOf("Vemsor típus"),
         lines({"SELECT RTIP, COUNT(RTIP) as CRTIP", "FROM T_rtip", "GROUP BY RTIP"}),
         QStringLiteral("RTIP <> '' and CRTIP > 1"), groupedValueColumn("RTIP", "Vemsor típus"), storedCountColumn("CRTIP"),
         QStringLiteral("Többszörösen tárolt vemsor típus rekordok száma")},
    };
    // The argument must be one of the four enumerators; no bounds check is made.
    return params[int(count)];
}

// Each constructor passes its static entry by reference, so no dialog copies its parameters.
TForm135::TForm135(QWidget* parent) : GroupedCountDialog(groupedCountParams(GroupedCount::PriceTypes), parent) {}
TForm136::TForm136(QWidget* parent) : GroupedCountDialog(groupedCountParams(GroupedCount::ProductTypes), parent) {}
TForm137::TForm137(QWidget* parent) : GroupedCountDialog(groupedCountParams(GroupedCount::ProductGroups), parent) {}
TForm138::TForm138(QWidget* parent) : GroupedCountDialog(groupedCountParams(GroupedCount::WarehouseTypes), parent) {}

} // namespace vem::statistics
