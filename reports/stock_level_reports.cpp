// The stock-level layouts.
#include "reports/stock_level_reports.h"

namespace vem::reports {

namespace {

// Name and code on the first line, then the figures four to a line.
void addStockLevelDetail(ProductListReport& report, const QList<CaptionedField>& figures)
{
    // addCaptionedFields returns the bottom of the block it placed. The figures start 1.0 below
    // that bottom, so adding or moving identity fields pushes the figures down instead of
    // overlapping them.
    vem::report::Band& detail = report.addDetail(20.0);
    const double bottom = addCaptionedFields(detail,
                                             {{QStringLiteral("Termék név:"), QStringLiteral("MEGN"), 70.0},
                                              {QStringLiteral("Cikkszám:"), QStringLiteral("CIKKSZ"), 55.0},
                                              {QStringLiteral("Gyártó:"), QStringLiteral("GYART"), 70.0},
                                              {QStringLiteral("Me. egys.:"), QStringLiteral("ME"), 55.0}},
                                             1.5, 2, 10);
    addCaptionedFields(detail, figures, bottom + 1.0, 4, 20);
}

} // namespace

// Prints the same four figures that TForm99's grid shows, for the products the table shows while
// CARTMP = 'X' is its filter.
TQuickReport100::TQuickReport100(QObject* parent)
    : ProductListReport(QStringLiteral("QuickReport100"), {QStringLiteral("Minimum Készletet Elérő Termékek Listája")}, false, parent)
{
    addStockLevelDetail(*this,
                        {{QStringLiteral("Min. készl.:"), QStringLiteral("MINKESZL"), 17.0},
                         {QStringLiteral("Akt. készl.:"), QStringLiteral("AKTK"), 17.0},
                         {QStringLiteral("Opt. készl.:"), QStringLiteral("OKESZL"), 17.0},
                         {QStringLiteral("Min. rend.:"), QStringLiteral("MINREND"), 17.0}});
    layout().validate();
}

// NUMTMP and CARTMP hold the difference and the percentage text that RateOptimalStock writes. They
// read empty once the marks are cleared, so this report has figures only while a view holds them.
TQuickReport102::TQuickReport102(QObject* parent)
    : ProductListReport(QStringLiteral("QuickReport102"),
                        {QStringLiteral("Termék Készletek Optimális Készlethez Viszonyítási Listája")}, false, parent)
{
    addStockLevelDetail(*this,
                        {{QStringLiteral("Opt. készl.:"), QStringLiteral("OKESZL"), 17.0},
                         {QStringLiteral("Akt. készl.:"), QStringLiteral("AKTK"), 17.0},
                         {QStringLiteral("Eltérés:"), QStringLiteral("NUMTMP"), 17.0},
                         {QStringLiteral("Készl. ar. [%]:"), QStringLiteral("CARTMP"), 17.0}});
    layout().validate();
}

} // namespace vem::reports
