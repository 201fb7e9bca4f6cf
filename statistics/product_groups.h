// TForm151: how often each product group occurs over the three group columns of the products,
// counted into a run of the work table Vkod_tmp, with the share chart of a group on a double
// click. The count itself serves the product summary too.
#pragma once

#include "statistics/share_chart.h"

#include "platform/ui/form_dialog.h"
#include "platform/ui/form_registry.h"

#include <QString>
#include <QVariantList>
#include <memory>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace vem::db {
class Connection;
class DataSource;
class Table;
} // namespace vem::db

namespace vem::data {
class WorkTableRun;
}

namespace vem::forms {
class DbGrid;
}

namespace vem::statistics {

//! The product groups named in TCSA, TCSB and TCSC, one row per group with the number of its
//! entries ("MEGN, NUM"): the part of a statement after its SELECT keyword, and its values.
//! Groups compare in binary (letter case and leading blanks count); a value that is empty once
//! trimmed of blanks and control characters, or NULL, is no group; a product naming one group
//! in two columns adds 2. Only the products that `products` (the product table object) shows
//! through its filter are counted, when its filter is on; without it, every product.
struct ProductGroupsSelect {
    QString tail;
    QVariantList binds;
};
ProductGroupsSelect productGroupsSelect(const vem::db::Table* products);

//! The number of distinct product groups of every product, in one statement; throws DbError.
int countProductGroups(vem::db::Connection& connection);

class TForm151 : public vem::ui::FormDialog, public vem::ui::Bindable {
    Q_OBJECT
public:
    explicit TForm151(QWidget* parent = nullptr);
    ~TForm151() override;
    void bind() override;

    //! A run begun (vem::data::beginRunAtOpening: none while another session holds Vkod_tmp,
    //! the collection begins it), nothing listed, the progress at nought.
    void FormShow() override;
    //! Counts the groups of the products as stored now into the run, lists them, counts them
    //! and totals them. A database error stops it, no row written, told in one box
    //! (ShowDatabaseErrorBox: another user's lock named, "Hiba történt !!!" for anything else).
    void BitBtn2Click();
    //! The share chart of the current group; a double click anywhere counts.
    void DBGrid1DblClick();
    //! Deletes the run's rows and leaves the work table unfiltered.
    void FormClose();
    void BitBtn1Click() { close(); }

    int total() const { return m_total; }
    vem::data::WorkTableRun* run() const { return m_run.get(); }

    QLabel* Label1;
    QLabel* Label2; // the number of groups
    QPushButton* BitBtn2; // Adatgyűjtés
    QPushButton* BitBtn1; // Befejezés
    QGroupBox* GroupBox1;
    QLabel* Label3;
    QLabel* Label4; // the percentage done
    QProgressBar* ProgressBar1;
    vem::forms::DbGrid* DBGrid1;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void buildUi();
    //! The grid bound to the run begun.
    void showRun();

    std::unique_ptr<vem::data::WorkTableRun> m_run;
    vem::db::Table* m_products = nullptr;
    vem::db::DataSource* m_rowsSource = nullptr; // the work table, bound while a run is begun
    int m_total = 0;
};

} // namespace vem::statistics
