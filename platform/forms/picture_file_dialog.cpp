// The open dialog of picture files.
#include "platform/forms/picture_file_dialog.h"

#include "platform/imaging/picture.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

namespace vem::forms {

PictureFileDialog::PictureFileDialog(QWidget* parent, const QString& caption)
    : QFileDialog(parent, caption)
{
    setOption(QFileDialog::DontUseNativeDialog, true);
    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("PicturePreview"));
    m_preview->setFrameShape(QFrame::StyledPanel);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setFixedSize(previewSize + QSize(2, 2) * m_preview->frameWidth());
    // Beside the list, from its top row to the buttons.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(m_preview, 0, grid->columnCount(), grid->rowCount(), 1, Qt::AlignTop);
    // A click or a key in the list changes the current file and the selection, which writes the
    // name into the name edit; a typed name selects nothing in the list.
    connect(this, &QFileDialog::currentChanged, this, &PictureFileDialog::updatePreview);
    if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        connect(name, &QLineEdit::textChanged, this, &PictureFileDialog::updatePreview);
}

void PictureFileDialog::updatePreview()
{
    const QString file = selectedFiles().value(0);
    if (file == m_selection)
        return;
    m_selection = file;
    const vem::imaging::LoadedPicture loaded =
        file.isEmpty() ? vem::imaging::LoadedPicture{} : vem::imaging::loadPictureFile(file, previewSize);
    if (!loaded.ok() || loaded.image.isNull()) {
        m_preview->clear();
        m_previewed.clear();
        return;
    }
    m_preview->setPixmap(QPixmap::fromImage(loaded.image));
    m_previewed = file;
}

} // namespace vem::forms
