// What the warehouse dialogs share.
#include "masterdata/warehouse_dialog.h"

#include "platform/forms/widget_builders.h"

#include "data/module/data_module.h"
#include "platform/db/table.h"
#include "platform/forms/db_lookup_combo_box.h"
#include "platform/forms/hints.h"
#include "platform/forms/row_count.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/modal.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <stdexcept>

namespace vem::masterdata {

WarehouseDialog::WarehouseDialog(const WarehouseDialogParams& params, QWidget* parent) : FormDialog(parent)
{
    setObjectName(params.objectName);
    setWindowTitle(params.caption);
    if (params.fixedSize) {
        setFixedSize(params.clientSize);
        // A fixed-size dialog gets a title, system menu, minimize and close buttons, but no
        // maximize hint.
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                       | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    } else {
        resize(params.clientSize);
    }
    // With an empty count caption, Label1 and Label2 stay null, and writeCount then does nothing.
    if (!params.countCaption.isEmpty()) {
        Label1 = addLabel(QStringLiteral("Label1"), params.countCaption, QRect(8, 10, 200, 17));
        Label2 = addLabel(QStringLiteral("Label2"), QStringLiteral("0"), QRect(212, 10, 60, 17));
    }
    // Anchored to the bottom-right corner: for 560 by 400 it sits at (448, 364), 104 by 28,
    // leaving 8 pixels to the right and bottom edges.
    BitBtn1 = vem::forms::addButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Befejezés"),
                                    QRect(params.clientSize.width() - 112, params.clientSize.height() - 36, 104, 28),
                                    QStringLiteral("Befejezés !"));
    connect(BitBtn1, &QPushButton::clicked, this, vem::ui::guard(BitBtn1, [this] { close(); }));
    // Centres the dialog on the screen's available area, e.g. top-left at the centre minus (280,
    // 200) for 560 by 400; with no screen yet, no move is made.
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - QPoint(params.clientSize.width() / 2, params.clientSize.height() / 2));
}

void WarehouseDialog::bind()
{
    auto* module = vem::ui::form<vem::data::TDataModule2>();
    // Throws when called before the data module and its warehouse table exist.
    if (!module || !module->tbl_Vemsor)
        throw std::logic_error("warehouse dialogs are bound once the data module exists");
    m_table = module->tbl_Vemsor;
    // A count shown is the count read last: also after a refresh that something else asked for
    // (a refusal for a row gone on another workstation re-reads the table).
    connect(m_table, &vem::db::Table::afterRefresh, this, [this] {
        // Hidden dialogs skip the count; FormShow writes it when they are shown.
        if (isVisible())
            writeCount();
    });
    // Runs after m_table is set, so a subclass's bindings can already use table().
    bindControls(*module);
}

void WarehouseDialog::FormShow()
{
    writeCount();
}

void WarehouseDialog::writeCount()
{
    if (Label2 && m_table)
        vem::forms::showRowCount(*Label2, m_table);
}

QLabel* WarehouseDialog::addLabel(const QString& objectName, const QString& text, const QRect& geometry)
{
    return vem::forms::addLabel(this, objectName, text, geometry);
}

forms::DbLookupComboBox* WarehouseDialog::addTypeList(const QRect& geometry)
{
    // Created unbound; bindTypeList gives it its key field, list field and source once the data
    // module exists.
    auto* list = new forms::DbLookupComboBox(this);
    list->setObjectName(QStringLiteral("DBLookupComboBox1"));
    list->setGeometry(geometry);
    return list;
}

void WarehouseDialog::bindTypeList(forms::DbLookupComboBox* list, vem::data::TDataModule2& module)
{
    list->setKeyField(QStringLiteral("RTIP"));
    list->setListField(QStringLiteral("RTIP"));
    list->setListSource(module.dataSource(QStringLiteral("dsr_T_Rtip")));
}

QPushButton* WarehouseDialog::addTypesButton(const QString& objectName, const QRect& geometry)
{
    auto* button = new QPushButton(QStringLiteral("K"), this);
    button->setObjectName(objectName);
    button->setGeometry(geometry);
    // NoFocus keeps the button out of the tab chain and leaves focus on the edited field when it
    // is clicked.
    button->setFocusPolicy(Qt::NoFocus);
    vem::forms::setHint(button, QStringLiteral("Vemsor típus karbantartás|Vemsor típus törzs karbantartása !"));
    connect(button, &QPushButton::clicked, this, vem::ui::guard(button, [] { openForm(QStringLiteral("Form6")); }));
    return button;
}

void WarehouseDialog::openForm(const QString& objectName)
{
    // Throws logic_error when the registry holds no form by that name or the form found is not a
    // QDialog.
    auto* dialog = qobject_cast<QDialog*>(vem::ui::formByName(objectName));
    if (!dialog)
        throw std::logic_error("no dialog " + objectName.toStdString());
    vem::ui::showModal(dialog);
}

} // namespace vem::masterdata
