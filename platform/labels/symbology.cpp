// Symbology names.
#include "platform/labels/symbology.h"

namespace vem::labels {

QString symbologyName(Symbology s)
{
    switch (s) {
    case Symbology::Code39: return QStringLiteral("Code 39");
    case Symbology::Code39Extended: return QStringLiteral("Code 39 Extended");
    case Symbology::Code93: return QStringLiteral("Code 93");
    case Symbology::Code128A: return QStringLiteral("Code 128 A");
    case Symbology::Code128B: return QStringLiteral("Code 128 B");
    case Symbology::Code128C: return QStringLiteral("Code 128 C");
    case Symbology::Gs1_128: return QStringLiteral("GS1-128");
    case Symbology::Ean8: return QStringLiteral("EAN-8");
    case Symbology::Ean13: return QStringLiteral("EAN-13");
    case Symbology::UpcA: return QStringLiteral("UPC-A");
    case Symbology::UpcE: return QStringLiteral("UPC-E");
    case Symbology::Interleaved2of5: return QStringLiteral("Interleaved 2 of 5");
    case Symbology::Codabar: return QStringLiteral("Codabar");
    case Symbology::Postnet: return QStringLiteral("Postnet");
    case Symbology::Msi: return QStringLiteral("MSI");
    }
    return {};
}

} // namespace vem::labels
