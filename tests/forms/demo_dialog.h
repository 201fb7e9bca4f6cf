// A dialog with every data-aware control bound to test tables, for the tests of the controls:
// they find its controls by the names the application's dialogs use and drive it headless.
#pragma once

#include "platform/db/connection.h"
#include "platform/db/data_source.h"
#include "platform/db/table.h"
#include "platform/forms/column_search.h"
#include "platform/forms/db_check_box.h"
#include "platform/forms/db_edit.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/db_image.h"
#include "platform/forms/db_lookup_combo_box.h"
#include "platform/forms/db_memo.h"
#include "platform/forms/db_navigator.h"
#include "platform/forms/db_text.h"
#include "platform/forms/query_model.h"
#include "tests/db/db_fixture.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

namespace vem::test {

//! The item table `Cikk` (CHAR, FLOAT, INT, BOOLEAN, TEXT, LONGBLOB and a CHAR looked up in
//! `T_termtip`) with three rows, Alma, Barack and Cékla, and the type table with three types.
bool createDemoTables(TestDatabase& db, QString* error);

class DemoDialog : public QDialog {
    Q_OBJECT
public:
    explicit DemoDialog(QWidget* parent = nullptr);
    //! Binds the controls to the two table objects, as the application's bind step does.
    void bind(vem::db::Table* items, vem::db::Table* types, vem::db::Connection& connection);
    //! What showing the dialog does: the count, the grouped count read again, and the search
    //! by name chosen (which orders the items by MEGN and goes to the first).
    void FormShow();

    vem::db::DataSource* dsr_Cikk;
    vem::db::DataSource* dsr_T_termtip;
    vem::forms::QueryModel* Query1;

    vem::forms::DbNavigator* DBNavigator1;
    QLabel* Label1;
    QLabel* Label2;
    vem::forms::DbEdit* DBEdit1;  // MEGN
    vem::forms::DbEdit* DBEdit2;  // AKTK, FLOAT
    vem::forms::DbEdit* DBEdit3;  // DB, INT
    vem::forms::DbEdit* DBEdit4;  // MEGN, read-only
    vem::forms::DbLookupComboBox* DBLookupComboBox1; // TIP from T_termtip
    vem::forms::DbLookupComboBox* DBLookupComboBox2; // unbound list of T_termtip
    vem::forms::DbCheckBox* DBCheckBox1;             // AKTIV
    vem::forms::DbText* DBText1;                     // MEGN
    vem::forms::DbMemo* DBMemo1;                     // MEGJ
    QWidget* Panel3;
    vem::forms::DbImage* DBImage1; // FOTO
    vem::forms::DbGrid* DBGrid1;   // editable grid of Cikk
    vem::forms::DbGrid* DBGrid2;   // grouped count of the types
    QRadioButton* RadioButton1;    // search by MEGN
    QRadioButton* RadioButton2;    // search by TIP
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    vem::forms::ColumnSearch* search;

private:
    void buildUi();
    void showCount();

    vem::db::Table* m_items = nullptr;
    vem::db::Connection* m_connection = nullptr;
};

//! The demo's item table on a workstation, ordered and keyed by MEGN.
std::unique_ptr<vem::db::Table> openItems(Workstation& station);

//! A picture of one colour in a file format ("JPG", "BMP"), as a file holds it.
QByteArray encodedImage(const QSize& size, const char* format, const QColor& color);

//! serverColumn() comes with tests/db/db_fixture.h.

//! The data module's edit-error answer: the retry question, the table read again, and a retry
//! on yes. `whileAsking`, when set, runs once before the question (the other workstation acts).
void askToRetryEdits(vem::db::Table& table, std::function<void()>* whileAsking = nullptr);
inline const QString retryEditQuestion =
    QStringLiteral("Adatrekord nem szerkeszthető (másik felhasználó zárolta) ! Megpróbáljuk újra ?");

//! While alive, the application-wide exception handler records what reaches it.
struct RecordedErrors {
    RecordedErrors();
    ~RecordedErrors();
    QList<QObject*> senders;
    QStringList texts;
};

//! A workstation with the demo's tables open and the dialog bound and shown.
struct DemoBench {
    explicit DemoBench(TestDatabase& db);
    Workstation station;
    std::unique_ptr<vem::db::Table> items;
    std::unique_ptr<vem::db::Table> types;
    DemoDialog dialog;
};

} // namespace vem::test

//! Declares `db`, a test database with the demo's tables, failing the test without a server.
#define VEM_DEMO_DATABASE(db)                                                                    \
    VEM_TEST_DATABASE(db);                                                                       \
    do {                                                                                         \
        QString vemDemoError_;                                                                   \
        QVERIFY2(vem::test::createDemoTables(*db, &vemDemoError_), qPrintable(vemDemoError_));   \
    } while (false)

//! Declares `db` (a test database with the demo's tables) and `bench` (the dialog shown on it),
//! failing the test without a server.
#define VEM_DEMO(bench)                                                                          \
    VEM_DEMO_DATABASE(db);                                                                       \
    vem::test::DemoBench bench(*db);                                                             \
    QVERIFY(QTest::qWaitForWindowActive(&bench.dialog))
