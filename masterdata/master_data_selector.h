// TForm158: the master-data selector, which opens the maintenance dialog of the procedure
// chosen by its name.
#pragma once

#include "platform/ui/form_dialog.h"

class QComboBox;
class QKeyEvent;
class QLabel;
class QPushButton;

namespace vem::masterdata {

//! Keeps its choice between openings: it has no show handler.
class TForm158 : public vem::ui::FormDialog {
    Q_OBJECT
public:
    explicit TForm158(QWidget* parent = nullptr);

    QLabel* Label1;
    QComboBox* ComboBox1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn1;

    //! Opens, by its object name, the dialog of the procedure whose name equals the list's text
    //! exactly, unless that dialog is showing already (the one the selector was opened from);
    //! any other text is refused.
    void BitBtn2Click();
    void BitBtn1Click();

private:
    void buildUi();
};

} // namespace vem::masterdata
