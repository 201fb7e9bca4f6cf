// The sheet fields of the label dialogs.
#include "barcodes/label_sheet_fields.h"

#include "platform/forms/focus_next.h"
#include "platform/forms/mask_edit.h"
#include "platform/forms/widget_builders.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace vem::barcodes {

using vem::forms::addLabel;
using vem::forms::MaskEdit;

namespace {

// Places the caption 115 wide at `at`, four lower than the 23-high edit so that the two line up,
// and the edit 120 to its right; the edit takes `name` as its object name and the caption takes
// "Label_" followed by it.
MaskEdit* addField(QWidget* dialog, QPoint at, const char* name, const QString& caption, const QString& mask, int width = 40)
{
    addLabel(dialog, QStringLiteral("Label_") + QLatin1String(name), caption, QRect(at.x(), at.y() + 4, 115, 15));
    auto* edit = vem::forms::place<MaskEdit>(dialog, QLatin1String(name), QRect(at.x() + 120, at.y(), width, 23));
    edit->setEditMask(mask);
    return edit;
}

} // namespace

LabelSheetFields::LabelSheetFields(QWidget* dialog, QPoint o, MarginOrder order)
    : m_order(order)
{
    // One mask serves every millimetre field; only the columns field below gets its own one-digit
    // mask.
    const QString mm = QStringLiteral("999;1;_");
    addLabel(dialog, QStringLiteral("Label_Paper"), QStringLiteral("Papír - >"), QRect(o.x(), o.y() + 4, 75, 15));
    // The fields stand in two columns. Each edit sits 120 right of its column, so the right-hand
    // edit ends at 260 + 120 + 40 = 420 from the origin, inside the panel's 440.
    const int left = o.x() + 80;
    const int right = o.x() + 260;
    MaskEdit2 = addField(dialog, {left, o.y()}, "MaskEdit2", QStringLiteral("Hosszúság [mm]"), mm);
    MaskEdit3 = addField(dialog, {right, o.y()}, "MaskEdit3", QStringLiteral("Szélesség [mm]"), mm);
    MaskEdit4 = addField(dialog, {left, o.y() + 30}, "MaskEdit4", QStringLiteral("Felső margó [mm]"), mm);
    MaskEdit5 = addField(dialog, {right, o.y() + 30}, "MaskEdit5", QStringLiteral("Alsó margó [mm]"), mm);
    MaskEdit6 = addField(dialog, {left, o.y() + 60}, "MaskEdit6", QStringLiteral("Bal margó [mm]"), mm);
    MaskEdit7 = addField(dialog, {right, o.y() + 60}, "MaskEdit7", QStringLiteral("Jobb margó [mm]"), mm);
    addLabel(dialog, QStringLiteral("Label_Label"), QStringLiteral("Etikett - >"), QRect(o.x(), o.y() + 98, 75, 15));
    MaskEdit8 = addField(dialog, {left, o.y() + 94}, "MaskEdit8", QStringLiteral("Oszl.-ok sz."), QStringLiteral("9;1;_"), 25);
    MaskEdit9 = addField(dialog, {right, o.y() + 94}, "MaskEdit9", QStringLiteral("Magasság [mm]"), mm);
    addLabel(dialog, QStringLiteral("Label_Type"), QStringLiteral("Vonalkód típusa"), QRect(o.x(), o.y() + 137, 115, 15));
    ComboBox1 = vem::forms::place<QComboBox>(dialog, QStringLiteral("ComboBox1"), QRect(o.x() + 125, o.y() + 133, 180, 23));
    // The combo is editable, and NoInsert keeps typed text out of the list, so currentText() may
    // name a type that is not among the items.
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->addItems(vem::labels::symbologyNames());
    // Enter moves on from the combo and from every masked edit, in the same order the tab key
    // follows.
    for (QWidget* w : tabOrder())
        vem::forms::focusNextOnEnter(w);
}

void LabelSheetFields::reset()
{
    // When the index is already 0, setCurrentIndex does not replace text typed into the editable
    // combo, so the first item's text is set explicitly as well.
    ComboBox1->setCurrentIndex(0);
    ComboBox1->setEditText(ComboBox1->itemText(0));
    // The paper, column and height fields are left empty, which the checks refuse, while the
    // margins get a valid zero.
    for (MaskEdit* e : {MaskEdit2, MaskEdit3, MaskEdit8, MaskEdit9})
        e->clear();
    for (MaskEdit* e : {MaskEdit4, MaskEdit5, MaskEdit6, MaskEdit7})
        e->setText(QStringLiteral("0"));
}

LabelSheetSetup LabelSheetFields::setup() const
{
    // The numbers are trimmed but the combo's text is passed as it stands, in the order of
    // LabelSheetSetup's fields.
    return {MaskEdit2->text().trimmed(), MaskEdit3->text().trimmed(), MaskEdit4->text().trimmed(),
            MaskEdit5->text().trimmed(), MaskEdit6->text().trimmed(), MaskEdit7->text().trimmed(),
            MaskEdit8->text().trimmed(), MaskEdit9->text().trimmed(), ComboBox1->currentText()};
}

QList<QWidget*> LabelSheetFields::tabOrder() const
{
    QList<QWidget*> order{ComboBox1, MaskEdit2, MaskEdit3};
    // Only the four margins change places between the two orders; the combo and paper come first
    // in both, and columns and height come last.
    if (m_order == MarginOrder::LeftRightTopBottom)
        order << MaskEdit6 << MaskEdit7 << MaskEdit4 << MaskEdit5;
    else
        order << MaskEdit4 << MaskEdit5 << MaskEdit6 << MaskEdit7;
    order << MaskEdit8 << MaskEdit9;
    return order;
}

std::array<QPushButton*, 3> LabelSheetFields::addButtons(QDialog* dialog, int y, const QString& caption, const QString& hint)
{
    using vem::forms::addButton;
    // The three buttons are 140 wide with a gap of 10, at x 16, 166 and 316, and are returned in
    // the order BitBtn1 to BitBtn3.
    return {addButton(dialog, QStringLiteral("BitBtn1"), caption, QRect(16, y, 140, 30), hint),
            addButton(dialog, QStringLiteral("BitBtn2"), QStringLiteral("Alaphelyzet"), QRect(166, y, 140, 30),
                      QStringLiteral("Adatok és értékek alaphelyzetbe állítása !")),
            addButton(dialog, QStringLiteral("BitBtn3"), QStringLiteral("Befejezés"), QRect(316, y, 140, 30),
                      QStringLiteral("Befejezés !"))};
}

void LabelSheetFields::chainTabOrder(QDialog* dialog, QWidget* first, const std::array<QPushButton*, 3>& buttons) const
{
    QList<QWidget*> order = tabOrder();
    // Each consecutive pair of `first`, the fields and the buttons is chained with setTabOrder, so
    // the tab key runs the full sequence in one pass.
    order.prepend(first);
    for (QPushButton* b : buttons)
        order << b;
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        dialog->setTabOrder(order[i], order[i + 1]);
    vem::forms::focusNextOnEnter(first);
    // With no auto-default button, an Enter that focusNextOnEnter passes on cannot press one of
    // the three buttons.
    vem::forms::noAutoDefaultButtons(dialog);
}

} // namespace vem::barcodes
