// TForm151: the product-group distribution.
#include "statistics/product_groups.h"

#include "data/module/data_module.h"
#include "data/worktables/run_opening.h"
#include "data/worktables/work_table_run.h"
#include "platform/db/connection.h"
#include "platform/db/controls_disabled.h"
#include "platform/db/db_error.h"
#include "platform/db/filter.h"
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/widget_builders.h"
#include "platform/ui/cursor_guard.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"

#include <QGroupBox>
#include <QHideEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <stdexcept>

namespace vem::statistics {

namespace {

const ShareChartTexts groupChart{QStringLiteral("Termék csoport:"), QStringLiteral("Term. cs."),
                                 QStringLiteral("Összes t. cs. (egész):"), QStringLiteral("Termék csoport szerinti megoszlás")};

// A character above U+0020: what a group must hold to be one once trimmed of blanks and
// control characters (latin2 bytes up to 0x20 are exactly those characters).
const QString groupHasText = QStringLiteral("[^\\x00-\\x20]");

} // namespace

ProductGroupsSelect productGroupsSelect(const vem::db::Table* products)
{
    vem::db::FilterSql filter;
    if (products && products->filtered() && !products->filter().trimmed().isEmpty())
        filter = vem::db::Filter::parse(products->filter(), products->columns()).toSql();
    const QString where = filter.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + filter.where;
    ProductGroupsSelect select;
    // One column of the three group columns; binary, so that "csavar" and "Csavar" stay apart
    // as the case-sensitive lookup of the row-by-row count keeps them.
    QStringList columns;
    for (const char* c : {"TCSA", "TCSB", "TCSC"}) {
        columns << QStringLiteral("SELECT `%1` COLLATE latin2_bin AS grp FROM `Termek`%2").arg(QLatin1String(c), where);
        select.binds += filter.binds;
    }
    select.tail = QStringLiteral("g.grp, COUNT(*) FROM (") + columns.join(QStringLiteral(" UNION ALL "))
                  + QStringLiteral(") g WHERE g.grp REGEXP ? GROUP BY g.grp");
    select.binds << groupHasText;
    return select;
}

int countProductGroups(vem::db::Connection& connection)
{
    const ProductGroupsSelect select = productGroupsSelect(nullptr);
    QSqlQuery q = connection.exec(QStringLiteral("SELECT COUNT(*) FROM (SELECT ") + select.tail + QStringLiteral(") n"),
                                             select.binds, QStringLiteral("product groups"));
    return q.next() ? q.value(0).toInt() : 0;
}

TForm151::TForm151(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("Form151"));
    buildUi();
    connect(BitBtn2, &QPushButton::clicked, this, vem::ui::guard(BitBtn2, [this] { BitBtn2Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(DBGrid1, &vem::forms::DbGrid::viewportDoubleClicked, this, vem::ui::guard(DBGrid1, [this] { DBGrid1DblClick(); }));
}

TForm151::~TForm151() = default;

void TForm151::buildUi()
{
    using vem::forms::addLabel;
    setWindowTitle(QStringLiteral("Termék adatok megoszlása /Termék csoport szerint/:"));
    setFixedSize(470, 400);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    QFrame* panel = vem::forms::addRaisedPanel(this, QStringLiteral("Panel1"), QRect(0, 0, width(), 118));
    Label1 = addLabel(panel, QStringLiteral("Label1"), QStringLiteral("Termék adatokban tárolt termékcsoportok száma"),
                      QRect(8, 9, 330, 17));
    Label1->setAlignment(Qt::AlignCenter);
    vem::forms::setTextColor(Label1, vem::forms::navy());
    Label2 = addLabel(panel, QStringLiteral("Label2"), QStringLiteral("0"), QRect(8, 31, 330, 17));
    Label2->setAlignment(Qt::AlignCenter);
    vem::forms::setTextColor(Label2, Qt::blue);
    BitBtn2 = vem::forms::addButton(panel, QStringLiteral("BitBtn2"), QStringLiteral("Adatgyűjtés"), QRect(350, 8, 112, 28),
                                    QStringLiteral("Adatok összegyűjtése !"));
    BitBtn1 = vem::forms::addButton(panel, QStringLiteral("BitBtn1"), QStringLiteral("Befejezés"), QRect(350, 40, 112, 28),
                                    QStringLiteral("Befejezés !"));
    GroupBox1 = vem::forms::place<QGroupBox>(panel, QStringLiteral("GroupBox1"), QRect(8, 56, 330, 56));
    GroupBox1->setTitle(QStringLiteral(" Adatgyűjtés állapota "));
    Label3 = addLabel(GroupBox1, QStringLiteral("Label3"), QStringLiteral("Elkészült:"), QRect(10, 22, 60, 17));
    Label4 = addLabel(GroupBox1, QStringLiteral("Label4"), QStringLiteral("0%"), QRect(72, 22, 40, 17));
    ProgressBar1 = vem::forms::place<QProgressBar>(GroupBox1, QStringLiteral("ProgressBar1"), QRect(116, 22, 204, 18));
    ProgressBar1->setTextVisible(false);

    DBGrid1 = vem::forms::place<vem::forms::DbGrid>(this, QStringLiteral("DBGrid1"), QRect(0, 118, width(), height() - 118));
    DBGrid1->setReadOnly(true);
    vem::forms::GridColumn count{QStringLiteral("NUM"), QStringLiteral("Tárolva"), 100};
    count.titleAlignment = count.alignment = Qt::AlignCenter; // as the other grids show their counts
    DBGrid1->setColumns({{QStringLiteral("MEGN"), QStringLiteral("Termék csoport"), 330}, count});
}

void TForm151::bind()
{
    auto* module = vem::ui::form<vem::data::TDataModule2>();
    if (!module)
        throw std::logic_error("the product-group count is bound once the data module exists");
    m_products = module->tbl_T_Termek;
    m_run = std::make_unique<vem::data::WorkTableRun>(*module->tbl_Vkod_tmp, QStringLiteral("SZUR"), &module->unfinishedRuns());
    // Groups deleted elsewhere while the connection was lost: counted again from the start.
    m_run->onRowsLost = [this] { FormShow(); };
    m_rowsSource = module->dataSource(QStringLiteral("dsr_Vkod_tmp"));
}

void TForm151::FormShow()
{
    BitBtn2->setEnabled(true);
    Label2->setText(QStringLiteral("0"));
    Label4->setText(QStringLiteral("0%"));
    Label4->setEnabled(false);
    m_total = 0;
    ProgressBar1->setRange(0, m_products ? m_products->recordCount() : 0);
    ProgressBar1->setValue(0);
    DBGrid1->setEnabled(false);
    // None while another session holds Vkod_tmp: the collection begins it.
    if (m_run && vem::data::beginRunAtOpening(*m_run))
        showRun();
}

void TForm151::showRun()
{
    // Bound once the run is begun: the grid never reads the work table unfiltered.
    if (!DBGrid1->dataSource())
        DBGrid1->setDataSource(m_rowsSource);
}

void TForm151::BitBtn2Click()
{
    const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
    BitBtn2->setEnabled(false);
    Label4->setEnabled(true);
    DBGrid1->setEnabled(true);
    // One statement counts the groups of the products as stored now and writes them under the
    // run's key: it fails whole, so an error leaves no row of the run.
    const ProductGroupsSelect select = productGroupsSelect(m_products);
    int groups = 0;
    try {
        // The key drawn at show holds no row yet: the collection writes under it.
        if (!m_run->key())
            m_run->begin();
        showRun();
        groups = m_run->insertSelected(QStringLiteral("`MEGN`, `NUM`"), select.tail, select.binds, QString());
    } catch (const vem::db::DbError&) {
        // Nothing was written: the groups may be counted again.
        BitBtn2->setEnabled(true);
        vem::ui::ShowDatabaseErrorBox(QStringLiteral("Figyelem:"));
        return;
    }
    Label4->setText(QStringLiteral("100%"));
    ProgressBar1->setValue(ProgressBar1->maximum());
    Label2->setText(QString::number(groups));

    vem::db::Table& rows = m_run->table();
    m_total = 0;
    {
        const vem::db::ControlsDisabled quiet(&rows);
        for (rows.first(); !rows.eof(); rows.next())
            m_total += int(rows.asInteger(u"NUM"));
    }
    // Once the grid follows the cursor again, so that it shows the list from its top.
    rows.first();
}

void TForm151::DBGrid1DblClick()
{
    SharedRow chosen;
    if (m_run && DBGrid1->showsRows()) {
        chosen.value = m_run->table().asString(u"MEGN");
        chosen.count = m_run->table().asString(u"NUM");
    }
    ShowShareChart(Label2->text(), chosen, m_total, groupChart);
}

void TForm151::FormClose()
{
    const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
    DBGrid1->setDataSource(nullptr);
    if (m_run)
        m_run->end();
}

void TForm151::hideEvent(QHideEvent* event)
{
    FormDialog::hideEvent(event);
    if (!isOpen())
        vem::ui::runGuarded(this, [this] { FormClose(); });
}

} // namespace vem::statistics
