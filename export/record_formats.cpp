// The five export record formats and the CSV and TXT line makers.
#include "export/record_formats.h"

#include <initializer_list>

namespace vem::exports {

namespace {
// One column of a format as three UTF-16 literals: the table's column name, its field in the CSV
// header and its label in the TXT block.
struct Entry {
    const char16_t* column;
    const char16_t* csvField;
    const char16_t* label;
};

// Turns literals into a RecordFormat, converting each null-terminated char16_t string with
// QString::fromUtf16. The columns keep the order of `entries`, and that order is the one `values`
// must follow in csvLine and textBlock. The header is stored exactly as given, not joined from the
// csvFields, so a column added to the list needs its field added to the header text as well.
RecordFormat makeFormat(const char16_t* header, int labelWidth, const char16_t* memoColumn,
                        std::initializer_list<Entry> entries)
{
    RecordFormat f;
    f.header = QString::fromUtf16(header);
    f.labelWidth = labelWidth;
    f.memoColumn = QString::fromUtf16(memoColumn);
    // Appends in list order, so entry i becomes columns[i].
    for (const Entry& e : entries)
        f.columns.append({QString::fromUtf16(e.column), QString::fromUtf16(e.csvField), QString::fromUtf16(e.label)});
    return f;
}

// The label of the memo line in every TXT block; at 12 characters it fits every format's W - 2.
const QString memoLabel = QStringLiteral("Megjegyzések");
// Ends every TXT block: 99 hyphens on one line.
const QString separator(99, QLatin1Char('-'));
} // namespace

// Each format is a function-local static, built once on the first call (thread-safe since C++11)
// and returned by reference for the rest of the program's life. The header's fields match the
// entries' csvFields one for one, down to the leading blank of " Ház szám". With W = 19 the labels
// are padded to 17 characters and each value starts at column 19.
const RecordFormat& manufacturerFormat()
{
    static const RecordFormat f = makeFormat(
        u"Gyártó;Ország;Külföldi cím;Ir. szám;Település;Utca; Ház szám;Telefon;Fax;E-mail;Internet cím;Ügyintéző;"
        u"Egyéb-A;Egyéb-B;Egyéb-C",
        19, u"MEGJ",
        {{u"GYART", u"Gyártó", u"Gyártó"},
         {u"ORSZ", u"Ország", u"Ország"},
         {u"KCIM", u"Külföldi cím", u"Külföldi cím cím"},
         {u"IRSZAM", u"Ir. szám", u"Irányító szám"},
         {u"TELEP", u"Település", u"Település"},
         {u"UTCA", u"Utca", u"Utca"},
         {u"HAZSZ", u" Ház szám", u"Ház szám"},
         {u"TEL", u"Telefon", u"Telefon"},
         {u"FAX", u"Fax", u"FAX"},
         {u"EMAIL", u"E-mail", u"E-mail"},
         {u"WWW", u"Internet cím", u"Internet cím"},
         {u"UINT", u"Ügyintéző", u"Ügyintéző"},
         {u"EA", u"Egyéb-A", u"Egyéb - A"},
         {u"EB", u"Egyéb-B", u"Egyéb - B"},
         {u"EC", u"Egyéb-C", u"Egyéb - C"}});
    return f;
}

// Built like the manufacturer format, with the tax and bank fields inserted after "Ország"; W = 19
// here too.
const RecordFormat& supplierFormat()
{
    static const RecordFormat f = makeFormat(
        u"Szállító;Ország;Adószám;EU Adószám;Bankszámla szám;Külföldi cím;Ir. szám;Település;Utca; Ház szám;Telefon;"
        u"Fax;E-mail;Internet cím;Ügyintéző;Egyéb-A;Egyéb-B;Egyéb-C",
        19, u"MEGJ",
        {{u"SZALL", u"Szállító", u"Szállító"},
         {u"ORSZ", u"Ország", u"Ország"},
         {u"ADOSZ", u"Adószám", u"Adószám:"},
         {u"EUADOSZ", u"EU Adószám", u"EU Adószám"},
         {u"BSZLA", u"Bankszámla szám", u"Bankszámla szám"},
         {u"KCIM", u"Külföldi cím", u"Külföldi cím cím"},
         {u"IRSZAM", u"Ir. szám", u"Irányító szám"},
         {u"TELEP", u"Település", u"Település"},
         {u"UTCA", u"Utca", u"Utca"},
         {u"HAZSZ", u" Ház szám", u"Ház szám"},
         {u"TEL", u"Telefon", u"Telefon"},
         {u"FAX", u"Fax", u"FAX"},
         {u"EMAIL", u"E-mail", u"E-mail"},
         {u"WWW", u"Internet cím", u"Internet cím"},
         {u"UINT", u"Ügyintéző", u"Ügyintéző"},
         {u"EA", u"Egyéb-A", u"Egyéb - A"},
         {u"EB", u"Egyéb-B", u"Egyéb - B"},
         {u"EC", u"Egyéb-C", u"Egyéb - C"}});
    return f;
}

// The memo column here is RLEIR, not MEGJ. W = 32 gives labels 30 wide, room for "Vemz. közi
// átv.-i biz. előtag" (29 characters). The header's " Egyéb - B" keeps its leading blank, and so
// does its entry's csvField.
const RecordFormat& warehouseFormat()
{
    static const RecordFormat f = makeFormat(
        u"Vemsor név;Vemsor típus;Létrehozás dátuma;Készl. ért. sz. módja;Bev. biz. előtag;Kiad. biz. előtag;"
        u"Vemz. közi átv.-i biz. előtag;Készlet érték;Készl. ért. sz. dátuma;Vemz. belső kód;Egyéb - A; Egyéb - B;"
        u"Egyéb - C",
        32, u"RLEIR",
        {{u"RNEV", u"Vemsor név", u"Vemsor név"},
         {u"RTIP", u"Vemsor típus", u"Vemsor típus"},
         {u"LRDAT", u"Létrehozás dátuma", u"Létrehozás dátuma"},
         {u"KEERTSZ", u"Készl. ért. sz. módja", u"Készl. ért. számítás módja"},
         {u"BBIZETAG", u"Bev. biz. előtag", u"Bevételi bizonylat előtag"},
         {u"KBIZETAG", u"Kiad. biz. előtag", u"Kivételi bizonylat előtag"},
         {u"RKBIZETAG", u"Vemz. közi átv.-i biz. előtag", u"Vemz. közi átv.-i biz. előtag"},
         {u"KERT", u"Készlet érték", u"Készlet érték"},
         {u"KERTDAT", u"Készl. ért. sz. dátuma", u"Készl. érték sz. dátuma"},
         {u"VEMZKOD", u"Vemz. belső kód", u"Vemsor belső kód"},
         {u"EA", u"Egyéb - A", u"Egyéb - A"},
         {u"EB", u" Egyéb - B", u"Egyéb - B"},
         {u"EC", u"Egyéb - C", u"Egyéb - C"}});
    return f;
}

// W = 20 gives labels 18 wide: "Készl A vemz.-ban" (17 characters) is padded with one blank before
// ": ".
const RecordFormat& productFormat()
{
    static const RecordFormat f = makeFormat(
        u"Típus;Megnevezés;Angol megnevezés;Német megnevezés;Cikkszám;Kódszám;Termékkód;Szériaszám;"
        u"Termékcsoport - A;Termékcsoport - B;Termékcsoport - C;Ártípus;Mennyiség egys.;Min. készl.;Opt. készl.;"
        u"Min. rend.;Akt. készl.;Készl. ért.;Magasság;Szélesség;Mélység;Nettó súly;Bruttó súly;Szín;Aktív;Új;"
        u"Garancia;Gyártó;Term. webcím;Egyéb - A;Egyéb - B;Egyéb - C;Egyéb - D;Készl A vemz.-ban;Készl B vemz.-ban;"
        u"Készl C vemz.-ban;Készl D vemz.-ban;Készl E vemz.-ban;Készl F vemz.-ban;Készl G vemz.-ban;"
        u"Készl H vemz.-ban;Készl I vemz.-ban;Készl J vemz.-ban",
        20, u"MEGJ",
        {{u"TIP", u"Típus", u"Típus"},
         {u"MEGN", u"Megnevezés", u"Megnevezés"},
         {u"AMEGN", u"Angol megnevezés", u"Angol megnevezés"},
         {u"NMEGN", u"Német megnevezés", u"Német megnevezés"},
         {u"CIKKSZ", u"Cikkszám", u"Cikkszám"},
         {u"KODSZ", u"Kódszám", u"Kódszám"},
         {u"TKODSZ", u"Termékkód", u"Termékkód"},
         {u"SZSZ", u"Szériaszám", u"Szériaszám"},
         {u"TCSA", u"Termékcsoport - A", u"Termékcsoport - A"},
         {u"TCSB", u"Termékcsoport - B", u"Termékcsoport - B"},
         {u"TCSC", u"Termékcsoport - C", u"Termékcsoport - C"},
         {u"ARTIP", u"Ártípus", u"Ártípus"},
         {u"ME", u"Mennyiség egys.", u"Mennyiség egység"},
         {u"MINKESZL", u"Min. készl.", u"Minimum készlet"},
         {u"OKESZL", u"Opt. készl.", u"Optimális készl."},
         {u"MINREND", u"Min. rend.", u"Minimum rendelés"},
         {u"AKTK", u"Akt. készl.", u"Aktuális készlet"},
         {u"KERT", u"Készl. ért.", u"Készlet érték"},
         {u"MAGASS", u"Magasság", u"Magasság"},
         {u"SZELESS", u"Szélesség", u"Szélesség"},
         {u"MELYSEG", u"Mélység", u"Mélység"},
         {u"SULYN", u"Nettó súly", u"Nettó súly"},
         {u"SULYB", u"Bruttó súly", u"Bruttó súly"},
         {u"SZIN", u"Szín", u"Szín"},
         {u"AKTIV", u"Aktív", u"Aktív termék"},
         {u"UJ", u"Új", u"Új termék"},
         {u"GARANC", u"Garancia", u"Garancia [év]"},
         {u"GYART", u"Gyártó", u"Gyártó"},
         {u"TWEB", u"Term. webcím", u"Termék webcím"},
         {u"EA", u"Egyéb - A", u"Egyéb - A"},
         {u"EB", u"Egyéb - B", u"Egyéb - B"},
         {u"EC", u"Egyéb - C", u"Egyéb - C"},
         {u"ED", u"Egyéb - D", u"Egyéb - D"},
         {u"KESZLA", u"Készl A vemz.-ban", u"Készl A vemz.-ban"},
         {u"KESZLB", u"Készl B vemz.-ban", u"Készl B vemz.-ban"},
         {u"KESZLC", u"Készl C vemz.-ban", u"Készl C vemz.-ban"},
         {u"KESZLD", u"Készl D vemz.-ban", u"Készl D vemz.-ban"},
         {u"KESZLE", u"Készl E vemz.-ban", u"Készl E vemz.-ban"},
         {u"KESZLF", u"Készl F vemz.-ban", u"Készl F vemz.-ban"},
         {u"KESZLG", u"Készl G vemz.-ban", u"Készl G vemz.-ban"},
         {u"KESZLH", u"Készl H vemz.-ban", u"Készl H vemz.-ban"},
         {u"KESZLI", u"Készl I vemz.-ban", u"Készl I vemz.-ban"},
         {u"KESZLJ", u"Készl J vemz.-ban", u"Készl J vemz.-ban"}});
    return f;
}

// W = 30 gives labels 28 wide. The header's " Vemz. közi átv.-i bizonylat" and " Készl. műv.
// előtt" keep their leading blanks, and the csvFields of RKBIZ and KESZLE match them.
const RecordFormat& movementFormat()
{
    static const RecordFormat f = makeFormat(
        u"Termék név;Tétel szám;Dátum;Bizonylat szám;Bev.-i bizonylat;Kiv.-i bizonylat; Vemz. közi átv.-i bizonylat;"
        u" Készl. műv. előtt;Egység ár;Bevét;Kivét;Ár;Készlet;Biz. nyomtatva;Sztornózva;Sztornó tétel",
        30, u"MEGJ",
        {{u"MEGN", u"Termék név", u"Termék név"},
         {u"TTSZ", u"Tétel szám", u"Tétel szám"},
         {u"DAT", u"Dátum", u"Dátum"},
         {u"BIZ", u"Bizonylat szám", u"Bizonylat szám"},
         {u"BEVBIZ", u"Bev.-i bizonylat", u"Bevételezési bizonylat"},
         {u"KIVBIZ", u"Kiv.-i bizonylat", u"Kivételezési bizonylat"},
         {u"RKBIZ", u" Vemz. közi átv.-i bizonylat", u"Vemz. közi átv.-i bizonylat"},
         {u"KESZLE", u" Készl. műv. előtt", u"Készlet a művelet előtt"},
         {u"EGYSAR", u"Egység ár", u"Egység ár"},
         {u"BEVET", u"Bevét", u"Bevét"},
         {u"KIVET", u"Kivét", u"Kivét"},
         {u"AR", u"Ár", u"Ár"},
         {u"KESZL", u"Készlet", u"Készlet"},
         {u"BIZNYOMT", u"Biz. nyomtatva", u"Bizonylat lett nyomtatva"},
         {u"STORNO", u"Sztornózva", u"Sztornózva"},
         {u"STORNOT", u"Sztornó tétel", u"Sztornó tétel"}});
    return f;
}

// Joins the values with ";" and puts no separator after the last. An empty list gives an empty
// string, and an empty value leaves nothing between its separators. Example: {"a;b", "x\"y",
// "\"q"} gives "a;b";x"y;"""q. The first is quoted for its ";", the second is written as it is
// because its quote is not at the start, and the third is quoted with its quote doubled.
QString csvLine(const QStringList& values)
{
    QString line;
    for (qsizetype i = 0; i < values.size(); ++i) {
        // The separator goes before every value but the first, so n values give n - 1 semicolons.
        if (i > 0)
            line += QLatin1Char(';');
        const QString& v = values[i];
        // A value opening with a quote is quoted too: a reader would take its quote for the
        // field's own and read on to the next one.
        if (v.contains(QLatin1Char(';')) || v.contains(QLatin1Char('\r')) || v.contains(QLatin1Char('\n'))
            || v.startsWith(QLatin1Char('"'))) {
            QString quoted = v;
            // Doubling comes before wrapping, so only the value's own quotes are doubled, not the
            // two added around it.
            quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            line += QLatin1Char('"') + quoted + QLatin1Char('"');
        } else {
            line += v;
        }
    }
    return line;
}

// Builds the TXT block line by line. It writes one "label: value" line per column, then the memo's
// first line after the memo label, then the memo's further lines indented by W blanks so they line
// up under the first, then the separator. Example with W = 19: "Gyártó" is padded to 17
// characters, and with ": " added the value starts at column 19. A memo continuation line
// therefore also starts at column 19.
QStringList textBlock(const RecordFormat& format, const QStringList& values, const QStringList& memoLines)
{
    // The 2 characters taken off are those of ": ", so that label plus separator fills exactly W.
    const int width = format.labelWidth - 2;
    QStringList lines;
    // The reserve covers the column lines, the memo lines, one memo head for an empty memo, and
    // the separator.
    lines.reserve(format.columns.size() + memoLines.size() + 2);
    for (qsizetype i = 0; i < format.columns.size(); ++i)
        lines << format.columns[i].label.leftJustified(width) + QStringLiteral(": ") + values.value(i);
    const QString memoHead = memoLabel.leftJustified(width) + QStringLiteral(": ");
    // With an empty memo, value(0) is empty, so the memo head line is still written, with nothing
    // after the ": ".
    lines << memoHead + memoLines.value(0);
    // W blanks: the width of a padded label plus ": ", so further memo lines start where the first
    // one's text does.
    const QString indent(format.labelWidth, QLatin1Char(' '));
    for (qsizetype i = 1; i < memoLines.size(); ++i)
        lines << indent + memoLines[i];
    lines << separator;
    return lines;
}

} // namespace vem::exports
