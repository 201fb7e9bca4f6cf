// TForm25: changing the stored products' data on the current row of the shared product table.
// However the dialog closes, the typed values are written and a changed row is posted, so no
// product lock outlives it.
#pragma once

#include "masterdata/product_record_dialog.h"
#include "masterdata/scanned_picture_receiver.h"

#include <functional>

namespace vem::masterdata {

class TForm25 : public ProductRecordDialog, public ScannedPictureReceiver {
    Q_OBJECT
public:
    explicit TForm25(QWidget* parent = nullptr);

    QPushButton* SpeedButton1; //!< "G": a new code
    QPushButton* SpeedButton2; //!< "M": the rename dialog
    QPushButton* SpeedButton3; //!< the master-data selector

    //! "T" is usable unless the master-data selector, which opens this dialog, is showing.
    void FormShow() override;
    //! Refresh reads the rows again; on an empty table no button acts.
    bool DBNavigator1BeforeAction(forms::DbNavigator::Action action);
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void Betlts1Click();
    void Beolvassszkennerrl1Click();
    //! The scanner's picture goes into the bound picture area, which puts the row into edit state.
    void receiveScannedPicture(const QByteArray& bmp) override;
    void rls1Click();

    //! Where "G" draws its numbers; empty: NewRandomCode's own generator.
    void setCodeDraw(std::function<qint64()> draw) { m_codeDraw = std::move(draw); }
    //! The file "Betöltés fájlból" loads; empty: the open dialog asks the user.
    void setPictureFileChooser(PictureFileChooser chooser) { m_chooseFile = std::move(chooser); }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    std::function<qint64()> m_codeDraw;
    PictureFileChooser m_chooseFile;
};

} // namespace vem::masterdata
