// The label sheet: the template every barcode label prints through (TForm129), the sheet fields a
// label dialog collects, their checks and the set-up of the template before each print.
#pragma once

#include "platform/labels/symbology.h"
#include "platform/report/data_source.h"
#include "platform/report/layout.h"

#include <QObject>
#include <QString>
#include <optional>

class QWidget;

namespace vem::barcodes {

//! The sheet fields as typed: the trimmed texts of the masked edits and the combo's text.
struct LabelSheetSetup {
    QString paperLength;
    QString paperWidth;
    QString topMargin;
    QString bottomMargin;
    QString leftMargin;
    QString rightMargin;
    QString columns;
    QString labelHeight;
    QString barcodeType;
};

//! The sheet fields converted: whole millimetres, columns 1 to 9.
struct LabelSheet {
    int paperLength = 297;
    int paperWidth = 210;
    int topMargin = 10;
    int bottomMargin = 10;
    int leftMargin = 10;
    int rightMargin = 10;
    int columns = 3;
    int labelHeight = 25;
    vem::labels::Symbology symbology = vem::labels::Symbology::Interleaved2of5;
};

//! The width of one module on a label: one 96-dpi unit, the template's zoom 1.0.
constexpr double labelModuleWidth = 0.2646;
//! The narrowest module a label is narrowed to, so that its code fits its column with the quiet
//! zones: the usual least of office printers. A code that needs less prints as its text.
constexpr double labelMinimumModuleWidth = 0.19;

//! The sheet that `setup` describes, or none after one warning under "Figyelem:": the six checks
//! of the fields (empty, zero, the barcode type), then ours: every number converted (a blank
//! between digits refused, naming the field), margins that leave room on the paper, a label no
//! taller than the paper between its margins, a barcode (the label less 2 mm) taller than its
//! text line. A sheet that passes prints every label whole on a finite number of pages.
std::optional<LabelSheet> checkedLabelSheet(const LabelSheetSetup& setup);

//! True when the sheet fields may be used; otherwise one warning has been shown.
inline bool CheckLabelSheetInput(const LabelSheetSetup& setup)
{
    return checkedLabelSheet(setup).has_value();
}

//! The holder of the label template, created at start and never shown.
class TForm129 : public QObject {
    Q_OBJECT
public:
    explicit TForm129(QObject* parent = nullptr);

    //! The template: A4, margins 10, three columns, the band MasterData1 one label high with the
    //! barcode BarCode1 on VKOD 3 mm from its top, centred, its text in 9-point Arial, no check
    //! digit. Its values are those of the last set-up.
    vem::report::Layout& frxReport1() { return m_layout; }
    const vem::report::Layout& frxReport1() const { return m_layout; }

    //! Writes the sheet into the template: paper, margins, columns (the column width follows
    //! from them), then the band's height (the label) and the barcode's (the label less 2 mm:
    //! from its top at 3 mm it ends 1 mm below the label) and symbology.
    void setUp(const LabelSheet& sheet);

    //! Checks `setup` (nothing more happens after a refusal), sets the template up, binds it
    //! to `rows` (VKOD read), warns once when some codes cannot be drawn as stored (their number
    //! and the first of them; they print as text without bars), and shows the labels as a new
    //! document in a modal preview. False when the checks refused.
    bool PrintLabelSheet(const LabelSheetSetup& setup, const vem::report::DataBinding& rows, QWidget* parent);
    //! The same for a sheet already checked.
    void printLabels(const LabelSheet& sheet, const vem::report::DataBinding& rows, QWidget* parent);

    //! The codes of `rows` that the template's symbology cannot draw as stored: their count and
    //! the first of them.
    struct Undrawable {
        qsizetype count = 0;
        QString first;
    };
    //! The codes of `rows` that print as their text alone: not drawable as stored in the sheet's
    //! symbology, or too wide for the column with their quiet zones at the least module.
    Undrawable undrawableCodes(const vem::report::DataBinding& rows) const;

private:
    vem::report::Layout m_layout;
};

} // namespace vem::barcodes
