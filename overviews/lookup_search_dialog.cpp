// What the six lookup searches share.
#include "overviews/lookup_search_dialog.h"

#include "data/module/data_module.h"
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
#include <QPushButton>
#include <stdexcept>

namespace vem::overviews {

using vem::forms::DbNavigator;
using vem::forms::place;

namespace {
// The grid fills the space between this top panel and the bottom search panel: height − 41 −
// searchPanelHeight.
constexpr int searchTopPanelHeight = 41;
} // namespace

LookupSearchDialog::LookupSearchDialog(const LookupSearchParams& params, QWidget* parent)
    : FormDialog(parent), m_params(params)
{
    setObjectName(params.objectName);
    buildUi();
    connect(DBNavigator1, &DbNavigator::clicked, this,
            vem::ui::guard(DBNavigator1, [this](DbNavigator::Action action) { DBNavigator1Click(action); }));
    connect(DBGrid1, &vem::forms::DbGrid::viewportDoubleClicked, this, vem::ui::guard(DBGrid1, [this] { DBGrid1DblClick(); }));
    connect(BitBtn1, &QPushButton::clicked, this, vem::ui::guard(BitBtn1, [this] { BitBtn1Click(); }));
}

void LookupSearchDialog::buildUi()
{
    setWindowTitle(m_params.caption);
    setFixedSize(m_params.clientSize);
    const int width = m_params.clientSize.width();
    const int height = m_params.clientSize.height();

    Panel1 = vem::forms::addRaisedPanel(this, QStringLiteral("Panel1"), QRect(0, 0, width, searchTopPanelHeight));
    DBNavigator1 = place<DbNavigator>(Panel1, QStringLiteral("DBNavigator1"), QRect(8, 8, 125, 25));
    // Only the moving buttons and Refresh are shown; together with the read-only grid, nothing
    // here edits rows.
    DBNavigator1->setVisibleButtons(
        {DbNavigator::Action::First, DbNavigator::Action::Prior, DbNavigator::Action::Next, DbNavigator::Action::Last,
         DbNavigator::Action::Refresh});
    Label1 = vem::forms::addLabel(Panel1, QStringLiteral("Label1"), QStringLiteral("Tárolt rekordok száma"),
                                  QRect(150, 12, 140, 17));
    Label2 = vem::forms::addLabel(Panel1, QStringLiteral("Label2"), QStringLiteral("0"), QRect(294, 12, 80, 17));
    BitBtn1 = vem::forms::addButton(Panel1, QStringLiteral("BitBtn1"), QStringLiteral("Befejezés"),
                                    QRect(width - 112, 6, 104, 28), QStringLiteral("Befejezés !"));

    DBGrid1 = place<vem::forms::DbGrid>(
        this, QStringLiteral("DBGrid1"),
        QRect(0, searchTopPanelHeight, width, height - searchTopPanelHeight - m_params.searchPanelHeight));
    DBGrid1->setReadOnly(true);
    DBGrid1->setColumns(m_params.columns);
    if (!m_params.gridHint.isEmpty())
        vem::forms::setHint(DBGrid1, m_params.gridHint);

    // The search panel takes the bottom searchPanelHeight pixels; nothing is placed in it here.
    Panel2 = vem::forms::addRaisedPanel(this, QStringLiteral("Panel2"),
                   QRect(0, height - m_params.searchPanelHeight, width, m_params.searchPanelHeight));
}

void LookupSearchDialog::bind()
{
    auto* module = vem::ui::form<vem::data::TDataModule2>();
    if (!module)
        throw std::logic_error("lookup searches are bound once the data module exists");
    m_table = module->table(m_params.tableObject);
    // The data source name is derived from the table name: mid(4) drops the first four characters,
    // so "tbl_T_Szall" gives "dsr_T_Szall".
    vem::db::DataSource* source = module->dataSource(QStringLiteral("dsr_") + m_params.tableObject.mid(4));
    if (!m_table || !source)
        throw std::logic_error("no table object or data source for " + m_params.objectName.toStdString());
    DBNavigator1->setDataSource(source);
    DBGrid1->setDataSource(source);
    // Called only after both the table and its data source have been found and attached to the
    // navigator and the grid.
    searchTable(m_table);
}

void LookupSearchDialog::writeCount()
{
    vem::forms::showRowCount(*Label2, m_table);
}

void LookupSearchDialog::FormShow()
{
    // Before bind there is no table, so nothing is shown.
    if (!m_table)
        return;
    // Saved first: the search's own steps order the table.
    if (m_params.ordersTable)
        m_savedView = m_table->view();
    writeCount();
    showSearch();
}

void LookupSearchDialog::hideEvent(QHideEvent* event)
{
    // Every way the dialog goes (its button, the close box, done(), a hide by the program) gives
    // the table its order back; minimising does not.
    if (!event->spontaneous() && m_savedView && m_table) {
        const vem::db::TableView saved = *std::exchange(m_savedView, std::nullopt);
        // Only the order is the search's: a filter set meanwhile (a builder opened from the
        // overview a double click showed) stays in force.
        vem::db::TableView now = m_table->view();
        // Only indexFieldNames is copied back from the saved view; every other part of the current
        // view stays.
        now.indexFieldNames = saved.indexFieldNames;
        vem::ui::runGuarded(this, [&] { m_table->setView(now); });
    }
    FormDialog::hideEvent(event);
}

void LookupSearchDialog::DBNavigator1Click(DbNavigator::Action action)
{
    // The navigator has re-read the table.
    if (action == DbNavigator::Action::Refresh && m_table)
        writeCount();
}

void LookupSearchDialog::DBGrid1DblClick()
{
    // Nothing happens without a configured overview or when the grid shows no rows.
    if (m_params.overview.isEmpty() || !DBGrid1->showsRows())
        return;
    // The overview is looked up by object name; if it is missing or not a QDialog, nothing
    // happens.
    auto* overview = qobject_cast<QDialog*>(vem::ui::formByName(m_params.overview));
    if (!overview)
        return;
    // Opened from here, the overview may move, narrow and list: an opener before may have
    // left these off.
    for (const char* name : {"DBNavigator1", "SpeedButton2", "SpeedButton3"})
        if (auto* w = overview->findChild<QWidget*>(QString::fromLatin1(name)))
            w->setEnabled(true);
    vem::ui::showModal(overview);
}

} // namespace vem::overviews
