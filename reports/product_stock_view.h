// What the stock views over the product table share: the navigator, the number of products
// shown, the current product's fields, the grid with its own columns, and the product overview
// opened from the "Termék" button or a double click.
#pragma once

#include "platform/forms/grid_model.h"
#include "platform/ui/form_dialog.h"
#include "platform/ui/form_registry.h"

#include <QList>
#include <QSize>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;

namespace vem::data {
class TDataModule2;
}

namespace vem::db {
class Table;
}

namespace vem::forms {
class DbEdit;
class DbGrid;
class DbNavigator;
} // namespace vem::forms

namespace vem::reports {

class ProductStockView : public vem::ui::FormDialog, public vem::ui::Bindable {
    Q_OBJECT
public:
    void bind() override;

    void BitBtn1Click() { reject(); }
    //! The product overview, modally, over the current product; the count follows what it left.
    void BitBtn2Click();
    void DBGrid1DblClick() { BitBtn2Click(); }

    QFrame* Panel1; // the top strip
    vem::forms::DbNavigator* DBNavigator1;
    QLabel* Label1; // Termékek száma
    QLabel* Label2; // the count
    QPushButton* BitBtn1; // Befejezés
    QPushButton* BitBtn2; // Termék
    vem::forms::DbEdit* DBEdit1; // MEGN
    vem::forms::DbEdit* DBEdit2; // CIKKSZ
    vem::forms::DbEdit* DBEdit3; // GYART
    vem::forms::DbEdit* DBEdit4; // ME
    vem::forms::DbEdit* DBEdit5; // AKTK
    vem::forms::DbGrid* DBGrid1;

    static constexpr QSize clientSize{785, 544};

protected:
    struct Design {
        QString objectName;
        QString caption;
        bool refreshButton = false;
        //! The overview's filter button is off while it is open from here.
        bool overviewFilterOff = false;
        QList<vem::forms::GridColumn> columns;
    };
    ProductStockView(const Design& design, QWidget* parent);

    vem::data::TDataModule2& module() const;
    vem::db::Table& products() const;
    //! Label2: the products shown now.
    void showCount();

private:
    void buildUi(const Design& design);

    vem::data::TDataModule2* m_data = nullptr;
    bool m_overviewFilterOff = false;
};

//! A grid column whose figures stand at the right.
vem::forms::GridColumn figureColumn(const QString& field, const QString& title, int width);

} // namespace vem::reports
