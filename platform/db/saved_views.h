// The views of some shared table objects as a dialog found them, put back when it is done with
// them, whichever way that is.
#pragma once

#include "platform/db/table.h"

#include <QList>
#include <QPointer>
#include <utility>
#include <vector>

namespace vem::db {

//! Holds the whole view (order, filter, link) of each table given to save(), and puts each back
//! with one setView() in the order given: a table that follows another through a link goes
//! first (the products before the movement tables), so no putting back makes it follow again.
//! A guard left armed puts the views back when it is destroyed.
class SavedTableViews {
public:
    SavedTableViews() = default;
    explicit SavedTableViews(const QList<Table*>& tables) { save(tables); }
    ~SavedTableViews();
    SavedTableViews(const SavedTableViews&) = delete;
    SavedTableViews& operator=(const SavedTableViews&) = delete;

    //! Saves the views of `tables` now (null entries skipped), replacing what was saved.
    void save(const QList<Table*>& tables);
    //! Views saved and not yet put back.
    bool armed() const { return !m_saved.empty(); }
    //! Puts every saved view back and forgets them. Each table is put back even when another
    //! fails; the first error is thrown once all are through. A table destroyed meanwhile is
    //! passed over.
    void restore();

private:
    std::vector<std::pair<QPointer<Table>, TableView>> m_saved;
};

} // namespace vem::db
