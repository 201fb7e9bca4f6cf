// TForm55: the product search.
#include "overviews/product_search.h"

#include "data/module/product_grid.h"
#include "platform/forms/colors.h"
#include "platform/forms/column_search.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/widget_builders.h"

#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>

namespace vem::overviews {

using vem::forms::place;

namespace {

// The first six grid columns are the six search columns in radio order.
const char* const searchFields[] = {"MEGN", "AMEGN", "NMEGN", "CIKKSZ", "KODSZ", "TKODSZ"};
// Same order as searchFields: index i ties radio i, edit i, field i and grid column i together.
const char* const searchCaptions[] = {"Megnevezés", "Angol megnevezés", "Német megnevezés", "Cikkszám", "Kódszám", "Termékkód"};

// Built on the first call and shared by every TForm55. It is ready before the dialog base is
// constructed, because the constructor's initializer list passes it in.
const LookupSearchParams& productSearchParams()
{
    static const LookupSearchParams params{
        QStringLiteral("Form55"),
        QStringLiteral("Termék adatok keresése:"),
        QStringLiteral("tbl_T_Termek"),
        vem::data::productSearchColumns(),
        QSize(800, 520),
        56,
        QStringLiteral("Dupla klikk: Termék adatok megtekintése|Dupla klikk: Termék adatok megtekintése !"),
        QStringLiteral("Form78"),
        true};
    return params;
}

} // namespace

// buildSearchPanel must come first, since it fills m_radios and m_edits, which the search columns
// are built from. The tint callback colours grid columns by the same index i, which works only
// while the first six grid columns are the search columns.
TForm55::TForm55(QWidget* parent) : LookupSearchDialog(productSearchParams(), parent)
{
    buildSearchPanel();
    QList<vem::forms::SearchColumn> columns;
    for (int i = 0; i < 6; ++i)
        columns.append({m_radios[size_t(i)], m_edits[size_t(i)], QString::fromLatin1(searchFields[i]), i});
    m_search = new vem::forms::ColumnSearch(columns, QStringLiteral("Termék keresés:"), this);
    m_search->setMode(vem::forms::SearchMode::BeginsWith, Qt::CaseInsensitive);
    m_search->setCheckedOnly(true);
    m_search->setTintGridColumn([this](int column, const QColor& color) { DBGrid1->setColumnColor(column, color); });
}

void TForm55::buildSearchPanel()
{
    QRadioButton** radios[] = {&RadioButton1, &RadioButton2, &RadioButton3, &RadioButton4, &RadioButton5, &RadioButton6};
    QLineEdit** edits[] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6};
    for (int i = 0; i < 6; ++i) {
        // Columns 131 apart, starting at 8 (8, 139, 270, …, 663), each 127 wide, leaving 4 between
        // neighbours.
        const int x = 8 + i * 131;
        auto* r = place<QRadioButton>(Panel2, QStringLiteral("RadioButton%1").arg(i + 1), QRect(x, 6, 127, 19));
        r->setText(QString::fromUtf8(searchCaptions[i]));
        auto* e = place<QLineEdit>(Panel2, QStringLiteral("Edit%1").arg(i + 1), QRect(x, 28, 127, 21));
        *radios[i] = m_radios[size_t(i)] = r;
        *edits[i] = m_edits[size_t(i)] = e;
    }
    // The first column is preselected, as showSearch does each time.
    RadioButton1->setChecked(true);
    vem::forms::focusNextOnEnter({Edit1, Edit2, Edit3, Edit4, Edit5, Edit6});

    // Tab runs through the six edits, then the six radios, then the grid, then the finish button.
    QWidget* order[] = {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, RadioButton1, RadioButton2, RadioButton3,
                        RadioButton4, RadioButton5, RadioButton6, DBGrid1, BitBtn1};
    // Stops one short of the end so that each widget is paired with the one after it.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    vem::forms::noAutoDefaultButtons(this);
}

void TForm55::searchTable(vem::db::Table* table)
{
    // Called before the search runs, to give the search the table it filters.
    m_search->setTable(table);
}

void TForm55::showSearch()
{
    // Each showing starts over on the first column with focus in its edit, whatever column was
    // chosen last time.
    m_search->selectSearchColumn(0);
    Edit1->setFocus();
}

} // namespace vem::overviews
