// A table's bound controls held quiet for a scope.
#pragma once

#include "platform/db/table.h"

#include <QPointer>

namespace vem::db {

//! Table::disableControls() until the scope ends, however it ends: the view and state changes
//! meanwhile reach the bound controls once, at the end, instead of one by one.
class ControlsDisabled {
public:
    explicit ControlsDisabled(Table* table) : m_table(table)
    {
        if (m_table)
            m_table->disableControls();
    }
    ~ControlsDisabled()
    {
        if (m_table)
            m_table->enableControls();
    }
    ControlsDisabled(const ControlsDisabled&) = delete;
    ControlsDisabled& operator=(const ControlsDisabled&) = delete;

private:
    QPointer<Table> m_table;
};

} // namespace vem::db
