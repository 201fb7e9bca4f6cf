// The data-aware controls of a product's columns.
#include "data/layout/product_controls.h"

#include "data/layout/product_layout.h"
#include "platform/forms/colors.h"
#include "platform/forms/db_check_box.h"
#include "platform/forms/db_edit.h"
#include "platform/forms/db_image.h"
#include "platform/forms/db_lookup_combo_box.h"
#include "platform/forms/db_memo.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/widget_builders.h"

#include <QFrame>
#include <QMenu>

namespace vem::data {

namespace {

// The kind decides which widget class addControl builds and which setter branch
// bindProductControls takes for it.
enum class Kind { Edit, Lookup, Check, Memo };

// The controls in tab order: the product's columns in the table's order.
struct Binding {
    const char* column;
    const char* control;
    Kind kind = Kind::Edit;
    // These are read only in the lookup branch of bindProductControls. They stay null for every
    // other kind.
    const char* listSource = nullptr; // Lookup: the list's data source and field
    const char* listField = nullptr;
};

// This order is both the build order and the tab order. Every column here needs an entry in
// product_layout's places, or productFieldPlace throws while the dialog is being built. The three
// group lookups TCSA, TCSB and TCSC share the list dsr_T_Termcs and its field TCS.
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
    // Compares the text with qstrcmp, because column is a plain char pointer and comparing the
    // pointers would depend on how literals are pooled.
    return qstrcmp(b.column, "MEGN") == 0 || qstrcmp(b.column, "AKTK") == 0;
}

// Geometry comes from the column's place. A check box has no separate label, so it is built
// directly with the place's text as its own caption. The null return after the switch is reached
// only by a kind outside the enum.
QWidget* addControl(QWidget* dialog, const Binding& b, bool readOnly)
{
    const ProductFieldPlace& place = productFieldPlace(b.column);
    const QString name = QString::fromLatin1(b.control);
    switch (b.kind) {
    case Kind::Edit: {
        auto* edit = vem::forms::place<forms::DbEdit>(dialog, name, place.control);
        edit->setReadOnly(readOnly);
        return edit;
    }
    case Kind::Lookup: {
        auto* list = vem::forms::place<forms::DbLookupComboBox>(dialog, name, place.control);
        list->setReadOnly(readOnly);
        return list;
    }
    case Kind::Check: {
        auto* box = new forms::DbCheckBox(QString::fromUtf8(place.labelText), dialog);
        box->setObjectName(name);
        box->setGeometry(place.control);
        box->setReadOnly(readOnly);
        return box;
    }
    case Kind::Memo: {
        auto* memo = vem::forms::place<forms::DbMemo>(dialog, name, place.control);
        // setTabChangesFocus makes Tab leave the memo rather than insert a tab, so the memo keeps
        // its slot in the tab chain.
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo->setReadOnly(readOnly);
        memo->setTabChangesFocus(true);
        return memo;
    }
    }
    return nullptr;
}

} // namespace

ProductControls addProductControls(QWidget* dialog, bool readOnly)
{
    ProductControls controls;
    QWidget* previous = nullptr;
    for (const Binding& b : bindings) {
        // The caller's flag is ORed with alwaysReadOnly, so MEGN and AKTK stay read-only even when
        // readOnly is false.
        QWidget* control = addControl(dialog, b, readOnly || alwaysReadOnly(b));
        addProductLabel(dialog, b.column);
        // The memo is left out so that Enter inside it is not turned into a move to the next
        // control.
        if (b.kind != Kind::Memo)
            vem::forms::focusNextOnEnter(control);
        // Each pair is chained as (previous, control), starting from the second control. This
        // builds the tab order in bindings order.
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
        controls.insert(QString::fromLatin1(b.column), control);
    }
    // Both MEGN and AKTK are in bindings, so these lookups return controls. Removing either
    // binding would make these lines dereference null.
    QWidget* name = controls.value(QStringLiteral("MEGN"));
    QPalette tinted = name->palette();
    tinted.setColor(QPalette::Base, vem::forms::tooltipBackground());
    name->setPalette(tinted);
    // Besides being read-only, the current stock takes no focus at all, so Tab passes over it.
    controls.value(QStringLiteral("AKTK"))->setFocusPolicy(Qt::NoFocus);
    return controls;
}

// The branch is chosen by the control's real class through qobject_cast. A column missing from
// controls gives a null pointer, which qobject_cast also turns into null, so it is skipped without
// binding.
void bindProductControls(const ProductControls& controls, vem::db::DataSource* products, const ListSourceOf& listSource)
{
    for (const Binding& b : bindings) {
        QWidget* control = controls.value(QString::fromLatin1(b.column));
        const QString field = QString::fromLatin1(b.column);
        if (auto* edit = qobject_cast<forms::DbEdit*>(control)) {
            edit->setDataSource(products);
            edit->setFieldName(field);
        } else if (auto* list = qobject_cast<forms::DbLookupComboBox*>(control)) {
            // The list source is found by name through the caller's function, for example
            // "dsr_T_Termcs" for all three groups. The key and list fields are set to the same
            // column name.
            list->setListSource(listSource(QString::fromLatin1(b.listSource)));
            list->setKeyField(QString::fromLatin1(b.listField));
            list->setListField(QString::fromLatin1(b.listField));
            list->setDataSource(products);
            list->setFieldName(field);
        } else if (auto* box = qobject_cast<forms::DbCheckBox*>(control)) {
            box->setDataSource(products);
            box->setFieldName(field);
        } else if (auto* memo = qobject_cast<forms::DbMemo*>(control)) {
            memo->setDataSource(products);
            memo->setFieldName(field);
        }
    }
}

// The panel sits at the FOTO place, (140, 478) and 365 by 165. The image is 361 by 161 at (2, 2),
// which is the panel less 2 pixels on every side, so it fills the area inside the sunken border.
ProductPicture addProductPicture(QWidget* dialog)
{
    addProductLabel(dialog, "FOTO");
    auto* panel = new QFrame(dialog);
    panel->setObjectName(QStringLiteral("Panel3"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setGeometry(productPicturePanelRect());
    auto* image = new vem::forms::DbImage(panel);
    image->setObjectName(QStringLiteral("DBImage1"));
    image->setFrameShape(QFrame::NoFrame);
    image->setGeometry(2, 2, 361, 161);
    // The panel's border carries the picture's menu too.
    QMenu* menu = image->popupMenu();
    panel->setContextMenuPolicy(Qt::CustomContextMenu);
    // The lambda maps the panel-local click point to global coordinates, because QMenu::popup
    // takes a screen position. Using panel as the context object ties the connection to the
    // panel's lifetime.
    QObject::connect(panel, &QWidget::customContextMenuRequested, panel,
                     [panel, menu](const QPoint& at) { menu->popup(panel->mapToGlobal(at)); });
    return {panel, image};
}

} // namespace vem::data
