// TForm900: a product photo from a scanner, with one picture effect at a time, handed to the
// product dialog that opened it.
#pragma once

#include "platform/forms/art_image.h"
#include "platform/scanner/scanner.h"
#include "platform/ui/form_dialog.h"

#include <QHash>
#include <QImage>

#include <functional>

#include <memory>

class QCheckBox;
class QColorDialog;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QScrollBar;
class QTableWidget;
class QToolButton;
class QWidget;

namespace vem::masterdata {

class ScannedPictureReceiver;

//! Whether `text` is a whole number: an optional minus and digits, within 32 bits.
bool IsIntegerText(const QString& text);

//! The working copy of a scan: below 420 in both sides it stays; otherwise the longer side
//! becomes 161 and the other keeps the proportion (half to even, at least 1).
QImage MakeScanThumbnail(const QImage& scan);

//! The window shown while a scan runs: the device, the progress, "Mégse".
class ScanWindow : public QDialog {
    Q_OBJECT
public:
    explicit ScanWindow(QWidget* parent = nullptr);
    void begin(const QString& device);
    //! Percent, or -1 for a moving bar while the size is unknown.
    void setProgress(int percent);

    QLabel* DeviceLabel;
    QProgressBar* ProgressBar1;
    QPushButton* CancelButton; //!< "Mégse"
};

class TForm900 : public vem::ui::FormDialog {
    Q_OBJECT
public:
    explicit TForm900(QWidget* parent = nullptr);
    ~TForm900() override;

    //! The scanner used from the next opening (tests pass a stand-in); SANE's by default.
    void setScanner(std::unique_ptr<vem::scanner::Scanner> scanner);
    vem::scanner::Scanner* scanner() const { return m_scanner.get(); }
    //! Where "Tárol" hands the picture; the opener sets itself.
    void setReceiver(ScannedPictureReceiver* receiver) { m_receiver = receiver; }

    QWidget* Panel1;
    QLabel* Label1;
    QComboBox* ComboBox5;
    QPushButton* BitBtn1; //!< "Beolvas"
    QPushButton* BitBtn2; //!< "Tárol"
    QPushButton* BitBtn3; //!< "Új"
    QPushButton* BitBtn5; //!< "Elvet"
    QPushButton* BitBtn4; //!< "Befejezés"
    vem::forms::TArtImg* ArtImg1;
    QScrollArea* ScrollBox1;
    QGroupBox* Panel; //!< "Effektek"
    QColorDialog* ColorDialog1;
    QImage Imgscan;
    QImage tmpimg;
    QImage Image2;
    ScanWindow* ScanWindow1;

    QScrollBar *ScrollBar1, *ScrollBar2, *ScrollBar3, *ScrollBar4, *ScrollBar5, *ScrollBar6, *ScrollBar7,
        *ScrollBar8, *ScrollBar9, *ScrollBar10, *ScrollBar11, *ScrollBar12, *ScrollBar13, *ScrollBar14,
        *ScrollBar15, *ScrollBar16, *ScrollBar17, *ScrollBar18, *ScrollBar19, *ScrollBar20, *ScrollBar21,
        *ScrollBar22, *ScrollBar23, *ScrollBar24, *ScrollBar25, *ScrollBar26, *ScrollBar27, *ScrollBar28;
    QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5, *SpeedButton6,
        *SpeedButton7, *SpeedButton8, *SpeedButton9, *SpeedButton10, *SpeedButton11, *SpeedButton12,
        *SpeedButton13, *SpeedButton14;
    QTableWidget* StringGrid1;
    QLineEdit* Edit1;
    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *RadioButton4, *RadioButton5, *RadioButton6,
        *RadioButton7;
    QComboBox *ComboBox1, *ComboBox2, *ComboBox3, *ComboBox4;
    QCheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4, *CheckBox5;
    QPushButton *Panel6, *Panel7, *Panel8, *Panel9, *Panel10, *Panel11, *Panel12;

    void FormCreate();
    void FormShow() override;
    void BitBtn1Click();
    void Twain1PostScan(const vem::scanner::ScanOutcome& outcome);
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn5Click();
    void BitBtn4Click();
    void MakeScanThumbnail();
    void RestoreWorkImage();

    // The effect handlers, one per group.
    void AdjustRgbChange();
    void ContrastChange();
    void BrightnessChange();
    void SaturationChange();
    void PosterizeChange();
    void SolarizeChange();
    void CommonEffectClick(int button);
    void SpeedButton13Click();
    void SpeedButton14Click();
    void GaussianBlurChange();
    void SplitBlurChange();
    void EmbossKindClick();
    void EmbossChange();
    void MonoNoiseChange();
    void ColorNoiseChange();
    void MosaicChange();
    void MirrorClick();
    void SprayChange();
    void PencilChange();
    void MonoBrushChange();
    void AlphaGradientChange();
    void InterlacedChange();
    void FrameChange();
    void ColorPanelClick(QPushButton* panel);

protected:
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildUi();
    void connectHandlers();
    void resetEffectControls();
    void setReadyState(bool deviceReady);
    void setScannedState();
    //! Runs one effect on the working copy under the wait cursor and shows the bars' values.
    void applyEffect(std::initializer_list<QScrollBar*> bars, const std::function<void()>& effect);
    void deviceStarted(bool ok, const QStringList& devices);

    std::unique_ptr<vem::scanner::Scanner> m_scanner;
    ScannedPictureReceiver* m_receiver = nullptr;
    bool m_deviceReady = false;
    bool m_scanning = false;
    int m_discardedScans = 0;
    QHash<QScrollBar*, QLabel*> m_valueLabels;
};

} // namespace vem::masterdata
