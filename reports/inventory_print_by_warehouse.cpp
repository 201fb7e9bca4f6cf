// TForm97: the inventory by warehouse on paper.
#include "reports/inventory_print_by_warehouse.h"

#include "data/module/data_module.h"
#include "data/module/warehouse_lookup.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/widget_builders.h"
#include "platform/ui/cursor_guard.h"
#include "platform/ui/exceptions.h"
#include "reports/inventory_reports.h"
#include "reports/listing_warehouse.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace vem::reports {

TForm97::TForm97(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("Form97"));
    setWindowTitle(QStringLiteral("Vemsor választás:"));
    // The dialog has a fixed size and only a close button in its frame;
    // MSWindowsFixedSizeDialogHint has an effect only on Windows.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(330, 120);
    Label1 = vem::forms::addLabel(this, QStringLiteral("Label1"), QStringLiteral("Vemsor"), QRect(16, 12, 298, 15));
    vem::forms::setTextColor(Label1, vem::forms::navy());
    ComboBox1 = vem::forms::place<QComboBox>(this, QStringLiteral("ComboBox1"), QRect(16, 30, 298, 23));
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    BitBtn1 = vem::forms::addButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Listáz"), QRect(16, 74, 140, 30),
                                    QStringLiteral("Leltár lista létrehozása !"));
    BitBtn2 = vem::forms::addButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Befejez"), QRect(174, 74, 140, 30),
                                    QStringLiteral("Befejezés !"));
    vem::forms::focusNextOnEnter(ComboBox1);
    vem::forms::noAutoDefaultButtons(this);
    connect(BitBtn1, &QPushButton::clicked, this, vem::ui::guard(this, [this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

void TForm97::bind()
{
    // bind must run before FormShow: FormShow throws while m_data is null, and BitBtn1Click then
    // does nothing.
    m_data = vem::ui::form<vem::data::TDataModule2>();
}

void TForm97::FormShow()
{
    if (!m_data)
        throw vem::db::UsageError(QStringLiteral("Form97: the data module is not bound"));
    // The guard is armed on every showing, before the list is filled, over the module's product
    // and warehouse tables.
    m_views.arm({m_data->tbl_T_Termek, m_data->tbl_Vemsor});
    // Clearing, refilling and then setting index 0 puts the first warehouse name in the box on
    // each showing.
    ComboBox1->setEditText(QString());
    vem::data::FillWarehouseNames(ComboBox1, *m_data->tbl_Vemsor);
    ComboBox1->setCurrentIndex(0);
    ComboBox1->setEditText(ComboBox1->itemText(0));
}

void TForm97::BitBtn1Click()
{
    if (!m_data)
        return;
    const QString name = ComboBox1->currentText();
    {
        const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
        // The refresh rereads the warehouse table, so the lookup below works on its current rows.
        m_data->tbl_Vemsor->refresh();
    }
    const std::optional<QChar> slot = ShowWarehouseStock(*m_data->tbl_Vemsor, *m_data->tbl_T_Termek, name);
    // The report form is fetched even when no slot was found; if either is missing, the click ends
    // with nothing previewed.
    auto* report = vem::ui::form<TQuickReport98>();
    if (!slot || !report)
        return;
    // The report is pointed at the slot's stock field and given the warehouse name before the
    // preview renders it.
    FillWarehouseInventory(*report, *slot, name);
    report->previewReport(this);
}

} // namespace vem::reports
