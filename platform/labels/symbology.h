// The barcode symbologies of the label sheet and the names its barcode type combo shows.
#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace vem::labels {

//! The six symbologies a label can be printed in, in the order of the barcode type combo.
enum class Symbology {
    Codabar,          //!< drawn by zint; start and stop character "A" added around the code
    Code128A,         //!< raw Code 128 in code set A, our own encoder
    Matrix2of5,       //!< 2 of 5 matrix (standard), drawn by zint
    Code39,           //!< drawn by zint
    Gs1_128,          //!< raw GS1-128 (FNC1 first) in code set B, our own encoder
    Interleaved2of5,  //!< drawn by zint; an odd count of digits gets a leading zero
};

//! Every symbology, in the combo's order (Codabar first).
QList<Symbology> allSymbologies();

//! The combo text of a symbology: "Codabar", "Code 128", "Code 2 of 5", "Code 39", "EAN 128",
//! "Interleaved 2 of 5".
QString symbologyName(Symbology s);

//! The combo texts of allSymbologies(), in the same order.
QStringList symbologyNames();

//! The symbology whose combo text is exactly `name` (case and spacing count, no trimming);
//! nullopt for any other text.
std::optional<Symbology> symbologyFromName(const QString& name);

} // namespace vem::labels
