// TForm1: the main window. Its start road logs in, opens every table and records the program
// directory; its status bar shows hints, the current warehouse and a clock; it asks before the
// application ends, and it owns the application-wide exception handler. The workstation's state
// (current warehouse, program directory) lives in the data module, not here.
#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <exception>

class QPrintDialog;

namespace vem::data {
class TDataModule2;
}

namespace vem::app {

class TForm125;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    QMenuBar* MainMenu1 = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QTimer* Timer1 = nullptr;
    //! Status panels 0 (hints), 1 (current warehouse, following the data module's workstation
    //! state), 2 (clock).
    QLabel* panel(int index) const;

    //! Connects the window to the data module and the login dialog (the bind step); from then on
    //! status panel 1 shows every change of the current warehouse.
    void bind(vem::data::TDataModule2* dataModule, TForm125* login);

    //! The start road, run just before the window is first displayed. False when the login was
    //! left with "Befejezés": the application is ending and nothing was opened.
    bool FormShow();
    //! The exit command and the exit tool button: one question, then the end.
    void Programvge1Click();
    void SpeedButton1Click() { Programvge1Click(); }
    void Timer1Timer();

    // ---- commands of the menu and the tool bar ----
    // Code tables, manufacturers, suppliers, products, warehouses (master_data_commands.cpp).
    void rtpus1Click();
    void ermktpus1Click();
    void ermkcsoport1Click();
    void Vemsrtpus1Click();
    void Irnytszm1Click();
    void Orszg1Click();
    void Felvtel1Click();
    void Mdosts1Click();
    void rls1Click();
    void Felvtel2Click();
    void Mdosts2Click();
    void rls2Click();
    void Felvtel4Click();
    void Felvtel3Click();
    void Mdosts3Click();
    void Vemsrvlaszts1Click();
    void SpeedButton31Click();
    void SpeedButton32Click();
    void SpeedButton26Click();

    // Movement entry and reversal, behind the current-warehouse test (movement_commands.cpp).
    void Bevtelezs1Click();
    void Bevtelvonalkd1Click();
    void kiads1Click();
    void Kiadsvonalkd1Click();
    void Vemsrkzitvezets1Click();
    void Vemsrkzitvezetsvonalkd1Click();
    void Stornzs1Click();
    void SpeedButton30Click();
    void SpeedButton29Click();
    void SpeedButton28Click();
    void SpeedButton27Click();

    // Searches, overviews, lists and filters (view_commands.cpp).
    void elepls1Click();
    void Orszg2Click();
    void Gyrt3Click();
    void Szlltadatokkerese1Click();
    void ermk3Click();
    void Vemsr3Click();
    void ttekints3Click();
    void Egyszer1Click();
    void eljes1Click();
    void ttkints1Click();
    void Egyszer2Click();
    void eljes2Click();
    void ttekints4Click();
    void Egzsyer1Click();
    void eljes4Click();
    void ttekints5Click();
    void Egyszer3Click();
    void eljes3Click();
    void Gyrt5Click();
    void Szllt4Click();
    void ermk5Click();
    void Szrs3Click();
    void Irnytszmok1Click();
    void Orszgok1Click();
    void SpeedButton23Click();
    void SpeedButton22Click();
    void SpeedButton21Click();
    void SpeedButton20Click();
    void SpeedButton19Click();
    void SpeedButton18Click();
    void SpeedButton17Click();
    void SpeedButton10Click();

    // Movement lists, stock cards and inventories (listing_commands.cpp).
    void ttekints1Click();
    void Listzs2Click();
    void Kivtekmunkaszmra1Click();
    void ttekints2Click();
    void Listzs3Click();
    void ttekints6Click();
    void ttekints11Click();
    void Listzs14Click();
    void ttekints7Click();
    void Listzs9Click();
    void Idszakra1Click();
    void Idpontra1Click();
    void ttekints10Click();
    void Listzs13Click();
    void idszakra2Click();
    void Idpontra2Click();
    void SpeedButton16Click();
    void SpeedButton15Click();
    void SpeedButton14Click();
    void SpeedButton13Click();

    // Export, statistics and charts (statistics_commands.cpp).
    void Gyrt2Click();
    void Szllt2Click();
    void ermk2Click();
    void Vemsr2Click();
    void Vemsrimozgs1Click();
    void rtpus2Click();
    void ermktpus2Click();
    void ermkcsoport2Click();
    void Vemsrtpus2Click();
    void Orszg4Click();
    void elepls3Click();
    void Orszg5Click();
    void elepls4Click();
    void pus1Click();
    void ermkcsoport3Click();
    void rtpus3Click();
    void Mennyegysg1Click();
    void Gyrt7Click();
    void Aktvtermk1Click();
    void jtermk1Click();
    void Szn1Click();
    void sszest1Click();
    void Bevtelezsigrafijon1Click();
    void Kivtelezsigrafikon1Click();
    void BeKivtelezsigrafikon1Click();

    // Deadline diary and address book (diary_commands.cpp).
    void Karbantarts1Click();
    void Keress2Click();
    //! The current-task views: each re-reads the diary (the tool button works on the rows as
    //! last read), filters it to the view's open entries and shows them in TForm110 under the
    //! view's title, or says that none is due; the diary's earlier view is back afterwards,
    //! whichever way the command ends.
    void Ma1Click();
    void Hten1Click();
    void Hnapban1Click();
    void vben1Click();
    void Lejrt1Click();
    void SpeedButton6Click();
    void Felvtel5Click();
    void Mdosts5Click();
    void rls5Click();
    void Norml1Click();
    void blzatos1Click();
    void Kress1Click();
    void Listzs12Click();
    void SpeedButton7Click();

    // Commands with steps of their own: lock rows, emptying a table, the stock-level lists (own_logic_commands.cpp).
    void Mdosts4Click();
    void rls4Click();
    void rls3Click();
    void ttekints8Click();
    void ttekints9Click();
    void SpeedButton12Click();
    void SpeedButton11Click();
    void Vletlenszergenerls1Click();
    void Adotttermkekhez1Click();
    void SpeedButton9Click();
    void SpeedButton8Click();
    void sszesadattrlse1Click();
    void sszesadattrlse2Click();
    void sszesadattrlse4Click();
    void sszesadattrlse3Click();
    void Listzs8Click();
    void Listzs10Click();
    void Listzs11Click();

    // Help, update and the about box (help_commands.cpp).
    //! The user's guide "Leírás.pdf" in the program directory, opened with the desktop's program.
    void Segtsg1Click();
    void SpeedButton3Click();
    //! Writes "update.nfo" into the program directory and starts the updater there; a started
    //! updater ends the application without the exit question.
    void Frissts1Click();
    void Nvjegy1Click();
    void SpeedButton2Click();

    //! The printer setup: picks the printer and its settings for later prints (printer_setup.cpp).
    void Nyomtat1Click();
    QPrintDialog* PrinterSetupDialog1 = nullptr;

    //! The handler of every error no step caught: known numeric fields get their fixed message
    //! under "Hiba történt:", anything else its own text in the plain message window.
    void MyExceptionHandler(QObject* sender, std::exception_ptr error);

    //! True once the application is ending: its tables and connection are closed.
    bool ending() const { return m_ending; }

protected:
    //! Status tips of the menu items and tool buttons go to panel 0.
    bool event(QEvent* event) override;
    //! FormClose: the same question; yes closes the tables and the connection first.
    void closeEvent(QCloseEvent* event) override;
    //! The first show places the window in the middle of the screen.
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();
    vem::data::TDataModule2& data() const;
    void storeProgramDirectory();
    //! The exit question, with its text in panel 0 while it is open; true on yes. On no the
    //! panel is cleared.
    bool askToEnd();
    //! The end without a question: tables and connection closed, the event loop left.
    void endApplication();

    vem::data::TDataModule2* m_data = nullptr;
    TForm125* m_login = nullptr;
    QLabel* m_panels[3] = {nullptr, nullptr, nullptr};
    bool m_ending = false;
    bool m_placed = false;
    bool m_holdPanel0 = false;
};

} // namespace vem::app
