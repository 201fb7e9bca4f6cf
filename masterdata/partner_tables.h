// The manufacturer dialogs: the add, modify, delete and rename dialogs of the manufacturer table,
// each a partner dialog base with the table's fields and its own parameters.
#pragma once

#include "masterdata/partner_add_dialog.h"
#include "masterdata/partner_record_dialog.h"
#include "masterdata/partner_value_dialog.h"

namespace vem::masterdata {

enum class Partner { Manufacturers };

//! A partner table's fields and texts.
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

} // namespace vem::masterdata
