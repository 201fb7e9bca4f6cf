// What the scanner dialog hands its picture to: the product dialog that opened it.
#pragma once

#include <QByteArray>

namespace vem::masterdata {

class ScannedPictureReceiver {
public:
    //! Takes the BMP file image of the shown picture into the dialog's picture area.
    virtual void receiveScannedPicture(const QByteArray& bmp) = 0;

protected:
    ~ScannedPictureReceiver() = default;
};

} // namespace vem::masterdata
