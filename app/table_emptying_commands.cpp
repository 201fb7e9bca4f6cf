// The main window's commands that delete every row of a master table at once: manufacturers,
// suppliers, products and address-book entries.
#include "app/main_window.h"
#include "data/module/data_module.h"
#include "platform/db/table.h"
#include "platform/db/table_lock.h"
#include "platform/ui/cursor_guard.h"
#include "platform/ui/messages.h"

namespace vem::app {

namespace {

// One table to empty, with the warning shown when it has no rows, the head of the confirmation
// question (the row count and a fixed tail complete it), and the caption used for both the
// question and the closing message.
struct EmptiedTable {
    vem::db::Table* table;
    QString refusal;
    QString questionHead;
    QString caption;
};

void deleteAllRows(vem::data::TDataModule2& data, const EmptiedTable& target)
{
    const qint64 count = serverRowCount(data, *target.table);
    // With zero rows the refusal is shown and no question is asked.
    if (count == 0) {
        vem::ui::ShowWarningBox(target.refusal);
        return;
    }
    // The question is head + count + tail. For example, head "A gyártó adattáblában " with a count
    // of 12 gives "A gyártó adattáblában 12 rekord van.  Biztosan törli…". Answering no leaves the
    // table untouched.
    if (!vem::ui::AskDeleteYesNoBox(target.questionHead + QString::number(count) +
                                        QStringLiteral(" rekord van.  Biztosan törli az összes adatot ?"),
                                    target.caption))
        return;
    {
        // The braces end the wait cursor before the closing message, so that box shows the normal
        // cursor.
        vem::ui::CursorGuard wait(vem::ui::CursorShape::SqlWait);
        vem::db::emptyTableUnderLock(*target.table);
    }
    vem::ui::ShowMessageBox(target.caption, QStringLiteral("Összes rekord törölve !!!"));
}

} // namespace

void TForm1::sszesadattrlse1Click()
{
    deleteAllRows(data(), {data().tbl_T_Gyarto, QStringLiteral("Üres a gyártó adattábla !!!"),
                           QStringLiteral("A gyártó adattáblában "), QStringLiteral("Gyártó adattábla adatainak törlése:")});
}

void TForm1::sszesadattrlse2Click()
{
    deleteAllRows(data(), {data().tbl_T_Szall, QStringLiteral("Üres a szállító adattábla !!!"),
                           QStringLiteral("A szállító adattáblában "), QStringLiteral("Szállító adattábla adatainak törlése:")});
}

void TForm1::sszesadattrlse4Click()
{
    deleteAllRows(data(), {data().tbl_T_Termek, QStringLiteral("Üres a termék adattábla !!!"),
                           QStringLiteral("A termék adattáblában "), QStringLiteral("Termék adattábla adatainak törlése:")});
}

void TForm1::sszesadattrlse3Click()
{
    deleteAllRows(data(), {data().tbl_Cimtar, QStringLiteral("Üres a címtár adattábla !!!"),
                           QStringLiteral("A címtár adattáblában "), QStringLiteral("Címtár adattábla adatainak törlése:")});
}

} // namespace vem::app
