// Saved table views.
#include "platform/db/saved_views.h"

#include <exception>

namespace vem::db {

SavedTableViews::~SavedTableViews()
{
    try {
        restore();
    } catch (...) {
        // A destructor has no one to tell; the dialogs restore on hiding, where errors are routed.
    }
}

void SavedTableViews::save(const QList<Table*>& tables)
{
    m_saved.clear();
    for (Table* t : tables)
        if (t)
            m_saved.emplace_back(t, t->view());
}

void SavedTableViews::restore()
{
    const auto saved = std::exchange(m_saved, {});
    std::exception_ptr first;
    for (const auto& [table, view] : saved) {
        if (!table)
            continue;
        try {
            table->setView(view);
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

} // namespace vem::db
