// The add dialog of a partner table: the dialog's own inputs, one per field, the post-code and
// settlement lookups, "Tárol" storing a new row and "Elvet" emptying the inputs.
#pragma once

#include "masterdata/partner_dialog.h"

#include <QHash>

class QLineEdit;
class QPlainTextEdit;

namespace vem::masterdata {

class PartnerAddDialog : public PartnerDialog {
    Q_OBJECT
public:
    QPushButton* BitBtn2; //!< "Tárol"
    QPushButton* BitBtn3; //!< "Elvet"

    //! The input of a column (a QLineEdit, MaskEdit, DbLookupComboBox or QPlainTextEdit).
    QWidget* input(const QString& column) const { return m_inputs.value(column); }

    void FormShow() override;
    void BitBtn2Click();
    void BitBtn3Click();
    //! The post code left: the settlement and the telephone prefixes of its first settlement.
    void Edit4Exit();
    //! The settlement left: the post code and the telephone prefixes of the settlement.
    void Edit5Exit();

protected:
    PartnerAddDialog(const PartnerTable& partner, const QString& objectName, const QString& caption,
                     QWidget* parent);
    void bindControls(vem::data::TDataModule2& module, vem::db::DataSource& source) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildInputs();
    void clearInputs();
    //! The text of a column's input as it is stored; nothing when its check refuses it (told).
    std::optional<QString> storedText(const PartnerField& field) const;
    //! No row holds the name, tested under `lock`, which stays held when it is free; otherwise
    //! told with the lock given up.
    bool nameAccepted(vem::data::NameStoreLock& lock);
    void setText(const QString& column, const QString& text);

    QHash<QString, QWidget*> m_inputs;
    QLineEdit* m_postCode = nullptr;
    QLineEdit* m_settlement = nullptr;
    vem::db::Table* m_settlements = nullptr;
};

} // namespace vem::masterdata
