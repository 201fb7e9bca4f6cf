// The shell of the entry dialogs (receipt, issue, transfer): the product picker above, the
// fields every entry has (item number, own document number, quantity, document number, note)
// placed by the dialog below it, the ordered checks of the store, the booking's refusals, the
// steps after a booking (count, document question, printed flag, reset), a booking whose
// commit is in doubt settled before the next store, and no held product row past the dialog
// however it goes.
#pragma once

#include "data/booking/commit_recovery.h"
#include "platform/ui/form_dialog.h"
#include "platform/ui/form_registry.h"

#include <QChar>
#include <QHash>
#include <QRect>
#include <QString>
#include <functional>
#include <initializer_list>

class QLineEdit;
class QPlainTextEdit;


namespace vem::forms {
class MaskEdit;
}

namespace vem::movements {

class ProductPicker;

class MovementEntryDialog : public vem::ui::FormDialog, public vem::ui::Bindable {
    Q_OBJECT
public:
    void bind() override;

    ProductPicker* picker;

    // Fields of every entry; the dialog places them (see the builders below).
    QLineEdit* Edit10 = nullptr;               // Tétel sz.: the item number booked
    QLineEdit* Edit11 = nullptr;               // Bizonylat szám: the user's own document number
    vem::forms::MaskEdit* MaskEdit1 = nullptr; // the quantity
    QLineEdit* Edit13 = nullptr;               // the document number booked
    QPlainTextEdit* Memo1 = nullptr;           // Megjegyzés a mozgáshoz

    //! "Tárol".
    virtual void BitBtn2Click() = 0;
    //! "Befejezés": the held product given up, the dialog closed.
    void BitBtn1Click();
    //! The picker reset.
    void FormShow() override;
    void done(int result) override;

protected:
    //! A dialog of 785 x 544 with `caption`, the picker in its upper half.
    MovementEntryDialog(const QString& objectName, const QString& caption, QWidget* parent);

    vem::data::TDataModule2& module() const;
    //! The current warehouse's slot letter; UsageError when the data module is not bound.
    QChar currentSlot() const;

    // ---- building ----
    //! A label with its control below it.
    void addCaption(const QString& name, const QString& text, const QRect& field);
    //! A read-only result field, money green and bold.
    QLineEdit* addResultField(const QString& name, const QString& caption, const QRect& geometry);
    //! An edit of at most `maxLength` characters.
    QLineEdit* addTextField(const QString& name, const QString& caption, const QRect& geometry, int maxLength);
    //! A masked amount field; `required` ones carry the tooltip colour.
    vem::forms::MaskEdit* addAmountField(const QString& name, const QString& caption, const QRect& geometry,
                                         const QString& mask, bool required);
    //! Edit10, Edit11, MaskEdit1 (the quantity, labelled `quantityCaption`), Edit13 (labelled
    //! `documentCaption`) in the first row below the picker, the note across the bottom.
    void addCommonFields(const QString& quantityCaption, const QRect& quantity, const QString& documentCaption,
                         const QRect& document);
    //! The chosen product's fields sky blue.
    void tintProductFields(std::initializer_list<QLineEdit*> extra = {});
    //! Tab order after the picker's stock field: `entry`, then the search radio buttons; Enter
    //! moves on from each of them but the note.
    void setEntryOrder(std::initializer_list<QWidget*> entry);
    //! `handler` runs, routed with `control` as sender, whenever the focus leaves `control` for
    //! another control of the shown dialog (not for another window or a popup).
    void onExit(QWidget* control, std::function<void()> handler);

    // ---- the store ----
    struct Check {
        std::function<bool()> fails;
        const char* message;
        QWidget* field = nullptr; //!< the input the message names, which gets the focus back
    };
    //! Runs the checks in order; the first that fails shows its message under "Hiba történt:"
    //! and puts the focus on its field. True when every check passes.
    static bool passes(std::initializer_list<Check> checks);
    //! The number of a text (sign, decimal comma and exponent allowed); the conversion error
    //! when it is none.
    static double shownNumber(const QString& text);
    //! Throws the conversion error for `text`, which the exception handler reports.
    [[noreturn]] static void conversionError(const QString& text);

    //! The wording of the checks of a quantity taken out of the stock shown in Edit12.
    struct TakingWording {
        const char* missing;
        const char* format;
        const char* zero;
        const char* aboveStock;
    };
    //! In this order: a product chosen, a quantity typed, only digits and the comma in it, not 0,
    //! not above the stock shown (equal passes). Shows the first refusal; sets `quantity` when
    //! all pass.
    bool takenQuantityAccepted(const TakingWording& wording, double& quantity);

    //! Runs `booking`; a refusal is shown and the product held again unless it was not found.
    //! True when it booked.
    bool book(const std::function<void()>& booking);
    //! First of every store: a booking of an earlier press whose commit is in doubt is settled.
    //! True when this press is done with: the booking was stored and the dialog went on as after
    //! it (`afterBooking`), or the server still cannot be asked (refused). False: book.
    bool earlierStoreSettled();
    //! Books through `booking` (see book()) and runs `goOn` with its result, the steps after the
    //! store; a booking whose commit is in doubt keeps `goOn` for the next press.
    template <class Booking, class GoOn>
    void store(Booking&& booking, GoOn goOn)
    {
        decltype(booking()) booked;
        if (book([&] { booked = m_pending.run(booking, goOn); }))
            goOn(booked);
    }
    //! After a booking of `row`: its numbers shown, the count, the document question and, on yes,
    //! the document and the row's printed flag; then the dialog is ready for the next entry,
    //! whatever of this failed: the entry cannot be booked again.
    void afterBooking(const vem::data::BookedRow& row, const QString& documentNumber, const QString& question,
                      const std::function<void()>& offerDocument);

    // ---- the dialog's own part ----
    //! Empties the dialog's entry fields (the show, "Elvet", the reset after a store).
    virtual void clearEntry() = 0;
    //! A held product row was taken again after a refusal: the stocks shown as stored now.
    virtual void productHeldAgain();
    //! The stock of the held product row's slot column, as number text.
    QString heldStockText(QChar slot) const;

    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHash<QObject*, std::function<void()>> m_exits;
    vem::data::PendingBooking m_pending;
};

} // namespace vem::movements
