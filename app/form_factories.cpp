// The dialogs built so far, by class name.
#include "app/form_factories.h"

#include "app/about_box.h"
#include "data/documents/movement_list_report.h"
#include "diary/current_tasks_dialog.h"
#include "export/exports.h"
#include "export/movement_export.h"
#include "masterdata/code_tables.h"
#include "masterdata/master_data_selector.h"
#include "masterdata/partner_tables.h"
#include "masterdata/product_add_dialog.h"
#include "masterdata/product_delete_dialog.h"
#include "masterdata/product_modify_dialog.h"
#include "masterdata/product_rename_dialog.h"
#include "masterdata/scanner_dialog.h"
#include "masterdata/warehouse_add_dialog.h"
#include "masterdata/warehouse_choice_dialog.h"
#include "masterdata/warehouse_delete_dialog.h"
#include "masterdata/warehouse_modify_dialog.h"
#include "masterdata/warehouse_rename_dialog.h"
#include "masterdata/warehouse_view_dialog.h"
#include "movements/barcode_entries.h"
#include "overviews/filter_builders.h"
#include "overviews/manufacturer_overview.h"
#include "overviews/supplier_overview.h"
#include "reports/movement_listing.h"
#include "reports/stock_card_listing.h"
#include "reports/stock_card_listing_report.h"
#include "overviews/warehouse_overview.h"
#include "movementviews/stock_card.h"
#include "movementviews/stock_card_print.h"
#include "movementviews/stock_card_report.h"
#include "movementviews/product_movements.h"
#include "movementviews/warehouse_items.h"
#include "movementviews/issue_item_view.h"
#include "movementviews/item_report.h"
#include "movementviews/receipt_item_view.h"
#include "movementviews/stock_card_transfer_view.h"
#include "movementviews/transfer_item_document.h"
#include "movementviews/transfer_list_views.h"
#include "movementviews/warehouse_movements.h"
#include "overviews/product_overview.h"
#include "overviews/product_reports.h"
#include "movements/issue_document.h"
#include "movements/receipt_document.h"
#include "movements/issue_entry.h"
#include "movements/receipt_entry.h"
#include "movements/transfer_document.h"
#include "movements/transfer_entry.h"
#include "overviews/lookup_searches.h"
#include "overviews/partner_record_reports.h"
#include "overviews/product_search.h"
#include "reversal/issue_reversal.h"
#include "reversal/receipt_reversal.h"
#include "reversal/reversal_document.h"
#include "reversal/reversal_selector.h"
#include "reversal/transfer_reversal.h"
#include "reversal/transfer_reversal_document.h"
#include "statistics/grouped_counts.h"

#include <QHash>

namespace vem::app {

namespace {
// Instantiating this template once per class gives every constructor the same plain signature, a
// no-argument function returning QObject*, so each entry of the table below fits the same
// function-pointer type. T must be default-constructible and convert implicitly to QObject*, so
// each listed class has to derive from QObject. A class that fails either test stops the build at
// the table entry that names it, not at run time.
template <typename T>
QObject* make()
{
    // Allocates a fresh object with new on every call, passing no arguments, so the constructor's
    // default parent is used. For TForm157 that default is nullptr, which gives a top-level widget
    // that no Qt parent will delete. Nothing in this file keeps the pointer; it goes back to
    // whoever called createBuiltForm.
    return new T();
}
} // namespace

// Maps a class name as it appears in creationOrder(), leading T included, to a newly made instance
// of that class. Lookup is an exact, case-sensitive match on the whole string. "TForm30" gives a
// new vem::movements::TForm30, while the instance name "Form30", "tform30" or "TForm30 " with a
// trailing blank gives nullptr. Each successful call builds another object, so two calls with the
// same name yield two distinct instances.
QObject* createBuiltForm(const QString& className)
{
    // The table is built once, on the first call, as a function-local static; the language runs
    // that initialisation exactly once even if two threads call at the same time, and later calls
    // reuse it. Each key is a class name, and its value is the make instantiation for the class of
    // that name in its module's namespace. The order of the entries carries no meaning: a QHash
    // keeps no order, and the order in which forms are created comes from creationOrder() alone.
    static const QHash<QString, QObject* (*)()> factories = {
        {QStringLiteral("TForm3"), &make<vem::masterdata::TForm3>},
        {QStringLiteral("TForm4"), &make<vem::masterdata::TForm4>},
        {QStringLiteral("TForm5"), &make<vem::masterdata::TForm5>},
        {QStringLiteral("TForm6"), &make<vem::masterdata::TForm6>},
        {QStringLiteral("TForm7"), &make<vem::masterdata::TForm7>},
        {QStringLiteral("TForm8"), &make<vem::masterdata::TForm8>},
        {QStringLiteral("TForm9"), &make<vem::masterdata::TForm9>},
        {QStringLiteral("TForm10"), &make<vem::masterdata::TForm10>},
        {QStringLiteral("TForm11"), &make<vem::masterdata::TForm11>},
        {QStringLiteral("TForm12"), &make<vem::masterdata::TForm12>},
        {QStringLiteral("TForm13"), &make<vem::masterdata::TForm13>},
        {QStringLiteral("TForm14"), &make<vem::masterdata::TForm14>},
        {QStringLiteral("TForm15"), &make<vem::masterdata::TForm15>},
        {QStringLiteral("TForm16"), &make<vem::masterdata::TForm16>},
        {QStringLiteral("TForm17"), &make<vem::masterdata::TForm17>},
        {QStringLiteral("TForm18"), &make<vem::masterdata::TForm18>},
        {QStringLiteral("TForm114"), &make<vem::masterdata::TForm114>},
        {QStringLiteral("TForm115"), &make<vem::masterdata::TForm115>},
        {QStringLiteral("TForm116"), &make<vem::masterdata::TForm116>},
        {QStringLiteral("TForm117"), &make<vem::masterdata::TForm117>},
        {QStringLiteral("TForm118"), &make<vem::masterdata::TForm118>},
        {QStringLiteral("TForm24"), &make<vem::masterdata::TForm24>},
        {QStringLiteral("TForm25"), &make<vem::masterdata::TForm25>},
        {QStringLiteral("TForm26"), &make<vem::masterdata::TForm26>},
        {QStringLiteral("TForm27"), &make<vem::masterdata::TForm27>},
        {QStringLiteral("TForm19"), &make<vem::masterdata::TForm19>},
        {QStringLiteral("TForm20"), &make<vem::masterdata::TForm20>},
        {QStringLiteral("TForm21"), &make<vem::masterdata::TForm21>},
        {QStringLiteral("TForm23"), &make<vem::masterdata::TForm23>},
        {QStringLiteral("TForm28"), &make<vem::masterdata::TForm28>},
        {QStringLiteral("TForm29"), &make<vem::masterdata::TForm29>},
        {QStringLiteral("TForm158"), &make<vem::masterdata::TForm158>},
        {QStringLiteral("TForm900"), &make<vem::masterdata::TForm900>},
        {QStringLiteral("TForm30"), &make<vem::movements::TForm30>},
        {QStringLiteral("TQuickReport31"), &make<vem::movements::TQuickReport31>},
        {QStringLiteral("TQuickReport33"), &make<vem::movements::TQuickReport33>},
        {QStringLiteral("TQuickReport35"), &make<vem::movements::TQuickReport35>},
        {QStringLiteral("TForm32"), &make<vem::movements::TForm32>},
        {QStringLiteral("TForm34"), &make<vem::movements::TForm34>},
        {QStringLiteral("TForm41"), &make<vem::reversal::TForm41>},
        {QStringLiteral("TQuickReport42"), &make<vem::reversal::TQuickReport42>},
        {QStringLiteral("TForm43"), &make<vem::exports::TForm43>},
        {QStringLiteral("TForm44"), &make<vem::exports::TForm44>},
        {QStringLiteral("TForm45"), &make<vem::exports::TForm45>},
        {QStringLiteral("TForm46"), &make<vem::exports::TForm46>},
        {QStringLiteral("TForm47"), &make<vem::exports::TForm47>},
        {QStringLiteral("TForm48"), &make<vem::movements::TForm48>},
        {QStringLiteral("TForm49"), &make<vem::movements::TForm49>},
        {QStringLiteral("TForm50"), &make<vem::overviews::TForm50>},
        {QStringLiteral("TForm51"), &make<vem::overviews::TForm51>},
        {QStringLiteral("TForm52"), &make<vem::overviews::TForm52>},
        {QStringLiteral("TForm53"), &make<vem::overviews::TForm53>},
        {QStringLiteral("TForm54"), &make<vem::overviews::TForm54>},
        {QStringLiteral("TForm55"), &make<vem::overviews::TForm55>},
        {QStringLiteral("TForm172"), &make<vem::movements::TForm172>},
        {QStringLiteral("TForm173"), &make<vem::movements::TForm173>},
        {QStringLiteral("TForm174"), &make<vem::movements::TForm174>},
        {QStringLiteral("TForm175"), &make<vem::movements::TForm175>},
        {QStringLiteral("TForm36"), &make<vem::reversal::TForm36>},
        {QStringLiteral("TForm37"), &make<vem::reversal::TForm37>},
        {QStringLiteral("TQuickReport38"), &make<vem::reversal::TQuickReport38>},
        {QStringLiteral("TForm39"), &make<vem::reversal::TForm39>},
        {QStringLiteral("TQuickReport40"), &make<vem::reversal::TQuickReport40>},
        {QStringLiteral("TForm157"), &make<vem::app::TForm157>},
        {QStringLiteral("TQuickReport70"), &make<vem::data::TQuickReport70>},
        {QStringLiteral("TForm84"), &make<vem::movementviews::TForm84>},
        {QStringLiteral("TForm86"), &make<vem::movementviews::TForm86>},
        {QStringLiteral("TQuickReport88"), &make<vem::movementviews::TQuickReport88>},
        {QStringLiteral("TForm89"), &make<vem::movementviews::TForm89>},
        {QStringLiteral("TForm76"), &make<vem::reports::TForm76>},
        {QStringLiteral("TQuickReport92"), &make<vem::reports::TQuickReport92>},
        {QStringLiteral("TForm93"), &make<vem::reports::TForm93>},
        {QStringLiteral("TForm68"), &make<vem::movementviews::TForm68>},
        {QStringLiteral("TForm82"), &make<vem::movementviews::TForm82>},
        {QStringLiteral("TForm71"), &make<vem::movementviews::TForm71>},
        {QStringLiteral("TQuickReport72"), &make<vem::movementviews::TQuickReport72>},
        {QStringLiteral("TForm73"), &make<vem::movementviews::TForm73>},
        {QStringLiteral("TQuickReport79"), &make<vem::movementviews::TQuickReport79>},
        {QStringLiteral("TForm90"), &make<vem::movementviews::TForm90>},
        {QStringLiteral("TForm91"), &make<vem::movementviews::TForm91>},
        {QStringLiteral("TQuickReport74"), &make<vem::movementviews::TQuickReport74>},
        {QStringLiteral("TForm75"), &make<vem::movementviews::TForm75>},
        {QStringLiteral("TForm83"), &make<vem::movementviews::TForm83>},
        {QStringLiteral("TForm85"), &make<vem::movementviews::TForm85>},
        {QStringLiteral("TForm87"), &make<vem::movementviews::TForm87>},
        {QStringLiteral("TForm56"), &make<vem::overviews::TForm56>},
        {QStringLiteral("TForm60"), &make<vem::overviews::TForm60>},
        {QStringLiteral("TForm64"), &make<vem::overviews::TForm64>},
        {QStringLiteral("TQuickReport57"), &make<vem::overviews::TQuickReport57>},
        {QStringLiteral("TQuickReport58"), &make<vem::overviews::TQuickReport58>},
        {QStringLiteral("TQuickReport59"), &make<vem::overviews::TQuickReport59>},
        {QStringLiteral("TQuickReport61"), &make<vem::overviews::TQuickReport61>},
        {QStringLiteral("TQuickReport62"), &make<vem::overviews::TQuickReport62>},
        {QStringLiteral("TQuickReport63"), &make<vem::overviews::TQuickReport63>},
        {QStringLiteral("TQuickReport65"), &make<vem::overviews::TQuickReport65>},
        {QStringLiteral("TQuickReport66"), &make<vem::overviews::TQuickReport66>},
        {QStringLiteral("TQuickReport67"), &make<vem::overviews::TQuickReport67>},
        {QStringLiteral("TForm78"), &make<vem::overviews::TForm78>},
        {QStringLiteral("TForm103"), &make<vem::overviews::TForm103>},
        {QStringLiteral("TForm104"), &make<vem::overviews::TForm104>},
        {QStringLiteral("TForm105"), &make<vem::overviews::TForm105>},
        {QStringLiteral("TForm124"), &make<vem::overviews::TForm124>},
        {QStringLiteral("TQuickReport69"), &make<vem::overviews::TQuickReport69>},
        {QStringLiteral("TQuickReport80"), &make<vem::overviews::TQuickReport80>},
        {QStringLiteral("TQuickReport81"), &make<vem::overviews::TQuickReport81>},
        {QStringLiteral("TForm135"), &make<vem::statistics::TForm135>},
        {QStringLiteral("TForm136"), &make<vem::statistics::TForm136>},
        {QStringLiteral("TForm137"), &make<vem::statistics::TForm137>},
        {QStringLiteral("TForm138"), &make<vem::statistics::TForm138>},
        {QStringLiteral("TForm110"), &make<vem::diary::TForm110>},
    };
    // QHash::value returns a default-constructed value for a key it lacks, here a null function
    // pointer, so an unknown name costs one lookup and needs no separate contains() test. Names
    // absent from the table include TForm1, TDataModule2 and TForm125, which the application
    // object builds itself with their own types. Nothing here checks that a key and the class
    // given to make agree, so an entry pairing "TForm52" with another class would quietly build
    // the wrong dialog under that name.
    const auto factory = factories.value(className);
    // The factory is called only when one was found, so an unknown name returns nullptr rather
    // than calling through a null pointer, and the caller decides what a missing form means. For
    // example, "TForm157" finds make<vem::app::TForm157> and returns a new about box as a
    // QObject*, while "TForm1" finds nothing and returns nullptr.
    return factory ? factory() : nullptr;
}

} // namespace vem::app
