// The picture commands the product dialogs share.
#include "masterdata/product_picture.h"

#include "data/layout/product_controls.h"
#include "platform/forms/db_image.h"
#include "platform/forms/picture_file_dialog.h"
#include "platform/imaging/picture.h"
#include "platform/ui/messages.h"
#include "platform/ui/modal.h"

#include <QAction>
#include <QMenu>
#include <stdexcept>

namespace vem::masterdata {

// Builds the panel and picture area, then takes the centring and fill actions from the image's own
// menu. Without commands, the load, scan and delete pointers stay null, and callers must test for
// that.
ProductPictureArea addProductPictureArea(QWidget* dialog, bool withCommands)
{
    const data::ProductPicture picture = data::addProductPicture(dialog);
    vem::forms::DbImage* image = picture.DBImage1;
    ProductPictureArea area{picture.Panel3, image, nullptr, nullptr, image->centerAction(), image->stretchAction(), nullptr};
    if (withCommands) {
        QMenu* menu = image->popupMenu();
        // Each action is parented to the menu, so the menu owns it and deletes it with itself.
        auto item = [menu](const char* name, const QString& text, const QString& tip) {
            auto* a = new QAction(text, menu);
            a->setObjectName(QString::fromLatin1(name));
            a->setStatusTip(tip);
            return a;
        };
        area.Betlts1 = item("Betlts1", QStringLiteral("Betöltés fájlból"), QStringLiteral("Fotó betöltése fájlból (jpg, bmp, tiff) !"));
        area.Beolvassszkennerrl1 = item("Beolvassszkennerrl1", QStringLiteral("Beolvasás szkennerről"),
                                        QStringLiteral("Fotó beolvasása szkennerről !"));
        // Inserting before the centring item puts load and scan ahead of the mode items, in call
        // order, with a separator between them and the modes; delete goes last, after a separator
        // of its own.
        menu->insertAction(area.Igaztskzpre1, area.Betlts1);
        menu->insertAction(area.Igaztskzpre1, area.Beolvassszkennerrl1);
        menu->insertSeparator(area.Igaztskzpre1);
        menu->addSeparator();
        area.rls1 = item("rls1", QStringLiteral("Törlés"), QStringLiteral("Fotó törlése !"));
        menu->addAction(area.rls1);
    }
    return area;
}

QString choosePictureFile(QWidget* parent)
{
    vem::forms::PictureFileDialog open(parent, QStringLiteral("Fotó állomány betöltése:"));
    open.setObjectName(QStringLiteral("OpenPictureDialog1"));
    open.setFileMode(QFileDialog::ExistingFile);
    open.setNameFilters({QStringLiteral("JPEG állományok (*.jpg)"), QStringLiteral("TIFF állományok (*.tif)"),
                         QStringLiteral("Bitmap állományok (*.bmp)"),
                         QStringLiteral("Minden fotó állomány (*.bmp *.jpg *.tif)"),
                         QStringLiteral("Minden állomány (*.*)")});
    // An accepted dialog with no selected file returns empty, as a cancel does.
    if (vem::ui::showModal(&open) == QDialog::Accepted && !open.selectedFiles().isEmpty())
        return open.selectedFiles().front();
    return {};
}

void loadPictureFromFile(QWidget* parent, vem::forms::DbImage& image, const PictureFileChooser& chooser)
{
    // A set chooser replaces the open dialog entirely; an empty path returns before any load, so
    // the picture and the row stay untouched.
    const QString path = chooser ? chooser() : choosePictureFile(parent);
    if (path.isEmpty())
        return;
    // The file is read against the picture area's current size, so a larger picture comes back
    // scaled down to fit it.
    const vem::imaging::LoadedPicture loaded = vem::imaging::loadPictureFile(path, image.size());
    if (loaded.ignored) {
        // Chosen through "Minden állomány (*.*)": a word rather than a silent nothing.
        vem::ui::ShowMessageBox(QStringLiteral("Fotó"),
                                QStringLiteral("Ez az állomány nem tölthető be: csak BMP, JPG, JPEG, TIF és TIFF fotó "
                                               "tölthető be !"));
        return;
    }
    if (!loaded.error.isEmpty())
        throw std::runtime_error(loaded.error.toStdString()); // shown with its own text; the picture stays
    // A TIFF file that could not be read leaves the area empty.
    image.setPictureBytes(loaded.fotoBytes);
}

} // namespace vem::masterdata
