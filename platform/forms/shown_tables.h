// Which table objects the shown data-aware controls show, so that a table that none shows any
// more (its dialogs closed) gives its rows back.
#pragma once

#include <QtGlobal>

namespace vem::db {
class Table;
}

namespace vem::forms {

//! Counts, for each table object, the shown controls that follow it (FieldLink). A table whose
//! count falls to none gives its rows back (Table::releaseRows) after releaseDelayMs(), unless
//! a control shows it again meanwhile or it is the master of a table a control shows: a dialog
//! closed and the next one opened on the same table read nothing again. A table whose rows are
//! all read and hold less than keptBelowBytes() keeps them (a code table: giving back so little
//! saves nothing, and its rows stay as last read); a read still in progress is always given up.
//! A table in the middle of a step then (a long read, an edit, a unit of work, a loop with the
//! controls disabled) gives them back once the step is over, unless it is shown again first.
//! Tables only code reads keep their rows.
class ShownTables {
public:
    static void shown(vem::db::Table* table);
    static void hidden(vem::db::Table* table);
    //! The shown controls that follow `table` now.
    static int count(const vem::db::Table* table);
    //! How long a table shown by no control waits before it gives its rows back (ms).
    static int releaseDelayMs();
    static void setReleaseDelayMs(int ms);
    //! Rows held below this many bytes stay when no control shows them.
    static qsizetype keptBelowBytes();
    static void setKeptBelowBytes(qsizetype bytes);

private:
    //! Gives the rows of `table` back when no control shows it or a table linked to it.
    static void release(vem::db::Table* table);
    //! Waits releaseDelayMs() and releases `table`, unless it was shown meanwhile.
    static void releaseLater(vem::db::Table* table);
};

} // namespace vem::forms
