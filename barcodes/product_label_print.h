// TForm132: prints the rows of the label print (the rows of Vkod_tmp without a key) and removes
// them when it closes, printed or not.
#pragma once

#include "barcodes/label_sheet_fields.h"
#include "platform/ui/form_dialog.h"
#include "platform/ui/form_registry.h"

#include <memory>

class QLabel;
class QPushButton;

namespace vem::db {
class Table;
}

namespace vem::barcodes {

class TForm132 : public vem::ui::FormDialog, public vem::ui::Bindable {
    Q_OBJECT
public:
    explicit TForm132(QWidget* parent = nullptr);
    void bind() override;

    //! The row count in the label and the field, the sheet fields reset.
    void FormShow() override;
    //! The sheet checked, then every row of the label print as a label, in MEGN order.
    void BitBtn1Click();
    void BitBtn2Click() { FormShow(); }
    void BitBtn3Click() { close(); }
    //! Removes the rows of the label print under a table lock.
    void FormClose();

    QLabel* Label1;
    QLabel* Label2; // the count
    QLabel* Label3;
    vem::forms::MaskEdit* MaskEdit1; // the count, shown only
    LabelSheetFields* Sheet;
    QPushButton* BitBtn1; // Nyomtatás
    QPushButton* BitBtn2; // Alaphelyzet
    QPushButton* BitBtn3; // Befejezés

protected:
    void hideEvent(QHideEvent* event) override;

private:
    vem::db::Table* m_work = nullptr;
    std::unique_ptr<LabelSheetFields> m_sheet;
};

} // namespace vem::barcodes
