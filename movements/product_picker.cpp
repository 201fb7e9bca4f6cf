// The product picker shared by the entry dialogs.
#include "movements/product_picker.h"

#include "data/module/data_module.h"
#include "data/module/product_grid.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/column_search.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/disabled_controls.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/hints.h"
#include "platform/forms/widget_builders.h"
#include "platform/text/number_text.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/modal.h"

#include <QFont>
#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

namespace vem::movements {

using vem::forms::place;
using vem::forms::setTextColor;

namespace {

QString labelName(const QString& field)
{
    return field + QStringLiteral("Label");
}

// A read-only field of the chosen product with its label above it; placed by layProductFields().
QLineEdit* readOnlyField(QWidget* parent, const QString& name, const QString& label)
{
    vem::forms::addLabel(parent, labelName(name), label, QRect());
    auto* edit = place<QLineEdit>(parent, name, QRect());
    edit->setReadOnly(true);
    return edit;
}

} // namespace

ProductPicker::ProductPicker(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ProductPicker"));
    using vem::forms::addButton;
    using vem::forms::addLabel;

    // The top panel holds Tárol, Elvet, the filter, the movement count and Befejezés.
    auto* panel = place<QFrame>(this, QStringLiteral("Panel1"), QRect(0, 0, 785, 41));
    panel->setFrameShape(QFrame::StyledPanel);
    BitBtn2 = addButton(panel, QStringLiteral("BitBtn2"), QStringLiteral("Tárol"), QRect(8, 6, 96, 28),
                        QStringLiteral("Megadott adatok tárolása !"));
    BitBtn3 = addButton(panel, QStringLiteral("BitBtn3"), QStringLiteral("Elvet"), QRect(110, 6, 96, 28),
                        QStringLiteral("Megadott adatok elvetése !"));
    SpeedButton1 = addButton(panel, QStringLiteral("SpeedButton1"), QStringLiteral("Sz"), QRect(214, 6, 28, 28),
                             QStringLiteral("Termék adatok szűrése|Termék adatok körének szűrése !"));
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    Label1 = addLabel(panel, QStringLiteral("Label1"), QStringLiteral("Vemsorban lévő termékek mozgási tételeinek száma"),
                      QRect(250, 3, 420, 17));
    Label1->setAlignment(Qt::AlignCenter);
    setTextColor(Label1, vem::forms::navy());
    Label2 = addLabel(panel, QStringLiteral("Label2"), QStringLiteral("0"), QRect(250, 21, 420, 17));
    Label2->setAlignment(Qt::AlignCenter);
    setTextColor(Label2, Qt::blue);
    BitBtn1 = addButton(panel, QStringLiteral("BitBtn1"), QStringLiteral("Befejezés"), QRect(682, 6, 96, 28),
                        QStringLiteral("Befejezés !"));

    // The search: one radio button and one edit per column.
    const char* captions[] = {"Megnevezés", "Cikkszám", "Kódszám", "Termék kód", "Széria szám"};
    const int lengths[] = {30, 15, 15, 15, 15};
    QRadioButton** radios[] = {&RadioButton1, &RadioButton2, &RadioButton3, &RadioButton4, &RadioButton5};
    QLineEdit** edits[] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5};
    const int xs[] = {8, 228, 372, 516, 660}, ws[] = {212, 136, 136, 136, 118};
    for (int i = 0; i < 5; ++i) {
        *radios[i] = place<QRadioButton>(this, QStringLiteral("RadioButton%1").arg(i + 1), QRect(xs[i], 46, ws[i], 18));
        (*radios[i])->setText(QString::fromUtf8(captions[i]));
        *edits[i] = place<QLineEdit>(this, QStringLiteral("Edit%1").arg(i + 1), QRect(xs[i], 66, ws[i], 21));
        (*edits[i])->setMaxLength(lengths[i]);
    }

    DBGrid1 = place<vem::forms::DbGrid>(this, QStringLiteral("DBGrid1"), QRect(8, 92, 730, 150));
    DBGrid1->setReadOnly(true);
    DBGrid1->setFocusPolicy(Qt::ClickFocus); // not a tab stop; clicked, the arrow keys move through it
    DBGrid1->setColumns(vem::data::productGridColumns());
    vem::forms::setHint(DBGrid1, QStringLiteral("Dupla klikk: Termék adatok részletes áttekintése|Dupla klikk: Termék "
                                                "adatok részletes áttekintése !"));
    BitBtn4 = addButton(this, QStringLiteral("BitBtn4"), QString(), QRect(744, 150, 34, 34),
                        QStringLiteral("Termék kiválasztása a bevételezéshez !"));
    BitBtn4->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));

    // The chosen product.
    Edit6 = readOnlyField(this, QStringLiteral("Edit6"), QStringLiteral("Termék név"));
    Edit9 = readOnlyField(this, QStringLiteral("Edit9"), QStringLiteral("Cikkszám"));
    Edit7 = readOnlyField(this, QStringLiteral("Edit7"), QStringLiteral("Gyártó"));
    Edit8 = readOnlyField(this, QStringLiteral("Edit8"), QStringLiteral("Menny. e."));
    Edit12 = readOnlyField(this, QStringLiteral("Edit12"), QStringLiteral("Akt. készlet a vemsorban"));
    m_productFields = {Edit6, Edit9, Edit7, Edit8, Edit12};
    layProductFields();
    auto* line = place<QFrame>(this, QStringLiteral("Panel2"), QRect(0, 294, 785, 3));
    line->setFrameShape(QFrame::HLine);
    setFixedSize(785, 298);

    // The tab order: the panel's buttons, the search edits, the select button, the product
    // fields; the radio buttons come after the dialog's own fields.
    setTabOrder(BitBtn1, BitBtn2);
    setTabOrder(BitBtn2, BitBtn3);
    setTabOrder(BitBtn3, Edit1);
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Edit3);
    setTabOrder(Edit3, Edit4);
    setTabOrder(Edit4, Edit5);
    setTabOrder(Edit5, BitBtn4);
    setTabOrder(BitBtn4, Edit6);
    setTabOrder(Edit6, Edit9);
    setTabOrder(Edit9, Edit7);
    setTabOrder(Edit7, Edit8);
    setTabOrder(Edit8, Edit12);
    vem::forms::focusNextOnEnter({Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit9, Edit7, Edit8, Edit12});

    const char* fields[] = {"MEGN", "CIKKSZ", "KODSZ", "TKODSZ", "SZSZ"};
    QList<vem::forms::SearchColumn> columns;
    for (int i = 0; i < 5; ++i)
        columns.append({*radios[i], *edits[i], QString::fromLatin1(fields[i]), i});
    m_search = new vem::forms::ColumnSearch(columns, QStringLiteral("Gyártó adat keresés:"), this);
    m_search->setTintGridColumn([this](int column, const QColor& color) { DBGrid1->setColumnColor(column, color); });
    // Choosing a column only orders the rows and stays on the current one; the products are
    // read again when the dialog is shown, not after every store.
    m_search->setRereadOnSelect(false);
    m_search->setFirstRowOnSelect(false);
    // Names chosen from the start (no table yet, so nothing is read): an opener that checks
    // RadioButton1 by name before the first show does not reorder the shared table.
    m_search->selectSearchColumn(0);

    connect(BitBtn4, &QPushButton::clicked, this, vem::ui::guard(this, [this] { choose(); }));
    connect(BitBtn3, &QPushButton::clicked, this, vem::ui::guard(this, [this] { discard(); }));
    connect(SpeedButton1, &QPushButton::clicked, this, vem::ui::guard(this, [this] { openFilter(); }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, vem::ui::guard(this, [this] { showOverview(); }));
}

void ProductPicker::layProductFields()
{
    // Name, article number, maker, unit and stock; a second stock field takes room from the others.
    static const int five[] = {250, 120, 150, 70, 156};
    static const int six[] = {196, 110, 130, 60, 122, 122};
    const int* widths = m_productFields.size() == 6 ? six : five;
    int x = 8;
    for (qsizetype i = 0; i < m_productFields.size(); ++i) {
        QLineEdit* field = m_productFields[i];
        field->setGeometry(x, 266, widths[i], 21);
        if (auto* label = findChild<QLabel*>(labelName(field->objectName())))
            label->setGeometry(x, 249, widths[i], 15);
        x += widths[i] + 6;
    }
}

void ProductPicker::setStockCaption(const QString& caption)
{
    if (auto* label = findChild<QLabel*>(labelName(Edit12->objectName())))
        label->setText(caption);
}

QLineEdit* ProductPicker::addStockField(const QString& name, const QString& caption)
{
    QLineEdit* field = readOnlyField(this, name, caption);
    m_productFields.append(field);
    layProductFields();
    setTabOrder(Edit12, field);
    vem::forms::focusNextOnEnter(field);
    return field;
}

void ProductPicker::bind(vem::data::TDataModule2* data)
{
    m_data = data;
    if (!data)
        return;
    DBGrid1->setDataSource(data->dataSource(QStringLiteral("dsr_T_Termek")));
    m_search->setTable(data->tbl_T_Termek);
}

vem::db::Table& ProductPicker::products() const
{
    if (!m_data || !m_data->tbl_T_Termek)
        throw vem::db::UsageError(QStringLiteral("ProductPicker: the product table is not bound"));
    return *m_data->tbl_T_Termek;
}

QChar ProductPicker::currentSlot() const
{
    return m_data ? m_data->workstation().currentSlot() : QChar();
}

bool ProductPicker::holdsRow() const
{
    return m_data && m_data->tbl_T_Termek && m_data->tbl_T_Termek->state() == vem::db::TableState::Edit;
}

void ProductPicker::refreshCount()
{
    const QChar slot = currentSlot();
    if (m_data && !slot.isNull())
        if (vem::db::Table* movements = m_data->movementTable(slot))
            movements->refresh();
    writeCount();
}

void ProductPicker::writeCount()
{
    const QChar slot = currentSlot();
    vem::db::Table* movements = m_data && !slot.isNull() ? m_data->movementTable(slot) : nullptr;
    Label2->setText(QString::number(movements ? movements->recordCount() : 0));
}

void ProductPicker::reset()
{
    products().refresh();
    refreshCount();
    openSearch();
}

void ProductPicker::openSearch()
{
    // Names chosen: Edit1 tinted and the only one enabled, the others emptied; grid column 1
    // tinted; the table ordered by name at its first row.
    for (QLineEdit* e : {Edit6, Edit9, Edit7, Edit8, Edit12})
        e->clear();
    if (m_clearEntry)
        m_clearEntry();
    m_search->selectSearchColumn(0);
    products().first();
    m_search->setControlsEnabled(true);
    DBGrid1->setEnabled(true);
    DBGrid1->viewport()->update();
    enableSelection();
}

void ProductPicker::enableSelection()
{
    const bool rows = !products().isEmpty();
    BitBtn4->setEnabled(rows);
    DBGrid1->setEnabled(rows);
}

void ProductPicker::choose()
{
    vem::db::Table& t = products();
    // A filter may have left no rows: editing an empty table would start a new, empty product
    // row in the shared table instead of holding one.
    if (t.isEmpty())
        return;
    t.edit(); // HeldProductRow: the row lock on the server until the store or a discard
    if (t.state() != vem::db::TableState::Edit)
        return;
    Edit6->setText(t.asString(u"MEGN"));
    Edit9->setText(t.asString(u"CIKKSZ"));
    Edit7->setText(t.asString(u"GYART"));
    Edit8->setText(t.asString(u"ME"));
    const QChar slot = currentSlot();
    Edit12->setText(vem::text::formatNumber(slot.isNull() ? 0.0 : t.asFloat(QStringLiteral("KESZL") + slot)));
    m_search->setControlsEnabled(false);
    DBGrid1->setEnabled(false);
    if (m_afterChoice)
        m_afterChoice();
}

void ProductPicker::holdAgain(const QString& name)
{
    vem::db::Table& t = products();
    if (holdsRow() || !t.locate(u"MEGN", name))
        return;
    try {
        t.edit();
    } catch (const vem::ui::SilentAbort&) {
        // The retry question was answered no: the product stays shown, not held.
    }
}

void ProductPicker::releaseHeld()
{
    if (holdsRow())
        m_data->tbl_T_Termek->cancel();
}

void ProductPicker::emptySearchQuietly()
{
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5}) {
        const QSignalBlocker quiet(e);
        e->clear();
    }
}

void ProductPicker::discard()
{
    releaseHeld();
    openSearch();
}

void ProductPicker::showOverview()
{
    auto* overview = qobject_cast<QDialog*>(vem::ui::formByName(QStringLiteral("Form78")));
    if (!overview)
        return;
    // The overview's movement controls stay off while it serves the picker.
    const vem::forms::DisabledControls moving(overview, {"DBNavigator1", "SpeedButton2", "SpeedButton3"});
    vem::ui::showModal(overview);
}

void ProductPicker::openFilter()
{
    if (auto* filter = qobject_cast<QDialog*>(vem::ui::formByName(QStringLiteral("Form105"))))
        vem::ui::showModal(filter);
}

} // namespace vem::movements
