// TForm157: the about box, with a few properties of the workstation measured at each showing.
#pragma once

#include "platform/ui/form_dialog.h"
#include "platform/ui/system_info.h"

#include <QLabel>
#include <QPushButton>

namespace vem::app {

class TForm157 : public vem::ui::FormDialog {
    Q_OBJECT
public:
    explicit TForm157(QWidget* parent = nullptr);

    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label19;
    QLabel* Label7;
    QLabel* Label12; //!< operating system
    QLabel* Label8;
    QLabel* Label13; //!< processor type
    QLabel* Label9;
    QLabel* Label14; //!< processor clock
    QLabel* Label10;
    QLabel* Label15; //!< physical memory
    QLabel* Label11;
    QLabel* Label16; //!< memory load
    QPushButton* BitBtn1; //!< "Befejezés"
    QPushButton* BitBtn2; //!< "MS Info"

    //! The value labels' texts, formatted through QLocale().
    struct Texts {
        QString system, processor, clock, memory, load;
    };
    static Texts format(const vem::ui::SystemInfo& info, const vem::ui::ClockSample& clock);

    //! Measures and fills the value labels (it takes half a second); "MS Info" enabled when the
    //! desktop has a system-information program.
    void FormShow() override;
    void BitBtn1Click();
    //! Starts the system-information program without a shell; a failed start is silent.
    void BitBtn2Click();

private:
    QString m_infoProgram;
};

} // namespace vem::app
