// The current-task views of the deadline diary.
#include "diary/current_task_views.h"

#include "platform/text/date_text.h"

namespace vem::diary {

namespace {

QString quoted(const QString& value)
{
    return u'\'' + value + u'\'';
}

// The entries from `first` to `last`, both included, not yet done. Dates compare as text, which
// DateText orders as the calendar does.
QString openBetween(const QString& first, const QString& last, const QString& notDone)
{
    return QStringLiteral("DAT>=") + quoted(first) + QStringLiteral(" and DAT<=") + quoted(last) + QStringLiteral(" and ")
           + notDone;
}

} // namespace

CurrentTasks currentTasks(CurrentTaskView view, const QDate& today)
{
    using vem::text::dateText;
    const QString t = dateText(today);
    const QString notDone = QStringLiteral("OK<>'true'");
    switch (view) {
    case CurrentTaskView::Today:
    case CurrentTaskView::TodayAsLastRead:
        return {(view == CurrentTaskView::Today ? QStringLiteral("DAT=") : QStringLiteral("\"DAT\"=")) + quoted(t)
                    + QStringLiteral(" and ") + notDone,
                QStringLiteral("Mai napra szóló határidő napló bejegyzések száma"),
                QStringLiteral("Mai napra nincs a határidő naplóba bejegyzett és el nem végzett feladat !!!")};
    case CurrentTaskView::Week:
        // Monday is day 1 and Sunday day 7: on a Sunday the week ends today.
        return {openBetween(t, dateText(today.addDays(7 - today.dayOfWeek())), notDone),
                QStringLiteral("Erre a hétre szóló határidő napló bejegyzések száma"),
                QStringLiteral("Erre a hétre nincs a határidő naplóba bejegyzett és el nem végzett feladat !!!")};
    case CurrentTaskView::Month:
        return {openBetween(t, dateText(today.addDays(today.daysInMonth() - today.day())), notDone),
                QStringLiteral("Erre a hónapra szóló határidő napló bejegyzések száma"),
                QStringLiteral("Erre a hónapra nincs a határidő naplóba bejegyzett és el nem végzett feladat !!!")};
    case CurrentTaskView::Year:
        return {openBetween(t, dateText(today.addDays(today.daysInYear() - today.dayOfYear())), notDone),
                QStringLiteral("Erre az évre szóló határidő napló bejegyzések száma"),
                QStringLiteral("Erre az évre nincs a határidő naplóba bejegyzett és el nem végzett feladat !!!")};
    case CurrentTaskView::Expired:
        // Earlier years' entries stay out: the view starts on 1 January.
        return {openBetween(vem::text::yearStartText(today), t, QStringLiteral("OK <> 'True'")),
                QStringLiteral("Lejárt határidő napló bejegyzések száma"),
                QStringLiteral("Nincs erre az évre bejegyzett, és a mai napig el nem végzett (lejárt) határidő !!!")};
    }
    return {};
}

} // namespace vem::diary
