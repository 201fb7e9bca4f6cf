// The text capture: the texts of produced pages with where they print, for tests. Since it is
// read from the same pages the painter draws, a test sees exactly what prints.
#pragma once

#include <QAnyStringView>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace vem::report {

class Document;
struct Page;

struct CapturedText {
    int page = 0;    //!< from 1
    QString band;    //!< the band's name, or its kind's name when it has none
    QString element; //!< the element's name
    QString text;    //!< as printed: the visible lines joined by '\n'; "" for an empty value
    QRectF rect;     //!< the element's box on the page, mm from the page's top-left corner
};

//! The texts of one page, in drawing order.
QList<CapturedText> captureTexts(const Page& page);
//! The texts of every page (all pages are produced).
QList<CapturedText> captureTexts(Document& document);

//! One line per text: page, band, element, box (left top width height, mm with one decimal)
//! and the text with its line breaks written "\n":
//! `1 QRBand1 QRLabel1 [12.1 12.1 91.3 6.1] Vemsori Bevételezési Bizonylat`
QString formatCapture(const QList<CapturedText>& texts);

//! The texts an element printed, in page order.
QStringList textsOf(const QList<CapturedText>& texts, QAnyStringView element);
//! The first capture of an element, or null.
const CapturedText* findText(const QList<CapturedText>& texts, QAnyStringView element, int page = 0);

} // namespace vem::report
