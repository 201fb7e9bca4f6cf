// TQuickReport159: the issues per job number, one line per job number and product of a run of
// Kiv_ossz, in the order the table object shows them.
#pragma once

#include "platform/report/layout.h"

#include <QObject>

namespace vem::db {
class Table;
}

namespace vem::reports {

//! The layout, created once; its detail band holds the rows of its last filling.
class TQuickReport159 : public QObject {
    Q_OBJECT
public:
    explicit TQuickReport159(QObject* parent = nullptr);

    vem::report::Layout& layout() { return m_layout; }
    const vem::report::Layout& layout() const { return m_layout; }

    //! Binds the detail band to the rows `workTable` shows now (taken when the preview opens).
    void setRows(vem::db::Table& workTable);

private:
    vem::report::Layout m_layout;
};

} // namespace vem::reports
