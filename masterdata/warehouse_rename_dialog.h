// TForm21: renaming the current warehouse, refused when another warehouse has the name.
#pragma once

#include "data/module/record_store.h"
#include "masterdata/warehouse_dialog.h"

#include <optional>

class QLineEdit;

namespace vem::masterdata {

class TForm21 : public WarehouseDialog {
    Q_OBJECT
public:
    explicit TForm21(QWidget* parent = nullptr);

    QLineEdit* Edit1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;

    //! Keeps the current row's name as the old name and shows it.
    void FormShow() override;
    void BitBtn2Click();
    void BitBtn3Click();

    const QString& oldName() const { return m_oldName; }

protected:
    void bindControls(vem::data::TDataModule2& module) override;

private:
    //! Locate by name; a database error is told and counts as not found.
    bool locateName(const QString& name);

    QString m_oldName;
    std::optional<vem::data::ShownRow> m_shown; // the warehouse whose name was shown (and last stored)
};

} // namespace vem::masterdata
