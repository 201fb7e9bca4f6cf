// The barcode entry dialogs and their parameters.
#include "movements/barcode_entries.h"

#include "platform/forms/mask_edit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStringList>

namespace vem::movements {

using vem::data::MovementKind;

const BarcodeKind& barcodeKind(MovementKind movement)
{
    static const BarcodeKind kinds[] = {
        {MovementKind::Receipt, "Form48", "Form49", "Vemsori termék bevételezése vonalkód leolvasással:",
         "Bevételezendő menny.", "A bevételezendő mennyiség megadása kötelező !!!",
         "Hibás formátumú a bevételezendő mennyiség adat (helyes formátum: 999999999,99) !!!"},
    };
    for (const BarcodeKind& k : kinds)
        if (k.movement == movement)
            return k;
    return kinds[0];
}

TForm48::TForm48(QWidget* parent)
    : BarcodeSetupDialog(barcodeKind(MovementKind::Receipt), parent)
{
    setSettingsOrder({ComboBox1, MaskEdit1, Edit1});
}

TForm49::TForm49(QWidget* parent)
    : BarcodeReadingDialog(barcodeKind(MovementKind::Receipt), parent)
{
}

} // namespace vem::movements
