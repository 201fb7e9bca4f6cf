// The add dialog of a partner table: the dialog's own inputs, one per field, the post-code and
// settlement lookups, "Tárol" storing a new row and "Elvet" ("Alaphelyzet") emptying the inputs.
#pragma once

#include "masterdata/partner_dialog.h"

#include <QHash>

class QLineEdit;
class QPlainTextEdit;

namespace vem::masterdata {

struct Settlement;

//! What tells one table's add dialog from another's.
struct PartnerAddParams {
    QString objectName;
    QString caption;
    QString resetCaption; //!< BitBtn3's: "Elvet"
    QList<PartnerSpeedButton> speedButtons;
};

class PartnerAddDialog : public PartnerDialog {
    Q_OBJECT
public:
    QPushButton* BitBtn2; //!< "Tárol"
    QPushButton* BitBtn3; //!< "Elvet"
    //! A speed button by object name; null when the dialog has none of that name.
    QPushButton* speedButton(const QString& objectName) const;

    //! The input of a column (a QLineEdit, MaskEdit, DbLookupComboBox or QPlainTextEdit).
    QWidget* input(const QString& column) const { return m_inputs.value(column); }

    void FormShow() override;
    void BitBtn2Click();
    void BitBtn3Click();
    //! The post code left (Edit4Exit, an address's Edit2Exit): the settlement and the telephone
    //! prefixes of its first settlement.
    void postCodeExit();
    //! The settlement left (Edit5Exit, Edit3Exit): the post code and the telephone prefixes.
    void settlementExit();

protected:
    PartnerAddDialog(const PartnerTable& partner, const PartnerAddParams& params, QWidget* parent);
    void bindControls(vem::data::TDataModule2& module, vem::db::DataSource& source) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildInputs();
    void clearInputs();
    //! The telephone and fax prefixes of a settlement found; none without an area code.
    void writePhonePrefixes(const Settlement& settlement);
    //! The text of a column's input as it is stored; nothing when its check refuses it (told).
    std::optional<QString> storedText(const PartnerField& field) const;
    //! No row holds the name, tested under `lock`, which stays held when it is free; otherwise
    //! told with the lock given up.
    bool nameAccepted(vem::data::NameStoreLock& lock);

    QHash<QString, QWidget*> m_inputs;
    QList<QPushButton*> m_speedButtons;
    QLineEdit* m_postCode = nullptr;
    QLineEdit* m_settlement = nullptr;
    vem::db::Table* m_settlements = nullptr;
};

} // namespace vem::masterdata
