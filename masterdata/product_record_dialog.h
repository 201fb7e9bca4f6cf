// The stored product in data-aware controls on dsr_T_Termek, laid out as the add dialog lays a
// product out: editable in the modify dialog, read-only in the delete dialog.
#pragma once

#include "masterdata/product_picture.h"
#include "platform/forms/db_navigator.h"
#include "platform/ui/form_dialog.h"
#include "platform/ui/form_registry.h"

#include <QHash>
#include <QList>

class QAction;
class QLabel;
class QPushButton;

namespace vem::data {
class TDataModule2;
}

namespace vem::db {
class DataSource;
class Table;
} // namespace vem::db

namespace vem::forms {
class DbImage;
}

namespace vem::masterdata {

//! What tells the modify dialog from the delete dialog.
struct ProductRecordParams {
    QString objectName;
    QString caption;
    //! Every control read-only.
    bool readOnly = false;
    QList<forms::DbNavigator::Action> buttons;
    //! The picture menu loads, scans and deletes too; otherwise it only sets the modes.
    bool pictureCommands = false;
};

class ProductRecordDialog : public vem::ui::FormDialog, public vem::ui::Bindable {
    Q_OBJECT
public:
    void bind() override;

    forms::DbNavigator* DBNavigator1;
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* BitBtn1; // Befejezés
    QWidget* Panel3;
    forms::DbImage* DBImage1;
    QAction* Betlts1;             // null in the read-only dialog
    QAction* Beolvassszkennerrl1; // null in the read-only dialog
    QAction* Igaztskzpre1;
    QAction* Kitlts1;
    QAction* rls1;                // null in the read-only dialog

    //! The data-aware control of a product column ("KODSZ": DBEdit5).
    QWidget* control(const QString& column) const { return m_controls.value(column); }
    //! The shared product table; null until bound.
    vem::db::Table* products() const { return m_products; }

    void FormShow() override;
    void BitBtn1Click();
    void Igaztskzpre1Click();
    void Kitlts1Click();

protected:
    ProductRecordDialog(const ProductRecordParams& params, QWidget* parent);

    vem::db::DataSource* source() const { return m_source; }
    //! Label2 := the products in view.
    void writeCount();
    //! "Üres a termék adattábla !" told and "0" written as the count.
    void refuseEmptyTable();

private:
    const ProductRecordParams& m_params;
    QHash<QString, QWidget*> m_controls;
    vem::db::DataSource* m_source = nullptr;
    vem::db::Table* m_products = nullptr;
};

} // namespace vem::masterdata
