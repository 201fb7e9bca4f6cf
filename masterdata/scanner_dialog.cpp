// TForm900: a product photo from a scanner, with one picture effect at a time.
#include "masterdata/scanner_dialog.h"

#include "masterdata/scanned_picture_receiver.h"
#include "platform/forms/hints.h"
#include "platform/forms/widget_builders.h"
#include "platform/imaging/picture.h"
#include "platform/scanner/sane_scanner.h"
#include "platform/ui/cursor_guard.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"
#include "platform/ui/modal.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>

#include <array>

namespace vem::masterdata {

using vem::forms::TArtImg;
using Direction = vem::imaging::TaiDirection;
using Shape = vem::imaging::TaiGradShape;
using FrameType = vem::imaging::TaiFrameType;

namespace {

const QString errorCaption = QStringLiteral("Hiba történt:");
// Width of every group box on the effects panel; the panel itself is made 14 pixels wider than
// this to leave a margin around the boxes.
constexpr int groupWidth = 290;
// Default height of one row in a group. Labels placed in a row are 4 pixels shorter than this and
// widgets 2 pixels shorter, so rows keep a small gap.
constexpr int rowHeight = 22;

// The directions in ComboBox1's order.
constexpr std::array<Direction, 8> listedDirections{Direction::aiUpLeft, Direction::aiUp,   Direction::aiUpRight,
                                                    Direction::aiLeft,   Direction::aiRight, Direction::aiDownLeft,
                                                    Direction::aiDown,   Direction::aiDownRight};

// AlphaGradientChange and FrameChange cast the chosen index of these names straight to Shape. The
// order here therefore has to follow the order of that enum's values.
const QStringList shapeNames{"gsRect",      "gsRoundRect",  "gsEllipse",  "gsHorizCenter", "gsVertCenter", "gsLeft",
                             "gsRight",     "gsUp",         "gsDown",     "gsRadUpLeft",   "gsRadUp",      "gsRadUpRight",
                             "gsRadLeft",   "gsRadRight",   "gsRadDownLeft", "gsRadDown",  "gsRadDownRight"};
// FrameChange casts the chosen index straight to FrameType, so this order has to follow the order
// of that enum's values.
const QStringList frameTypeNames{"ftForest",  "ftAsphalt",    "ftFrost",  "ftRedChaos", "ftDarkChaos",
                                 "ftLightChaos", "ftPaper",   "ftWall",   "ftOrangeSkin", "ftRugged",
                                 "ftSnow",    "ftRain",       "ftColdPoints", "ftHotPoints", "ftRock"};

// Range of one scroll bar and the value resetEffectControls gives it back. buildUi stores that
// value on the bar as its "defaultValue" property.
struct BarDefault {
    int minimum, maximum, value;
};

// The list's choice; no choice counts as the first.
int choice(const QComboBox* box)
{
    // currentIndex is -1 when the list is empty or nothing is chosen. Clamping makes it 0, so
    // indexing listedDirections or casting to an enum never receives -1.
    return std::max(box->currentIndex(), 0);
}

// The swatch's colour lives only in the dynamic "color" property, which setPanelColor writes. A
// panel that was never set yields an invalid QColor.
QColor panelColor(const QPushButton* panel)
{
    return panel->property("color").value<QColor>();
}

void setPanelColor(QPushButton* panel, const QColor& color)
{
    panel->setProperty("color", color);
    // The buttons carry no text, so the style sheet is what shows the chosen colour to the user.
    panel->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(color.name()));
}

// Places the rows of one group box top to bottom and sizes the box to them.
class GroupRows {
public:
    // The box is created now, but its geometry waits for the destructor, once every row is known.
    // m_y refers to the caller's running y, so consecutive groups stack one below another.
    GroupRows(QWidget* panel, int& y, const QString& title) : m_y(y)
    {
        box = new QGroupBox(title, panel);
        box->setObjectName(title);
    }
    ~GroupRows()
    {
        // Box height is the last row offset plus 6, and the next group starts 12 below that. For
        // example, eight bars give m_row = 20 + 8·22 = 196, a 202-pixel box, and y advancing by
        // 208. Each group in buildUi is its own scope, so this runs before the next group is
        // placed.
        box->setGeometry(6, m_y, groupWidth, m_row + 6);
        m_y += m_row + 12;
    }

    // Places a label in the current row without advancing it; callers call next() when the row is
    // complete.
    QLabel* label(const QString& text, int x = 8, int width = 96)
    {
        auto* l = new QLabel(text, box);
        l->setGeometry(x, m_row, width, rowHeight - 4);
        return l;
    }
    // One full row: caption at the left, bar at x 106, and an empty value label at x 240. The pair
    // is recorded in `values`, which is the map resetEffectControls clears and applyEffect writes
    // into. The row then advances.
    QScrollBar* bar(const QString& name, const QString& caption, QHash<QScrollBar*, QLabel*>& values)
    {
        label(caption);
        auto* b = vem::forms::place<QScrollBar>(box, name, QRect(106, m_row, 130, 17));
        b->setOrientation(Qt::Horizontal);
        QLabel* value = label(QString(), 240, 46);
        value->setObjectName(name + QStringLiteral("Value"));
        values.insert(b, value);
        next();
        return b;
    }
    // Places a widget in the current row without advancing. Combo boxes and line edits are placed
    // without text; every other type gets `text` as its caption.
    template <typename T>
    T* widget(const QString& name, const QString& text, int x, int width)
    {
        auto* w = vem::forms::place<T>(box, name, QRect(x, m_row, width, rowHeight - 2));
        if constexpr (!std::is_same_v<T, QComboBox> && !std::is_same_v<T, QLineEdit>)
            w->setText(text);
        return w;
    }
    // Moves to the next row; a larger height skips past taller widgets such as the kernel grid.
    void next(int height = rowHeight) { m_row += height; }
    int row() const { return m_row; }

    QGroupBox* box;

private:
    // Reference to the caller's y, so GroupRows must not outlive the local it was built from.
    int& m_y;
    // Starts at 20 so the first row clears the group box's title.
    int m_row = 20;
};

} // namespace

// The pattern admits only an optional minus and digits, so "+3", " 3" and "" fail. toInt then
// rejects values beyond int. For example, "99999999999" matches the pattern but returns false.
bool IsIntegerText(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^-?[0-9]+$"));
    if (!pattern.match(text).hasMatch())
        return false;
    bool ok = false;
    text.toInt(&ok);
    return ok;
}

// A scan narrower and lower than 420 pixels is returned unchanged, without format conversion. If
// either side reaches 420 (even 420×10), the scan is scaled to fit 161×161 and converted to RGB32.
QImage MakeScanThumbnail(const QImage& scan)
{
    const int w = scan.width();
    const int h = scan.height();
    if (w < 420 && h < 420)
        return scan;
    const QSize size = vem::imaging::ScalePictureToFit(scan.size(), QSize(161, 161));
    return vem::imaging::scalePicture(scan, size).convertToFormat(QImage::Format_RGB32);
}

// Modal progress window for one scan. Its cancel button rejects it, and TForm900 answers that
// rejection by cancelling the running scan.
ScanWindow::ScanWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ScanWindow"));
    setWindowTitle(QStringLiteral("Beolvasás"));
    setFixedSize(340, 110);
    DeviceLabel = vem::forms::addLabel(this, QStringLiteral("DeviceLabel"), QString(), QRect(12, 10, 316, 17));
    ProgressBar1 = vem::forms::place<QProgressBar>(this, QStringLiteral("ProgressBar1"), QRect(12, 36, 316, 20));
    CancelButton = vem::forms::addButton(this, QStringLiteral("CancelButton"), QStringLiteral("Mégse"),
                                         QRect(128, 72, 84, 28));
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Shows the chosen device's name and restarts the bar at 0 before each scan.
void ScanWindow::begin(const QString& device)
{
    DeviceLabel->setText(device);
    setProgress(0);
}

// Receives the scanner's scanProgress directly. A negative percent switches to Qt's busy indicator
// (range 0–0), and values above 100 are clamped; for example, 130 shows 100.
void ScanWindow::setProgress(int percent)
{
    if (percent < 0) {
        ProgressBar1->setRange(0, 0);
    } else {
        ProgressBar1->setRange(0, 100);
        ProgressBar1->setValue(std::min(percent, 100));
    }
}

// Order matters: connectHandlers needs the widgets buildUi creates, and FormCreate resets controls
// that both have set up.
TForm900::TForm900(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("Form900"));
    setWindowTitle(QStringLiteral("Beolvasás szkennerről:"));
    buildUi();
    connectHandlers();
    FormCreate();
}

// Stops the device so no scanner signal reaches a dialog being destroyed.
TForm900::~TForm900()
{
    if (m_scanner)
        m_scanner->stopDevice();
}

// Builds a fixed 780×490 layout. A top bar holds the device list and buttons, the picture area
// sits on the left, and a scroll area on the right holds the effects panel of stacked group boxes.
void TForm900::buildUi()
{
    setFixedSize(780, 490);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, 780, 40);
    Label1 = vem::forms::addLabel(Panel1, QStringLiteral("Label1"), QStringLiteral("TWAIN"), QRect(8, 12, 44, 17));
    ComboBox5 = vem::forms::place<QComboBox>(Panel1, QStringLiteral("ComboBox5"), QRect(56, 9, 230, 21));
    vem::forms::setHint(ComboBox5, QStringLiteral("TWAIN meghajtó kiválasztása !"));
    BitBtn1 = vem::forms::addButton(Panel1, QStringLiteral("BitBtn1"), QStringLiteral("Beolvas"), QRect(294, 6, 84, 28),
                                    QStringLiteral("Szkennelés indítása !"));
    BitBtn2 = vem::forms::addButton(Panel1, QStringLiteral("BitBtn2"), QStringLiteral("Tárol"), QRect(382, 6, 84, 28),
                                    QStringLiteral("Fotó tárolása !"));
    BitBtn3 = vem::forms::addButton(Panel1, QStringLiteral("BitBtn3"), QStringLiteral("Új"), QRect(470, 6, 84, 28),
                                    QStringLiteral("Fotó elvetése (új beolvasás) !"));
    BitBtn5 = vem::forms::addButton(Panel1, QStringLiteral("BitBtn5"), QStringLiteral("Elvet"), QRect(558, 6, 84, 28),
                                    QStringLiteral("Eddigi szerkesztések elvetése !"));
    BitBtn4 = vem::forms::addButton(Panel1, QStringLiteral("BitBtn4"), QStringLiteral("Befejezés"),
                                    QRect(688, 6, 84, 28));

    // The picture area every effect works on, 425 pixels square.
    ArtImg1 = vem::forms::place<TArtImg>(this, QStringLiteral("ArtImg1"), QRect(8, 46, 425, 425));
    ArtImg1->setFrameShape(QFrame::Box);

    ScrollBox1 = vem::forms::place<QScrollArea>(this, QStringLiteral("ScrollBox1"), QRect(440, 46, 332, 436));
    // Created without a parent; setWidget below reparents it into the scroll area. Enabling or
    // disabling this box switches all effect controls at once.
    Panel = new QGroupBox(QStringLiteral("Effektek"));
    Panel->setObjectName(QStringLiteral("Panel"));
    // Running top of the next group box, advanced by each GroupRows destructor.
    int y = 20;
    // Every bar is created through g.bar, so all 28 end up as keys of this map.
    auto& v = m_valueLabels;
    {
        GroupRows g(Panel, y, QStringLiteral("Adjustments"));
        ScrollBar1 = g.bar(QStringLiteral("ScrollBar1"), QStringLiteral("Red"), v);
        ScrollBar2 = g.bar(QStringLiteral("ScrollBar2"), QStringLiteral("Green"), v);
        ScrollBar3 = g.bar(QStringLiteral("ScrollBar3"), QStringLiteral("Blue"), v);
        ScrollBar4 = g.bar(QStringLiteral("ScrollBar4"), QStringLiteral("Contrast"), v);
        ScrollBar5 = g.bar(QStringLiteral("ScrollBar5"), QStringLiteral("Brightness"), v);
        ScrollBar6 = g.bar(QStringLiteral("ScrollBar6"), QStringLiteral("Saturation"), v);
        ScrollBar14 = g.bar(QStringLiteral("ScrollBar14"), QStringLiteral("Posterize"), v);
        ScrollBar15 = g.bar(QStringLiteral("ScrollBar15"), QStringLiteral("Solarize"), v);
    }
    {
        GroupRows g(Panel, y, QStringLiteral("Common Effects"));
        const QStringList captions{"Antialias", "Grayscale", "Laplace",  "Invert",      "HiPass",        "Sharpen",
                                   "Soften",    "SoftenLess", "FindEdges", "EdgeEnhance", "DraftOutlines", "Chalk"};
        // Pointers to the members, so the loop can assign each button. Buttons sit three to a row
        // at x 8, 100 and 192; for example, i = 5 lands at 192 and ends its row.
        std::array<QToolButton**, 12> buttons{&SpeedButton1, &SpeedButton2, &SpeedButton3,  &SpeedButton4,
                                              &SpeedButton5, &SpeedButton6, &SpeedButton7,  &SpeedButton8,
                                              &SpeedButton9, &SpeedButton10, &SpeedButton11, &SpeedButton12};
        for (int i = 0; i < 12; ++i) {
            *buttons[size_t(i)] = g.widget<QToolButton>(QStringLiteral("SpeedButton%1").arg(i + 1), captions[i],
                                                        8 + (i % 3) * 92, 88);
            if (i % 3 == 2)
                g.next();
        }
        g.label(QStringLiteral("Custom Convolution Filter"), 8, 200);
        g.next();
        // The 3×3 custom kernel grid. Its items are created below so that item(r, c) is never null
        // when resetEffectControls or SpeedButton13Click reads it.
        StringGrid1 = vem::forms::place<QTableWidget>(g.box, QStringLiteral("StringGrid1"), QRect(8, g.row(), 122, 68));
        StringGrid1->setRowCount(3);
        StringGrid1->setColumnCount(3);
        StringGrid1->horizontalHeader()->hide();
        StringGrid1->verticalHeader()->hide();
        StringGrid1->horizontalHeader()->setDefaultSectionSize(40);
        StringGrid1->verticalHeader()->setDefaultSectionSize(22);
        StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                StringGrid1->setItem(r, c, new QTableWidgetItem);
        auto* divisor = new QLabel(QStringLiteral("Divisor"), g.box);
        divisor->setGeometry(140, g.row(), 60, 18);
        Edit1 = vem::forms::place<QLineEdit>(g.box, QStringLiteral("Edit1"), QRect(200, g.row(), 50, 20));
        // The Apply button sits 30 pixels below the grid's top, beside it; next(74) then steps
        // past the 68-pixel grid.
        SpeedButton13 = vem::forms::place<QToolButton>(g.box, QStringLiteral("SpeedButton13"),
                                                       QRect(140, g.row() + 30, 110, 22));
        SpeedButton13->setText(QStringLiteral("Apply"));
        g.next(74);
    }
    {
        GroupRows g(Panel, y, QStringLiteral("Blur"));
        SpeedButton14 = g.widget<QToolButton>(QStringLiteral("SpeedButton14"), QStringLiteral("Simple blur"), 8, 120);
        g.next();
        ScrollBar7 = g.bar(QStringLiteral("ScrollBar7"), QStringLiteral("Gaussian blur"), v);
        ScrollBar8 = g.bar(QStringLiteral("ScrollBar8"), QStringLiteral("Split blur"), v);
    }
    {
        GroupRows g(Panel, y, QStringLiteral("Emboss"));
        RadioButton1 = g.widget<QRadioButton>(QStringLiteral("RadioButton1"), QStringLiteral("Simple Emboss"), 8, 270);
        g.next();
        RadioButton2 = g.widget<QRadioButton>(QStringLiteral("RadioButton2"), QStringLiteral("RuggedRusty Emboss"), 8, 270);
        g.next();
        RadioButton3 = g.widget<QRadioButton>(QStringLiteral("RadioButton3"), QStringLiteral("Topographical Emboss"), 8, 270);
        g.next();
        g.label(QStringLiteral("Direction"));
        ComboBox1 = g.widget<QComboBox>(QStringLiteral("ComboBox1"), {}, 106, 130);
        ComboBox1->addItems({"UpLeft", "Up", "UpRight", "Left", "Right", "DownLeft", "Down", "ownRight"});
        g.next();
        CheckBox1 = g.widget<QCheckBox>(QStringLiteral("CheckBox1"), QStringLiteral("IsColor"), 8, 120);
        CheckBox2 = g.widget<QCheckBox>(QStringLiteral("CheckBox2"), QStringLiteral("IsRusty"), 140, 120);
        g.next();
        ScrollBar9 = g.bar(QStringLiteral("ScrollBar9"), QStringLiteral("Amount"), v);
        ScrollBar10 = g.bar(QStringLiteral("ScrollBar10"), QStringLiteral("Roughness"), v);
        ScrollBar11 = g.bar(QStringLiteral("ScrollBar11"), QStringLiteral("Precision"), v);
    }
    {
        GroupRows g(Panel, y, QStringLiteral("Add Noise"));
        ScrollBar12 = g.bar(QStringLiteral("ScrollBar12"), QStringLiteral("Mono Noise"), v);
        ScrollBar13 = g.bar(QStringLiteral("ScrollBar13"), QStringLiteral("Color Noise"), v);
    }
    {
        GroupRows g(Panel, y, QStringLiteral("Transformations"));
        ScrollBar16 = g.bar(QStringLiteral("ScrollBar16"), QStringLiteral("Mosaic"), v);
        g.label(QStringLiteral("Mirror (Flip)"));
        CheckBox3 = g.widget<QCheckBox>(QStringLiteral("CheckBox3"), QStringLiteral("Horizontal"), 106, 90);
        CheckBox4 = g.widget<QCheckBox>(QStringLiteral("CheckBox4"), QStringLiteral("Vertical"), 200, 80);
        g.next();
        ScrollBar17 = g.bar(QStringLiteral("ScrollBar17"), QStringLiteral("Spray"), v);
    }
    {
        GroupRows g(Panel, y, QStringLiteral("Pencil Drawing"));
        ScrollBar18 = g.bar(QStringLiteral("ScrollBar18"), QStringLiteral("Density"), v);
        ScrollBar19 = g.bar(QStringLiteral("ScrollBar19"), QStringLiteral("Inaccuracy"), v);
    }
    // A colour row is a text-less push button used as a swatch. autoDefault is off so Enter in the
    // dialog does not open a colour picker.
    auto colorRow = [](GroupRows& g, const QString& name, const QString& caption) {
        g.label(caption);
        auto* panel = g.widget<QPushButton>(name, QString(), 106, 60);
        panel->setAutoDefault(false);
        g.next();
        return panel;
    };
    {
        GroupRows g(Panel, y, QStringLiteral("Mono Brush Drawing"));
        Panel6 = colorRow(g, QStringLiteral("Panel6"), QStringLiteral("Brush Color"));
        Panel7 = colorRow(g, QStringLiteral("Panel7"), QStringLiteral("Background Color"));
        ScrollBar20 = g.bar(QStringLiteral("ScrollBar20"), QStringLiteral("Brush Width"), v);
        ScrollBar21 = g.bar(QStringLiteral("ScrollBar21"), QStringLiteral("Density"), v);
        ScrollBar22 = g.bar(QStringLiteral("ScrollBar22"), QStringLiteral("Noise"), v);
    }
    {
        GroupRows g(Panel, y, QStringLiteral("Add Alpha Gradient"));
        g.label(QStringLiteral("Type"));
        ComboBox2 = g.widget<QComboBox>(QStringLiteral("ComboBox2"), {}, 106, 130);
        ComboBox2->addItems(shapeNames);
        g.next();
        Panel9 = colorRow(g, QStringLiteral("Panel9"), QStringLiteral("Source Color"));
        Panel8 = colorRow(g, QStringLiteral("Panel8"), QStringLiteral("Destination Color"));
        ScrollBar23 = g.bar(QStringLiteral("ScrollBar23"), QStringLiteral("Alpha"), v);
    }
    {
        GroupRows g(Panel, y, QStringLiteral("Interlaced"));
        Panel10 = colorRow(g, QStringLiteral("Panel10"), QStringLiteral("Spurce Color"));
        ScrollBar24 = g.bar(QStringLiteral("ScrollBar24"), QStringLiteral("Line Width"), v);
        ScrollBar25 = g.bar(QStringLiteral("ScrollBar25"), QStringLiteral("Space Width"), v);
        ScrollBar26 = g.bar(QStringLiteral("ScrollBar26"), QStringLiteral("Alpha"), v);
    }
    {
        GroupRows g(Panel, y, QStringLiteral("Add Frame"));
        RadioButton4 = g.widget<QRadioButton>(QStringLiteral("RadioButton4"), QStringLiteral("Simple"), 8, 70);
        RadioButton5 = g.widget<QRadioButton>(QStringLiteral("RadioButton5"), QStringLiteral("Gradient"), 80, 70);
        RadioButton6 = g.widget<QRadioButton>(QStringLiteral("RadioButton6"), QStringLiteral("Artistic"), 152, 66);
        RadioButton7 = g.widget<QRadioButton>(QStringLiteral("RadioButton7"), QStringLiteral("Bitmap"), 220, 66);
        g.next();
        g.label(QStringLiteral("FrameShape"));
        ComboBox3 = g.widget<QComboBox>(QStringLiteral("ComboBox3"), {}, 106, 130);
        ComboBox3->addItems(shapeNames);
        g.next();
        Panel11 = colorRow(g, QStringLiteral("Panel11"), QStringLiteral("Spurce Color"));
        Panel12 = colorRow(g, QStringLiteral("Panel12"), QStringLiteral("Destination Color"));
        g.label(QStringLiteral("FrameType"));
        ComboBox4 = g.widget<QComboBox>(QStringLiteral("ComboBox4"), {}, 106, 130);
        ComboBox4->addItems(frameTypeNames);
        g.next();
        CheckBox5 = g.widget<QCheckBox>(QStringLiteral("CheckBox5"), QStringLiteral("Feathering"), 8, 120);
        g.next();
        ScrollBar27 = g.bar(QStringLiteral("ScrollBar27"), QStringLiteral("Width"), v);
        ScrollBar28 = g.bar(QStringLiteral("ScrollBar28"), QStringLiteral("Alpha"), v);
    }
    // Final y is the total height of all groups, so the panel is sized to scroll exactly over
    // them.
    Panel->setFixedSize(groupWidth + 14, y + 4);
    ScrollBox1->setWidget(Panel);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    ColorDialog1 = new QColorDialog(this);
    ColorDialog1->setObjectName(QStringLiteral("ColorDialog1"));
    ScanWindow1 = new ScanWindow(this);
    // Picture for the "Bitmap" frame kind, loaded from the Qt resources and handed to
    // ai_AddBitmapFrame.
    Image2.load(QStringLiteral(":/frames/bmp_frame.bmp"));
    Image2 = Image2.convertToFormat(QImage::Format_RGB32);

    // One entry for each of the 28 bars. Colour and tone bars run from -255 to 255 with 0 as
    // neutral, and saturation runs from -128 to 128. Only the range is set here; the stored
    // default is applied later by resetEffectControls.
    const std::array<std::pair<QScrollBar*, BarDefault>, 28> ranges{{
        {ScrollBar1, {-255, 255, 0}}, {ScrollBar2, {-255, 255, 0}}, {ScrollBar3, {-255, 255, 0}},
        {ScrollBar4, {-255, 255, 0}}, {ScrollBar5, {-255, 255, 0}}, {ScrollBar6, {-128, 128, 0}},
        {ScrollBar7, {1, 50, 1}},     {ScrollBar8, {1, 50, 1}},     {ScrollBar9, {1, 10, 1}},
        {ScrollBar10, {1, 50, 50}},   {ScrollBar11, {1, 100, 50}},  {ScrollBar12, {0, 255, 0}},
        {ScrollBar13, {0, 255, 0}},   {ScrollBar14, {0, 255, 0}},   {ScrollBar15, {0, 255, 0}},
        {ScrollBar16, {0, 30, 0}},    {ScrollBar17, {0, 100, 0}},   {ScrollBar18, {0, 255, 255}},
        {ScrollBar19, {0, 255, 150}}, {ScrollBar20, {1, 20, 1}},    {ScrollBar21, {0, 255, 255}},
        {ScrollBar22, {0, 255, 255}}, {ScrollBar23, {0, 100, 50}},  {ScrollBar24, {1, 255, 1}},
        {ScrollBar25, {1, 255, 1}},   {ScrollBar26, {0, 100, 50}},  {ScrollBar27, {1, 50, 20}},
        {ScrollBar28, {0, 100, 50}},
    }};
    for (const auto& [bar, d] : ranges) {
        bar->setRange(d.minimum, d.maximum);
        bar->setProperty("defaultValue", d.value);
    }
}

// Wires each control to its effect. Buttons use clicked, check boxes and radio buttons use
// clicked, and combos use activated, all of which fire only on user action. That is why
// resetEffectControls can change them without applying any effect.
void TForm900::connectHandlers()
{
    using vem::ui::guard;
    connect(BitBtn1, &QPushButton::clicked, this, guard(BitBtn1, [this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, guard(BitBtn2, [this] { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, guard(BitBtn3, [this] { BitBtn3Click(); }));
    connect(BitBtn5, &QPushButton::clicked, this, guard(BitBtn5, [this] { BitBtn5Click(); }));
    connect(BitBtn4, &QPushButton::clicked, this, guard(BitBtn4, [this] { BitBtn4Click(); }));

    // Scroll bars run their group's handler on every change of position, however the user makes
    // it; resetting the controls blocks their signals and runs nothing.
    auto onBar = [this](QScrollBar* bar, void (TForm900::*handler)()) {
        connect(bar, &QScrollBar::valueChanged, this, guard(bar, [this, handler](int) { (this->*handler)(); }));
    };
    // Red, green and blue share one handler, since ai_ChangeRgb takes all three values together.
    for (QScrollBar* bar : {ScrollBar1, ScrollBar2, ScrollBar3})
        onBar(bar, &TForm900::AdjustRgbChange);
    onBar(ScrollBar4, &TForm900::ContrastChange);
    onBar(ScrollBar5, &TForm900::BrightnessChange);
    onBar(ScrollBar6, &TForm900::SaturationChange);
    onBar(ScrollBar14, &TForm900::PosterizeChange);
    onBar(ScrollBar15, &TForm900::SolarizeChange);
    onBar(ScrollBar7, &TForm900::GaussianBlurChange);
    onBar(ScrollBar8, &TForm900::SplitBlurChange);
    for (QScrollBar* bar : {ScrollBar9, ScrollBar10, ScrollBar11})
        onBar(bar, &TForm900::EmbossChange);
    onBar(ScrollBar12, &TForm900::MonoNoiseChange);
    onBar(ScrollBar13, &TForm900::ColorNoiseChange);
    onBar(ScrollBar16, &TForm900::MosaicChange);
    onBar(ScrollBar17, &TForm900::SprayChange);
    onBar(ScrollBar18, &TForm900::PencilChange);
    onBar(ScrollBar19, &TForm900::PencilChange);
    for (QScrollBar* bar : {ScrollBar20, ScrollBar21, ScrollBar22})
        onBar(bar, &TForm900::MonoBrushChange);
    onBar(ScrollBar23, &TForm900::AlphaGradientChange);
    for (QScrollBar* bar : {ScrollBar24, ScrollBar25, ScrollBar26})
        onBar(bar, &TForm900::InterlacedChange);
    onBar(ScrollBar27, &TForm900::FrameChange);
    onBar(ScrollBar28, &TForm900::FrameChange);

    const std::array<QToolButton*, 12> common{SpeedButton1, SpeedButton2, SpeedButton3,  SpeedButton4,
                                              SpeedButton5, SpeedButton6, SpeedButton7,  SpeedButton8,
                                              SpeedButton9, SpeedButton10, SpeedButton11, SpeedButton12};
    // The loop index is captured and becomes the case number in CommonEffectClick's switch.
    for (int i = 0; i < 12; ++i)
        connect(common[size_t(i)], &QToolButton::clicked, this,
                guard(common[size_t(i)], [this, i] { CommonEffectClick(i); }));
    connect(SpeedButton13, &QToolButton::clicked, this, guard(SpeedButton13, [this] { SpeedButton13Click(); }));
    connect(SpeedButton14, &QToolButton::clicked, this, guard(SpeedButton14, [this] { SpeedButton14Click(); }));

    // Changing the emboss kind first updates which options are enabled, then reapplies the effect.
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3})
        connect(r, &QRadioButton::clicked, this, guard(r, [this] { EmbossKindClick(); }));
    for (QCheckBox* c : {CheckBox1, CheckBox2})
        connect(c, &QCheckBox::clicked, this, guard(c, [this] { EmbossChange(); }));
    connect(ComboBox1, &QComboBox::activated, this, guard(ComboBox1, [this](int) { EmbossChange(); }));
    for (QCheckBox* c : {CheckBox3, CheckBox4})
        connect(c, &QCheckBox::clicked, this, guard(c, [this] { MirrorClick(); }));
    connect(ComboBox2, &QComboBox::activated, this, guard(ComboBox2, [this](int) { AlphaGradientChange(); }));
    for (QRadioButton* r : {RadioButton4, RadioButton5, RadioButton6, RadioButton7})
        connect(r, &QRadioButton::clicked, this, guard(r, [this] { FrameChange(); }));
    for (QComboBox* c : {ComboBox3, ComboBox4})
        connect(c, &QComboBox::activated, this, guard(c, [this](int) { FrameChange(); }));
    connect(CheckBox5, &QCheckBox::clicked, this, guard(CheckBox5, [this] { FrameChange(); }));
    // The panel is passed along so ColorPanelClick knows whose colour changed and which group to
    // redraw.
    for (QPushButton* p : {Panel6, Panel7, Panel8, Panel9, Panel10, Panel11, Panel12})
        connect(p, &QPushButton::clicked, this, guard(p, [this, p] { ColorPanelClick(p); }));

    // Fires on the cancel button or a close of the window. A done(Accepted) from the finish
    // handler does not emit rejected, so a completed scan is not cancelled here.
    connect(ScanWindow1, &QDialog::rejected, this, [this] {
        if (m_scanning && m_scanner)
            m_scanner->cancelScan();
    });
}

// Expects a non-null scanner. The previous scanner is stopped before the unique_ptr replaces and
// deletes it. Clearing the parent leaves the unique_ptr as the scanner's only owner.
void TForm900::setScanner(std::unique_ptr<vem::scanner::Scanner> scanner)
{
    using vem::ui::guard;
    if (m_scanner)
        m_scanner->stopDevice();
    m_scanner = std::move(scanner);
    m_scanner->setParent(nullptr);
    connect(m_scanner.get(), &vem::scanner::Scanner::deviceStarted, this,
            guard(this, [this](bool ok, const QStringList& devices) { deviceStarted(ok, devices); }));
    // Progress goes straight to the window; the form itself does not see it.
    connect(m_scanner.get(), &vem::scanner::Scanner::scanProgress, ScanWindow1, &ScanWindow::setProgress);
    connect(m_scanner.get(), &vem::scanner::Scanner::scanFinished, this,
            guard(this, [this](const vem::scanner::ScanOutcome& outcome) {
                // m_discardedScans counts scans cancelled in BitBtn1Click whose finish may still
                // arrive. Each such finish is swallowed. For example, after one cancel the next
                // scanFinished takes the count from 1 to 0 and is ignored, and the one after that
                // is handled.
                if (m_discardedScans > 0) {
                    --m_discardedScans;
                    return;
                }
                // m_scanning is cleared before done() ends the modal loop. That way BitBtn1Click,
                // returning from showModal, sees a finished scan and does not count it as
                // discarded.
                m_scanning = false;
                ScanWindow1->done(QDialog::Accepted);
                Twain1PostScan(outcome);
            }));
}

// Start-up state of the effect controls; the picture state is set in FormShow.
void TForm900::FormCreate()
{
    resetEffectControls();
}

// Puts every control back to its start state without applying an effect. Bars change under a
// QSignalBlocker, and the other controls only emit clicked or activated, which setters do not
// trigger. The picture itself is left untouched.
void TForm900::resetEffectControls()
{
    for (auto it = m_valueLabels.begin(); it != m_valueLabels.end(); ++it) {
        const QSignalBlocker quiet(it.key());
        it.key()->setValue(it.key()->property("defaultValue").toInt());
        it.value()->clear();
    }
    // Identity kernel with 1 in the centre; with the divisor of 1 below it leaves a picture
    // unchanged.
    const std::array<const char*, 9> kernel{"0", "0", "0", "0", "1", "0", "0", "0", "0"};
    for (int i = 0; i < 9; ++i)
        StringGrid1->item(i / 3, i % 3)->setText(QString::fromLatin1(kernel[size_t(i)]));
    Edit1->setText(QStringLiteral("1"));
    RadioButton1->setChecked(true);
    // Index 3 of listedDirections is aiLeft.
    ComboBox1->setCurrentIndex(3);
    CheckBox1->setChecked(false);
    // These enabled states match what EmbossKindClick derives for the simple emboss chosen above:
    // only IsColor is active, and roughness, precision and IsRusty are off.
    CheckBox2->setChecked(true);
    CheckBox1->setEnabled(true);
    CheckBox2->setEnabled(false);
    ScrollBar10->setEnabled(false);
    ScrollBar11->setEnabled(false);
    CheckBox3->setChecked(false);
    CheckBox4->setChecked(false);
    ComboBox2->setCurrentIndex(1);
    ComboBox3->setCurrentIndex(1);
    ComboBox4->setCurrentIndex(1);
    RadioButton4->setChecked(true);
    CheckBox5->setChecked(false);
    // These match what FrameChange derives for the simple frame chosen above: the source colour
    // only, with no destination colour, frame type or feathering.
    Panel11->setEnabled(true);
    Panel12->setEnabled(false);
    ComboBox4->setEnabled(false);
    CheckBox5->setEnabled(false);
    setPanelColor(Panel6, QColor(0, 128, 192));
    setPanelColor(Panel7, Qt::white);
    setPanelColor(Panel8, Qt::white);
    for (QPushButton* p : {Panel9, Panel10, Panel11})
        setPanelColor(p, Qt::black);
    setPanelColor(Panel12, Qt::white);
}

// Prepares the dialog for a new session. Scan, store and effects are disabled until the device
// list arrives, and the SANE scanner is created only on the first show.
void TForm900::FormShow()
{
    Panel->setEnabled(false);
    BitBtn1->setEnabled(false);
    BitBtn2->setEnabled(false);
    ComboBox5->clear();
    m_deviceReady = false;
    if (!m_scanner)
        setScanner(std::make_unique<vem::scanner::SaneScanner>());
    // The list comes from the scanner's thread; "Beolvas" waits for it.
    m_scanner->startDevice();
    // The image state is cleared so nothing from an earlier session can be stored or edited.
    resetEffectControls();
    Imgscan = QImage();
    tmpimg = QImage();
    ArtImg1->setPicture({});
}

// m_deviceReady is remembered so later returns to the ready state (after a cancelled or empty
// scan, or "Új") know whether scanning may be offered.
void TForm900::deviceStarted(bool ok, const QStringList& devices)
{
    m_deviceReady = ok;
    if (ok) {
        ComboBox5->clear();
        ComboBox5->addItems(devices);
        setReadyState(true);
    } else {
        setReadyState(false);
        vem::ui::ShowErrorBox(QStringLiteral("TWAIN meghajtó nem elérhető!!!"));
    }
}

// State with no picture: scanning is allowed only if a device started, and storing and effects are
// off.
void TForm900::setReadyState(bool deviceReady)
{
    BitBtn1->setEnabled(deviceReady);
    BitBtn2->setEnabled(false);
    Panel->setEnabled(false);
}

// One picture at a time: scanning stays disabled until "Új" discards the current picture.
void TForm900::setScannedState()
{
    BitBtn1->setEnabled(false);
    BitBtn2->setEnabled(true);
    Panel->setEnabled(true);
}

// The device list's text is checked because the list stays empty when no device was found.
void TForm900::BitBtn1Click()
{
    if (ComboBox5->currentText().isEmpty()) {
        vem::ui::ShowErrorBox(QStringLiteral("Nincs kiválasztva TWAIN meghajtó !!!"));
        return;
    }
    // Set before the scan starts, so a finish that arrives while the window is open is handled
    // rather than swallowed.
    m_scanning = true;
    ScanWindow1->begin(ComboBox5->currentText());
    m_scanner->scan(ComboBox5->currentIndex());
    // Blocks until either the finish handler calls done() or the user closes or cancels the
    // window.
    vem::ui::showModal(ScanWindow1);
    // Still true only if the window ended without the finish handler running, that is, by a user
    // cancel or close.
    if (m_scanning) {
        // "Mégse" or the window's close: the scan's late end is not wanted.
        m_scanning = false;
        ++m_discardedScans;
        m_scanner->cancelScan();
        setReadyState(m_deviceReady);
    }
}

// A delivered image replaces Imgscan; otherwise any error text is shown. With no picture at all,
// the dialog returns to the ready state.
void TForm900::Twain1PostScan(const vem::scanner::ScanOutcome& outcome)
{
    if (!outcome.image.isNull())
        Imgscan = outcome.image;
    else if (!outcome.error.isEmpty())
        vem::ui::ShowErrorBox(outcome.error);
    if (Imgscan.isNull()) {
        setReadyState(m_deviceReady);
        return;
    }
    // tmpimg is the unedited base that every effect restarts from; Imgscan keeps the full-size
    // scan.
    MakeScanThumbnail();
    ArtImg1->setPicture(tmpimg);
    RestoreWorkImage();
    setScannedState();
}

void TForm900::MakeScanThumbnail()
{
    tmpimg = vem::masterdata::MakeScanThumbnail(Imgscan);
}

// Puts the unedited thumbnail back into the picture area before each effect, so effects never
// stack. For example, moving Brightness and then Contrast shows only the contrast change; the
// brightness bar keeps its position but no longer acts on the picture.
void TForm900::RestoreWorkImage()
{
    ArtImg1->setPicture(tmpimg);
    ArtImg1->ai_ChangeRgb(0, 0, 0);
}

// Stores what is on screen, edits included, as BMP bytes. Nothing happens without a receiver or a
// picture.
void TForm900::BitBtn2Click()
{
    if (m_receiver && !ArtImg1->picture().isNull())
        m_receiver->receiveScannedPicture(vem::imaging::writeBmp(ArtImg1->picture()));
}

// Discards the picture and all edits and returns to the ready state, showing the error again if no
// device is available.
void TForm900::BitBtn3Click()
{
    Panel->setEnabled(false);
    if (m_deviceReady) {
        setReadyState(true);
    } else {
        setReadyState(false);
        vem::ui::ShowErrorBox(QStringLiteral("TWAIN meghajtó nem elérhető!!!"));
    }
    resetEffectControls();
    tmpimg = QImage();
    ArtImg1->setPicture({});
    Imgscan = QImage();
}

// Drops all edits: controls return to their defaults and the unedited thumbnail is shown. Without
// a picture nothing happens.
void TForm900::BitBtn5Click()
{
    if (tmpimg.isNull())
        return;
    vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
    resetEffectControls();
    ArtImg1->setPicture(tmpimg);
}

// Closing goes through close(), so hideEvent below stops the device.
void TForm900::BitBtn4Click()
{
    close();
}

void TForm900::closeEvent(QCloseEvent* event)
{
    FormDialog::closeEvent(event);
}

// Only program-caused hides (close(), hide()) stop the device; a hide from the window system, such
// as minimising, leaves the scanner running.
void TForm900::hideEvent(QHideEvent* event)
{
    FormDialog::hideEvent(event);
    // Closing cancels a running scan and waits for it; nothing arrives afterwards.
    if (!event->spontaneous() && m_scanner) {
        m_scanning = false;
        // After stopDevice no finish will arrive, so the count of scans to swallow starts again
        // from zero.
        m_discardedScans = 0;
        m_scanner->stopDevice();
    }
}

// Holds a CursorGuard in the wait shape while the effect runs, and restores the base picture
// first. It then writes the listed bars' positions as, for example, "[-30]". Every bar passed in
// comes from g.bar, so its label exists; labels of bars not listed keep their text.
void TForm900::applyEffect(std::initializer_list<QScrollBar*> bars, const std::function<void()>& effect)
{
    vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
    RestoreWorkImage();
    effect();
    for (QScrollBar* bar : bars)
        m_valueLabels.value(bar)->setText(QStringLiteral("[%1]").arg(bar->value()));
}

// All three colour channels are applied together from their current bar positions.
void TForm900::AdjustRgbChange()
{
    applyEffect({ScrollBar1, ScrollBar2, ScrollBar3},
                [this] { ArtImg1->ai_ChangeRgb(ScrollBar1->value(), ScrollBar2->value(), ScrollBar3->value()); });
}

void TForm900::ContrastChange()
{
    applyEffect({ScrollBar4}, [this] { ArtImg1->ai_Contrast(ScrollBar4->value()); });
}

void TForm900::BrightnessChange()
{
    applyEffect({ScrollBar5}, [this] { ArtImg1->ai_Brightness(ScrollBar5->value()); });
}

void TForm900::SaturationChange()
{
    applyEffect({ScrollBar6}, [this] { ArtImg1->ai_Saturation(ScrollBar6->value()); });
}

void TForm900::PosterizeChange()
{
    applyEffect({ScrollBar14}, [this] { ArtImg1->ai_Posterize(ScrollBar14->value()); });
}

void TForm900::SolarizeChange()
{
    applyEffect({ScrollBar15}, [this] { ArtImg1->ai_Solarize(ScrollBar15->value()); });
}

// The button's index, captured in connectHandlers, picks the effect; index 11 and any other
// unmatched value give Chalk. FindEdges always uses the upward direction.
void TForm900::CommonEffectClick(int button)
{
    applyEffect({}, [this, button] {
        TArtImg& a = *ArtImg1;
        switch (button) {
        case 0: a.ai_AntiAlias(); break;
        case 1: a.ai_GrayScale(); break;
        case 2: a.ai_Laplace(); break;
        case 3: a.ai_Invert(); break;
        case 4: a.ai_HiPass(); break;
        case 5: a.ai_Sharpen(); break;
        case 6: a.ai_Soften(); break;
        case 7: a.ai_SoftenLess(); break;
        case 8: a.ai_FindEdges(Direction::aiUp); break;
        case 9: a.ai_EdgeEnhance(); break;
        case 10: a.ai_DraftOutlines(); break;
        default: a.ai_Chalk(); break;
        }
    });
}

void TForm900::SpeedButton13Click()
{
    // Cells are read column by column into kernel[3·column + row]; for example, row 0, column 1
    // goes to index 3.
    std::array<int, 9> kernel{};
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            const QString text = StringGrid1->item(row, column)->text();
            // Any cell that is not an integer aborts the whole filter, and the picture stays as it
            // is.
            if (!IsIntegerText(text)) {
                vem::ui::ShowMessage(QStringLiteral("Please use only integers!"));
                return;
            }
            kernel[size_t(3 * column + row)] = text.toInt();
        }
    }
    if (!IsIntegerText(Edit1->text())) {
        vem::ui::ShowMessage(QStringLiteral("Please use only integers!"));
        return;
    }
    int divisor = Edit1->text().toInt();
    // A zero divisor is replaced by 1, and the field shows the 1 that was used; negative divisors
    // pass through unchanged.
    if (divisor == 0) {
        divisor = 1;
        Edit1->setText(QStringLiteral("1"));
    }
    applyEffect({}, [this, kernel, divisor] { ArtImg1->ai_CustomFilter(kernel, divisor); });
}

void TForm900::SpeedButton14Click()
{
    applyEffect({}, [this] { ArtImg1->ai_Blur(); });
}

void TForm900::GaussianBlurChange()
{
    // The bar's range of 1 to 50 fits quint8, so the cast loses nothing.
    applyEffect({ScrollBar7}, [this] { ArtImg1->ai_GaussianBlur(quint8(ScrollBar7->value())); });
}

void TForm900::SplitBlurChange()
{
    applyEffect({ScrollBar8}, [this] { ArtImg1->ai_SplitBlur(quint8(ScrollBar8->value())); });
}

// Enables the options the chosen kind uses: IsColor for simple and topographical, roughness and
// IsRusty for rugged, and precision for topographical. It then redraws.
void TForm900::EmbossKindClick()
{
    const bool simple = RadioButton1->isChecked();
    const bool rugged = RadioButton2->isChecked();
    const bool topographical = RadioButton3->isChecked();
    CheckBox1->setEnabled(simple || topographical);
    ScrollBar10->setEnabled(rugged);
    CheckBox2->setEnabled(rugged);
    ScrollBar11->setEnabled(topographical);
    EmbossChange();
}

// The direction comes from the list's position in listedDirections. Amount (ScrollBar9) feeds all
// three kinds; its range of 1 to 10 fits the quint8 the simple emboss takes.
void TForm900::EmbossChange()
{
    applyEffect({ScrollBar9, ScrollBar10, ScrollBar11}, [this] {
        const Direction direction = listedDirections[size_t(choice(ComboBox1))];
        if (RadioButton2->isChecked())
            ArtImg1->ai_RuggedRustyEmboss(direction, ScrollBar9->value(), ScrollBar10->value(), CheckBox2->isChecked());
        else if (RadioButton3->isChecked())
            ArtImg1->ai_TopographicalEmboss(direction, CheckBox1->isChecked(), ScrollBar9->value(),
                                            ScrollBar11->value());
        else
            ArtImg1->ai_Emboss(quint8(ScrollBar9->value()), direction, CheckBox1->isChecked());
    });
}

void TForm900::MonoNoiseChange()
{
    applyEffect({ScrollBar12}, [this] { ArtImg1->ai_AddMonoNoise(ScrollBar12->value()); });
}

void TForm900::ColorNoiseChange()
{
    applyEffect({ScrollBar13}, [this] { ArtImg1->ai_AddColorNoise(ScrollBar13->value()); });
}

void TForm900::MosaicChange()
{
    applyEffect({ScrollBar16}, [this] { ArtImg1->ai_Mosaic(ScrollBar16->value()); });
}

// Both boxes apply independently: both checked flips both ways, and neither leaves the restored
// picture as it is.
void TForm900::MirrorClick()
{
    applyEffect({}, [this] {
        if (CheckBox3->isChecked())
            ArtImg1->ai_HorizontalMirror();
        if (CheckBox4->isChecked())
            ArtImg1->ai_VerticalMirror();
    });
}

void TForm900::SprayChange()
{
    applyEffect({ScrollBar17}, [this] { ArtImg1->ai_Spray(quint8(ScrollBar17->value())); });
}

// Both bars run from 0 to 255, so the quint8 casts keep their values.
void TForm900::PencilChange()
{
    applyEffect({ScrollBar18, ScrollBar19}, [this] {
        ArtImg1->ai_PencilDrawing(quint8(ScrollBar18->value()), quint8(ScrollBar19->value()));
    });
}

// The brush and background colours are read from the swatches at the time of each redraw.
void TForm900::MonoBrushChange()
{
    applyEffect({ScrollBar20, ScrollBar21, ScrollBar22}, [this] {
        ArtImg1->ai_MonoBrushDrawing(panelColor(Panel6), panelColor(Panel7), quint8(ScrollBar20->value()),
                                     quint8(ScrollBar21->value()), quint8(ScrollBar22->value()));
    });
}

// The shape is the list's index cast to Shape; ScrollBar23 supplies an alpha from 0 to 100.
void TForm900::AlphaGradientChange()
{
    applyEffect({ScrollBar23}, [this] {
        ArtImg1->ai_AddAlphaGradient(panelColor(Panel9), panelColor(Panel8), quint8(ScrollBar23->value()),
                                     Shape(choice(ComboBox2)));
    });
}

void TForm900::InterlacedChange()
{
    applyEffect({ScrollBar24, ScrollBar25, ScrollBar26}, [this] {
        ArtImg1->ai_Interlaced(panelColor(Panel10), quint8(ScrollBar24->value()), quint8(ScrollBar25->value()),
                               quint8(ScrollBar26->value()));
    });
}

// Enables the controls the chosen frame kind uses, then draws it. The kind flags are computed once
// and captured, so the enabling and the drawing agree. When none of the first three kinds is
// chosen, the Bitmap frame draws with Image2.
void TForm900::FrameChange()
{
    const bool simple = RadioButton4->isChecked();
    const bool gradient = RadioButton5->isChecked();
    const bool artistic = RadioButton6->isChecked();
    Panel11->setEnabled(simple || gradient);
    Panel12->setEnabled(gradient);
    ComboBox4->setEnabled(artistic);
    CheckBox5->setEnabled(!simple);
    applyEffect({ScrollBar27, ScrollBar28}, [this, simple, gradient, artistic] {
        const int width = ScrollBar27->value();
        const auto alpha = quint8(ScrollBar28->value());
        const Shape shape = Shape(choice(ComboBox3));
        const bool feathering = CheckBox5->isChecked();
        if (simple)
            ArtImg1->ai_AddSimpleFrame(width, alpha, panelColor(Panel11), shape);
        else if (gradient)
            ArtImg1->ai_AddGradientFrame(width, alpha, panelColor(Panel11), panelColor(Panel12), shape, feathering);
        else if (artistic)
            ArtImg1->ai_AddArtisticFrame(width, alpha, shape, FrameType(choice(ComboBox4)), feathering);
        else
            ArtImg1->ai_AddBitmapFrame(Image2, width, alpha, shape, feathering);
    });
}

// The dialog opens at the swatch's current colour, and a cancel changes nothing. An accepted
// colour redraws the swatch's own group, which replaces whatever effect was shown before.
void TForm900::ColorPanelClick(QPushButton* panel)
{
    ColorDialog1->setCurrentColor(panelColor(panel));
    if (vem::ui::showModal(ColorDialog1) != QDialog::Accepted)
        return;
    setPanelColor(panel, ColorDialog1->currentColor());
    if (panel == Panel6 || panel == Panel7)
        MonoBrushChange();
    else if (panel == Panel8 || panel == Panel9)
        AlphaGradientChange();
    else if (panel == Panel10)
        InterlacedChange();
    else
        FrameChange();
}

} // namespace vem::masterdata
