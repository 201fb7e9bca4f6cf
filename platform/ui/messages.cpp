// Message boxes.
#include "platform/ui/messages.h"

#include "platform/ui/exceptions.h"
#include "platform/ui/placement.h"

#include "platform/db/db_error.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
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

// A word of punctuation alone ("!!!", "?") belongs to the word before it.
bool punctuationOnly(QStringView word)
{
    return std::none_of(word.begin(), word.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

// Adds `line`, cut anywhere into pieces no wider than `width` when it is one word wider than that.
void addCutAnywhere(QStringList& lines, QString line, const QFontMetrics& metrics, int width)
{
    while (line.size() > 1 && metrics.horizontalAdvance(line) > width) {
        qsizetype n = line.size() - 1;
        while (n > 1 && metrics.horizontalAdvance(line.left(n)) > width)
            --n;
        lines << line.left(n);
        line = line.mid(n);
    }
    lines << line;
}

// The lines of a message: each line wider than `width` broken between words, a word of
// punctuation kept with the word before it so that no line holds a lone "!!!".
QStringList wrapLines(const QString& text, const QFontMetrics& metrics, int width)
{
    QStringList lines;
    for (const QString& line : text.split(u'\n')) {
        if (metrics.horizontalAdvance(line) <= width) {
            lines << line;
            continue;
        }
        QStringList gaps;  // the blanks before each word
        QStringList words;
        for (qsizetype i = 0; i < line.size();) {
            qsizetype start = i;
            while (start < line.size() && line[start] == u' ')
                ++start;
            qsizetype end = start;
            while (end < line.size() && line[end] != u' ')
                ++end;
            const QString gap = line.mid(i, start - i);
            const QString word = line.mid(start, end - start);
            if (!words.isEmpty() && (word.isEmpty() || punctuationOnly(word)))
                words.last() += gap + word;
            else {
                gaps << gap;
                words << word;
            }
            i = end;
        }
        QString current;
        for (qsizetype w = 0; w < words.size(); ++w) {
            const QString longer = current + gaps[w] + words[w];
            if (w == 0 || metrics.horizontalAdvance(longer) <= width) {
                current = longer;
                continue;
            }
            addCutAnywhere(lines, current, metrics, width);
            current = words[w];
        }
        addCutAnywhere(lines, current, metrics, width);
    }
    return lines;
}

// The width the window's frame needs to show `title` whole: the title in bold, as title bars
// draw it, beside the frame's icon and its buttons. Qt allows only 50 pixels for those, and a
// short message's box showed "Fig… m:".
int titleBarWidth(const QWidget& box, const QString& title)
{
    QFont bold = box.font();
    bold.setBold(true);
    const int bar = box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    return QFontMetrics(bold).horizontalAdvance(title) + 5 * std::max(bar, QFontMetrics(bold).height());
}

// Never taller than the screen it shows on: a text of more lines than fit (lists of codes)
// scrolls in a part of its own, `height` pixels tall, its first lines and the buttons in sight.
void scrollText(QMessageBox& box, QLabel* label, int height)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    const int index = grid ? grid->indexOf(label) : -1;
    if (index < 0)
        return;
    int row = 0, column = 0, rows = 1, columns = 1;
    grid->getItemPosition(index, &row, &column, &rows, &columns);
    grid->removeWidget(label);
    auto* scroll = new QScrollArea(&box);
    scroll->setObjectName(QStringLiteral("vem_msgbox_scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setWidgetResizable(true);
    scroll->setWidget(label);
    scroll->setFixedSize(label->minimumWidth() + scroll->verticalScrollBar()->sizeHint().width() + 8, height);
    grid->addWidget(scroll, row, column, rows, columns);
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
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);
    // A line is wrapped only past half the screen's width, as the workstations' own message
    // boxes do (Qt alone would wrap at 500 pixels). The breaks are made here, and the label is
    // as wide as its widest line, so that Qt breaks no line again.
    box.ensurePolished();
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (label) {
        const QScreen* screen = box.screen();
        const int half = (screen ? screen->availableGeometry().width() : 1024) / 2;
        const QFontMetrics metrics = label->fontMetrics();
        const QStringList lines = wrapLines(m.text, metrics, half);
        int widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(line));
        box.setText(lines.join(u'\n'));
        label->setMinimumWidth(std::max(widest + 4, titleBarWidth(box, box.windowTitle())));
        // What the box needs beside its text: the title bar, the buttons, the margins.
        const int reserved = 4 * box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box) + 3 * metrics.height();
        const int room = (screen ? screen->availableGeometry().height() : 768) - reserved;
        if (metrics.lineSpacing() * int(lines.size()) + 2 * metrics.height() > room)
            scrollText(box, label, room);
    } else {
        box.setText(m.text);
    }
    QPushButton* yes = nullptr;
    QPushButton* no = nullptr;
    if (m.buttons == Buttons::YesNo) {
        yes = box.addButton(QStringLiteral("Igen"), QMessageBox::YesRole);
        no = box.addButton(QStringLiteral("Nem"), QMessageBox::NoRole);
        box.setDefaultButton(m.noByDefault ? no : yes);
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

// The box gave the focus back to what had it (the button pressed); the field named goes on.
void focusAfterRefusal(QWidget* field)
{
    if (field && field->isEnabled() && field->isVisible())
        field->setFocus(Qt::OtherFocusReason);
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

namespace {
int messagesShowing = 0;
} // namespace

Answer Messages::show(const Message& message)
{
    ++messagesShowing;
    const auto shown = qScopeGuard([] { --messagesShowing; });
    if (installedPresenter())
        return installedPresenter()(message);
    return showRealBox(message);
}

bool Messages::isShowing()
{
    return messagesShowing > 0;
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

void ShowErrorBox(const QString& text, QWidget* field)
{
    ShowErrorBox(text);
    focusAfterRefusal(field);
}

void ShowWarningBox(const QString& text, QWidget* field)
{
    ShowWarningBox(text);
    focusAfterRefusal(field);
}

bool AskYesNoBox(const QString& text, const QString& caption)
{
    return Messages::show({caption, text, Buttons::YesNo, false}) == Answer::Yes;
}

bool AskDeleteYesNoBox(const QString& text, const QString& caption)
{
    return Messages::show({caption, text, Buttons::YesNo, false, true}) == Answer::Yes;
}

void ShowDatabaseErrorBox(const QString& stepCaption)
{
    // Called where a step's failure is caught: a lost connection is told once by the connection
    // itself, not again by every step it broke; another user's lock is named, as every failure
    // that reaches the routing is worded, and told once in the step.
    if (const std::exception_ptr failure = std::current_exception()) {
        try {
            std::rethrow_exception(failure);
        } catch (const vem::db::DbError& e) {
            if (e.lossTold())
                return;
            if (e.isLockConflict()) {
                handleException(nullptr, failure);
                return;
            }
        } catch (...) {
        }
    }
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

void ShowMessageBox(const QString& caption, const QString& text, QWidget* field)
{
    ShowMessageBox(caption, text);
    focusAfterRefusal(field);
}

} // namespace vem::ui
