// TForm21: renaming the current warehouse.
#include "masterdata/warehouse_rename_dialog.h"

#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/hints.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vem::masterdata {

namespace {
// The rename dialog has no row count: its Label1 labels the name.
const WarehouseDialogParams renameParams{QStringLiteral("Form21"), QStringLiteral("Vemsor nevének módosítása:"),
                                         QSize(360, 120), false, QString()};
} // namespace

// Builds the name field and its two buttons on the base dialog made from renameParams; tabbing
// runs from the name to store, then to discard, then on to the base dialog's BitBtn1.
TForm21::TForm21(QWidget* parent) : WarehouseDialog(renameParams, parent)
{
    Label1 = addLabel(QStringLiteral("Label1"), QStringLiteral("Vemsor név"), QRect(8, 20, 100, 17));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // A name over 15 characters cannot be typed, so the duplicate search and the stored value
    // never see a longer one.
    Edit1->setMaxLength(15);
    Edit1->setGeometry(112, 18, 150, 21);
    QPalette tinted = Edit1->palette();
    tinted.setColor(QPalette::Base, vem::forms::tooltipBackground());
    Edit1->setPalette(tinted);
    BitBtn2 = new QPushButton(QStringLiteral("Beállít"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(8, 84, 104, 28);
    vem::forms::setHint(BitBtn2, QStringLiteral("Kiadói név módosításának végrehajtása !"));
    BitBtn3 = new QPushButton(QStringLiteral("Elvet"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setGeometry(120, 84, 104, 28);
    vem::forms::setHint(BitBtn3, QStringLiteral("Módosított kiadói névadat elvetése !"));
    setTabOrder(Edit1, BitBtn2);
    setTabOrder(BitBtn2, BitBtn3);
    setTabOrder(BitBtn3, BitBtn1);
    vem::forms::focusNextOnEnter(Edit1);
    vem::forms::noAutoDefaultButtons(this);
    connect(BitBtn2, &QPushButton::clicked, this, vem::ui::guard(BitBtn2, [this] { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, vem::ui::guard(BitBtn3, [this] { BitBtn3Click(); }));
}

void TForm21::bindControls(vem::data::TDataModule2&) {}

// The name and the row both come from the table's current row: m_oldName is what discard puts
// back, and m_shown is what BitBtn2Click checks before it stores.
void TForm21::FormShow()
{
    m_oldName = table()->asString(u"RNEV");
    m_shown.emplace(*table());
    Edit1->setText(m_oldName);
}

void TForm21::BitBtn3Click()
{
    // Only the edit changes; the table row is left as it is.
    Edit1->setText(m_oldName);
}

// The search moves the table's cursor onto the row it finds; after a database error the error box
// is shown and the name counts as not found.
bool TForm21::locateName(const QString& name)
{
    try {
        return table()->locate(u"RNEV", name);
    } catch (const vem::db::DbError&) {
        vem::ui::ShowDatabaseErrorBox(QStringLiteral("Vemsor adat módosítás:"));
        return false;
    }
}

void TForm21::BitBtn2Click()
{
    // A refusal for a warehouse gone on another workstation re-reads the table: what then
    // stands current is not the warehouse the user renames.
    if (!m_shown || !m_shown->isCurrentOrRefused(*table()))
        return;
    const QString name = Edit1->text();
    // A name of only spaces is refused, but a name with spaces around it passes and is stored
    // untrimmed, as typed.
    if (name.trimmed().isEmpty()) {
        vem::ui::ShowWarningBox(QStringLiteral("Vemsor nevének megadása kötelező !!!"), Edit1);
        return;
    }
    // The row's own name is found too: an unchanged name is refused like another's.
    if (locateName(name)) {
        vem::ui::ShowErrorBox(QStringLiteral("Már szerepel ilyen nevű vemsor az adatállományban !!!"), Edit1);
        // The search left the cursor on the other warehouse; searching for the old name brings it
        // back to the one being renamed.
        locateName(m_oldName);
        return;
    }
    vem::db::Table& t = *table();
    t.edit();
    try {
        t.setValue(u"RNEV", name);
        t.post();
    } catch (...) {
        if (t.state() == vem::db::TableState::Edit)
            t.cancel();
        throw;
    }
    // The stored row becomes the shown one, so a second store on the same row passes the check at
    // the top.
    m_shown.emplace(t);
}

} // namespace vem::masterdata
