// A caption and the data field beside it, each at a place and under a name of its own, as the
// warehouse inventory lists lay out their product blocks (addCaptionedFields in
// product_list_report.h flows them in rows and numbers them instead).
#pragma once

#include "platform/report/layout.h"

namespace vem::reports {

struct PlacedField {
    const char16_t* captionName = nullptr; //!< null: no cell here
    const char16_t* caption = nullptr;
    double left = 0;
    const char16_t* fieldName = nullptr;
    const char16_t* field = nullptr; //!< the column
    double fieldLeft = 0;
    double fieldWidth = 0;
};

//! Adds the caption (as wide as its text) and the field at `top` of `band`; the field is
//! `height` high, 0 for its text's line.
void addPlacedField(vem::report::Band& band, const PlacedField& cell, double top, const vem::report::TextStyle& caption,
                       const vem::report::TextStyle& value, double height = 0);

} // namespace vem::reports
