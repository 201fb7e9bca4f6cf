// The receipt and issue item views' shared body.
#include "movementviews/item_view_dialog.h"

#include "data/module/data_module.h"
#include "data/schema/schema.h"
#include "movementviews/item_report.h"
#include "platform/db/data_source.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/db_memo.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/widget_builders.h"
#include "platform/text/rounding.h"
#include "platform/ui/exceptions.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

namespace vem::movementviews {

using vem::forms::place;
using vem::forms::setTextColor;

namespace {

// Label1's text before the first show; after each show it is followed by the warehouse name, and
// only the prefix remains when no warehouse is found.
const QString warehousePrefix = QStringLiteral("Vemsor név: ");

// The lists that open the views, in the order they are looked for; only one is ever showing.
const char* const movementLists[] = {"Form68", "Form84", "Form82"};

// The product line: the view's edit, the list's edit showing the same column, the product column.
struct ProductField {
    // Object name of the view's own edit, and also the key under which BitBtn2Click hands that
    // edit's text to the print.
    const char* name;
    // Object name of the movement list's edit that showProductFromList copies; a list without such
    // an edit gives an empty value.
    const char* listEdit;
    // Product table column that showProductFromStockCard reads for this edit.
    const char16_t* column;
    const char* caption;
    // Edit width in pixels; the next edit starts 6 px to the right of this one's end.
    int width;
};
// Must stay in the order of the pointer array in buildUi (Edit6, Edit9, Edit7, Edit8, Edit12).
// With these widths the edits start at x 8, 264, 390, 546 and 622, and the last one ends at 778.
constexpr ProductField productFields[] = {
    {"Edit6", "DBEdit1", u"MEGN", "Termék név", 250},
    {"Edit9", "DBEdit2", u"CIKKSZ", "Cikkszám", 120},
    {"Edit7", "DBEdit3", u"GYART", "Gyártó", 150},
    {"Edit8", "DBEdit4", u"ME", "Menny. e.", 70},
    {"Edit12", "DBEdit5", u"AKTK", "Akt. készlet a vemsorban", 156},
};

// A read-only edit with its navy caption ("<name>Label") above it; the value in blue.
QLineEdit* addField(QWidget* parent, const QString& name, const QString& caption, const QRect& geometry, const QColor& tint)
{
    // The caption sits 17 px above the edit, is 15 px high and 6 px wider than the edit; for
    // example, an edit at y 64 gets its label at y 47.
    QLabel* label = vem::forms::addLabel(parent, name + QStringLiteral("Label"), caption,
                                         QRect(geometry.x(), geometry.y() - 17, geometry.width() + 6, 15));
    setTextColor(label, vem::forms::navy());
    auto* edit = place<QLineEdit>(parent, name, geometry);
    edit->setReadOnly(true);
    QPalette p = edit->palette();
    p.setColor(QPalette::Text, Qt::blue);
    // With an invalid tint the palette's base colour is left as it is.
    if (tint.isValid())
        p.setColor(QPalette::Base, tint);
    edit->setPalette(p);
    return edit;
}

// A value wider than its edit shows from its beginning.
// A text set again lays the field out again: only a changed one is written.
void showValue(QLineEdit* edit, const QString& text)
{
    if (edit->text() != text)
        edit->setText(text);
    // The cursor is reset even when the text is unchanged, so a long value always shows its start.
    edit->setCursorPosition(0);
}

// Returns null when any link is missing: the window has no "DBGrid1" grid, the grid has no data
// source, or the source has no table.
vem::db::Table* gridTable(const QWidget& window)
{
    auto* grid = window.findChild<vem::forms::DbGrid*>(QStringLiteral("DBGrid1"));
    vem::db::DataSource* source = grid ? grid->dataSource() : nullptr;
    return source ? source->table() : nullptr;
}

} // namespace

ItemViewDialog::ItemViewDialog(const QString& objectName, const ItemViewKind& kind, ItemViewOpener opener, QWidget* parent)
    : FormDialog(parent), m_kind(kind), m_opener(opener)
{
    setObjectName(objectName);
    setWindowTitle(QString::fromUtf8(kind.caption));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // The fixed size matches the 785 px width of Panel1 in buildUi.
    setFixedSize(785, 449);
    buildUi();
    // buildUi has to run before these connects, because it is what creates BitBtn2 and BitBtn1.
    // Only printing is wrapped in vem::ui::guard.
    connect(BitBtn2, &QPushButton::clicked, this, vem::ui::guard(this, [this] { BitBtn2Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void ItemViewDialog::buildUi()
{
    using vem::forms::addButton;
    auto* panel = place<QFrame>(this, QStringLiteral("Panel1"), QRect(0, 0, 785, 41));
    panel->setFrameShape(QFrame::StyledPanel);
    BitBtn2 = addButton(panel, QStringLiteral("BitBtn2"), QStringLiteral(" Nyomtat"), QRect(8, 6, 96, 28),
                        QStringLiteral("Nyomtatás|Tétel adatainak nyomtatása !"));
    BitBtn2->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    Label1 = vem::forms::addLabel(panel, QStringLiteral("Label1"), warehousePrefix, QRect(110, 12, 566, 17));
    Label1->setAlignment(Qt::AlignCenter);
    setTextColor(Label1, vem::forms::navy());
    BitBtn1 = addButton(panel, QStringLiteral("BitBtn1"), QStringLiteral("Befejezés"), QRect(682, 6, 96, 28),
                        QStringLiteral("Befejezés !"));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));

    // Tab order runs: close button, print button, the five product edits, the row fields in m_kind
    // order, then the memo.
    QList<QWidget*> order{BitBtn1, BitBtn2};
    // Targets in productFields order, so that entry i fills the member that matches its name.
    QLineEdit** product[] = {&Edit6, &Edit9, &Edit7, &Edit8, &Edit12};
    int x = 8;
    for (std::size_t i = 0; i < std::size(productFields); ++i) {
        const ProductField& p = productFields[i];
        *product[i] = addField(this, QString::fromLatin1(p.name), QString::fromUtf8(p.caption), QRect(x, 64, p.width, 21),
                               vem::forms::skyBlue());
        order << *product[i];
        x += p.width + 6;
    }

    GroupBox1 = place<QGroupBox>(this, QStringLiteral("GroupBox1"), QRect(8, 92, 769, 349));
    GroupBox1->setTitle(QStringLiteral(" Vemsor tétel "));
    for (const ItemViewField& f : m_kind.fields)
        order << addField(GroupBox1, QString::fromLatin1(f.name), QString::fromUtf8(f.caption), f.geometry, f.tint);
    // Like addField, the memo's caption sits 17 px above the memo.
    auto* memoLabel = vem::forms::addLabel(GroupBox1, QStringLiteral("Memo2Label"), QStringLiteral("Megjegyzés a mozgáshoz"),
                                           QRect(8, m_kind.memoTop - 17, 300, 15));
    setTextColor(memoLabel, vem::forms::navy());
    Memo2 = place<QPlainTextEdit>(GroupBox1, QStringLiteral("Memo2"), QRect(8, m_kind.memoTop, 753, m_kind.memoHeight));
    Memo2->setReadOnly(true);
    // Tab moves on to the next widget instead of being typed into the memo.
    Memo2->setTabChangesFocus(true);
    Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTextColor(Memo2, Qt::blue);
    order << Memo2;

    // Only the box's caption is bold: its fields keep the window's font.
    QFont bold = GroupBox1->font();
    bold.setBold(true);
    QFont regular = font();
    regular.setBold(false); // set explicitly, so that the children do not take the box's bold
    GroupBox1->setFont(bold);
    // The captions and edits are all direct children of the box, so each one gets the regular font
    // explicitly.
    for (QWidget* child : GroupBox1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->setFont(regular);

    // With n widgets this chains n-1 pairs; the i + 1 < size test also covers a list of one
    // widget.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    // Enter moves focus only from line edits; the buttons and the memo are left out.
    for (QWidget* w : order)
        if (qobject_cast<QLineEdit*>(w))
            vem::forms::focusNextOnEnter(w);
    vem::forms::noAutoDefaultButtons(this);
}

void ItemViewDialog::bind()
{
    // Until bind has run, module() throws. The view needs it before FormShow or any use of the
    // stock card.
    m_data = vem::ui::form<vem::data::TDataModule2>();
}

vem::data::TDataModule2& ItemViewDialog::module() const
{
    if (!m_data)
        throw vem::db::UsageError(objectName() + QStringLiteral(": the data module is not bound"));
    return *m_data;
}

QLineEdit* ItemViewDialog::field(const QString& name) const
{
    // Qt's findChild searches recursively by default, so the row fields inside GroupBox1 are found
    // too.
    return findChild<QLineEdit*>(name);
}

QWidget* ItemViewDialog::showingList() const
{
    // Looked for in the order Form68, Form84, Form82. The first visible list wins, and a hidden or
    // missing list is skipped.
    for (const char* name : movementLists) {
        auto* list = qobject_cast<QWidget*>(vem::ui::formByName(QString::fromLatin1(name)));
        if (list && list->isVisible())
            return list;
    }
    return nullptr;
}

vem::db::Table* ItemViewDialog::shownRows() const
{
    // For the stock card, Form86's grid is read whether or not Form86 is visible.
    if (m_opener == ItemViewOpener::StockCard) {
        auto* card = qobject_cast<QWidget*>(vem::ui::formByName(QStringLiteral("Form86")));
        return card ? gridTable(*card) : nullptr;
    }
    const QWidget* list = showingList();
    return list ? gridTable(*list) : nullptr;
}

QString ItemViewDialog::warehouseName() const
{
    if (m_opener == ItemViewOpener::StockCard) {
        const vem::db::Table* rows = shownRows();
        // Finds the slot by comparing the module's movement table for each slot with the card's
        // grid table. Names come from m_slotNames, which FormShow loaded. If no table matches, or
        // there are no rows, the name is empty.
        for (QChar slot : vem::data::warehouseSlots())
            if (rows && module().movementTable(slot) == rows)
                return m_slotNames.nameOf(slot);
        return {};
    }
    const QWidget* list = showingList();
    // Reads the list's Label5, which MovementListDialog::showWarehouseMovements sets to the
    // warehouse name.
    const QLabel* label = list ? list->findChild<QLabel*>(QStringLiteral("Label5")) : nullptr;
    return label ? label->text() : QString();
}

void ItemViewDialog::showProductFromList(const QWidget& list)
{
    for (const ProductField& p : productFields) {
        const auto* source = list.findChild<QLineEdit*>(QString::fromLatin1(p.listEdit));
        // A missing list edit empties the view's edit.
        showValue(field(QString::fromLatin1(p.name)), source ? source->text() : QString());
    }
}

void ItemViewDialog::showProductFromStockCard()
{
    // Reads the product table's current row.
    const vem::db::Table& products = *module().tbl_T_Termek;
    for (const ProductField& p : productFields)
        showValue(field(QString::fromLatin1(p.name)), products.asString(p.column));
    // The stock card shows the total stock whole, halves going to the even neighbour.
    showValue(Edit12, products.isNull(u"AKTK")
                          ? QString()
                          : QString::number(qlonglong(vem::text::roundHalfEven(products.asFloat(u"AKTK")))));
}

// Empties only the row fields and the memo; the product edits are left as they are.
void ItemViewDialog::clearRowFields()
{
    for (const ItemViewField& f : m_kind.fields)
        showValue(field(QString::fromLatin1(f.name)), QString());
    Memo2->clear();
}

void ItemViewDialog::FormShow()
{
    // Every field is written once, with its value or emptied (not emptied first and then
    // written): the product's fields always, the row's from the row or emptied without one.
    if (m_opener == ItemViewOpener::StockCard) {
        // Warehouse names are reloaded on every stock-card show, so warehouseName() and the print
        // use the current ones.
        m_slotNames = vem::data::LoadSlotWarehouseNames(*module().tbl_Vemsor);
        showProductFromStockCard();
    } else if (const QWidget* list = showingList()) {
        showProductFromList(*list);
    } else {
        // With no list showing, the product edits are emptied so that no earlier row's product
        // stays visible.
        for (const ProductField& p : productFields)
            showValue(field(QString::fromLatin1(p.name)), QString());
    }
    // Set before the rows check, so the header is updated even when there is no row to show.
    Label1->setText(warehousePrefix + warehouseName());
    const vem::db::Table* rows = shownRows();
    if (!rows) {
        clearRowFields();
        return;
    }
    for (const ItemViewField& f : m_kind.fields)
        showValue(field(QString::fromLatin1(f.name)), rows->asString(QString::fromLatin1(f.column)));
    // Notes are stored with CR LF line ends; the memo shows each line once.
    QString note = rows->asString(u"MEGJ");
    note.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Memo2->setPlainText(note);
}

void ItemViewDialog::BitBtn2Click()
{
    // The print is found by m_kind.report; if no ItemReport has that name, nothing is printed and
    // no message is given.
    auto* report = qobject_cast<ItemReport*>(vem::ui::formByName(QString::fromLatin1(m_kind.report)));
    if (!report)
        return;
    ItemReportData shown;
    // Keys are the edits' object names, the same names the print's lines use. Values are exactly
    // what is shown, including the rounded stock.
    for (const ProductField& p : productFields)
        shown.controls.insert(QString::fromLatin1(p.name), field(QString::fromLatin1(p.name))->text());
    for (const ItemViewField& f : m_kind.fields)
        shown.controls.insert(QString::fromLatin1(f.name), field(QString::fromLatin1(f.name))->text());
    // Computed again at print time from the opener rather than taken from Label1.
    shown.warehouseName = warehouseName();
    shown.note = vem::forms::memoText(*Memo2);
    // Blocks until the preview closes; its return value is not used.
    previewItemReport(*report, shown, this);
}

} // namespace vem::movementviews
