// The sheet fields of the label dialogs: paper, margins, columns, label height and barcode type.
#pragma once

#include "barcodes/label_sheet.h"

#include <QList>
#include <QPoint>

class QComboBox;
class QLabel;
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
