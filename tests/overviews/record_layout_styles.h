// The text styles of the record layouts' first page, which the golden captures (texts and boxes
// only) do not see: the name line stands out, an ordinary label is bold beside a plain value, the
// header's title and subtitle are centred.
#pragma once

#include "platform/report/document.h"
#include "platform/report/page.h"

#include <QStringList>

namespace vem::test {

struct ExpectedStyle {
    QString element;
    vem::report::FontFlags flags;
    Qt::Alignment alignment = {}; //!< none: not checked
};

//! The styles every record layout keeps: `nameLabel`/`nameValue` the name line, `label`/`value`
//! an ordinary line; the subtitle only where the layout has one.
inline QList<ExpectedStyle> recordLayoutStyles(const QString& nameLabel, const QString& nameValue, const QString& label,
                                               const QString& value, bool subtitle)
{
    using vem::report::FontFlag;
    const vem::report::FontFlags name = FontFlag::Bold | FontFlag::Italic | FontFlag::Underline;
    QList<ExpectedStyle> styles{
        {QStringLiteral("QRLabel1"), FontFlag::Bold | FontFlag::Underline, Qt::AlignHCenter},
        {nameLabel, name},
        {nameValue, name},
        {label, FontFlag::Bold},
        {value, FontFlag::Plain},
    };
    if (subtitle)
        styles.append({QStringLiteral("QRLabelSubtitle"), FontFlag::Bold | FontFlag::Italic, Qt::AlignHCenter});
    return styles;
}

//! Where the first page of `layout` departs from `expected`: an element it does not print, or
//! prints once in other flags or another alignment; empty when it keeps to them all.
inline QStringList styleFindings(const vem::report::Layout& layout, const QList<ExpectedStyle>& expected)
{
    vem::report::Document document(layout);
    const std::shared_ptr<const vem::report::Page> page = document.page(0);
    QStringList findings;
    for (const ExpectedStyle& e : expected) {
        int printed = 0;
        for (const vem::report::Primitive& item : page->items) {
            const auto* text = std::get_if<vem::report::TextItem>(&item);
            if (!text || text->origin.element != e.element)
                continue;
            ++printed;
            if (text->style.flags != e.flags)
                findings << QStringLiteral("%1: flags %2, not %3").arg(e.element).arg(text->style.flags.toInt()).arg(e.flags.toInt());
            if (e.alignment && (text->style.alignment & Qt::AlignHorizontal_Mask) != e.alignment)
                findings << QStringLiteral("%1: alignment %2").arg(e.element).arg(text->style.alignment.toInt());
        }
        if (printed == 0)
            findings << e.element + QStringLiteral(": not printed");
    }
    return findings;
}

} // namespace vem::test
