// TForm152: fifteen figures over all products, collected at "Adatgyűjtés".
#pragma once

#include "platform/ui/form_dialog.h"
#include "platform/ui/form_registry.h"

#include <QList>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;

namespace vem::db {
class Table;
}

namespace vem::forms {
class QueryModel;
}

namespace vem::statistics {

//! The sums and counts the figures come from, as the server gives them (unrounded).
struct ProductSummaryFigures {
    qint64 active = 0, fresh = 0, groups = 0, atMinimum = 0;
    qint64 withOptimal = 0; //!< OKESZL > 0
    double ratioSum = 0;    //!< AKTK × 100 / OKESZL over those
    qint64 belowOptimal = 0, aboveOptimal = 0;
    qint64 withNet = 0;
    double netSum = 0, netStock = 0;
    qint64 withGross = 0;
    double grossSum = 0, grossStock = 0;
    qint64 manufacturers = 0, withPhoto = 0;
    bool slotsExamined = false;
    double smallest = 0, largest = 0; //!< the last item numbers, unrounded, over the slots examined
};

//! The texts of rows 1 to 15, in order, from the figures.
QStringList summaryTexts(const ProductSummaryFigures& figures);

class TForm152 : public vem::ui::FormDialog, public vem::ui::Bindable {
    Q_OBJECT
public:
    explicit TForm152(QWidget* parent = nullptr);
    void bind() override;

    //! The products' count as the product table shows them, every figure "0".
    void FormShow() override;
    //! The figures over all products as stored now, whatever filter the product table holds.
    void BitBtn2Click();
    //! The work table left unfiltered, as the label printing expects it.
    void FormClose();
    void BitBtn1Click() { close(); }

    //! Reads the figures: one statement over the products, the manufacturers' query and the
    //! group count; the slots examined are those the warehouses hold now. Throws DbError.
    ProductSummaryFigures collect();

    QFrame* Panel1;
    QPushButton* BitBtn2; // Adatgyűjtés
    QLabel* Label3;
    QLabel* Label22; // the number of products
    QPushButton* BitBtn1; // Befejezés
    QFrame* Panel2;
    QList<QLabel*> captions;
    QList<QLabel*> values; // Label23 to Label29, Label32 to Label39, in the rows' order
    vem::forms::QueryModel* Query1;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void buildUi();

    vem::db::Table* m_products = nullptr;
    vem::db::Table* m_workTable = nullptr;
};

} // namespace vem::statistics
