// The product part the stock card and the stock-card listing print: the product's fifteen
// columns under their captions, in six lines, with a rule under them.
#pragma once

#include "platform/report/layout.h"

#include <QList>
#include <QString>

namespace vem::data {

//! What the product part's values are.
enum class ProductValues {
    Labels, //!< labels "QRLabel39" to "QRLabel53" that the caller fills (productPartLabels)
    Fields, //!< fields "QRDBText21" to "QRDBText35" bound to the band's row
};

//! Adds the band `name` of `kind`, 40.2 mm high: the captions "QRLabel27" to "QRLabel38" and
//! "QRLabel54" to "QRLabel56" ("Termék név:" … "Gyártó:") and the values.
vem::report::Band& addProductPart(vem::report::Layout& layout, vem::report::BandKind kind, const QString& name,
                                  ProductValues values);

//! A value label of the label form, the product column it shows, and whether that column is
//! shown as a whole number.
struct ProductPartLabel {
    QString label;
    QString column;
    bool whole = false;
};
const QList<ProductPartLabel>& productPartLabels();

} // namespace vem::data
