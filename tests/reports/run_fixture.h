// What the tests of work-table runs share: keys handed to WorkTableRun::begin in turn, and a run
// row added through the table object.
#pragma once

#include "data/worktables/work_table_run.h"
#include "platform/db/table.h"

#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>

namespace vem::test {

//! Keys tried in turn by begin(); past the list, the last again.
inline std::function<qint64()> runKeys(std::initializer_list<qint64> list)
{
    auto left = std::make_shared<std::deque<qint64>>(list);
    return [left] {
        const qint64 k = left->front();
        if (left->size() > 1)
            left->pop_front();
        return k;
    };
}

//! A run row of product `name`, posted.
inline void addRunRow(vem::data::WorkTableRun& run, const QString& name)
{
    run.append();
    run.table().setValue(u"MEGN", name);
    run.table().post();
}

} // namespace vem::test
