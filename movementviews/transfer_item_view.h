// What the transfer item views share: one read-only dialog of a stored transfer with both of its
// sides (the source warehouse at the left, the target in the middle, whichever row was opened),
// the lookup of the other side, and the print of the transfer item document. Each view adds
// where it takes the row, the product and the warehouse label from.
#pragma once

#include "platform/ui/form_dialog.h"
#include "platform/ui/form_registry.h"

#include <QChar>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vem::data {
class SlotWarehouseNames;
class TDataModule2;
} // namespace vem::data

namespace vem::db {
class Table;
}

namespace vem::report {
class PreviewWindow;
}

namespace vem::movementviews {

class TransferItemView : public vem::ui::FormDialog, public vem::ui::Bindable {
    Q_OBJECT
public:
    void bind() override;

    //! "Befejezés": closes the view.
    void BitBtn1Click() { reject(); }
    //! " Nyomtat": PrintTransferItemDocument.
    void BitBtn2Click() { PrintTransferItemDocument(); }
    //! Copies the fields as they show into the transfer item document and previews it
    //! modelessly; the view stays usable. Gives the preview window (null without the layout).
    vem::report::PreviewWindow* PrintTransferItemDocument();

    //! True when this opening gave the field a value (an empty text included); the others show
    //! "N.A" once the show has ended, however it ended.
    bool hasValue(const QLineEdit* edit) const { return m_filled.contains(edit); }

    QPushButton* BitBtn2; // Nyomtat
    QLabel* Label1;       // "Vemsor név: " and the opener's warehouse
    QPushButton* BitBtn1; // Befejezés
    // The product.
    QLineEdit* Edit6;
    QLineEdit* Edit9;
    QLineEdit* Edit7;
    QLineEdit* Edit8;
    QLineEdit* Edit12;
    // The source side, the target side, the quantity and the document number.
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit14;
    QLineEdit* Edit15;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QLineEdit* Edit16;
    QLineEdit* Edit17;
    QLineEdit* Edit5;
    QLineEdit* Edit10;
    QLineEdit* Edit11;
    QLineEdit* Edit13;
    QPlainTextEdit* Memo1;
    // The row's reversal flags.
    QLineEdit* Edit18;
    QLineEdit* Edit19;

protected:
    explicit TransferItemView(const QString& objectName, QWidget* parent = nullptr);

    vem::data::TDataModule2& module() const;

    //! Runs one show under the wait cursor: every field emptied and without a value, printing
    //! enabled, then `sequence`; afterwards every field it gave no value shows "N.A". An error
    //! that ends the sequence also disables printing, and goes on to the caller.
    void runShow(const std::function<void()>& sequence);
    //! Writes the field and counts it as given a value.
    void put(QLineEdit* edit, const QString& text);
    void disablePrint();

    //! The names of the warehouses by slot, the warehouse table left on the row it stood on.
    vem::data::SlotWarehouseNames slotWarehouseNames();

    //! The fields of the current row of `rows` that do not depend on its side: the document
    //! number (trimmed), the quantity (BEVET, else KIVET, when above 0), the free fields, the
    //! note and the reversal flags, each as the table gives its text.
    void showOwnRow(const vem::db::Table& rows);

    //! Fills both sides from the current row of slot `slot`'s table: its own side from the row
    //! and the slot's warehouse name, the other warehouse's name from CRNEV, the other side from
    //! the partner row read by key (data/booking). A row with neither BEVET nor KIVET above 0
    //! fills no side. A warehouse no slot's name equals tells `warehouseNotFound`; a missing
    //! partner tells the booking rules' message; both disable printing.
    void FillTransferSides(QChar slot, const vem::data::SlotWarehouseNames& names, const QString& warehouseNotFound);

private:
    void buildUi();

    vem::data::TDataModule2* m_data = nullptr;
    QList<QLineEdit*> m_fields; // all nineteen
    QSet<const QLineEdit*> m_filled;
};

} // namespace vem::movementviews
