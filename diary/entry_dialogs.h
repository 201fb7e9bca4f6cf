// TForm107, TForm108, TForm109: adding, modifying and deleting one diary entry of the calendar
// dialog's day. One base holds the four inputs and the three actions; a table of what differs
// (caption, read-only inputs, the action of the store button, "Elvet") makes each dialog.
#pragma once

#include "data/module/record_store.h"
#include "platform/ui/form_dialog.h"
#include "platform/ui/form_registry.h"

#include <QString>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vem::db {
class Table;
}

namespace vem::forms {
class MaskEdit;
}

namespace vem::diary {

//! What an entry dialog's store button does.
enum class EntryAction { Add, Modify, Delete };

//! One of the three dialogs.
struct EntryDialogKind {
    const char16_t* name;    //!< "Form107"
    const char16_t* caption;
    EntryAction action;
};

//! Told when the entry the user chose was deleted or moved to another day on another workstation
//! since the diary was last read (caption "Figyelem:").
inline const QString entryGoneText =
    QStringLiteral("A kiválasztott bejegyzést időközben törölték vagy módosították !!!");

//! The checks of "Tárol", in their order: the message of the first that refuses, or nothing.
//! `time` is the time edit's text ("99:99" with blanks in unfilled places).
std::optional<QString> entryInputRefusal(const QString& time, const QString& text);

class EntryDialog : public vem::ui::FormDialog, public vem::ui::Bindable {
    Q_OBJECT
public:
    void bind() override;

    //! New: the calendar's day and empty inputs. Modify and delete: the current diary row.
    void FormShow() override;
    //! "Tárol" (add, modify) or "Töröl" (delete).
    void BitBtn2Click();
    //! "Elvet": the inputs as FormShow set them; modify and delete: the entry current now, which
    //! "Tárol" or "Töröl" then acts on.
    void BitBtn3Click();
    void BitBtn1Click() { close(); }

    const EntryDialogKind& kind() const { return m_kind; }

    QLabel* Label1;
    QLineEdit* Edit1;            // Dátum, read-only
    QLabel* Label2;
    vem::forms::MaskEdit* MaskEdit1; // Időpont
    QLabel* Label3;
    QLineEdit* Edit3;            // Szöveg
    QLabel* Label4;
    QPlainTextEdit* Memo1;       // Leírás
    QPushButton* BitBtn2;        // Tárol / Töröl
    QPushButton* BitBtn3;        // Elvet; null in the delete dialog
    QPushButton* BitBtn1;        // Befejezés

    //! Tests only: the keys a new entry tries in turn, instead of the generator.
    static inline std::function<qint64()> keyCandidates;

protected:
    EntryDialog(const EntryDialogKind& kind, QWidget* parent);

private:
    void buildUi();
    vem::db::Table& diary() const;
    void resetInputs();
    void fillFromRow();
    void clearInputs();
    void storeNew();
    void storeChanges();
    void deleteShown();

    const EntryDialogKind& m_kind;
    vem::db::Table* m_diary = nullptr;
    std::optional<vem::data::ShownRow> m_shown; // the modify and delete dialogs' entry, as shown
};

class TForm107 : public EntryDialog {
    Q_OBJECT
public:
    explicit TForm107(QWidget* parent = nullptr);
};

class TForm108 : public EntryDialog {
    Q_OBJECT
public:
    explicit TForm108(QWidget* parent = nullptr);
};

class TForm109 : public EntryDialog {
    Q_OBJECT
public:
    explicit TForm109(QWidget* parent = nullptr);
};

} // namespace vem::diary
