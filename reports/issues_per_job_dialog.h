// TForm22: issues per job number. The issue rows of a chosen warehouse within a period, counted
// and totalled per job number and product into a run of Kiv_ossz, shown in a grid and printed.
#pragma once

#include "reports/warehouse_listing_dialog.h"

#include <QString>
#include <memory>
#include <optional>

class QComboBox;
class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace vem::data {
class WorkTableRun;
}

namespace vem::forms {
class DbGrid;
}

namespace vem::reports {

class TForm22 : public WarehouseListingDialog {
    Q_OBJECT
public:
    explicit TForm22(QWidget* parent = nullptr);
    ~TForm22() override;

    void bind() override;

    //! Printing off, the period from the first day of this year to today, the warehouses listed
    //! (the first chosen), "Adatgyűjtés" on, a new run (vem::data::beginRunAtOpening: none while
    //! another session holds Kiv_ossz; the collection begins it).
    void FormShow() override;
    //! The collection: a new run, "Adatgyűjtés" off until "Alaphelyzet" or the next opening
    //! whatever happens; the named warehouse (read again), refused with "Nem állíthatók be a
    //! vemsor adatai !!!" when no warehouse of a slot bears the name, and with "Nincsenek a
    //! kiválasztott vemsorban mozgás tételek !" when its movement table is empty; then its
    //! counted issue rows of the period per job number and product (CollectIssuesPerJob) in
    //! one statement, shown by job number and name, printing on.
    void BitBtn2Click();
    //! "Alaphelyzet": everything as at the opening, the run's rows deleted and a new run begun.
    void BitBtn3Click();
    //! Previews the run's rows; "Nincsenek nyomtatható adatok !!!" when it has none.
    void SpeedButton1Click();
    void BitBtn1Click() { close(); }
    //! Ends the run (its rows deleted, the table unfiltered); "Adatgyűjtés" on.
    void FormClose();

    QLabel* Label1;
    QComboBox* ComboBox1; // the warehouse, typing allowed
    QLabel* Label2;
    QDateEdit* DateTimePicker1; // first day
    QLabel* Label3; // "-"
    QLabel* Label4;
    QDateEdit* DateTimePicker2; // last day
    QLabel* Label5;
    QProgressBar* ProgressBar1;
    QLabel* Label6; // percent, "0%" in its disabled look
    vem::forms::DbGrid* DBGrid1;
    QPushButton* BitBtn2; // Adatgyűjtés
    QPushButton* BitBtn3; // Alaphelyzet
    QToolButton* SpeedButton1; // print
    QPushButton* BitBtn1; // Befejezés

    //! The run in progress (tests).
    vem::data::WorkTableRun* run() const { return m_run.get(); }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void buildUi();
    //! What the opening and "Alaphelyzet" both set: printing off, bar and percent, the period.
    void resetControls();
    //! The grid bound to the run begun.
    void showRun();

    std::unique_ptr<vem::data::WorkTableRun> m_run;
    std::optional<QString> m_savedOrder; // Kiv_ossz's order at the opening
};

} // namespace vem::reports
