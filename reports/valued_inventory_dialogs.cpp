// The four valued inventory lists and what sets them apart.
#include "reports/valued_inventory_dialogs.h"

namespace vem::reports {

namespace {

// | dialog  | lists                               | shows              |
// |---------|-------------------------------------|--------------------|
// | Form160 | every product in the ten slots      | a grid             |
// | Form161 | every product in the ten slots      | TQuickReport162    |
// | Form163 | every product in one warehouse      | a grid             |
// | Form164 | every product in one warehouse      | TQuickReport165    |
const QSize screenSize(800, 600);
const QSize printSize(680, 172);

ValuedInventoryParams dialogParams(const char* name, const char* caption, bool byWarehouse, bool print)
{
    return {QString::fromLatin1(name), QString::fromUtf8(caption), byWarehouse, print, print ? printSize : screenSize};
}

} // namespace

TForm160::TForm160(QWidget* parent)
    : ValuedInventoryDialog(dialogParams("Form160", "Leltár lista /termékre vonatkoztatva - készlet értékkel/:", false, false), parent)
{
}

TForm161::TForm161(QWidget* parent)
    : ValuedInventoryDialog(dialogParams("Form161", "Leltár lista /termékre vonatkoztatva - készlet értékkel/ nyomtatás:", false, true), parent)
{
}

TForm163::TForm163(QWidget* parent)
    : ValuedInventoryDialog(dialogParams("Form163", "Leltár lista /vemsorra vonatkoztatva - készlet értékkel/:", true, false), parent)
{
}

TForm164::TForm164(QWidget* parent)
    : ValuedInventoryDialog(dialogParams("Form164", "Leltár lista /vemsorra vonatkoztatva - készlet értékkel/ nyomtatás:", true, true), parent)
{
}

} // namespace vem::reports
