// The main window's commands that open the deadline diary and the address book.
#include "app/command_families.h"
#include "app/main_window.h"
#include "data/module/data_module.h"
#include "diary/current_task_views.h"
#include "diary/current_tasks_dialog.h"
#include "platform/db/db_error.h"
#include "platform/db/saved_views.h"
#include "platform/db/table.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/messages.h"

#include <QDate>
#include <QLabel>

namespace vem::app {

namespace {

const QString emptyAddresses = QStringLiteral("Üres a címtár adattábla !!!");

// Filters the diary to the view's open entries and shows them under the view's title, or says
// that none is due. The diary's earlier view goes back however this ends: a filter left behind
// would show one view to every dialog that reads the diary afterwards.
void ShowCurrentTasks(vem::data::TDataModule2& data, vem::diary::CurrentTaskView view)
{
    using vem::diary::CurrentTaskView;
    const vem::diary::CurrentTasks tasks = vem::diary::currentTasks(view, QDate::currentDate());
    auto* dialog = vem::ui::form<vem::diary::TForm110>();
    if (!dialog)
        throw vem::db::UsageError(QStringLiteral("the current-task views need Form110"));
    vem::db::Table& diary = *data.tbl_HInaplo;
    if (view != CurrentTaskView::TodayAsLastRead)
        diary.refresh();
    vem::db::SavedTableViews saved({&diary});
    // Filter and flag in one step: the rows are read, or picked in memory, once.
    vem::db::TableView filtered = diary.view();
    filtered.filter = tasks.filter;
    filtered.filtered = true;
    diary.setView(filtered);
    if (diary.isEmpty()) {
        vem::ui::ShowWarningBox(tasks.emptyMessage);
    } else {
        dialog->Label1->setText(tasks.title);
        ShowForm(QStringLiteral("Form110"));
    }
    saved.restore();
}

} // namespace

// ---- deadline diary ----

void TForm1::Karbantarts1Click()
{
    ShowForm(QStringLiteral("Form106"));
}

void TForm1::SpeedButton7Click()
{
    Karbantarts1Click();
}

void TForm1::Keress2Click()
{
    vem::db::Table* t = data().tbl_HInaplo;
    ShowFormIfTableNotEmpty({t}, {{t, QStringLiteral("Üres a határidő napló adattábla !!!")}}, QStringLiteral("Form111"));
}

void TForm1::Ma1Click()
{
    ShowCurrentTasks(data(), vem::diary::CurrentTaskView::Today);
}

void TForm1::Hten1Click()
{
    ShowCurrentTasks(data(), vem::diary::CurrentTaskView::Week);
}

void TForm1::Hnapban1Click()
{
    ShowCurrentTasks(data(), vem::diary::CurrentTaskView::Month);
}

void TForm1::vben1Click()
{
    ShowCurrentTasks(data(), vem::diary::CurrentTaskView::Year);
}

void TForm1::Lejrt1Click()
{
    ShowCurrentTasks(data(), vem::diary::CurrentTaskView::Expired);
}

void TForm1::SpeedButton6Click()
{
    ShowCurrentTasks(data(), vem::diary::CurrentTaskView::TodayAsLastRead);
}

// ---- address book ----

void TForm1::Felvtel5Click()
{
    RefreshAndShowForm({data().tbl_Cimtar, data().tbl_T_Ctip}, QStringLiteral("Form114"));
}

void TForm1::Mdosts5Click()
{
    ShowFormIfTableNotEmpty({data().tbl_Cimtar, data().tbl_T_Ctip}, {{data().tbl_Cimtar, emptyAddresses}},
                            QStringLiteral("Form115"));
}

void TForm1::rls5Click()
{
    vem::db::Table* t = data().tbl_Cimtar;
    ShowFormIfTableNotEmpty({t}, {{t, emptyAddresses}}, QStringLiteral("Form116"));
}

void TForm1::Norml1Click()
{
    vem::db::Table* t = data().tbl_Cimtar;
    ShowFormIfTableNotEmpty({t}, {{t, emptyAddresses}}, QStringLiteral("Form119"));
}

void TForm1::blzatos1Click()
{
    vem::db::Table* t = data().tbl_Cimtar;
    ShowFormIfTableNotEmpty({t}, {{t, emptyAddresses}}, QStringLiteral("Form121"));
}

void TForm1::Kress1Click()
{
    vem::db::Table* t = data().tbl_Cimtar;
    ShowFormIfTableNotEmpty({t}, {{t, emptyAddresses}}, QStringLiteral("Form122"));
}

void TForm1::Listzs12Click()
{
    vem::db::Table* t = data().tbl_Cimtar;
    PreviewReportIfNotEmpty({t}, {t, emptyAddresses}, QStringLiteral("QuickReport123"));
}

} // namespace vem::app
