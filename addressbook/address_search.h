// TForm122: the address search, the nearest name to the text typed, in name order, with the
// record view of the address found.
#pragma once

#include "addressbook/address_grid_dialog.h"

class QLabel;
class QLineEdit;

namespace vem::addressbook {

inline const QString addressSearchCaption = QStringLiteral("Címtár keresés:");

//! No show handler: the text of the last search stays in the edit, the cursor where it was left.
class TForm122 : public AddressGridDialog {
    Q_OBJECT
public:
    explicit TForm122(QWidget* parent = nullptr);

    //! Orders the addresses by name and moves to the first at or after the text; a database
    //! error is told under "Címtár keresés:" and leaves the cursor.
    void Edit1Change();
    //! The record view on the current address, modally, when the grid shows one.
    void DBGrid1DblClick();

    QFrame* Panel2;
    QLabel* Label1;
    QLineEdit* Edit1;
};

} // namespace vem::addressbook
