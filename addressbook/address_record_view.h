// TForm119: the address record view, the current address read-only with its print, the address
// filter builder and its e-mail and web addresses opened on a double click.
#pragma once

#include "data/views/record_overview.h"

namespace vem::addressbook {

class TForm119 : public vem::data::RecordOverview {
    Q_OBJECT
public:
    explicit TForm119(QWidget* parent = nullptr);

    //! Opens the address filter builder (Form124) modally.
    void SpeedButton1Click();
    //! The row's e-mail address handed over as a checked mailto URL; an empty field does nothing.
    void DBEdit9DblClick();
    //! The row's web address handed over as a checked http(s) URL; an empty field does nothing.
    void DBEdit10DblClick();

    QPushButton* SpeedButton1; //!< the filter builder
    QPushButton* SpeedButton2; //!< prints the row shown
    QWidget* DBEdit9;  //!< EMAIL
    QWidget* DBEdit10; //!< WWW

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

//! Opens the record view modally on the current address (the table and search views).
void ShowAddressRecord();

} // namespace vem::addressbook
