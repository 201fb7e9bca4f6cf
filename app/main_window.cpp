// The main window.
#include "app/main_window.h"

#include "app/login_dialog.h"
#include "app/main_menu.h"
#include "app/tool_bar.h"
#include "data/module/data_module.h"
#include "platform/forms/hints.h"
#include "platform/ui/cursor_guard.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"
#include "platform/ui/modal.h"
#include "platform/ui/placement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QScopeGuard>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTime>
#include <QTimer>
#include <stdexcept>

namespace vem::app {

namespace {

const QString exitQuestion = QStringLiteral("Biztosan be kívánja fejezni a program használatát ?");
const QString exitHint = QStringLiteral("Program használatának befejezése !");

// The stretched picture between the tool bar and the status bar.
class Background : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QLinearGradient g(0, 0, width(), height());
        g.setColorAt(0, QColor(0x1f, 0x3a, 0x5f));
        g.setColorAt(1, QColor(0xa6, 0xca, 0xf0));
        p.fillRect(rect(), g);
        p.setPen(QColor(255, 255, 255, 60));
        QFont f(QStringLiteral("Liberation Sans"), 40, QFont::Bold);
        p.setFont(f);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Vemsor kezelő"));
    }
};

// Which control's error gets which fixed message.
struct KnownField {
    const char* dialog;
    const char* control;
    const char* message;
};

const KnownField knownFields[] = {
    {"Form25", "DBEdit13", "Hibás a magasság adat !!!"},
    {"Form25", "DBEdit14", "Hibás a szélesség adat !!!"},
    {"Form25", "DBEdit15", "Hibás a mélység adat !!!"},
    {"Form25", "DBEdit9", "Hibás a minimum készlet adat !!!"},
    {"Form25", "DBEdit10", "Hibás az optimális készlet adat !!!"},
    {"Form25", "DBEdit11", "Hibás a minimum rendelés adat !!!"},
    {"Form25", "DBEdit16", "Hibás a nettó súly adat !!!"},
    {"Form25", "DBEdit17", "Hibás a bruttó súly adat !!!"},
    {"Form30", "MaskEdit1", "Hibás formátumú a bevételezendő mennyiség vagy az egységár adat (helyes formátum: 999999999,99) !!!"},
    {"Form30", "MaskEdit2", "Hibás formátumú a bevételezendő mennyiség vagy az egységár adat (helyes formátum: 999999999,99) !!!"},
    {"Form30", "MaskEdit3", "Hibás formátumú a bevételezendő mennyiség vagy az egységár adat (helyes formátum: 999999999,99) !!!"},
    {"Form32", "MaskEdit1", "Hibás formátumú a kivételezendő mennyiség adat (helyes formátum: 999999999,99) !!!"},
    {"Form34", "MaskEdit1", "Hibás formátumú az átvezetendő mennyiség adat (helyes formátum: 999999999,99) !!!"},
};

} // namespace

TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    buildUi();
    // FormCreate: the handler of uncaught errors, before any other window is shown.
    vem::ui::setExceptionHandler([this](QObject* sender, std::exception_ptr e) { MyExceptionHandler(sender, e); });
    // The long hints of the dialogs' controls show in panel 0 as well.
    vem::forms::setStatusHintSink([this](const QString& longHint) { m_panels[0]->setText(longHint); });
    // The clock runs from the start, also while the login dialog is open.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    Timer1->start();
}

TForm1::~TForm1()
{
    vem::forms::setStatusHintSink({});
    vem::ui::setExceptionHandler({});
}

void TForm1::buildUi()
{
    setWindowTitle(QStringLiteral("Vemsor kezelő V2.4.0.0"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // No menu of the bars that would offer to hide the tool bar.
    setContextMenuPolicy(Qt::NoContextMenu);
    MainMenu1 = buildMainMenu(this);
    setMenuBar(MainMenu1);
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setFixedHeight(29);
    buildToolBar(this, ToolBar1);
    addToolBar(Qt::TopToolBarArea, ToolBar1);

    auto* background = new Background(this);
    background->setObjectName(QStringLiteral("Image1"));
    setCentralWidget(background);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setFixedHeight(19);
    const int widths[3] = {430, 300, 50};
    const Qt::Alignment alignments[3] = {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignCenter, Qt::AlignCenter};
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(StatusBar1);
        m_panels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        m_panels[i]->setFixedWidth(widths[i]);
        m_panels[i]->setAlignment(alignments[i]);
        StatusBar1->addWidget(m_panels[i]);
    }
    m_panels[1]->setText(QStringLiteral("Vemsor nincs kiválasztva."));
    setStatusBar(StatusBar1);
    // Client area 864 x 614 below the menu bar, at whatever height the bar takes at that width;
    // neither resizable nor maximisable.
    setFixedSize(864, 614 + MainMenu1->heightForWidth(864));
}

vem::data::TDataModule2& TForm1::data() const
{
    if (!m_data)
        throw std::logic_error("the main window is not bound to the data module");
    return *m_data;
}

bool TForm1::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        // The long hint of the item or button under the mouse; while a modal window is up the
        // panel keeps what its command wrote there.
        if (!m_holdPanel0 && !QApplication::activeModalWidget())
            m_panels[0]->setText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        vem::ui::centreOnScreen(this);
    }
}

QLabel* TForm1::panel(int index) const
{
    return index >= 0 && index < 3 ? m_panels[index] : nullptr;
}

void TForm1::bind(vem::data::TDataModule2* dataModule, TForm125* login)
{
    m_data = dataModule;
    m_login = login;
    if (m_data)
        connect(&m_data->workstation(), &vem::data::Workstation::currentWarehouseChanged, this,
                [this](const QString& slot, const QString& name) { m_panels[1]->setText(name + QStringLiteral("  -  ") + slot); });
}

void TForm1::Timer1Timer()
{
    // The long time format of a Hungarian workstation: H:mm:ss.
    m_panels[2]->setText(QTime::currentTime().toString(QStringLiteral("H:mm:ss")));
}

bool TForm1::FormShow()
{
    Timer1Timer();
    // Anything but a completed login (the "Befejezés" button, a closed window) ends the
    // application before a table is opened.
    if (vem::ui::showModal(m_login) != QDialog::Accepted)
        return false;
    vem::ui::runGuarded(this, [this] {
        // The login left the connection open on the chosen database.
        m_data->openTables();
        vem::data::Workstation& ws = m_data->workstation();
        ws.clearCurrentWarehouse();
        ws.v_prdir = QDir::currentPath();
        storeProgramDirectory();
    });
    // Indexes a database made by an older build lacks are built once the window shows, on a
    // connection of their own: the login never waits for them.
    QTimer::singleShot(0, m_data, [data = m_data] { data->buildMissingIndexes(); });
    return true;
}

void TForm1::storeProgramDirectory()
{
    vem::db::Table* config = m_data->tbl_Config;
    // B holds 60 characters; a longer directory is kept cut to that.
    const QString directory = m_data->workstation().v_prdir.left(60);
    const QString key = QStringLiteral("PRDIR");
    if (config->isEmpty()) {
        config->insert();
        config->setValue(u"A", key);
        config->setValue(u"B", directory);
        config->post();
        return;
    }
    bool found = false;
    try {
        config->first();
        found = config->locate(u"A", key);
    } catch (const vem::db::DbError&) {
        vem::ui::ShowDatabaseErrorBox(QStringLiteral("Config állomány:"));
        found = false;
    }
    if (found)
        config->edit();
    else
        config->insert();
    config->setValue(u"A", key);
    config->setValue(u"B", directory);
    config->post();
}

bool TForm1::askToEnd()
{
    m_panels[0]->setText(exitHint);
    // Showing the question sends a leave, with an empty status tip, to the tool button under the
    // pointer before the question counts as modal: the panel keeps its text meanwhile.
    m_holdPanel0 = true;
    const auto release = qScopeGuard([this] { m_holdPanel0 = false; });
    if (vem::ui::AskYesNoBox(exitQuestion))
        return true;
    m_panels[0]->clear();
    return false;
}

void TForm1::Programvge1Click()
{
    if (!askToEnd())
        throw vem::ui::SilentAbort();
    endApplication();
}

void TForm1::endApplication()
{
    {
        vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
        if (m_data) {
            m_data->closeTables();
            m_data->UniConnection1->close();
        }
    }
    // The close handler is not asked again on this road.
    m_ending = true;
    QApplication::quit();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (m_ending) {
        event->accept();
        return;
    }
    if (!askToEnd()) {
        event->ignore();
        return;
    }
    endApplication();
    event->accept();
}

void TForm1::MyExceptionHandler(QObject* sender, std::exception_ptr error)
{
    if (auto* control = qobject_cast<QWidget*>(sender)) {
        const QString dialog = control->window() ? control->window()->objectName() : QString();
        for (const KnownField& k : knownFields) {
            if (control->objectName() == QLatin1String(k.control) && dialog == QLatin1String(k.dialog)) {
                vem::ui::ShowErrorBox(QString::fromUtf8(k.message));
                return;
            }
        }
    }
    vem::ui::ShowMessage(vem::ui::userErrorText(error));
}

} // namespace vem::app
