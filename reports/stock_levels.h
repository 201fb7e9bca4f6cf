// The stock-level evaluations: the minimum-stock flags and the optimal-stock ratios written into
// the products' work columns CARTMP and NUMTMP, and their clearing. The minimum-stock and
// optimal-stock views and lists run them under their lock row of Config, which keeps every other
// workstation's evaluation off the two columns meanwhile.
#pragma once

#include "platform/db/saved_views.h"

#include <QString>

namespace vem::db {
class Table;
}

namespace vem::reports {

//! Whether a product with minimum stock `minimum` (> 0) is at or under it: both rounded to whole
//! numbers, halves to the even neighbour (5,4 against 5 is; 5,6 is not; 2,5 against 2 is).
bool reachesMinimum(double minimum, double stock);

//! The stock as a percentage of the optimal stock, as CARTMP holds it: rounded to two decimals
//! (halves to even) in the general number text ("75", "33,33"). A text longer than CARTMP's ten
//! characters keeps its value: rounded to a whole number, else in exponent form ("1,23457E12").
QString stockPercentText(double stock, double optimal);

//! The text of `value` that fits in CARTMP, as stockPercentText writes a percentage.
QString fittingPercentText(double percent);

//! Flags with CARTMP "X" every product whose MINKESZL is above 0 and reachesMinimum its AKTK
//! (NULL reads 0), in one transaction that first clears what an earlier run left (CARTMP and
//! NUMTMP NULL on every product that holds either). A product another user holds locked asks the
//! table's edit-error question: retry runs the step again; giving up writes nothing and answers
//! false. The figures are those the table object reads; the writes find the rows by the values
//! read, since neither names nor anything else tells two products apart.
bool FlagMinimumStock(vem::db::Table& products);

//! Writes, for every product whose OKESZL is above 0, NUMTMP := AKTK - OKESZL and CARTMP :=
//! stockPercentText, in one transaction that first clears as FlagMinimumStock does; a locked
//! product as there.
bool RateOptimalStock(vem::db::Table& products);

//! CARTMP and NUMTMP NULL on every product that holds either, in one transaction; a locked product
//! as above (giving up leaves the marks for the next evaluation to clear). The table is marked to
//! be read again.
bool ClearStockLevels(vem::db::Table& products);

enum class StockLevel { Minimum, Optimal };

//! How an evaluation left the product table.
enum class Evaluated {
    NoLimits, //!< no product has the limit: the table shows none
    Shown,    //!< the minimum's flagged products or every product with an optimal stock, from the first
    GivenUp,  //!< the user gave a held product up: nothing written, the table shows none
};

//! One evaluation's hold on the work columns, from its start to its end: the product table's
//! view saved, and at the end (finish() or destruction, an error or SilentAbort included) the
//! marks cleared and then the view put back.
class StockLevelMarks {
public:
    explicit StockLevelMarks(vem::db::Table& products);
    ~StockLevelMarks();
    StockLevelMarks(const StockLevelMarks&) = delete;
    StockLevelMarks& operator=(const StockLevelMarks&) = delete;

    //! Lets the rows held go unread, filters the products to the level's limit above 0; with none
    //! there (a server count), NoLimits. Otherwise
    //! flags or rates them (FlagMinimumStock, RateOptimalStock) and shows the minimum's flagged
    //! products ("CARTMP = 'X'") or every product with an optimal stock.
    Evaluated evaluate(StockLevel level);
    //! Clears the marks (ClearStockLevels) and puts the view back; throws what they throw, the
    //! view put back all the same.
    void finish();

private:
    vem::db::Table& m_products;
    vem::db::SavedTableViews m_view;
    bool m_held = true;
};

} // namespace vem::reports
