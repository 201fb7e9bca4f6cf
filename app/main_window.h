// TForm1: the main window. Its start road logs in, opens every table and records the program
// directory; its status bar shows hints, the current warehouse and a clock; it asks before the
// application ends, and it owns the application-wide exception handler.
#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QTimer>
#include <QToolBar>
#include <exception>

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

    // The fields every dialog reads through the one main window.
    QString v_rkod; //!< slot letter of the current warehouse, empty until chosen
    QString v_rnev; //!< name of the current warehouse, empty until chosen
    QString v_prdir; //!< the program directory
    bool v_tf = false; //!< the receipt dialog runs as the product add dialog's immediate receipt

    QToolBar* ToolBar1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QTimer* Timer1 = nullptr;
    //! Status panels 0 (hints), 1 (current warehouse), 2 (clock).
    QLabel* panel(int index) const;

    //! Connects the window to the data module and the login dialog (the bind step).
    void bind(vem::data::TDataModule2* dataModule, TForm125* login);

    //! The start road, run just before the window is first displayed. False when the login was
    //! left with "Befejezés": the application is ending and nothing was opened.
    bool FormShow();
    //! The exit command and the exit tool button: one question, then the end.
    void Programvge1Click();
    void SpeedButton1Click() { Programvge1Click(); }
    void Timer1Timer();

    //! The handler of every error no step caught: known numeric fields get their fixed message
    //! under "Hiba történt:", anything else its own text in the plain message window.
    void MyExceptionHandler(QObject* sender, std::exception_ptr error);

protected:
    //! FormClose: the same question; yes closes the tables and the connection first.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildUi();
    void storeProgramDirectory();

    vem::data::TDataModule2* m_data = nullptr;
    TForm125* m_login = nullptr;
    QLabel* m_panels[3] = {nullptr, nullptr, nullptr};
    bool m_ending = false;
};

} // namespace vem::app
