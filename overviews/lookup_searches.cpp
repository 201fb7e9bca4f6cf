// The lookup searches with one search edit, and the parameters of each.
#include "overviews/lookup_searches.h"

#include "platform/forms/colors.h"
#include "platform/forms/column_search.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/widget_builders.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace vem::overviews {

using vem::forms::GridColumn;
using vem::forms::place;

namespace {

// Every grid column is built here: the field name is read as Latin-1 and the title as UTF-8, so
// the accented Hungarian titles stay intact. Alignment and colour keep the defaults of GridColumn.
GridColumn lookupColumn(const char* field, const char* title, int width)
{
    return {QString::fromLatin1(field), QString::fromUtf8(title), width};
}

// Both the cells and the title are centred. It is used for the short code columns, such as
// postcode, country sign and date.
GridColumn centredColumn(const char* field, const char* title, int width)
{
    GridColumn c = lookupColumn(field, title, width);
    c.alignment = c.titleAlignment = Qt::AlignCenter;
    return c;
}

// The name column, which the search looks in.
GridColumn tintedColumn(const char* field, const char* title, int width)
{
    GridColumn c = lookupColumn(field, title, width);
    // The tooltip background marks the column that the single edit searches in.
    c.color = vem::forms::tooltipBackground();
    return c;
}

// The manufacturer's and the supplier's columns after their name.
QList<GridColumn> partnerSearchColumns(GridColumn name)
{
    // The name comes first, followed by seven fixed columns. With the 160-wide name these add up
    // to 1240, against a frame whose client area is 760 wide.
    return {name,
            lookupColumn("ORSZ", "Ország", 120),
            lookupColumn("KCIM", "Külföldi cím", 200),
            lookupColumn("TELEP", "Település", 150),
            lookupColumn("TEL", "Telefon", 110),
            lookupColumn("FAX", "Fax", 110),
            lookupColumn("EMAIL", "E-mail", 170),
            lookupColumn("WWW", "Internet cím", 220)};
}

// An empty radio caption marks the only column of a one-column search. No radio button is built
// for it.
SearchEditColumn searchEditColumn(const char* radio, const char* field, const char* label, int maxLength)
{
    return {QString::fromUtf8(radio), QString::fromLatin1(field), QString::fromUtf8(label), maxLength};
}

// This panel height is for the two-column searches. The radio row at y 8 pushes the edit down to y
// 34 (34 + 21 = 55), which the default height of 45 could not hold.
constexpr int twoColumnPanel = 64;

} // namespace

// The array is indexed by the enum's value, so its entries must stay in the order Settlements,
// Countries, Manufacturers, Suppliers, Warehouses. The array is static and is returned by
// reference, so the dialogs' stored references to it, and to its frame member, stay valid for the
// life of the program.
const SingleEditSearchParams& singleEditSearchParams(SingleEditSearch search)
{
    // Form50 and Form51 pass no grid hint and no overview, so a double click opens nothing. Their
    // trailing true is ordersTable. For Form52 to Form54, ordersTable keeps its false, and the
    // true after the error caption is enterMovesOn.
    static const SingleEditSearchParams params[] = {
        {{QStringLiteral("Form50"), QStringLiteral("Település adatok keresése:"), QStringLiteral("tbl_T_Irsz"),
          {centredColumn("IRSZ", "Ir. sz.", 60), lookupColumn("TELEP", "Település", 300), centredColumn("TELK", "Tel. k.", 60)},
          QSize(470, 460), twoColumnPanel, QString(), QString(), true},
         {searchEditColumn("Település", "TELEP", "Keresendő település", 38),
          searchEditColumn("Irányító szám", "IRSZ", "Keresendő irányítószám", 4)},
         QStringLiteral("Település keresés:")},
        {{QStringLiteral("Form51"), QStringLiteral("Ország adatok keresése:"), QStringLiteral("tbl_T_Orsz"),
          {centredColumn("JEL", "Orsz. jel", 70), lookupColumn("MEGNEV", "Ország", 290), centredColumn("KOD", "Orsz. kód", 70)},
          QSize(470, 460), twoColumnPanel, QString(), QString(), true},
         {searchEditColumn("Ország", "MEGNEV", "Keresendő ország", 31), searchEditColumn("Ország kód", "KOD", "Keresendő ország kód", 3)},
         QStringLiteral("Ország keresés:")},
        {{QStringLiteral("Form52"), QStringLiteral("Gyártó adatok keresése:"), QStringLiteral("tbl_T_Gyarto"),
          partnerSearchColumns(tintedColumn("GYART", "Gyártó", 160)), QSize(760, 460), 45,
          QStringLiteral("Dupla klikk: Gyártó adatok megtekintése|Dupla klikk: Gyártó adatok megtekintése !"),
          QStringLiteral("Form56")},
         {searchEditColumn("", "GYART", "Keresendő gyártó:", 20)},
         QStringLiteral("Gyártó keresés:"),
         true},
        {{QStringLiteral("Form53"), QStringLiteral("Szállító adatok keresése:"), QStringLiteral("tbl_T_Szall"),
          partnerSearchColumns(tintedColumn("SZALL", "Szállító", 160)), QSize(760, 460), 45,
          QStringLiteral("Dupla klikk: Szállító adatok megtekintése|Dupla klikk: Szállító adatok megtekintése !"),
          QStringLiteral("Form60")},
         {searchEditColumn("", "SZALL", "Keresendő szállító:", 20)},
         QStringLiteral("Szállító keresés:"),
         true},
        {{QStringLiteral("Form54"), QStringLiteral("Vemsor adatok keresése:"), QStringLiteral("tbl_Vemsor"),
          {tintedColumn("RNEV", "Vemsor név", 130), lookupColumn("RTIP", "Vemsor típus", 130), centredColumn("LRDAT", "Létrehozás dátuma", 120),
           lookupColumn("EA", "Egyéb - A", 150), lookupColumn("EB", "Egyéb - B", 150), lookupColumn("EC", "Egyéb - C", 150)},
          QSize(760, 460), 45,
          QStringLiteral("Dupla klikk: Vemsor adatok megtekintése|Dupla klikk: Vemsor adatok megtekintése !"),
          QStringLiteral("Form64")},
         {searchEditColumn("", "RNEV", "Keresendő vemsor:", 15)},
         QStringLiteral("Vemsor keresés:"),
         true},
    };
    // There is no range check, so the value must be one of the five enumerators.
    return params[int(search)];
}

// The base constructor has already built Panel2, DBGrid1 and BitBtn1, which buildSearchPanel
// places its controls in and orders tabs against. Because of that, the panel must be built before
// the search is made.
SingleEditSearchDialog::SingleEditSearchDialog(const SingleEditSearchParams& params, QWidget* parent)
    : LookupSearchDialog(params.frame, parent), m_params(params)
{
    buildSearchPanel();
    QList<vem::forms::SwitchedColumn> columns;
    QRadioButton* radios[] = {RadioButton1, RadioButton2};
    for (int i = 0; i < m_params.columns.size(); ++i) {
        const SearchEditColumn& c = m_params.columns[i];
        // Each column is paired with the radio button at its own index. With one column that is
        // RadioButton1, which is still null.
        columns.append({radios[i], c.field, c.label, c.maxLength});
    }
    // Label3 is passed only when radio buttons exist, because only then does the label follow the
    // chosen column. The search is parented to the dialog.
    m_search = new vem::forms::SwitchedColumnSearch(Edit1, RadioButton1 ? Label3 : nullptr, columns, m_params.errorCaption, this);
}

void SingleEditSearchDialog::buildSearchPanel()
{
    const QList<SearchEditColumn>& columns = m_params.columns;
    // A second column is what brings in the radio buttons, and with them the taller layout.
    const bool switched = columns.size() > 1;
    // With no radio row, the edit sits at y 12. This fits the default panel height of 45, since 12
    // + 21 = 33.
    int y = 12;
    if (switched) {
        RadioButton1 = place<QRadioButton>(Panel2, QStringLiteral("RadioButton1"), QRect(8, 8, 120, 19));
        RadioButton1->setText(columns[0].radioCaption);
        RadioButton2 = place<QRadioButton>(Panel2, QStringLiteral("RadioButton2"), QRect(136, 8, 140, 19));
        RadioButton2->setText(columns[1].radioCaption);
        // Ticked at design, without its choice having run.
        RadioButton1->setChecked(true);
        y = 34;
    }
    // The 17-high label sits 2 lower than the 21-high edit, so the two line up on one row.
    Label3 = vem::forms::addLabel(Panel2, QStringLiteral("Label3"), columns[0].label, QRect(8, y + 2, 150, 17));
    // Two columns get the wider edit, 290 against 200.
    Edit1 = place<QLineEdit>(Panel2, QStringLiteral("Edit1"), QRect(160, y, switched ? 290 : 200, 21));
    // This is the first column's length, matching the first column being chosen on show. Each
    // SwitchedColumn still carries its own maxLength.
    Edit1->setMaxLength(columns[0].maxLength);
    // This is set only for the manufacturer, supplier and warehouse searches.
    if (m_params.enterMovesOn)
        vem::forms::focusNextOnEnter(Edit1);

    // The tab order is edit, grid, the radio buttons when present, then Befejezés.
    setTabOrder(Edit1, DBGrid1);
    if (switched) {
        setTabOrder(DBGrid1, RadioButton1);
        setTabOrder(RadioButton1, RadioButton2);
        setTabOrder(RadioButton2, BitBtn1);
    } else {
        setTabOrder(DBGrid1, BitBtn1);
    }
    vem::forms::noAutoDefaultButtons(this);
}

void SingleEditSearchDialog::searchTable(vem::db::Table* table)
{
    // The base calls this once the table object is known. Until then m_search has no table to
    // search.
    m_search->setTable(table);
}

void SingleEditSearchDialog::showSearch()
{
    // This runs from FormShow after the view is saved and the count written, so table() is already
    // bound. Choosing the first column also empties the edit, so only the one-column case clears
    // it here.
    if (RadioButton1)
        m_search->selectSearchColumn(0);
    else
        Edit1->clear();
    table()->first();
    // The focus goes to the edit, so typing starts a search straight away.
    Edit1->setFocus();
}

// Each concrete search only picks its entry from the shared parameter table.
TForm50::TForm50(QWidget* parent) : SingleEditSearchDialog(singleEditSearchParams(SingleEditSearch::Settlements), parent) {}
TForm51::TForm51(QWidget* parent) : SingleEditSearchDialog(singleEditSearchParams(SingleEditSearch::Countries), parent) {}
TForm52::TForm52(QWidget* parent) : SingleEditSearchDialog(singleEditSearchParams(SingleEditSearch::Manufacturers), parent) {}
TForm53::TForm53(QWidget* parent) : SingleEditSearchDialog(singleEditSearchParams(SingleEditSearch::Suppliers), parent) {}
TForm54::TForm54(QWidget* parent) : SingleEditSearchDialog(singleEditSearchParams(SingleEditSearch::Warehouses), parent) {}

} // namespace vem::overviews
