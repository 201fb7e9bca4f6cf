// What the product lists of the inventories and stock levels share: an A4 portrait layout over
// the product table (a detail band per product it shows, in its order), its title lines on
// every page, the page-number footer, and the product's figures as captioned fields.
#pragma once

#include "platform/report/layout.h"
#include "platform/report/previewable_report.h"
#include "platform/ui/form_registry.h"

#include <QList>
#include <QObject>
#include <QString>

namespace vem::reports {

class ProductListReport : public QObject, public vem::report::PreviewableReport, public vem::ui::Bindable {
    Q_OBJECT
public:
    vem::report::Layout& layout() { return m_layout; }
    const vem::report::Layout& layout() const { return m_layout; }

    void bind() override;
    //! Previews the products as the table shows them now: modally, or (a modeless report)
    //! returning at once with the opener left usable.
    void previewReport(QWidget* parent) override;

    //! The detail band, "QRBand2", `height` mm, with a rule under each product.
    vem::report::Band& addDetail(double height);

protected:
    //! `titles`: the header's lines, the first large and the others under it. The header band is
    //! "QRBand1", its lines "QRLabel4", "QRLabel5", ...
    ProductListReport(const QString& name, const QStringList& titles, bool modeless, QObject* parent);

private:
    vem::report::Layout m_layout;
    bool m_modeless;
};

//! A product figure with its caption, as the lists print it ("Termék név:" MEGN).
struct CaptionedField {
    QString caption;
    QString field;
    double width; //!< the field's, mm
    double captionWidth = 24.0;
};

//! Places `fields` from `top` on, in rows of up to `perRow` (each row starting at the left):
//! a caption "QRLabel<n>" and its field "QRDBText<n>", n counting from `firstNumber`. Answers the
//! bottom of the last row.
double addCaptionedFields(vem::report::Band& band, const QList<CaptionedField>& fields, double top, int perRow, int firstNumber);

} // namespace vem::reports
