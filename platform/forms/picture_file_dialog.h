// The open dialog of picture files, with a preview of the file chosen in it.
#pragma once

#include <QFileDialog>
#include <QSize>
#include <QString>

class QLabel;

namespace vem::forms {

//! Qt's own file dialog (the system's dialog takes no widget of ours) with a preview beside its
//! list: the file chosen in the list or typed as its name, read by the picture loader as the
//! picture area would read it (BMP, JPEG, TIFF) and scaled down to the preview's size. Another
//! file, a folder or a file that cannot be read shows no picture.
class PictureFileDialog : public QFileDialog {
    Q_OBJECT
public:
    explicit PictureFileDialog(QWidget* parent = nullptr, const QString& caption = QString());

    //! The preview, objectName "PicturePreview".
    QLabel* preview() const { return m_preview; }
    //! The file whose picture the preview shows; empty when it shows none.
    const QString& previewedFile() const { return m_previewed; }

    //! The size of the preview's picture area.
    static constexpr QSize previewSize{200, 200};

private:
    void updatePreview();

    QLabel* m_preview;
    QString m_previewed;
    QString m_selection; // the file last looked at
};

} // namespace vem::forms
