// What the transfer item views share: one read-only dialog of a stored transfer with both of its
// sides (the source warehouse at the left, the target in the middle, whichever row was opened),
// the lookup of the other side, and the print of the transfer item document. Each view adds
// where it takes the row, the product and the warehouse label from.
#pragma once

#include "data/booking/booking.h"
#include "platform/ui/form_dialog.h"
#include "platform/ui/form_registry.h"

#include <QChar>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vem::data {
class SlotWarehouseNames;
class TDataModule2;
} // namespace vem::data

namespace vem::db {
class DataSource;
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

    //! Closes the previews this view opened: behind the list, which is modal, they would take
    //! no input.
    void done(int result) override;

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

    //! What a show does with the fields it gave no value.
    enum class Unfilled {
        NotAvailable, //!< "N.A"
        Empty,
    };
    //! Runs one show under the wait cursor: every field without a value, printing enabled, then
    //! `sequence`; afterwards the fields it gave no value are left as `unfilled` says. An error
    //! that ends the sequence also disables printing, and goes on to the caller. A field keeps
    //! the earlier opening's text until it is given its own (each written once, not emptied
    //! and laid out twice); a message shown meanwhile comes after emptyUnfilled().
    void runShow(const std::function<void()>& sequence, Unfilled unfilled = Unfilled::NotAvailable);
    //! Writes the field and counts it as given a value.
    void put(QLineEdit* edit, const QString& text);
    //! Empties the fields not given a value yet: no earlier opening's text shows behind a message.
    void emptyUnfilled();
    void disablePrint();

    //! The names of the warehouses by slot, the warehouse table left on the row it stood on.
    vem::data::SlotWarehouseNames slotWarehouseNames();

    //! How the view writes a number column of the shown row (the table's text: NULL empty).
    virtual QString numberText(const vem::db::Table& rows, QStringView column) const;
    //! How it writes a number of the partner row (the float's shortest text).
    virtual QString numberText(double value) const;

    //! The fields of the current row of `rows` that do not depend on its side: the document
    //! number (trimmed), the quantity (BEVET, else KIVET, when above 0), the free fields, the
    //! note and the reversal flags.
    void showOwnRow(const vem::db::Table& rows);
    //! The current row of the movement table whose rows `gridSource` shows (the opener's grid),
    //! shown through showOwnRow: its slot, or a null QChar with printing disabled when the grid
    //! shows no movement rows or its row is no transfer (which has no sides to show or print).
    QChar showOwnTransferRow(const vem::db::DataSource* gridSource);

    //! The shown row's side of its transfer and what names the other side.
    struct Sides {
        QChar slot;               //!< the shown row's
        vem::data::MovementRow row;
        bool receiving = false;   //!< BEVET above 0: the shown row is the target's
        QString ownWarehouse;     //!< the shown slot's warehouse name
        QString otherWarehouse;   //!< CRNEV
        QChar otherSlot;          //!< the first slot whose name is CRNEV exactly; null for none
    };
    //! Fills the shown row's own side (the source's fields for an issuing row, the target's for
    //! a receiving one) and the other warehouse's name; nullopt, writing nothing, for a row with
    //! neither BEVET nor KIVET above 0.
    std::optional<Sides> showOwnSide(QChar slot, const vem::data::SlotWarehouseNames& names);
    //! The partner row read by key through the booking rules' lookup (never the row itself,
    //! another product or another quantity). Not found: `notFound` is told, after "Hiba történt
    //! !!!" under `lookupCaption` when a database error stopped the read; printing is disabled.
    std::optional<vem::data::MovementRow> readPartner(const Sides& sides, const QString& lookupCaption,
                                                      const QString& notFound);
    //! The other side's item number and stocks from `partner`; "N.A" for each without one.
    void showPartnerSide(const Sides& sides, const vem::data::MovementRow* partner);

    //! Both sides of the current row of slot `slot`'s table: its own side, the other warehouse's
    //! name from CRNEV, the other side from the partner row. A row of neither side fills no side.
    //! A warehouse no slot's name equals tells `warehouseNotFound`, a missing partner "Nem
    //! találhatók a célvemsorban a tétel adatai !!!"; both disable printing.
    void FillTransferSides(QChar slot, const vem::data::SlotWarehouseNames& names, const QString& warehouseNotFound);

private:
    struct SideFields {
        QLineEdit* name;
        QLineEdit* item;
        QLineEdit* before;
        QLineEdit* after;
    };
    //! The source side's fields (left) or the target side's (middle).
    SideFields sideFields(bool source) const;
    void buildUi();

    vem::data::TDataModule2* m_data = nullptr;
    QList<QPointer<vem::report::PreviewWindow>> m_previews;
    QList<QLineEdit*> m_fields; // all nineteen
    QSet<const QLineEdit*> m_filled;
};

} // namespace vem::movementviews
