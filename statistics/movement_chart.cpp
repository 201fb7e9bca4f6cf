// The receipt and issue charts.
#include "statistics/movement_chart.h"

#include "data/module/data_module.h"
#include "data/module/warehouse_lookup.h"
#include "data/module/workstation.h"
#include "platform/db/controls_disabled.h"
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/date_picker.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/db_lookup_combo_box.h"
#include "platform/forms/table_views_guard.h"
#include "platform/forms/widget_builders.h"
#include "platform/text/date_text.h"
#include "platform/ui/cursor_guard.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"

#include <QBarCategoryAxis>
#include <QFontMetrics>
#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QEvent>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPushButton>
#include <QScatterSeries>
#include <QScopeGuard>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vem::statistics {

using vem::forms::GridColumn;

namespace {

constexpr int inputPanelHeight = 64;
constexpr int rowsGridHeight = 130;
const QColor receiptColour(255, 0, 0);
const QColor issueColour(0, 0, 255);

GridColumn column(const char* field, const char* title, int width)
{
    GridColumn c{QString::fromLatin1(field), QString::fromUtf8(title), width};
    if (QByteArray(field) != "MEGN")
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return c;
}

// The date's label: characters 3 to 10 of the stored date text ("24.03.15").
QString dateLabel(const QString& dat)
{
    return dat.mid(2, 8);
}

// A text in single quotes for the filter language, quotes inside doubled.
QString quoted(const QString& text)
{
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

} // namespace

QStringList positionLabels(const QStringList& first, const QStringList& second)
{
    QStringList labels;
    const qsizetype n = std::max(first.size(), second.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QString a = i < first.size() ? first[i] : QString();
        const QString b = i < second.size() ? second[i] : QString();
        QString label = a.isEmpty() ? b : b.isEmpty() || b == a ? a : a + QStringLiteral(" / ") + b;
        while (labels.contains(label))
            label += QChar(0x200B);
        labels << label;
    }
    return labels;
}

const MovementChartParams& movementChartParams(ChartedMovements movements)
{
    static const MovementChartParams params[] = {
        {QStringLiteral("Form153"), QStringLiteral("Vemsori bevételezési grafikon:"), QStringLiteral("Bevételezési Grafikon"),
         QStringLiteral("Bevételezési Grafikon - "), QStringLiteral(" and BEVET > 0"), ChartedMovements::Receipts,
         {column("MEGN", "Megnevezés", 200), column("TTSZ", "Tétel szám", 80), column("DAT", "Dátum", 90),
          column("BEVET", "Bevételezett menny.", 130), column("KESZLE", "Készl. műv. előtt", 115),
          column("KESZL", "Készl. műv. után", 115)}},
        {QStringLiteral("Form154"), QStringLiteral("Vemsori kivételezési grafikon:"), QStringLiteral("Kivételezési Grafikon"),
         QStringLiteral("Kivételezési Grafikon - "), QStringLiteral(" and KIVET > 0"), ChartedMovements::Issues,
         {column("MEGN", "Megnevezés", 200), column("TTSZ", "Tétel szám", 80), column("DAT", "Dátum", 90),
          column("KIVET", "Kivételezett menny.", 130), column("KESZLE", "Készl. műv. előtt", 115),
          column("KESZL", "Készl. műv. után", 115)}},
        {QStringLiteral("Form155"), QStringLiteral("Vemsori be és kivételezési grafikon:"),
         QStringLiteral("Be és kivételezési Grafikon"), QStringLiteral("Be és kivételezési Grafikon - "),
         QStringLiteral(" and (BEVET > 0 or KIVET > 0)"), ChartedMovements::Both,
         {column("MEGN", "Megnevezés", 200), column("TTSZ", "Tétel szám", 75), column("DAT", "Dátum", 85),
          column("KIVET", "Kivét", 80), column("BEVET", "Bevét", 80), column("KESZLE", "Készl. m. előtt", 105),
          column("KESZL", "Készl. m. után", 105)}},
    };
    return params[int(movements)];
}

MovementChartDialog::MovementChartDialog(const MovementChartParams& params, QWidget* parent)
    : FormDialog(parent), m_params(params)
{
    setObjectName(params.objectName);
    buildUi();
    m_views = new vem::forms::TableViewsGuard(this);
    // Installed after the guard, so it runs first: the grid lets go of the movement table
    // before the table's own view comes back (bound, it would follow every row of it).
    installEventFilter(this);
    connect(BitBtn2, &QPushButton::clicked, this, vem::ui::guard(BitBtn2, [this] { BitBtn2Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void MovementChartDialog::buildUi()
{
    using vem::forms::addLabel;
    using vem::forms::place;
    setWindowTitle(m_params.caption);
    setFixedSize(780, 580);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);

    Panel1 = vem::forms::addRaisedPanel(this, QStringLiteral("Panel1"), QRect(0, 0, width(), inputPanelHeight));
    Label1 = addLabel(Panel1, QStringLiteral("Label1"), QStringLiteral("Vemsor"), QRect(8, 8, 150, 15));
    DBLookupComboBox1 = place<vem::forms::DbLookupComboBox>(Panel1, QStringLiteral("DBLookupComboBox1"), QRect(8, 26, 150, 23));
    Label5 = addLabel(Panel1, QStringLiteral("Label5"), QStringLiteral("Termék"), QRect(166, 8, 220, 15));
    DBLookupComboBox2 = place<vem::forms::DbLookupComboBox>(Panel1, QStringLiteral("DBLookupComboBox2"), QRect(166, 26, 220, 23));
    Label2 = addLabel(Panel1, QStringLiteral("Label2"), QStringLiteral("Kezdő dátum"), QRect(394, 8, 100, 15));
    DateTimePicker1 = vem::forms::addDatePicker(Panel1, QStringLiteral("DateTimePicker1"), QRect(394, 26, 100, 23));
    Label3 = addLabel(Panel1, QStringLiteral("Label3"), QStringLiteral("-"), QRect(497, 29, 8, 15));
    Label3->setAlignment(Qt::AlignCenter);
    Label4 = addLabel(Panel1, QStringLiteral("Label4"), QStringLiteral("Záró dátum"), QRect(508, 8, 100, 15));
    DateTimePicker2 = vem::forms::addDatePicker(Panel1, QStringLiteral("DateTimePicker2"), QRect(508, 26, 100, 23));
    BitBtn2 = vem::forms::addButton(Panel1, QStringLiteral("BitBtn2"), QStringLiteral("Beállít"), QRect(616, 6, 156, 25),
                                    QStringLiteral("Vemsor és időszak beállítása !"));
    BitBtn1 = vem::forms::addButton(Panel1, QStringLiteral("BitBtn1"), QStringLiteral("Befejezés"), QRect(616, 34, 156, 25),
                                    QStringLiteral("Befejezés !"));
    for (QWidget* input : QList<QWidget*>{DBLookupComboBox1, DBLookupComboBox2, DateTimePicker1, DateTimePicker2}) {
        QPalette p = input->palette();
        p.setColor(QPalette::Base, vem::forms::tooltipBackground());
        p.setColor(QPalette::Button, vem::forms::tooltipBackground());
        input->setPalette(p);
        vem::forms::setTextColor(input, Qt::blue);
    }
    setTabOrder(DBLookupComboBox1, DBLookupComboBox2);
    setTabOrder(DBLookupComboBox2, DateTimePicker1);
    setTabOrder(DateTimePicker1, DateTimePicker2);
    setTabOrder(DateTimePicker2, BitBtn2);
    setTabOrder(BitBtn2, BitBtn1);

    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundBrush(QPixmap(QStringLiteral(":/charts/chart_background.png")));
    chart->setBackgroundRoundness(0);
    QFont titleFont = chart->titleFont();
    titleFont.setBold(true);
    titleFont.setPointSize(11);
    chart->setTitleFont(titleFont);
    m_axisX = new QBarCategoryAxis(chart);
    m_axisX->setTruncateLabels(false);
    m_axisY = new QValueAxis(chart);
    m_axisY->setLabelFormat(QStringLiteral("%d"));
    for (QAbstractAxis* axis : QList<QAbstractAxis*>{m_axisX, m_axisY})
        axis->setLabelsColor(vem::forms::navy());
    chart->addAxis(m_axisX, Qt::AlignBottom);
    chart->addAxis(m_axisY, Qt::AlignLeft);
    Chart1 = new QChartView(chart, this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setGeometry(0, inputPanelHeight, width(), height() - inputPanelHeight - rowsGridHeight);
    Chart1->setRenderHint(QPainter::Antialiasing);
    Chart1->setInteractive(false);

    if (m_params.movements == ChartedMovements::Both) {
        Series1 = addSeries(QStringLiteral("Bevét"), receiptColour, true);
        Series2 = addSeries(QStringLiteral("Kivét"), issueColour, false);
        chart->legend()->setAlignment(Qt::AlignRight);
        chart->legend()->setLabelColor(vem::forms::navy());
    } else {
        Series1 = addSeries(QString(), receiptColour, false);
        chart->legend()->hide();
    }

    DBGrid1 = place<vem::forms::DbGrid>(this, QStringLiteral("DBGrid1"), QRect(0, height() - rowsGridHeight, width(), rowsGridHeight));
    DBGrid1->setReadOnly(true);
    DBGrid1->setColumns(m_params.columns);
}

// A line through the points and, over it, the points' markers; only the line is in the legend.
QLineSeries* MovementChartDialog::addSeries(const QString& name, const QColor& colour, bool squares)
{
    QChart* chart = Chart1->chart();
    auto* line = new QLineSeries(chart);
    line->setObjectName(m_markers.isEmpty() ? QStringLiteral("Series1") : QStringLiteral("Series2"));
    line->setName(name);
    QPen pen(colour);
    pen.setWidth(2);
    line->setPen(pen);
    auto* markers = new QScatterSeries(chart);
    markers->setMarkerShape(squares ? QScatterSeries::MarkerShapeRectangle : QScatterSeries::MarkerShapeCircle);
    markers->setMarkerSize(9);
    markers->setColor(colour);
    markers->setBorderColor(colour.darker(150));
    for (QXYSeries* s : QList<QXYSeries*>{line, markers}) {
        chart->addSeries(s);
        s->attachAxis(m_axisX);
        s->attachAxis(m_axisY);
    }
    for (QLegendMarker* m : chart->legend()->markers(markers))
        m->setVisible(false);
    m_markers << markers;
    return line;
}

void MovementChartDialog::bind()
{
    auto* module = vem::ui::form<vem::data::TDataModule2>();
    if (!module)
        throw std::logic_error("the movement charts are bound once the data module exists");
    DBLookupComboBox1->setListSource(module->dataSource(QStringLiteral("dsr_Vemsor")));
    DBLookupComboBox1->setKeyField(QStringLiteral("RNEV"));
    DBLookupComboBox2->setListSource(module->dataSource(QStringLiteral("dsr_T_Termek")));
    DBLookupComboBox2->setKeyField(QStringLiteral("MEGN"));
}

void MovementChartDialog::clearChart(const QString& title)
{
    Chart1->chart()->setTitle(title);
    draw({}, {});
}

void MovementChartDialog::draw(const Drawn& first, const Drawn& second)
{
    // Every change of an axis lays both axes out again at once, measuring each label: the
    // date labels, the most, come in last and in one step, the Y range before them while the X
    // axis holds none, and the points after the axes.
    const QStringList labels = positionLabels(first.labels, second.labels);
    // An empty list given to setCategories() leaves the old labels painted, hence clear().
    // An axis emptied keeps painting its last labels: they are hidden while there is no point.
    if (m_axisX->count() > 0)
        m_axisX->clear();
    m_axisX->setLabelsVisible(!labels.isEmpty());
    m_axisX->setGridLineVisible(!labels.isEmpty());
    double top = 0, bottom = 0;
    for (const Drawn* d : {&first, &second})
        for (const QPointF& p : d->points) {
            top = std::max(top, p.y());
            bottom = std::min(bottom, p.y());
        }
    // Whole quantities: ticks a whole 1, 2 or 5 times a power of ten apart, so that every
    // label stands where its value is.
    const double span = std::max(top - bottom, 1.0);
    double step = std::pow(10.0, std::floor(std::log10(span / 5)));
    for (double factor : {1.0, 2.0, 5.0, 10.0})
        if (span / (step * factor) <= 6) {
            step *= factor;
            break;
        }
    step = std::max(step, 1.0);
    const double low = std::floor(bottom / step) * step;
    const double high = (std::floor(top / step) + 1) * step;
    // A point on the lowest value would stand on the plot area's edge, its marker cut in half:
    // room is left below it, the ticks and labels staying on the whole steps from `low`.
    bool onFloor = false;
    for (const Drawn* d : {&first, &second})
        for (const QPointF& p : d->points)
            onFloor = onFloor || p.y() <= low;
    m_axisY->setTickType(QValueAxis::TicksDynamic);
    m_axisY->setTickAnchor(low);
    m_axisY->setTickInterval(step);
    m_axisY->setRange(onFloor ? low - step / 4 : low, high);
    if (!labels.isEmpty()) {
        // Date labels (two where both lines have a point, "24.02.02 / 24.02.01") are written in
        // full: upright when the widest would not fit beside its neighbours, never cut short.
        const QFontMetrics metrics(m_axisX->labelsFont());
        int widest = 0;
        for (const QString& label : labels)
            widest = std::max(widest, metrics.horizontalAdvance(label));
        const qreal room = Chart1->chart()->plotArea().width() / labels.size();
        m_axisX->setLabelsAngle(widest + metrics.averageCharWidth() > room ? -90 : 0);
        m_axisX->setCategories(labels);
    }
    Series1->replace(first.points);
    m_markers[0]->replace(first.points);
    if (Series2) {
        Series2->replace(second.points);
        m_markers[1]->replace(second.points);
    }
}

void MovementChartDialog::FormShow()
{
    clearChart(m_params.titleAtShow);
    DBLookupComboBox1->setKeyValue({});
    DBLookupComboBox2->setKeyValue({});
    const QDate today = QDate::currentDate();
    DateTimePicker1->setDate(QDate(today.year(), 1, 1));
    DateTimePicker2->setDate(today);
    DBGrid1->setDataSource(nullptr);
    auto* module = vem::ui::form<vem::data::TDataModule2>();
    if (!module)
        return;
    QList<vem::db::Table*> movements;
    for (char16_t slot = u'A'; slot <= u'J'; ++slot)
        movements << module->movementTable(QChar(slot));
    m_views->arm(movements);
}

QString MovementChartDialog::filterText() const
{
    return QStringLiteral("MEGN=") + quoted(DBLookupComboBox2->currentText()) + QStringLiteral(" and DAT >= ")
           + quoted(vem::text::dateText(DateTimePicker1->date())) + QStringLiteral(" and DAT <= ")
           + quoted(vem::text::dateText(DateTimePicker2->date())) + m_params.finalCondition;
}

void MovementChartDialog::BitBtn2Click()
{
    const QString warehouse = DBLookupComboBox1->currentText();
    const QString product = DBLookupComboBox2->currentText();
    if (warehouse.trimmed().isEmpty()) {
        vem::ui::ShowWarningBox(QStringLiteral("A vemsor kiválasztása kötelező !!!"));
        return;
    }
    if (product.trimmed().isEmpty()) {
        vem::ui::ShowWarningBox(QStringLiteral("A termék kiválasztása kötelező !!!"));
        return;
    }
    auto* module = vem::ui::form<vem::data::TDataModule2>();
    if (!module)
        return;
    const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
    // Emptied at once to the eye (title, points, date labels); the axes are laid out again by
    // the drawing alone, or, when nothing is drawn, by the emptying on the way out: every
    // change of an axis lays the chart out anew.
    Chart1->chart()->setTitle(m_params.titleAfterDrawing + product);
    for (QXYSeries* s : {static_cast<QXYSeries*>(Series1), static_cast<QXYSeries*>(Series2)})
        if (s)
            s->clear();
    for (QScatterSeries* s : std::as_const(m_markers))
        s->clear();
    m_axisX->setLabelsVisible(false);
    m_axisX->setGridLineVisible(false);
    bool drawn = false;
    const auto emptyUnlessDrawn = qScopeGuard([this, &drawn] {
        if (!drawn)
            draw({}, {});
    });
    const QString filter = filterText();

    vem::db::Table& warehouses = *module->tbl_Vemsor;
    warehouses.refresh();
    const std::optional<QChar> code = vem::data::FindNamedWarehouse(warehouses, warehouse, QStringLiteral("Figyelem:"));
    DBLookupComboBox1->setKeyValue(warehouse);
    // A slot code outside A to J has no movement table: nothing to draw from.
    const QChar slot = code ? vem::data::slotLetterOf(QString(*code)) : QChar();
    vem::db::Table* rows = slot.isNull() ? nullptr : module->movementTable(slot);
    if (!rows) {
        draw({}, {});
        drawn = true;
        vem::ui::ShowWarningBox(QStringLiteral("Nem találhatók a vemsor adatai !!!"));
        return;
    }
    // Marked stale only: nothing is read until used, and only the chosen table is. The grid
    // lets go first: bound, it would read the previous product's rows again at the refresh.
    DBGrid1->setDataSource(nullptr);
    for (char16_t s = u'A'; s <= u'J'; ++s)
        module->movementTable(QChar(s))->refresh();
    // Order and filter in one step: only the product's rows of the period are read.
    vem::db::TableView view = rows->view();
    view.indexFieldNames = QStringLiteral("DAT");
    view.filter = filter;
    view.filtered = true;
    rows->setView(view);

    Drawn receipts, issues;
    {
        const vem::db::ControlsDisabled quiet(rows);
        for (rows->first(); !rows->eof(); rows->next()) {
            const QString label = dateLabel(rows->asString(u"DAT"));
            const qint64 received = rows->asInteger(u"BEVET");
            const qint64 issued = rows->asInteger(u"KIVET");
            auto add = [&label](Drawn& d, qint64 value) {
                d.points << QPointF(double(d.points.size()), double(value));
                d.labels << label;
            };
            switch (m_params.movements) {
            case ChartedMovements::Receipts: add(receipts, received); break;
            case ChartedMovements::Issues: add(receipts, issued); break;
            case ChartedMovements::Both:
                if (received >= 1)
                    add(receipts, received);
                else if (issued >= 1)
                    add(issues, issued);
                break;
            }
        }
    }
    rows->first();
    // Bound once the rows are read and walked: nothing to follow row by row.
    DBGrid1->setDataSource(module->movementSource(slot));
    draw(receipts, issues);
    drawn = true;
}

bool MovementChartDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::Hide && !event->spontaneous())
        DBGrid1->setDataSource(nullptr);
    return FormDialog::eventFilter(watched, event);
}

QList<QPointF> MovementChartDialog::points(int series) const
{
    const QLineSeries* s = series == 1 ? Series1 : Series2;
    return s ? s->points() : QList<QPointF>{};
}

QStringList MovementChartDialog::axisLabels() const
{
    return m_axisX->categories();
}

QString MovementChartDialog::title() const
{
    return Chart1->chart()->title();
}

TForm153::TForm153(QWidget* parent) : MovementChartDialog(movementChartParams(ChartedMovements::Receipts), parent) {}
TForm154::TForm154(QWidget* parent) : MovementChartDialog(movementChartParams(ChartedMovements::Issues), parent) {}
TForm155::TForm155(QWidget* parent) : MovementChartDialog(movementChartParams(ChartedMovements::Both), parent) {}

} // namespace vem::statistics
