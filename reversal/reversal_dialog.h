// The receipt and issue reversal dialogs: the product the selector chose, the row it made
// current (the reversed row, read-only), and the reversal worked out from the held product row,
// with the texts the user types. "Tárol" books the reversal as one unit of work, offers its
// document and closes. The two differ only by a table (ReversalDialogKind).
#pragma once

#include "data/booking/commit_recovery.h"
#include "platform/ui/form_dialog.h"
#include "platform/ui/form_registry.h"
#include "reversal/reversal_fields.h"
#include "reversal/reversals.h"

#include <QList>
#include <QRect>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vem::db {
class Table;
}

namespace vem::reversal {

class TForm36;

//! One edit of a group: its name, caption, place in the group and look.
struct ReversalField {
    const char* name;
    const char* caption;
    const char* column; //!< the reversed row's column it shows; null in the reversal group
    QRect geometry;
    QColor tint = {};   //!< invalid: the window colour
    bool bold = false;
    int maxLength = 0;  //!< above 0: the user types into it
};

//! What tells the receipt reversal from the issue reversal.
struct ReversalDialogKind {
    const char* objectName;
    const char* caption;
    vem::data::MovementKind kind;
    const char* quantityColumn; //!< BEVET of a receipt, KIVET of an issue
    double sign;                //!< of the reversal's change to the stock
    QList<ReversalField> original;
    QList<ReversalField> reversal;
    const char* otherA;         //!< the reversal's EA edit, prefilled with the default note
    const char* otherB;         //!< EB
    const char* otherC;         //!< EC, the job number; null: none
    const char* supplierEcho;   //!< the reversal's SZALL edit, showing the reversed row's; null: none
    const char* notFound;       //!< the refusal of a product not found
    //! The reversal group's copies of the reversed row are shown before the product is looked
    //! up, so a product not found leaves them shown (receipts); otherwise only once it is found.
    bool copiesBeforeLookup;
    //! The refusals after which "Tárol" stays enabled; every other refusal disables it.
    bool storeAfterNotFound;
    bool storeAfterNegativeStock;
    ReversalResult (*reverse)(vem::data::TDataModule2&, QChar, const QString&, const QString&, qint64,
                              const ReversalTexts&);
    const char* reportName;     //!< the object name of its document
};

class ReversalDialog : public vem::ui::FormDialog, public vem::ui::Bindable {
    Q_OBJECT
public:
    void bind() override;

    //! Takes the product and the row over from the selector and works out the reversal.
    void FormShow() override;
    //! "Tárol". A reversal of an earlier press whose commit is in doubt is settled first: stored,
    //! the dialog goes on as after it; not to be asked, refused.
    void BitBtn2Click();
    //! A reversal in doubt is settled first (see PendingBooking::settleOnClose).
    void done(int result) override;
    //! "Elvet": the default note back, the other typed texts emptied.
    void BitBtn3Click();

    QPushButton* BitBtn2; // Tárol
    QPushButton* BitBtn3; // Elvet
    QPushButton* BitBtn1; // Befejezés
    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* Edit6;
    QLineEdit* Edit9;
    QLineEdit* Edit7;
    QLineEdit* Edit8;
    QLineEdit* Edit12;
    QGroupBox* GroupBox1;
    QGroupBox* GroupBox2;
    QPlainTextEdit* Memo2;
    QLineEdit* Edit11;
    QLineEdit* Edit19;
    QLineEdit* Edit13;
    QLineEdit* Edit16;
    QPlainTextEdit* Memo1;

    //! An edit of either group by name; null when this dialog has none of that name.
    QLineEdit* field(const char* name) const;

protected:
    ReversalDialog(const ReversalDialogKind& kind, QWidget* parent);

private:
    vem::data::TDataModule2& module() const;
    vem::db::Table& movements() const;
    TForm36* selector() const;
    //! The held product row of the name shown, taken over from the selector or held anew;
    //! false (the refusal shown) when there is no such product.
    bool holdProduct();
    //! The reversal group's copies of the reversed row: the quantity, the supplier, the default note.
    void showCopies();
    //! What the held product row gives: the new item number, the stock after, the document number.
    void showReversal();
    void refused(const vem::data::BookingError& e);
    //! The steps after a stored reversal, the texts it stored shown again: its numbers, the
    //! counts, the print question, the document and the printed flag.
    void showStored(QChar slot, const TypedTexts& typed, const ReversalResult& stored);
    void offerDocument(QChar slot, const ReversalResult& stored);
    void buildGroup(QGroupBox* group, const QList<ReversalField>& fields, const QString& memoName,
                    const QString& memoCaption, int memoTop, int memoHeight);

    const ReversalDialogKind& m_kind;
    vem::data::TDataModule2* m_data = nullptr;
    QString m_productName; //!< as shown, the name the product is found by
    qint64 m_itemNumber = 0; //!< the reversed row's
    double m_quantity = 0;
    vem::data::PendingBooking m_pending;
};

} // namespace vem::reversal
