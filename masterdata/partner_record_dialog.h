// The modify and delete dialogs of a partner table: the current row in data-aware controls, a
// navigator, and the speed buttons that open the one-value dialogs. The modify dialog edits the
// row in place and leaves no edit pending when it closes; the delete dialog deletes only the
// row the user saw.
#pragma once

#include "masterdata/partner_dialog.h"
#include "masterdata/settlement_lookup.h"
#include "platform/forms/db_navigator.h"

#include <QHash>

namespace vem::masterdata {

//! What tells a modify dialog from a delete dialog, and one table's from another's.
struct PartnerRecordParams {
    QString objectName;
    QString caption;
    //! Every control read-only; the navigator's delete deletes the row shown.
    bool readOnly = false;
    QList<forms::DbNavigator::Action> buttons;
    QList<PartnerSpeedButton> speedButtons;
    //! Leaving the post code or the settlement fills both from the settlement table.
    bool settlementLookups = false;
    //! Field labels of this dialog that differ from the table's, by column.
    QHash<QString, QString> labels;
};

class PartnerRecordDialog : public PartnerDialog {
    Q_OBJECT
public:
    forms::DbNavigator* DBNavigator1;

    //! The data-aware control of a column.
    QWidget* control(const QString& column) const { return m_controls.value(column); }
    //! A speed button by object name.
    QPushButton* speedButton(const QString& objectName) const;

    void FormShow() override;
    bool DBNavigator1BeforeAction(forms::DbNavigator::Action action);
    //! A speed button: its dialog on the current row, or the empty table told.
    void speedButtonClick(const PartnerSpeedButton& button);
    //! The post code or the settlement left: both set from the first settlement found.
    void settlementFieldExit(SettlementKey key);

protected:
    PartnerRecordDialog(const PartnerTable& partner, const PartnerRecordParams& params, QWidget* parent);
    void bindControls(vem::data::TDataModule2& module, vem::db::DataSource& source) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildControls();
    bool modifyBeforeAction(forms::DbNavigator::Action action);
    bool deleteBeforeAction(forms::DbNavigator::Action action);

    const PartnerRecordParams& m_params;
    QHash<QString, QWidget*> m_controls;
    QList<QPushButton*> m_speedButtons;
    vem::db::DataSource* m_source = nullptr;
    vem::db::Table* m_settlements = nullptr;
};

} // namespace vem::masterdata
