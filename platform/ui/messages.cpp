// Message boxes.
#include "platform/ui/messages.h"

#include "platform/ui/placement.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

namespace vem::ui {

namespace {

Messages::Presenter& installedPresenter()
{
    static Messages::Presenter p;
    return p;
}

QString& titleOfPlainWindow()
{
    static QString t;
    return t;
}

// The plain window stands in the middle of the screen, not over the window that was active.
class MessageBox : public QMessageBox {
public:
    MessageBox(QWidget* parent, bool centredOnScreen) : QMessageBox(parent), m_centred(centredOnScreen) {}

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event); // sizes the box
        if (m_centred)
            centreOnScreen(this);
    }

private:
    bool m_centred;
};

Answer showRealBox(const Message& m)
{
    MessageBox box(QApplication::activeWindow(), m.plain);
    box.setIcon(QMessageBox::NoIcon);
    box.setWindowTitle(m.plain ? applicationTitle() : m.caption);
    box.setText(m.text);
    box.setWindowModality(Qt::ApplicationModal);
    // A line is wrapped only past half the screen's width, as the workstations' own message
    // boxes do; Qt alone would wrap at 500 pixels.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        const QScreen* screen = QApplication::primaryScreen();
        const int half = (screen ? screen->availableGeometry().width() : 1024) / 2;
        int widest = 0;
        for (const QString& line : m.text.split(u'\n'))
            widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
        label->setMinimumWidth(std::min(widest + 4, half));
    }
    QPushButton* yes = nullptr;
    QPushButton* no = nullptr;
    if (m.buttons == Buttons::YesNo) {
        yes = box.addButton(QStringLiteral("Igen"), QMessageBox::YesRole);
        no = box.addButton(QStringLiteral("Nem"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.setEscapeButton(no);
    } else {
        QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
    }
    box.exec();
    if (m.buttons == Buttons::Ok)
        return Answer::Ok;
    return box.clickedButton() == yes ? Answer::Yes : Answer::No;
}

} // namespace

void setApplicationTitle(const QString& title)
{
    titleOfPlainWindow() = title;
}

QString applicationTitle()
{
    return titleOfPlainWindow().isEmpty() ? QCoreApplication::applicationName() : titleOfPlainWindow();
}

Answer Messages::show(const Message& message)
{
    if (installedPresenter())
        return installedPresenter()(message);
    return showRealBox(message);
}

Answer Messages::showBox(const Message& message)
{
    return showRealBox(message);
}

void Messages::setPresenter(Presenter p)
{
    installedPresenter() = std::move(p);
}

Messages::Presenter Messages::presenter()
{
    return installedPresenter();
}

void ShowErrorBox(const QString& text)
{
    Messages::show({QStringLiteral("Hiba történt:"), text, Buttons::Ok, false});
}

void ShowWarningBox(const QString& text)
{
    Messages::show({QStringLiteral("Figyelem:"), text, Buttons::Ok, false});
}

bool AskYesNoBox(const QString& text, const QString& caption)
{
    return Messages::show({caption, text, Buttons::YesNo, false}) == Answer::Yes;
}

void ShowDatabaseErrorBox(const QString& stepCaption)
{
    Messages::show({stepCaption, QStringLiteral("Hiba történt !!!"), Buttons::Ok, false});
}

void ShowMessage(const QString& text)
{
    Messages::show({QString(), text, Buttons::Ok, true});
}

void ShowMessageBox(const QString& caption, const QString& text)
{
    Messages::show({caption, text, Buttons::Ok, false});
}

} // namespace vem::ui
