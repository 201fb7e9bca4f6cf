// The label sheet: the template every barcode label prints through (TForm129), the sheet fields a
// label dialog collects, their checks and the set-up of the template before each print.
#pragma once

#include "platform/labels/symbology.h"
#include "platform/report/data_source.h"
#include "platform/report/device_dots.h"
#include "platform/report/layout.h"

#include <QObject>
#include <QString>
#include <QStringList>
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

//! The width of one module on a label: one 96-dpi unit, the template's zoom 1.0. It prints as
//! the whole dots nearest it of the device the labels go to.
constexpr double labelModuleWidth = 0.2646;
//! The fewest printer dots a module is narrowed to, so that its code fits its column with the
//! quiet zones: read off whole pages at 300 dpi and at a 203-dpi label printer's, every symbology
//! reads at two dots, while at one dot EAN 128 codes go unread at both. A code that needs fewer
//! prints as its text.
constexpr int labelMinimumModuleDots = 2;
//! The least module in millimetres, that of a 300-dpi printer: on a finer printer the reader, not
//! the printer, sets the least, so its labels fit the columns a 300-dpi printer's do.
constexpr double labelMinimumModuleWidth = labelMinimumModuleDots * 25.4 / 300.0;
//! The least type a code's text is set in where the template's 9 points are wider than its
//! label: 5 points (capitals 1.3 mm high) still read by eye, on a 203-dpi printer too. A code
//! whose text is wider than its label even so is not printed on that sheet.
constexpr double labelMinimumTextPointSize = 5.0;
//! Kept free at each side of a code's text, so that the texts of neighbouring labels stand apart.
constexpr double labelTextInset = 1.0;

//! The sheet that `setup` describes, or none after one warning under "Figyelem:": the six checks
//! of the fields (empty, zero, the barcode type), then ours: every number converted (a blank
//! between digits refused, naming the field), margins that leave room on the paper, a label no
//! taller than the paper between its margins, a barcode (the label less 3 mm) taller than its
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
    //! digit, its modules whole printer dots. Its values are those of the last set-up.
    vem::report::Layout& frxReport1() { return m_layout; }
    const vem::report::Layout& frxReport1() const { return m_layout; }

    //! Writes the sheet into the template: paper, margins, columns (the column width follows
    //! from them), then the band's height (the label), the barcode's (the label less 3 mm: from
    //! its top at 3 mm it ends at the label's lower edge, its text on the label) and symbology,
    //! and the dots of the device the labels go to, whose whole dots the bars are laid out on
    //! (a PDF file's unless told another).
    void setUp(const LabelSheet& sheet, const vem::report::DeviceDots& dots = vem::report::pdfDots());

    //! Checks `setup` (nothing more happens after a refusal), sets the template up for the
    //! device the preview prints on (the shared printer's queue as its print system reports it,
    //! vem::report::deviceDotsOf), binds it to `rows` (VKOD read), tells in one warning the codes
    //! that print without bars (textOnlyCodes(), textOnlyWarning()), and shows the labels as a new
    //! document in a modal preview. A print or PDF from the preview lays the bars on the dots of
    //! its device; where those lay the labels otherwise than the preview shows, it asks first
    //! (outputQuestion(): "Nem" goes back to the preview). False when the checks refused.
    bool PrintLabelSheet(const LabelSheetSetup& setup, const vem::report::DataBinding& rows, QWidget* parent);
    //! The same for a sheet already checked.
    void printLabels(const LabelSheet& sheet, const vem::report::DataBinding& rows, QWidget* parent);

    //! The codes that do not print with bars, one per label, in the order of the rows.
    struct TextOnlyCodes {
        QStringList notDrawable; //!< as text: the symbology cannot draw them as stored
        QStringList tooNarrow;   //!< as text: with the quiet zones their bars fit the column only on modules narrower than the least
        QStringList notPrintable; //!< not at all: neither their bars nor their text in the least type fit the label

        bool isEmpty() const { return notDrawable.isEmpty() && tooNarrow.isEmpty() && notPrintable.isEmpty(); }
        friend bool operator==(const TextOnlyCodes&, const TextOnlyCodes&) = default;
    };
    //! The codes of `rows` that print without bars as the template is set up (empty codes print
    //! nothing and are not counted).
    TextOnlyCodes textOnlyCodes(const vem::report::DataBinding& rows) const;
    //! The same were the bars laid on `dots`.
    TextOnlyCodes textOnlyCodes(const vem::report::DataBinding& rows, const vem::report::DeviceDots& dots) const;

    //! The warning of `codes`, a paragraph for each kind that has any (they ask for different
    //! remedies: another barcode type, fewer columns), each naming its codes (textOnlyList());
    //! empty when every code prints with bars.
    static QString textOnlyWarning(const TextOnlyCodes& codes);
    //! The question asked before an output that lays the labels otherwise than the preview shows:
    //! how they come out there (`codes` on its dots), and whether to make them so.
    static QString outputQuestion(const TextOnlyCodes& codes);
    //! The codes one under the other, each once in the order of its first label with the number
    //! of its labels where it has several ("C-LE (3 db)"), the first twenty, then
    //! "… és további N kód".
    static QString textOnlyList(const QStringList& codes);

private:
    //! The codes of `rows` that print without bars in an element of `options` (the template's
    //! BarCode1 otherwise).
    TextOnlyCodes textOnlyCodes(const vem::report::DataBinding& rows, const vem::report::BarcodeOptions& options) const;

    vem::report::Layout m_layout;
};

} // namespace vem::barcodes
