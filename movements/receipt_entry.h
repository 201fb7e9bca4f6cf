// TForm30: receipt entry. The product picker above, the quantity, the prices and the texts of
// the receipt below; the store books the receipt into the current warehouse, offers its
// document and clears the dialog for the next one. The dialog stays open until it is closed.
#pragma once

#include "platform/ui/form_dialog.h"
#include "platform/ui/form_registry.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace vem::data {
struct BookingResult;
}

namespace vem::forms {
class MaskEdit;
}

namespace vem::movements {

class ProductPicker;

//! The price field's text for `quantity` times `unitPrice`: the integer part right-aligned in
//! eleven places, the comma and at least two decimals (more are kept; the field's mask drops
//! them). Empty when the integer part does not fit the eleven places.
QString priceFieldText(double quantity, double unitPrice);

class TForm30 : public vem::ui::FormDialog, public vem::ui::Bindable {
    Q_OBJECT
public:
    explicit TForm30(QWidget* parent = nullptr);

    void bind() override;

    ProductPicker* picker;

    QLineEdit* Edit10;            // Tétel sz.
    QLineEdit* Edit11;            // Bizonylat szám
    vem::forms::MaskEdit* MaskEdit1; // quantity
    vem::forms::MaskEdit* MaskEdit2; // unit price
    vem::forms::MaskEdit* MaskEdit3; // price
    QLineEdit* Edit13;            // Bevételezési bizonylat szám
    QLineEdit* Edit14;            // Szállító
    QLineEdit* Edit15;            // Egyéb - A
    QLineEdit* Edit16;            // Egyéb - B
    QPlainTextEdit* Memo1;        // Megjegyzés a mozgáshoz

    //! "Tárol".
    void BitBtn2Click();
    //! Leaving the unit price: the price from the quantity and the unit price.
    void MaskEdit2Exit();
    //! "Befejezés": the held product given up, the dialog closed.
    void BitBtn1Click();

    void done(int result) override;
    //! The picker reset, unless the dialog is opened for a product its opener chose.
    void FormShow() override;

protected:
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clearEntry();
    bool inputsAccepted();
    void store();
    void offerDocument(QChar slot, const vem::data::BookingResult& booked, double quantity, double unitPrice,
                       double price);
};

} // namespace vem::movements
