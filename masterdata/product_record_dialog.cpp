// The stored product in data-aware controls.
#include "masterdata/product_record_dialog.h"

#include "data/layout/product_controls.h"
#include "data/layout/product_layout.h"
#include "data/module/data_module.h"
#include "masterdata/navigator_hints.h"
#include "platform/db/table.h"
#include "platform/forms/db_image.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/row_count.h"
#include "platform/forms/widget_builders.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <stdexcept>

namespace vem::masterdata {

// Only builds the widgets; nothing touches data until bind(), so products() is null and writeCount
// does nothing before then. m_params keeps a reference, so `params` must outlive the dialog, as
// the namespace-level constants of both dialogs do.
ProductRecordDialog::ProductRecordDialog(const ProductRecordParams& params, QWidget* parent)
    : FormDialog(parent), m_params(params)
{
    setObjectName(params.objectName);
    setWindowTitle(params.caption);
    setFixedSize(data::productDialogSize);

    // The top bar: the navigator at the left, the count, and "Befejezés" at the right.
    DBNavigator1 = vem::forms::place<forms::DbNavigator>(this, QStringLiteral("DBNavigator1"),
                                                         QRect(8, 8, 25 * int(params.buttons.size()), 25));
    DBNavigator1->setVisibleButtons(params.buttons);
    setNavigatorHints(*DBNavigator1);
    Label1 = vem::forms::addLabel(this, QStringLiteral("Label1"), QStringLiteral("Tárolt rekordok száma"), QRect(260, 12, 150, 17));
    Label2 = vem::forms::addLabel(this, QStringLiteral("Label2"), QStringLiteral("0"), QRect(414, 12, 80, 17));
    BitBtn1 = vem::forms::addButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Befejezés"), QRect(686, 6, 96, 28));
    connect(BitBtn1, &QPushButton::clicked, this, vem::ui::guard(BitBtn1, [this] { BitBtn1Click(); }));

    // The controls are kept by column name, so control("MEGJ") and the tab order below can find
    // them.
    m_controls = data::addProductControls(this, params.readOnly);

    const ProductPictureArea picture = addProductPictureArea(this, params.pictureCommands);
    Panel3 = picture.Panel3;
    DBImage1 = picture.DBImage1;
    // The picture follows the same read-only flag as the other controls.
    DBImage1->setReadOnly(params.readOnly);
    Betlts1 = picture.Betlts1;
    Beolvassszkennerrl1 = picture.Beolvassszkennerrl1;
    Igaztskzpre1 = picture.Igaztskzpre1;
    Kitlts1 = picture.Kitlts1;
    rls1 = picture.rls1;
    // Only the mode actions are connected here; load, scan and delete may be null, and the modify
    // dialog connects them itself.
    connect(Igaztskzpre1, &QAction::triggered, this, vem::ui::guard(this, [this] { Igaztskzpre1Click(); }));
    connect(Kitlts1, &QAction::triggered, this, vem::ui::guard(this, [this] { Kitlts1Click(); }));

    // Tab order runs from the last column control (MEGJ) to "Befejezés", then to the picture.
    setTabOrder(m_controls.value(QStringLiteral("MEGJ")), BitBtn1);
    setTabOrder(BitBtn1, DBImage1);
    vem::forms::noAutoDefaultButtons(this);
}

void ProductRecordDialog::bind()
{
    auto* module = vem::ui::form<vem::data::TDataModule2>();
    // Binding needs the data module's product table and its data source; without either it throws,
    // so it must run after the module exists.
    if (!module)
        throw std::logic_error("product dialogs are bound once the data module exists");
    m_products = module->tbl_T_Termek;
    m_source = module->dataSource(QStringLiteral("dsr_T_Termek"));
    if (!m_products || !m_source)
        throw std::logic_error("no product table for " + objectName().toStdString());
    // A count shown is the count read last: also after a refresh that something else asked for
    // (a refusal for a row gone on another workstation re-reads the table).
    connect(m_products, &vem::db::Table::afterRefresh, this, [this] {
        // A hidden dialog skips the write; FormShow writes the count again on the next show.
        if (isVisible())
            writeCount();
    });
    DBNavigator1->setDataSource(m_source);
    data::bindProductControls(m_controls, m_source, [module](const QString& name) { return module->dataSource(name); });
    DBImage1->setDataSource(m_source);
    DBImage1->setFieldName(QStringLiteral("FOTO"));
}

void ProductRecordDialog::writeCount()
{
    if (m_products)
        vem::forms::showRowCount(*Label2, m_products);
}

void ProductRecordDialog::refuseEmptyTable()
{
    // The count reads "0" before the warning appears, so it already shows while the box is open.
    Label2->setText(QStringLiteral("0"));
    vem::ui::ShowWarningBox(QStringLiteral("Üres a termék adattábla !"));
}

void ProductRecordDialog::FormShow()
{
    writeCount();
}

void ProductRecordDialog::BitBtn1Click()
{
    close();
}

void ProductRecordDialog::Igaztskzpre1Click()
{
    // The action ticks itself; the picture area follows its tick.
    DBImage1->update();
}

// Like centring, the fill action ticks itself and the repaint applies it.
void ProductRecordDialog::Kitlts1Click()
{
    DBImage1->update();
}

} // namespace vem::masterdata
