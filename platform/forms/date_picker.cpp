// Date pickers.
#include "platform/forms/date_picker.h"

#include "platform/forms/focus_next.h"
#include "platform/forms/widget_builders.h"
#include "platform/ui/messages.h"

#include <QDateEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <optional>
#include <utility>

namespace vem::forms {

namespace {

// The stored date texts' form, which missingDay() reads.
const QString pickerFormat = QStringLiteral("yyyy.MM.dd");

// A date edit for dates typed as clerks type them.
//
// A day the month lacks: Qt's edit refuses the keystroke that makes one ("2024.02.3" then
// "0") and keeps the day typed so far, another date than the one meant. Here a day typed that
// the month lacks stays in the text, unfinished, and a text finished so (Enter, or the focus
// moving on) is refused with a message: the picker goes back to the date it held before the
// typing. A day the clerk did not type, the held one under a month or year typed over it, is
// clamped to the month's last day as Qt does: 2024.01.31 with "02" typed in the month is
// 2024.02.29, and the day typed next replaces it.
//
// Typing: a dot or a Tab typed where the edit has just completed a part and moved on is the
// clerk's step to that part, not a step over it ("2024.02.15" and "2024", Tab, "02", Tab, "15"
// type the month, not the day), and digits
// typed over a selection of several parts (Ctrl+A) start the date anew from the first of them.
class DatePicker : public QDateEdit {
public:
    using QDateEdit::QDateEdit;

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        // Back from another window or a popup, an unfinished text still waits for its end.
        if (!unfinishedText()) {
            m_kept = date();
            m_dayTyped = false;
        }
        m_advanced = false;
        QDateEdit::focusInEvent(event);
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        const std::optional<QString> unfinished = unfinishedText();
        if (unfinished && !leavesForAnotherControl(*event)) {
            // Another window or a popup menu: nothing is finished. Qt would settle the text on
            // the day typed so far; the text waits instead, and meanwhile the picker holds the
            // date it held before. (The calendar, on closing, sets the date it opened on.)
            setDate(m_kept);
            QDateEdit::focusOutEvent(event);
            lineEdit()->setText(*unfinished);
            return;
        }
        if (unfinished)
            restoreKept();
        QDateEdit::focusOutEvent(event);
        if (unfinished)
            refuse(*unfinished);
        else if (leavesForAnotherControl(*event))
            m_kept = date();
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        const bool advanced = std::exchange(m_advanced, false);
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            if (const std::optional<QString> unfinished = unfinishedText()) {
                restoreKept();
                refuse(*unfinished);
                event->accept();
                return;
            }
            QDateEdit::keyPressEvent(event);
            m_kept = date();
            m_dayTyped = false;
            return;
        }
        const QString text = event->text();
        const bool typed = text.size() == 1 && text[0].isPrint()
                           && !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
        if (typed && !text[0].isDigit() && advanced && pickerFormat.contains(text[0])) {
            event->accept();
            return;
        }
        if (!typed || !text[0].isDigit()) {
            QDateEdit::keyPressEvent(event);
            return;
        }
        startInSelection();
        const Section before = currentSection();
        m_dayTyped = m_dayTyped || before == DaySection;
        QDateEdit::keyPressEvent(event);
        m_advanced = currentSection() != before;
    }

    bool focusNextPrevChild(bool next) override
    {
        // Tab right after a part the edit completed and moved on from is the clerk's own step to
        // that part ("2024", Tab, "02", Tab, "15"), not a step over it.
        if (next && std::exchange(m_advanced, false))
            return true;
        m_advanced = false;
        return QDateEdit::focusNextPrevChild(next);
    }

    QValidator::State validate(QString& input, int& pos) const override
    {
        if (m_dayTyped) {
            if (const std::optional<QString> missing = missingDay(input)) {
                if (*missing != input) {
                    input = *missing;
                    pos = int(input.size());
                }
                return QValidator::Intermediate;
            }
        }
        return QDateEdit::validate(input, pos);
    }

private:
    // The text when it is a typed day its month lacks, written out whole.
    std::optional<QString> unfinishedText() const
    {
        return m_dayTyped ? missingDay(text()) : std::nullopt;
    }

    void restoreKept()
    {
        m_dayTyped = false;
        setDate(m_kept);
    }

    void refuse(const QString& typed)
    {
        vem::ui::ShowErrorBox(QStringLiteral("Nem létező dátum: %1 !!!").arg(typed), this);
    }

    // Digits typed over a selection of more than one part go to the part the selection starts
    // in, the rest of the text the edit's own until typed over; Qt's edit would refuse them.
    void startInSelection()
    {
        const QLineEdit* edit = lineEdit();
        if (!edit->hasSelectedText() || !edit->selectedText().contains(u'.'))
            return;
        // The dots up to the selection's first character: a selection starting on a dot starts
        // in the part after it.
        const int part = int(edit->text().left(edit->selectionStart() + 1).count(u'.'));
        setSelectedSection(sectionAt(part));
    }

    // The text as yyyy.MM.dd when it is a whole year, a real month and a day of 1 to 31 that
    // the month lacks. A day of three digits is a digit typed after one the edit completed with
    // a leading zero, as it does where no day of the month begins with it ("3" in February):
    // "030" means the 30th.
    static std::optional<QString> missingDay(const QString& text)
    {
        static const QRegularExpression shape(QStringLiteral("^\\s*(\\d{4})\\.(\\d{1,2})\\.(\\d{1,2}|0\\d\\d)\\s*$"));
        const QRegularExpressionMatch m = shape.match(text);
        if (!m.hasMatch())
            return std::nullopt;
        const int year = m.captured(1).toInt(), month = m.captured(2).toInt(), day = m.captured(3).toInt();
        if (month < 1 || month > 12 || day < 1 || day > 31 || QDate(year, month, day).isValid())
            return std::nullopt;
        return QStringLiteral("%1.%2.%3").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0')).arg(day, 2, 10, QLatin1Char('0'));
    }

    QDate m_kept;            // the date finished last: what a refused text goes back to
    bool m_dayTyped = false; // a digit went into the day since then
    bool m_advanced = false; // the last key completed a part and the edit moved on
};

} // namespace

QDateEdit* addDatePicker(QWidget* parent, const QString& objectName, const QRect& geometry)
{
    auto* picker = place<DatePicker>(parent, objectName, geometry);
    picker->setDisplayFormat(pickerFormat);
    picker->setCalendarPopup(true);
    return picker;
}

} // namespace vem::forms
