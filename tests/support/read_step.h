// Tests of rows read as they are needed: a small reading step for the test's life.
#pragma once

#include "platform/db/table.h"

namespace vem::test {

//! Table objects take `rows` rows at the start of a read and at each step while it lives.
class ReadStep {
public:
    explicit ReadStep(int rows) : m_before(vem::db::Table::readStep()) { vem::db::Table::setReadStep(rows); }
    ~ReadStep() { vem::db::Table::setReadStep(m_before); }
    ReadStep(const ReadStep&) = delete;
    ReadStep& operator=(const ReadStep&) = delete;

private:
    int m_before;
};

} // namespace vem::test
