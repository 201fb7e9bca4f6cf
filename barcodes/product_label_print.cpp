// TForm132: the print of the labels for chosen products.
#include "barcodes/product_label_print.h"

#include "barcodes/label_rows.h"
#include "data/module/data_module.h"
#include "platform/db/table.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/mask_edit.h"
#include "platform/forms/widget_builders.h"
#include "platform/report/memory_rows.h"
#include "platform/ui/cursor_guard.h"
#include "platform/ui/exceptions.h"

#include <QHideEvent>
#include <QLabel>
#include <QPushButton>

namespace vem::barcodes {

using vem::forms::addLabel;

TForm132::TForm132(QWidget* parent)
    : FormDialog(parent)
{
    setObjectName(QStringLiteral("Form132"));
    setWindowTitle(QStringLiteral("Vonalkódok generálása /adott termékhez/:"));
    setFixedSize(472, 302);

    Label1 = addLabel(this, QStringLiteral("Label1"), QStringLiteral("Nyomtatásra váró kódok száma"), QRect(16, 16, 200, 15));
    Label2 = addLabel(this, QStringLiteral("Label2"), QStringLiteral("0"), QRect(216, 16, 90, 15));
    Label3 = addLabel(this, QStringLiteral("Label3"), QStringLiteral("Nyomtatandó kódok sz."), QRect(16, 46, 175, 15));
    MaskEdit1 = vem::forms::place<vem::forms::MaskEdit>(this, QStringLiteral("MaskEdit1"), QRect(216, 42, 90, 23));
    // The field holds up to nine digits and is read-only: it only repeats the count shown in
    // Label2.
    MaskEdit1->setEditMask(QStringLiteral("999999999;1;_"));
    MaskEdit1->setReadOnly(true);
    // m_sheet owns the sheet fields; Sheet is a plain pointer to the same object, for outside use.
    m_sheet = std::make_unique<LabelSheetFields>(this, QPoint(16, 80), LabelSheetFields::MarginOrder::TopBottomLeftRight);
    Sheet = m_sheet.get();
    // The three buttons come back in order: Nyomtatás, Alaphelyzet, Befejezés.
    const auto buttons = LabelSheetFields::addButtons(this, 256, QStringLiteral("Nyomtatás"), QStringLiteral("Nyomtatás indítása !"));
    BitBtn1 = buttons[0];
    BitBtn2 = buttons[1];
    BitBtn3 = buttons[2];
    Sheet->chainTabOrder(this, MaskEdit1, buttons);

    // Print and reset run inside the guard; Befejezés only closes the dialog.
    connect(BitBtn1, &QPushButton::clicked, this, vem::ui::guard(this, [this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, vem::ui::guard(this, [this] { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
}

void TForm132::bind()
{
    auto* module = vem::ui::form<vem::data::TDataModule2>();
    if (!module)
        throw std::logic_error("the label print is bound once the data module exists");
    m_work = module->tbl_Vkod_tmp;
}

void TForm132::FormShow()
{
    // The rows are counted once, and that one figure fills both the label and the field.
    const QString count = QString::number(countLabelRows(*m_work));
    Label2->setText(count);
    MaskEdit1->setText(count);
    Sheet->reset();
}

void TForm132::BitBtn1Click()
{
    // No sheet comes back when the check fails, and then nothing is printed.
    const std::optional<LabelSheet> sheet = checkedLabelSheet(Sheet->setup());
    if (!sheet)
        return;
    auto* labels = vem::ui::form<TForm129>();
    if (!labels)
        throw std::logic_error("the label template is created at start");
    // The rows are read again at each click, so they match what the table holds when printing
    // starts.
    labels->printLabels(*sheet, vem::report::rowsOf(readLabelRows(*m_work)), this);
}

void TForm132::FormClose()
{
    const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
    removeLabelRows(*m_work);
}

void TForm132::hideEvent(QHideEvent* event)
{
    FormDialog::hideEvent(event);
    // FormClose runs only when the dialog is really closed, not just hidden, so the rows of the
    // label print are removed at every close, printed or not.
    if (!isOpen())
        vem::ui::runGuarded(this, [this] { FormClose(); });
}

} // namespace vem::barcodes
