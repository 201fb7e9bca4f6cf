// What the five export dialogs share: the filter state and row count of the counted table, the
// file chosen through the save dialog, the progress of the export, and the writer frame that
// writes a table's rows in CSV or TXT into a file that replaces the old one only when complete.
#pragma once

#include "export/record_formats.h"
#include "platform/ui/form_dialog.h"
#include "platform/ui/form_registry.h"

#include <QRect>
#include <QSize>
#include <QString>

class QFileDialog;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace vem::db {
class DataSource;
class Table;
} // namespace vem::db

namespace vem::forms {
class DbMemo;
}

namespace vem::exports {

//! What tells one export dialog from another.
struct ExportParams {
    QString objectName;   //!< "Form43"
    QString caption;      //!< " Gyártó adatok exportálása:"
    QString tableObject;  //!< the table written, "tbl_T_Gyarto"; empty: chosen by the dialog at the start
    QString countedTable; //!< the table whose filter state and rows the upper group shows
    const RecordFormat* format = nullptr;
    int memoColumn = 0;        //!< the memo box's line length in characters
    int memoPixels = 201;      //!< the memo box's width
    bool memoBold = false;     //!< the memo box in the group's bold font
    int extraGroupHeight = 0;  //!< room for a group of the dialog's own above the progress group
};

class ExportDialog : public vem::ui::FormDialog, public vem::ui::Bindable {
    Q_OBJECT
public:
    void bind() override;

    //! The reset, on every showing.
    void FormShow() override;
    //! "Indul": the table refreshed, then the writer of the chosen type.
    virtual void BitBtn2Click();
    //! "Alaphelyzet": the reset.
    void BitBtn3Click();
    //! "Befejezés".
    void BitBtn1Click();
    void SpeedButton1Click() { ChooseExportFile(); }
    //! The save dialog shown with its name cleared; its name (empty after a cancel) and filter
    //! give Label8 and Label7; "Indul" enabled once a name is chosen.
    void ChooseExportFile();
    //! True when no file of that name exists or the user lets it be overwritten.
    bool ConfirmOverwrite(const QString& path);

    QGroupBox* GroupBox1; // Végrehajthatóság
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3; // filter state
    QLabel* Label4; // rows to export
    vem::forms::DbMemo* DBMemo1;
    QGroupBox* GroupBox2; // Létrehozandó állomány
    QToolButton* SpeedButton1;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label8; // file name
    QLabel* Label7; // file type
    QGroupBox* GroupBox3; // Eljárás
    QLabel* Label9;
    QLabel* Label10; // rows written
    QLabel* Label11;
    QLabel* Label12; // percent
    QProgressBar* ProgressBar1;
    QPushButton* BitBtn2; // Indul
    QPushButton* BitBtn3; // Alaphelyzet
    QPushButton* BitBtn1; // Befejezés
    //! Kept from one choice to the next, so the filter last picked stays picked.
    QFileDialog* SaveDialog1;

    static const QString notGiven;  //!< "Nem megadott."
    static const QString csvType;   //!< "CSV állomány."
    static const QString textType;  //!< "TEXT állomány."

protected:
    ExportDialog(const ExportParams& params, QWidget* parent);

    //! The writer frame over `rows` (the table written, in its order and with its filter):
    //! the overwrite question, the CSV header or nothing, each row, the progress after each;
    //! the file replaces an earlier one only once every row is written. `rows` ends on its
    //! last row.
    void writeRows(vem::db::Table* rows, bool csv);
    //! The two writers, the dialog's documented names calling writeRows.
    virtual void runCsvWriter() = 0;
    virtual void runTextWriter() = 0;

    vem::db::Table* writtenTable() const { return m_written; }
    vem::db::Table* countedTable() const { return m_counted; }
    const ExportParams& params() const { return m_params; }
    //! Where a dialog's own group goes: between the file group and the progress group.
    QRect extraGroupRect() const;

    //! The reset of the upper groups, the file and the progress; a dialog adds its own group's.
    virtual void reset();

private:
    void buildUi();
    void showProgress(int count, int total);
    bool textFilterChosen() const;

    ExportParams m_params;
    vem::db::Table* m_written = nullptr;
    vem::db::Table* m_counted = nullptr;
};

} // namespace vem::exports
