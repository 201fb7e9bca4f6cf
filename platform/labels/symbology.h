// The barcode symbologies of the label sheet.
#pragma once

#include <QString>

namespace vem::labels {

enum class Symbology {
    Code39,
    Code39Extended,
    Code93,
    Code128A,       //!< raw code set A, our own encoder
    Code128B,
    Code128C,
    Gs1_128,        //!< raw GS1-128 in code set B, our own encoder
    Ean8,
    Ean13,
    UpcA,
    UpcE,
    Interleaved2of5,
    Codabar,
    Postnet,
    Msi,
};

QString symbologyName(Symbology s);

} // namespace vem::labels
