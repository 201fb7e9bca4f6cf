// The manufacturer, supplier and address dialogs: the add, modify, delete and one-value dialogs of
// the three partner tables, each a partner dialog base with the table's fields and its own
// parameters.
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

//! TForm114: adding an address; "K" maintains the address types, "Alaphelyzet" reads the table
//! again and empties the inputs.
class TForm114 : public PartnerAddDialog {
    Q_OBJECT
public:
    explicit TForm114(QWidget* parent = nullptr);
};

//! TForm115: changing an address's data; "N" renames it, "K" maintains the address types.
class TForm115 : public PartnerRecordDialog {
    Q_OBJECT
public:
    explicit TForm115(QWidget* parent = nullptr);
};

//! TForm116: deleting an address. While it shows, the data module writes its count after every
//! post and deletion of an address.
class TForm116 : public PartnerRecordDialog {
    Q_OBJECT
public:
    explicit TForm116(QWidget* parent = nullptr);
};

//! TForm118: renaming the current address; the new name is kept as the one to go back to.
class TForm118 : public PartnerValueDialog {
    Q_OBJECT
public:
    explicit TForm118(QWidget* parent = nullptr);
};

} // namespace vem::masterdata
