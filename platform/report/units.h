// Units of report layouts: everything is kept in millimetres; layouts given in 96-dpi pixels are
// converted when they are built.
#pragma once

namespace vem::report {

constexpr double mmPerInch = 25.4;
//! Millimetres of a length given in pixels of a 96-dpi layout.
constexpr double pxToMm(double px) { return px * mmPerInch / 96.0; }
//! Millimetres of a length given in points (font sizes).
constexpr double ptToMm(double pt) { return pt * mmPerInch / 72.0; }

//! The unit in which a layout's positions and sizes are written.
enum class Unit {
    Millimetre,
    Pixel96, //!< pixels of a 96-dpi layout
};

//! Millimetres per unit.
constexpr double mmPer(Unit unit) { return unit == Unit::Pixel96 ? mmPerInch / 96.0 : 1.0; }

//! The resolution at which text is measured and laid out, whatever device it is drawn on.
constexpr double layoutDpi = 1200.0;

} // namespace vem::report
