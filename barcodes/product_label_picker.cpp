// TForm130: the product picker of the labels for chosen products.
#include "barcodes/product_label_picker.h"

#include "data/module/data_module.h"
#include "data/module/product_grid.h"
#include "platform/db/table.h"
#include "platform/forms/column_search.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/hints.h"
#include "platform/forms/row_count.h"
#include "platform/forms/widget_builders.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/modal.h"

#include <QFrame>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace vem::barcodes {

using vem::forms::DbNavigator;
using vem::forms::place;

namespace {

// The dialog's fixed client size and the heights of its top and bottom panels; the grid takes what
// is left between them, 520 - 41 - 56 = 423 pixels.
constexpr QSize clientSize{800, 520};
constexpr int topHeight = 41;
constexpr int searchHeight = 56;

// These two arrays run in parallel: index i pairs a table column with its radio button's caption,
// and the loop below expects exactly six of each.
const char* const searchFields[] = {"MEGN", "AMEGN", "NMEGN", "CIKKSZ", "KODSZ", "TKODSZ"};
const char* const searchCaptions[] = {"Megnevezés", "Angol megnevezés", "Német megnevezés", "Cikkszám", "Kódszám", "Termékkód"};

} // namespace

TForm130::TForm130(QWidget* parent)
    : FormDialog(parent)
{
    setObjectName(QStringLiteral("Form130"));
    setWindowTitle(QStringLiteral("Vonalkódok nyomtatása kiválasztott termékekhez:"));
    setFixedSize(clientSize);
    const int width = clientSize.width();

    Panel1 = vem::forms::addRaisedPanel(this, QStringLiteral("Panel1"), QRect(0, 0, width, topHeight));
    DBNavigator1 = place<DbNavigator>(Panel1, QStringLiteral("DBNavigator1"), QRect(8, 8, 125, 25));
    DBNavigator1->setVisibleButtons({DbNavigator::Action::First, DbNavigator::Action::Prior, DbNavigator::Action::Next,
                                     DbNavigator::Action::Last, DbNavigator::Action::Refresh});
    Label1 = vem::forms::addLabel(Panel1, QStringLiteral("Label1"), QStringLiteral("Tárolt rekordok száma"), QRect(150, 12, 140, 17));
    Label2 = vem::forms::addLabel(Panel1, QStringLiteral("Label2"), QStringLiteral("0"), QRect(294, 12, 80, 17));
    // The button is set against the right edge: 800 - 112 = 688, so it ends at 792 with an 8-pixel
    // margin.
    BitBtn1 = vem::forms::addButton(Panel1, QStringLiteral("BitBtn1"), QStringLiteral("Befejezés"), QRect(width - 112, 6, 104, 28),
                                    QStringLiteral("Befejezés !"));
    // The grid starts under the top panel (y = 41) and is 423 pixels tall, so it ends where the
    // search panel begins at y = 464.
    DBGrid1 = place<vem::forms::DbGrid>(this, QStringLiteral("DBGrid1"),
                                        QRect(0, topHeight, width, clientSize.height() - topHeight - searchHeight));
    DBGrid1->setReadOnly(true);
    DBGrid1->setColumns(vem::data::productSearchColumns());
    vem::forms::setHint(DBGrid1, QStringLiteral("Dupla klikk: Termék kiválasztása|Dupla klikk: Termék kiválasztása !"));
    Panel2 = vem::forms::addRaisedPanel(this, QStringLiteral("Panel2"),
                                        QRect(0, clientSize.height() - searchHeight, width, searchHeight));

    QList<vem::forms::SearchColumn> columns;
    // Six radio-and-edit pairs placed at 131-pixel steps: the last one starts at 8 + 5 * 131 = 663
    // and ends at 790, inside the 800-pixel width.
    for (int i = 0; i < 6; ++i) {
        const int x = 8 + i * 131;
        auto* r = place<QRadioButton>(Panel2, QStringLiteral("RadioButton%1").arg(i + 1), QRect(x, 6, 127, 19));
        r->setText(QString::fromUtf8(searchCaptions[i]));
        auto* e = place<QLineEdit>(Panel2, QStringLiteral("Edit%1").arg(i + 1), QRect(x, 28, 127, 21));
        RadioButtons[size_t(i)] = r;
        Edits[size_t(i)] = e;
        vem::forms::focusNextOnEnter(e);
        // Each search column carries its radio button, its edit, its table field and its position
        // i, so the entries line up with searchFields and searchCaptions.
        columns.append({r, e, QString::fromLatin1(searchFields[i]), i});
    }
    // The name column is chosen before the first show, so a radio button is checked even before
    // FormShow picks column 0.
    RadioButtons[0]->setChecked(true);
    // Begins-with, letter case counting, only the chosen column's edit searching.
    m_search = new vem::forms::ColumnSearch(columns, QStringLiteral("Termék keresés:"), this);
    m_search->setMode(vem::forms::SearchMode::BeginsWith, Qt::CaseSensitive);
    m_search->setCheckedOnly(true);
    // The show and a column choice only order the rows the table holds: the command has just read
    // them, and the navigator's refresh reads them again. A second read would double the wait.
    m_search->setRereadOnSelect(false);
    // The search colours grid columns only through this callback, which passes the column and
    // colour straight to the grid.
    m_search->setTintGridColumn([this](int column, const QColor& color) { DBGrid1->setColumnColor(column, color); });

    // The tab order runs through the six edits, then the six radio buttons, then the grid, then
    // Befejezés; each widget is chained to the next one in the list.
    QList<QWidget*> order;
    for (QLineEdit* e : Edits)
        order << e;
    for (QRadioButton* r : RadioButtons)
        order << r;
    order << DBGrid1 << BitBtn1;
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    vem::forms::noAutoDefaultButtons(this);

    connect(DBNavigator1, &DbNavigator::clicked, this,
            vem::ui::guard(DBNavigator1, [this](DbNavigator::Action action) { DBNavigator1Click(action); }));
    connect(DBGrid1, &vem::forms::DbGrid::viewportDoubleClicked, this, vem::ui::guard(DBGrid1, [this] { DBGrid1DblClick(); }));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void TForm130::bind()
{
    // Binding needs the data module to exist already; without it, bind throws instead of leaving
    // m_products null.
    auto* module = vem::ui::form<vem::data::TDataModule2>();
    if (!module)
        throw std::logic_error("the label picker is bound once the data module exists");
    m_products = module->tbl_T_Termek;
    // The navigator and the grid share one data source, so moving with either one moves the row
    // shown in the other.
    vem::db::DataSource* source = module->dataSource(QStringLiteral("dsr_T_Termek"));
    DBNavigator1->setDataSource(source);
    DBGrid1->setDataSource(source);
    m_search->setTable(m_products);
}

void TForm130::writeCount()
{
    vem::forms::showRowCount(*Label2, m_products);
}

void TForm130::FormShow()
{
    writeCount();
    // Only the order is borrowed: a product filter set elsewhere stays in force in the list.
    m_savedOrder = m_products->indexFieldNames();
    m_orderSaved = true;
    m_search->selectSearchColumn(0);
    Edits[0]->setFocus();
}

void TForm130::DBNavigator1Click(DbNavigator::Action action)
{
    if (action == DbNavigator::Action::Refresh)
        writeCount();
}

void TForm130::DBGrid1DblClick()
{
    // A double click on a grid showing no rows opens nothing, so the codes dialog never opens
    // without a current product.
    if (!DBGrid1->showsRows())
        return;
    // The codes dialog is looked up by its object name; if it is missing or is not a QDialog, the
    // double click does nothing.
    if (auto* codes = qobject_cast<QDialog*>(vem::ui::formByName(QStringLiteral("Form131"))))
        vem::ui::showModal(codes);
}

void TForm130::hideEvent(QHideEvent* event)
{
    FormDialog::hideEvent(event);
    // hideEvent also fires when the dialog is hidden but still open, so the order is restored only
    // once it is closed. The flag is cleared before the restore, so the restore runs once even if
    // it fails.
    if (!isOpen() && m_orderSaved) {
        m_orderSaved = false;
        vem::ui::runGuarded(this, [this] { m_products->setIndexFieldNames(m_savedOrder); });
    }
}

} // namespace vem::barcodes
