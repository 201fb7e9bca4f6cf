// The product grid's columns.
#include "data/module/product_grid.h"

#include "platform/forms/colors.h"
#include "platform/forms/db_edit.h"
#include "platform/forms/widget_builders.h"

#include <QLabel>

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
    // An index loop, because the column's position decides its alignment.
    for (int i = 0; i < int(std::size(layout)); ++i) {
        vem::forms::GridColumn c;
        c.field = QString::fromLatin1(layout[i].field);
        c.title = QString::fromUtf8(layout[i].title);
        c.width = layout[i].width;
        // Index 9 is MAGASS, the tenth entry, so measures, weights, price type and flags get both
        // data and title centred.
        if (i >= 9)
            c.alignment = c.titleAlignment = Qt::AlignHCenter | Qt::AlignVCenter;
        columns.append(c);
    }
    return columns;
}

// Lays out five caption-and-edit pairs left to right and returns the edits in field order, for the
// caller to bind.
std::array<vem::forms::DbEdit*, 5> addProductFieldRow(QWidget* parent, int top, const std::array<int, 5>& widths,
                                                      const QString& stockCaption)
{
    const char* const fields[] = {"MEGN", "CIKKSZ", "GYART", "ME", "AKTK"};
    const QString captions[] = {QStringLiteral("Termék név"), QStringLiteral("Cikkszám"), QStringLiteral("Gyártó"),
                                QStringLiteral("Menny. e."), stockCaption};
    // Value-initialised to null pointers; every slot is filled by the loop.
    std::array<vem::forms::DbEdit*, 5> edits{};
    // Each pair starts at x, and x then moves past its width plus a 6-pixel gap: with a first
    // width of 190, the second pair starts at 8 + 190 + 6 = 204.
    int x = 8;
    for (size_t i = 0; i < edits.size(); ++i) {
        // The caption is 15 pixels high at top; its edit sits one pixel below it, at top + 16 and
        // 21 high.
        QLabel* caption = vem::forms::addLabel(parent, QStringLiteral("Label%1").arg(10 + i), captions[i], QRect(x, top, widths[i], 15));
        vem::forms::setTextColor(caption, vem::forms::navy());
        auto* edit = vem::forms::place<vem::forms::DbEdit>(parent, QStringLiteral("DBEdit%1").arg(i + 1), QRect(x, top + 16, widths[i], 21));
        edit->setFieldName(QString::fromLatin1(fields[i]));
        edit->setReadOnly(true);
        QPalette pal = edit->palette();
        pal.setColor(QPalette::Base, vem::forms::skyBlue());
        pal.setColor(QPalette::Text, Qt::blue);
        edit->setPalette(pal);
        edits[i] = edit;
        x += widths[i] + 6;
    }
    return edits;
}

// Same construction as productGridColumns, but with a per-entry centred flag instead of a position
// rule.
QList<vem::forms::GridColumn> productSearchColumns()
{
    const struct {
        const char* field;
        const char* title;
        int width;
        bool centred;
    } layout[] = {
        {"MEGN", "Megnevezés", 190, false},       {"AMEGN", "Angol megnevezés", 160, false},
        {"NMEGN", "Német megnevezés", 160, false}, {"CIKKSZ", "Cikkszám", 100, false},
        {"KODSZ", "Kódszám", 100, false},          {"TKODSZ", "Termékkód", 100, false},
        {"GYART", "Gyártó", 150, false},           {"MAGASS", "Magasság", 70, true},
        {"SZELESS", "Szálesség", 70, true},        {"MELYSEG", "Mélység", 70, true},
        {"SZIN", "Szín", 100, false},              {"AKTIV", "Aktív term.", 75, true},
        {"UJ", "Új termék", 70, true},
    };
    QList<vem::forms::GridColumn> columns;
    for (const auto& l : layout) {
        // Field, title and width are given in that order through GridColumn's brace
        // initialisation.
        vem::forms::GridColumn c{QString::fromLatin1(l.field), QString::fromUtf8(l.title), l.width};
        if (l.centred)
            c.alignment = c.titleAlignment = Qt::AlignCenter;
        columns.append(c);
    }
    // first() is safe because the layout is a fixed, non-empty list; it tints the MEGN column.
    columns.first().color = vem::forms::tooltipBackground();
    return columns;
}

} // namespace vem::data
