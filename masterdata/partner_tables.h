// The manufacturer and supplier dialogs: the add, modify, delete and one-value dialogs of the two
// partner tables, each a partner dialog base with the table's fields and its own parameters.
#pragma once

#include "data/layout/partner_fields.h"
#include "masterdata/partner_add_dialog.h"
#include "masterdata/partner_record_dialog.h"
#include "masterdata/partner_value_dialog.h"

namespace vem::masterdata {

using vem::data::Partner;

//! A partner table's fields (the shown columns with the add dialog's inputs) and texts.
const PartnerTable& partnerTable(Partner partner);

//! TForm9: adding a manufacturer.
class TForm9 : public PartnerAddDialog {
    Q_OBJECT
public:
    explicit TForm9(QWidget* parent = nullptr);
};

//! TForm11: changing a manufacturer's data; "N" renames it.
class TForm11 : public PartnerRecordDialog {
    Q_OBJECT
public:
    explicit TForm11(QWidget* parent = nullptr);
};

//! TForm10: deleting a manufacturer.
class TForm10 : public PartnerRecordDialog {
    Q_OBJECT
public:
    explicit TForm10(QWidget* parent = nullptr);
};

//! TForm12: renaming the current manufacturer.
class TForm12 : public PartnerValueDialog {
    Q_OBJECT
public:
    explicit TForm12(QWidget* parent = nullptr);
};

//! TForm13: adding a supplier.
class TForm13 : public PartnerAddDialog {
    Q_OBJECT
public:
    explicit TForm13(QWidget* parent = nullptr);
};

//! TForm15: changing a supplier's data; "N", "A" and "B" change its name, tax number and bank
//! account.
class TForm15 : public PartnerRecordDialog {
    Q_OBJECT
public:
    explicit TForm15(QWidget* parent = nullptr);
};

//! TForm14: deleting a supplier.
class TForm14 : public PartnerRecordDialog {
    Q_OBJECT
public:
    explicit TForm14(QWidget* parent = nullptr);
};

//! TForm16: renaming the current supplier.
class TForm16 : public PartnerValueDialog {
    Q_OBJECT
public:
    explicit TForm16(QWidget* parent = nullptr);
};

//! TForm17: changing the current supplier's tax number.
class TForm17 : public PartnerValueDialog {
    Q_OBJECT
public:
    explicit TForm17(QWidget* parent = nullptr);
};

//! TForm18: changing the current supplier's bank account number.
class TForm18 : public PartnerValueDialog {
    Q_OBJECT
public:
    explicit TForm18(QWidget* parent = nullptr);
};

} // namespace vem::masterdata
