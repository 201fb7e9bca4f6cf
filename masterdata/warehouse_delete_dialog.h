// TForm23: deleting the warehouse shown on the current row of the shared warehouse table, with
// its movement rows, its stock in every product and its document counter.
#pragma once

#include "masterdata/warehouse_record_dialog.h"

namespace vem::masterdata {

class TForm23 : public WarehouseRecordDialog {
    Q_OBJECT
public:
    explicit TForm23(QWidget* parent = nullptr);

    QPushButton* BitBtn2; //!< "Törlés"

    //! The count; the delete button enabled when there are warehouses (never disabled here).
    void FormShow() override;
    //! Refresh reads the rows again and counts them.
    bool DBNavigator1BeforeAction(forms::DbNavigator::Action action);
    //! Deletes the warehouse shown after the user's yes.
    void BitBtn2Click();

    //! The question before deleting a warehouse whose movement table holds `rows` rows.
    static QString question(qint64 rows);

    //! Runs after each statement of a deletion (the tests break its connection there).
    std::function<void()> afterDeletionStatement;

private:
    //! Deletes until done, given up or refused; lock conflicts ask or tell as they should.
    void runDeletion(const QString& storedCode, const QString& name);
    //! The tables read again, the button and the count set by what they hold.
    void refreshAfterDeletion(QChar slot);
};

} // namespace vem::masterdata
