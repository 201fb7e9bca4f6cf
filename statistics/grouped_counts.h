// The dialogs that list grouped counts: the values that a code table stores more than once.
#pragma once

#include "statistics/grouped_count_dialog.h"

namespace vem::statistics {

enum class GroupedCount { PriceTypes, ProductTypes, ProductGroups, WarehouseTypes };

const GroupedCountParams& groupedCountParams(GroupedCount count);

//! Price types stored more than once.
class TForm135 : public GroupedCountDialog {
    Q_OBJECT
public:
    explicit TForm135(QWidget* parent = nullptr);
};

//! Product types stored more than once.
class TForm136 : public GroupedCountDialog {
    Q_OBJECT
public:
    explicit TForm136(QWidget* parent = nullptr);
};

//! Product groups stored more than once.
class TForm137 : public GroupedCountDialog {
    Q_OBJECT
public:
    explicit TForm137(QWidget* parent = nullptr);
};

//! Warehouse types stored more than once.
class TForm138 : public GroupedCountDialog {
    Q_OBJECT
public:
    explicit TForm138(QWidget* parent = nullptr);
};

} // namespace vem::statistics
