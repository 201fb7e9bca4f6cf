// The field captions each filter builder offers, in the order its field lists show them, with
// the columns they stand for.
#pragma once

#include "overviews/filter_lines.h"

namespace vem::overviews {

//! The product builder's 53 captions; the 30 FLOAT columns are bare.
const QList<FilterField>& productFilterFields();
//! The supplier builder's 18 captions, all quoted.
const QList<FilterField>& supplierFilterFields();
//! The manufacturer builder's 15 captions, all quoted.
const QList<FilterField>& manufacturerFilterFields();
//! The address-book builder's 13 captions, all quoted.
const QList<FilterField>& addressFilterFields();

} // namespace vem::overviews
