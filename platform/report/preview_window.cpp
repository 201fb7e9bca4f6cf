// The preview window.
#include "platform/report/preview_window.h"

#include "platform/report/output.h"
#include "platform/report/page_view.h"
#include "platform/report/shared_printer.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"
#include "platform/ui/modal.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace vem::report {

namespace {

// Twice the 12-pixel grey margin of the page view.
constexpr int viewMargin = 24; // the grey around the page inside the view, both sides

// Room a window manager's frame takes beside the window, at most.
constexpr int frameRoom = 16;

enum class ButtonWidth { Text, Symbol };

QPushButton* addButton(QHBoxLayout* row, const char* objectName, const QString& text, const QString& hint,
                       ButtonWidth width = ButtonWidth::Text)
{
    auto* b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(objectName));
    b->setToolTip(hint);
    b->setAutoDefault(false);
    // No button takes focus or becomes the default, so Enter presses none of them.
    b->setFocusPolicy(Qt::NoFocus);
    // A sign needs no button of a word's width: the row fits a narrow screen.
    if (width == ButtonWidth::Symbol)
        b->setFixedWidth(std::max(b->sizeHint().height(), b->fontMetrics().horizontalAdvance(text) + 16));
    row->addWidget(b);
    return b;
}

} // namespace

PreviewWindow::PreviewWindow(std::shared_ptr<Document> document, QWidget* parent)
    : QDialog(parent), m_document(std::move(document))
{
    setObjectName(m_document->name());
    setWindowTitle(QStringLiteral("Nyomtatási kép"));
    // A report with neither a document name nor a title is saved and printed under the caption
    // of the window that opened it.
    if (m_document->title().isEmpty()) {
        // Takes the top-level window of the parent, or else the active window. With no caption
        // there, the preview's own caption is used.
        const QWidget* opener = parent ? parent->window() : QApplication::activeWindow();
        m_document->setTitle(opener && !opener->windowTitle().trimmed().isEmpty() ? opener->windowTitle().trimmed() : windowTitle());
    }
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    buildUi();
    fitScreen();
    updatePageLabel();
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::buildUi()
{
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(4, 4, 4, 4);
    // The view's buttons and the document's, side by side where the screen is wide enough for
    // both (fitScreen), one above the other where it is not.
    m_buttonRows = new QBoxLayout(QBoxLayout::LeftToRight);
    top->addLayout(m_buttonRows);
    auto* buttons = new QHBoxLayout;
    m_buttonRows->addLayout(buttons);
    QPushButton* wholePage = addButton(buttons, "ButtonWholePage", QStringLiteral("Teljes oldal"), QStringLiteral("Az egész oldal látszik"));
    QPushButton* pageWidth = addButton(buttons, "ButtonPageWidth", QStringLiteral("Oldalszélesség"), QStringLiteral("Az oldal szélessége kitölti az ablakot"));
    QPushButton* zoom100 = addButton(buttons, "ButtonZoom100", QStringLiteral("100%"), QStringLiteral("Valós méret"), ButtonWidth::Symbol);
    QPushButton* zoomOut = addButton(buttons, "ButtonZoomOut", QStringLiteral("-"), QStringLiteral("Kicsinyítés"), ButtonWidth::Symbol);
    QPushButton* zoomIn = addButton(buttons, "ButtonZoomIn", QStringLiteral("+"), QStringLiteral("Nagyítás"), ButtonWidth::Symbol);
    buttons->addSpacing(12);
    QPushButton* firstPage = addButton(buttons, "ButtonFirstPage", QStringLiteral("|<"), QStringLiteral("Első oldal"), ButtonWidth::Symbol);
    QPushButton* priorPage = addButton(buttons, "ButtonPriorPage", QStringLiteral("<"), QStringLiteral("Előző oldal"), ButtonWidth::Symbol);
    m_pageLabel = new QLabel;
    m_pageLabel->setObjectName(QStringLiteral("LabelPage"));
    m_pageLabel->setMinimumWidth(90);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    buttons->addWidget(m_pageLabel);
    QPushButton* nextPage = addButton(buttons, "ButtonNextPage", QStringLiteral(">"), QStringLiteral("Következő oldal"), ButtonWidth::Symbol);
    QPushButton* lastPage = addButton(buttons, "ButtonLastPage", QStringLiteral(">|"), QStringLiteral("Utolsó oldal"), ButtonWidth::Symbol);
    buttons->addStretch();
    m_buttonRows->addSpacing(12);
    buttons = new QHBoxLayout;
    m_buttonRows->addLayout(buttons);
    QPushButton* print = addButton(buttons, "ButtonPrint", QStringLiteral("Nyomtatás"), QStringLiteral("Nyomtatás a beállított nyomtatóra"));
    QPushButton* savePdf = addButton(buttons, "ButtonSavePdf", QStringLiteral("Mentés PDF-be"), QStringLiteral("Az oldalak mentése PDF fájlba"));
    buttons->addStretch();
    QPushButton* close = addButton(buttons, "ButtonClose", QStringLiteral("Bezárás"), QStringLiteral("Az ablak bezárása"));

    m_area = new QScrollArea;
    m_area->setObjectName(QStringLiteral("PageArea"));
    m_area->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_area->setBackgroundRole(QPalette::Dark);
    // The view shares the document with the window.
    m_view = new PageView(m_document);
    m_area->setWidget(m_view);
    top->addWidget(m_area, 1);

    connect(wholePage, &QPushButton::clicked, this, vem::ui::guard(this, [this] { zoomWholePage(); }));
    connect(pageWidth, &QPushButton::clicked, this, vem::ui::guard(this, [this] { zoomPageWidth(); }));
    connect(zoom100, &QPushButton::clicked, this, vem::ui::guard(this, [this] { setZoomPercent(100.0); }));
    connect(zoomOut, &QPushButton::clicked, this, vem::ui::guard(this, [this] { setZoomPercent(zoomPercent() / 1.25); }));
    connect(zoomIn, &QPushButton::clicked, this, vem::ui::guard(this, [this] { setZoomPercent(zoomPercent() * 1.25); }));
    connect(firstPage, &QPushButton::clicked, this, vem::ui::guard(this, [this] { showPage(0); }));
    connect(priorPage, &QPushButton::clicked, this, vem::ui::guard(this, [this] { showPage(currentPage() - 1); }));
    connect(nextPage, &QPushButton::clicked, this, vem::ui::guard(this, [this] { showPage(currentPage() + 1); }));
    // pageCount may lay out the rest of the report before the last page is shown.
    connect(lastPage, &QPushButton::clicked, this, vem::ui::guard(this, [this] { showPage(m_document->pageCount() - 1); }));
    connect(print, &QPushButton::clicked, this, vem::ui::guard(this, [this] { this->print(); }));
    connect(savePdf, &QPushButton::clicked, this, vem::ui::guard(this, [this] { savePdfAsked(); }));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Errors from painting reach this slot through the queued signal, after the paint event.
    connect(m_view, &PageView::failed, this, [this](std::exception_ptr error) { vem::ui::handleException(this, error); });

    // The page count is found in the background, a few pages at a time.
    m_counter = new QTimer(this);
    // With interval 0 the timer fires each time the event loop has no pending events, so counting
    // pages does not hold up the user.
    m_counter->setInterval(0);
    connect(m_counter, &QTimer::timeout, this, [this] { countSomePages(); });
    m_counter->start();
}

void PreviewWindow::fitScreen()
{
    const QScreen* screen = this->screen();
    // 1024 x 768 is used when there is no screen.
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int room = area.width() - frameRoom;
    // The layout is activated again so that its minimum width reflects the stacked rows before the
    // window's width is worked out.
    if (layout()->minimumSize().width() > room) {
        m_buttonRows->setDirection(QBoxLayout::TopToBottom);
        layout()->activate();
    }
    // A page's shape, as high as the screen allows, and wide enough for the buttons; never
    // wider than the screen, within which the dialog's placement keeps it.
    const int height = std::min(1000, area.height() * 9 / 10);
    const int width = std::min(std::max(height * 4 / 5, layout()->minimumSize().width()), room);
    resize(width, height);
}

void PreviewWindow::countSomePages()
{
    try {
        // A true result ends the counting; an error also stops the timer, so it is reported only
        // once.
        if (m_document->paginateSome(200))
            m_counter->stop();
    } catch (...) {
        m_counter->stop();
        vem::ui::handleException(this, std::current_exception());
    }
    // The total grows on each tick.
    updatePageLabel();
}

int PreviewWindow::currentPage() const
{
    return m_view->page();
}

void PreviewWindow::showPage(int index)
{
    // Asking the document for a page past those already known lays out the pages up to it. The
    // index is then held to the pages known.
    if (index >= m_document->knownPageCount() && !m_document->isComplete())
        m_document->page(index); // finds where it begins
    index = std::clamp(index, 0, m_document->knownPageCount() - 1);
    m_view->setPage(index);
    // Each page change shows the top of the page.
    m_area->verticalScrollBar()->setValue(0);
    updatePageLabel();
}

void PreviewWindow::updatePageLabel()
{
    // An ellipsis follows the total while it may still grow, for example "3 / 12…".
    const QString total = QString::number(m_document->knownPageCount()) + (m_document->isComplete() ? QString() : QStringLiteral("…"));
    m_pageLabel->setText(QStringLiteral("%1 / %2").arg(currentPage() + 1).arg(total));
}

void PreviewWindow::applyZoom()
{
    const QSizeF page = m_document->pageSetup().pageSize();
    const QSize viewport = m_area->viewport()->size();
    // The viewport less the grey on both sides, at least 50 pixels each way.
    const double width = std::max(50, viewport.width() - viewMargin);
    const double height = std::max(50, viewport.height() - viewMargin);
    switch (m_zoom) {
    // The smaller ratio fits both sides. For example, a 800 x 1000 viewport and A4 give 776 / 210
    // = 3.70 and 976 / 297 = 3.29, so the scale is 3.29 px/mm.
    case Zoom::WholePage: m_view->setScale(std::min(width / page.width(), height / page.height())); break;
    case Zoom::PageWidth:
        // The vertical scroll bar's width is left free: a page as wide as the view is taller than
        // it and scrolls.
        m_view->setScale((width - m_area->verticalScrollBar()->sizeHint().width()) / page.width());
        break;
    // A percentage of the natural scale.
    case Zoom::Fixed: m_view->setScale(m_view->naturalScale() * m_percent / 100.0); break;
    }
}

void PreviewWindow::zoomWholePage()
{
    m_zoom = Zoom::WholePage;
    applyZoom();
}

void PreviewWindow::zoomPageWidth()
{
    m_zoom = Zoom::PageWidth;
    applyZoom();
}

void PreviewWindow::setZoomPercent(double percent)
{
    m_zoom = Zoom::Fixed;
    // The zoom stays between 10 % and 800 %.
    m_percent = std::clamp(percent, 10.0, 800.0);
    applyZoom();
}

double PreviewWindow::zoomPercent() const
{
    // Read back from the view, so zooming in or out after a fitted zoom steps from the size on
    // screen, by a factor of 1.25.
    return m_view->scale() / m_view->naturalScale() * 100.0;
}

void PreviewWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // A fixed zoom keeps its size when the window resizes; the fitted zooms fit the new size
    // again.
    if (m_zoom != Zoom::Fixed)
        applyZoom();
}

void PreviewWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageDown: showPage(currentPage() + 1); return;
    case Qt::Key_PageUp: showPage(currentPage() - 1); return;
    // Home and End change the page only with Ctrl; other keys, such as Escape, go to the dialog.
    case Qt::Key_Home:
        if (event->modifiers() & Qt::ControlModifier) {
            showPage(0);
            return;
        }
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier) {
            // pageCount may lay out the rest of the report, so this goes through runGuarded like
            // the button handlers.
            vem::ui::runGuarded(this, [this] { showPage(m_document->pageCount() - 1); });
            return;
        }
        break;
    default: break;
    }
    QDialog::keyPressEvent(event);
}

bool PreviewWindow::saveAsPdf(const QString& path)
{
    QString error;
    const bool written = writePdf(*m_document, path, &error);
    // The view is repainted whether or not the file was written.
    m_view->update(); // the bars as the file has them
    if (written)
        return true;
    // No reason: the document declined the file's dots, and the preview stays as it was.
    if (!error.isEmpty())
        vem::ui::ShowErrorBox(error);
    return false;
}

void PreviewWindow::savePdfAsked()
{
    QFileDialog dialog(this, QStringLiteral("Mentés PDF-be"));
    dialog.setObjectName(QStringLiteral("SavePdfDialog"));
    // The dialog is not native, so it shows with the name and filter set below.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("PDF fájl (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    const QString name = fileNameFor(m_document->title());
    // The name comes from the document's title, or from the window's caption when the title yields
    // none.
    dialog.selectFile((name.isEmpty() ? fileNameFor(windowTitle()) : name) + QStringLiteral(".pdf"));
    if (vem::ui::showModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    saveAsPdf(dialog.selectedFiles().constFirst());
}

bool PreviewWindow::print()
{
    QPrinter& printer = sharedPrinter();
    // Counting every page first gives the dialog its full page range, and the label drops its
    // ellipsis.
    const int pages = m_document->pageCount();
    updatePageLabel();
    // The dialog offers this name for a print to a file, as "Mentés PDF-be" offers it.
    printer.setDocName(fileNameFor(m_document->title()));
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    dialog.setMinMax(1, pages);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    // The current page is not offered, only a range between 1 and the page count.
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (vem::ui::showModal(&dialog) != QDialog::Accepted)
        return false;
    // The printer chosen in the dialog gives the dots the document is laid out for; the document
    // may decline them.
    const DeviceDots dots = deviceDotsOf(printer);
    if (!m_document->setDeviceDots(dots))
        return false; // declined: back to the preview as it was
    const bool printed = printDocument(*m_document, printer, dots);
    m_view->update(); // the bars as the printer has them
    if (!printed) {
        vem::ui::ShowErrorBox(QStringLiteral("A nyomtatás nem indítható el: %1").arg(printer.printerName()));
        return false;
    }
    return true;
}

void PreviewWindow::done(int result)
{
    // No counting tick runs once the window is closing.
    m_counter->stop();
    // closed is emitted once, even when done is called again.
    const bool send = !m_closedSent;
    m_closedSent = true;
    // closed() before done(): a window that deletes itself on close is gone afterwards.
    if (send)
        Q_EMIT closed();
    QDialog::done(result);
}

namespace {

//! Shows the window with its first page painted, then completes the document's data.
void showFirstPage(PreviewWindow& window, Document& document)
{
    // The layout is activated so the viewport has its size before the whole-page zoom is worked
    // out. The first page is then painted at once, before freeze completes the data.
    window.show();
    if (window.layout())
        window.layout()->activate();
    window.zoomWholePage();
    if (auto* view = window.findChild<PageView*>())
        view->repaint();
    document.freeze();
}

} // namespace

void previewModal(const Layout& layout, QWidget* parent, const DocumentOptions& options)
{
    DocumentOptions deferred = options;
    // The document does not freeze on its own: showFirstPage freezes it after the first page is
    // drawn.
    deferred.deferFreeze = true;
    auto document = std::make_shared<Document>(layout, deferred);
    // The window lives until showModal returns, and the document lives as long as the window and
    // the view hold it.
    PreviewWindow window(document, parent);
    window.setWindowModality(Qt::ApplicationModal);
    showFirstPage(window, *document);
    vem::ui::showModal(&window);
}

PreviewWindow* previewModeless(const Layout& layout, QWidget* parent, const DocumentOptions& options)
{
    DocumentOptions deferred = options;
    deferred.deferFreeze = true;
    auto document = std::make_shared<Document>(layout, deferred);
    auto* window = new PreviewWindow(document, parent);
    // The window deletes itself on close. Its closed signal comes before that, so a caller can
    // drop the returned pointer in time.
    window->setAttribute(Qt::WA_DeleteOnClose);
    showFirstPage(*window, *document);
    return window;
}

} // namespace vem::report
