// TForm121: the address table view.
#include "addressbook/address_table_view.h"

#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/row_count.h"
#include "platform/forms/widget_builders.h"
#include "platform/ui/exceptions.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>

namespace vem::addressbook {

using vem::forms::DbNavigator;

namespace {
// One column and its menu item; a new group starts with a separator before its item.
struct AddressColumn {
    // The menu action's object name, matching the TForm121 member it is stored in.
    const char* item;
    // Used both as the grid column's heading and as the menu item's text.
    const char16_t* title;
    // The table column name; it is stored as the action's data, and showColumnOf looks the grid
    // column up by it.
    const char* field;
    int width;
    // A change of group from one entry to the next puts a separator in the menu. Group 1 also gets
    // the tooltip background in the grid.
    int group;
    // Applied to both the header and the cells, since GridColumn receives it twice.
    Qt::Alignment alignment = Qt::AlignLeft;
};

// buildMenu pairs entry i with the i-th member pointer and the i-th handler, so a column added
// here must go in the same position in both of those arrays.
const AddressColumn addressColumns[] = {
    {"Nv1", u"Név", "NEV", 350, 1},
    {"pus1", u"Típus", "TIP", 100, 2},
    {"Irszm1", u"Ir. szám", "IRSZ", 64, 3, Qt::AlignHCenter},
    {"elepls1", u"Település", "TELEP", 270, 3},
    {"Utca1", u"Utca", "UTCA", 200, 3},
    {"Hzszm1", u"Ház szám", "HAZSZ", 85, 3, Qt::AlignHCenter},
    {"elefon1", u"Telefon", "TEL", 100, 4},
    {"Fax1", u"Fax", "FAX", 100, 4},
    {"Email1", u"E-mail", "EMAIL", 300, 5},
    {"Internet1", u"Internet", "WWW", 360, 5},
    {"EgybA1", u"Egyéb - A", "EA", 220, 6},
    {"EgybB1", u"Egyéb - B", "EB", 220, 6},
    {"EgybC1", u"Egyéb - C", "EC", 220, 6},
};

// Built once through an immediately invoked lambda, because the columns come from a loop.
// bottomPanelHeight stays 0, so the grid reaches the dialog's bottom.
const AddressGridParams& tableViewParams()
{
    static const AddressGridParams p = [] {
        AddressGridParams params{QStringLiteral("Form121"),
                                 QStringLiteral(" Címtár megjelenítés - Táblázatos:"),
                                 QSize(780, 520),
                                 {DbNavigator::Action::First, DbNavigator::Action::Prior, DbNavigator::Action::Next,
                                  DbNavigator::Action::Last, DbNavigator::Action::Refresh},
                                 QStringLiteral("Normál"),
                                 QStringLiteral("Váltás normál nézetre !"),
                                 {},
                                 QStringLiteral("Használja a jobb egér gombot|Oszlopok megjelenítéséhez és elrejtéséhez "
                                                "használja a jobb egér gombot !")};
        for (const AddressColumn& c : addressColumns)
            params.columns << vem::forms::GridColumn{QString::fromLatin1(c.field), QString::fromUtf16(c.title), c.width,
                                                     c.alignment, c.alignment,
                                                     c.group == 1 ? vem::forms::tooltipBackground() : QColor()};
        return params;
    }();
    return p;
}
} // namespace

TForm121::TForm121(QWidget* parent) : AddressGridDialog(tableViewParams(), parent)
{
    // The navigator ends at x 8 + 5 × 25 = 133, so the count labels start to its right at x 150
    // and 294.
    Label1 = vem::forms::addLabel(Panel1, QStringLiteral("Label1"), QStringLiteral("Tárolt rekordok száma"),
                                  QRect(150, 12, 140, 17));
    // Shows "0" until writeCount runs.
    Label2 = vem::forms::addLabel(Panel1, QStringLiteral("Label2"), QStringLiteral("0"), QRect(294, 12, 80, 17));
    buildMenu();
    connect(DBNavigator1, &DbNavigator::clicked, this,
            vem::ui::guard(DBNavigator1, [this](DbNavigator::Action action) { DBNavigator1Click(action); }));
}

void TForm121::buildMenu()
{
    // Parented to the form, so Qt deletes the menu together with the form.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction** items[] = {&Nv1, &pus1, &Irszm1, &elepls1, &Utca1, &Hzszm1, &elefon1, &Fax1, &Email1, &Internet1, &EgybA1, &EgybB1, &EgybC1};
    void (TForm121::*handlers[])() = {&TForm121::Nv1Click,      &TForm121::pus1Click,     &TForm121::Irszm1Click,
                                      &TForm121::elepls1Click,  &TForm121::Utca1Click,    &TForm121::Hzszm1Click,
                                      &TForm121::elefon1Click,  &TForm121::Fax1Click,     &TForm121::Email1Click,
                                      &TForm121::Internet1Click, &TForm121::EgybA1Click,  &TForm121::EgybB1Click,
                                      &TForm121::EgybC1Click};
    // Starting at 1 means the first entry gets no leading separator. The groups
    // 1,2,3,3,3,3,4,4,5,5,6,6,6 yield five separators.
    int group = 1;
    for (int i = 0; i < int(std::size(addressColumns)); ++i) {
        const AddressColumn& c = addressColumns[i];
        if (c.group != group)
            PopupMenu1->addSeparator();
        group = c.group;
        QAction* item = PopupMenu1->addAction(QString::fromUtf16(c.title));
        item->setObjectName(QString::fromLatin1(c.item));
        item->setCheckable(true);
        // Every item starts ticked, so every column shows at first. The ticks live in these
        // actions, so the choice lasts as long as the form.
        item->setChecked(true);
        item->setData(QString::fromLatin1(c.field));
        const auto handler = handlers[i];
        // The handler pointer is captured by value per item, so each action calls its own member
        // handler.
        connect(item, &QAction::triggered, this, vem::ui::guard(this, [this, handler] { (this->*handler)(); }));
        *items[i] = item;
    }
    // The request position is mapped from the grid's viewport to global coordinates before the
    // menu pops up.
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });
}

// Rows that are re-read come with fresh header sections, which would show every column, so the
// ticks are re-applied on each model reset as well as once now.
void TForm121::tableBound()
{
    // A refresh or a filter replaces the grid's rows and its header's sections with them.
    connect(DBGrid1->model(), &QAbstractItemModel::modelReset, this, [this] { showChosenColumns(); });
    showChosenColumns();
}

// Refreshes the count and re-applies the ticks every time the form is shown.
void TForm121::FormShow()
{
    writeCount();
    showChosenColumns();
}

// Only Refresh changes the row count; moving between rows leaves it as it is.
void TForm121::DBNavigator1Click(DbNavigator::Action action)
{
    if (action == DbNavigator::Action::Refresh)
        writeCount();
}

// A negative column means the field is not among the grid's columns; that item is then ignored.
void TForm121::showColumnOf(QAction* item)
{
    const int column = DBGrid1->columnOf(item->data().toString());
    if (column >= 0)
        DBGrid1->setColumnHidden(column, !item->isChecked());
}

void TForm121::showChosenColumns()
{
    // QMenu::actions() also returns the separators, which carry no field, so they are skipped.
    for (QAction* item : PopupMenu1->actions())
        if (!item->isSeparator())
            showColumnOf(item);
}

// Does nothing until a table is bound; otherwise the count is written into Label2.
void TForm121::writeCount()
{
    if (table())
        vem::forms::showRowCount(*Label2, table());
}

} // namespace vem::addressbook
