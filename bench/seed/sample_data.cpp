// Making the sample products, warehouses and movement rows.
#include "bench/seed/sample_data.h"

#include "bench/seed/sample_words.h"

#include <QDate>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace vem::bench {

namespace {

const QString& pick(QRandomGenerator& rng, const QStringList& list)
{
    // `bounded(n)` gives an index from 0 to n-1, each equally likely.
    return list[rng.bounded(int(list.size()))];
}

bool chance(QRandomGenerator& rng, double p)
{
    return rng.generateDouble() < p;
}

// A value with `decimals` decimals between lo and hi.
double between(QRandomGenerator& rng, double lo, double hi, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // For lo 0.5, hi 120, 1 decimal and a draw of 0.25: 0.5 + 0.25 * 119.5 = 30.375, times 10
    // rounds to 304, giving 30.4.
    return std::round((lo + rng.generateDouble() * (hi - lo)) * scale) / scale;
}

// A whole number of steps between lo and hi steps (inclusive), in cents.
qint64 steps(QRandomGenerator& rng, qint64 step, qint64 loSteps, qint64 hiSteps)
{
    // For step 100 and 1..50 steps, bounded(50) gives 0..49, so the result is 100..5000 cents,
    // that is 1 to 50 whole pieces.
    return step * (loSteps + qint64(rng.bounded(quint64(hiSteps - loSteps + 1))));
}

QString digits(QRandomGenerator& rng, int count)
{
    QString s;
    for (int i = 0; i < count; ++i)
        s += QChar(u'0' + rng.bounded(10));
    return s;
}

// Product names are at most 30 characters; a repeated name gets the product's number.
QString productName(QRandomGenerator& rng, int number, QSet<QString>& used)
{
    const SampleWords& w = sampleWords();
    QString name = pick(rng, w.nouns) + u' ' + pick(rng, w.attributes) + u' ' + pick(rng, w.sizes);
    // The shorter two-word form is not measured again.
    if (name.size() > 30)
        name = pick(rng, w.nouns) + u' ' + pick(rng, w.sizes);
    if (used.contains(name)) {
        // Product 42 gets " 00042" (6 characters), so the name is cut to 24 characters and trimmed
        // before the suffix, keeping the total within 30.
        const QString suffix = QStringLiteral(" %1").arg(number, 5, 10, QLatin1Char('0'));
        name = name.left(30 - suffix.size()).trimmed() + suffix;
    }
    used.insert(name);
    return name;
}

QString slug(const QString& maker)
{
    QString s;
    // Only the maker's first word is used; decomposition splits an accented letter into its base
    // letter and a combining mark, and the ASCII letter-or-digit filter drops the mark and any
    // other character.
    for (QChar c : maker.section(u' ', 0, 0).toLower().normalized(QString::NormalizationForm_D))
        if (c.isLetterOrNumber() && c.unicode() < 128)
            s += c;
    return s;
}

} // namespace

SampleData::SampleData(const SeedSizes& sizes, quint32 seed) : m_sizes(sizes), m_seed(seed)
{
    // One generator is drawn from in a fixed order, products first and then the movement plan, so
    // the same seed gives the same data; adding or moving a draw changes every value after it.
    QRandomGenerator rng(seed);
    makeProducts(rng);
    makeWarehouses();
    planMovements(rng);
}

void SampleData::makeProducts(QRandomGenerator& rng)
{
    const SampleWords& w = sampleWords();
    QSet<QString> used;
    m_products.resize(size_t(m_sizes.products));
    for (int i = 0; i < m_sizes.products; ++i) {
        Product& p = m_products[size_t(i)];
        p.name = productName(rng, i + 1, used);
        p.type = chance(rng, 0.12) ? QString() : pick(rng, w.productTypes);
        p.group = chance(rng, 0.3) ? QString() : pick(rng, w.productGroups);
        p.maker = pick(rng, w.makers);
        p.unit = chance(rng, 0.6) ? QStringLiteral("db") : pick(rng, w.units);
        // Pieces ("db") move in whole units of 100 cents; every other unit moves in hundredths.
        p.stepCents = p.unit == u"db" ? 100 : 1;
        p.colour = chance(rng, 0.5) ? QString() : pick(rng, w.colours);
        p.priceType = pick(rng, w.priceTypes);
        p.articleNumber = QStringLiteral("CK-") + digits(rng, 6);
        p.codeNumber = digits(rng, 8);
        p.productCode = QStringLiteral("599") + digits(rng, 10);
        // A guarantee of 6, 12, 18 or 24, kept as text.
        p.guarantee = chance(rng, 0.3) ? QString() : QString::number(6 * (1 + rng.bounded(4)));
        if (chance(rng, 0.3))
            p.web = QStringLiteral("www.%1.hu/termek/%2").arg(slug(p.maker)).arg(i + 1).left(40);
        if (chance(rng, 0.2))
            p.note = pick(rng, w.notes) + u' ' + pick(rng, w.notes);
        p.unitPrice = between(rng, 50, 25000, 0);
        p.minStock = between(rng, 0, 5, 0);
        p.optimalStock = p.minStock + between(rng, 5, 20, 0);
        p.minOrder = between(rng, 1, 10, 0);
        p.height = between(rng, 0.5, 120, 1);
        p.width = between(rng, 0.5, 80, 1);
        p.depth = between(rng, 0.5, 60, 1);
        p.netWeight = between(rng, 0.01, 25, 2);
        p.active = !chance(rng, 0.05);
        p.isNew = chance(rng, 0.1);
        // Total stock: 0 for some, else 0..50, in whole pieces where counted in pieces.
        if (!chance(rng, 0.12))
            p.totalCents = steps(rng, p.stepCents, 1, 5000 / p.stepCents);
    }
    // Pictures spread evenly over the products.
    const qint64 n = m_sizes.products, k = std::min(m_sizes.pictures, m_sizes.products);
    // A product gets a picture when floor((i+1)k/n) rises above floor(ik/n), which happens exactly
    // k times; for n = 10 and k = 3 that is the products at i = 3, 6 and 9.
    for (qint64 i = 0; i < n; ++i)
        m_products[size_t(i)].picture = (i + 1) * k / n > i * k / n;
}

void SampleData::makeWarehouses()
{
    const SampleWords& w = sampleWords();
    for (int i = 0; i < m_sizes.warehouses; ++i) {
        Warehouse h;
        // Slots are lettered A, B, C and so on, in the same order as the TTSZ/KESZL column
        // suffixes.
        h.slot = QChar(u'A' + i);
        h.name = w.warehouses[i];
        // The first warehouse takes type 0 and the rest cycle through the others; with 4 types, i
        // = 1, 2, 3 get types 2, 3, 1.
        h.type = w.warehouseTypes[i == 0 ? 0 : 1 + i % (w.warehouseTypes.size() - 1)];
        // Creation dates are one week apart, starting from a fixed day.
        h.created = QDate(2016, 1, 4).addDays(7 * i).toString(QStringLiteral("yyyy.MM.dd"));
        h.description = QStringLiteral("%1, %2.").arg(w.settlements[i], w.streets[i]);
        h.receiptPrefix = QStringLiteral("BEV") + h.slot;
        h.issuePrefix = QStringLiteral("KIV") + h.slot;
        h.transferPrefix = QStringLiteral("ATV") + h.slot;
        m_warehouses.push_back(h);
    }
}

void SampleData::planMovements(QRandomGenerator& rng)
{
    const int nw = m_sizes.warehouses, np = m_sizes.products;
    m_movementProducts.assign(size_t(nw), {});
    // `m_counts[w][p]` is how many planned rows of warehouse w move product p; `MovementRows` uses
    // it to tell which row is the product's last there.
    m_counts.assign(size_t(nw), std::vector<int>(size_t(np), 0));
    for (int w = 0; w < nw; ++w) {
        std::vector<int>& rows = m_movementProducts[size_t(w)];
        // Every warehouse gets `m_sizes.movements` rows, each naming a product drawn uniformly;
        // with no products, no rows are planned.
        rows.resize(np > 0 ? size_t(m_sizes.movements) : 0);
        for (int& p : rows) {
            p = rng.bounded(np);
            ++m_counts[size_t(w)][size_t(p)];
        }
    }
    // The total stock of a product is shared among the warehouses that move it; the last
    // movement row of the product in each warehouse brings the stock to its share.
    for (int p = 0; p < np; ++p) {
        Product& product = m_products[size_t(p)];
        std::vector<int> moving;
        for (int w = 0; w < nw; ++w)
            if (m_counts[size_t(w)][size_t(p)] > 0)
                moving.push_back(w);
        // A product that no warehouse moves has no rows that could build stock, so its total is
        // reset to 0.
        if (moving.empty()) {
            product.totalCents = 0;
            continue;
        }
        std::vector<double> weights;
        double sum = 0;
        for (size_t i = 0; i < moving.size(); ++i) {
            // Weights lie between 0.1 and 1.1, so no moving warehouse's weight is below a tenth of
            // the largest possible.
            weights.push_back(0.1 + rng.generateDouble());
            sum += weights.back();
        }
        // The total is split in whole steps: 4200 cents of a piece product with step 100 is 42
        // units.
        const qint64 units = product.totalCents / product.stepCents;
        qint64 given = 0;
        for (size_t i = 0; i < moving.size(); ++i) {
            // Each share is rounded down and the last warehouse takes the remainder, so the shares
            // add up exactly: 10 units with weights 0.5, 0.3, 0.2 give 5, 3 and 10 - 8 = 2.
            const qint64 share = i + 1 == moving.size() ? units - given : qint64(std::floor(double(units) * weights[i] / sum));
            given += share;
            product.stockCents[size_t(moving[i])] = share * product.stepCents;
        }
        // The product's last item number in a warehouse equals its row count there, since
        // `MovementRows` numbers a product's rows 1, 2, ... per warehouse.
        for (int w : moving)
            product.lastItem[size_t(w)] = m_counts[size_t(w)][size_t(p)];
    }
}

// ---- products ----

QStringList productColumns()
{
    QStringList c = {QStringLiteral("TIP"),    QStringLiteral("MEGN"),    QStringLiteral("AMEGN"),  QStringLiteral("NMEGN"),
                     QStringLiteral("CIKKSZ"), QStringLiteral("KODSZ"),   QStringLiteral("TKODSZ"), QStringLiteral("SZSZ"),
                     QStringLiteral("TCSA"),   QStringLiteral("TCSB"),    QStringLiteral("TCSC"),   QStringLiteral("ARTIP"),
                     QStringLiteral("ME"),     QStringLiteral("MINKESZL"), QStringLiteral("OKESZL"), QStringLiteral("MINREND"),
                     QStringLiteral("AKTK"),   QStringLiteral("KERT"),    QStringLiteral("MAGASS"), QStringLiteral("SZELESS"),
                     QStringLiteral("MELYSEG"), QStringLiteral("SULYN"),  QStringLiteral("SULYB"),  QStringLiteral("SZIN"),
                     QStringLiteral("AKTIV"),  QStringLiteral("UJ"),      QStringLiteral("GARANC"), QStringLiteral("GYART"),
                     QStringLiteral("TWEB"),   QStringLiteral("FOTO"),    QStringLiteral("MEGJ"),   QStringLiteral("EA"),
                     QStringLiteral("EB"),     QStringLiteral("EC"),      QStringLiteral("ED")};
    // One TTSZ and then one KESZL column for every possible slot; `productValues` appends its
    // values in this same order, so the two lists have to change together.
    for (int i = 0; i < maxWarehouses; ++i)
        c << QStringLiteral("TTSZ") + QChar(u'A' + i);
    for (int i = 0; i < maxWarehouses; ++i)
        c << QStringLiteral("KESZL") + QChar(u'A' + i);
    c << QStringLiteral("CARTMP") << QStringLiteral("NUMTMP");
    return c;
}

QVariantList productValues(const Product& p, const QByteArray& picture)
{
    qint64 total = 0;
    for (qint64 s : p.stockCents)
        total += s;
    // Stock value is total stock times unit price, rounded to hundredths: 12.5 units at 340 gives
    // 4250.00.
    const double value = std::round(fromCents(total) * p.unitPrice * 100.0) / 100.0;
    // Null `QString` values become empty texts when written through `BatchInsert`, while a product
    // without a picture gets a typed-null `QByteArray`, which is written as NULL.
    QVariantList v = {p.type, p.name, QString(), QString(), p.articleNumber, p.codeNumber, p.productCode, QString(),
                      p.group, QString(), QString(), p.priceType, p.unit, p.minStock, p.optimalStock, p.minOrder,
                      fromCents(total), value, p.height, p.width, p.depth, p.netWeight,
                      std::round(p.netWeight * 110.0) / 100.0, p.colour, int(p.active), int(p.isNew), p.guarantee,
                      p.maker, p.web,
                      p.picture ? QVariant(picture) : QVariant(QMetaType::fromType<QByteArray>()),
                      p.note, QString(), QString(), QString(), QString()};
    // One value per slot up to `maxWarehouses`, in the order of the TTSZ and KESZL columns.
    for (int i = 0; i < maxWarehouses; ++i)
        v << double(p.lastItem[size_t(i)]);
    for (int i = 0; i < maxWarehouses; ++i)
        v << fromCents(p.stockCents[size_t(i)]);
    v << QString() << 0.0;
    return v;
}

// ---- movements ----

QStringList movementColumns()
{
    return {QStringLiteral("CRNEV"),  QStringLiteral("MEGN"),    QStringLiteral("SZALL"),   QStringLiteral("DAT"),
            QStringLiteral("KESZLE"), QStringLiteral("TTSZ"),    QStringLiteral("BIZ"),     QStringLiteral("BEVET"),
            QStringLiteral("KIVET"),  QStringLiteral("AR"),      QStringLiteral("EGYSAR"),  QStringLiteral("KESZL"),
            QStringLiteral("BEVBIZ"), QStringLiteral("KIVBIZ"),  QStringLiteral("RKBIZ"),   QStringLiteral("BIZNYOMT"),
            QStringLiteral("MEGJ"),   QStringLiteral("STORNO"),  QStringLiteral("STORNOT"), QStringLiteral("NTMP"),
            QStringLiteral("CTMP"),   QStringLiteral("EA"),      QStringLiteral("EB"),      QStringLiteral("EC")};
}

// Each warehouse gets its own generator, seeded from the data seed and the warehouse index, so its
// rows do not depend on the main generator or on the order in which warehouses are written.
MovementRows::MovementRows(const SampleData& data, int warehouse)
    : m_data(data), m_w(warehouse), m_rng(data.seed() * 7919u + quint32(warehouse) + 1u),
      m_stock(data.products().size(), 0), m_seen(data.products().size(), 0)
{
}

// Fills `row` with the next planned movement of this warehouse and returns true, or returns false
// once the plan is used up; stock runs per product from 0 through the rows in plan order.
bool MovementRows::next(QVariantList& row)
{
    const std::vector<int>& plan = m_data.movementProducts(m_w);
    if (m_row >= int(plan.size()))
        return false;
    const SampleWords& words = sampleWords();
    const int p = plan[size_t(m_row)];
    const Product& product = m_data.products()[size_t(p)];
    const Warehouse& here = m_data.warehouses()[size_t(m_w)];
    const qint64 step = product.stepCents;
    const qint64 before = m_stock[size_t(p)];
    // Item numbers count this product's rows in this warehouse from 1, so `item` equals the
    // planned count exactly on its last row.
    const int item = ++m_seen[size_t(p)];

    enum Kind { Receipt, Issue, TransferIn, TransferOut };
    Kind kind;
    qint64 quantity;
    // The last row moves whatever brings the stock to the planned share: with a share of 3000 and
    // 4500 before, it is an issue of 1500.
    if (item == m_data.movementCount(m_w, p)) {
        // The last row of the product here leaves the stock at the product's share.
        const qint64 diff = product.stockCents[size_t(m_w)] - before;
        kind = diff >= 0 ? Receipt : Issue;
        quantity = diff >= 0 ? diff : -diff;
    } else if (before < step) {
        kind = Receipt;
        quantity = steps(m_rng, step, 1, 2000 / step);
    } else {
        const double r = m_rng.generateDouble();
        // Receipt 55%, issue 38%, transfer in and transfer out 3.5% each.
        kind = r < 0.55 ? Receipt : r < 0.93 ? Issue : r < 0.965 ? TransferIn : TransferOut;
        // A transfer needs another warehouse, so with a single warehouse it becomes a plain
        // receipt or issue.
        if (m_data.warehouses().size() < 2 && (kind == TransferIn || kind == TransferOut))
            kind = kind == TransferIn ? Receipt : Issue;
        if (kind == Receipt || kind == TransferIn)
            quantity = steps(m_rng, step, 1, 2000 / step);
        else
            quantity = steps(m_rng, step, 1, before / step);
    }
    const bool incoming = kind == Receipt || kind == TransferIn;
    const qint64 after = incoming ? before + quantity : before - quantity;
    m_stock[size_t(p)] = after;

    // Row index 41 gives "-0000042", appended to this warehouse's receipt, issue or transfer
    // prefix.
    const QString number = QStringLiteral("-%1").arg(m_row + 1, 7, 10, QLatin1Char('0'));
    QString other;
    if (kind == TransferIn || kind == TransferOut) {
        // Draws one of the other warehouses: for warehouse 1 of 3, bounded(2) gives 0 or 1, and 1
        // is moved up to 2, so the result is 0 or 2.
        int o = m_rng.bounded(int(m_data.warehouses().size()) - 1);
        if (o >= m_w)
            ++o;
        other = m_data.warehouses()[size_t(o)].name;
    }
    // Only receipts carry a price: a whole-number unit price within 10% of the product's list
    // price, and their product with the quantity rounded to hundredths.
    const double unitPrice = kind == Receipt ? std::round(product.unitPrice * (0.9 + 0.2 * m_rng.generateDouble())) : 0.0;
    const double price = kind == Receipt ? std::round(fromCents(quantity) * unitPrice * 100.0) / 100.0 : 0.0;
    const int span = 3200;
    // Dates spread over 3200 days in proportion to the row's position: row 500 of 1000 falls on
    // day 1600.
    const QString date =
        QDate(2016, 1, 4).addDays(qint64(m_row) * span / std::max<qint64>(1, qint64(plan.size()))).toString(QStringLiteral("yyyy.MM.dd"));

    // Values must follow the order of `movementColumns`, one per column.
    row.clear();
    row << other << product.name << (kind == Receipt ? pick(m_rng, words.suppliers) : product.maker) << date
        << fromCents(before) << double(item)
        << (kind == Receipt ? QStringLiteral("SZL-") + digits(m_rng, 6) : QString())
        << (incoming ? fromCents(quantity) : 0.0) << (incoming ? 0.0 : fromCents(quantity)) << price << unitPrice
        << fromCents(after) << (kind == Receipt ? here.receiptPrefix + number : QString())
        << (kind == Issue ? here.issuePrefix + number : QString())
        << (kind == TransferIn || kind == TransferOut ? here.transferPrefix + number : QString())
        << int(chance(m_rng, 0.7)) << (chance(m_rng, 0.05) ? pick(m_rng, words.notes) : QString()) << 0 << 0 << 0.0
        << QString() << QString() << QString()
        << (kind == Issue && chance(m_rng, 0.4) ? QStringLiteral("MSZ-%1/%2").arg(2016 + m_row * 9 / std::max(1, int(plan.size())))
                                                       .arg(m_rng.bounded(1, 999), 3, 10, QLatin1Char('0'))
                                                 : QString());
    ++m_row;
    return true;
}

} // namespace vem::bench
