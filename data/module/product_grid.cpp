// The product grid's columns.
#include "data/module/product_grid.h"

#include <iterator>

namespace vem::data {

QList<vem::forms::GridColumn> productGridColumns()
{
    const struct {
        const char* field;
        const char* title;
        int width;
    } layout[] = {{"MEGN", "Megnevezés", 190},      {"CIKKSZ", "Cikkszám", 110},   {"KODSZ", "Kódszám", 110},
                {"TKODSZ", "Termék kód", 110},    {"SZSZ", "Széria szám", 110},  {"AMEGN", "Angol megnevezés", 190},
                {"NMEGN", "Német megnevezés", 190}, {"GYART", "Gyártó", 150},     {"SZIN", "Szín", 110},
                {"MAGASS", "Magasság", 70},       {"SZELESS", "Szélesség", 70},  {"MELYSEG", "Mélység", 70},
                {"SULYB", "Br. súly", 70},        {"SULYN", "N. súly", 70},      {"ARTIP", "Ár típus", 110},
                {"UJ", "Új", 40},                 {"AKTIV", "Aktív", 50}};
    QList<vem::forms::GridColumn> columns;
    for (int i = 0; i < int(std::size(layout)); ++i) {
        vem::forms::GridColumn c;
        c.field = QString::fromLatin1(layout[i].field);
        c.title = QString::fromUtf8(layout[i].title);
        c.width = layout[i].width;
        if (i >= 9)
            c.alignment = c.titleAlignment = Qt::AlignHCenter | Qt::AlignVCenter;
        columns.append(c);
    }
    return columns;
}

} // namespace vem::data
