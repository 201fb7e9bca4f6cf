// The base of the four stock lists of one warehouse (for a period or at a date, without or with
// stock value): the dates typed through masks, the warehouse, the run in Termek_tmp collected by
// one statement, the grid, the navigator and the edits of the row under its cursor, the product
// overview of that row and the print.
#pragma once

#include "platform/ui/form_dialog.h"
#include "platform/ui/form_registry.h"

#include <QList>
#include <QString>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace vem::data {
class TDataModule2;
class WorkTableRun;
} // namespace vem::data
namespace vem::forms {
class DbEdit;
class DbGrid;
class DbNavigator;
class MaskEdit;
} // namespace vem::forms

namespace vem::reports {

//! What one of the four dialogs is.
struct WarehouseStockParams {
    QString objectName;
    QString caption;
    bool period = false; //!< a start (MaskEdit1) and an end (MaskEdit2); else one date (MaskEdit1)
    bool valued = false; //!< the price mode and period, ARA and KERTA, TQuickReport170
    QString dateCaption;
    //! The first words of the print's range line ("Időszak tól - ig: ", "Dátum: ").
    QString rangeLine;
    //! The date edits whose text is copied into a price edit when the focus leaves them:
    //! {1, 3} copies MaskEdit1 into MaskEdit3.
    QList<std::pair<int, int>> priceCopies;
};

class WarehouseStockDialog : public vem::ui::FormDialog, public vem::ui::Bindable {
    Q_OBJECT
public:
    ~WarehouseStockDialog() override;

    void bind() override;

    //! The warehouses listed (the first chosen), the inputs on and empty (the last receipt
    //! price), the progress at 0; no run shown: grid, edits and navigator detached.
    void FormShow() override;
    //! The collection. Without stock value a run is begun first, then the dates are checked;
    //! with it every date is checked first and a failure begins no run. Then the warehouse by
    //! its name as stored now ("Nem állíthatók be a vemsor adatai !!!"); then the inputs go off
    //! until the next opening, the products in view are collected in one statement (a
    //! warehouse code that is no slot letter lists them without figures) and the run is shown
    //! under the result filter.
    void BitBtn2Click();
    //! The product overview, modally, standing on the product of the current row (found by its
    //! name as stored now); "Nem találhatók a termék adatai !!!" when there is none, or before a
    //! collection.
    void BitBtn3Click();
    //! The header's lines from the controls as they stand, then the preview: the run's rows
    //! shown, or none before a collection.
    void BitBtn4Click();
    void BitBtn1Click() { reject(); }
    //! The run this opening began deleted (the rows the result filter hides too), the work
    //! table unfiltered.
    void FormClose();

    const WarehouseStockParams& params() const { return m_params; }
    //! The run of this opening (no key before the first one begins and after closing).
    const vem::data::WorkTableRun* run() const { return m_run.get(); }

    QFrame* Panel1; // the top strip
    QPushButton* BitBtn2; // Adatgyűjtés
    QLabel* Label1; // the date caption
    vem::forms::MaskEdit* MaskEdit1;
    QLabel* Label2 = nullptr; // "-"
    vem::forms::MaskEdit* MaskEdit2 = nullptr; // period end
    QLabel* Label3; // Vemsor:
    QComboBox* ComboBox1;
    QPushButton* BitBtn1; // Befejezés
    vem::forms::DbNavigator* DBNavigator1;
    QPushButton* BitBtn3; // Termék
    QPushButton* BitBtn4; // Nyomtatás
    // With stock value only.
    QRadioButton* RadioButton1 = nullptr; // last receipt price
    QRadioButton* RadioButton2 = nullptr; // average receipt price
    QLabel* Label4 = nullptr;
    vem::forms::MaskEdit* MaskEdit3 = nullptr; // price period start
    QLabel* Label5 = nullptr; // "-"
    QLabel* Label6 = nullptr;
    vem::forms::MaskEdit* MaskEdit4 = nullptr; // price period end
    QProgressBar* ProgressBar1;
    vem::forms::DbEdit* DBEdit1; // MEGN
    vem::forms::DbEdit* DBEdit2; // CIKKSZ
    vem::forms::DbEdit* DBEdit3; // GYART
    vem::forms::DbEdit* DBEdit4; // ME
    vem::forms::DbEdit* DBEdit5; // AKTK
    vem::forms::DbGrid* DBGrid1;

    static constexpr QSize clientSize{759, 517};

protected:
    WarehouseStockDialog(WarehouseStockParams params, QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildUi();
    void buildTopPanel();
    void buildPricePart();
    void setTabOrder();
    vem::data::TDataModule2& module() const;
    QList<vem::forms::MaskEdit*> dateEdits() const;
    //! The inputs a collection switches off until the next opening.
    QList<QWidget*> inputs() const;
    //! The grid, the edits and the navigator on the work table, or on nothing.
    void showRun(bool shown);
    void enableInputs();
    //! The dates checked in the order the dialog checks them; false after the first refused.
    bool datesPass() const;
    void setGridColumns(bool averagePrice);

    WarehouseStockParams m_params;
    vem::data::TDataModule2* m_data = nullptr;
    std::unique_ptr<vem::data::WorkTableRun> m_run;
    bool m_collected = false; //!< this opening shows a run
    bool m_disablingInputs = false; //!< a collection switches the inputs off
};

} // namespace vem::reports
