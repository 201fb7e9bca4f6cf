// The four filter builders: products (TForm105, five rows), suppliers (TForm103), manufacturers
// (TForm104) and the address book (TForm124), three rows each.
#pragma once

#include "overviews/filter_builder.h"

namespace vem::overviews {

class TForm105 : public FilterBuilder {
    Q_OBJECT
public:
    explicit TForm105(QWidget* parent = nullptr);
    void BuildProductFilterLines() { BuildFilterExpression(); }
};

class TForm103 : public FilterBuilder {
    Q_OBJECT
public:
    explicit TForm103(QWidget* parent = nullptr);
};

class TForm104 : public FilterBuilder {
    Q_OBJECT
public:
    explicit TForm104(QWidget* parent = nullptr);
};

class TForm124 : public FilterBuilder {
    Q_OBJECT
public:
    explicit TForm124(QWidget* parent = nullptr);
};

} // namespace vem::overviews
