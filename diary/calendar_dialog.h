// TForm106: the diary's calendar. The user picks a day and sees its entries, its name day and
// the chosen entry's description; adds, changes and deletes entries and marks them done. While
// it is open the shared diary shows the chosen day only; both tables' views go back on closing.
#pragma once

#include "data/module/record_store.h"
#include "platform/forms/table_views_guard.h"
#include "platform/ui/form_dialog.h"
#include "platform/ui/form_registry.h"

#include <QString>

class QCalendarWidget;
class QFrame;
class QLabel;
class QPushButton;

namespace vem::db {
class Table;
}

namespace vem::forms {
class DbGrid;
class DbMemo;
}

namespace vem::diary {

//! Told when the chosen day has no entry to act on (caption "Figyelem:").
inline const QString noEntryOnDayText =
    QStringLiteral("Eljárás nem hajtható végre (nincs bejegyzés az aktuális napra) !!!");

class TForm106 : public vem::ui::FormDialog, public vem::ui::Bindable {
    Q_OBJECT
public:
    explicit TForm106(QWidget* parent = nullptr);
    void bind() override;

    //! Re-reads the diary, saves both tables' views, shows today with its name day and entries.
    void FormShow() override;
    //! The day chosen in the calendar: its label, its name day, the diary re-read and filtered to it.
    void Hiv();
    void BitBtn1Click(); // Új tétel
    //! Módosítás, Törlés: the entry the user saw when the click began (see m_seen), re-read; one
    //! gone meanwhile is refused (entryGoneText), no dialog opened.
    void BitBtn2Click();
    void BitBtn3Click();
    //! Marks the entry under the cursor done: the one the user saw, refused when it is gone.
    void BitBtn5Click();
    void BitBtn4Click() { close(); }

    //! The date text of the day the diary shows.
    const QString& chosenDay() const { return m_day; }

    QFrame* Panel1;
    QCalendarWidget* MonthCalendar1;
    QLabel* Label1;
    QLabel* Label2; // the chosen day
    QLabel* Label3;
    QLabel* Label5; // the name
    QLabel* Label4;
    QLabel* Label7; // its meaning
    vem::forms::DbGrid* DBGrid1;
    QLabel* Label6;
    vem::forms::DbMemo* DBMemo1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QPushButton* BitBtn5;
    QPushButton* BitBtn4;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    vem::db::Table& diary() const;
    void showDay(const QDate& day);
    void lookUpNameDay();
    //! Re-reads the diary; false (told) when the day has no entry.
    bool dayHasEntries();
    //! The entry the user saw when the step began, re-read: true when it is still current; a
    //! day without entries, or the entry gone, is told and gives false.
    bool seenEntryStays();

    vem::db::Table* m_diary = nullptr;
    vem::db::Table* m_names = nullptr;
    vem::forms::TableViewsGuard m_views{this};
    QString m_day;
    // Leaving the calendar re-reads the day before the click that left it reaches its button:
    // the entry seen before that re-read is the one the button acts on.
    vem::data::SeenRow m_seen;
};

} // namespace vem::diary
