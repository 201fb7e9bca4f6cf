// The dialog every code table shares.
#include "masterdata/code_table_dialog.h"

#include "data/module/data_module.h"
#include "masterdata/navigator_hints.h"
#include "platform/db/table.h"
#include "platform/forms/column_search.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/hints.h"
#include "platform/forms/row_count.h"
#include "platform/forms/widget_builders.h"
#include "platform/ui/exceptions.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <stdexcept>

namespace vem::masterdata {

using vem::forms::DbNavigator;

namespace {
// The navigator panel's height; the grid starts right below it.
constexpr int topPanelHeight = 41;
// The search panel's height, taken from the grid's height only when the dialog has a search.
constexpr int searchPanelHeight = 49;
} // namespace

// m_params is held by reference, so the parameters must outlive the dialog. The codeTableParams
// entries are function statics and do.
CodeTableDialog::CodeTableDialog(const CodeTableParams& params, QWidget* parent)
    : FormDialog(parent), m_params(params)
{
    setObjectName(params.objectName);
    buildUi();
}

void CodeTableDialog::buildUi()
{
    setWindowTitle(m_params.caption);
    setFixedSize(m_params.clientSize);
    const int width = m_params.clientSize.width();
    // For the 500 × 440 settlement dialog the grid gets 440 - 41 - 49 = 350 pixels; for a 450 ×
    // 360 dialog without search it gets 360 - 41 = 319.
    const int bottom = m_params.search ? searchPanelHeight : 0;

    Panel1 = vem::forms::addRaisedPanel(this, QStringLiteral("Panel1"), QRect(0, 0, width, topPanelHeight));
    DBNavigator1 = new DbNavigator(Panel1);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->setGeometry(8, 8, 240, 25);
    setNavigatorHints(*DBNavigator1);
    // The navigator deletes without a question of its own: the table objects that want one ask
    // in their BeforeDelete.
    DBNavigator1->beforeAction = [this](DbNavigator::Action action) { return DBNavigator1BeforeAction(action); };

    Label1 = new QLabel(QStringLiteral("Tárolt rekordok száma"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(260, 12, 140, 17);
    Label2 = new QLabel(QStringLiteral("0"), Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    // The count label fills the panel to 8 pixels from its right edge: 450 - 408 = 42 pixels wide
    // in the single-column dialogs.
    Label2->setGeometry(400, 12, width - 408, 17);

    DBGrid1 = new vem::forms::DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGeometry(0, topPanelHeight, width, m_params.clientSize.height() - topPanelHeight - bottom);
    DBGrid1->setColumns(m_params.columns);

    if (m_params.search)
        buildSearchPanel(*m_params.search);
    vem::forms::noAutoDefaultButtons(this);
}

void CodeTableDialog::buildSearchPanel(const CodeTableSearch& search)
{
    const QSize client = m_params.clientSize;
    // The panel sits on the dialog's bottom edge: at y = 391 in a 440-pixel dialog, under the
    // shortened grid.
    Panel2 = vem::forms::addRaisedPanel(this, QStringLiteral("Panel2"),
                                        QRect(0, client.height() - searchPanelHeight, client.width(), searchPanelHeight));
    Label3 = new QLabel(search.label, Panel2);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(8, 15, 130, 17);
    Edit1 = new QLineEdit(Panel2);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(search.maxLength);
    Edit1->setGeometry(140, 13, 230, 21);
    BitBtn1 = new QPushButton(QStringLiteral("Befejezés"), Panel2);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // The close button keeps 8 pixels from the right edge: at x = 388 in a 500-pixel dialog.
    BitBtn1->setGeometry(client.width() - 112, 10, 104, 28);
    vem::forms::setHint(BitBtn1, QStringLiteral("Befejezés !"));

    setTabOrder(DBGrid1, Edit1);
    setTabOrder(Edit1, BitBtn1);
    // Every change of the text searches, typed or set.
    connect(Edit1, &QLineEdit::textChanged, this, vem::ui::guard(Edit1, [this] { Edit1Change(); }));
    connect(BitBtn1, &QPushButton::clicked, this, vem::ui::guard(BitBtn1, [this] { BitBtn1Click(); }));
}

// Must run after the data module has been created and before the dialog is shown. FormShow, the
// refresh and the search use m_table without checking it for null.
void CodeTableDialog::bind()
{
    auto* module = vem::ui::form<vem::data::TDataModule2>();
    if (!module)
        throw std::logic_error("code table dialogs are bound once the data module exists");
    m_table = module->table(m_params.tableObject);
    vem::db::DataSource* source = module->dataSource(m_params.dataSource);
    // Either name missing from the data module is a program error, not a user one, so it throws
    // instead of showing a message.
    if (!m_table || !source)
        throw std::logic_error("no table object or data source for " + m_params.objectName.toStdString());
    DBNavigator1->setDataSource(source);
    DBGrid1->setDataSource(source);
}

void CodeTableDialog::writeCount()
{
    vem::forms::showRowCount(*Label2, m_table);
}

// Only the dialogs with a search have Edit1; the others leave it null and skip this branch.
void CodeTableDialog::FormShow()
{
    if (m_params.writesCount)
        writeCount();
    if (m_params.search) {
        Edit1->clear();
        // The index set here gives the order that later Edit1Change searches walk.
        m_table->setIndexFieldNames(m_params.search->field);
    }
}

// Acts only on Refresh. The answer is always true, so the navigator goes on with every action, a
// refresh included.
bool CodeTableDialog::DBNavigator1BeforeAction(DbNavigator::Action action)
{
    if (action == DbNavigator::Action::Refresh) {
        if (m_params.writesCount)
            Label2->clear(); // the grid reads its rows in the refresh itself
        // The table is read again before the count, so writeCount shows the refreshed number.
        m_table->refresh();
        if (m_params.writesCount)
            writeCount();
    }
    return true;
}

void CodeTableDialog::Edit1Change()
{
    // Before bind m_table is null, and a dialog without search has no field to search.
    if (!m_table || !m_params.search)
        return;
    // The nearest row at or after the text in the column's order: an empty text goes to the
    // first row, a text after every row to the last one.
    vem::forms::IncrementalSearch(*m_table, m_params.search->field, Edit1->text(), vem::forms::SearchMode::Nearest,
                                  Qt::CaseSensitive, m_params.search->errorCaption);
}

void CodeTableDialog::BitBtn1Click()
{
    close();
}

} // namespace vem::masterdata
