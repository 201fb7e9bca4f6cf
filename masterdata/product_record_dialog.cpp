// The stored product in data-aware controls.
#include "masterdata/product_record_dialog.h"

#include "data/module/data_module.h"
#include "masterdata/navigator_hints.h"
#include "data/layout/product_layout.h"
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/db_check_box.h"
#include "platform/forms/db_edit.h"
#include "platform/forms/db_image.h"
#include "platform/forms/db_lookup_combo_box.h"
#include "platform/forms/db_memo.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/widget_builders.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <stdexcept>

namespace vem::masterdata {

namespace {

enum class Kind { Edit, Lookup, Check, Memo };

// The controls in tab order: the product's columns in the table's order.
struct Binding {
    const char* column;
    const char* control;
    Kind kind = Kind::Edit;
    const char* listSource = nullptr; // Lookup: the list's data source and field
    const char* listField = nullptr;
};

const Binding bindings[] = {
    {"MEGN", "DBEdit1"},
    {"AMEGN", "DBEdit2"},
    {"NMEGN", "DBEdit3"},
    {"TIP", "DBLookupComboBox1", Kind::Lookup, "dsr_T_Termtip", "TIP"},
    {"CIKKSZ", "DBEdit4"},
    {"KODSZ", "DBEdit5"},
    {"TKODSZ", "DBEdit6"},
    {"SZSZ", "DBEdit7"},
    {"TCSA", "DBLookupComboBox2", Kind::Lookup, "dsr_T_Termcs", "TCS"},
    {"TCSB", "DBLookupComboBox3", Kind::Lookup, "dsr_T_Termcs", "TCS"},
    {"TCSC", "DBLookupComboBox4", Kind::Lookup, "dsr_T_Termcs", "TCS"},
    {"ARTIP", "DBLookupComboBox5", Kind::Lookup, "dsr_T_Artip", "ARTIP"},
    {"ME", "DBEdit8"},
    {"MINKESZL", "DBEdit9"},
    {"OKESZL", "DBEdit10"},
    {"MINREND", "DBEdit11"},
    {"AKTK", "DBEdit12"},
    {"MAGASS", "DBEdit13"},
    {"SZELESS", "DBEdit14"},
    {"MELYSEG", "DBEdit15"},
    {"SULYN", "DBEdit16"},
    {"SULYB", "DBEdit17"},
    {"SZIN", "DBEdit18"},
    {"AKTIV", "DBCheckBox1", Kind::Check},
    {"UJ", "DBCheckBox2", Kind::Check},
    {"GARANC", "DBEdit19"},
    {"GYART", "DBLookupComboBox6", Kind::Lookup, "dsr_T_Gyarto", "GYART"},
    {"TWEB", "DBEdit20"},
    {"EA", "DBEdit21"},
    {"EB", "DBEdit22"},
    {"EC", "DBEdit23"},
    {"ED", "DBEdit24"},
    {"MEGJ", "DBMemo1", Kind::Memo},
};

// Changed only through the rename dialog, and the stock only by bookings.
bool alwaysReadOnly(const Binding& b)
{
    return qstrcmp(b.column, "MEGN") == 0 || qstrcmp(b.column, "AKTK") == 0;
}

} // namespace

ProductRecordDialog::ProductRecordDialog(const ProductRecordParams& params, QWidget* parent)
    : FormDialog(parent), m_params(params)
{
    setObjectName(params.objectName);
    setWindowTitle(params.caption);
    setFixedSize(data::productDialogSize);

    // The top bar: the navigator at the left, the count, and "Befejezés" at the right.
    DBNavigator1 = vem::forms::place<forms::DbNavigator>(this, QStringLiteral("DBNavigator1"),
                                                         QRect(8, 8, 25 * int(params.buttons.size()), 25));
    DBNavigator1->setVisibleButtons(params.buttons);
    setNavigatorHints(*DBNavigator1);
    Label1 = vem::forms::addLabel(this, QStringLiteral("Label1"), QStringLiteral("Tárolt rekordok száma"), QRect(260, 12, 150, 17));
    Label2 = vem::forms::addLabel(this, QStringLiteral("Label2"), QStringLiteral("0"), QRect(414, 12, 80, 17));
    BitBtn1 = vem::forms::addButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Befejezés"), QRect(686, 6, 96, 28));
    connect(BitBtn1, &QPushButton::clicked, this, vem::ui::guard(BitBtn1, [this] { BitBtn1Click(); }));

    buildControls();

    const ProductPictureArea picture = addProductPictureArea(this, params.pictureCommands);
    Panel3 = picture.Panel3;
    DBImage1 = picture.DBImage1;
    DBImage1->setReadOnly(params.readOnly);
    Betlts1 = picture.Betlts1;
    Beolvassszkennerrl1 = picture.Beolvassszkennerrl1;
    Igaztskzpre1 = picture.Igaztskzpre1;
    Kitlts1 = picture.Kitlts1;
    rls1 = picture.rls1;
    connect(Igaztskzpre1, &QAction::triggered, this, vem::ui::guard(this, [this] { Igaztskzpre1Click(); }));
    connect(Kitlts1, &QAction::triggered, this, vem::ui::guard(this, [this] { Kitlts1Click(); }));

    setTabOrder(m_controls.value(QStringLiteral("MEGJ")), BitBtn1);
    setTabOrder(BitBtn1, DBImage1);
    vem::forms::noAutoDefaultButtons(this);
}

void ProductRecordDialog::buildControls()
{
    QWidget* previous = nullptr;
    for (const Binding& b : bindings) {
        const data::ProductFieldPlace& place = data::productFieldPlace(b.column);
        const QString name = QString::fromLatin1(b.control);
        const bool readOnly = m_params.readOnly || alwaysReadOnly(b);
        QWidget* control = nullptr;
        switch (b.kind) {
        case Kind::Edit: {
            auto* edit = vem::forms::place<forms::DbEdit>(this, name, place.control);
            edit->setReadOnly(readOnly);
            control = edit;
            break;
        }
        case Kind::Lookup: {
            auto* list = vem::forms::place<forms::DbLookupComboBox>(this, name, place.control);
            list->setReadOnly(readOnly);
            control = list;
            break;
        }
        case Kind::Check: {
            auto* box = new forms::DbCheckBox(QString::fromUtf8(place.labelText), this);
            box->setObjectName(name);
            box->setGeometry(place.control);
            box->setReadOnly(readOnly);
            control = box;
            break;
        }
        case Kind::Memo: {
            auto* memo = vem::forms::place<forms::DbMemo>(this, name, place.control);
            memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            memo->setReadOnly(readOnly);
            memo->setTabChangesFocus(true);
            control = memo;
            break;
        }
        }
        data::addProductLabel(this, b.column);
        if (b.kind != Kind::Memo)
            vem::forms::focusNextOnEnter(control);
        if (previous)
            setTabOrder(previous, control);
        previous = control;
        m_controls.insert(QString::fromLatin1(b.column), control);
    }
    QWidget* name = m_controls.value(QStringLiteral("MEGN"));
    QPalette tinted = name->palette();
    tinted.setColor(QPalette::Base, vem::forms::tooltipBackground());
    name->setPalette(tinted);
    m_controls.value(QStringLiteral("AKTK"))->setFocusPolicy(Qt::NoFocus);
}

void ProductRecordDialog::bind()
{
    auto* module = vem::ui::form<vem::data::TDataModule2>();
    if (!module)
        throw std::logic_error("product dialogs are bound once the data module exists");
    m_products = module->tbl_T_Termek;
    m_source = module->dataSource(QStringLiteral("dsr_T_Termek"));
    if (!m_products || !m_source)
        throw std::logic_error("no product table for " + objectName().toStdString());
    DBNavigator1->setDataSource(m_source);
    for (const Binding& b : bindings) {
        QWidget* control = m_controls.value(QString::fromLatin1(b.column));
        const QString field = QString::fromLatin1(b.column);
        if (auto* edit = qobject_cast<forms::DbEdit*>(control)) {
            edit->setDataSource(m_source);
            edit->setFieldName(field);
        } else if (auto* list = qobject_cast<forms::DbLookupComboBox*>(control)) {
            list->setListSource(module->dataSource(QString::fromLatin1(b.listSource)));
            list->setKeyField(QString::fromLatin1(b.listField));
            list->setListField(QString::fromLatin1(b.listField));
            list->setDataSource(m_source);
            list->setFieldName(field);
        } else if (auto* box = qobject_cast<forms::DbCheckBox*>(control)) {
            box->setDataSource(m_source);
            box->setFieldName(field);
        } else if (auto* memo = qobject_cast<forms::DbMemo*>(control)) {
            memo->setDataSource(m_source);
            memo->setFieldName(field);
        }
    }
    DBImage1->setDataSource(m_source);
    DBImage1->setFieldName(QStringLiteral("FOTO"));
}

void ProductRecordDialog::writeCount()
{
    if (m_products)
        Label2->setText(QString::number(m_products->recordCount()));
}

void ProductRecordDialog::refuseEmptyTable()
{
    Label2->setText(QStringLiteral("0"));
    vem::ui::ShowWarningBox(QStringLiteral("Üres a termék adattábla !"));
}

void ProductRecordDialog::FormShow()
{
    writeCount();
}

void ProductRecordDialog::BitBtn1Click()
{
    close();
}

void ProductRecordDialog::Igaztskzpre1Click()
{
    // The action ticks itself; the picture area follows its tick.
    DBImage1->update();
}

void ProductRecordDialog::Kitlts1Click()
{
    DBImage1->update();
}

} // namespace vem::masterdata
