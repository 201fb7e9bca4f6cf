// TForm128: label codes in series. Random ten-digit codes stored as one run's rows of Vkod_tmp
// and printed as labels; the run is deleted on reset and on close.
#pragma once

#include "barcodes/label_sheet_fields.h"
#include "data/worktables/work_table_run.h"
#include "platform/report/data_source.h"
#include "platform/ui/form_dialog.h"
#include "platform/ui/form_registry.h"

#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace vem::barcodes {

class TForm128 : public vem::ui::FormDialog, public vem::ui::Bindable {
    Q_OBJECT
public:
    explicit TForm128(QWidget* parent = nullptr);
    void bind() override;

    //! Fields reset, a new run begun (its key filters the work table object; none while another
    //! session holds Vkod_tmp, vem::data::beginRunAtOpening: "Generálás" begins it).
    void FormShow() override;
    //! Checks the count and the sheet, stores the codes in batches under a new key and prints
    //! them. Stays disabled until "Alaphelyzet" or the next show, or until the labels are given
    //! up before their preview.
    void BitBtn1Click();
    //! Deletes the run's rows, resets the fields and begins a new run.
    void BitBtn2Click();
    void BitBtn3Click() { close(); }
    //! Deletes the run's rows and leaves the work table object unfiltered.
    void FormClose();

    //! Rows a batch inserts with one statement.
    static constexpr int batchRows = 1000;
    //! The run: for tests and the benchmark.
    vem::data::WorkTableRun& run() { return *m_run; }
    //! Tests: where the codes are drawn from (0 <= n < productCodeBound); empty: the generator.
    void setCodeDraw(std::function<qint64()> draw) { m_draw = std::move(draw); }
    //! The benchmark's clock: called once the last batch is stored, before the print.
    std::function<void()> afterCodesStored;

    QLabel* Label1;
    vem::forms::MaskEdit* MaskEdit1; // the count
    LabelSheetFields* Sheet;
    QLabel* Label2;  // Eljárás
    QLabel* Label3;  // the percent
    QProgressBar* ProgressBar1;
    QPushButton* BitBtn1; // Generálás
    QPushButton* BitBtn2; // Alaphelyzet
    QPushButton* BitBtn3; // Befejezés

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void resetFields();
    //! A new run; the one held is ended by its DELETE only when rows were written under its key.
    void beginNewRun();
    //! Stores `count` codes under the run's key, each batch once whatever answer was lost; false
    //! when it stopped: a close asked meanwhile, the run's rows lost, or the run reset under it.
    bool generate(qint64 count);
    //! The run's codes as stored, for the labels; none when the run was reset or its rows lost
    //! meanwhile (told). A loss on the way asks again, as a batch's does; abandoned, the dialog
    //! stands as before "Generálás", its fields kept.
    std::optional<vem::report::DataBinding> storedCodes();

    std::optional<vem::data::WorkTableRun> m_run;
    std::unique_ptr<LabelSheetFields> m_sheet;
    std::function<qint64()> m_draw;
    //! Rows may have been written under the run's key since it began.
    bool m_runWritten = false;
    //! Counts the runs begun and ended here, so that a loop sees a reset under it.
    quint64 m_runGeneration = 0;
};

} // namespace vem::barcodes
