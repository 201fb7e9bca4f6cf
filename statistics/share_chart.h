// TForm140: the share of one listed value in the whole, as figures and a pie of two slices.
#pragma once

#include "platform/ui/form_dialog.h"

#include <QString>

class QFrame;
class QLabel;
class QPushButton;

QT_BEGIN_NAMESPACE
class QChart;
class QChartView;
class QPieSeries;
QT_END_NAMESPACE

namespace vem::statistics {

//! What a caller of the share chart names: its category, the slice's label, the total's
//! caption and the chart's title.
struct ShareChartTexts {
    QString category;     //!< "Ország:"
    QString sliceLabel;   //!< "Ország"
    QString totalCaption; //!< "Összes ország (egész):"
    QString title;        //!< "Ország szerinti megoszlás"
};

//! The row a double click chose: its value and its count as texts, as the grid shows them.
struct SharedRow {
    QString value;
    QString count;
};

class TForm140 : public vem::ui::FormDialog {
    Q_OBJECT
public:
    explicit TForm140(QWidget* parent = nullptr);

    //! Fills the figures and the pie; the whole number of the share is the blue slice, the rest
    //! the red "Egyéb" slice.
    void fill(const SharedRow& row, int total, const ShareChartTexts& texts);
    void BitBtn1Click() { close(); }

    QFrame* Panel1;
    QLabel* Label1; // the category caption
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4; // the value
    QLabel* Label5; // its count
    QLabel* Label6; // its share in whole percent
    QLabel* Label14; // the total's caption
    QLabel* Label11; // the total
    QPushButton* BitBtn1;
    QChartView* Chart1;
    QPieSeries* Series1;

private:
    void buildUi();
    QChart* chart() const;
};

//! The share in whole percent: count × 100 / total, halves to the even neighbour (12.5 → 12).
int sharePercent(qint64 count, qint64 total);

//! Refuses under "Egészhez viszonyítás:" when `countLabel` reads 0 (nothing listed); otherwise
//! fills TForm140 with the chosen row and shows it modally.
void ShowShareChart(const QString& countLabel, const SharedRow& row, int total, const ShareChartTexts& texts);

} // namespace vem::statistics
