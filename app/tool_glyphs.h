// The pictures on the main window's speed buttons, drawn in code.
#pragma once

#include <QIcon>

namespace vem::app {

enum class ToolGlyph {
    None,
    WarehouseChoice,
    Receipt,
    Issue,
    Transfer,
    Reversal,
    MasterData,
    SearchManufacturer,
    SearchSupplier,
    SearchProduct,
    OverviewManufacturer,
    OverviewSupplier,
    OverviewProduct,
    OverviewWarehouse,
    Movements,
    StockCard,
    InventoryProduct,
    InventoryWarehouse,
    ProductFilter,
    BarcodeSeries,
    BarcodeProduct,
    Diary,
    CurrentTasks,
    Help,
    About,
    Exit,
};

//! A 16 x 16 icon (with a 32 x 32 version for high-density screens); empty for None.
QIcon toolGlyph(ToolGlyph glyph);

} // namespace vem::app
