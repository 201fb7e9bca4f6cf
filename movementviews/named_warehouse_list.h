// The movement lists whose warehouse the user chooses by name (TForm84, TForm82): the warehouse
// box with its choose button, the lookup by name with its messages, and the print button of the
// top strip.
#pragma once

#include "movementviews/movement_list_dialog.h"

namespace vem::movementviews {

//! A warehouse found by the name in the box.
struct NamedWarehouse {
    QChar slot; //!< its VEMZKOD; a null character when that is not one letter
    QString name; //!< the box's text without leading and trailing blanks
};

class NamedWarehouseList : public MovementListDialog {
    Q_OBJECT
public:
    //! Prints the shown rows under the list's title.
    void SpeedButton1Click();

    QPushButton* SpeedButton1; // print
    QComboBox* ComboBox2; // the warehouse
    QPushButton* SpeedButton3; // shows it

protected:
    NamedWarehouseList(const QString& objectName, const QString& caption, const QString& transferView, bool refreshButton,
                       const QString& printTitle, QWidget* parent = nullptr);

    //! The warehouse list read from the warehouse table as it stands, the first entry selected
    //! and looked up; none (the message told) when no warehouse has that name.
    std::optional<NamedWarehouse> firstListedWarehouse();
    //! The warehouse table read again and the warehouse named in the box looked up; none (the
    //! message told) when no warehouse has that name.
    std::optional<NamedWarehouse> chooseNamedWarehouse();
    //! The order box's entry given to the warehouse named in the box, which need not be the
    //! shown one; false (the message told) when no warehouse has that name. The warehouse table
    //! is searched from where it stands.
    bool orderNamedWarehouse();

private:
    void FillWarehouseCombo();
    //! The warehouse named `name`; none when there is none (a database error is told first).
    std::optional<NamedWarehouse> FindNamedWarehouse(const QString& name);

    QString m_printTitle;
};

} // namespace vem::movementviews
