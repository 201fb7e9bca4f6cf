// TForm94: the inventory by product.
#include "reports/inventory_by_product.h"

#include "data/schema/schema.h"
#include "platform/forms/widget_builders.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/modal.h"

#include <QDialog>
#include <QPushButton>

namespace vem::reports {

namespace {

QList<vem::forms::GridColumn> columns()
{
    // Three fixed columns come first, then one stock column per warehouse slot, whose field is
    // KESZL plus the slot letter, so slot A reads KESZLA.
    QList<vem::forms::GridColumn> c{{QStringLiteral("MEGN"), QStringLiteral("Termék név"), 180},
                                    {QStringLiteral("CIKKSZ"), QStringLiteral("Cikkszám"), 100},
                                    figureColumn(QStringLiteral("AKTK"), QStringLiteral("Készlet összsen"), 95)};
    for (const QChar slot : vem::data::warehouseSlots())
        c << figureColumn(QStringLiteral("KESZL") + slot, QString(slot) + QStringLiteral(" vemz.-ban"), 75);
    return c;
}

} // namespace

TForm94::TForm94(QWidget* parent)
    : ProductStockView({QStringLiteral("Form94"), QStringLiteral("Leltár lista /termékre vonatkoztatva/:"), true, false, columns()}, parent)
{
    SpeedButton1 = vem::forms::addButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("Szűrés"), QRect(8, 58, 100, 28),
                                         QStringLiteral("Szűrés|Termék adatok körének szűrése !"));
    // This puts the filter button just before BitBtn2 in the tab chain; BitBtn2 is inherited, not
    // created here.
    setTabOrder(SpeedButton1, BitBtn2);
    connect(SpeedButton1, &QPushButton::clicked, this, vem::ui::guard(this, [this] { SpeedButton1Click(); }));
}

void TForm94::SpeedButton1Click()
{
    // The filter dialog is looked up by object name on every click. When no dialog of that name
    // exists, nothing is shown, but the count is still refreshed.
    if (auto* filter = qobject_cast<QDialog*>(vem::ui::formByName(QStringLiteral("Form105"))))
        vem::ui::showModal(filter);
    showCount();
}

} // namespace vem::reports
