// The barcode symbologies of the label sheet and the names its barcode type combo shows.
#include "platform/labels/symbology.h"

#include <QStringList>

namespace vem::labels {

// Both symbologyNames and symbologyFromName walk this list, so a symbology left out of it has no
// combo entry and cannot be read back from its name.
QList<Symbology> allSymbologies()
{
    return {Symbology::Codabar, Symbology::Code128A, Symbology::Matrix2of5,
            Symbology::Code39,  Symbology::Gs1_128,  Symbology::Interleaved2of5};
}

QString symbologyName(Symbology s)
{
    switch (s) {
    case Symbology::Codabar: return QStringLiteral("Codabar");
    case Symbology::Code128A: return QStringLiteral("Code 128");
    case Symbology::Matrix2of5: return QStringLiteral("Code 2 of 5");
    case Symbology::Code39: return QStringLiteral("Code 39");
    // GS1-128 is shown and matched as "EAN 128"; symbologyFromName does not take "GS1-128".
    case Symbology::Gs1_128: return QStringLiteral("EAN 128");
    case Symbology::Interleaved2of5: return QStringLiteral("Interleaved 2 of 5");
    }
    // Reached only for a value outside the enumerators; the empty name matches no combo text.
    return {};
}

QStringList symbologyNames()
{
    QStringList names;
    for (Symbology s : allSymbologies())
        names << symbologyName(s);
    return names;
}

// A linear search with exact string equality.
std::optional<Symbology> symbologyFromName(const QString& name)
{
    for (Symbology s : allSymbologies()) {
        if (symbologyName(s) == name)
            return s;
    }
    return std::nullopt;
}

} // namespace vem::labels
