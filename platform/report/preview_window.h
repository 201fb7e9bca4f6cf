// The preview window: a document's pages at a zoom, page by page, with printing on the shared
// printer and saving as PDF. Shown modally (the caller waits) or modelessly (the caller goes on
// and hears when it closes).
#pragma once

#include "platform/report/document.h"

#include <QDialog>
#include <memory>

class QBoxLayout;
class QLabel;
class QScrollArea;
class QTimer;

namespace vem::report {

class PageView;

class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    //! The window's object name is the document's (the layout's name, "QuickRep31"); tests
    //! expect it by that name. It opens zoomed to show the whole page. A document without a
    //! title takes the caption of the window that opens it (`parent`, else the active window).
    explicit PreviewWindow(std::shared_ptr<Document> document, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    Document& document() { return *m_document; }
    //! The page shown, from 0.
    int currentPage() const;
    void showPage(int index);

    //! The whole page in the window.
    void zoomWholePage();
    //! The page's width in the window.
    void zoomPageWidth();
    //! 100: as large as on paper.
    void setZoomPercent(double percent);
    double zoomPercent() const;

    //! Writes every page to `path` (writePdf: the bars on a PDF file's dots, shown so from then
    //! on); false after telling the user why it could not, or when the document declined those
    //! dots (nothing written, the preview as it was).
    bool saveAsPdf(const QString& path);
    //! Asks for the file (a file dialog shown through vem::ui::showModal, offering a name made
    //! from the document's title) and saves.
    void savePdfAsked();
    //! The print dialog on the shared printer (through vem::ui::showModal, object name
    //! "PrintDialog", offering the document's title as a file name for a print to a file);
    //! prints when it is accepted (printDocument: the bars on the dots the chosen queue reports,
    //! shown so from then on) unless the document declines those dots. True when printed.
    bool print();

Q_SIGNALS:
    //! The window has closed (either way it was shown).
    void closed();

protected:
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Zoom { WholePage, PageWidth, Fixed };
    void buildUi();
    //! The window's size for the screen it opens on: the buttons in two rows where one does not
    //! fit it, and never wider than it.
    void fitScreen();
    void applyZoom();
    void updatePageLabel();
    void countSomePages();

    std::shared_ptr<Document> m_document;
    PageView* m_view = nullptr;
    QScrollArea* m_area = nullptr;
    QBoxLayout* m_buttonRows = nullptr;
    QLabel* m_pageLabel = nullptr;
    QTimer* m_counter = nullptr;
    Zoom m_zoom = Zoom::WholePage;
    double m_percent = 100.0;
    bool m_closedSent = false;
};

//! Prepares `layout` (its texts and data as they are now) and shows the preview modally
//! through vem::ui::showModal; returns when the preview is closed. A bound table's rows in view
//! are copied whole when the preview opens (a memory copy of the rows the table object holds),
//! so the first page shows at once and nothing done to the table later reaches the preview;
//! the page count follows in the background. Throws LayoutError for a layout mistake.
void previewModal(const Layout& layout, QWidget* parent = nullptr, const DocumentOptions& options = {});

//! The same, shown modelessly: returns at once with the window, which deletes itself when
//! closed, after sending closed().
PreviewWindow* previewModeless(const Layout& layout, QWidget* parent = nullptr, const DocumentOptions& options = {});

} // namespace vem::report
