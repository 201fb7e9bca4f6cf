// The two stock-level views: their captions, grid columns and notices.
#include "reports/stock_level_views.h"

namespace vem::reports {

using vem::forms::GridColumn;

// Minimum makes evaluate filter on MINKESZL > 0 and then keep only the rows that FlagMinimumStock
// marked with CARTMP = 'X'. A product is marked when its MINKESZL, rounded half to even, is at or
// above its rounded AKTK. For example, minimum 10 and stock 9.6 gives 10 >= 10, so the product is
// marked. The notice appears when no product has MINKESZL above 0.
TForm99::TForm99(QWidget* parent)
    : StockLevelView({QStringLiteral("Form99"),
                      QStringLiteral("Minimum készletet elérő termék adatok:"),
                      false,
                      true,
                      {GridColumn{QStringLiteral("MEGN"), QStringLiteral("Termék név"), 220},
                       GridColumn{QStringLiteral("CIKKSZ"), QStringLiteral("Cikkszám"), 110},
                       figureColumn(QStringLiteral("MINKESZL"), QStringLiteral("Minimum készlet"), 95),
                       figureColumn(QStringLiteral("AKTK"), QStringLiteral("Aktuális készlet"), 95),
                       figureColumn(QStringLiteral("OKESZL"), QStringLiteral("Optimális készlet"), 100),
                       figureColumn(QStringLiteral("MINREND"), QStringLiteral("Minimális rendlés"), 105)}},
                     StockLevel::Minimum,
                     QStringLiteral("Nincs olyan termék, amelynél az minimum készlet mértéke meg lenne adva !!!"), parent)
{
}

// Optimal keeps every product with OKESZL above 0. RateOptimalStock gives each of them NUMTMP =
// AKTK - OKESZL and CARTMP = AKTK × 100 / OKESZL as text of at most ten characters. For example,
// stock 50 and optimal 200 give a difference of -150 and a percentage of 25. The notice appears
// when no product has OKESZL above 0.
TForm101::TForm101(QWidget* parent)
    : StockLevelView({QStringLiteral("Form101"),
                      QStringLiteral("Termék készletek optimális készlethez viszonyítása:"),
                      false,
                      true,
                      {GridColumn{QStringLiteral("MEGN"), QStringLiteral("Termék név"), 220},
                       GridColumn{QStringLiteral("CIKKSZ"), QStringLiteral("Cikkszám"), 110},
                       figureColumn(QStringLiteral("OKESZL"), QStringLiteral("Optimális készlet"), 100),
                       figureColumn(QStringLiteral("AKTK"), QStringLiteral("Aktuális készlet"), 95),
                       figureColumn(QStringLiteral("NUMTMP"), QStringLiteral("Eltérés"), 90),
                       figureColumn(QStringLiteral("CARTMP"), QStringLiteral("Készl. arány [%]"), 105)}},
                     StockLevel::Optimal,
                     QStringLiteral("Nincs olyan termék, amelynél az optimális készlet mértéke meg lenne adva !!!"), parent)
{
}

} // namespace vem::reports
