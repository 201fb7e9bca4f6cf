// The statement lines of the 30 tables and the table object on each; the columns and indexes
// are read back from the lines.
#include "data/schema/creation_parser.h"
#include "data/schema/schema.h"

namespace vem::data {

namespace {

// The address book; its one index, on NEV, closes the last line.
QStringList cimtarLines()
{
    return {
        QStringLiteral(".`Cimtar` ( `NEV` CHAR(40) NULL , `TIP` CHAR(15) NULL , `IRSZ` CHAR(4) NULL ,"),
        QStringLiteral("`TELEP` CHAR(40) NULL , `UTCA` CHAR(25) NULL , `HAZSZ` CHAR(10) NULL , `TEL` CHAR(15) NULL , `FAX` CHAR(15) NULL ,"),
        QStringLiteral("`EMAIL` CHAR(30) NULL , `WWW` CHAR(40) NULL , `EA` CHAR(20) NULL , `EB` CHAR(20) NULL , `EC` CHAR(20) NULL ,"),
        QStringLiteral("`LEIRAS` TEXT NULL , INDEX `NEV` (`NEV`)) ENGINE = InnoDB;"),
    };
}

// The same columns as the address book, without its index.
QStringList cimtarTmpLines()
{
    // cimtar[1] and cimtar[2] are the lines from TELEP to EC, so both tables keep those columns
    // alike; the first and last lines differ only by the name and the index.
    const QStringList cimtar = cimtarLines();
    return {
        QStringLiteral(".`Cimtar_tmp` ( `NEV` CHAR(40) NULL , `TIP` CHAR(15) NULL , `IRSZ` CHAR(4) NULL ,"),
        cimtar[1],
        cimtar[2],
        QStringLiteral("`LEIRAS` TEXT NULL ) ENGINE = InnoDB;"),
    };
}

// Manufacturers, keyed and ordered by GYART, the column of its one index.
QStringList gyartoLines()
{
    return {
        QStringLiteral(".`Gyarto` ( `GYART` CHAR(20) NULL , `ORSZ` CHAR(20) NULL , `KCIM` CHAR(50) NULL ,"),
        QStringLiteral("`IRSZAM` CHAR(4) NULL , `TELEP` CHAR(38) NULL , `UTCA` CHAR(20) NULL , `HAZSZ` CHAR(10) NULL , `TEL` CHAR(18) NULL ,"),
        QStringLiteral("`FAX` CHAR(18) NULL , `EMAIL` CHAR(25) NULL , `WWW` CHAR(35) NULL , `UINT` CHAR(25) NULL , `EA` CHAR(20) NULL ,"),
        QStringLiteral("`EB` CHAR(20) NULL , `EC` CHAR(20) NULL ,"),
        QStringLiteral("`MEGJ` TEXT NULL , INDEX `GYART` (`GYART`)) ENGINE = InnoDB;"),
    };
}

// The warehouse list: RNEV is the name FindNamedWarehouse looks up and VEMZKOD the one-character
// slot code it returns.
QStringList vemsorLines()
{
    return {
        QStringLiteral(".`Vemsor` ( `RNEV` CHAR(15) NULL , `RTIP` CHAR(15) NULL , `LRDAT` CHAR(10) NULL ,"),
        QStringLiteral("`RLEIR` TEXT NULL , `KEERTSZ` CHAR(15) NULL , `BBIZETAG` CHAR(4) NULL , `KBIZETAG` CHAR(4) NULL , `RKBIZETAG` CHAR(4) NULL ,"),
        QStringLiteral("`KERT` FLOAT NULL , `KERTDAT` CHAR(15) NULL , `VEMZKOD` CHAR(1) NULL , `EA` CHAR(20) NULL ,"),
        QStringLiteral("`EB` CHAR(20) NULL , `EC` CHAR(20) NULL , INDEX `RNEV` (`RNEV`)) ENGINE = InnoDB;"),
    };
}

QString movementTableName(QChar slot)
{
    // 'A' gives "VemzA_mozg"; warehouseSlotTables() finds the table again by this same name, so
    // both must keep building it here.
    return QStringLiteral("Vemz%1_mozg").arg(slot);
}

QString movementObjectName(QChar slot)
{
    // 'A' gives "tbl_RA_mozg", from which TableList::add derives the data source "dsr_RA_mozg".
    return QStringLiteral("tbl_R%1_mozg").arg(slot);
}

// One layout for the ten movement tables; only the table name differs.
QStringList movementLines(QChar slot)
{
    // Only the first line carries the slot, through %1. The last three lines declare nine indexes,
    // MEGNTET over two columns, MEGN then TTSZ.
    return {
        QStringLiteral(".`%1` ( `CRNEV` CHAR(15) NULL , `MEGN` CHAR(30) NULL , `SZALL` CHAR(20) NULL ,").arg(movementTableName(slot)),
        QStringLiteral("`DAT` CHAR(10) NULL , `KESZLE` FLOAT NULL , `TTSZ` FLOAT NULL , `BIZ` CHAR(15) NULL , `BEVET` FLOAT NULL ,"),
        QStringLiteral("`KIVET` FLOAT NULL , `AR` FLOAT NULL , `EGYSAR` FLOAT NULL , `KESZL` FLOAT NULL , `BEVBIZ` CHAR(16) NULL ,"),
        QStringLiteral("`KIVBIZ` CHAR(16) NULL , `RKBIZ` CHAR(20) NULL , `BIZNYOMT` BOOLEAN NULL , `MEGJ` TEXT NULL ,"),
        QStringLiteral("`STORNO` BOOLEAN NULL , `STORNOT` BOOLEAN NULL , `NTMP` FLOAT NULL , `CTMP` CHAR(20) NULL ,"),
        QStringLiteral("`EA` CHAR(20) NULL , `EB` CHAR(20) NULL , `EC` CHAR(20) NULL ,"),
        QStringLiteral(" INDEX `RKBIZ` (`RKBIZ`), INDEX `KIVBIZ` (`KIVBIZ`), INDEX `BEVBIZ` (`BEVBIZ`), INDEX `BIZ` (`BIZ`) ,"),
        QStringLiteral(" INDEX `TTSZ` (`TTSZ`), INDEX `DAT` (`DAT`), INDEX `SZALL` (`SZALL`), INDEX `MEGN` (`MEGN`) ,"),
        QStringLiteral(" INDEX `MEGNTET` (`MEGN`, `TTSZ`)) ENGINE = InnoDB;"),
    };
}

QStringList szallLines()
{
    // The closing line starts with a blank and the one before ends in ", ": the parser skips
    // blanks between tokens, so these parse like the others.
    return {
        QStringLiteral(".`Szall` ( `SZALL` CHAR(20) NULL , `ORSZ` CHAR(20) NULL , `ADOSZ` CHAR(13) NULL ,"),
        QStringLiteral("`EUADOSZ` CHAR(20) NULL , `BSZLA` CHAR(26) NULL , `KCIM` CHAR(50) NULL , `IRSZAM` CHAR(4) NULL , `TELEP` CHAR(38) NULL ,"),
        QStringLiteral("`UTCA` CHAR(20) NULL , `HAZSZ` CHAR(10) NULL , `TEL` CHAR(18) NULL , `FAX` CHAR(18) NULL , `EMAIL` CHAR(25) NULL ,"),
        QStringLiteral("`WWW` CHAR(35) NULL , `UINT` CHAR(25) NULL , `EA` CHAR(20) NULL , `EB` CHAR(20) NULL ,"),
        QStringLiteral("`EC` CHAR(20) NULL , `MEGJ` TEXT NULL , "),
        QStringLiteral(" INDEX `SZALL` (`SZALL`)) ENGINE = InnoDB;"),
    };
}

QStringList termekLines()
{
    // Edits here reach Termek_tmp: termek[8] to termek[11] hold the ten TTSZ and ten KESZL
    // columns, termek[15] the closing MEGN index, and moving or splitting lines changes what it
    // copies.
    return {
        QStringLiteral(".`Termek` ( `TIP` CHAR(15) NULL , `MEGN` CHAR(30) NULL , `AMEGN` CHAR(30) NULL ,"),
        QStringLiteral("`NMEGN` CHAR(30) NULL , `CIKKSZ` CHAR(15) NULL , `KODSZ` CHAR(15) NULL , `TKODSZ` CHAR(15) NULL , `SZSZ` CHAR(15) NULL ,"),
        QStringLiteral("`TCSA` CHAR(15) NULL , `TCSB` CHAR(15) NULL , `TCSC` CHAR(15) NULL , `ARTIP` CHAR(13) NULL , `ME` CHAR(5) NULL ,"),
        QStringLiteral("`MINKESZL` FLOAT NULL , `OKESZL` FLOAT NULL , `MINREND` FLOAT NULL , `AKTK` FLOAT NULL , `KERT` FLOAT NULL ,"),
        QStringLiteral("`MAGASS` FLOAT NULL , `SZELESS` FLOAT NULL , `MELYSEG` FLOAT NULL , `SULYN` FLOAT NULL , `SULYB` FLOAT NULL ,"),
        QStringLiteral("`SZIN` CHAR(30) NULL , `AKTIV` BOOLEAN NULL , `UJ` BOOLEAN NULL , `GARANC` CHAR(2) NULL ,"),
        QStringLiteral("`GYART` CHAR(20) NULL , `TWEB` CHAR(40) NULL , `FOTO` LONGBLOB NULL , `MEGJ` TEXT NULL ,"),
        QStringLiteral("`EA` CHAR(30) NULL , `EB` CHAR(30) NULL , `EC` CHAR(30) NULL , `ED` CHAR(30) NULL ,"),
        QStringLiteral("`TTSZA` FLOAT NULL , `TTSZB` FLOAT NULL , `TTSZC` FLOAT NULL , `TTSZD` FLOAT NULL , `TTSZE` FLOAT NULL ,"),
        QStringLiteral("`TTSZF` FLOAT NULL , `TTSZG` FLOAT NULL , `TTSZH` FLOAT NULL , `TTSZI` FLOAT NULL , `TTSZJ` FLOAT NULL ,"),
        QStringLiteral("`KESZLA` FLOAT NULL , `KESZLB` FLOAT NULL , `KESZLC` FLOAT NULL , `KESZLD` FLOAT NULL , `KESZLE` FLOAT NULL ,"),
        QStringLiteral("`KESZLF` FLOAT NULL , `KESZLG` FLOAT NULL , `KESZLH` FLOAT NULL , `KESZLI` FLOAT NULL , `KESZLJ` FLOAT NULL ,"),
        QStringLiteral("`CARTMP` CHAR(10) NULL , `NUMTMP` FLOAT NULL , "),
        QStringLiteral(" INDEX `SZSZ` (`SZSZ`), INDEX `TKODSZ` (`TKODSZ`), INDEX `CIKKSZ` (`CIKKSZ`), INDEX `NMEGN` (`NMEGN`) ,"),
        QStringLiteral(" INDEX `AMEGN` (`AMEGN`) ,"),
        QStringLiteral(" INDEX `MEGN` (`MEGN`)) ENGINE = InnoDB;"),
    };
}

// The inventory work table takes the per-slot item-number and stock columns (lines 9 to 12)
// and the closing product-name index (line 16) from the product table; the index on its run
// key comes before that.
QStringList termekTmpLines()
{
    const QStringList termek = termekLines();
    // The CARTMP index declared here is one AddedIndexBuilder adds to databases lacking it; the
    // builder takes its columns from these parsed lines, so the declaration must stay.
    return {
        QStringLiteral(".`Termek_tmp` ( `MEGN` CHAR(30) NULL , `CIKKSZ` CHAR(15) NULL , `ME` CHAR(5) NULL ,"),
        QStringLiteral("`AKTK` FLOAT NULL , `KERT` FLOAT NULL , `GYART` CHAR(20) NULL ,"),
        termek[8],
        termek[9],
        termek[10],
        termek[11],
        QStringLiteral("`CARTMP` CHAR(10) NULL , `NUMTMP` FLOAT NULL , `CARTMPB` CHAR(20) NULL ,"),
        QStringLiteral("`ARA` FLOAT NULL , `ARB` FLOAT NULL , `ARC` FLOAT NULL , `ARD` FLOAT NULL , `ARE` FLOAT NULL ,"),
        QStringLiteral("`ARF` FLOAT NULL , `ARG` FLOAT NULL , `ARH` FLOAT NULL , `ARI` FLOAT NULL , `ARJ` FLOAT NULL ,"),
        QStringLiteral("`KERTA` FLOAT NULL , `KERTB` FLOAT NULL , `KERTC` FLOAT NULL , `KERTD` FLOAT NULL , `KERTE` FLOAT NULL ,"),
        QStringLiteral("`KERTF` FLOAT NULL , `KERTG` FLOAT NULL , `KERTH` FLOAT NULL , `KERTI` FLOAT NULL , `KERTJ` FLOAT NULL ,"),
        QStringLiteral(" INDEX `CARTMP` (`CARTMP`) ,"),
        termek[15],
    };
}

// Collects the definitions in the order added; each add parses the lines at once, so a malformed
// line throws std::invalid_argument out of buildTables() and out of the first schemaTables() call.
class TableList {
public:
    //! Adds the next table; `indexOrder` is "A" or "A;B", empty for none.
    void add(QStringList lines, const QString& objectName, QStringList keyColumns, vem::db::KeyKind keyKind,
             const QString& indexOrder)
    {
        ParsedTable parsed = parseCreationLines(lines);
        TableDef table;
        // Numbered from 1 in the order of the add calls, so moving a call renumbers every table
        // after it.
        table.number = int(m_tables.size()) + 1;
        // The name comes from the parsed statement, not from objectName.
        table.name = std::move(parsed.name);
        table.creationLines = std::move(lines);
        table.columns = std::move(parsed.columns);
        table.indexNames = std::move(parsed.indexNames);
        table.indexColumns = std::move(parsed.indexColumns);
        table.objectName = objectName;
        // mid(4) drops the four characters of "tbl_": "tbl_T_Termek" gives "dsr_T_Termek". Every
        // object name passed below starts with that prefix.
        table.dataSourceName = QStringLiteral("dsr_") + objectName.mid(4); // after "tbl_"
        table.keyColumns = std::move(keyColumns);
        table.keyKind = keyKind;
        table.indexOrder = indexOrder;
        m_tables << std::move(table);
    }

    //! A table of one line.
    void add(const QString& line, const QString& objectName, QStringList keyColumns, vem::db::KeyKind keyKind,
             const QString& indexOrder)
    {
        // Wraps a one-line statement, as most small tables below are written.
        add(QStringList{line}, objectName, std::move(keyColumns), keyKind, indexOrder);
    }

    // Moves the list out, leaving this TableList empty; buildTables() calls it once, at the end.
    QList<TableDef> take() { return std::move(m_tables); }

private:
    QList<TableDef> m_tables;
};

// Builds the 30 definitions for schemaTables().
QList<TableDef> buildTables()
{
    const QString megn = QStringLiteral("MEGN");
    // Whether a table's key names one thing by design (a product by its name, an address by its
    // name, a work-table row by the number drawn for it, a movement by product and item number)
    // or repeats (post codes shared by settlements, a name's several name days, a label run's
    // rows); see vem::db::RowIdentity. The diary's keys are drawn one per entry, but entries an
    // earlier build stored share an empty or NULL key, and the calendar holds one day's entries
    // only: a sibling on another day is never among the rows held, so only every value names an
    // entry.
    const vem::db::KeyKind oneThing = vem::db::KeyKind::NamesOneThing, repeating = vem::db::KeyKind::Repeating;
    // The add calls run in creation order: Cimtar is 1, the movement tables of 'A' to 'J' are 12
    // to 21, and Vkod_tmp is 30.
    TableList t;
    t.add(cimtarLines(), QStringLiteral("tbl_Cimtar"), {QStringLiteral("NEV")}, oneThing, QStringLiteral("NEV"));
    // The work copy is keyed by NEV like the address book but as repeating, with no initial order;
    // its statement declares no index.
    t.add(cimtarTmpLines(), QStringLiteral("tbl_Cimtar_tmp"), {QStringLiteral("NEV")}, repeating, QString());
    // Here "A" is the Config table's first column, used as both key and initial order.
    t.add(QStringLiteral(".`Config` ( `A` CHAR(15) NULL , `B` CHAR(60) NULL , `C` FLOAT NULL , INDEX `A` (`A`) ) ENGINE = InnoDB;"),
          QStringLiteral("tbl_Config"), {QStringLiteral("A")}, oneThing, QStringLiteral("A"));
    // Keyed by IRSZ but ordered by TELEP, the other indexed column.
    t.add(QStringLiteral(".`Irsz` ( `IRSZ` CHAR(4) NULL , `TELEP` CHAR(38) NULL , `TELK` CHAR(2) NULL , INDEX `IRSZ` (`IRSZ`) , INDEX `TELEP` (`TELEP`)) ENGINE = InnoDB;"),
          QStringLiteral("tbl_T_Irsz"), {QStringLiteral("IRSZ")}, repeating, QStringLiteral("TELEP"));
    // Countries are found by MEGNEV, not by the indexed KOD.
    t.add(QStringLiteral(".`Orsz` ( `KOD` CHAR(3) NULL , `MEGNEV` CHAR(31) NULL , `JEL` CHAR(3) NULL , INDEX `KOD` (`KOD`) , INDEX `MEGNEV` (`MEGNEV`)) ENGINE = InnoDB;"),
          QStringLiteral("tbl_T_Orsz"), {QStringLiteral("MEGNEV")}, oneThing, QStringLiteral("MEGNEV"));
    t.add(gyartoLines(), QStringLiteral("tbl_T_Gyarto"), {QStringLiteral("GYART")}, oneThing, QStringLiteral("GYART"));
    // Spacing varies inside these one-line statements ("NULL," and double blanks); the parser
    // skips blanks before each token, so they parse as the others.
    t.add(QStringLiteral(".`Hinapl` ( `DAT` CHAR(10) NULL , `TIME` CHAR(5) NULL , `SZOV` CHAR(50) NULL, `LEIR` TEXT NULL, `OK` BOOLEAN NULL  , `KEYF` CHAR(10) NULL,  INDEX `DAT` (`DAT`) , INDEX `SZOV` (`SZOV`)) ENGINE = InnoDB;"),
          QStringLiteral("tbl_HInaplo"), {QStringLiteral("KEYF")}, repeating, QStringLiteral("DAT"));
    // A two-column key, SZUR then ECMEGN, ordered by MEGN; the SZUR index is one AddedIndexBuilder
    // adds to databases lacking it.
    t.add(QStringLiteral(".`Kiv_ossz` ( `MEGN` CHAR(30) NULL , `ME` CHAR(5) NULL , `EC` CHAR(20) NULL, `KIVSZAM` FLOAT NULL, `KIVOSSZ` FLOAT NULL  , `ECMEGN` CHAR(50) NULL ,  `SZUR` INT NULL ,INDEX `MEGN` (`MEGN`) , INDEX `ECMEGN` (`ECMEGN`) , INDEX `SZUR` (`SZUR`)) ENGINE = InnoDB;"),
          QStringLiteral("tbl_Kiv_ossz"), {QStringLiteral("SZUR"), QStringLiteral("ECMEGN")}, oneThing, megn);
    t.add(QStringLiteral(".`M_naplo` ( `DAT` CHAR(20) NULL , `MUC` CHAR(21) NULL , `CFALL` CHAR(60) NULL, `MERET` FLOAT NULL, `VEDELEM` BOOLEAN NULL  , `EREDM` CHAR(50) NULL , INDEX `DAT` (`DAT`)) ENGINE = InnoDB;"),
          QStringLiteral("tbl_M_naplo"), {QStringLiteral("DAT")}, repeating, QStringLiteral("DAT"));
    t.add(QStringLiteral(".`Nevn` ( `NEV` CHAR(25) NULL , `DAT` CHAR(5) NULL , `LEIR` CHAR(110) NULL , INDEX `NEV` (`NEV`) , INDEX `DAT` (`DAT`)) ENGINE = InnoDB;"),
          QStringLiteral("tbl_Nevnap"), {QStringLiteral("NEV")}, repeating, QStringLiteral("DAT"));
    // Warehouses are keyed by their slot code VEMZKOD but listed in name order, RNEV.
    t.add(vemsorLines(), QStringLiteral("tbl_Vemsor"), {QStringLiteral("VEMZKOD")}, oneThing, QStringLiteral("RNEV"));
    // A movement row is found by product and item number together: item numbers count per product.
    for (QChar slot : warehouseSlots())
        t.add(movementLines(slot), movementObjectName(slot), {megn, QStringLiteral("TTSZ")}, oneThing, QStringLiteral("TTSZ"));
    // Table 22 follows the ten movement tables.
    t.add(szallLines(), QStringLiteral("tbl_T_Szall"), {QStringLiteral("SZALL")}, oneThing, QStringLiteral("SZALL"));
    t.add(QStringLiteral(".`T_artip` ( `ARTIP` CHAR(13) NULL , INDEX `ARTIP` (`ARTIP`)) ENGINE = InnoDB;"),
          QStringLiteral("tbl_T_Artip"), {QStringLiteral("ARTIP")}, oneThing, QStringLiteral("ARTIP"));
    t.add(QStringLiteral(".`T_Ctip` ( `CIMTTIP` CHAR(15) NULL , INDEX `CIMTTIP` (`CIMTTIP`)) ENGINE = InnoDB;"),
          QStringLiteral("tbl_T_Ctip"), {QStringLiteral("CIMTTIP")}, oneThing, QStringLiteral("CIMTTIP"));
    t.add(QStringLiteral(".`T_rtip` ( `RTIP` CHAR(15) NULL , INDEX `RTIP` (`RTIP`)) ENGINE = InnoDB;"),
          QStringLiteral("tbl_T_Rtip"), {QStringLiteral("RTIP")}, oneThing, QStringLiteral("RTIP"));
    t.add(QStringLiteral(".`T_termcs` ( `TCS` CHAR(15) NULL , INDEX `TCS` (`TCS`)) ENGINE = InnoDB;"),
          QStringLiteral("tbl_T_Termcs"), {QStringLiteral("TCS")}, oneThing, QStringLiteral("TCS"));
    t.add(QStringLiteral(".`T_termtip` ( `TIP` CHAR(15) NULL , INDEX `TIP` (`TIP`)) ENGINE = InnoDB;"),
          QStringLiteral("tbl_T_Termtip"), {QStringLiteral("TIP")}, oneThing, QStringLiteral("TIP"));
    // The product table keys and orders by MEGN, held once in megn for this and the other MEGN
    // uses.
    t.add(termekLines(), QStringLiteral("tbl_T_Termek"), {megn}, oneThing, megn);
    // Keyed by the two work columns CARTMP and CARTMPB together; CARTMP carries the index
    // AddedIndexBuilder adds.
    t.add(termekTmpLines(), QStringLiteral("tbl_T_Termek_tmp"), {QStringLiteral("CARTMP"), QStringLiteral("CARTMPB")}, oneThing, megn);
    // The last, number 30: a repeating SZUR key ordered by MEGN; its SZUR index is also one
    // AddedIndexBuilder adds.
    t.add(QStringLiteral(".`Vkod_tmp` ( `MEGN` CHAR(30) NULL , `VKOD` CHAR(15) NULL , `NUM` FLOAT NULL , `SZUR` INT NULL , INDEX `MEGN` (`MEGN`) , INDEX `SZUR` (`SZUR`)) ENGINE = InnoDB;"),
          QStringLiteral("tbl_Vkod_tmp"), {QStringLiteral("SZUR")}, repeating, megn);
    return t.take();
}

} // namespace

const QList<TableDef>& schemaTables()
{
    // Built once, on the first call, as a C++ function-local static; if buildTables() throws, the
    // next call runs it again.
    static const QList<TableDef> tables = buildTables();
    return tables;
}

const QList<QChar>& warehouseSlots()
{
    // The order here is the order the movement tables are created and numbered in.
    static const QList<QChar> letters = {u'A', u'B', u'C', u'D', u'E', u'F', u'G', u'H', u'I', u'J'};
    return letters;
}

std::optional<WarehouseSlotTables> warehouseSlotTables(QChar slot)
{
    // contains() compares exactly, so 'a' or 'K' gives nullopt.
    if (!warehouseSlots().contains(slot))
        return std::nullopt;
    // Found by the same name movementLines() gave the table, so the name, object and data source
    // are those set in buildTables().
    const TableDef* table = findSchemaTable(movementTableName(slot));
    Q_ASSERT(table);
    // For 'C': "VemzC_mozg", "tbl_RC_mozg", "dsr_RC_mozg", "TTSZC" and "KESZLC"; the last two are
    // Termek columns from its TTSZ and KESZL lines.
    return WarehouseSlotTables{
        slot,
        table->name,
        table->objectName,
        table->dataSourceName,
        QStringLiteral("TTSZ") + slot,
        QStringLiteral("KESZL") + slot,
    };
}

} // namespace vem::data
