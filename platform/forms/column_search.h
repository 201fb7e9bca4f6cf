// Search edits that move a table object's cursor as the user types, and the radio buttons that
// choose which column a dialog searches.
#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace vem::db {
class Table;
}

namespace vem::forms {

//! How a search text moves the table's cursor.
enum class SearchMode {
    //! To the first row, in the table's current order, whose column begins with the text.
    BeginsWith,
    //! To the first row at or after the text in the column's order; the table is ordered by
    //! the column first when it is not. An empty text goes to the first row, a text after the
    //! last row to the last row.
    Nearest,
};

//! IncrementalSearch: moves `table` for `text` typed for `field`. True when a row was found;
//! not found leaves the cursor where it was (Nearest finds a row whenever the view has one).
//! `cs` counts in BeginsWith only; folding knows the Hungarian accented capitals. A DbError is
//! shown as "Hiba történt !!!" under `errorCaption` and counts as not found; other errors
//! propagate.
bool IncrementalSearch(vem::db::Table& table, const QString& field, const QString& text, SearchMode mode,
                       Qt::CaseSensitivity cs, const QString& errorCaption);

//! Paints a column of the dialog's grid (0-based) in a colour.
using TintGridColumn = std::function<void(int gridColumn, const QColor& color)>;

//! One searchable column of a dialog with one search edit per column; radio and edit required.
struct SearchColumn {
    QRadioButton* radio = nullptr;
    QLineEdit* edit = nullptr;
    QString field;
    int gridColumn = -1; //!< -1: the grid does not show it
};

//! The search of a dialog with one edit per column and radio buttons that choose the column
//! (SelectSearchColumn, IncrementalSearch). Works on no table until setTable() (dialogs bind
//! to table objects after construction) and does nothing on its own at construction.
class ColumnSearch : public QObject {
    Q_OBJECT
public:
    ColumnSearch(QList<SearchColumn> columns, QString errorCaption, QObject* parent = nullptr);

    void setTable(vem::db::Table* table) { m_table = table; }
    vem::db::Table* table() const { return m_table; }
    //! BeginsWith and case-sensitive unless set.
    void setMode(SearchMode mode, Qt::CaseSensitivity cs = Qt::CaseSensitive);
    void setTintGridColumn(TintGridColumn tint) { m_tint = std::move(tint); }
    //! Off (the default): every edit searches its own column, checked or not, in the table's
    //! current order. On: an edit whose radio button is not checked does not search.
    void setCheckedOnly(bool on) { m_checkedOnly = on; }
    //! On (the default): choosing a column reads the table again. Off: it only orders the rows
    //! the table holds (the entry dialogs' product picker, which re-reads on its show only).
    void setRereadOnSelect(bool on) { m_reread = on; }
    //! On (the default): choosing a column goes to the table's first row. Off: the row stays
    //! current in the new order (the entry dialogs' product picker, whose reset goes to the first
    //! row itself).
    void setFirstRowOnSelect(bool on) { m_firstRow = on; }

    const QList<SearchColumn>& columns() const { return m_columns; }
    //! The column whose radio button is checked; -1 for none.
    int checkedIndex() const;

    //! SelectSearchColumn, which also runs when a radio button becomes checked (click, key or
    //! code; checking the checked one again does nothing): checks the radio button; tints the
    //! chosen edit with the tooltip background and the others with the window colour, tints
    //! the grid columns likewise; empties every edit without searching; enables the chosen
    //! edit only; orders the table by the column, re-reads it and goes to its first row (each
    //! unless switched off).
    //! Errors propagate (from a radio button they are routed with the button as sender).
    void selectSearchColumn(int index);
    //! Enables or disables every radio button and edit (a held row disables the search).
    void setControlsEnabled(bool on);

private:
    void apply(int index);
    void search(int index, const QString& text);

    QList<SearchColumn> m_columns;
    QString m_errorCaption;
    vem::db::Table* m_table = nullptr;
    SearchMode m_mode = SearchMode::BeginsWith;
    Qt::CaseSensitivity m_cs = Qt::CaseSensitive;
    TintGridColumn m_tint;
    bool m_checkedOnly = false;
    bool m_reread = true;
    bool m_firstRow = true;
    bool m_quiet = false; // set while this object changes the radio buttons and edits itself
};

//! One column of a search with a single edit.
struct SwitchedColumn {
    QRadioButton* radio = nullptr; //!< null: the search's only column, always chosen
    QString field;
    QString labelText;
    int maxLength = 32767;
};

//! The search of a dialog with one edit whose label, length and column radio buttons switch
//! (settlements: "Település" / "Irányító szám"), or with one fixed column (radio null).
//! Every change of the edit's text, typed or set, searches the chosen column.
class SwitchedColumnSearch : public QObject {
    Q_OBJECT
public:
    SwitchedColumnSearch(QLineEdit* edit, QLabel* label, QList<SwitchedColumn> columns, QString errorCaption,
                         QObject* parent = nullptr);

    void setTable(vem::db::Table* table) { m_table = table; }
    vem::db::Table* table() const { return m_table; }
    void setMode(SearchMode mode, Qt::CaseSensitivity cs = Qt::CaseSensitive);

    //! The chosen column: the one whose radio button is checked (or without a radio button);
    //! -1 for none.
    int checkedIndex() const;
    //! The column choice, which also runs when a radio button becomes checked: checks the
    //! radio button; orders the table by the column and re-reads it; empties the edit (which
    //! searches, so a non-empty edit goes to the first row, an empty one leaves the cursor);
    //! then sets the label's text and the edit's maximum length. Errors propagate.
    void selectSearchColumn(int index);

private:
    void apply(int index);

    QLineEdit* m_edit;
    QLabel* m_label;
    QList<SwitchedColumn> m_columns;
    QString m_errorCaption;
    vem::db::Table* m_table = nullptr;
    SearchMode m_mode = SearchMode::BeginsWith;
    Qt::CaseSensitivity m_cs = Qt::CaseSensitive;
    bool m_quiet = false;
};

} // namespace vem::forms
