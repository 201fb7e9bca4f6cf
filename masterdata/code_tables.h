// The seven code-table dialogs: price types, product types, product groups, warehouse types,
// settlements, countries and address types, each the shared code-table dialog with its own
// parameters.
#pragma once

#include "masterdata/code_table_dialog.h"

namespace vem::masterdata {

enum class CodeTable { PriceTypes, ProductTypes, ProductGroups, WarehouseTypes, Settlements, Countries, AddressTypes };

//! The parameters of one code table's dialog.
const CodeTableParams& codeTableParams(CodeTable table);

class TForm3 : public CodeTableDialog {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);
};

class TForm4 : public CodeTableDialog {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);
};

class TForm5 : public CodeTableDialog {
    Q_OBJECT
public:
    explicit TForm5(QWidget* parent = nullptr);
};

class TForm6 : public CodeTableDialog {
    Q_OBJECT
public:
    explicit TForm6(QWidget* parent = nullptr);
};

class TForm7 : public CodeTableDialog {
    Q_OBJECT
public:
    explicit TForm7(QWidget* parent = nullptr);
};

class TForm8 : public CodeTableDialog {
    Q_OBJECT
public:
    explicit TForm8(QWidget* parent = nullptr);
};

//! The address types; opened by the "K" buttons of the address dialogs. Its count is the data
//! module's alone, written after every post of a type.
class TForm117 : public CodeTableDialog {
    Q_OBJECT
public:
    explicit TForm117(QWidget* parent = nullptr);
};

} // namespace vem::masterdata
