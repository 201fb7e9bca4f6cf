// The fields of the manufacturer, supplier and address tables as their dialogs show them: the
// column, its caption and the record dialogs' control. The maintenance dialogs and the views show
// a partner alike from this one list.
#pragma once

#include <QList>

namespace vem::data {

enum class Partner { Manufacturers, Suppliers, Addresses };

//! One shown column of a partner table.
struct PartnerColumn {
    const char* column;        //!< "GYART"
    const char* caption;       //!< "Név"
    const char* recordControl; //!< the record dialogs' control, "DBEdit1"
};

//! A partner table's shown columns in dialog order, the name first.
const QList<PartnerColumn>& partnerColumns(Partner partner);

} // namespace vem::data
