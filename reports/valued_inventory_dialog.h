// The base of the four valued inventory lists (by product or by warehouse, on screen or to
// print): the price mode, the period, the progress, the run in Termek_tmp collected by one
// statement, and (on screen) the grid and the edits of the row under its cursor.
#pragma once

#include "data/worktables/work_table_run.h"
#include "platform/ui/form_dialog.h"
#include "platform/ui/form_registry.h"
#include "reports/valued_inventory.h"

#include <QList>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>

class QComboBox;
class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace vem::data {
class TDataModule2;
}
namespace vem::forms {
class DbEdit;
class DbGrid;
} // namespace vem::forms

namespace vem::reports {

//! What one of the four dialogs is.
struct ValuedInventoryParams {
    QString objectName;
    QString caption;
    bool byWarehouse = false; //!< one chosen warehouse into the slot-A columns; else all ten slots
    bool print = false;       //!< collects and previews; else shows the rows in a grid
    QSize clientSize;
};

class ValuedInventoryDialog : public vem::ui::FormDialog, public vem::ui::Bindable {
    Q_OBJECT
public:
    void bind() override;

    //! The count of products in view, the last receipt price, both dates today, "0%", the grid
    //! and the edits (screen) off and detached, the warehouses listed (by warehouse),
    //! "Adatgyűjtés" on; rows this workstation's runs left behind deleted.
    void FormShow() override;
    //! One run: the products in view valued by one statement into a new run of Termek_tmp, then
    //! the grid (screen) or the report's labels and its preview (print). Mode, dates and
    //! warehouse are read once, at the start. A warehouse name no warehouse bears: "Nem
    //! állíthatók be a vemsor adatai !!!", nothing written, "Adatgyűjtés" stays on. Afterwards,
    //! and after a failure, "Adatgyűjtés" stays off until "Alaphelyzet".
    void BitBtn2Click();
    //! Back to the state of FormShow, the run's rows deleted.
    void BitBtn3Click();
    void BitBtn1Click() { reject(); }
    //! The run's rows deleted, the work table's filter off, the grid detached.
    void FormClose();

    const ValuedInventoryParams& params() const { return m_params; }
    //! The run of the last "Adatgyűjtés" (no key before one and after a reset or close).
    const vem::data::WorkTableRun* run() const { return m_run.get(); }

    QPushButton* BitBtn1; // Befejezés
    QPushButton* BitBtn2; // Adatgyűjtés
    QPushButton* BitBtn3; // Alaphelyzet
    QLabel* Label1;
    QLabel* Label2; // products in view
    QLabel* Label6;
    QComboBox* ComboBox1 = nullptr; // the warehouse (by warehouse only)
    QRadioButton* RadioButton1; // last receipt price
    QRadioButton* RadioButton2; // average receipt price
    QLabel* Label4;
    QDateEdit* DateTimePicker2; // start of the price period
    QLabel* Label3;
    QLabel* Label5;
    QDateEdit* DateTimePicker1; // end of the price period
    QLabel* Label7;
    QLabel* Label8; // percentage
    QProgressBar* ProgressBar1;
    // On screen only.
    QList<QLabel*> editLabels;
    vem::forms::DbEdit* DBEdit1 = nullptr;
    vem::forms::DbEdit* DBEdit2 = nullptr;
    vem::forms::DbEdit* DBEdit3 = nullptr;
    vem::forms::DbEdit* DBEdit4 = nullptr;
    vem::forms::DbEdit* DBEdit5 = nullptr;
    vem::forms::DbGrid* DBGrid1 = nullptr;

protected:
    ValuedInventoryDialog(ValuedInventoryParams params, QWidget* parent);
    void hideEvent(QHideEvent* event) override;

private:
    void buildUi();
    void buildScreenPart(int top);
    vem::data::TDataModule2& module() const;
    //! Label2, the mode, the dates, the progress and the grid as at opening.
    void resetControls();
    //! The grid and the edits (on screen) on the work table, or on nothing.
    void showRun(bool shown);
    PriceMode mode() const;
    //! The grid's columns, the price titles for `mode` (none: as before any run).
    void setGridColumns(std::optional<PriceMode> titledFor);
    //! The slots the run lists, or none when the named warehouse is not found (told).
    std::optional<QList<ValuedSlot>> listedSlots(const QString& warehouse);
    void previewReport(const QString& warehouse, PriceMode mode);

    ValuedInventoryParams m_params;
    vem::data::TDataModule2* m_data = nullptr;
    std::unique_ptr<vem::data::WorkTableRun> m_run;
};

} // namespace vem::reports
