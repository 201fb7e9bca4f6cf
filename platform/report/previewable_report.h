// What a report object the main window previews by its name offers: a preview of its layout
// over the data it is bound to.
#pragma once

class QWidget;

namespace vem::report {

class PreviewableReport {
public:
    virtual ~PreviewableReport() = default;
    //! Prepares the layout over its data as it is now and shows the preview modally; returns
    //! when the preview is closed.
    virtual void previewReport(QWidget* parent) = 0;
};

} // namespace vem::report
