// TForm121: the address table view, the addresses in a read-only grid whose columns the user
// shows and hides from its pop-up menu, the choice kept for the application's life.
#pragma once

#include "addressbook/address_grid_dialog.h"

class QAction;
class QLabel;
class QMenu;

namespace vem::addressbook {

class TForm121 : public AddressGridDialog {
    Q_OBJECT
public:
    explicit TForm121(QWidget* parent = nullptr);

    //! The row count; the table's position, order and filter stay as the opener left them.
    void FormShow() override;
    //! After the refresh, which re-read the table, writes the new count.
    void DBNavigator1Click(vem::forms::DbNavigator::Action action);

    // Each shows its column exactly while its item is ticked.
    void Nv1Click() { showColumnOf(Nv1); }
    void pus1Click() { showColumnOf(pus1); }
    void Irszm1Click() { showColumnOf(Irszm1); }
    void elepls1Click() { showColumnOf(elepls1); }
    void Utca1Click() { showColumnOf(Utca1); }
    void Hzszm1Click() { showColumnOf(Hzszm1); }
    void elefon1Click() { showColumnOf(elefon1); }
    void Fax1Click() { showColumnOf(Fax1); }
    void Email1Click() { showColumnOf(Email1); }
    void Internet1Click() { showColumnOf(Internet1); }
    void EgybA1Click() { showColumnOf(EgybA1); }
    void EgybB1Click() { showColumnOf(EgybB1); }
    void EgybC1Click() { showColumnOf(EgybC1); }

    QLabel* Label1;
    QLabel* Label2; // the row count
    QMenu* PopupMenu1;
    QAction* Nv1;
    QAction* pus1;
    QAction* Irszm1;
    QAction* elepls1;
    QAction* Utca1;
    QAction* Hzszm1;
    QAction* elefon1;
    QAction* Fax1;
    QAction* Email1;
    QAction* Internet1;
    QAction* EgybA1;
    QAction* EgybB1;
    QAction* EgybC1;

protected:
    void tableBound() override;

private:
    void buildMenu();
    void showColumnOf(QAction* item);
    //! Every column as its item says: a re-read of the rows gives the grid its sections anew.
    void showChosenColumns();
    void writeCount();
};

} // namespace vem::addressbook
