// TForm20: changing a warehouse's data.
#include "masterdata/warehouse_modify_dialog.h"

#include "masterdata/modify_navigation.h"
#include "platform/db/table.h"
#include "platform/forms/field_link.h"
#include "platform/forms/hints.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"

#include <QLabel>
#include <QPushButton>

namespace vem::masterdata {

using vem::forms::DbNavigator;

namespace {
const WarehouseRecordParams modifyParams{
    {QStringLiteral("Form20"), QStringLiteral("Vemsor adatok módosítása:"), QSize(560, 400), true,
     QStringLiteral("Tárolt rekordok száma")},
    false,
    QStringLiteral("Bevételezésii bizonylat előtag"),
    {DbNavigator::Action::First, DbNavigator::Action::Prior, DbNavigator::Action::Next, DbNavigator::Action::Last,
     DbNavigator::Action::Post, DbNavigator::Action::Cancel, DbNavigator::Action::Refresh}};
} // namespace

TForm20::TForm20(QWidget* parent) : WarehouseRecordDialog(modifyParams, parent)
{
    SpeedButton1 = new QPushButton(QStringLiteral("N"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(410, 42, 23, 22);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    vem::forms::setHint(SpeedButton1, QStringLiteral("Név módosítása|Vemsor nevének módosítása !"));
    connect(SpeedButton1, &QPushButton::clicked, this, vem::ui::guard(SpeedButton1, [this] { SpeedButton1Click(); }));
    SpeedButton2 = addTypesButton(QStringLiteral("SpeedButton2"), QRect(410, 70, 23, 22));
    DBNavigator1->beforeAction = [this](DbNavigator::Action action) { return DBNavigator1BeforeAction(action); };
}

void TForm20::refuseEmptyTable()
{
    Label2->setText(QStringLiteral("0"));
    vem::ui::ShowWarningBox(QStringLiteral("Üres a vemsor adattábla !"));
}

bool TForm20::DBNavigator1BeforeAction(DbNavigator::Action action)
{
    return modifyDialogBeforeAction(*table(), action, [this] { writeCount(); }, [this] { refuseEmptyTable(); });
}

void TForm20::SpeedButton1Click()
{
    if (table()->isEmpty()) {
        // The count goes to "0" after the notice, as the user closes it.
        vem::ui::ShowWarningBox(QStringLiteral("Üres a vemsor adattábla !"));
        Label2->setText(QStringLiteral("0"));
        return;
    }
    // What was typed goes into the row first: the rename's post, or its locate back after a
    // refusal, ends the edit and would show the stored value again.
    if (!forms::FieldLink::updateRecord(DBNavigator1->dataSource()))
        return;
    openForm(QStringLiteral("Form21"));
}

} // namespace vem::masterdata
