// Where the product dialogs place a product's columns.
#include "data/layout/product_layout.h"

#include "platform/forms/widget_builders.h"

#include <QLabel>
#include <cstring>
#include <stdexcept>

namespace vem::data {

namespace {

// Two columns of rows: labels at lx and rlx, controls at cx and rcx.
constexpr int lx = 8, lw = 128, cx = 140, top = 46, step = 24, h = 21;
// Left controls are at most 240 wide and so end by x 380. The right labels start at 400, which
// keeps the two columns apart.
constexpr int rlx = 400, rlw = 110, rcx = 512;

// Rows step 24 down from 46. A label sits 2 pixels lower and is 17 high, inside the 21-high
// control's band. Row 3 gives the label (8, 120, 128, 17) and the control (140, 118, w, 21).
constexpr QRect leftLabel(int row) { return QRect(lx, top + row * step + 2, lw, 17); }
constexpr QRect leftControl(int row, int width) { return QRect(cx, top + row * step, width, h); }
constexpr QRect rightLabel(int row) { return QRect(rlx, top + row * step + 2, rlw, 17); }
constexpr QRect rightControl(int row, int width) { return QRect(rcx, top + row * step, width, h); }

// The left column uses rows 0 to 16, then 18 for the photo; the right column uses rows 0 to 14.
// The two check boxes share right row 6 with no label, at x 512 and 642. The memo starts at y 382
// and is 3*24+21 = 93 high, so it ends at 475, just above the photo at 478.
const ProductFieldPlace places[] = {
    {"MEGN", "Label3", "Megnevezés", leftLabel(0), leftControl(0, 240)},
    {"AMEGN", "Label4", "Angol megnevezés", leftLabel(1), leftControl(1, 240)},
    {"NMEGN", "Label5", "Német megnevezés", leftLabel(2), leftControl(2, 240)},
    {"TIP", "Label6", "Típus", leftLabel(3), leftControl(3, 240)},
    {"CIKKSZ", "Label7", "Cikkszám", leftLabel(4), leftControl(4, 140)},
    {"KODSZ", "Label8", "Kódszám", leftLabel(5), leftControl(5, 140)},
    {"TKODSZ", "Label9", "Termékkód", leftLabel(6), leftControl(6, 140)},
    {"SZSZ", "Label10", "Szériaszám", leftLabel(7), leftControl(7, 140)},
    {"TCSA", "Label11", "Termékcsoport - A", leftLabel(8), leftControl(8, 160)},
    {"TCSB", "Label12", "Termékcsoport - B", leftLabel(9), leftControl(9, 160)},
    {"TCSC", "Label13", "Termékcsoport - C", leftLabel(10), leftControl(10, 160)},
    {"ARTIP", "Label14", "Ártípus", leftLabel(11), leftControl(11, 160)},
    {"ME", "Label15", "Mennyiség egység", leftLabel(12), leftControl(12, 50)},
    {"MINKESZL", "Label16", "Min. készlet", leftLabel(13), leftControl(13, 90)},
    {"OKESZL", "Label17", "Opt. készlet", leftLabel(14), leftControl(14, 90)},
    {"MINREND", "Label18", "Min. rendelés", leftLabel(15), leftControl(15, 90)},
    {"AKTK", "Label19", "Akt. készlet", leftLabel(16), leftControl(16, 90)},
    {"MAGASS", "Label20", "Magasság", rightLabel(0), rightControl(0, 100)},
    {"SZELESS", "Label21", "Szélesség", rightLabel(1), rightControl(1, 100)},
    {"MELYSEG", "Label22", "Mélység", rightLabel(2), rightControl(2, 100)},
    {"SULYN", "Label23", "Nettó súly", rightLabel(3), rightControl(3, 100)},
    {"SULYB", "Label24", "Bruttó súly", rightLabel(4), rightControl(4, 100)},
    {"SZIN", "Label25", "Szín", rightLabel(5), rightControl(5, 100)},
    {"AKTIV", nullptr, "Aktív termék", {}, QRect(rcx, top + 6 * step, 120, h)},
    {"UJ", nullptr, "Új termék", {}, QRect(rcx + 130, top + 6 * step, 120, h)},
    {"GARANC", "Label26", "Garancia", rightLabel(7), rightControl(7, 40)},
    {"GYART", "Label27", "Gyártó", rightLabel(8), rightControl(8, 180)},
    {"TWEB", "Label28", "Termék webcím", rightLabel(9), rightControl(9, 268)},
    {"EA", "Label29", "Egyéb - A", rightLabel(10), rightControl(10, 180)},
    {"EB", "Label30", "Egyéb - B", rightLabel(11), rightControl(11, 180)},
    {"EC", "Label31", "Egyéb - C", rightLabel(12), rightControl(12, 180)},
    {"ED", "Label32", "Egyéb - D", rightLabel(13), rightControl(13, 180)},
    {"MEGJ", "Label33", "Leírás", rightLabel(14), QRect(rcx, top + 14 * step, 268, 3 * step + h)},
    {"FOTO", "Label34", "Fotó", leftLabel(18), QRect(cx, top + 18 * step, 365, 165)},
};

} // namespace

const ProductFieldPlace& productFieldPlace(const char* column)
{
    // A linear strcmp scan over the table. The column must not be null, because strcmp is given it
    // unchecked.
    for (const ProductFieldPlace& p : places)
        if (std::strcmp(p.column, column) == 0)
            return p;
    // Reached for any column missing from the table, such as a new binding added without a place.
    throw std::logic_error(std::string("no place for product column ") + column);
}

QLabel* addProductLabel(QWidget* parent, const char* column)
{
    const ProductFieldPlace& p = productFieldPlace(column);
    // Only the check boxes AKTIV and UJ have no label name. For them the caller gets null.
    if (!p.labelName)
        return nullptr;
    // The label names are plain ASCII, while the captions carry Hungarian accents, hence Latin-1
    // for one and UTF-8 for the other.
    return vem::forms::addLabel(parent, QString::fromLatin1(p.labelName), QString::fromUtf8(p.labelText), p.label);
}

QRect productCodeButtonRect()
{
    // The KODSZ control spans x 140 to 280 at y 166 and is 21 high. The button starts at 284, 4
    // pixels to its right, at y 165 and 23 square, so it overhangs the edit by 1 pixel above and
    // below.
    return QRect(cx + 144, top + 5 * step - 1, 23, 23);
}

QRect productPicturePanelRect()
{
    // The panel reads the FOTO entry's control rectangle, so the picture's place is kept only in
    // the table.
    return productFieldPlace("FOTO").control;
}

} // namespace vem::data
