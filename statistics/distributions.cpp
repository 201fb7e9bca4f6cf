// The distribution dialogs and the parameters of each.
#include "statistics/distributions.h"

namespace vem::statistics {

namespace {

// The three statement lines and the filter of one column's distribution: the count under the
// column's name with a "C" before it. Text columns leave out the empty value; COUNT leaves the
// NULL group at 0, which no filter lets through.
GroupedCountParams counted(const char* form, const char* caption, const char* table, const char* column,
                           bool text, const char* countLabel, const char* valueTitle)
{
    // For example, column "ORSZ" gives the count name "CORSZ". The statement lines become "SELECT
    // ORSZ, COUNT(ORSZ) as CORSZ", "FROM Gyarto" and "GROUP BY ORSZ", and the filter becomes "ORSZ
    // <> '' and CORSZ > 0".
    const QString c = QString::fromLatin1(column);
    const QString count = u'C' + c;
    GroupedCountParams p;
    p.objectName = QString::fromLatin1(form);
    p.caption = QString::fromUtf8(caption);
    // The lines stay separate here; FormShow joins them with newlines. Table and column names go
    // into the text as they stand, so only the fixed names of the table below are ever passed.
    p.sql = QStringList{QStringLiteral("SELECT %1, COUNT(%1) as %2").arg(c, count),
                        QStringLiteral("FROM %1").arg(QString::fromLatin1(table)), QStringLiteral("GROUP BY %1").arg(c)};
    // With text false, as for AKTIV and UJ, there is no empty-value test and the filter is only
    // the count test, for example "CAKTIV > 0".
    p.filter = (text ? c + QStringLiteral(" <> '' and ") : QString()) + count + QStringLiteral(" > 0");
    // The grid shows the grouped value at width 323 under valueTitle, and the count centred under
    // "Tárolva".
    p.valueColumn = groupedValueColumn(column, valueTitle);
    p.countColumn = storedCountColumn(qPrintable(count));
    p.countLabel = QString::fromUtf8(countLabel);
    return p;
}

// "Dupla click: Ország az egészhez viszonyítva|Dupla click: Ország az egészhez viszonyítva !"
QString hintOf(const char* what)
{
    // Both halves of the hint are the same text, the second with " !" after it. For example,
    // "Szín" gives "Dupla click: Szín|Dupla click: Szín !".
    const QString text = QStringLiteral("Dupla click: ") + QString::fromUtf8(what);
    return text + u'|' + text + QStringLiteral(" !");
}

QString comparedHint(const char* what)
{
    // The suffix is appended to the UTF-8 bytes, so accented letters reach hintOf intact. The
    // temporary's data lives to the end of the full expression, which covers the call.
    return hintOf((QByteArray(what) + " az egészhez viszonyítva").constData());
}

ShareChartTexts chartTexts(const char* category, const char* slice, const char* total, const char* title)
{
    // The four texts are passed in the order category label, slice name, total label, chart title.
    return {QString::fromUtf8(category), QString::fromUtf8(slice), QString::fromUtf8(total), QString::fromUtf8(title)};
}

} // namespace

const DistributionParams& distributionParams(Distribution distribution)
{
    // The country and settlement texts are shared by the manufacturer and supplier entries. They
    // are built on every call, but only the first call's static initialisation reads them.
    const ShareChartTexts countries = chartTexts("Ország:", "Ország", "Összes ország (egész):", "Ország szerinti megoszlás");
    const ShareChartTexts settlements =
        chartTexts("Település:", "Település", "Összes település (egész):", "Település szerinti megoszlás");
    // The array is built once, on the first call, and lives for the rest of the program. That
    // lifetime is what the dialogs' reference members need. Entries must stay in the order of the
    // Distribution enumerators: eleven of each.
    static const DistributionParams params[] = {
        {counted("Form139", "Gyártó adatok megoszlása /Ország szerint/:", "Gyarto", "ORSZ", true,
                 "Gyártó adatokban tárolt országok száma", "Ország"),
         comparedHint("Ország"), countries},
        {counted("Form141", "Gyártó adatok megoszlása /Település szerint/:", "Gyarto", "TELEP", true,
                 "Gyártó adatokban tárolt települések száma", "Település"),
         comparedHint("Település"), settlements},
        {counted("Form142", "Szállító adatok megoszlása /Ország szerint/:", "Szall", "ORSZ", true,
                 "Szállító adatokban tárolt országok száma", "Ország"),
         comparedHint("Ország"), countries},
        {counted("Form143", "Szállító adatok megoszlása /Település szerint/:", "Szall", "TELEP", true,
                 "Szállító adatokban tárolt települések száma", "Település"),
         comparedHint("Település"), settlements},
        {counted("Form144", "Termék adatok megoszlása /Típus szerint/:", "Termek", "TIP", true,
                 "Termék adatokban tárolt típusok száma", "Típus"),
         comparedHint("Típus"), chartTexts("Típus:", "Típus", "Összes típus (egész):", "Típus szerinti megoszlás")},
        {counted("Form145", "Termék adatok megoszlása /Menny. egység szerint/:", "Termek", "ME", true,
                 "Termék adatokban tárolt menny. egységek száma", "Mennyiség egység"),
         comparedHint("Menny. egység"),
         chartTexts("Mennyiség egység:", "Menny. egys.", "Összes m. egys. (egész):", "Mennyiség egység szerinti megoszlás")},
        {counted("Form146", "Termék adatok megoszlása /Ár típus szerint/:", "Termek", "ARTIP", true,
                 "Termék adatokban tárolt ár típusok száma", "Ár típus"),
         comparedHint("Ár típus"),
         chartTexts("Ár típus:", "Ár típus", "Összes ár típus (egész):", "Ár típus szerinti megoszlás")},
        {counted("Form147", "Termék adatok megoszlása /Gyártó szerint/:", "Termek", "GYART", true,
                 "Termék adatokban tárolt gyártók száma", "Gyártó"),
         comparedHint("Gyártó"), chartTexts("Gyártó:", "Gyártó", "Összes gyártó (egész):", "Gyártó szerinti megoszlás")},
        {counted("Form148", "Termék adatok megoszlása /Aktív termék szerint/:", "Termek", "AKTIV", false,
                 "Termék adatokban tárolt aktív termékek száma", "Aktív termék"),
         hintOf("Egészhez viszonyítás"), chartTexts("Aktív termék:", "Termék", "Összes (egész):", "Aktív termék megoszlás")},
        {counted("Form149", "Termék adatok megoszlása /Új termék szerint/:", "Termek", "UJ", false,
                 "Termék adatokban tárolt új termékek száma", "Új termék"),
         hintOf("Egészhez viszonyítás"), chartTexts("Új termék:", "Termék", "Összes (egész):", "Új termék megoszlás")},
        {counted("Form150", "Termék adatok megoszlása /Szín szerint/:", "Termek", "SZIN", true,
                 "Termék adatokban tárolt színek száma", "Szín"),
         comparedHint("Szín"), chartTexts("Szín:", "Szín", "Összes szín (egész):", "Szín szerinti megoszlás")},
    };
    // The argument must be one of the eleven enumerators; there is no bounds check.
    return params[int(distribution)];
}

// Each dialog receives a reference to its static entry. DistributionDialog holds its parameters by
// reference, so nothing is copied per dialog.
TForm139::TForm139(QWidget* parent) : DistributionDialog(distributionParams(Distribution::ManufacturerCountries), parent) {}
TForm141::TForm141(QWidget* parent) : DistributionDialog(distributionParams(Distribution::ManufacturerSettlements), parent) {}
TForm142::TForm142(QWidget* parent) : DistributionDialog(distributionParams(Distribution::SupplierCountries), parent) {}
TForm143::TForm143(QWidget* parent) : DistributionDialog(distributionParams(Distribution::SupplierSettlements), parent) {}
TForm144::TForm144(QWidget* parent) : DistributionDialog(distributionParams(Distribution::ProductTypes), parent) {}
TForm145::TForm145(QWidget* parent) : DistributionDialog(distributionParams(Distribution::ProductUnits), parent) {}
TForm146::TForm146(QWidget* parent) : DistributionDialog(distributionParams(Distribution::ProductPriceTypes), parent) {}
TForm147::TForm147(QWidget* parent) : DistributionDialog(distributionParams(Distribution::ProductManufacturers), parent) {}
TForm148::TForm148(QWidget* parent) : DistributionDialog(distributionParams(Distribution::ActiveProducts), parent) {}
TForm149::TForm149(QWidget* parent) : DistributionDialog(distributionParams(Distribution::NewProducts), parent) {}
TForm150::TForm150(QWidget* parent) : DistributionDialog(distributionParams(Distribution::ProductColours), parent) {}

} // namespace vem::statistics
