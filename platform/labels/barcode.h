// Barcodes as resolution-independent drawings: bars and human-readable texts in module units.
#pragma once

#include "platform/labels/symbology.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace vem::labels {

//! What to draw: the code as stored and how.
struct BarcodeSpec {
    Symbology symbology = Symbology::Codabar;
    //! The code as stored. Start and stop characters are the renderer's business: Codabar's "A"
    //! and Code 39's "*" are added here, never by the caller, and never printed as text.
    QString data;
    //! Human-readable text under the bars.
    bool showText = true;
    //! The symbology's optional check character (Codabar, Code 39, both 2 of 5 codes). Off
    //! means the code is drawn as stored. Code 128's modulo-103 check is always part of it.
    bool addCheckDigit = false;
    //! Height of the bars in modules (narrow-bar widths).
    double barHeight = 50.0;
    //! Code 39's wide elements three modules wide, the widest the symbology allows, instead of
    //! two: for output whose edges fall between the reader's dots (a PDF file rasterised at any
    //! resolution), where two to one no longer reads on small modules. Codabar's are always three.
    bool widestRatio = false;
};

//! A drawn barcode. The unit is one module: the narrowest bar is 1 wide; the bars stand from
//! y = 0 to barHeight and the texts lie below them. The caller scales the whole into the rectangle
//! it prints in, so nothing here depends on a resolution.
struct BarcodeDrawing {
    //! One line of human-readable text.
    struct Text {
        QRectF box;             //!< where the line stands; the text is centred horizontally in it
        QString text;           //!< what is printed: the code without start and stop characters
        double fontHeight = 0;  //!< the em height of the font, in the same units
    };
    QList<QRectF> bars;         //!< the dark bars, left to right
    QList<Text> texts;          //!< empty when the text is switched off
    QSizeF size;                //!< the whole drawing, x from 0 to size.width()
    QString error;              //!< why nothing was drawn (the encoder's own text); empty when ok

    //! True when there are bars to print and no error.
    bool ok() const { return error.isEmpty() && !bars.isEmpty(); }
};

//! Draws `spec`: Codabar, Code 39 and both 2 of 5 codes through libzint's vector output, Code 128
//! set A and GS1-128 through our own encoder (code128.h). A code that the symbology cannot encode
//! (a wrong character, a wrong length, empty data) gives a drawing with no bars and the error text.
//! libzint takes Code 39's lower-case letters as capitals, and the text shows them so. Codabar's
//! wide elements are three modules wide, Code 39's with widestRatio.
BarcodeDrawing renderBarcode(const BarcodeSpec& spec);

//! The light margin a reader needs at each side of the bars, in modules: the symbology
//! standards' least for Code 39 and Code 128, and enough for the others.
constexpr double quietZoneModules = 10.0;

//! The width of a module (in the unit of `width`) at which `drawing` fits into `width` with a
//! quiet zone at each side: `preferred` when it fits (and is positive), else the widest that
//! fits; 0 when that would be narrower than `minimum`, or the drawing has no bars.
double fittedModuleWidth(const BarcodeDrawing& drawing, double width, double preferred, double minimum);

//! Millimetres in one dot of a printer of `dpi` dots to the inch.
constexpr double dotWidth(double dpi) { return 25.4 / dpi; }

//! The module, in whole dots of a `dpi` printer, at which `drawing` fits into `width` mm with a
//! quiet zone at each side wherever that width lies on the printer's dots (one dot is kept back
//! for ends that fall between dots): the whole dots nearest `preferred` mm (at least one), fewer
//! when they do not fit; the most that fit when `preferred` is 0. 0 when that is fewer than
//! `leastDots`, or the drawing has no bars.
int fittedModuleDots(const BarcodeDrawing& drawing, double width, double dpi, double preferred, int leastDots);

//! True when `drawing` (renderBarcode of `data` in `symbology`) has bars that read back as `data`
//! itself: not for a drawing with an error, nor for Code 39 with lower-case letters (drawn as
//! capitals) or Interleaved 2 of 5 with an odd count of digits (drawn with a leading zero).
bool drawnAsStored(Symbology symbology, const QString& data, const BarcodeDrawing& drawing);

} // namespace vem::labels
