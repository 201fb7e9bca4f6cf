// What the movement documents (receipt, issue, transfer and their reversals) share: the page,
// the header with the title and the document number, the product part, the signatures and the
// footer, and the product's texts read from the product table. Each document builds and fills
// only the lines of its own movement.
#pragma once

#include "platform/report/document.h"
#include "platform/report/layout.h"

#include <QHash>
#include <QString>
#include <functional>
#include <initializer_list>

class QWidget;

namespace vem::db {
class Table;
}

namespace vem::data {

//! The product as a movement document prints it: the name the dialog shows and the texts of the
//! product row just booked, each as the table gives it.
struct ProductPart {
    QString name;          //!< as the dialog shows it; printed trimmed
    QString englishName;   //!< AMEGN
    QString germanName;    //!< NMEGN
    QString articleNumber; //!< CIKKSZ
    QString codeNumber;    //!< KODSZ
    QString productCode;   //!< TKODSZ
    QString manufacturer;  //!< GYART
    QString groupA;        //!< TCSA
    QString groupB;        //!< TCSB
    QString groupC;        //!< TCSC
    QString colour;        //!< SZIN
    QString height;        //!< MAGASS
    QString width;         //!< SZELESS
    QString depth;         //!< MELYSEG
    QString grossWeight;   //!< SULYB
    QString netWeight;     //!< SULYN
    QString minimumStock;  //!< MINKESZL
    bool active = false;   //!< AKTIV, printed True or False
    bool isNew = false;    //!< UJ, printed True or False
};

//! The product part from the current row of `products`: numbers as the table's general number
//! text, NULL as "". `shownName` is the name the dialog shows.
ProductPart readProductPart(const vem::db::Table& products, const QString& shownName);
//! The same from a product row's texts by column name, as a booking gives the row it posted
//! (the product table's cursor may stand on another product by then, under a filter).
ProductPart readProductPart(const QHash<QString, QString>& texts, const QString& shownName);

//! The texts by which one movement document differs in its shared parts.
struct MovementDocumentTexts {
    QString title;            //!< QRLabel1 and the report's title
    QString numberDesignText; //!< QRLabel56 until the first fill
    QString signedBy;         //!< QRLabel69, under the left signature line
};

//! Builds a movement document on an empty layout: A4 with 10 mm margins, the header, the detail
//! band printed once with the product part, then `movementPart` (the document's own elements,
//! in the layout's unit), then the signatures, and the footer. The shared parts are placed in
//! millimetres whatever the layout's unit, so they stand alike on every document.
void buildMovementDocument(vem::report::Layout& layout, const MovementDocumentTexts& texts,
                           const std::function<void(vem::report::Band& detail)>& movementPart);

//! The footer every movement document shares: the print time, a fixed centred line, the page
//! number and ". oldal", over a line along its top.
void buildMovementDocumentFooter(vem::report::Layout& layout);

//! One line of a movement part: a bold caption and its bold italic value on one line, both
//! underlined where the line stands out. A value width of 0 makes it as wide as its text.
struct MovementLine {
    const char16_t* captionName;
    const char16_t* caption;
    const char16_t* valueName;
    double top;
    double valueWidth;
    bool underlined = false;
};

//! Adds `lines` to the detail band: captions at `captionLeft`, values at `valueLeft`, each
//! `height` high, all in the layout's unit.
void addMovementLines(vem::report::Band& detail, double captionLeft, double valueLeft, double height,
                      std::initializer_list<MovementLine> lines);

//! The end of a transfer's detail band: the two warehouses' slot letters beside their names
//! (QRLabel66, QRLabel52), the note's caption and the note (QRMemo1); `lineHeight` in mm.
void addTransferSlotsAndNote(vem::report::Band& detail, double lineHeight, const QString& noteCaption);

//! Fills the shared parts: the title, the document number in the header (the document is also
//! saved and printed under that name) and the product part.
void fillMovementDocument(vem::report::Layout& layout, const QString& title, const QString& documentNumber,
                          const ProductPart& product);

//! Shows the filled layout in the preview modally (through vem::ui::showModal), zoomed to the
//! whole page; returns the preview window's result when it closes.
int previewMovementDocument(const vem::report::Layout& layout, QWidget* parent,
                            const vem::report::DocumentOptions& options);

} // namespace vem::data
