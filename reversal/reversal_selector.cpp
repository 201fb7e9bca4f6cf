// TForm36: the reversal selector.
#include "reversal/reversal_selector.h"

#include "data/booking/booking.h"
#include "data/module/data_module.h"
#include "data/module/movement_grid.h"
#include "data/module/product_grid.h"
#include "data/schema/schema.h"
#include "platform/db/connection.h"
#include "platform/db/controls_disabled.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/column_search.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/focus_next.h"
#include "platform/forms/hints.h"
#include "platform/forms/widget_builders.h"
#include "platform/text/number_text.h"
#include "platform/ui/cursor_guard.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"
#include "platform/ui/modal.h"
#include "reversal/reversal_fields.h"

#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStyle>

namespace vem::reversal {

using vem::forms::place;
using vem::forms::setTextColor;

namespace {

// The movement rows of the chosen product: the movement lists' columns without the product's
// and the supplier's names.
QList<vem::forms::GridColumn> movementGridColumns()
{
    QList<vem::forms::GridColumn> columns = vem::data::movementGridColumns();
    // Columns are matched by field name, so every MEGN and SZALL column is removed.
    columns.removeIf([](const vem::forms::GridColumn& c) { return c.field == u"MEGN" || c.field == u"SZALL"; });
    return columns;
}

QLabel* colouredLabel(QWidget* parent, const QString& name, const QString& text, const QRect& geometry, const QColor& color)
{
    QLabel* label = vem::forms::addLabel(parent, name, text, geometry);
    setTextColor(label, color);
    return label;
}

} // namespace

TForm36::TForm36(QWidget* parent) : FormDialog(parent)
{
    using vem::forms::addButton;
    setObjectName(QStringLiteral("Form36"));
    setWindowTitle(QStringLiteral("Vemsori mozgás sztornózása:"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // The size is fixed and all widgets are placed at absolute coordinates.
    setFixedSize(785, 544);

    auto* panel = place<QFrame>(this, QStringLiteral("Panel1"), QRect(0, 0, 785, 41));
    panel->setFrameShape(QFrame::StyledPanel);
    BitBtn3 = addButton(panel, QStringLiteral("BitBtn3"), QStringLiteral("Elvet"), QRect(8, 6, 96, 28),
                        QStringLiteral("Megadott adatok elvetése !"));
    SpeedButton1 = addButton(panel, QStringLiteral("SpeedButton1"), QStringLiteral("Sz"), QRect(112, 6, 28, 28),
                             QStringLiteral("Termék adatok szűrése|Termék adatok körének szűrése !"));
    // NoFocus keeps the filter button out of the tab order.
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    Label1 = colouredLabel(panel, QStringLiteral("Label1"), QStringLiteral("Vemsorban lévő termékek mozgási tételeinek száma"),
                           QRect(250, 3, 420, 17), vem::forms::navy());
    Label1->setAlignment(Qt::AlignCenter);
    Label2 = colouredLabel(panel, QStringLiteral("Label2"), QStringLiteral("0"), QRect(250, 21, 420, 17), Qt::blue);
    Label2->setAlignment(Qt::AlignCenter);
    BitBtn1 = addButton(panel, QStringLiteral("BitBtn1"), QStringLiteral("Befejezés"), QRect(682, 6, 96, 28),
                        QStringLiteral("Befejezés !"));

    // The search: one radio button and one edit per column, over the product grid.
    const char* captions[] = {"Megnevezés", "Cikkszám", "Kódszám", "Termék kód", "Széria szám"};
    // captions, fields, lengths, radios, edits, xs and ws are parallel by index. For example, i =
    // 1 gives RadioButton2 and Edit2 at x 256, 122 wide, with Edit2 limited to 15 characters and
    // searching CIKKSZ.
    const char* fields[] = {"MEGN", "CIKKSZ", "KODSZ", "TKODSZ", "SZSZ"};
    const int lengths[] = {30, 15, 15, 15, 15};
    QRadioButton** radios[] = {&RadioButton1, &RadioButton2, &RadioButton3, &RadioButton4, &RadioButton5};
    QLineEdit** edits[] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5};
    const int xs[] = {48, 256, 384, 512, 640}, ws[] = {202, 122, 122, 122, 137};
    QList<vem::forms::SearchColumn> columns;
    for (int i = 0; i < 5; ++i) {
        *radios[i] = place<QRadioButton>(this, QStringLiteral("RadioButton%1").arg(i + 1), QRect(xs[i], 46, ws[i], 18));
        (*radios[i])->setText(QString::fromUtf8(captions[i]));
        *edits[i] = place<QLineEdit>(this, QStringLiteral("Edit%1").arg(i + 1), QRect(xs[i], 66, ws[i], 21));
        (*edits[i])->setMaxLength(lengths[i]);
        // The last member is the search column's index, matching selectSearchColumn(0) below.
        columns.append({*radios[i], *edits[i], QString::fromLatin1(fields[i]), i});
    }
    BitBtn4 = addButton(this, QStringLiteral("BitBtn4"), QString(), QRect(8, 92, 34, 150),
                        QStringLiteral("Termék kiválasztása a bevételezéshez !"));
    // BitBtn4 spans the height of the product grid beside it.
    BitBtn4->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    DBGrid1 = place<vem::forms::DbGrid>(this, QStringLiteral("DBGrid1"), QRect(48, 92, 729, 150));
    DBGrid1->setReadOnly(true);
    DBGrid1->setFocusPolicy(Qt::ClickFocus); // not a tab stop
    DBGrid1->setColumns(vem::data::productGridColumns());

    // The chosen product.
    const struct {
        QLineEdit** edit;
        const char* name;
        const char* caption;
        int width;
    } chosen[] = {{&Edit6, "Edit6", "Termék név", 250},
                  {&Edit9, "Edit9", "Cikkszám", 120},
                  {&Edit7, "Edit7", "Gyártó", 150},
                  {&Edit8, "Edit8", "Menny. e.", 70},
                  {&Edit12, "Edit12", "Akt. készlet a vemsorban", 156}};
    // Each edit starts 6 pixels after the previous one ends, the same gap its caption covers. The
    // widths 250, 120, 150, 70 and 156 give x = 8, 264, 390, 546 and 622, so the last edit ends at
    // 778 inside the 785-pixel dialog.
    int x = 8;
    // addCaptionedEdit is called without a maxLength, so all five chosen-product edits are
    // read-only.
    for (const auto& c : chosen) {
        *c.edit = addCaptionedEdit(this, QString::fromLatin1(c.name), QString::fromUtf8(c.caption), QRect(x, 266, c.width, 21));
        tint(*c.edit, vem::forms::skyBlue());
        x += c.width + 6;
    }

    Label12 = colouredLabel(this, QStringLiteral("Label12"), QStringLiteral("Termék vemsori mozgásainak tételei:"),
                            QRect(8, 296, 240, 17), vem::forms::navy());
    Label3 = colouredLabel(this, QStringLiteral("Label3"), QStringLiteral("0"), QRect(252, 296, 120, 17), Qt::blue);
    DBGrid2 = place<vem::forms::DbGrid>(this, QStringLiteral("DBGrid2"), QRect(8, 316, 769, 220));
    DBGrid2->setReadOnly(true);
    DBGrid2->setColumns(movementGridColumns());
    vem::forms::setHint(DBGrid2, QStringLiteral("Dupla click: Tétel megtekintése és sztornózása|Dupla click: Tétel "
                                                "megtekintése és sztornózása !"));

    QWidget* order[] = {BitBtn1, BitBtn3, Edit1, Edit2, Edit3, Edit4, Edit5, BitBtn4, Edit6, Edit9, Edit7, Edit8,
                        Edit12, RadioButton1, RadioButton2, RadioButton3, RadioButton5, RadioButton4, DBGrid2};
    // Each widget is linked to the next, so the tab chain follows the array's order exactly.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    vem::forms::focusNextOnEnter({Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit9, Edit7, Edit8, Edit12});
    vem::forms::noAutoDefaultButtons(this);

    // The search starts on column 0, the name.
    m_search = new vem::forms::ColumnSearch(columns, QStringLiteral("Gyártó adat keresés:"), this);
    m_search->setTintGridColumn([this](int column, const QColor& color) { DBGrid1->setColumnColor(column, color); });
    m_search->setRereadOnSelect(false);
    m_search->setFirstRowOnSelect(false);
    m_search->selectSearchColumn(0);

    // Each button handler runs through vem::ui::guard with the dialog, except "Befejezés", whose
    // reject() goes through done() and so through FormClose.
    connect(BitBtn4, &QPushButton::clicked, this, vem::ui::guard(this, [this] { BitBtn4Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, vem::ui::guard(this, [this] { BitBtn3Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { reject(); });
    connect(SpeedButton1, &QPushButton::clicked, this, vem::ui::guard(this, [this] { SpeedButton1Click(); }));
    connect(DBGrid2, &vem::forms::DbGrid::viewportDoubleClicked, this, vem::ui::guard(this, [this] { DBGrid2DblClick(); }));
}

void TForm36::bind()
{
    // Without a data module the grid and search stay unbound, and every later module() call throws
    // UsageError.
    m_data = vem::ui::form<vem::data::TDataModule2>();
    if (!m_data)
        return;
    DBGrid1->setDataSource(m_data->dataSource(QStringLiteral("dsr_T_Termek")));
    m_search->setTable(m_data->tbl_T_Termek);
}

vem::data::TDataModule2& TForm36::module() const
{
    if (!m_data)
        throw vem::db::UsageError(QStringLiteral("Form36: the data module is not bound"));
    return *m_data;
}

vem::db::Table& TForm36::products() const
{
    return *module().tbl_T_Termek;
}

vem::db::Table* TForm36::movements() const
{
    return module().movementTable(module().workstation().currentSlot());
}

void TForm36::showSlotCount()
{
    vem::db::Table* rows = movements();
    // With no movement table for the slot, the count shows 0.
    Label2->setText(QString::number(rows ? rows->recordCount() : 0));
}

void TForm36::showCountsAfterReversal()
{
    vem::db::Table* rows = movements();
    if (!rows)
        return;
    // The table stands filtered to the chosen product: the warehouse's rows are counted on the
    // server, one statement like the count at the show.
    QSqlQuery q = rows->connection().exec(QStringLiteral("SELECT COUNT(*) FROM `%1`").arg(rows->tableName()), {},
                                          QStringLiteral("reversal counts"));
    // A query that returns no row shows 0.
    Label2->setText(QString::number(q.next() ? q.value(0).toLongLong() : 0));
    // Label3 is updated only while DBGrid2 is bound, that is, after a product was chosen.
    if (DBGrid2->dataSource())
        Label3->setText(QString::number(rows->recordCount()));
}

void TForm36::FormShow()
{
    // Both tables are refreshed on every show, so the counts and the grid reflect the server.
    products().refresh();
    if (vem::db::Table* rows = movements())
        rows->refresh();
    showSlotCount();
    for (QLineEdit* e : {Edit6, Edit9, Edit7, Edit8, Edit12})
        e->clear();
    openSearch();
}

void TForm36::openSearch()
{
    // Names chosen, every search edit emptied and open, the products by name from the first.
    m_search->selectSearchColumn(0);
    products().setIndexFieldNames(QStringLiteral("MEGN"));
    products().first();
    m_search->setControlsEnabled(true);
    // The choice button and the product grid are enabled only when the product table has rows.
    const bool rows = !products().isEmpty();
    BitBtn4->setEnabled(rows);
    DBGrid1->setEnabled(rows);
    DBGrid1->viewport()->update();
}

void TForm36::BitBtn4Click()
{
    const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
    vem::db::Table& t = products();
    // A filter may have left no rows: editing an empty table would start a new product row.
    if (t.isEmpty())
        return;
    t.edit(); // the held product row, locked on the server until "Elvet", the close or a reversal
    // If the table did not enter Edit state, nothing is shown and the search stays open.
    if (t.state() != vem::db::TableState::Edit)
        return;
    const QChar slot = module().workstation().currentSlot();
    Edit6->setText(t.asString(u"MEGN"));
    Edit9->setText(t.asString(u"CIKKSZ"));
    Edit7->setText(t.asString(u"GYART"));
    Edit8->setText(t.asString(u"ME"));
    // The stock field is KESZL followed by the slot letter; for slot B it reads KESZLB.
    Edit12->setText(vem::text::formatNumber(t.asFloat(QStringLiteral("KESZL") + slot)));
    // On failure the chosen product's fields stay shown and its row stays held, but no movement
    // rows are listed.
    if (!warehouseFound()) {
        vem::ui::ShowErrorBox(QStringLiteral("Nem találhatók a vemsor adatai !!!"));
        return;
    }

    vem::db::Table* slotRows = movements();
    if (!slotRows)
        return; // no movement table of its slot letter: no rows to list
    vem::db::Table& rows = *slotRows;
    // The order this opening found, kept however often a product is chosen.
    if (!m_savedOrders.contains(slot))
        m_savedOrders.insert(slot, rows.indexFieldNames());
    // TTSZ ordering applies to this slot's table object, which the data module keeps; FormClose
    // restores the saved order.
    rows.setIndexFieldNames(QStringLiteral("TTSZ"));
    // The movement rows are filtered by the product name shown in Edit6.
    rows.setFilter(vem::data::ProductMovementFilter(Edit6->text()));
    rows.setFiltered(true);
    Label3->setText(QString::number(rows.recordCount()));
    DBGrid2->setDataSource(module().movementSource(slot));
    DBGrid2->viewport()->update();
    // The search is closed until "Elvet" or the close calls openSearch or re-enables it.
    m_search->setControlsEnabled(false);
    DBGrid1->setEnabled(false);
}

bool TForm36::warehouseFound()
{
    vem::db::Table& warehouses = *module().tbl_Vemsor;
    try {
        warehouses.first();
        // The warehouse is found by its RNEV name, searched from the first row. A database error
        // shows its own message and counts as not found.
        return warehouses.locate(u"RNEV", module().workstation().currentWarehouseName());
    } catch (const vem::db::DbError&) {
        vem::ui::ShowDatabaseErrorBox(QStringLiteral("Vemsor adat keresés:"));
        return false;
    }
}

void TForm36::BitBtn3Click()
{
    const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
    for (QLineEdit* e : {Edit6, Edit9, Edit7, Edit8, Edit12})
        e->clear();
    // Cancelling the edit releases the held product row.
    if (products().state() != vem::db::TableState::Browse)
        products().cancel();
    products().setIndexFieldNames(QStringLiteral("MEGN"));
    products().refresh();
    openSearch();
    // Unbinding DBGrid2 makes a later double click report the unknown-kind message instead of
    // acting on a stale row.
    DBGrid2->setDataSource(nullptr);
}

void TForm36::SpeedButton1Click()
{
    if (auto* filter = qobject_cast<QDialog*>(vem::ui::formByName(QStringLiteral("Form105"))))
        vem::ui::showModal(filter);
}

void TForm36::DBGrid2DblClick()
{
    vem::db::Table* rows = movements();
    // A grid that shows no row (none chosen, none of the product, or unbound by "Elvet") tells
    // no kind: the movement table's current row is not the user's choice then.
    if (!rows || !DBGrid2->showsRows()) {
        vem::ui::ShowErrorBox(vem::data::movementKindUnknownText());
        return;
    }
    const vem::data::MovementRow row = vem::data::movementRowOf(*rows);
    // STORNO or STORNOT marks a row as reversed or as a reversal, and either is refused.
    if (row.STORNO || row.STORNOT) {
        vem::ui::ShowErrorBox(QStringLiteral("Sztornózott vagy sztornó tétel nem sztornózható !!!"));
        return;
    }
    const auto kind = vem::data::MovementKindOf(row);
    if (!kind) {
        vem::ui::ShowErrorBox(vem::data::movementKindUnknownText());
        return;
    }
    // The reversal dialog takes the product row held and the table's current row over.
    const QString form = *kind == vem::data::MovementKind::Receipt ? QStringLiteral("Form37")
                         : *kind == vem::data::MovementKind::Issue ? QStringLiteral("Form39")
                                                                    : QStringLiteral("Form41");
    if (auto* dialog = qobject_cast<QDialog*>(vem::ui::formByName(form))) {
        // The grids behind the dialog would follow every lock, post and insert of the store;
        // they show the outcome once, when the dialog closes.
        const vem::db::ControlsDisabled quietRows(rows);
        const vem::db::ControlsDisabled quietProducts(&products());
        vem::ui::showModal(dialog);
    }
    // The counts are refreshed even when no dialog of that name was found.
    showCountsAfterReversal();
}

void TForm36::FormClose()
{
    const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
    // Without a bound module the table steps are skipped, since module() would throw.
    if (m_data && products().state() != vem::db::TableState::Browse)
        products().cancel();
    DBGrid2->setDataSource(nullptr);
    Label3->setText(QStringLiteral("0"));
    if (m_data)
        for (QChar slot : vem::data::warehouseSlots()) {
            vem::db::Table* rows = m_data->movementTable(slot);
            rows->setFiltered(false);
            rows->setFilter(QString());
            if (m_savedOrders.contains(slot))
                rows->setIndexFieldNames(m_savedOrders.value(slot));
        }
    // Clearing the saved orders lets the next opening record them anew.
    m_savedOrders.clear();
    m_search->setControlsEnabled(true);
    DBGrid1->setEnabled(true);
    DBGrid1->viewport()->update();
}

void TForm36::done(int result)
{
    // FormClose runs guarded, so an exception in it is handled by runGuarded and the base done()
    // still closes the dialog.
    vem::ui::runGuarded(this, [this] { FormClose(); });
    FormDialog::done(result);
}

} // namespace vem::reversal
