// ToolBar1: the main window's 28 speed buttons, left to right, with their separators.
#include "app/tool_bar.h"

#include "app/main_window.h"
#include "app/tool_glyphs.h"
#include "platform/ui/exceptions.h"

#include <QToolBar>
#include <QToolButton>

namespace vem::app {

namespace {

using Handler = void (TForm1::*)();

// One button: its name, its caption (most show only a glyph), its tooltip, its status text and
// its handler, named as the button with "Click". A row without a name is a separator.
struct ToolRow {
    // The object name, which the macro also uses to build the handler's name. A null name marks a
    // separator, the only field the builder tests.
    const char* name;
    // UTF-8. Empty means the button shows its glyph; a letter means a bold text button.
    const char* caption;
    const char* tooltip;
    const char* hint;
    // None for every lettered button and for separators.
    ToolGlyph glyph;
    // Pointer to a TForm1 member taking no arguments, called on the form passed to buildToolBar.
    Handler handler;
};

// The macro turns the button token into its name string and pastes "Click" onto it for the
// handler. TOOL(SpeedButton31, …) yields "SpeedButton31" and &TForm1::SpeedButton31Click, so a row
// naming a button without that member does not compile.
#define TOOL(button, caption, tooltip, hint, glyph) ToolRow{#button, caption, tooltip, hint, ToolGlyph::glyph, &TForm1::button##Click}
// Every pointer is null and the glyph is None.
#define TOOL_SEPARATOR ToolRow{nullptr, nullptr, nullptr, nullptr, ToolGlyph::None, nullptr}

// clang-format off
const ToolRow toolRows[] = {
    TOOL(SpeedButton31, "", "Vemsor választás", "Vemsor kiválasztása !", WarehouseChoice),
    TOOL_SEPARATOR,
    TOOL(SpeedButton30, "", "Bevételezés", "Termékek bevételezése !", Receipt),
    TOOL(SpeedButton29, "", "Kivételezés", "Termékek kivételezése !", Issue),
    TOOL(SpeedButton28, "", "Vemsor közi átvezetés", "Termékek vemsorak közötti átvezetése !", Transfer),
    TOOL(SpeedButton27, "", "Sztornózás", "Vemsori mozgások sztornózása !", Reversal),
    TOOL_SEPARATOR,
    TOOL(SpeedButton32, "T", "Termék felvétel", "Új termék adatainak felvétele !", None),
    TOOL_SEPARATOR,
    TOOL(SpeedButton26, "", "Törzsadat karbantartás", "Törzsadatok karbantartása !", MasterData),
    TOOL_SEPARATOR,
    TOOL(SpeedButton23, "", "Gyártó keresése", "Gyártó adatok keresése !", SearchManufacturer),
    TOOL(SpeedButton22, "", "Szállító keresése", "Szállító adatok keresése !", SearchSupplier),
    TOOL(SpeedButton21, "", "Termék keresése", "Termék adatok keresése !", SearchProduct),
    TOOL_SEPARATOR,
    TOOL(SpeedButton20, "", "Gyártó áttekintés", "Gyártó adatok áttekintése !", OverviewManufacturer),
    TOOL(SpeedButton19, "", "Szállító áttekintés", "Szállító adatok áttekintése !", OverviewSupplier),
    TOOL(SpeedButton18, "", "Termék áttekintés", "Termék adatok áttekintése !", OverviewProduct),
    TOOL(SpeedButton17, "", "Vemsor áttekintés", "Vemsor adatok áttekintése !", OverviewWarehouse),
    TOOL_SEPARATOR,
    TOOL(SpeedButton16, "", "Vemsori mozgás áttekintés", "Vemsori mozgás adatok áttekintése !", Movements),
    TOOL(SpeedButton15, "", "Vemsori karton áttekintés", "Vemsori karton adatok áttekintése !", StockCard),
    TOOL_SEPARATOR,
    TOOL(SpeedButton14, "", "Leltár (termék)", "Leltár (termék) !", InventoryProduct),
    TOOL(SpeedButton13, "", "Leltár (vemsor)", "Leltár (vemsor) !", InventoryWarehouse),
    TOOL_SEPARATOR,
    TOOL(SpeedButton12, "M", "Minimum készlet", "Minimum készletet elérő termékek !", None),
    TOOL(SpeedButton11, "O", "Optimális készlet", "Termékek optimális készlethez való viszonya !", None),
    TOOL_SEPARATOR,
    TOOL(SpeedButton10, "", "Termék szűrés", "Termék adatok körének szűrése !", ProductFilter),
    TOOL_SEPARATOR,
    TOOL(SpeedButton9, "", "Vonalkód sorozatban", "Vonalkódok generálása !", BarcodeSeries),
    TOOL(SpeedButton8, "", "Vonalkód adott termékhez", "Vonalkódok nyomtatása adott  termékhez !", BarcodeProduct),
    TOOL_SEPARATOR,
    TOOL(SpeedButton7, "", "Határidő karbantartás", "Határidő adatok karbantartása !", Diary),
    TOOL(SpeedButton6, "", "Aktuális feladatok", "Határidő naplóban mai napra bejegyzett feladatok !", CurrentTasks),
    TOOL_SEPARATOR,
    TOOL(SpeedButton3, "", "Segítség", "Program használatának leírása !", Help),
    TOOL_SEPARATOR,
    TOOL(SpeedButton2, "", "Névjegy", "Program bemutatása !", About),
    TOOL_SEPARATOR,
    TOOL(SpeedButton1, "", "Kilépés", "Program használatának befejezése !", Exit),
};
// clang-format on

#undef TOOL
#undef TOOL_SEPARATOR

} // namespace

void buildToolBar(TForm1* form, QToolBar* bar)
{
    // 16 matches the smaller pixmap in toolGlyph's icon. The 32 px pixmap in the same icon stays
    // available for scaled screens.
    bar->setIconSize(QSize(16, 16));
    // Rows are added in array order, so toolRows' order is the left-to-right order of the bar,
    // separators included.
    for (const ToolRow& row : toolRows) {
        if (!row.name) {
            bar->addSeparator();
            continue;
        }
        // Created with the bar as parent, so the bar owns and destroys the button.
        auto* button = new QToolButton(bar);
        button->setObjectName(QString::fromLatin1(row.name));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        // The fixed 23 x 22 size keeps glyph buttons and lettered buttons the same width.
        button->setFixedSize(23, 22);
        const QString caption = QString::fromUtf8(row.caption);
        // A caption takes precedence: a lettered row gets no icon even if a glyph were given, and
        // every lettered row gives None.
        if (caption.isEmpty()) {
            button->setIcon(toolGlyph(row.glyph));
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        } else {
            button->setText(caption);
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
            QFont bold = button->font();
            bold.setBold(true);
            button->setFont(bold);
        }
        // The tooltip is the short hint; the status tip is the longer hint shown in the status bar
        // while hovering.
        button->setToolTip(QString::fromUtf8(row.tooltip));
        button->setStatusTip(QString::fromUtf8(row.hint));
        bar->addWidget(button);
        // The member pointer is copied into the lambda by value, together with the form. Passing
        // form as the context object removes the connection when the form is destroyed.
        const Handler handler = row.handler;
        QObject::connect(button, &QToolButton::clicked, form, vem::ui::guard(button, [form, handler] { (form->*handler)(); }));
    }
}

} // namespace vem::app
