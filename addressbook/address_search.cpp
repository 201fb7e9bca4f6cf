// TForm122: the address search.
#include "addressbook/address_search.h"

#include "addressbook/address_record_view.h"
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/column_search.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/hints.h"
#include "platform/forms/widget_builders.h"
#include "platform/ui/exceptions.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace vem::addressbook {

namespace {
// Passed as bottomPanelHeight, so the grid stops at 460 - 41 - 45 = 374 px, which leaves this
// strip free for Panel2.
constexpr int searchPanelHeight = 45;

const AddressGridParams& searchParams()
{
    // Only Refresh is on the navigator, so it is 25 px wide. The NEV column, the one searched,
    // gets the tooltip background to stand out.
    static const AddressGridParams p{
        QStringLiteral("Form122"),
        QStringLiteral(" Címtár adat keresés:"),
        QSize(780, 460),
        {vem::forms::DbNavigator::Action::Refresh},
        QStringLiteral("Megtekint"),
        QStringLiteral("Kiválasztott rekord megtekintése !"),
        {
            {QStringLiteral("NEV"), QStringLiteral("Név"), 250, Qt::AlignLeft, Qt::AlignLeft, vem::forms::tooltipBackground()},
            {QStringLiteral("TIP"), QStringLiteral("Típus"), 100},
            {QStringLiteral("TELEP"), QStringLiteral("Település"), 160},
            {QStringLiteral("TEL"), QStringLiteral("Telefon"), 100},
            {QStringLiteral("EMAIL"), QStringLiteral("E-mail"), 200},
            {QStringLiteral("WWW"), QStringLiteral("Internet"), 250},
        },
        QStringLiteral("Dupla click: rekord megtekintése|Dupla click: rekord megtekintése !"),
        searchPanelHeight};
    return p;
}
} // namespace

TForm122::TForm122(QWidget* parent) : AddressGridDialog(searchParams(), parent)
{
    // height() already reflects the fixed size set in the base constructor, so Panel2 lands at y =
    // 460 - 45 = 415 and spans the full width.
    Panel2 = vem::forms::addRaisedPanel(this, QStringLiteral("Panel2"),
                                        QRect(0, height() - searchPanelHeight, width(), searchPanelHeight));
    Label1 = vem::forms::addLabel(Panel2, QStringLiteral("Label1"), QStringLiteral("Név"), QRect(8, 14, 40, 17));
    Edit1 = vem::forms::place<QLineEdit>(Panel2, QStringLiteral("Edit1"), QRect(52, 11, 330, 21));
    // Limits the search text to 40 characters.
    Edit1->setMaxLength(40);
    vem::forms::setHint(Edit1, QStringLiteral("Keresési feltétel megadása !"));
    vem::forms::focusNextOnEnter(Edit1);
    // Every edit of the text, keystroke or paste, reruns the search with the full text, so the
    // grid's cursor follows the typing.
    connect(Edit1, &QLineEdit::textChanged, this, vem::ui::guard(Edit1, [this] { Edit1Change(); }));
    connect(DBGrid1, &vem::forms::DbGrid::viewportDoubleClicked, this, vem::ui::guard(DBGrid1, [this] { DBGrid1DblClick(); }));
}

// Does nothing until bind() has set the table. The column searched is always NEV, compared
// case-sensitively, with addressSearchCaption passed as the caption for reported errors.
void TForm122::Edit1Change()
{
    if (table())
        vem::forms::IncrementalSearch(*table(), QStringLiteral("NEV"), Edit1->text(), vem::forms::SearchMode::Nearest,
                                      Qt::CaseSensitive, addressSearchCaption);
}

// A double click on an empty grid opens nothing, because the record view is shown only when the
// grid has rows.
void TForm122::DBGrid1DblClick()
{
    if (DBGrid1->showsRows())
        ShowAddressRecord();
}

} // namespace vem::addressbook
