// Small fixtures of the movement document tests: a product as the product table gives it, an
// issue and a transfer as the booking stores them, the capture of a filled layout at the golden print time, and
// the text an element printed.
#pragma once

#include "movements/issue_document.h"
#include "data/documents/movement_document.h"
#include "movements/transfer_document.h"
#include "platform/report/capture.h"
#include "tests/support/report_golden.h"

namespace vem::test {

//! A product with every column filled; the name with blanks around it, as a dialog may show it.
inline vem::data::ProductPart sampleProduct()
{
    vem::data::ProductPart p;
    p.name = QStringLiteral(" Ütvefúrógép őrlőmalommal ");
    p.englishName = QStringLiteral("Hammer drill");
    p.germanName = QStringLiteral("Schlagbohrmaschine");
    p.articleNumber = QStringLiteral("CK-1001");
    p.codeNumber = QStringLiteral("5991234567890");
    p.productCode = QStringLiteral("TK-77");
    p.manufacturer = QStringLiteral("Fúrókirály Zrt.");
    p.groupA = QStringLiteral("Gépek");
    p.groupB = QStringLiteral("Fúrók");
    p.groupC = QStringLiteral("Ütvefúrók");
    p.colour = QStringLiteral("kék");
    p.height = QStringLiteral("12,5");
    p.width = QStringLiteral("30");
    p.depth = QStringLiteral("8,25");
    p.grossWeight = QStringLiteral("2,4");
    p.netWeight = QStringLiteral("2,1");
    p.minimumStock = QStringLiteral("5");
    p.active = true;
    p.isNew = false;
    return p;
}

//! An issue of 2,5 from a stock of 10, every text filled, most with blanks around them.
inline vem::movements::IssueDocumentData sampleIssue()
{
    vem::movements::IssueDocumentData d;
    d.product = sampleProduct();
    d.documentNumber = QStringLiteral(" KIV-0000007 ");
    d.itemNumber = 23;
    d.ownDocumentNumber = QStringLiteral(" MU-2024/5 ");
    d.freeTextA = QStringLiteral(" szerelőcsarnok ");
    d.freeTextB = QStringLiteral(" 2. műszak ");
    d.jobNumber = QStringLiteral(" M-4711 ");
    d.note = QStringLiteral("Kiadva a karbantartásnak.\nVisszahozni péntekig.");
    d.warehouseName = QStringLiteral(" Központi raktár ");
    d.warehouseSlot = QStringLiteral(" B ");
    d.quantity = 2.5;
    d.stockBefore = 10.0;
    d.stockAfter = 7.5;
    return d;
}

//! A transfer of 2,5 from slot B (stock 10) to slot E (stock 3).
inline vem::movements::TransferDocumentData sampleTransfer()
{
    vem::movements::TransferDocumentData d;
    d.product = sampleProduct();
    d.documentNumber = QStringLiteral(" RAK-0000012 ");
    d.ownDocumentNumber = QStringLiteral(" ÁT-2024/3 ");
    d.freeTextA = QStringLiteral(" targonca ");
    d.freeTextB = QStringLiteral(" hűtve ");
    d.note = QStringLiteral("Átrakva a hűtött részbe.\nA raklap visszajár.");
    d.sourceWarehouseName = QStringLiteral(" Központi raktár ");
    d.sourceSlot = QStringLiteral(" B ");
    d.targetWarehouseName = QStringLiteral(" Győri telephely ");
    d.targetSlot = QStringLiteral("E");
    d.sourceItemNumber = 41;
    d.targetItemNumber = 6;
    d.quantity = 2.5;
    d.sourceStockBefore = 10.0;
    d.sourceStockAfter = 7.5;
    d.targetStockBefore = 3.0;
    d.targetStockAfter = 5.5;
    return d;
}

inline vem::report::DocumentOptions goldenTimeOptions()
{
    vem::report::DocumentOptions options;
    options.printTime = goldenPrintTime();
    return options;
}

//! The texts of the layout's one page as it is filled now.
inline QList<vem::report::CapturedText> captureFilled(const vem::report::Layout& layout)
{
    vem::report::Document document(layout, goldenTimeOptions());
    return vem::report::captureTexts(document);
}

//! The text `element` printed, or a marker naming it when it printed nothing at all.
inline QString printed(const QList<vem::report::CapturedText>& texts, const char* element)
{
    const vem::report::CapturedText* t = vem::report::findText(texts, QString::fromLatin1(element));
    return t ? t->text : QStringLiteral("<nincs: %1>").arg(QString::fromLatin1(element));
}

} // namespace vem::test
