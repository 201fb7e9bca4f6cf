// TForm157: the about box.
#include "app/about_box.h"

#include "app/tool_glyphs.h"
#include "platform/forms/widget_builders.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/shell_open.h"

#include <QLocale>

namespace vem::app {

using vem::forms::addLabel;

namespace {
// Adds a label, then makes its font bold and centers the text both horizontally and vertically.
QLabel* boldLabel(QWidget* parent, const QString& name, const QString& text, const QRect& geometry)
{
    QLabel* label = addLabel(parent, name, text, geometry);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    return label;
}
} // namespace

TForm157::TForm157(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("Form157"));
    setWindowTitle(QStringLiteral(" Bemutatkozás:"));
    setFixedSize(297, 455);
    // CustomizeWindowHint limits the frame to the listed hints: title, system menu, minimize and
    // close, with no maximize button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    Image1 = vem::forms::place<QLabel>(this, QStringLiteral("Image1"), QRect(8, 8, 281, 88));
    Image1->setFrameShape(QFrame::StyledPanel);
    Image1->setAlignment(Qt::AlignCenter);
    // The 64 × 64 icon is centered in the framed 281 × 88 area.
    Image1->setPixmap(toolGlyph(ToolGlyph::About).pixmap(64, 64));
    Label1 = boldLabel(this, QStringLiteral("Label1"), QStringLiteral("Vemsor Kezelő"), QRect(8, 104, 281, 20));
    QFont title = Label1->font();
    // A font set in pixels reports a point size of -1, so whichever size is set is scaled by 1.5.
    // For example, 8 pt becomes 12 pt and 16 px becomes 24 px.
    if (title.pointSizeF() > 0)
        title.setPointSizeF(title.pointSizeF() * 1.5);
    else
        title.setPixelSize(title.pixelSize() * 3 / 2);
    Label1->setFont(title);
    Label19 = boldLabel(this, QStringLiteral("Label19"), QStringLiteral("Program  V2.4.0.0"), QRect(8, 130, 281, 17));

    // A caption and its value below it, indented.
    const auto pair = [this](const char* captionName, const QString& caption, const char* valueName, int y) {
        // The value label sits 18 px below its caption, indented to x 24. Only the value label is
        // returned.
        addLabel(this, QString::fromLatin1(captionName), caption, QRect(8, y, 281, 17));
        return addLabel(this, QString::fromLatin1(valueName), QString(), QRect(24, y + 18, 265, 17));
    };
    // Rows are 44 px apart: 162, 206, 250, 294 and 338.
    Label12 = pair("Label7", QStringLiteral("Operációs rendszer:"), "Label12", 162);
    Label13 = pair("Label8", QStringLiteral("Processzor típusa:"), "Label13", 206);
    Label14 = pair("Label9", QStringLiteral("Processzor sebessége:"), "Label14", 250);
    Label15 = pair("Label10", QStringLiteral("Fizikai memória:"), "Label15", 294);
    Label16 = pair("Label11", QStringLiteral("Memória használatban:"), "Label16", 338);
    // The caption labels are found again by the object names given in pair(); findChild returns
    // null if a name does not match.
    Label7 = findChild<QLabel*>(QStringLiteral("Label7"));
    Label8 = findChild<QLabel*>(QStringLiteral("Label8"));
    Label9 = findChild<QLabel*>(QStringLiteral("Label9"));
    Label10 = findChild<QLabel*>(QStringLiteral("Label10"));
    Label11 = findChild<QLabel*>(QStringLiteral("Label11"));

    BitBtn2 = vem::forms::addButton(this, QStringLiteral("BitBtn2"), QStringLiteral("MS Info"), QRect(32, 412, 104, 30),
                                    QStringLiteral("Rendszerinformáció megjelenítése !"));
    BitBtn1 = vem::forms::addButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Befejezés"), QRect(161, 412, 104, 30),
                                    QStringLiteral("Befejezés !"));
    connect(BitBtn1, &QPushButton::clicked, this, vem::ui::guard(BitBtn1, [this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, vem::ui::guard(BitBtn2, [this] { BitBtn2Click(); }));
}

// A pure function that turns the system data and the clock sample into the five texts. The system
// text is the product name followed by the kernel's major, minor and build numbers.
TForm157::Texts TForm157::format(const vem::ui::SystemInfo& info, const vem::ui::ClockSample& clock)
{
    const QLocale locale;
    Texts t;
    t.system = info.productName + QStringLiteral("  (%1.%2.%3)").arg(info.kernelMajor).arg(info.kernelMinor).arg(info.kernelBuild);
    // The revision combines model and stepping: model 2, stepping 3 gives 2 × 256 + 3 = 515.
    t.processor = QStringLiteral("%1  Rev. %2").arg(info.processorFamily).arg(info.processorModel * 256 + info.processorStepping);
    // Ticks per microsecond over the whole span: no wrap, however fast the processor.
    const double mhz = clock.elapsedNs > 0 ? double(clock.ticks) * 1000.0 / double(clock.elapsedNs) : 0.0;
    // For example, 2,400,000,000 ticks over 1,000,000,000 ns give 2400, written without a group
    // separator as "2400.00 MHz" in a locale using a decimal point. A zero elapsed time gives
    // 0.00.
    QLocale ungrouped = locale;
    ungrouped.setNumberOptions(QLocale::OmitGroupSeparator);
    t.clock = ungrouped.toString(mhz, 'f', 2) + QStringLiteral(" MHz");
    // Whole kilobytes grouped; zero leaves the number out, as the pattern's optional digits do.
    const qint64 kb = qRound64(double(info.totalMemory) / 1024.0);
    // For example, 8,589,934,592 bytes / 1024 = 8,388,608, shown grouped per the locale, such as
    // "8,388,608 KB". A total of zero shows just " KB".
    t.memory = (kb == 0 ? QString() : locale.toString(kb)) + QStringLiteral(" KB");
    // Clamped to 0 when the available memory reaches the total, so the unsigned subtraction cannot
    // wrap.
    const quint64 used = info.totalMemory > info.availableMemory ? info.totalMemory - info.availableMemory : 0;
    // The percentage is truncated: a total of 8 GiB with 2 GiB available gives 75 %. A zero total
    // prints 0 % instead of dividing.
    t.load = QStringLiteral("%1 %").arg(info.totalMemory == 0 ? 0 : used * 100 / info.totalMemory);
    return t;
}

// The system and clock are queried anew on every show, so the figures reflect the moment the box
// opens.
void TForm157::FormShow()
{
    const vem::ui::SystemInfo info = vem::ui::querySystem();
    const Texts t = format(info, vem::ui::measureClock());
    Label12->setText(t.system);
    Label15->setText(t.memory);
    Label16->setText(t.load);
    Label14->setText(t.clock);
    Label13->setText(t.processor);
    m_infoProgram = vem::ui::systemInformationProgram();
    // The MS Info button is usable only when a system information program was found.
    BitBtn2->setEnabled(!m_infoProgram.isEmpty());
}

void TForm157::BitBtn1Click()
{
    close();
}

void TForm157::BitBtn2Click()
{
    // Checks the path again, so a call with an empty path starts nothing.
    if (!m_infoProgram.isEmpty())
        vem::ui::ShellOpen::startProgram({m_infoProgram, {}, {}});
}

} // namespace vem::app
