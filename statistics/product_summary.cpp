// TForm152: the product summary.
#include "statistics/product_summary.h"

#include "data/module/data_module.h"
#include "data/module/workstation.h"
#include "platform/db/filter.h"
#include "platform/db/float_sql.h"
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/query_model.h"
#include "platform/forms/widget_builders.h"
#include "platform/text/number_text.h"
#include "platform/text/rounding.h"
#include "platform/ui/cursor_guard.h"
#include "platform/ui/exceptions.h"
#include "statistics/distributions.h"
#include "statistics/product_groups.h"

#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <stdexcept>

namespace vem::statistics {

namespace {

// One row of the summary: the caption shown on the left and the object name given to the value
// label beside it.
struct SummaryRow {
    const char* caption;
    const char* label;
};

// Fifteen rows, in the order in which summaryTexts yields its fifteen texts and BitBtn2Click
// writes them by index, so a row added here needs its text added at the same place there.
const SummaryRow summaryRows[] = {
    {"Aktív termékek száma:", "Label23"},
    {"Új termékek száma:", "Label24"},
    {"Alkalmazott terrmékcsoportok száma:", "Label25"},
    {"Minimum készletet elérő termékek száma:", "Label26"},
    {"Készletek optimális mértékhez való átlagos aránya:", "Label27"},
    {"Optimális készletnél kisebb aktuális készletű termékek száma:", "Label28"},
    {"Optimális készletnél nagyobb aktuális készletű termékek száma:", "Label29"},
    {"Egy termékre eső átlagos nettó súly:", "Label32"},
    {"Termékek nettó súlya összesen:", "Label33"},
    {"Egy termékre eső átlagos bruttó súly:", "Label34"},
    {"Termékek bruttó súlya összesen:", "Label35"},
    {"Gyártók száma:", "Label36"},
    {"Termékek száma, melyeknél fotó is lett rögzítve:", "Label37"},
    {"Legkisebb utolsó vemsori tételszám:", "Label38"},
    {"Legnagyobb utolsó vemsori tételszám:", "Label39"},
};

// The bounds the smallest and largest item numbers start from.
constexpr double noSmallest = 999999999999.0;

// A FLOAT column as the table objects read it, NULL as 0.
QString number(const char* column)
{
    return QStringLiteral("COALESCE(%1, 0)").arg(vem::db::floatValueSql(u'`' + QLatin1String(column) + u'`'));
}

// A FLOAT column as stored, NULL as 0, for comparisons (the stored values order as the read ones).
QString stored(const char* column)
{
    return QStringLiteral("COALESCE(`%1`, 0)").arg(QLatin1String(column));
}

// The mean of `sum` over `count` values, rounded half away from zero to two places and formatted,
// or `none` when the count is zero, so nothing is divided by zero; for example, a count of 3 and a
// sum of 10 give 3.333…, shown as 3.33.
QString average(qint64 count, double sum, const QString& none)
{
    return count == 0 ? none : vem::text::formatNumber(vem::text::roundHalfAway2(sum / double(count)));
}

} // namespace

QStringList summaryTexts(const ProductSummaryFigures& f)
{
    const auto n = [](qint64 v) { return QString::number(v); };
    // Texts in summaryRows order. The stock ratio is the average of the products' own percentages,
    // so two products at 50 and 150 give a ratioSum of 200 over a withOptimal of 2, shown as 100
    // with a percent sign. It reads "N.A." when no product has a positive optimal stock.
    QStringList texts{n(f.active), n(f.fresh), n(f.groups), n(f.atMinimum),
                      f.withOptimal == 0 ? QStringLiteral("N.A.") : average(f.withOptimal, f.ratioSum, {}) + u'%',
                      n(f.belowOptimal), n(f.aboveOptimal), average(f.withNet, f.netSum, QStringLiteral("0")),
                      vem::text::formatNumber(f.netStock), average(f.withGross, f.grossSum, QStringLiteral("0")),
                      vem::text::formatNumber(f.grossStock), n(f.manufacturers), n(f.withPhoto)};
    // When no warehouse holds a slot, no item number was read, and both item-number rows show N.A.
    if (!f.slotsExamined) {
        texts << QStringLiteral("N.A") << QStringLiteral("N.A");
    } else {
        // Rounded after MIN and MAX: rounding keeps the order.
        texts << vem::text::formatNumber(std::min(noSmallest, vem::text::roundHalfEven(f.smallest)))
              << vem::text::formatNumber(std::max(0.0, vem::text::roundHalfEven(f.largest)));
    }
    return texts;
}

// Query1 takes the filter of the manufacturer distribution's counted query, so collect counts
// manufacturers exactly as that distribution does.
TForm152::TForm152(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("Form152"));
    Query1 = new vem::forms::QueryModel(this);
    Query1->setObjectName(QStringLiteral("Query1"));
    Query1->setFilter(distributionParams(Distribution::ProductManufacturers).counted.filter);
    buildUi();
    connect(BitBtn2, &QPushButton::clicked, this, vem::ui::guard(BitBtn2, [this] { BitBtn2Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void TForm152::buildUi()
{
    using vem::forms::addLabel;
    setWindowTitle(QStringLiteral("Termékek összesített információi:"));
    const int rowH = 22, top = 8;
    // Room for the top panel and its gap (72), the margins above and below the rows, and one row
    // height per row: 72 + 16 + 22 × 15 = 418.
    setFixedSize(520, 72 + top * 2 + rowH * int(std::size(summaryRows)));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    Panel1 = vem::forms::addRaisedPanel(this, QStringLiteral("Panel1"), QRect(0, 0, width(), 64));
    BitBtn2 = vem::forms::addButton(Panel1, QStringLiteral("BitBtn2"), QStringLiteral("Adatgyűjtés"), QRect(8, 18, 112, 28),
                                    QStringLiteral("Adatok összegyűjtése !"));
    Label3 = addLabel(Panel1, QStringLiteral("Label3"), QStringLiteral("Termékek száma összesen"), QRect(130, 12, 260, 17));
    Label3->setAlignment(Qt::AlignCenter);
    vem::forms::setTextColor(Label3, vem::forms::navy());
    Label22 = addLabel(Panel1, QStringLiteral("Label22"), QStringLiteral("0"), QRect(130, 34, 260, 17));
    Label22->setAlignment(Qt::AlignCenter);
    vem::forms::setTextColor(Label22, Qt::blue);
    BitBtn1 = vem::forms::addButton(Panel1, QStringLiteral("BitBtn1"), QStringLiteral("Befejezés"),
                                    QRect(width() - 120, 18, 112, 28), QStringLiteral("Befejezés !"));

    Panel2 = vem::forms::addRaisedPanel(this, QStringLiteral("Panel2"), QRect(0, 68, width(), height() - 68));
    int row = 0;
    // Each row adds a navy caption and a right-aligned blue value label. `values` fills in table
    // order, so values[i] takes texts[i].
    for (const SummaryRow& r : summaryRows) {
        const int y = top + row * rowH;
        QLabel* caption = addLabel(Panel2, QStringLiteral("Caption%1").arg(row + 1), QString::fromUtf8(r.caption),
                                   QRect(10, y, 380, 17));
        vem::forms::setTextColor(caption, vem::forms::navy());
        QLabel* value = addLabel(Panel2, QString::fromLatin1(r.label), QStringLiteral("0"), QRect(394, y, 114, 17));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        vem::forms::setTextColor(value, Qt::blue);
        captions << caption;
        values << value;
        ++row;
    }
}

// Throws when the data module is missing. The product table is kept for counting, and the work
// table is kept for clearing its filter at close.
void TForm152::bind()
{
    auto* module = vem::ui::form<vem::data::TDataModule2>();
    if (!module)
        throw std::logic_error("the product summary is bound once the data module exists");
    m_products = module->tbl_T_Termek;
    m_workTable = module->tbl_Vkod_tmp;
}

// The total comes from the product table object's record count, or 0 while unbound. Every figure
// starts at "0" until the collection runs.
void TForm152::FormShow()
{
    BitBtn2->setEnabled(true);
    Label22->setText(QString::number(m_products ? m_products->recordCount() : 0));
    for (QLabel* v : values)
        v->setText(QStringLiteral("0"));
}

// One SELECT over Termek yields most figures, read back in the order its columns were built. The
// group and manufacturer counts take statements of their own. The dialog must be bound, since the
// product table is dereferenced.
ProductSummaryFigures TForm152::collect()
{
    vem::db::Connection& connection = m_products->connection();
    ProductSummaryFigures f;

    // The slots the warehouses hold now: a product's item number counts in those only.
    QList<QChar> heldSlots;
    // Slot letters come from the warehouses' codes. Codes without a letter are skipped and repeats
    // are dropped. The letters are sorted, so the item-number columns always come in the same
    // order.
    QSqlQuery w = connection.exec(QStringLiteral("SELECT `VEMZKOD` FROM `Vemsor`"), {}, QStringLiteral("product summary"));
    while (w.next())
        if (const QChar s = vem::data::slotLetterOf(w.value(0).toString()); !s.isNull() && !heldSlots.contains(s))
            heldSlots << s;
    std::sort(heldSlots.begin(), heldSlots.end());

    QVariantList binds;
    // Turns a filter text into a condition on the product columns and counts the rows meeting it,
    // 0 for an empty table. Its binds are appended as its column is built, so the placeholders
    // line up with the statement's order.
    auto flagCount = [&](const QString& filterText) {
        const vem::db::FilterSql where = vem::db::Filter::parse(filterText, m_products->columns()).toSql();
        binds += where.binds;
        return QStringLiteral("COALESCE(SUM(CASE WHEN %1 THEN 1 ELSE 0 END), 0)").arg(where.where);
    };
    // Stored values for comparisons; number() is used where the values are computed with.
    const QString aktk = stored("AKTK"), okeszl = stored("OKESZL"), sulyn = stored("SULYN"), sulyb = stored("SULYB");
    // A SUM over a comparison counts the rows where it holds. COALESCE gives 0 when Termek has no
    // rows. The ratio column adds AKTK × 100 / OKESZL only where OKESZL > 0, so a stock of 5
    // against an optimum of 20 adds 25.
    QStringList select{flagCount(QStringLiteral("AKTIV='true'")), flagCount(QStringLiteral("UJ='true'")),
                       QStringLiteral("COALESCE(SUM(%1 <= %2), 0)").arg(aktk, stored("MINKESZL")),
                       QStringLiteral("COALESCE(SUM(%1 > 0), 0)").arg(okeszl),
                       QStringLiteral("COALESCE(SUM(CASE WHEN %1 > 0 THEN %2 * 100 / %3 END), 0)").arg(okeszl, number("AKTK"), number("OKESZL")),
                       QStringLiteral("COALESCE(SUM(%1 < %2), 0)").arg(aktk, okeszl),
                       QStringLiteral("COALESCE(SUM(%1 > %2), 0)").arg(aktk, okeszl)};
    // For net and then gross weight: the products with a positive weight, the sum of those
    // weights, and weight times current stock. These are read back as withNet, netSum, netStock
    // and their gross counterparts.
    for (const auto& [column, value] : {std::pair{sulyn, "SULYN"}, std::pair{sulyb, "SULYB"}})
        select << QStringLiteral("COALESCE(SUM(%1 > 0), 0)").arg(column)
               << QStringLiteral("COALESCE(SUM(CASE WHEN %1 > 0 THEN %2 END), 0)").arg(column, number(value))
               << QStringLiteral("COALESCE(SUM(CASE WHEN %1 > 0 THEN %2 * %3 END), 0)").arg(column, number("AKTK"), number(value));
    select << QStringLiteral("COALESCE(SUM(`FOTO` IS NOT NULL), 0)");
    // Per product, the least and greatest of its item numbers in the held slots, then the MIN and
    // MAX over all products. LEAST and GREATEST wrap only two or more columns, so slots A and C
    // give LEAST(TTSZA, TTSZC), while slot A alone gives the bare column.
    if (!heldSlots.isEmpty()) {
        QStringList items;
        for (QChar s : heldSlots)
            items << number(QStringLiteral("TTSZ%1").arg(s).toLatin1().constData());
        const QString joined = items.join(QStringLiteral(", "));
        const bool one = items.size() == 1;
        select << QStringLiteral("MIN(%1)").arg(one ? joined : QStringLiteral("LEAST(%1)").arg(joined))
               << QStringLiteral("MAX(%1)").arg(one ? joined : QStringLiteral("GREATEST(%1)").arg(joined));
    }
    QSqlQuery q = connection.exec(QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + QStringLiteral(" FROM `Termek`"),
                                  binds, QStringLiteral("product summary"));
    q.next();
    // Each read takes the next column. The assignments below must follow the order in which
    // `select` was built, and groups is not among them.
    int i = 0;
    auto count = [&] { return q.value(i++).toLongLong(); };
    auto sum = [&] { return q.value(i++).toDouble(); };
    f.active = count();
    f.fresh = count();
    f.atMinimum = count();
    f.withOptimal = count();
    f.ratioSum = sum();
    f.belowOptimal = count();
    f.aboveOptimal = count();
    f.withNet = count();
    f.netSum = sum();
    f.netStock = sum();
    f.withGross = count();
    f.grossSum = sum();
    f.grossStock = sum();
    f.withPhoto = count();
    if (!heldSlots.isEmpty()) {
        f.slotsExamined = true;
        f.smallest = sum();
        f.largest = sum();
    }

    // Every product counts, whatever filter the product table holds for other dialogs.
    f.groups = countProductGroups(connection);

    // Manufacturers are the rows of the distribution's counted query. Query1 is closed again, so
    // it holds nothing between collections.
    const auto& manufacturers = distributionParams(Distribution::ProductManufacturers).counted;
    Query1->open(connection, manufacturers.sql.join(u'\n'));
    f.manufacturers = Query1->rowCount();
    Query1->close();
    return f;
}

void TForm152::BitBtn2Click()
{
    // Stays disabled for the rest of this showing; FormShow enables it again.
    BitBtn2->setEnabled(false);
    const vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
    const QStringList texts = summaryTexts(collect());
    for (int i = 0; i < values.size(); ++i)
        values[i]->setText(texts[i]);
}

// Clears any filter on the work table. Does nothing while the dialog is unbound.
void TForm152::FormClose()
{
    if (!m_workTable)
        return;
    m_workTable->setFilter(QString());
    m_workTable->setFiltered(false);
}

void TForm152::hideEvent(QHideEvent* event)
{
    FormDialog::hideEvent(event);
    // Runs FormClose only once the dialog is no longer open, so a hide that leaves it open keeps
    // the work table as it is.
    if (!isOpen())
        vem::ui::runGuarded(this, [this] { FormClose(); });
}

} // namespace vem::statistics
