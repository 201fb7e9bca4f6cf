// TForm26: renaming the current product.
#include "masterdata/product_rename_dialog.h"

#include "data/module/data_module.h"
#include "data/module/record_store.h"
#include "masterdata/product_store.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/widget_builders.h"
#include "platform/ui/cursor_guard.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"

#include <QLineEdit>
#include <stdexcept>

namespace vem::masterdata {

using vem::data::NameStoreLock;
using vem::data::StoredValue;

namespace {
const QString changeCaption = QStringLiteral("Termék adat módosítás:");
constexpr int nameLength = 30; // MEGN
} // namespace

TForm26::TForm26(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("Form26"));
    setWindowTitle(QStringLiteral("Termék megnevezésének módosítása:"));
    setFixedSize(400, 120);
    Label1 = vem::forms::addLabel(this, QStringLiteral("Label1"), QStringLiteral("Megnevezés"), QRect(8, 20, 100, 17));
    Edit1 = vem::forms::place<QLineEdit>(this, QStringLiteral("Edit1"), QRect(112, 18, 240, 21));
    Edit1->setMaxLength(nameLength);
    QPalette tinted = Edit1->palette();
    tinted.setColor(QPalette::Base, vem::forms::tooltipBackground());
    Edit1->setPalette(tinted);
    BitBtn2 = vem::forms::addButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Beállít"), QRect(8, 84, 104, 28),
                                    QStringLiteral("Kiadói név módosításának végrehajtása !"));
    BitBtn3 = vem::forms::addButton(this, QStringLiteral("BitBtn3"), QStringLiteral("Elvet"), QRect(120, 84, 104, 28),
                                    QStringLiteral("Módosított kiadói névadat elvetése !"));
    BitBtn1 = vem::forms::addButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Befejezés"), QRect(288, 84, 104, 28));
    setTabOrder(Edit1, BitBtn2);
    setTabOrder(BitBtn2, BitBtn3);
    setTabOrder(BitBtn3, BitBtn1);
    vem::forms::focusNextOnEnter(Edit1);
    connect(BitBtn2, &QPushButton::clicked, this, vem::ui::guard(BitBtn2, [this] { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, vem::ui::guard(BitBtn3, [this] { BitBtn3Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, vem::ui::guard(BitBtn1, [this] { close(); }));
}

void TForm26::bind()
{
    auto* module = vem::ui::form<vem::data::TDataModule2>();
    if (!module || !module->tbl_T_Termek)
        throw std::logic_error("Form26 is bound once the data module exists");
    m_products = module->tbl_T_Termek;
}

void TForm26::FormShow()
{
    m_oldName = m_products->asString(u"MEGN");
    m_shown.emplace(*m_products);
    Edit1->setText(m_oldName);
}

void TForm26::BitBtn3Click()
{
    Edit1->setText(m_oldName);
}

bool TForm26::nameAccepted(const QString& name, NameStoreLock& lock)
{
    if (name.trimmed().isEmpty()) {
        vem::ui::ShowWarningBox(QStringLiteral("Termék nevének megadása kötelező !!!"), Edit1);
        return false;
    }
    // Every stored name counts, whatever the shared table shows, the product's own too: an
    // unchanged name is refused like another's. Names compare trimmed, as bookings store them.
    bool taken = false;
    try {
        if (!lock.take(changeCaption))
            return false;
        vem::ui::CursorGuard wait(vem::ui::CursorShape::SqlWait);
        taken = lock.stored(name, changeCaption).has_value();
    } catch (const vem::db::DbError&) {
        // Not knowing whether the name is free stops the rename.
        lock.release();
        vem::ui::ShowDatabaseErrorBox(changeCaption);
        return false;
    }
    if (!taken)
        return true;
    lock.release();
    vem::ui::ShowErrorBox(QStringLiteral("Már szerepel ilyen nevű termék az adatállományban !!!"), Edit1);
    try {
        m_products->locate(u"MEGN", m_oldName);
    } catch (const vem::db::DbError&) {
        vem::ui::ShowDatabaseErrorBox(changeCaption);
    }
    return false;
}

void TForm26::BitBtn2Click()
{
    // A refusal for a product gone on another workstation re-reads the table: what then stands
    // current is not the product the user renames.
    if (!m_shown || !m_shown->isCurrentOrRefused(*m_products))
        return;
    // Stored as typed: leading blanks stay (the column keeps no trailing ones).
    const QString name = Edit1->text();
    // The test and the post under one lock: no other workstation stores the name in between.
    NameStoreLock lock(m_products->connection(), StoredValue::ProductName);
    if (!nameAccepted(name, lock))
        return;
    vem::db::Table& t = *m_products;
    // A change pending in the modify dialog goes with the new name.
    if (t.state() != vem::db::TableState::Edit)
        t.edit();
    try {
        t.setValue(u"MEGN", name);
        continueItemNumbers(t, name);
        t.post();
    } catch (...) {
        if (t.state() == vem::db::TableState::Edit)
            t.cancel();
        throw;
    }
    m_shown.emplace(t);
}

} // namespace vem::masterdata
