// The elements of a band: texts (label, data field, memo, system data), image, line, frame and
// barcode. Every element has a name by which callers fill it and tests find it.
#pragma once

#include "platform/labels/symbology.h"
#include "platform/report/text_style.h"

#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QString>

namespace vem::report {

enum class ElementKind {
    Label,      //!< a fixed text, filled by name
    DataField,  //!< the text of a column of the band's row
    Memo,       //!< several lines, word-wrapped in its box; fixed or from a column
    SystemData, //!< print date and time, page number
    Image,      //!< a picture from a file, from memory or from a column's bytes
    Line,
    Frame,      //!< a rectangle outline
    Barcode,    //!< the bars of a code, fixed or from a column
};

enum class SystemField {
    DateTime, //!< "yyyy.MM.dd hh:mm" of the moment the document was prepared
    Date,
    Time,
    PageNumber,
};

enum class ImageFit {
    KeepAspect, //!< as large as fits, centred, proportions kept
    Stretch,    //!< fills the box
    Clip,       //!< natural size at 96 dpi from the top-left corner, cut at the box
};

struct BarcodeOptions {
    vem::labels::Symbology symbology = vem::labels::Symbology::Codabar;
    //! The code's text printed under the bars, in the element's text style, centred.
    bool showText = true;
    //! The symbology's optional check character; off draws the code as stored.
    bool addCheckDigit = false;
    //! Width of one module (the narrowest bar) in mm. 0: the bars are as wide as the box allows.
    //! Otherwise the bars are the drawing's modules times this, and narrowed only when they would
    //! not fit. Either way they stand centred with a quiet zone of vem::labels::quietZoneModules
    //! modules at each side inside the box.
    double moduleWidth = 0.0;
    //! The narrowest module a reader is given, in mm: a code that would need a narrower one to fit
    //! prints as its text alone. 0: no limit.
    double minimumModuleWidth = 0.0;
    //! The printer's dots to the inch, counted from the page's corner: every module is then a whole
    //! number of dots and every bar and space starts on a dot (the module nearest moduleWidth,
    //! fewer only to fit), so no edge is left for the printer to round. 0: the bars are laid out
    //! in millimetres, as they come.
    double dotsPerInch = 0.0;
    //! With dotsPerInch: the fewest dots a module may have (besides minimumModuleWidth).
    int minimumModuleDots = 0;
    //! With dotsPerInch: the least module the device the bars go to reads, in mm (a PDF file's,
    //! DeviceDots::leastModule); it narrows no further than minimumModuleWidth does either way.
    double deviceMinimumModuleWidth = 0.0;
    //! Wide elements at the widest ratio the symbology allows (vem::labels::BarcodeSpec::widestRatio),
    //! for a device that reads its own raster of the output (DeviceDots::rasterisedElsewhere).
    bool widestRatio = false;
    //! The least point size the code's text is set in where the style's is too wide for the box
    //! (less textInset at each side): it is made smaller in half points down to this, and left
    //! out when it does not fit even so (fittedCodeText). 0: the style's size, cut at the box.
    double minimumTextPointSize = 0.0;
    //! With minimumTextPointSize: mm kept free at each side of the text, so that the texts of
    //! neighbouring boxes never run into one line.
    double textInset = 0.0;
};

//! Positions and sizes are millimetres from the top-left corner of the band (the builder in
//! band.h converts from the layout's unit). Plain data: copied into a document when it opens.
struct Element {
    ElementKind kind = ElementKind::Label;
    QString name;
    //! The element's box. For a text with autoWidth, the width is that of its text when drawn.
    QRectF rect;
    bool autoWidth = false;
    TextStyle style;
    //! The caption of a label, the text of an unbound memo, the code of an unbound barcode.
    QString text;
    //! The column of a data field, a bound memo, image or barcode; empty: unbound.
    QString field;
    //! Memos: break lines at blanks to fit the box's width (otherwise cut at the right edge).
    bool wordWrap = true;
    SystemField system = SystemField::DateTime;
    //! Images: a picture given in memory or loaded from a file when the document opens.
    QImage image;
    QString imageFile;
    ImageFit fit = ImageFit::KeepAspect;
    //! Lines and frames: the line in band coordinates (lines), the pen in mm.
    QLineF line;
    double penWidth = 0.2;
    QColor penColor = Qt::black;
    BarcodeOptions barcode;

    Element& setText(const QString& t) { text = t; return *this; }
    Element& setStyle(const TextStyle& s) { style = s; return *this; }
    Element& setAlignment(Qt::Alignment a) { style.alignment = a; return *this; }
    Element& setField(const QString& f) { field = f; return *this; }
    Element& setWordWrap(bool on) { wordWrap = on; return *this; }
    Element& setImage(const QImage& i) { image = i; return *this; }
    Element& setImageFile(const QString& path) { imageFile = path; return *this; }
    Element& setFit(ImageFit f) { fit = f; return *this; }
    Element& setPen(double widthMm, const QColor& color = Qt::black) { penWidth = widthMm; penColor = color; return *this; }
    Element& setBarcode(const BarcodeOptions& b) { barcode = b; return *this; }

    bool isText() const
    {
        return kind == ElementKind::Label || kind == ElementKind::DataField || kind == ElementKind::Memo
            || kind == ElementKind::SystemData;
    }
};

} // namespace vem::report
