// Measuring text for layouts: every width, line height and line break is decided here once, at
// a fixed resolution (layoutDpi), so the preview, the printer, PDF files and images show the
// same lines whatever their own resolution.
#pragma once

#include "platform/report/text_style.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>
#include <QStringList>

class QPaintDevice;

namespace vem::report {

//! The family that is drawn for a family a layout names: Arial (and Helvetica, MS Sans Serif)
//! in Liberation Sans, Times New Roman in Liberation Serif, Courier New in Liberation Mono;
//! any other name as it is.
QString drawnFamily(const QString& family);

//! The font of a style for drawing on `device` in a painter whose unit is 1/layoutDpi inch:
//! its point size is scaled by the device's logical DPI so the glyphs come out as large as
//! measured. With no device, the font as measured.
QFont fontFor(const TextStyle& style, const QPaintDevice* device = nullptr);

//! Metrics of one style, in millimetres. Needs a QGuiApplication.
class TextMetrics {
public:
    //! Cached per family, size and flags; for the user-interface thread.
    static const TextMetrics& of(const TextStyle& style);

    double width(const QString& text) const;
    double ascent() const { return m_ascent; }
    //! From one baseline to the next.
    double lineHeight() const { return m_lineHeight; }

    //! The lines of `text` in a box `width` wide: its own line breaks kept, and with `wrap`
    //! broken at blanks (a word wider than the box at a character) so no line is wider.
    QStringList lines(const QString& text, double width, bool wrap) const;

    struct Visible {
        qsizetype from = 0;
        qsizetype length = 0;
        double left = 0.0; //!< where the first kept character starts, relative to the box
    };
    //! The characters of a line drawn from `left` (relative to a box `width` wide) that show
    //! at least in part: the others are dropped, the partly shown ones are cut by the box.
    //! `lineWidth` is width(line) when the caller has it already.
    Visible visible(const QString& line, double left, double width, double lineWidth = -1.0) const;

private:
    explicit TextMetrics(const TextStyle& style);
    QFont m_font;
    QFontMetricsF m_fm;
    //! Widths of texts met before: captions repeat on every row of a list.
    mutable QHash<QString, double> m_widths;
    double m_ascent = 0.0;
    double m_lineHeight = 0.0;
    double m_mmPerUnit = 0.0;
};

} // namespace vem::report
