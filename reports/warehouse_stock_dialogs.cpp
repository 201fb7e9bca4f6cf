// The four stock lists of one warehouse and what sets them apart.
#include "reports/warehouse_stock_dialogs.h"

namespace vem::reports {

namespace {

// | dialog  | range                 | value | date caption                  | print's range line        | leaving a date copies it |
// |---------|-----------------------|-------|-------------------------------|---------------------------|--------------------------|
// | Form166 | MaskEdit1 - MaskEdit2 | no    | "Dátum tól - ig:"             | "Időszak tól - ig: " 1 - 2 |                          |
// | Form168 | up to MaskEdit1       | no    | "Leltár készítés időpontja:"  | "Leltár készítés …: " 1    |                          |
// | Form169 | MaskEdit1 - MaskEdit2 | yes   | "Dátum tól - ig:"             | "Időszak tól - ig: " 1 - 2 | 1 into 3, 2 into 4       |
// | Form171 | up to MaskEdit1       | yes   | "Leltárkészítés időpontja:"   | "Dátum: " 1                | 1 into 4                 |
// Without value a run begins before the dates are checked; with value only after every check.
const QString periodCaption = QStringLiteral("Időszakos leltár lista /vemsorra vonatkoztatva/:");
const QString periodDates = QStringLiteral("Dátum tól - ig:");
const QString periodLine = QStringLiteral("Időszak tól - ig: ");

} // namespace

TForm166::TForm166(QWidget* parent)
    : WarehouseStockDialog({QStringLiteral("Form166"), periodCaption, true, false, periodDates, periodLine, {}}, parent)
{
}

TForm168::TForm168(QWidget* parent)
    : WarehouseStockDialog({QStringLiteral("Form168"), QStringLiteral("Időpontra vonatkozó leltár lista /vemsorra vonatkoztatva/:"), false,
                            false, QStringLiteral("Leltár készítés időpontja:"), QStringLiteral("Leltár készítés időpontja: "), {}},
                           parent)
{
}

TForm169::TForm169(QWidget* parent)
    : WarehouseStockDialog({QStringLiteral("Form169"), periodCaption, true, true, periodDates, periodLine, {{1, 3}, {2, 4}}}, parent)
{
}

TForm171::TForm171(QWidget* parent)
    : WarehouseStockDialog({QStringLiteral("Form171"), periodCaption, false, true, QStringLiteral("Leltárkészítés időpontja:"),
                            QStringLiteral("Dátum: "), {{1, 4}}},
                           parent)
{
}

} // namespace vem::reports
