// How a text element looks: font family, size, bold, italic, underline, colours, alignment.
#pragma once

#include <QColor>
#include <QFlags>
#include <QString>

namespace vem::report {

enum class FontFlag {
    Plain = 0,
    Bold = 1,
    Italic = 2,
    Underline = 4,
};
Q_DECLARE_FLAGS(FontFlags, FontFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(FontFlags)

struct TextStyle {
    //! As the layout names it; "Arial" is drawn in Liberation Sans (see text_metrics.h).
    QString family = QStringLiteral("Arial");
    double pointSize = 10.0;
    FontFlags flags = FontFlag::Plain;
    QColor color = Qt::black;
    //! Filled behind the element's box; invalid: transparent.
    QColor background;
    //! Horizontal alignment in the element's box (Qt::AlignLeft, AlignRight, AlignHCenter).
    Qt::Alignment alignment = Qt::AlignLeft;

    //! Arial of `pointSize` with the flags and the alignment given, black on transparent.
    static TextStyle of(double pointSize, FontFlags flags = FontFlag::Plain, Qt::Alignment alignment = Qt::AlignLeft);

    bool bold() const { return flags.testFlag(FontFlag::Bold); }
    bool italic() const { return flags.testFlag(FontFlag::Italic); }
    bool underline() const { return flags.testFlag(FontFlag::Underline); }

    TextStyle& setAlignment(Qt::Alignment a) { alignment = a; return *this; }
    TextStyle& setColor(const QColor& c) { color = c; return *this; }
    TextStyle& setBackground(const QColor& c) { background = c; return *this; }
    TextStyle& setFamily(const QString& f) { family = f; return *this; }

    bool operator==(const TextStyle&) const = default;
};

} // namespace vem::report
