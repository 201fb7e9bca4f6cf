// The columns of the movement grid that the movement lists show, and the orders they offer.
#pragma once

#include "platform/forms/grid_model.h"

#include <QList>
#include <QString>
#include <optional>

namespace vem::data {

//! The sixteen columns of a warehouse's movement rows, in order: field, title, width, the
//! centred ones centred, tinted as the figures are (stock, prices, dates).
QList<vem::forms::GridColumn> movementGridColumns();

//! One entry of the movement lists' order box and the index order it gives the movement table.
struct MovementListOrderEntry {
    QString caption;
    QString indexFieldNames;
};

//! The eight entries, "Tétel szám" first.
const QList<MovementListOrderEntry>& MovementListOrder();

//! The entry whose caption equals `caption` exactly; none for any other text.
std::optional<MovementListOrderEntry> movementListOrderOf(const QString& caption);

//! The filter text that lets through the movement rows of the product named `name`, letter for
//! letter: the name is a quoted literal, never a pattern.
QString ProductMovementFilter(const QString& name);

} // namespace vem::data
