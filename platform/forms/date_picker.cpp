// Date pickers.
#include "platform/forms/date_picker.h"

#include "platform/forms/widget_builders.h"

#include <QDateEdit>
#include <QRegularExpression>

namespace vem::forms {

namespace {

// A date edit that takes no day its month lacks. Qt's edit refuses the keystroke that makes
// one ("2024.02.3" then "0") and keeps the day typed so far, another date than the one meant;
// here the edit goes back to the date it held before the typing instead.
class DatePicker : public QDateEdit {
public:
    using QDateEdit::QDateEdit;

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        m_kept = date();
        QDateEdit::focusInEvent(event);
    }

    QValidator::State validate(QString& input, int& pos) const override
    {
        const QString typed = input; // the base may put a day of its own choosing in
        const QValidator::State state = QDateEdit::validate(input, pos);
        if (!namesMissingDay(typed))
            return state;
        input = (hasFocus() ? m_kept : date()).toString(displayFormat());
        pos = int(input.size());
        return QValidator::Acceptable;
    }

private:
    // A whole year, month and day in the display format's order, the month a real one, the day
    // one it does not have. A day of three digits is a digit typed after one the edit completed
    // with a leading zero, as it does where no day of the month begins with it ("3" in
    // February): "030" means the 30th.
    static bool namesMissingDay(const QString& text)
    {
        static const QRegularExpression shape(QStringLiteral("^\\s*(\\d{4})\\.(\\d{1,2})\\.(\\d{1,2}|0\\d\\d)\\s*$"));
        const QRegularExpressionMatch m = shape.match(text);
        if (!m.hasMatch())
            return false;
        const int year = m.captured(1).toInt(), month = m.captured(2).toInt(), day = m.captured(3).right(2).toInt();
        return month >= 1 && month <= 12 && day >= 1 && !QDate(year, month, day).isValid();
    }

    QDate m_kept;
};

} // namespace

QDateEdit* addDatePicker(QWidget* parent, const QString& objectName, const QRect& geometry)
{
    auto* picker = place<DatePicker>(parent, objectName, geometry);
    picker->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
    picker->setCalendarPopup(true);
    return picker;
}

} // namespace vem::forms
