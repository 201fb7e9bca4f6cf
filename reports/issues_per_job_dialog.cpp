// TForm22: issues per job number.
#include "reports/issues_per_job_dialog.h"

#include "data/module/data_module.h"
#include "data/module/warehouse_lookup.h"
#include "data/module/workstation.h"
#include "data/worktables/run_opening.h"
#include "data/worktables/work_table_run.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/date_picker.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/hints.h"
#include "platform/forms/widget_builders.h"
#include "platform/report/preview_window.h"
#include "platform/text/date_text.h"
#include "platform/ui/cursor_guard.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"
#include "reports/issues_per_job.h"
#include "reports/issues_per_job_report.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <utility>

namespace vem::reports {

using vem::forms::place;

TForm22::TForm22(QWidget* parent)
    : WarehouseListingDialog(QStringLiteral("Form22"), QStringLiteral("Termék kivételezések munkaszámra összesítve:"),
                             QSize(680, 470), parent)
{
    buildUi();
    connect(BitBtn2, &QPushButton::clicked, this, vem::ui::guard(this, [this] { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, vem::ui::guard(this, [this] { BitBtn3Click(); }));
    connect(SpeedButton1, &QToolButton::clicked, this, vem::ui::guard(this, [this] { SpeedButton1Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

TForm22::~TForm22() = default;

void TForm22::buildUi()
{
    using vem::forms::addButton;
    using vem::forms::addLabel;

    Label1 = addLabel(this, QStringLiteral("Label1"), QStringLiteral("Vemsor kiválasztása"), QRect(8, 8, 240, 15));
    ComboBox1 = place<QComboBox>(this, QStringLiteral("ComboBox1"), QRect(8, 26, 240, 23));
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    Label2 = addLabel(this, QStringLiteral("Label2"), QStringLiteral("Kezdő dátum"), QRect(272, 8, 130, 15));
    DateTimePicker1 = vem::forms::addDatePicker(this, QStringLiteral("DateTimePicker1"), QRect(272, 26, 130, 23));
    Label3 = addLabel(this, QStringLiteral("Label3"), QStringLiteral("-"), QRect(406, 30, 12, 15));
    Label3->setAlignment(Qt::AlignCenter);
    Label4 = addLabel(this, QStringLiteral("Label4"), QStringLiteral("Záró dátum"), QRect(422, 8, 130, 15));
    DateTimePicker2 = vem::forms::addDatePicker(this, QStringLiteral("DateTimePicker2"), QRect(422, 26, 130, 23));
    Label5 = addLabel(this, QStringLiteral("Label5"), QStringLiteral("Adatgyűjtés:"), QRect(8, 60, 200, 15));
    ProgressBar1 = place<QProgressBar>(this, QStringLiteral("ProgressBar1"), QRect(8, 78, 600, 18));
    ProgressBar1->setTextVisible(false);
    Label6 = addLabel(this, QStringLiteral("Label6"), QStringLiteral("0%"), QRect(616, 79, 56, 15));
    Label6->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    DBGrid1 = place<vem::forms::DbGrid>(this, QStringLiteral("DBGrid1"), QRect(8, 106, 664, 306));
    DBGrid1->setReadOnly(true);
    const QColor tint = vem::forms::tooltipBackground();
    DBGrid1->setColumns({
        {QStringLiteral("MEGN"), QStringLiteral("Megnevezés"), 200, Qt::AlignLeft, Qt::AlignLeft, tint},
        {QStringLiteral("ME"), QStringLiteral("Menny. egys."), 100, Qt::AlignHCenter, Qt::AlignHCenter, QColor()},
        {QStringLiteral("EC"), QStringLiteral("Munkaszám"), 140, Qt::AlignLeft, Qt::AlignLeft, tint},
        {QStringLiteral("KIVSZAM"), QStringLiteral("Kiv. száma"), 80, Qt::AlignHCenter, Qt::AlignHCenter, vem::forms::moneyGreen()},
        {QStringLiteral("KIVOSSZ"), QStringLiteral("Kivét össz."), 100, Qt::AlignLeft, Qt::AlignLeft, tint},
    });

    BitBtn2 = addButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Adatgyűjtés"), QRect(8, 426, 150, 32));
    BitBtn3 = addButton(this, QStringLiteral("BitBtn3"), QStringLiteral("Alaphelyzet"), QRect(166, 426, 150, 32));
    SpeedButton1 = place<QToolButton>(this, QStringLiteral("SpeedButton1"), QRect(330, 426, 32, 32));
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    vem::forms::setHint(SpeedButton1, QStringLiteral("Nyomtatás|Adatok nyomtatása !"));
    BitBtn1 = addButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Befejezés"), QRect(522, 426, 150, 32));

    QWidget* order[] = {ComboBox1, DateTimePicker1, DateTimePicker2, DBGrid1, BitBtn2, BitBtn3, BitBtn1};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    vem::forms::noAutoDefaultButtons(this);
}

void TForm22::bind()
{
    WarehouseListingDialog::bind();
    vem::data::TDataModule2& dm = module();
    m_run = std::make_unique<vem::data::WorkTableRun>(*dm.tbl_Kiv_ossz, QStringLiteral("SZUR"), &dm.unfinishedRuns());
    // Rows deleted elsewhere while the connection was lost: what is left is no result to show.
    m_run->onRowsLost = [this] { BitBtn3Click(); };
}

void TForm22::resetControls()
{
    SpeedButton1->setEnabled(false);
    ProgressBar1->setMinimum(0);
    ProgressBar1->setValue(0);
    const QDate today = QDate::currentDate();
    DateTimePicker1->setDate(QDate::fromString(vem::text::yearStartText(today), QStringLiteral("yyyy.MM.dd")));
    DateTimePicker2->setDate(today);
    Label6->setText(QStringLiteral("0%"));
    Label6->setEnabled(false);
}

void TForm22::FormShow()
{
    resetControls();
    BitBtn2->setEnabled(true);
    m_savedOrder = module().tbl_Kiv_ossz->indexFieldNames();
    // The warehouses first: a work table held elsewhere keeps nothing else from opening.
    module().tbl_Vemsor->refresh();
    listWarehouses(ComboBox1);
    if (vem::data::beginRunAtOpening(*m_run))
        showRun();
}

void TForm22::showRun()
{
    // Bound once the run is begun: the grid never reads the work table unfiltered.
    if (!DBGrid1->dataSource())
        DBGrid1->setDataSource(module().dataSourceOf(module().tbl_Kiv_ossz));
}

void TForm22::BitBtn2Click()
{
    vem::data::TDataModule2& dm = module();
    m_run->begin();
    showRun(); // an opening behind another session's lock began none
    BitBtn2->setEnabled(false);
    // Read once: what the user changes while the statement runs does not count.
    const QString name = ComboBox1->currentText();
    const QString first = vem::text::dateText(DateTimePicker1->date());
    const QString last = vem::text::dateText(DateTimePicker2->date());

    dm.tbl_Vemsor->refresh();
    const std::optional<QChar> code = vem::data::FindNamedWarehouse(*dm.tbl_Vemsor, name, QStringLiteral("Vemsor keresés:"));
    // A code that names no slot is refused here, rather than failing on a table that does not exist.
    const QChar slot = code ? vem::data::slotLetterOf(QString(*code)) : QChar();
    if (slot.isNull()) {
        vem::ui::ShowErrorBox(QStringLiteral("Nem állíthatók be a vemsor adatai !!!"));
        return;
    }
    vem::db::Table& movements = *dm.movementTable(slot);
    if (!HasMovementRows(movements)) {
        vem::ui::ShowWarningBox(QStringLiteral("Nincsenek a kiválasztott vemsorban mozgás tételek !"));
        return;
    }
    {
        const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
        // By job number, then product: the order of the ECMEGN keys would put job "10" among
        // the rows of job "1" for a name that begins with a digit. Set while the run's rows
        // are none yet, so that they are read once, in this order.
        dm.tbl_Kiv_ossz->setIndexFieldNames(QStringLiteral("EC;MEGN"));
        CollectIssuesPerJob(*m_run, movements, first, last);
        dm.tbl_Kiv_ossz->first();
    }
    // The rows are counted in one statement: the bar shows it done.
    ProgressBar1->setMaximum(1);
    ProgressBar1->setValue(1);
    SpeedButton1->setEnabled(true);
}

void TForm22::BitBtn3Click()
{
    const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
    // The old run ends inside the new one's beginning, the grid told once: it never shows the
    // work table unfiltered, every run's rows, in between. First: a reset refused for a lock
    // ("Nem" to the retry question) leaves the dialog showing the rows it still holds; one that
    // failed leaves "Adatgyűjtés" to begin anew itself.
    try {
        m_run->begin();
    } catch (const vem::db::DbError&) {
        BitBtn2->setEnabled(true);
        throw;
    }
    resetControls();
    module().tbl_Vemsor->refresh();
    listWarehouses(ComboBox1);
    BitBtn2->setEnabled(true);
}

void TForm22::SpeedButton1Click()
{
    auto* report = vem::ui::form<TQuickReport159>();
    if (!report)
        return;
    vem::db::Table& rows = *module().tbl_Kiv_ossz;
    rows.refresh();
    const bool empty = rows.isEmpty();
    if (m_run->refuseLostRows())
        return;
    if (empty) {
        vem::ui::ShowWarningBox(QStringLiteral("Nincsenek nyomtatható adatok !!!"));
        return;
    }
    report->setRows(rows);
    vem::report::previewModal(report->layout(), this);
}

void TForm22::FormClose()
{
    const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
    DBGrid1->setDataSource(nullptr);
    m_run->end();
    // The work table ordered as it was: the run's order is its own.
    if (m_savedOrder)
        module().tbl_Kiv_ossz->setIndexFieldNames(*std::exchange(m_savedOrder, std::nullopt));
    BitBtn2->setEnabled(true);
}

void TForm22::hideEvent(QHideEvent* event)
{
    WarehouseListingDialog::hideEvent(event);
    // However the program hides it (its button, the close box, done()); minimising keeps the run.
    if (!isOpen())
        vem::ui::runGuarded(this, [this] { FormClose(); });
}

} // namespace vem::reports
