// TForm25: changing the stored products' data.
#include "masterdata/product_modify_dialog.h"

#include "masterdata/modify_navigation.h"
#include "data/layout/product_layout.h"
#include "masterdata/product_store.h"
#include "masterdata/scanner_dialog.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/forms/db_image.h"
#include "platform/forms/field_link.h"
#include "platform/forms/hints.h"
#include "platform/forms/pending_edit.h"
#include "platform/forms/widget_builders.h"
#include "platform/ui/cursor_guard.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"
#include "platform/ui/modal.h"

#include <QAction>
#include <QHideEvent>
#include <QPushButton>

namespace vem::masterdata {

using vem::db::TableState;
using vem::forms::DbNavigator;

namespace {

const ProductRecordParams modifyParams{
    QStringLiteral("Form25"),
    QStringLiteral("Termék adatok módosítása:"),
    false,
    {DbNavigator::Action::First, DbNavigator::Action::Prior, DbNavigator::Action::Next, DbNavigator::Action::Last,
     DbNavigator::Action::Post, DbNavigator::Action::Cancel, DbNavigator::Action::Refresh},
    true};

bool editing(const vem::db::Table& t)
{
    return t.state() == TableState::Edit || t.state() == TableState::Insert;
}

void openModal(const QString& objectName)
{
    if (auto* dialog = qobject_cast<QDialog*>(vem::ui::formByName(objectName)))
        vem::ui::showModal(dialog);
}

QPushButton* speedButton(QWidget* parent, const char* name, const QString& caption, const QRect& geometry,
                         const QString& hint = {})
{
    QPushButton* b = vem::forms::addButton(parent, QString::fromLatin1(name), caption, geometry, hint);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

TForm25::TForm25(QWidget* parent) : ProductRecordDialog(modifyParams, parent)
{
    SpeedButton1 = speedButton(this, "SpeedButton1", QStringLiteral("G"), data::productCodeButtonRect());
    SpeedButton2 = speedButton(this, "SpeedButton2", QStringLiteral("M"), QRect(190, 6, 28, 28),
                               QStringLiteral("Megnevezés módosítása|Termék megnevezésének módosítása !"));
    SpeedButton3 = speedButton(this, "SpeedButton3", QStringLiteral("T"), QRect(222, 6, 28, 28),
                               QStringLiteral("Törzsadat karbantartás|Törzsadatok karbantartása !"));
    DBNavigator1->beforeAction = [this](DbNavigator::Action action) { return DBNavigator1BeforeAction(action); };

    connect(SpeedButton1, &QPushButton::clicked, this, vem::ui::guard(SpeedButton1, [this] { SpeedButton1Click(); }));
    connect(SpeedButton2, &QPushButton::clicked, this, vem::ui::guard(SpeedButton2, [this] { SpeedButton2Click(); }));
    connect(SpeedButton3, &QPushButton::clicked, this, vem::ui::guard(SpeedButton3, [this] { SpeedButton3Click(); }));
    connect(Betlts1, &QAction::triggered, this, vem::ui::guard(this, [this] { Betlts1Click(); }));
    connect(Beolvassszkennerrl1, &QAction::triggered, this, vem::ui::guard(this, [this] { Beolvassszkennerrl1Click(); }));
    connect(rls1, &QAction::triggered, this, vem::ui::guard(this, [this] { rls1Click(); }));
}

bool TForm25::DBNavigator1BeforeAction(DbNavigator::Action action)
{
    return modifyDialogBeforeAction(*products(), action, [this] { writeCount(); }, [this] { refuseEmptyTable(); });
}

void TForm25::FormShow()
{
    ProductRecordDialog::FormShow();
    // Opened from the master-data selector, "T" would open that selector again over itself.
    const auto* selector = qobject_cast<vem::ui::FormDialog*>(vem::ui::formByName(QStringLiteral("Form158")));
    SpeedButton3->setEnabled(!selector || !selector->isOpen());
}

void TForm25::SpeedButton1Click()
{
    vem::db::Table& t = *products();
    if (t.isEmpty()) {
        refuseEmptyTable();
        return;
    }
    const QString caption = QStringLiteral("Termék adatok keresése:");
    QString code;
    try {
        vem::ui::CursorGuard wait(vem::ui::CursorShape::SqlWait);
        // Asked of the server: the shared table's cursor stays on the product shown.
        code = NewRandomCode(t.connection(), caption, m_codeDraw);
    } catch (const vem::db::DbError&) {
        vem::ui::ShowDatabaseErrorBox(caption);
        return;
    }
    // A code typed but not yet written must not overwrite the drawn one when its edit is left.
    if (!forms::FieldLink::updateRecord(source()))
        return;
    if (!editing(t))
        t.edit();
    t.setValue(u"KODSZ", code);
}

void TForm25::SpeedButton2Click()
{
    if (products()->isEmpty()) {
        // The count goes to "0" after the notice, as the user closes it.
        vem::ui::ShowWarningBox(QStringLiteral("Üres a termék adattábla !"));
        Label2->setText(QStringLiteral("0"));
        return;
    }
    // What was typed goes into the row first: the rename's post, or its locate back after a
    // refusal, ends the edit and would show the stored value again.
    if (!forms::FieldLink::updateRecord(source()))
        return;
    openModal(QStringLiteral("Form26"));
}

void TForm25::SpeedButton3Click()
{
    openModal(QStringLiteral("Form158"));
}

void TForm25::Betlts1Click()
{
    loadPictureFromFile(this, *DBImage1, m_chooseFile);
}

void TForm25::Beolvassszkennerrl1Click()
{
    if (auto* scanner = qobject_cast<TForm900*>(vem::ui::formByName(QStringLiteral("Form900"))))
        scanner->setReceiver(this);
    openModal(QStringLiteral("Form900"));
}

void TForm25::receiveScannedPicture(const QByteArray& bmp)
{
    DBImage1->setPictureBytes(bmp);
}

void TForm25::rls1Click()
{
    DBImage1->clearPicture();
}

void TForm25::hideEvent(QHideEvent* event)
{
    ProductRecordDialog::hideEvent(event);
    // However it closes (Befejezés, the close box, Escape); minimising is no closing.
    if (!event->spontaneous() && source())
        vem::ui::runGuarded(this, [this] { vem::forms::finishPendingEdit(*source()); });
}

} // namespace vem::masterdata
