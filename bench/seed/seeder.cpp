// The seeding steps.
#include "bench/seed/seeder.h"

#include "bench/seed/batch_insert.h"
#include "bench/seed/sample_picture.h"
#include "bench/seed/sample_words.h"
#include "data/schema/schema.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

namespace vem::bench {

namespace {

// The application's own session rules: an over-long text or a bad number fails loudly.
const char* const strictMode =
    "SET SESSION sql_mode = 'STRICT_ALL_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION'";

// Flushes after each line so progress shows at once, even when stdout is a pipe and would
// otherwise be block-buffered.
void say(const QString& text)
{
    std::printf("%s\n", qPrintable(text));
    std::fflush(stdout);
}

// Turns milliseconds into seconds with one decimal: 12345 ms becomes "12.3 s".
QString seconds(const QElapsedTimer& t)
{
    return QString::number(double(t.elapsed()) / 1000.0, 'f', 1) + QStringLiteral(" s");
}

// Every seeding connection, including each movement worker's, runs under strict mode. A value too
// long for its latin2 column then stops the seed with an error instead of being truncated.
QSqlDatabase openSeedConnection(const ServerOptions& server, const QString& name, const QString& database)
{
    QSqlDatabase db = openPlainConnection(server, name, database);
    execOrThrow(db, QString::fromLatin1(strictMode));
    return db;
}

// Removes a connection once no handle to it is left.
struct ConnectionName {
    QString name;
    // Declared before the QSqlDatabase handles that use the name, so it is destroyed after them.
    // removeDatabase then finds no open handle. database(name, false) fetches the connection
    // without trying to open it.
    ~ConnectionName()
    {
        if (QSqlDatabase::contains(name)) {
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
    }
};

} // namespace

// Validates before any work starts. Products keep per-warehouse arrays of maxWarehouses entries.
// The copy's name is pasted into backquoted SQL, so it must be plain. The copy must differ from
// the main database, which createDatabase would otherwise drop or fail to create a second time.
Seeder::Seeder(SeedOptions options) : m_options(std::move(options))
{
    if (m_options.sizes.warehouses > maxWarehouses)
        throw BenchError(QStringLiteral("at most %1 warehouses").arg(maxWarehouses));
    if (!m_options.copyWithoutPictures.isEmpty() && !isPlainName(m_options.copyWithoutPictures))
        throw BenchError(QStringLiteral("not a plain database name: %1").arg(m_options.copyWithoutPictures));
    if (m_options.copyWithoutPictures == m_options.server.database)
        throw BenchError(QStringLiteral("the copy without pictures needs a database of its own"));
}

// The order matters. Tables exist before any insert. Vemsor rows are written with the products,
// before the movement tables. Statistics are gathered after all rows are in. The copy selects from
// the finished Termek table.
void Seeder::run()
{
    QElapsedTimer total;
    total.start();
    // Both names outlive the inner block, so the admin and main handles are gone before the
    // connections are removed.
    const ConnectionName adminName{QStringLiteral("seed_admin")};
    const ConnectionName mainName{QStringLiteral("seed_main")};
    {
        // The admin connection names no database, so it can drop and create the target and, later,
        // the copy.
        QSqlDatabase admin = openSeedConnection(m_options.server, adminName.name, QString());
        QElapsedTimer t;
        t.start();
        const QString name = m_options.server.database;
        createDatabase(admin, name);
        QSqlDatabase db = openSeedConnection(m_options.server, mainName.name, name);
        createTables(db, name);
        say(QStringLiteral("database %1: created with %2 tables in %3").arg(name).arg(vem::data::schemaTables().size()).arg(seconds(t)));

        t.restart();
        // Made once and only read afterwards: writeProducts and every movement thread use this one
        // instance.
        const SampleData data(m_options.sizes, m_options.seed);
        say(QStringLiteral("sample data: made in %1 (seed %2)").arg(seconds(t)).arg(m_options.seed));

        writeSmallTables(db);
        writeReferenceTables(db);
        writeProducts(db, data);
        // Takes no connection, because each worker thread opens its own.
        writeMovements(data);
        analyze(db);
        if (!m_options.copyWithoutPictures.isEmpty())
            copyWithoutPictures(admin);
    }
    say(QStringLiteral("seeding done in %1").arg(seconds(total)));
}

void Seeder::createDatabase(QSqlDatabase admin, const QString& name)
{
    if (m_options.dropExisting)
        execOrThrow(admin, QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name));
    execOrThrow(admin, QStringLiteral("CREATE DATABASE `%1` CHARACTER SET latin2 COLLATE latin2_hungarian_ci").arg(name));
}

void Seeder::createTables(QSqlDatabase db, const QString& name)
{
    for (const vem::data::TableDef& table : vem::data::schemaTables())
        execOrThrow(db, vem::data::creationStatement(table, name));
}

// Uses its own generator, seeded with seed+17, separate from SampleData's, so these rows depend
// only on the seed. The draws below come in a fixed order, so adding or moving a single rng call
// changes every value drawn after it.
void Seeder::writeSmallTables(QSqlDatabase db)
{
    QElapsedTimer t;
    t.start();
    const SampleWords& w = sampleWords();
    QRandomGenerator rng(m_options.seed + 17u);
    qint64 rows = 0;
    // Fills a one-column code table with one row per word, in batches of 100, and adds the rows to
    // the running total.
    auto codeTable = [&](const QString& table, const QString& column, const QStringList& values) {
        BatchInsert insert(db, table, {column}, 100);
        for (const QString& v : values)
            insert.add({v});
        insert.finish();
        rows += insert.rowsWritten();
    };
    codeTable(QStringLiteral("T_termtip"), QStringLiteral("TIP"), w.productTypes);
    codeTable(QStringLiteral("T_termcs"), QStringLiteral("TCS"), w.productGroups);
    codeTable(QStringLiteral("T_artip"), QStringLiteral("ARTIP"), w.priceTypes);
    codeTable(QStringLiteral("T_rtip"), QStringLiteral("RTIP"), w.warehouseTypes);
    codeTable(QStringLiteral("T_Ctip"), QStringLiteral("CIMTTIP"), w.contactTypes);

    // bounded(8999) gives 0..8998, so post codes run from 1000 to 9998 and always have four
    // digits.
    auto postCode = [&] { return QString::number(1000 + rng.bounded(8999)); };
    // Gives an area code of 20..98 and a seven-digit number, such as "+36 30 1234567".
    auto phone = [&] { return QStringLiteral("+36 %1 %2").arg(rng.bounded(20, 99)).arg(rng.bounded(1000000, 9999999)); };
    // Keeps the first word, lowercases it and splits accented letters into a base letter plus a
    // mark (NFD), then keeps only ASCII letters and digits. "Őrség Faáru Bt" becomes "orseg", and
    // "Vas-Műszaki Nagyker" becomes "vasmuszaki".
    auto slugOf = [](const QString& text) {
        QString s;
        for (QChar c : text.section(u' ', 0, 0).toLower().normalized(QString::NormalizationForm_D))
            if (c.isLetterOrNumber() && c.unicode() < 128)
                s += c;
        return s;
    };
    {
        BatchInsert insert(db, QStringLiteral("Gyarto"),
                           {QStringLiteral("GYART"), QStringLiteral("ORSZ"), QStringLiteral("KCIM"), QStringLiteral("IRSZAM"),
                            QStringLiteral("TELEP"), QStringLiteral("UTCA"), QStringLiteral("HAZSZ"), QStringLiteral("TEL"),
                            QStringLiteral("FAX"), QStringLiteral("EMAIL"), QStringLiteral("WWW"), QStringLiteral("UINT"),
                            QStringLiteral("EA"), QStringLiteral("EB"), QStringLiteral("EC"), QStringLiteral("MEGJ")},
                           100);
        // The 16 values match the 16 columns in order; KCIM, EA, EB, EC and MEGJ stay empty.
        // Elements of a braced list are evaluated left to right, so the rng draws happen in a
        // fixed order.
        for (const QString& maker : w.makers)
            insert.add({maker, QStringLiteral("Magyarország"), QString(), postCode(), w.settlements[rng.bounded(int(w.settlements.size()))],
                        w.streets[rng.bounded(int(w.streets.size()))], QString::number(rng.bounded(1, 120)), phone(), phone(),
                        QStringLiteral("info@%1.hu").arg(slugOf(maker)), QStringLiteral("www.%1.hu").arg(slugOf(maker)),
                        w.surnames[rng.bounded(int(w.surnames.size()))] + u' ' + w.givenNames[rng.bounded(int(w.givenNames.size()))],
                        QString(), QString(), QString(), QString()});
        insert.finish();
        rows += insert.rowsWritten();
    }
    {
        BatchInsert insert(db, QStringLiteral("Szall"),
                           {QStringLiteral("SZALL"), QStringLiteral("ORSZ"), QStringLiteral("ADOSZ"), QStringLiteral("EUADOSZ"),
                            QStringLiteral("BSZLA"), QStringLiteral("KCIM"), QStringLiteral("IRSZAM"), QStringLiteral("TELEP"),
                            QStringLiteral("UTCA"), QStringLiteral("HAZSZ"), QStringLiteral("TEL"), QStringLiteral("FAX"),
                            QStringLiteral("EMAIL"), QStringLiteral("WWW"), QStringLiteral("UINT"), QStringLiteral("EA"),
                            QStringLiteral("EB"), QStringLiteral("EC"), QStringLiteral("MEGJ")},
                           100);
        for (const QString& supplier : w.suppliers) {
            // The same eight-digit number appears in ADOSZ as "nnnnnnnn-2-nn" (with a suffix of
            // 10..43) and in EUADOSZ after "HU".
            const QString tax = QString::number(rng.bounded(10000000, 99999999));
            insert.add({supplier, QStringLiteral("Magyarország"), tax + QStringLiteral("-2-") + QString::number(rng.bounded(10, 44)),
                        QStringLiteral("HU") + tax,
                        QStringLiteral("11700000-%1-00000000").arg(rng.bounded(10000000, 99999999)), QString(), postCode(),
                        w.settlements[rng.bounded(int(w.settlements.size()))], w.streets[rng.bounded(int(w.streets.size()))],
                        QString::number(rng.bounded(1, 120)), phone(), phone(), QStringLiteral("rendeles@%1.hu").arg(slugOf(supplier)),
                        QStringLiteral("www.%1.hu").arg(slugOf(supplier)),
                        w.surnames[rng.bounded(int(w.surnames.size()))] + u' ' + w.givenNames[rng.bounded(int(w.givenNames.size()))],
                        QString(), QString(), QString(), QString()});
        }
        insert.finish();
        rows += insert.rowsWritten();
    }
    {
        BatchInsert insert(db, QStringLiteral("Cimtar"),
                           {QStringLiteral("NEV"), QStringLiteral("TIP"), QStringLiteral("IRSZ"), QStringLiteral("TELEP"),
                            QStringLiteral("UTCA"), QStringLiteral("HAZSZ"), QStringLiteral("TEL"), QStringLiteral("FAX"),
                            QStringLiteral("EMAIL"), QStringLiteral("WWW"), QStringLiteral("EA"), QStringLiteral("EB"),
                            QStringLiteral("EC"), QStringLiteral("LEIRAS")},
                           100);
        // 500 contacts. The e-mail address ends in the index i, so addresses stay distinct even
        // when surnames repeat. About one row in four gets a note, and a note index is drawn only
        // then, so the number of draws per row varies.
        for (int i = 0; i < 500; ++i) {
            const QString surname = w.surnames[rng.bounded(int(w.surnames.size()))];
            insert.add({surname + u' ' + w.givenNames[rng.bounded(int(w.givenNames.size()))],
                        w.contactTypes[rng.bounded(int(w.contactTypes.size()))], postCode(),
                        w.settlements[rng.bounded(int(w.settlements.size()))], w.streets[rng.bounded(int(w.streets.size()))],
                        QString::number(rng.bounded(1, 120)), phone(), QString(),
                        QStringLiteral("%1.%2@posta.hu").arg(slugOf(surname)).arg(i), QString(), QString(), QString(), QString(),
                        rng.bounded(4) == 0 ? w.notes[rng.bounded(int(w.notes.size()))] : QString()});
        }
        insert.finish();
        rows += insert.rowsWritten();
    }
    say(QStringLiteral("code tables, makers, suppliers, address book: %1 rows in %2").arg(rows).arg(seconds(t)));
}

// Loads three semicolon-separated files whose first line names the columns. A missing folder
// option skips them all. A missing file is reported and its table left empty rather than failing.
// Blank lines are skipped. Short rows are padded with empty strings, and fields beyond the header
// are dropped: with the header "A;B;C", the line "1;2" is written as "1", "2", "".
void Seeder::writeReferenceTables(QSqlDatabase db)
{
    if (m_options.referenceDir.isEmpty())
        return;
    QElapsedTimer t;
    t.start();
    qint64 rows = 0;
    const QList<std::pair<QString, QString>> files = {{QStringLiteral("irsz.csv"), QStringLiteral("Irsz")},
                                                      {QStringLiteral("orsz.csv"), QStringLiteral("Orsz")},
                                                      {QStringLiteral("nevn.csv"), QStringLiteral("Nevn")}};
    for (const auto& [file, table] : files) {
        QFile f(QDir(m_options.referenceDir).filePath(file));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
            say(QStringLiteral("reference table %1: %2 not found, left empty").arg(table, f.fileName()));
            continue;
        }
        QTextStream in(&f);
        const QStringList columns = in.readLine().split(u';');
        BatchInsert insert(db, table, columns, 500);
        while (!in.atEnd()) {
            const QString line = in.readLine();
            if (line.isEmpty())
                continue;
            QStringList fields = line.split(u';');
            while (fields.size() < columns.size())
                fields << QString();
            QVariantList values;
            for (qsizetype i = 0; i < columns.size(); ++i)
                values << fields[i];
            insert.add(values);
        }
        insert.finish();
        rows += insert.rowsWritten();
    }
    say(QStringLiteral("reference tables (settlements, countries, name days): %1 rows in %2").arg(rows).arg(seconds(t)));
}

// Writes one Vemsor row per warehouse, with VEMZKOD set to its slot letter and KERT to 0, then
// every product in batches of 50. The picture is encoded once and passed with every product. No
// picture is made when pictures is 0, and the array is then empty.
void Seeder::writeProducts(QSqlDatabase db, const SampleData& data)
{
    QElapsedTimer t;
    t.start();
    {
        BatchInsert insert(db, QStringLiteral("Vemsor"),
                           {QStringLiteral("RNEV"), QStringLiteral("RTIP"), QStringLiteral("LRDAT"), QStringLiteral("RLEIR"),
                            QStringLiteral("KEERTSZ"), QStringLiteral("BBIZETAG"), QStringLiteral("KBIZETAG"),
                            QStringLiteral("RKBIZETAG"), QStringLiteral("KERT"), QStringLiteral("KERTDAT"),
                            QStringLiteral("VEMZKOD"), QStringLiteral("EA"), QStringLiteral("EB"), QStringLiteral("EC")},
                           20);
        for (const Warehouse& h : data.warehouses())
            insert.add({h.name, h.type, h.created, h.description, QString(), h.receiptPrefix, h.issuePrefix, h.transferPrefix,
                        0.0, QString(), QString(h.slot), QString(), QString(), QString()});
        insert.finish();
    }
    const QByteArray picture = data.sizes().pictures > 0 ? makeSamplePicture(m_options.pictureBytes, m_options.seed) : QByteArray();
    // Captures the time for warehouses and picture generation before the timer restarts for the
    // products.
    const QString made = seconds(t);
    t.restart();
    // Fifty products a statement keep a statement of pictures well under the server's packet limit.
    BatchInsert insert(db, QStringLiteral("Termek"), productColumns(), 50);
    int pictures = 0;
    for (const Product& p : data.products()) {
        insert.add(productValues(p, picture));
        pictures += p.picture ? 1 : 0;
    }
    insert.finish();
    say(QStringLiteral("warehouses: %1 rows; picture: a JPEG of %2 bytes made in %3")
            .arg(data.warehouses().size())
            .arg(picture.size())
            .arg(made));
    say(QStringLiteral("products: %1 rows, %2 with a picture (%3 MB of pictures) in %4")
            .arg(insert.rowsWritten())
            .arg(pictures)
            .arg(double(pictures) * double(picture.size()) / 1e6, 0, 'f', 1)
            .arg(seconds(t)));
}

// Returns without writing when there is no warehouse, no movement row or no product. Otherwise the
// workers share out the tables through an atomic counter, each on its own connection.
void Seeder::writeMovements(const SampleData& data)
{
    const int tables = int(data.warehouses().size());
    if (tables == 0 || data.sizes().movements == 0 || data.products().empty())
        return;
    QElapsedTimer t;
    t.start();
    std::atomic<int> nextTable{0};
    std::atomic<qint64> written{0};
    std::mutex errorLock;
    QString error;
    auto worker = [&](int id) {
        // Declared before the try block, so the connection is removed after db goes out of scope,
        // even when an exception leaves the block. Each thread needs its own connection name.
        const ConnectionName name{QStringLiteral("seed_movements_%1").arg(id)};
        try {
            QSqlDatabase db = openSeedConnection(m_options.server, name.name, m_options.server.database);
            // The post-increment on the atomic hands each table index to exactly one worker. With
            // 10 tables and 4 jobs, the first four workers take 0..3, and whoever finishes first
            // takes 4.
            for (int w = nextTable++; w < tables; w = nextTable++) {
                {
                    const std::lock_guard lock(errorLock);
                    // Once any worker has failed, the others start no new table; a table already
                    // in progress still runs to its end.
                    if (!error.isEmpty())
                        break;
                }
                const auto slot = vem::data::warehouseSlotTables(data.warehouses()[size_t(w)].slot);
                BatchInsert insert(db, slot->movementTable, movementColumns(), 1000);
                // Each warehouse's rows come from its own generator, so which thread writes a
                // table, or when, does not change its rows.
                MovementRows rows(data, w);
                QVariantList values;
                while (rows.next(values))
                    insert.add(values);
                insert.finish();
                written += insert.rowsWritten();
            }
        } catch (const std::exception& e) {
            const std::lock_guard lock(errorLock);
            if (error.isEmpty())
                error = QString::fromStdString(e.what());
        }
    };
    // At least one thread and no more than the number of tables: asking for 4 jobs with 3
    // warehouses starts 3 threads. The early return guarantees tables ≥ 1, so the bounds are in
    // order.
    const int jobs = std::clamp(m_options.jobs, 1, tables);
    std::vector<std::thread> threads;
    for (int i = 0; i < jobs; ++i)
        threads.emplace_back(worker, i);
    for (std::thread& th : threads)
        th.join();
    // Only the first error is reported, rethrown on the calling thread after every worker has
    // joined. Tables already written stay in the database.
    if (!error.isEmpty())
        throw BenchError(error);
    say(QStringLiteral("movements: %1 tables, %2 rows in all, written %3 at a time in %4")
            .arg(tables)
            .arg(written.load())
            .arg(jobs)
            .arg(seconds(t)));
}

// One ANALYZE TABLE statement covers every schema table. The empty loop reads through its result
// rows.
void Seeder::analyze(QSqlDatabase db)
{
    QElapsedTimer t;
    t.start();
    QStringList names;
    for (const vem::data::TableDef& table : vem::data::schemaTables())
        names << u'`' + table.name + u'`';
    // Fresh statistics, so that the catalogue's table sizes are those of the seeded rows.
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("ANALYZE TABLE ") + names.join(QStringLiteral(", "))))
        throw BenchError(QStringLiteral("ANALYZE TABLE: %1").arg(q.lastError().text()));
    while (q.next()) {
    }
    say(QStringLiteral("statistics: analyzed in %1").arg(seconds(t)));
}

// Creates the copy database, honouring --drop-existing, and its tables. It then fills Termek
// server-side from the main database with every product column except FOTO, which keeps its column
// default. Only Termek gets rows and fresh statistics.
void Seeder::copyWithoutPictures(QSqlDatabase admin)
{
    QElapsedTimer t;
    t.start();
    const QString copy = m_options.copyWithoutPictures;
    createDatabase(admin, copy);
    createTables(admin, copy);
    QStringList columns;
    for (const QString& c : productColumns())
        if (c != u"FOTO")
            columns << u'`' + c + u'`';
    const QString list = columns.join(QStringLiteral(", "));
    // The same column list fills both the INSERT and the SELECT, so the columns line up. The
    // multi-argument arg() replaces %1..%3 in one pass.
    execOrThrow(admin, QStringLiteral("INSERT INTO `%1`.`Termek` (%2) SELECT %2 FROM `%3`.`Termek`")
                           .arg(copy, list, m_options.server.database));
    execOrThrow(admin, QStringLiteral("ANALYZE TABLE `%1`.`Termek`").arg(copy));
    say(QStringLiteral("database %1: the same products without pictures, copied in %2").arg(copy, seconds(t)));
}

} // namespace vem::bench
