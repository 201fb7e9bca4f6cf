// The sheet fields of the label dialogs: paper, margins, columns, label height and barcode type.
#pragma once

#include "barcodes/label_sheet.h"

#include <QList>
#include <QPoint>
#include <array>

class QComboBox;
class QDialog;
class QLabel;
class QPushButton;
class QWidget;

namespace vem::forms {
class MaskEdit;
}

namespace vem::barcodes {

//! The sheet fields placed on a dialog from `origin` (the panel is sheetFieldsSize large): the
//! captions "Papír - >" and "Etikett - >", masked edits "999;1;_" (columns "9;1;_") and the
//! editable combo of the barcode types, Enter moving on from each. The margins' tab order is the
//! dialog's own.
class LabelSheetFields {
public:
    enum class MarginOrder {
        LeftRightTopBottom,
        TopBottomLeftRight,
    };
    static constexpr QSize size{440, 160};

    LabelSheetFields(QWidget* dialog, QPoint origin, MarginOrder order);

    //! The combo's first type, every number emptied, the four margins "0".
    void reset();
    //! The trimmed texts of the fields.
    LabelSheetSetup setup() const;
    //! The controls in tab order: the combo, paper length and width, the margins in the
    //! dialog's order, columns and label height.
    QList<QWidget*> tabOrder() const;

    //! The label dialogs' three buttons in a row at `y`: the dialog's own action (`caption`,
    //! `hint`), "Alaphelyzet" and "Befejezés" (BitBtn1 to BitBtn3).
    static std::array<QPushButton*, 3> addButtons(QDialog* dialog, int y, const QString& caption, const QString& hint);
    //! The tab order from `first` (the dialog's count) through the fields to the buttons; Enter
    //! moves on from `first`; no button pressed by an Enter passed on.
    void chainTabOrder(QDialog* dialog, QWidget* first, const std::array<QPushButton*, 3>& buttons) const;

    QComboBox* ComboBox1;
    vem::forms::MaskEdit* MaskEdit2; // paper length
    vem::forms::MaskEdit* MaskEdit3; // paper width
    vem::forms::MaskEdit* MaskEdit4; // top margin
    vem::forms::MaskEdit* MaskEdit5; // bottom margin
    vem::forms::MaskEdit* MaskEdit6; // left margin
    vem::forms::MaskEdit* MaskEdit7; // right margin
    vem::forms::MaskEdit* MaskEdit8; // columns
    vem::forms::MaskEdit* MaskEdit9; // label height

private:
    MarginOrder m_order;
};

} // namespace vem::barcodes
