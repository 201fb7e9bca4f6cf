// The distribution dialogs: how the values of one column of the manufacturers, suppliers or
// products are spread, each value's count and, on a double click, its share in the whole.
#pragma once

#include "statistics/distribution_dialog.h"

namespace vem::statistics {

enum class Distribution {
    ManufacturerCountries,
    ManufacturerSettlements,
    SupplierCountries,
    SupplierSettlements,
    ProductTypes,
    ProductUnits,
    ProductPriceTypes,
    ProductManufacturers,
    ActiveProducts,
    NewProducts,
    ProductColours,
};

const DistributionParams& distributionParams(Distribution distribution);

//! Manufacturers by country.
class TForm139 : public DistributionDialog {
    Q_OBJECT
public:
    explicit TForm139(QWidget* parent = nullptr);
};

//! Manufacturers by settlement.
class TForm141 : public DistributionDialog {
    Q_OBJECT
public:
    explicit TForm141(QWidget* parent = nullptr);
};

//! Suppliers by country.
class TForm142 : public DistributionDialog {
    Q_OBJECT
public:
    explicit TForm142(QWidget* parent = nullptr);
};

//! Suppliers by settlement.
class TForm143 : public DistributionDialog {
    Q_OBJECT
public:
    explicit TForm143(QWidget* parent = nullptr);
};

//! Products by type.
class TForm144 : public DistributionDialog {
    Q_OBJECT
public:
    explicit TForm144(QWidget* parent = nullptr);
};

//! Products by unit of quantity.
class TForm145 : public DistributionDialog {
    Q_OBJECT
public:
    explicit TForm145(QWidget* parent = nullptr);
};

//! Products by price type.
class TForm146 : public DistributionDialog {
    Q_OBJECT
public:
    explicit TForm146(QWidget* parent = nullptr);
};

//! Products by manufacturer.
class TForm147 : public DistributionDialog {
    Q_OBJECT
public:
    explicit TForm147(QWidget* parent = nullptr);
};

//! Products by their active flag.
class TForm148 : public DistributionDialog {
    Q_OBJECT
public:
    explicit TForm148(QWidget* parent = nullptr);
};

//! Products by their new flag.
class TForm149 : public DistributionDialog {
    Q_OBJECT
public:
    explicit TForm149(QWidget* parent = nullptr);
};

//! Products by colour.
class TForm150 : public DistributionDialog {
    Q_OBJECT
public:
    explicit TForm150(QWidget* parent = nullptr);
};

} // namespace vem::statistics
