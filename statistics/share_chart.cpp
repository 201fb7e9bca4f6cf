// TForm140: the share chart.
#include "statistics/share_chart.h"

#include "platform/forms/colors.h"
#include "platform/forms/widget_builders.h"
#include "platform/text/rounding.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/messages.h"
#include "platform/ui/modal.h"

#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>

namespace vem::statistics {

namespace {

// The top panel's height; the chart view starts right below it and takes the rest of the fixed
// 480-pixel dialog, leaving 368 pixels for the pie.
constexpr int chartPanelHeight = 112;

QFont titleFont()
{
    QFont f;
    f.setPointSize(11);
    f.setBold(true);
    f.setUnderline(true);
    return f;
}

} // namespace

// count is widened to qint64 and multiplied by 100 before the division, so large counts do not
// overflow an int. For example, 1 of 8 gives 12.5, which rounds to 12, and 3 of 8 gives 37.5,
// which rounds to 38.
int sharePercent(qint64 count, qint64 total)
{
    return int(vem::text::roundHalfEven(double(count * 100) / double(total)));
}

// buildUi must run first, because BitBtn1 exists only once it has been created there.
TForm140::TForm140(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("Form140"));
    buildUi();
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void TForm140::buildUi()
{
    using vem::forms::addLabel;
    setWindowTitle(QStringLiteral(" Egészhez viszonyítás:"));
    // The size is fixed before any panel is placed, because the panel, the button and the chart
    // view all take their positions from width() and height().
    setFixedSize(560, 480);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    Panel1 = vem::forms::addRaisedPanel(this, QStringLiteral("Panel1"), QRect(0, 0, width(), chartPanelHeight));
    // Captions in navy on the left, figures in blue beside them.
    const int captionX = 12, captionW = 190, valueX = 206, valueW = 220, rowH = 17;
    // Row n sits at y = 10 + 24n. Row 3, the last one, therefore spans 82 to 99 and stays inside
    // the 112-pixel panel.
    auto caption = [&](const char* name, const QString& text, int row) {
        QLabel* l = addLabel(Panel1, QString::fromLatin1(name), text, QRect(captionX, 10 + row * 24, captionW, rowH));
        vem::forms::setTextColor(l, vem::forms::navy());
        return l;
    };
    auto value = [&](const char* name, const QString& text, int row) {
        QLabel* l = addLabel(Panel1, QString::fromLatin1(name), text, QRect(valueX, 10 + row * 24, valueW, rowH));
        vem::forms::setTextColor(l, Qt::blue);
        return l;
    };
    // Label1 and Label14 start empty; fill gives them the caller's category and total caption.
    Label1 = caption("Label1", QString(), 0);
    Label4 = value("Label4", QString(), 0);
    Label2 = caption("Label2", QStringLiteral("Előfordulás:"), 1);
    Label5 = value("Label5", QString(), 1);
    Label3 = caption("Label3", QStringLiteral("Egészhez viszonyítva [%]:"), 2);
    Label6 = value("Label6", QString(), 2);
    Label14 = caption("Label14", QStringLiteral("Összes típus (egész):"), 3);
    Label11 = value("Label11", QStringLiteral("0"), 3);
    // The button sits at x = 444, right of the value column, which ends at 206 + 220 = 426.
    BitBtn1 = vem::forms::addButton(Panel1, QStringLiteral("BitBtn1"), QStringLiteral("Befejezés"),
                                    QRect(width() - 116, 40, 104, 28), QStringLiteral("Befejezés !"));

    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation); // a picture taken at once shows the final pie
    chart->legend()->hide();
    chart->setTitleFont(titleFont());
    chart->setBackgroundBrush(QPixmap(QStringLiteral(":/charts/chart_background.png")));
    chart->setBackgroundRoundness(0);
    // The series is parented to the chart and added to it. The chart view below then takes the
    // chart.
    Series1 = new QPieSeries(chart);
    Series1->setObjectName(QStringLiteral("Series1"));
    Series1->setPieSize(0.62);
    chart->addSeries(Series1);

    Chart1 = new QChartView(chart, this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setGeometry(0, chartPanelHeight, width(), height() - chartPanelHeight);
    Chart1->setRenderHint(QPainter::Antialiasing);
    Chart1->setInteractive(false);
}

QChart* TForm140::chart() const
{
    return Chart1->chart();
}

// A count text that is not a number after trimming reads as 0 and gives a share of 0. The labels
// show the row's texts as given; only the share is computed.
void TForm140::fill(const SharedRow& row, int total, const ShareChartTexts& texts)
{
    const qint64 count = row.count.trimmed().toLongLong();
    Label1->setText(texts.category);
    Label4->setText(row.value);
    Label5->setText(row.count);
    const int share = sharePercent(count, total);
    Label6->setText(QString::number(share));
    Label11->setText(QString::number(total));
    Label14->setText(texts.totalCaption);
    chart()->setTitle(texts.title);

    // Clearing first keeps a reused form from piling slices from an earlier fill onto the new pie.
    Series1->clear();
    // Each slice's value is its percent, so the two slices always sum to 100 and fill the pie. A
    // share of 38 labels the first slice "<sliceLabel> 38 %".
    auto addSlice = [this](const QString& label, int value, const QColor& colour) {
        auto* slice = Series1->append(label + u' ' + QString::number(value) + QStringLiteral(" %"), value);
        slice->setColor(colour);
        slice->setBorderColor(colour.darker(130));
        slice->setLabelVisible(true);
        slice->setLabelPosition(QPieSlice::LabelOutside);
        slice->setLabelArmLengthFactor(0.18);
        slice->setLabelColor(vem::forms::navy());
    };
    addSlice(texts.sliceLabel, share, QColor(0, 0, 255));
    // With a share of 100, this remainder slice has the value 0.
    addSlice(QStringLiteral("Egyéb"), 100 - share, QColor(255, 0, 0));
}

void ShowShareChart(const QString& countLabel, const SharedRow& row, int total, const ShareChartTexts& texts)
{
    // toInt gives 0 for both "0" and text that is not a number, so either refuses.
    if (countLabel.trimmed().toInt() == 0) {
        vem::ui::ShowMessageBox(QStringLiteral("Egészhez viszonyítás:"), QStringLiteral("Az eljárás nem hajtható végre !!!"));
        return;
    }
    // If no form is returned, nothing is filled or shown. The form is filled before it is shown,
    // so it opens with its final figures.
    auto* chart = vem::ui::form<TForm140>();
    if (!chart)
        return;
    chart->fill(row, total, texts);
    vem::ui::showModal(chart);
}

} // namespace vem::statistics
