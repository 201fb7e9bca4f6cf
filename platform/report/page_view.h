// The widget of the preview window that shows one page of a document at a zoom.
#pragma once

#include <QWidget>
#include <exception>
#include <memory>

namespace vem::report {

class Document;

class PageView : public QWidget {
    Q_OBJECT
public:
    explicit PageView(std::shared_ptr<Document> document, QWidget* parent = nullptr);

    //! The page shown, from 0. An index past the last page shows the last one.
    void setPage(int index);
    int page() const { return m_page; }
    //! Screen pixels per millimetre of the page.
    void setScale(double pixelsPerMm);
    double scale() const { return m_scale; }
    //! 100 %: the page as large as on paper, by the screen's logical resolution.
    double naturalScale() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    //! Producing the page failed (a picture could not be read, ...); reported by the window.
    void failed(std::exception_ptr error);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<Document> m_document;
    int m_page = 0;
    double m_scale = 1.0;
    int m_failedPage = -1; //!< reported once, not on every repaint
};

} // namespace vem::report
