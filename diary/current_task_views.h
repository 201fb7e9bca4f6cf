// The current-task views of the deadline diary: which open entries each view shows, under which
// title, and what it says when none is due, as a pure function of the view and today's date.
#pragma once

#include <QDate>
#include <QString>

namespace vem::diary {

enum class CurrentTaskView {
    Today,           //!< "Ma"
    TodayAsLastRead, //!< the tool button: today's entries on the rows as last read
    Week,            //!< "Héten": today to the coming Sunday
    Month,           //!< "Hónapban": today to the month's last day
    Year,            //!< "Évben": today to 31 December
    Expired,         //!< "Lejárt": 1 January of this year to today
};

//! What a view sets on the diary and shows.
struct CurrentTasks {
    QString filter;       //!< the diary's filter text, dates as DateText
    QString title;        //!< TForm110's Label1
    QString emptyMessage; //!< shown under "Figyelem:" when no entry passes
};

//! The view's filter, title and empty message on `today`.
CurrentTasks currentTasks(CurrentTaskView view, const QDate& today);

} // namespace vem::diary
