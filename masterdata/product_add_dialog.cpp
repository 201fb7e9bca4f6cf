// TForm24: adding a product.
#include "masterdata/product_add_dialog.h"

#include "platform/forms/widget_builders.h"

#include "data/layout/product_layout.h"
#include "data/module/data_module.h"
#include "data/module/record_store.h"
#include "masterdata/scanner_dialog.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/db_image.h"
#include "platform/forms/db_lookup_combo_box.h"
#include "platform/forms/db_memo.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/hints.h"
#include "platform/forms/mask_edit.h"
#include "platform/forms/row_count.h"
#include "platform/text/number_text.h"
#include "platform/ui/cursor_guard.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"
#include "platform/ui/modal.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>


namespace vem::masterdata {

using vem::data::NameStoreLock;
using vem::data::StoredValue;

namespace {

// One caption serves the name lock, the stored-name lookup, the code draw and each database error
// box of this dialog.
const QString lookupCaption = QStringLiteral("Termék adatok keresése:");
// Amount mask, used by MINKESZL, OKESZL and MINREND; inputsAccepted checks these fields with the
// comma allowed.
const QString amountMask = QStringLiteral("99999999,99;1;_");
// Whole-number mask for MAGASS, SZELESS and MELYSEG; their text is checked without a comma and
// stored through wholeValue.
const QString wholeMask = QStringLiteral("999999999;1;_");
// Weight mask for SULYN and SULYB, checked and stored like the amounts.
const QString weightMask = QStringLiteral("9999,99;1;_");
// Applied as Edit1's maximum length.
constexpr int nameLength = 30;  // MEGN
// Caps what can be typed into each group combo's line edit, so a typed group never runs past this
// length.
constexpr int groupLength = 15; // TCSA, TCSB, TCSC

// Only digits, and the decimal comma where `comma` allows it; an empty text passes.
bool numberText(const QString& text, bool comma)
{
    // Every character must pass, so one stray character refuses the whole text: "12,5" passes with
    // `comma` true and fails at the comma with it false. A text with no characters passes.
    for (const QChar c : text)
        if (!(c >= u'0' && c <= u'9') && !(comma && c == u','))
            return false;
    return true;
}

// An amount field's value: the bare comma of an untouched field is 0.
double amountValue(const vem::forms::MaskEdit* edit)
{
    // Trimmed first, so a field holding only blanks counts as empty.
    const QString text = edit->text().trimmed();
    if (text == u"," || text.isEmpty())
        return 0;
    // Text that parseDecimal cannot read is stored as 0 as well.
    return vem::text::parseDecimal(text).value_or(0);
}

// Empty gives 0, and toLongLong also yields 0 for text it cannot convert. For example, " 120 "
// trims to "120" and gives 120.
qint64 wholeValue(const vem::forms::MaskEdit* edit)
{
    const QString text = edit->text().trimmed();
    return text.isEmpty() ? 0 : text.toLongLong();
}

// Each builder gives its control an object name; the receipt helpers below depend on that kind of
// name when they look up Form30's controls.
QLabel* addLabel(QWidget* parent, const QString& name, const QString& text, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    return label;
}

QLineEdit* addEdit(QWidget* parent, const QString& name, int maxLength, const QRect& geometry)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    edit->setGeometry(geometry);
    return edit;
}

vem::forms::MaskEdit* addMaskEdit(QWidget* parent, const QString& name, const QString& mask, const QRect& geometry)
{
    auto* edit = new vem::forms::MaskEdit(mask, parent);
    edit->setObjectName(name);
    edit->setGeometry(geometry);
    return edit;
}

vem::forms::DbLookupComboBox* addLookup(QWidget* parent, const QString& name, const QRect& geometry)
{
    auto* box = new vem::forms::DbLookupComboBox(parent);
    box->setObjectName(name);
    box->setGeometry(geometry);
    return box;
}

// Editable so a group not yet in the list can be typed; NoInsert keeps typed text out of the list,
// and storeProduct reads it back through currentText.
QComboBox* addGroupBox(QWidget* parent, const QString& name, const QRect& geometry)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->lineEdit()->setMaxLength(groupLength);
    box->setGeometry(geometry);
    return box;
}

// Works on a copy of the palette and sets only the Base role, which is the background of the input
// area; other colours stay as they were.
void setTint(QWidget* control, const QColor& color)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, color);
    control->setPalette(palette);
}

// ---- the receipt dialog's controls, reached by name ----

QWidget* child(QWidget* root, const char* name)
{
    // findChild searches children recursively and returns null for an unknown name; every helper
    // below treats null as "skip this control".
    return root->findChild<QWidget*>(QString::fromLatin1(name));
}

void setChildText(QWidget* root, const char* name, const QString& text)
{
    QWidget* w = child(root, name);
    if (!w)
        return;
    // QPlainTextEdit has no "text" property, so a memo gets its content through setPlainText.
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
        memo->setPlainText(text);
    else
        w->setProperty("text", text); // the most derived setter: a mask edit places the text
}

void setChildEnabled(QWidget* root, const char* name, bool on)
{
    if (QWidget* w = child(root, name))
        w->setEnabled(on);
}

void setChildTint(QWidget* root, const char* name, const QColor& color)
{
    if (QWidget* w = child(root, name))
        setTint(w, color);
}

// Nothing opens when the registry has no form by that name, or when the form is not a QDialog.
void openModal(const QString& objectName)
{
    if (auto* dialog = qobject_cast<QDialog*>(vem::ui::formByName(objectName)))
        vem::ui::showModal(dialog);
}

} // namespace

// Three phases in order: the receipt's own start-up reset, then the product's values, then the
// picker disabled. Filling comes after the reset because the reset empties Edit6, Edit9, Edit7,
// Edit8 and Edit12.
void prepareReceiptForProduct(QWidget* receipt, const vem::db::Table& products, const QString& slot)
{
    // The picker reset as the receipt dialog starts it ...
    if (QWidget* radio = child(receipt, "RadioButton1"))
        radio->setProperty("checked", true);
    // Edit1 comes back enabled and tooltip-tinted, while Edit2 to Edit5 are emptied, disabled and
    // given the window colour.
    setChildText(receipt, "Edit1", QString());
    setChildTint(receipt, "Edit1", vem::forms::tooltipBackground());
    for (const char* name : {"Edit2", "Edit3", "Edit4", "Edit5"}) {
        setChildText(receipt, name, QString());
        setChildEnabled(receipt, name, false);
        setChildTint(receipt, name, vem::forms::windowColor());
    }
    for (const char* name : {"Edit6", "Edit9", "Edit7", "Edit8", "Edit12", "Edit10", "Edit11", "Edit13", "MaskEdit1", "MaskEdit2"})
        setChildText(receipt, name, QString());
    // MaskEdit3 is the only receipt field given text instead of emptied.
    setChildText(receipt, "MaskEdit3", QStringLiteral("          0,00"));
    for (const char* name : {"Edit14", "Edit15", "Edit16", "Memo1"})
        setChildText(receipt, name, QString());
    // DBGrid1 is enabled here to match the receipt's reset; the closing loop disables it again
    // together with the picker.
    setChildEnabled(receipt, "BitBtn4", true);
    setChildEnabled(receipt, "DBGrid1", true);

    // ... the product's fields from its row ...
    setChildText(receipt, "Edit6", products.asString(u"MEGN"));
    setChildText(receipt, "Edit9", products.asString(u"CIKKSZ"));
    setChildText(receipt, "Edit7", products.asString(u"GYART"));
    setChildText(receipt, "Edit8", products.asString(u"ME"));
    const QString s = slot.trimmed();
    QString stock;
    // Only a one-letter slot from A to J selects a stock column. For example, " C " trims to "C"
    // and shows KESZLC formatted; any other slot leaves Edit12 empty.
    if (s.size() == 1 && s.front() >= u'A' && s.front() <= u'J')
        stock = vem::text::formatNumber(products.asFloat(QStringLiteral("KESZL") + s));
    setChildText(receipt, "Edit12", stock);

    // ... and the picker closed: the product is given.
    for (const char* name : {"RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4", "RadioButton5", "Edit1",
                             "Edit2", "Edit3", "Edit4", "Edit5", "DBGrid1"})
        setChildEnabled(receipt, name, false);
}

// Builds every control with an object name, sets tab and Enter order, and connects the handlers.
// clearInputs and setPictureModes run last because they touch controls made here.
TForm24::TForm24(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("Form24"));
    setWindowTitle(QStringLiteral("Termék adatok felvétele:"));
    setFixedSize(790, 660);

    // The top bar.
    BitBtn2 = vem::forms::addButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Tárol"), QRect(8, 6, 96, 28),
                                    QStringLiteral("Megadott adatok tárolása !"));
    BitBtn3 = vem::forms::addButton(this, QStringLiteral("BitBtn3"), QStringLiteral("Elvet"), QRect(110, 6, 96, 28),
                                    QStringLiteral("Megadott adatok elvetése !"));
    SpeedButton2 = new QPushButton(QStringLiteral("T"), this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setGeometry(214, 6, 28, 28);
    SpeedButton2->setFocusPolicy(Qt::NoFocus);
    vem::forms::setHint(SpeedButton2, QStringLiteral("Törzsadat karbantartás|Törzsadatok karbantartása !"));
    Label1 = addLabel(this, QStringLiteral("Label1"), QStringLiteral("Tárolt rekordok száma"), QRect(260, 12, 150, 17));
    Label2 = addLabel(this, QStringLiteral("Label2"), QStringLiteral("0"), QRect(414, 12, 80, 17));
    BitBtn1 = new QPushButton(QStringLiteral("Befejezés"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(686, 6, 96, 28);

    // The product's columns at their places; the lists of groups are the dialog's own.
    auto edit = [this](const char* column, const char* name, int maxLength) {
        data::addProductLabel(this, column);
        return addEdit(this, QString::fromLatin1(name), maxLength, data::productFieldPlace(column).control);
    };
    auto mask = [this](const char* column, const char* name, const QString& editMask) {
        data::addProductLabel(this, column);
        return addMaskEdit(this, QString::fromLatin1(name), editMask, data::productFieldPlace(column).control);
    };
    auto lookup = [this](const char* column, const char* name) {
        data::addProductLabel(this, column);
        return addLookup(this, QString::fromLatin1(name), data::productFieldPlace(column).control);
    };
    auto groups = [this](const char* column, const char* name) {
        data::addProductLabel(this, column);
        return addGroupBox(this, QString::fromLatin1(name), data::productFieldPlace(column).control);
    };
    // A check box adds no separate label: the place's labelText becomes its own caption.
    auto check = [this](const char* column, const char* name) {
        auto* box = new QCheckBox(QString::fromUtf8(data::productFieldPlace(column).labelText), this);
        box->setObjectName(QString::fromLatin1(name));
        box->setGeometry(data::productFieldPlace(column).control);
        return box;
    };
    // Edit1 gets the same tooltip tint the receipt gives its name field.
    Edit1 = edit("MEGN", "Edit1", nameLength);
    setTint(Edit1, vem::forms::tooltipBackground());
    Edit2 = edit("AMEGN", "Edit2", 30);
    Edit3 = edit("NMEGN", "Edit3", 30);
    DBLookupComboBox1 = lookup("TIP", "DBLookupComboBox1");
    Edit4 = edit("CIKKSZ", "Edit4", 15);
    Edit5 = edit("KODSZ", "Edit5", 15);
    SpeedButton1 = new QPushButton(QStringLiteral("G"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(data::productCodeButtonRect());
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    Edit6 = edit("TKODSZ", "Edit6", 15);
    Edit7 = edit("SZSZ", "Edit7", 15);
    ComboBox1 = groups("TCSA", "ComboBox1");
    ComboBox2 = groups("TCSB", "ComboBox2");
    ComboBox3 = groups("TCSC", "ComboBox3");
    DBLookupComboBox5 = lookup("ARTIP", "DBLookupComboBox5");
    Edit8 = edit("ME", "Edit8", 5);
    MaskEdit1 = mask("MINKESZL", "MaskEdit1", amountMask);
    MaskEdit2 = mask("OKESZL", "MaskEdit2", amountMask);
    MaskEdit3 = mask("MINREND", "MaskEdit3", amountMask);
    // MaskEdit4 has an empty mask and is read-only without focus; clearInputs sets it to "0", and
    // storeProduct parses whatever it shows into AKTK.
    MaskEdit4 = mask("AKTK", "MaskEdit4", QString());
    MaskEdit4->setReadOnly(true);
    MaskEdit4->setFocusPolicy(Qt::NoFocus);
    MaskEdit5 = mask("MAGASS", "MaskEdit5", wholeMask);
    MaskEdit6 = mask("SZELESS", "MaskEdit6", wholeMask);
    MaskEdit7 = mask("MELYSEG", "MaskEdit7", wholeMask);
    MaskEdit8 = mask("SULYN", "MaskEdit8", weightMask);
    MaskEdit9 = mask("SULYB", "MaskEdit9", weightMask);
    Edit9 = edit("SZIN", "Edit9", 10);
    CheckBox1 = check("AKTIV", "CheckBox1");
    CheckBox2 = check("UJ", "CheckBox2");
    Edit10 = edit("GARANC", "Edit10", 2);
    DBLookupComboBox6 = lookup("GYART", "DBLookupComboBox6");
    Edit11 = edit("TWEB", "Edit11", 40);
    Edit12 = edit("EA", "Edit12", 20);
    Edit13 = edit("EB", "Edit13", 20);
    Edit14 = edit("EC", "Edit14", 20);
    Edit15 = edit("ED", "Edit15", 20);
    data::addProductLabel(this, "MEGJ");
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(data::productFieldPlace("MEGJ").control);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setTabChangesFocus(true);

    // The picture area's widgets and menu actions are copied into members, so the handlers and
    // clearInputs can reach them.
    const ProductPictureArea picture = addProductPictureArea(this, true);
    Panel3 = picture.Panel3;
    DBImage1 = picture.DBImage1;
    Betlts1 = picture.Betlts1;
    Beolvassszkennerrl1 = picture.Beolvassszkennerrl1;
    Igaztskzpre1 = picture.Igaztskzpre1;
    Kitlts1 = picture.Kitlts1;
    rls1 = picture.rls1;

    // Tab order: the columns' order, the picture and the group lists last.
    const QList<QWidget*> order = {Edit1,     Edit2,     Edit3,     DBLookupComboBox1, Edit4,     Edit5,     Edit6,
                                   Edit7,     DBLookupComboBox5, Edit8, MaskEdit1, MaskEdit2, MaskEdit3, MaskEdit5,
                                   MaskEdit6, MaskEdit7, MaskEdit8, MaskEdit9, Edit9,     CheckBox1, CheckBox2,
                                   Edit10,    DBLookupComboBox6, Edit11, Edit12,  Edit13,    Edit14,    Edit15,
                                   Memo1,     BitBtn2,   BitBtn3,   BitBtn1,   DBImage1,  ComboBox1, ComboBox2,
                                   ComboBox3};
    // Chains each widget to the next, from Edit1 through ComboBox3. MaskEdit4 is left out because
    // it takes no focus.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    // Enter moves on only from these controls; Memo1, the group combos and the buttons are not in
    // the list.
    vem::forms::focusNextOnEnter({Edit1,     Edit2,     Edit3,     Edit4,     Edit5,     Edit6,     Edit7,     Edit8,
                                  Edit9,     Edit10,    Edit11,    Edit12,    Edit13,    Edit14,    Edit15,
                                  DBLookupComboBox1, DBLookupComboBox5, DBLookupComboBox6, MaskEdit1, MaskEdit2,
                                  MaskEdit3, MaskEdit4, MaskEdit5, MaskEdit6, MaskEdit7, MaskEdit8, MaskEdit9,
                                  CheckBox1, CheckBox2});
    vem::forms::noAutoDefaultButtons(this);

    // Button handlers are guarded with their own button, while the picture actions use the dialog
    // itself.
    connect(BitBtn2, &QPushButton::clicked, this, vem::ui::guard(BitBtn2, [this] { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, vem::ui::guard(BitBtn3, [this] { BitBtn3Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, vem::ui::guard(BitBtn1, [this] { BitBtn1Click(); }));
    connect(SpeedButton1, &QPushButton::clicked, this, vem::ui::guard(SpeedButton1, [this] { SpeedButton1Click(); }));
    connect(SpeedButton2, &QPushButton::clicked, this, vem::ui::guard(SpeedButton2, [this] { SpeedButton2Click(); }));
    connect(Betlts1, &QAction::triggered, this, vem::ui::guard(this, [this] { Betlts1Click(); }));
    connect(Beolvassszkennerrl1, &QAction::triggered, this, vem::ui::guard(this, [this] { Beolvassszkennerrl1Click(); }));
    connect(Igaztskzpre1, &QAction::triggered, this, vem::ui::guard(this, [this] { Igaztskzpre1Click(); }));
    connect(Kitlts1, &QAction::triggered, this, vem::ui::guard(this, [this] { Kitlts1Click(); }));
    connect(rls1, &QAction::triggered, this, vem::ui::guard(this, [this] { rls1Click(); }));

    clearInputs();
    setPictureModes(true, false);
}

// Without the data module nothing is bound: products() then throws, and the code paths that test
// m_groups or m_workstation quietly do nothing.
void TForm24::bind()
{
    auto* dm = vem::ui::form<vem::data::TDataModule2>();
    if (!dm)
        return;
    m_products = dm->tbl_T_Termek;
    m_groups = dm->tbl_T_Termcs;
    m_workstation = &dm->workstation();
    // Key and list field are the same column, so the text shown is the stored value; storeProduct
    // writes currentText directly.
    const struct {
        vem::forms::DbLookupComboBox* box;
        const char* source;
        const char* field;
    } lists[] = {{DBLookupComboBox1, "dsr_T_Termtip", "TIP"},
                 {DBLookupComboBox5, "dsr_T_Artip", "ARTIP"},
                 {DBLookupComboBox6, "dsr_T_Gyarto", "GYART"}};
    for (const auto& l : lists) {
        l.box->setListSource(dm->dataSource(QString::fromLatin1(l.source)));
        l.box->setKeyField(QString::fromLatin1(l.field));
        l.box->setListField(QString::fromLatin1(l.field));
    }
}

// Every path that touches the product table goes through here, so using the dialog before bind
// fails with UsageError instead of a null dereference.
vem::db::Table& TForm24::products() const
{
    if (!m_products)
        throw vem::db::UsageError(QStringLiteral("Form24: the product table is not bound"));
    return *m_products;
}

void TForm24::writeCount()
{
    // Label2 shows the product table's row count; it is called after each refresh, so the count
    // follows stores and discards.
    vem::forms::showRowCount(*Label2, &products());
}

// Each editable group combo also needs its edit text emptied, because setting the index to -1
// alone would keep typed text.
void TForm24::clearInputs()
{
    for (QLineEdit* edit : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11, Edit12,
                            Edit13, Edit14, Edit15})
        edit->clear();
    for (vem::forms::DbLookupComboBox* box : {DBLookupComboBox1, DBLookupComboBox5, DBLookupComboBox6})
        box->setCurrentIndex(-1);
    for (vem::forms::MaskEdit* edit : {MaskEdit1, MaskEdit2, MaskEdit3, MaskEdit5, MaskEdit6, MaskEdit7, MaskEdit8, MaskEdit9})
        edit->clear();
    MaskEdit4->setText(QStringLiteral("0"));
    CheckBox1->setChecked(false);
    CheckBox2->setChecked(false);
    DBImage1->clearPicture();
    Memo1->clear();
    for (QComboBox* box : {ComboBox1, ComboBox2, ComboBox3}) {
        box->setCurrentIndex(-1);
        box->setEditText(QString());
    }
}

// Fills all three group combos from the group table's TCS column, while keeping what the user has
// typed in each box.
void TForm24::fillGroupLists()
{
    // Read by position: the shared group table's cursor stays where it is.
    QStringList groups;
    if (m_groups) {
        const int column = m_groups->columnIndex(u"TCS").value_or(-1);
        const int count = m_groups->recordCount();
        // Positions run from 1 to count; a table with 3 rows gives positions 1, 2 and 3.
        for (int r = 1; r <= count; ++r)
            groups << m_groups->stringAt(r, column);
    }
    // With no groups, each list still gets one empty entry.
    if (groups.isEmpty())
        groups << QString();
    for (QComboBox* box : {ComboBox1, ComboBox2, ComboBox3}) {
        // The typed text is saved before clear() and put back afterwards, so refilling the list
        // does not lose a group the user has half entered.
        const QString typed = box->currentText();
        box->clear();
        box->addItems(groups);
        box->setCurrentIndex(-1);
        box->setEditText(typed);
    }
}

void TForm24::setPictureModes(bool centered, bool stretched)
{
    DBImage1->setCentered(centered);
    DBImage1->setStretched(stretched);
}

// fillGroupLists restores typed text, so the boxes are emptied again after it; this way a newly
// shown dialog starts with no group text.
void TForm24::FormShow()
{
    writeCount();
    clearInputs();
    setPictureModes(true, false);
    fillGroupLists();
    for (QComboBox* box : {ComboBox1, ComboBox2, ComboBox3})
        box->setEditText(QString());
    Edit1->setFocus();
}

// Discards the inputs without storing, then refreshes the table so the count includes rows stored
// elsewhere.
void TForm24::BitBtn3Click()
{
    vem::ui::CursorGuard wait(vem::ui::CursorShape::SqlWait);
    products().refresh();
    writeCount();
    clearInputs();
    setPictureModes(true, false);
}

void TForm24::BitBtn1Click()
{
    close();
}

// The wait cursor is scoped inside the try, so it is already restored when the error box appears;
// on a database error, Edit5 keeps its old text.
void TForm24::SpeedButton1Click()
{
    QString code;
    try {
        vem::ui::CursorGuard wait(vem::ui::CursorShape::SqlWait);
        // m_codeDraw may be empty; in that case NewRandomCode uses its own generator.
        code = NewRandomCode(products().connection(), lookupCaption, m_codeDraw);
    } catch (const vem::db::DbError&) {
        vem::ui::ShowDatabaseErrorBox(lookupCaption);
        return;
    }
    Edit5->setText(code);
}

// The group maintenance form can add groups. After it closes, the lists are refilled only when the
// count grew past the one remembered. For example, with m_groupCount at 0 and 5 rows, the lists
// refill and 5 is remembered; a later count of 4 refills nothing.
void TForm24::SpeedButton2Click()
{
    if (auto* selector = qobject_cast<QDialog*>(vem::ui::formByName(QStringLiteral("Form158"))))
        vem::ui::showModal(selector);
    if (!m_groups)
        return;
    const int count = m_groups->recordCount();
    if (count > m_groupCount) {
        fillGroupLists();
        m_groupCount = count;
    }
}

// The receiver is set before the modal opens, so the scan comes back through
// receiveScannedPicture. If Form900 is not a TForm900, it still opens, but with no receiver set.
void TForm24::Beolvassszkennerrl1Click()
{
    if (auto* scanner = qobject_cast<TForm900*>(vem::ui::formByName(QStringLiteral("Form900"))))
        scanner->setReceiver(this);
    if (auto* scanner = qobject_cast<QDialog*>(vem::ui::formByName(QStringLiteral("Form900"))))
        vem::ui::showModal(scanner);
}

void TForm24::receiveScannedPicture(const QByteArray& bmp)
{
    // Only the picture area changes; nothing reaches the table until storeProduct reads
    // pictureBytes.
    DBImage1->setPictureBytes(bmp);
}

void TForm24::Betlts1Click()
{
    // When m_chooseFile is empty, the open dialog asks the user for the file.
    loadPictureFromFile(this, *DBImage1, m_chooseFile);
}

void TForm24::Igaztskzpre1Click()
{
    // The action ticks itself; the picture area follows its tick.
    DBImage1->update();
}

// Repaints the same way as Igaztskzpre1Click: the action's own tick is what the picture area
// follows.
void TForm24::Kitlts1Click()
{
    DBImage1->update();
}

// With the picture cleared, storeProduct writes no FOTO.
void TForm24::rls1Click()
{
    DBImage1->clearPicture();
}

// The checks run in order: empty name, name lock, stored-name lookup, then number fields. The
// empty-name check runs before the lock is taken, so it needs no release.
bool TForm24::inputsAccepted(NameStoreLock& lock)
{
    const QString name = Edit1->text().trimmed();
    if (name.isEmpty()) {
        vem::ui::ShowWarningBox(QStringLiteral("Termék nevének megadása kötelező !!!"), Edit1);
        return false;
    }
    // Every stored name counts, trimmed as bookings store it.
    bool taken = false;
    try {
        // When take returns false, the check ends with false and goes no further.
        if (!lock.take(lookupCaption))
            return false;
        vem::ui::CursorGuard wait(vem::ui::CursorShape::SqlWait);
        // Only the lookup runs under the wait cursor, so the cursor is restored before any message
        // box appears.
        taken = lock.stored(name, lookupCaption).has_value();
    } catch (const vem::db::DbError&) {
        // Not knowing whether the name is free stops the store.
        lock.release();
        vem::ui::ShowDatabaseErrorBox(lookupCaption);
        return false;
    }
    // A duplicate name gives up the lock before the message, so other workstations are not kept
    // waiting while it is open.
    if (taken) {
        lock.release();
        vem::ui::ShowErrorBox(QStringLiteral("Már szerepel ilyen nevű termék az adatbázisban !!!"), Edit1);
        return false;
    }
    // The comma flag separates amounts and weights from dimensions; "12,5" in MaskEdit5 is refused
    // at the comma. The first field that fails, in this order, is the one reported and focused.
    const struct {
        vem::forms::MaskEdit* edit;
        bool comma;
        const char* message;
    } numbers[] = {
        {MaskEdit1, true, "Hibás a minimum készlet adat !!!"}, {MaskEdit2, true, "Hibás az optimális készlet adat !!!"},
        {MaskEdit3, true, "Hibás a minimum rendelés adat !!!"}, {MaskEdit8, true, "Hibás a nettó súly adat !!!"},
        {MaskEdit9, true, "Hibás a bruttó súly adat !!!"},      {MaskEdit5, false, "Hibás a magasság adat !!!"},
        {MaskEdit6, false, "Hibás a szélesség adat !!!"},       {MaskEdit7, false, "Hibás a mélység adat !!!"},
    };
    for (const auto& n : numbers)
        if (!numberText(n.edit->text().trimmed(), n.comma)) {
            lock.release();
            vem::ui::ShowErrorBox(QString::fromUtf8(n.message), n.edit);
            return false;
        }
    return true;
}

// The table is refreshed before append, so the new row is added to current data; it is refreshed
// again after the post so the count and the current row include it.
void TForm24::storeProduct()
{
    vem::db::Table& t = products();
    vem::ui::CursorGuard wait(vem::ui::CursorShape::SqlWait);
    t.refresh();
    t.append();
    // Any failure between append and post cancels the half-made row while it is still being
    // inserted, then rethrows to the caller.
    try {
        t.setValue(u"MEGN", Edit1->text().trimmed());
        t.setValue(u"AMEGN", Edit2->text().trimmed());
        t.setValue(u"NMEGN", Edit3->text().trimmed());
        t.setValue(u"TIP", DBLookupComboBox1->currentText());
        t.setValue(u"ARTIP", DBLookupComboBox5->currentText());
        t.setValue(u"GYART", DBLookupComboBox6->currentText());
        t.setValue(u"CIKKSZ", Edit4->text());
        t.setValue(u"KODSZ", Edit5->text());
        t.setValue(u"TKODSZ", Edit6->text());
        t.setValue(u"SZSZ", Edit7->text());
        t.setValue(u"ME", Edit8->text());
        t.setValue(u"TCSA", ComboBox1->currentText());
        t.setValue(u"TCSB", ComboBox2->currentText());
        t.setValue(u"TCSC", ComboBox3->currentText());
        t.setValue(u"MINKESZL", amountValue(MaskEdit1));
        t.setValue(u"OKESZL", amountValue(MaskEdit2));
        t.setValue(u"MINREND", amountValue(MaskEdit3));
        t.setValue(u"SULYN", amountValue(MaskEdit8));
        t.setValue(u"SULYB", amountValue(MaskEdit9));
        t.setValue(u"AKTK", vem::text::parseDecimal(MaskEdit4->text().trimmed()).value_or(0));
        t.setValue(u"MAGASS", wholeValue(MaskEdit5));
        t.setValue(u"SZELESS", wholeValue(MaskEdit6));
        t.setValue(u"MELYSEG", wholeValue(MaskEdit7));
        // KERT is always stored as 0 by this dialog.
        t.setValue(u"KERT", 0);
        t.setValue(u"SZIN", Edit9->text());
        t.setValue(u"GARANC", Edit10->text());
        t.setValue(u"TWEB", Edit11->text());
        t.setValue(u"AKTIV", CheckBox1->isChecked());
        t.setValue(u"UJ", CheckBox2->isChecked());
        t.setValue(u"EA", Edit12->text());
        t.setValue(u"EB", Edit13->text());
        t.setValue(u"EC", Edit14->text());
        t.setValue(u"ED", Edit15->text());
        t.setValue(u"MEGJ", vem::forms::memoLinesText(*Memo1));
        const QByteArray picture = DBImage1->pictureBytes();
        // The picture is stored only when there are bytes and they form a non-null picture;
        // otherwise FOTO is not set.
        if (!picture.isEmpty() && !DBImage1->picture().isNull())
            t.setBlob(u"FOTO", picture);
        // Ten stock columns, KESZLA to KESZLJ, each start at 0; these are the same slots
        // prepareReceiptForProduct reads.
        for (const QChar slot : QStringLiteral("ABCDEFGHIJ"))
            t.setValue(QStringLiteral("KESZL") + slot, 0);
        continueItemNumbers(t, Edit1->text().trimmed());
        t.post();
    } catch (...) {
        if (t.state() == vem::db::TableState::Insert)
            t.cancel();
        throw;
    }
    t.refresh();
    writeCount();
}

// The lock is created here and passed to inputsAccepted, which leaves it held only when every
// check passes.
void TForm24::BitBtn2Click()
{
    // The name's test and the post under one lock: no other workstation stores it in between.
    NameStoreLock lock(products().connection(), StoredValue::ProductName);
    if (!inputsAccepted(lock))
        return;
    // The name is captured before clearInputs empties Edit1, because the receipt needs it to find
    // the new row.
    const QString stored = Edit1->text().trimmed();
    storeProduct();
    // The lock is released after the store and before the question, so it is not held while the
    // user answers or during the receipt.
    lock.release();
    // Cleared for the next product; the group lists and the picture's modes stay.
    clearInputs();
    Edit1->setFocus();
    if (!vem::ui::AskYesNoBox(QStringLiteral("Kíván most bevételezni a termékből ?")))
        return;
    immediateReceipt(stored);
}

// Does nothing without a bound workstation. The warehouse is checked a second time after Form28,
// because the user may close it without choosing.
void TForm24::immediateReceipt(const QString& storedName)
{
    if (!m_workstation)
        return;
    vem::data::Workstation& ws = *m_workstation;
    // The current warehouse, confirmed or chosen.
    if (!ws.warehouseChosen() || !vem::ui::AskYesNoBox(QStringLiteral("Megfelel a következő vemsor: ") + ws.v_rnev()))
        openModal(QStringLiteral("Form28"));
    if (!ws.warehouseChosen()) {
        vem::ui::ShowWarningBox(QStringLiteral("Nincs kiválasztva a használni kívánt vemsor !!!"));
        return;
    }

    // The new product's row: the current one after the store, unless a filter on the shared
    // table hides it; then the filter is set aside until the receipt is over.
    vem::db::Table& t = products();
    // The current view is saved when the table is empty or its current row is not the stored name.
    // For example, a filter that hides the new row leaves the current MEGN different, so the view
    // is kept and restored later.
    const std::optional<vem::db::TableView> hidden =
        !t.isEmpty() && t.asString(u"MEGN") == storedName ? std::nullopt : std::optional(t.view());
    // Every return from here on runs the destructor, so an abandoned receipt also ends the held
    // edit and gets its view back. `view` refers to `hidden`, which is declared earlier and
    // therefore outlives viewBack.
    struct ViewBack {
        vem::db::Table& t;
        const std::optional<vem::db::TableView>& view;
        ~ViewBack()
        {
            // A receipt dialog that left the row held lets go of its lock here.
            if (t.state() == vem::db::TableState::Edit)
                vem::ui::runGuarded(nullptr, [this] { t.cancel(); });
            if (view)
                vem::ui::runGuarded(nullptr, [this] { t.setView(*view); });
        }
    } viewBack{t, hidden};
    if (hidden)
        t.setFiltered(false);
    auto* receipt = qobject_cast<QDialog*>(vem::ui::formByName(QStringLiteral("Form30")));
    if (!receipt)
        return;
    // The receipt dialog's name search is chosen before the row is held: choosing it orders the
    // shared table, which would end the held edit and move to another product.
    if (QWidget* radio = child(receipt, "RadioButton1"))
        radio->setProperty("checked", true);
    // A name not found ends the receipt before anything is held; the destructor still restores the
    // view.
    if (!t.locate(u"MEGN", storedName))
        return;

    try {
        t.edit(); // HeldProductRow: the row lock on the server while the receipt runs
    } catch (const vem::ui::SilentAbort&) {
        return;
    }
    // An edit that did not leave the table in Edit state shows no receipt.
    if (t.state() != vem::db::TableState::Edit)
        return;

    prepareReceiptForProduct(receipt, t, ws.v_rkod());
    // receiptRoad is declared after viewBack, so it is destroyed first: v_tf is false again before
    // the held edit is cancelled.
    struct ReceiptFlag {
        bool& flag;
        explicit ReceiptFlag(bool& f) : flag(f) { flag = true; }
        ~ReceiptFlag() { flag = false; }
    } receiptRoad(ws.v_tf);
    vem::ui::showModal(receipt);
}

} // namespace vem::masterdata
