// A dialog that changes one value of the current partner row: the name (refused when empty or
// stored already) or a value with a check of its own. It keeps the value from when it was shown:
// "Elvet" ("Alaphelyzet") puts it back, "Beállít" stores what the edit holds.
#pragma once

#include "data/module/record_store.h"
#include "masterdata/partner_dialog.h"

#include <optional>

class QLineEdit;

namespace vem::masterdata {

//! What tells one one-value dialog from another.
struct PartnerValueParams {
    QString objectName;
    QString caption;
    QSize clientSize;
    QString column;     //!< the value's column; the name's: required and unique
    QString label;      //!< Label1; empty: none
    //! The longest text that can be typed (a plain edit); a longer value shown is kept whole.
    int typingLimit = 0;
    bool enterMovesOn = false;
    QString resetCaption = QStringLiteral("Elvet"); //!< BitBtn3's
    QString storeHint;                              //!< BitBtn2's; empty: none
    QString resetHint;                              //!< BitBtn3's; empty: none
    //! A stored value becomes the one BitBtn3 puts back (and a refused name goes back to).
    bool keepsStoredValue = false;
};

class PartnerValueDialog : public PartnerDialog {
    Q_OBJECT
public:
    QLabel* Label1 = nullptr; //!< the value's label, when it has one
    QLineEdit* editor;        //!< Edit1, or the masked edit of the field
    QPushButton* BitBtn2;     //!< "Beállít"
    QPushButton* BitBtn3;     //!< "Elvet"

    const QString& oldValue() const { return m_oldValue; }

    //! Keeps the current row's value as the old value and shows it.
    void FormShow() override;
    void BitBtn2Click();
    void BitBtn3Click();

protected:
    PartnerValueDialog(const PartnerTable& partner, const PartnerValueParams& params, QWidget* parent);
    void bindControls(vem::data::TDataModule2&, vem::db::DataSource&) override {}

private:
    bool isName() const { return &m_field == &partnerTable().nameField(); }
    //! The text to store, or nothing when the value is refused (told, with `lock` given up). A
    //! name is tested under `lock`, which stays held when it is free.
    std::optional<QString> acceptedValue(vem::data::NameStoreLock& lock);
    void showOldValue();

    const PartnerValueParams& m_params;
    const PartnerField& m_field;
    QString m_oldValue;
    std::optional<vem::data::ShownRow> m_shown; // the row whose value was shown (and last stored)
};

} // namespace vem::masterdata
