// TForm26: renaming the current product. The new name is tested on the server over every
// product, and a name that movement rows still hold goes on with their item numbers.
#pragma once

#include "data/module/record_store.h"
#include "platform/ui/form_dialog.h"
#include "platform/ui/form_registry.h"

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vem::data {
class NameStoreLock;
}

namespace vem::db {
class Table;
}

namespace vem::masterdata {

class TForm26 : public vem::ui::FormDialog, public vem::ui::Bindable {
    Q_OBJECT
public:
    explicit TForm26(QWidget* parent = nullptr);

    void bind() override;

    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* BitBtn2; //!< "Beállít"
    QPushButton* BitBtn3; //!< "Elvet"
    QPushButton* BitBtn1; //!< "Befejezés"

    //! Keeps the current product's name and shows it.
    void FormShow() override;
    void BitBtn2Click();
    void BitBtn3Click();

private:
    //! The name typed may be stored: tested under `lock`, which stays held then; otherwise its
    //! refusal told with the lock given up.
    bool nameAccepted(const QString& name, vem::data::NameStoreLock& lock);

    vem::db::Table* m_products = nullptr;
    QString m_oldName;
    std::optional<vem::data::ShownRow> m_shown; // the product whose name was shown (and last stored)
};

} // namespace vem::masterdata
