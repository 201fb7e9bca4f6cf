// The barcode entry dialogs and their parameters.
#include "movements/barcode_entries.h"

#include "data/module/data_module.h"
#include "platform/db/table.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/mask_edit.h"
#include "platform/ui/messages.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

namespace vem::movements {

using vem::data::MovementKind;

// The table is static, so each returned reference lives as long as the program; a kind that is not
// in the table gets the receipt entry.
const BarcodeKind& barcodeKind(MovementKind movement)
{
    static const BarcodeKind kinds[] = {
        {MovementKind::Receipt, "Form48", "Form49", "Vemsori termék bevételezése vonalkód leolvasással:",
         "Bevételezendő menny.", "A bevételezendő mennyiség megadása kötelező !!!",
         "Hibás formátumú a bevételezendő mennyiség adat (helyes formátum: 999999999,99) !!!"},
        {MovementKind::Issue, "Form172", "Form173", "Vemsori termék kivételezése vonalkód leolvasással:",
         "Kivételezendő menny.", "A kivételezendő mennyiség megadása kötelező !!!",
         "Hibás formátumú a kivételezendő mennyiség adat (helyes formátum: 999999999,99) !!!"},
        {MovementKind::Transfer, "Form174", "Form175",
         "Vemsori termékek vemsorak közötti átvezetése vonalkód leolvasással:", "Átvezetendő m.",
         "Az átvezetendő mennyiség megadása kötelező !!!",
         "Hibás formátumú az átvezetendő mennyiség adat (helyes formátum: 999999999,99) !!!"},
    };
    for (const BarcodeKind& k : kinds)
        if (k.movement == movement)
            return k;
    return kinds[0];
}

TForm48::TForm48(QWidget* parent)
    : BarcodeSetupDialog(barcodeKind(MovementKind::Receipt), parent)
{
    // The settings are tabbed after BitBtn1 in this order, and each has its key presses passed to
    // settingKeyPress.
    setSettingsOrder({ComboBox1, MaskEdit1, Edit1});
}

TForm49::TForm49(QWidget* parent)
    : BarcodeReadingDialog(barcodeKind(MovementKind::Receipt), parent)
{
}

TForm172::TForm172(QWidget* parent)
    : BarcodeSetupDialog(barcodeKind(MovementKind::Issue), parent)
{
    setSettingsOrder({ComboBox1, MaskEdit1, Edit1});
}

TForm173::TForm173(QWidget* parent)
    : BarcodeReadingDialog(barcodeKind(MovementKind::Issue), parent)
{
}

TForm174::TForm174(QWidget* parent)
    : BarcodeSetupDialog(barcodeKind(MovementKind::Transfer), parent)
{
    ComboBox2 = new QComboBox(Panel2);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setEditable(true);
    ComboBox2->setInsertPolicy(QComboBox::NoInsert); // a typed name never joins the list
    // The target goes between the quantity and the note, all four in the settings row.
    moveSetting(Label4, MaskEdit1, 126, 100);
    Label8 = placeSetting(QStringLiteral("Label8"), QStringLiteral("Cél vemsor"), ComboBox2, 234, 140);
    moveSetting(Label9, Edit1, 382, 140);
    setSettingsOrder({ComboBox1, MaskEdit1, ComboBox2, Edit1});
}

void TForm174::FormShow()
{
    // After the base reset, ComboBox2 is refilled on each show, so the list matches the table as
    // it stands at that moment.
    BarcodeSetupDialog::FormShow();
    // Every warehouse in the table object's order, the current one too, as the object holds them.
    ComboBox2->clear();
    const vem::db::Table& warehouses = *module().tbl_Vemsor;
    // With no RNEV column the list stays empty, and only a typed name can serve as the target.
    if (const auto rnev = warehouses.columnIndex(u"RNEV")) {
        QStringList names;
        const int rows = warehouses.recordCount();
        // Records are read by number, from 1 to recordCount, through stringAt.
        for (int recNo = 1; recNo <= rows; ++recNo)
            names << warehouses.stringAt(recNo, *rnev);
        ComboBox2->addItems(names);
    }
    // No item and no text are chosen, so settingsAccepted refuses until the user picks or types a
    // target.
    ComboBox2->setCurrentIndex(-1);
    ComboBox2->setEditText(QString());
}

void TForm174::ComboBox2KeyPress(QWidget* control, const QKeyEvent& key)
{
    // Through settingKeyPress this handles the key presses of every setting, not only those of
    // ComboBox2.
    vem::forms::focusNextOnEnter(control, key);
}

QString TForm174::target() const
{
    return ComboBox2->currentText();
}

bool TForm174::settingsAccepted()
{
    // Both names are trimmed before an exact, case-sensitive comparison: "Main " and "Main" count
    // as the same warehouse, while "main" and "Main" do not.
    const QString targetName = ComboBox2->currentText().trimmed();
    if (targetName.isEmpty()) {
        vem::ui::ShowWarningBox(QStringLiteral("Cél vemsor nincs kiválasztva !"), ComboBox2);
        return false;
    }
    if (module().workstation().currentWarehouseName().trimmed() == targetName) {
        vem::ui::ShowErrorBox(QStringLiteral("A cél vemsor nem lehet ugyanaz mint a kiválasztott (forrás) vemsor !!!"), ComboBox2);
        return false;
    }
    return true;
}

TForm175::TForm175(QWidget* parent)
    : BarcodeReadingDialog(barcodeKind(MovementKind::Transfer), parent)
{
}

} // namespace vem::movements
