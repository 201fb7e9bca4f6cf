// The products a product layout prints, page by page, as its captures show them.
#pragma once

#include "platform/report/capture.h"
#include "platform/report/document.h"

#include <QList>
#include <QStringList>

namespace vem::test {

//! The products printed on each page, by name.
inline QList<QStringList> namesByPage(const vem::report::Layout& layout)
{
    vem::report::Document document(layout);
    QList<QStringList> pages;
    for (int i = 0; i < document.pageCount(); ++i)
        pages << vem::report::textsOf(vem::report::captureTexts(*document.page(i)), u"QRDBText_MEGN");
    return pages;
}

} // namespace vem::test
