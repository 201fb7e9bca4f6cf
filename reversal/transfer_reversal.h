// TForm41: transfer reversal. Shows both rows of the transfer chosen in the selector (either
// row) in the upper group, the proposed reversal in the lower one, and stores the reversal: the
// quantity goes back from the target warehouse to the source, one reversal row in each, both
// transfer rows flagged reversed; then the document is offered.
#pragma once

#include "data/booking/commit_recovery.h"
#include "platform/ui/form_dialog.h"
#include "platform/ui/form_registry.h"
#include "reversal/reversal_fields.h"
#include "reversal/reversals.h"

#include <QChar>
#include <QList>
#include <QSet>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;

namespace vem::reversal {

class TForm41 : public vem::ui::FormDialog, public vem::ui::Bindable {
    Q_OBJECT
public:
    explicit TForm41(QWidget* parent = nullptr);
    void bind() override;

    QLabel* Label1;
    QLabel* Label2; // the current warehouse's movement rows
    QPushButton* BitBtn2; // Tárol
    QPushButton* BitBtn3; // Elvet
    QPushButton* BitBtn1; // Befejezés
    // The product, as held.
    QLineEdit* Edit6;
    QLineEdit* Edit9;
    QLineEdit* Edit7;
    QLineEdit* Edit8;
    QLineEdit* Edit12; // its stock in the current warehouse
    QScrollArea* ScrollBox1;
    QGroupBox* GroupBox1; // the transfer: source side, target side, quantity and texts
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
    QGroupBox* GroupBox2; // the reversal: the same sides, the document number and what is typed
    QLineEdit* Edit18;
    QLineEdit* Edit19;
    QLineEdit* Edit27;
    QLineEdit* Edit26;
    QLineEdit* Edit20;
    QLineEdit* Edit21;
    QLineEdit* Edit25;
    QLineEdit* Edit24;
    QLineEdit* Edit22;
    QLineEdit* Edit23;
    QLineEdit* Edit28;
    QLineEdit* Edit29;
    QLineEdit* Edit30;
    QPlainTextEdit* Memo2;

    //! Reads the row current in the current warehouse's movement table and its partner by key,
    //! holds the product and proposes the reversal. "Tárol" stays enabled only when both sides
    //! were found; every field this opening did not fill shows "N.A".
    void FormShow() override;
    //! "Tárol": the reversal of the transfer shown, refused when the rows changed meanwhile. A
    //! reversal of an earlier press whose commit is in doubt is settled first: stored, the dialog
    //! goes on as after it; not to be asked, refused.
    void BitBtn2Click();
    //! A reversal in doubt is settled first (see PendingBooking::settleOnClose).
    void done(int result) override;
    //! "Elvet": the typed texts emptied.
    void BitBtn3Click();
    //! "Befejezés": closes; the product stays held for the selector.
    void BitBtn1Click();

private:
    void buildUi();
    vem::data::TDataModule2& module() const;
    //! Writes `text` into `edit` and counts it as filled by this opening.
    void put(QLineEdit* edit, const QString& text);
    void showTransfer();
    //! The lower group from the held product row: new item numbers, stocks, document number.
    void showReversal();
    //! The steps after a stored reversal, the texts it stored shown again: its numbers, the
    //! selector's stock and grid, the print question, the document and the printed flags.
    void showStored(const TypedTexts& typed, const TransferReversalResult& stored);
    void offerDocument(const TransferReversalResult& stored);

    // What this opening found; the store reverses exactly this.
    struct Shown {
        QSet<QLineEdit*> filled;
        bool bothSides = false;
        QChar slot;                // the current warehouse's, where the chosen row is
        QString warehouse;         // its name
        QString productName;
        qint64 chosenItem = 0;
        ShownTransfer transfer;
        QChar sourceSlot;
        QChar targetSlot;
    };
    Shown m_shown;
    QList<QLineEdit*> m_shownFields; // every field a show fills
    vem::data::TDataModule2* m_data = nullptr;
    vem::data::PendingBooking m_pending;
};

} // namespace vem::reversal
