// The text capture of produced pages.
#include "platform/report/capture.h"

#include "platform/report/document.h"
#include "platform/report/page.h"

namespace vem::report {

// Keeps only the page's TextItems, in the order the page holds its primitives. Each one is tagged
// with the page's own number and the band and element names its origin carries. Bars, lines and
// pictures are passed over.
QList<CapturedText> captureTexts(const Page& page)
{
    QList<CapturedText> out;
    for (const Primitive& item : page.items)
        if (const auto* t = std::get_if<TextItem>(&item))
            out.append(CapturedText{page.number, t->origin.band, t->origin.element, t->text, t->rect});
    return out;
}

QList<CapturedText> captureTexts(Document& document)
{
    QList<CapturedText> out;
    // Asks for pages 0, 1, 2… until page() gives null, which it does only once pagination is
    // complete and the index is past the last page. So every page is produced, one at a time.
    for (int i = 0;; ++i) {
        const auto page = document.page(i);
        if (!page)
            break;
        out += captureTexts(*page);
    }
    return out;
}

QString formatCapture(const QList<CapturedText>& texts)
{
    auto mm = [](double v) { return QString::number(v, 'f', 1); };
    QString out;
    for (const CapturedText& t : texts) {
        QString text = t.text;
        // Backslashes are doubled before line breaks are written as "\n". A text that holds a
        // backslash followed by n therefore still reads apart from a real line break.
        text.replace(u'\\', QStringLiteral("\\\\"));
        text.replace(u'\n', QStringLiteral("\\n"));
        out += QStringLiteral("%1 %2 %3 [%4 %5 %6 %7] %8\n")
                   .arg(t.page)
                   .arg(t.band, t.element, mm(t.rect.left()), mm(t.rect.top()), mm(t.rect.width()), mm(t.rect.height()), text);
    }
    return out;
}

QStringList textsOf(const QList<CapturedText>& texts, QAnyStringView element)
{
    QStringList out;
    for (const CapturedText& t : texts)
        if (t.element == element)
            out << t.text;
    return out;
}

// Returns the first match in list order. A page of 0 matches any page, so the default finds the
// element's first capture anywhere.
const CapturedText* findText(const QList<CapturedText>& texts, QAnyStringView element, int page)
{
    for (const CapturedText& t : texts)
        if (t.element == element && (page == 0 || t.page == page))
            return &t;
    return nullptr;
}

} // namespace vem::report
