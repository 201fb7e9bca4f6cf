// A produced page: the primitives that every output draws, in millimetres from the page's
// top-left corner, in drawing order.
#pragma once

#include "platform/report/band.h"
#include "platform/report/text_style.h"

#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <variant>
#include <vector>

namespace vem::report {

//! Where a primitive comes from: the element and the band that printed it.
struct Origin {
    QString element;
    QString band; //!< the band's name, or its kind's name when it has none
    BandKind bandKind = BandKind::Detail;
};

//! One line of text: its left end on the baseline.
struct TextRun {
    QString text;
    QPointF baseline;
};

struct TextItem {
    Origin origin;
    //! The element's box on the page; nothing is drawn outside it.
    QRectF rect;
    //! What is printed: the visible lines joined by '\n' (a cut label: the characters shown).
    QString text;
    TextStyle style;
    std::vector<TextRun> runs;
    //! Some glyph may reach outside the box (a cut line, a box lower than the line): the
    //! painter clips to the box.
    bool clip = false;
};

struct LineItem {
    Origin origin;
    QLineF line;
    double width = 0.2;
    QColor color = Qt::black;
};

struct RectItem {
    Origin origin;
    QRectF rect;
    double penWidth = 0.2; //!< 0: no outline
    QColor penColor = Qt::black;
    QColor fill;           //!< invalid: not filled
};

struct ImageItem {
    Origin origin;
    QRectF rect; //!< where the picture is drawn
    QRectF clip; //!< the element's box
    QImage image;
};

//! Bars of a barcode (their text, if shown, is a TextItem of the same element).
struct BarsItem {
    Origin origin;
    std::vector<QRectF> bars;
    QColor color = Qt::black;
};

using Primitive = std::variant<TextItem, LineItem, RectItem, ImageItem, BarsItem>;

struct Page {
    int number = 0; //!< from 1
    QSizeF size;    //!< mm
    std::vector<Primitive> items;
};

} // namespace vem::report
