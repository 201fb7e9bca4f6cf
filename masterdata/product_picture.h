// The picture commands the product add and modify dialogs share: a picture file chosen and put
// into the picture area.
#pragma once

#include <QString>
#include <functional>

class QAction;
class QWidget;

namespace vem::forms {
class DbImage;
}

namespace vem::masterdata {

//! A product dialog's picture: the panel Panel3 carrying the picture menu, the picture area
//! DBImage1 on it, and the menu's items.
struct ProductPictureArea {
    QWidget* Panel3;
    vem::forms::DbImage* DBImage1;
    QAction* Betlts1;             //!< "Betöltés fájlból"; null without the commands
    QAction* Beolvassszkennerrl1; //!< "Beolvasás szkennerről"; null without the commands
    QAction* Igaztskzpre1;        //!< "Igazítás középre"
    QAction* Kitlts1;             //!< "Kitöltés"
    QAction* rls1;                //!< "Törlés"; null without the commands
};

//! Builds the picture area on `dialog` with its label "Fotó", at the product dialogs' place.
//! `withCommands`: the menu also loads, scans and deletes; otherwise it only sets the modes.
ProductPictureArea addProductPictureArea(QWidget* dialog, bool withCommands);

//! Where "Betöltés fájlból" gets its file name; empty: none chosen.
using PictureFileChooser = std::function<QString()>;

//! The open dialog of picture files over `parent` (OpenPictureDialog1, "Fotó állomány
//! betöltése:", JPEG files offered first); empty when none is chosen.
QString choosePictureFile(QWidget* parent);

//! "Betöltés fájlból": the file `chooser` gives (empty chooser: the open dialog) read into
//! `image`, scaled down when it does not fit. A bound image puts its row into edit state first.
//! No file changes nothing; a file of another extension changes nothing and says so under
//! "Fotó"; a TIFF that cannot be read empties the
//! picture; a BMP or JPEG that cannot be read throws its error text and keeps the picture.
void loadPictureFromFile(QWidget* parent, vem::forms::DbImage& image, const PictureFileChooser& chooser);

} // namespace vem::masterdata
