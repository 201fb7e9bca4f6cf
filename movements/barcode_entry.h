// The two bases of barcode entry: the setup dialog holds the settings of a reading run (the code
// column the reader delivers, the quantity booked for every code, the note) and the log of what
// was booked; the reading dialog, opened from it, books or refuses every code read at once. The
// three kinds of movement differ by the parameters in barcode_entries.*.
#pragma once

#include "data/booking/booking.h"
#include "data/booking/commit_recovery.h"
#include "platform/forms/paint_now.h"
#include "platform/ui/form_dialog.h"
#include "platform/ui/form_registry.h"

#include <QString>
#include <initializer_list>
#include <optional>

class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vem::data {
class TDataModule2;
}

namespace vem::forms {
class MaskEdit;
class ReaderEdit;
} // namespace vem::forms

namespace vem::movements {

//! What tells the kinds of barcode entry apart.
struct BarcodeKind {
    vem::data::MovementKind movement; //!< which booking a code runs
    const char* setupName;            //!< the setup dialog's instance ("Form48")
    const char* readingName;          //!< its reading dialog's ("Form49")
    const char* caption;              //!< the setup dialog's
    const char* quantityCaption;
    const char* quantityMissing;      //!< "Olvasás" with no quantity
    const char* quantityFormat;       //!< "Olvasás" with a quantity that is no amount
};

//! The parameters of a kind (barcode_entries.cpp).
const BarcodeKind& barcodeKind(vem::data::MovementKind movement);

class BarcodeReadingDialog;

class BarcodeSetupDialog : public vem::ui::FormDialog, public vem::ui::Bindable {
    Q_OBJECT
public:
    void bind() override;

    // The top panel.
    QPushButton* BitBtn2; // Olvasás
    QPushButton* BitBtn1; // Befejezés
    QLabel* Label1;
    QLabel* Label2;       // the current warehouse's movement count
    // The settings panel.
    QFrame* Panel2;
    QLabel* Label3;
    QComboBox* ComboBox1; // the code column
    QLabel* Label4;
    vem::forms::MaskEdit* MaskEdit1; // the quantity booked for every code
    QLabel* Label9;
    QLineEdit* Edit1;     // Egyéb - A: the note stored with every row
    QLabel* Label5;
    QLabel* Label6;       // "0" at every show
    QLabel* Label7;
    QPlainTextEdit* Memo1; // the log

    //! Count, code column, quantity, note and count label reset; the log emptied. The product
    //! table's order is not changed here.
    void FormShow() override;
    //! Leaving ComboBox1 orders the product table by the code column chosen.
    void ComboBox1Exit();
    //! Enter in a setting moves on to the next control (FocusNextOnEnter).
    void ComboBox1KeyPress(QWidget* control, const QKeyEvent& key);
    //! "Olvasás": the checks in order (a quantity of 0 among them, with the booking's own
    //! message), then the reading dialog, its Edit1 emptied.
    void BitBtn2Click();
    //! "Befejezés".
    void BitBtn1Click();

    // ---- what the reading dialog reads and writes ----
    vem::data::TDataModule2& module() const;
    const BarcodeKind& kind() const { return m_kind; }
    //! The quantity as "Olvasás" converted it.
    double quantity() const { return m_quantity; }
    //! The note as typed, blanks included.
    QString note() const;
    //! The transfer's target warehouse as typed or chosen; empty for the other kinds.
    virtual QString target() const { return {}; }
    //! Adds a line to the log and paints it (at once, unless the window was painted a moment ago
    //! within a burst of codes).
    void log(const QString& line);
    //! A booking's line added to the log and the movement count shown (when known), painted
    //! together as log() paints.
    void logBooking(const QString& line, std::optional<int> movementCount);

protected:
    BarcodeSetupDialog(const BarcodeKind& kind, QWidget* parent);

    //! Places `field` of the settings panel in the settings row at `x`, and its label above it.
    QLabel* placeSetting(const QString& labelName, const QString& text, QWidget* field, int x, int width);
    //! Moves a placed setting and its label.
    static void moveSetting(QLabel* label, QWidget* field, int x, int width);
    //! The settings in tab order after the buttons; their key presses go to settingKeyPress().
    void setSettingsOrder(std::initializer_list<QWidget*> settings);
    //! The key handler of the settings.
    virtual void settingKeyPress(QWidget* control, const QKeyEvent& key) { ComboBox1KeyPress(control, key); }
    //! The checks of the kind between the code column and the quantity; true when they pass.
    virtual bool settingsAccepted() { return true; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    //! Orders the product table by the column of ComboBox1's text; a text outside the list is
    //! refused with its warning and changes nothing.
    bool applyCodeColumn();

    const BarcodeKind& m_kind;
    vem::data::TDataModule2* m_data = nullptr;
    BarcodeReadingDialog* m_reading = nullptr;
    QList<QWidget*> m_settings;
    double m_quantity = 0;
    vem::forms::PaintPacer m_painter;
};

class BarcodeReadingDialog : public vem::ui::FormDialog, public vem::ui::Bindable {
    Q_OBJECT
public:
    void bind() override;

    QLabel* Label1;
    QLabel* Label2;                // the codes booked since the dialog was shown
    vem::forms::ReaderEdit* Edit1; // the reader types here; Enter, keypad Enter and Tab end a code
    QLineEdit* Edit2;

    //! Count to 0, the focus into Edit1.
    void FormShow() override;
    //! Books or refuses the code in Edit1, as typed: the product held by its code, the movement
    //! booked on its locked row, the log line and both counts painted; a refusal is a log line.
    //! The edit empties and takes the focus again after it, whatever happened (see ReaderEdit).
    //! A booking of an earlier code whose commit is in doubt is settled first: stored, its line
    //! is logged and this code skipped with a line saying so; not to be asked, refused.
    void Edit1Exit();
    //! A booking in doubt is settled first (see PendingBooking::settleOnClose).
    void done(int result) override;
    //! The codes booked since the dialog was shown.
    int bookings() const { return m_bookings; }

protected:
    BarcodeReadingDialog(const BarcodeKind& kind, QWidget* parent);
    void hideEvent(QHideEvent* event) override;

private:
    //! Books the held product and logs its line (`prefix` and the numbers booked).
    void book(const vem::data::MovementEntry& entry, const QString& prefix);
    //! A booking's log line written, both counts painted.
    void logBooked(const QString& line);
    //! No product row stays held past a refusal or the dialog.
    void releaseHeldProduct();

    const BarcodeKind& m_kind;
    BarcodeSetupDialog* m_setup = nullptr;
    int m_bookings = 0;
    vem::data::PendingBooking m_pending;
    vem::forms::PaintPacer m_painter;
};

} // namespace vem::movements
