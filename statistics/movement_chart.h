// TForm153, TForm154, TForm155: one product's receipts, issues or both in one warehouse over a
// period, drawn as lines in date order above a grid of the rows drawn. One design; what differs
// is in the parameter table.
#pragma once

#include "platform/forms/grid_model.h"
#include "platform/ui/form_dialog.h"
#include "platform/ui/form_registry.h"

#include <QList>
#include <QString>
#include <QStringList>

class QDateEdit;
class QFrame;
class QLabel;
class QPushButton;

QT_BEGIN_NAMESPACE
class QBarCategoryAxis;
class QChart;
class QChartView;
class QLineSeries;
class QScatterSeries;
class QValueAxis;
QT_END_NAMESPACE

namespace vem::forms {
class DbGrid;
class DbLookupComboBox;
class TableViewsGuard;
} // namespace vem::forms

namespace vem::statistics {

enum class ChartedMovements { Receipts, Issues, Both };

//! What tells the three charts apart.
struct MovementChartParams {
    QString objectName;
    QString caption;
    QString titleAtShow;
    QString titleAfterDrawing; //!< followed by the product's name
    QString finalCondition;    //!< " and BEVET > 0"
    ChartedMovements movements;
    QList<vem::forms::GridColumn> columns;
};

//! The horizontal axis's labels for points labelled `first` and `second` at the same positions
//! (a series numbers its own points): one label per position, both dates where the two differ,
//! and a label that repeats an earlier one made distinct by zero-width spaces, which the axis
//! needs and nobody sees.
QStringList positionLabels(const QStringList& first, const QStringList& second = {});

class MovementChartDialog : public vem::ui::FormDialog, public vem::ui::Bindable {
    Q_OBJECT
public:
    void bind() override;
    const MovementChartParams& params() const { return m_params; }

    //! The plain title, no points, empty choices, the period from 1 January to today, the grid
    //! unbound, the ten movement tables' views saved (back at close).
    void FormShow() override;
    //! "Beállít": the chosen product's rows of the period in the chosen warehouse, by date.
    void BitBtn2Click();
    void BitBtn1Click() { close(); }

    //! The points drawn: value and label of each, per series.
    QList<QPointF> points(int series) const;
    QStringList axisLabels() const;
    QString title() const;

    QFrame* Panel1;
    QLabel* Label1;
    vem::forms::DbLookupComboBox* DBLookupComboBox1; // the warehouse
    QLabel* Label5;
    vem::forms::DbLookupComboBox* DBLookupComboBox2; // the product
    QLabel* Label2;
    QDateEdit* DateTimePicker1;
    QLabel* Label3;
    QLabel* Label4;
    QDateEdit* DateTimePicker2;
    QPushButton* BitBtn2; // Beállít
    QPushButton* BitBtn1; // Befejezés
    QChartView* Chart1;
    QLineSeries* Series1;
    QLineSeries* Series2 = nullptr; // issues, beside the receipts
    vem::forms::DbGrid* DBGrid1;

protected:
    MovementChartDialog(const MovementChartParams& params, QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Drawn {
        QList<QPointF> points;
        QStringList labels;
    };
    void buildUi();
    QLineSeries* addSeries(const QString& name, const QColor& colour, bool squares);
    void clearChart(const QString& title);
    void draw(const Drawn& first, const Drawn& second);
    QString filterText() const;

    const MovementChartParams& m_params;
    vem::forms::TableViewsGuard* m_views;
    QList<QScatterSeries*> m_markers; // the points of Series1 and Series2
    QBarCategoryAxis* m_axisX;
    QValueAxis* m_axisY;
};

const MovementChartParams& movementChartParams(ChartedMovements movements);

//! The received quantities.
class TForm153 : public MovementChartDialog {
    Q_OBJECT
public:
    explicit TForm153(QWidget* parent = nullptr);
};

//! The issued quantities.
class TForm154 : public MovementChartDialog {
    Q_OBJECT
public:
    explicit TForm154(QWidget* parent = nullptr);
};

//! Both, as two lines.
class TForm155 : public MovementChartDialog {
    Q_OBJECT
public:
    explicit TForm155(QWidget* parent = nullptr);
};

} // namespace vem::statistics
