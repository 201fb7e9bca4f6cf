// The word lists of the sample data. Every text fits latin2 and the width of its column.
#include "bench/seed/sample_words.h"

namespace vem::bench {

namespace {
// Splits a UTF-8 literal at each '|'. Adjacent string literals in the calls below are joined
// first, so a list may span several source lines. A bar at the very end of a line would leave an
// empty word.
QStringList words(const char* text)
{
    return QString::fromUtf8(text).split(u'|');
}
} // namespace

// Built once, on the first call, as a function-local static, and then returned by reference for
// the rest of the run. C++ makes this first initialisation thread-safe, so the movement threads
// may call it too. The lists are given in aggregate order, so the k-th words() call fills the k-th
// member of SampleWords (nouns, attributes, sizes, productTypes and so on down to givenNames), and
// moving one call moves its words into another field. Callers pick words by random index into
// these lists, so reordering, adding or removing a word changes the data made from the same seed.
// The warehouse list has ten names, one for each of the maxWarehouses slots.
const SampleWords& sampleWords()
{
    static const SampleWords w{
        words("Csavar|Anyacsavar|Alátét|Tipli|Fúrószár|Csempe|Festék|Alapozó|Ragasztó|Kábel|Csőbilincs|Zsanér|"
              "Villáskulcs|Csiszolópapír|Lakkbenzin|Vízcsap|Izzó|Dugalj|Kapcsoló|Ecset|Festőhenger|Csavarhúzó|"
              "Kalapács|Fogó|Mérőszalag|Védőkesztyű|Létra|Lakat|Lánc|Kötél|Szögvas|Facsavar|Gipszkarton|Vakolat|"
              "Szilikon|Purhab|Szigetelőszalag|Hosszabbító|Elosztó|Biztosíték|Lámpatest|Ajtókilincs|Zárbetét|"
              "Fűrészlap|Vágókorong|Csempevágó|Vízmérték|Spakli|Glett|Csiszolókorong|Ütvefúró|Akkus fúró|"
              "Szerelőhab|Rézcső|Könyökidom|Szifon|Mosdócsaptelep|Zuhanyfej|Radiátorszelep|Tömítőgyűrű"),
        words("horganyzott|rozsdamentes|fehér|fekete|szürke|sárga|piros|zöld|kék|réz|műanyag|ipari|kültéri|"
              "beltéri|hőálló|vízálló|matt|fényes|ütésálló|saválló|alumínium|öntöttvas|bükkfa|tölgy|erősített"),
        words("M4x20|M5x30|M6x40|M8x60|M10x80|6 mm|8 mm|10 mm|12 mm|16 mm|20 mm|25 mm|0,5 l|0,75 l|1 l|2,5 l|5 l|"
              "10 l|1 kg|5 kg|25 kg|2 m|5 m|10 m|50 m|100-as|120-as|240-es|3x1,5|3x2,5|5x2,5|1/2\"|3/4\"|1\"|DN20|DN25"),
        words("Kötőelem|Festék|Szerszám|Villamossági|Vízszerelés|Vasáru|Építőanyag|Munkavédelem|Ragasztó|Kertészet"),
        words("Bolt|Raktári|Akciós|Kifutó|Rendelésre|Import"),
        words("Nettó|Bruttó|Akciós|Viszonteladói"),
        words("Központi|Fiókraktár|Bizományi|Átmeneti|Szerviz"),
        words("Vevő|Szállító|Szerviz|Magánszemély|Hivatal|Egyéb"),
        words("db|kg|m|l|csom|pár|tek|doboz"),
        words("fehér|fekete|szürke|barna|piros|kék|zöld|sárga|natúr|ezüst|arany|antracit"),
        words("Kovács és Társa Kft|Dunai Vasáru Zrt|Alföldi Festék Kft|Mecsek Szerszám Bt|Tisza Kábel Kft|"
              "Balaton Csavar Kft|Bakony Fa Zrt|Mátra Műanyag Kft|Rába Fémáru Kft|Zala Kerámia Zrt|Hajdú Szerelvény|"
              "Pannon Építő Kft|Somogy Villamos Bt|Duna Ragasztó Kft|Vértes Gépgyár Zrt|Bükk Tömítés Kft|"
              "Kőrös Festékgyár|Sió Kertészeti Kft|Hernád Lánc Kft|Zemplén Zár Kft|Őrség Faáru Bt|Jászsági Ipari Kft|"
              "Nyírség Acél Kft|Csepel Fém Zrt|Ózd Huzal Kft|Szentendrei Üveg Bt|Tata Szigetelő Kft|Gödöllői Gép Kft|"
              "Kalocsai Villany Bt|Székesfehérvári Kft|Egri Szerszám Kft|Soproni Csempe Kft|Pápai Festék Bt|"
              "Ajkai Alumínium Kft|Paksi Kábelgyár|Mohácsi Vasáru Bt|Gyulai Műanyag Kft|Tokaji Kő Kft|"
              "Lenti Fa Kft|Makói Rézáru Bt"),
        words("Alfa Kereskedőház|Béta Nagyker Kft|Gamma Import Zrt|Delta Szerelvény Bt|Omega Vasáru Kft|"
              "Szivárvány Festék|Építőker Kft|Vas-Műszaki Nagyker|Profi Szerszám Kft|Villanyszer Kft|"
              "Csőszer Bt|Kertbarát Kft|Megabau Kft|Fix-Pont Kft|Mester Ker Bt|Tégla Centrum Kft|Hungaro Csavar Kft|"
              "Gépker Zrt|Fémáru Nagyker Kft|Ragasztó Pont Kft|Színes Világ Bt|Kábelház Kft|Zárker Bt|"
              "Lánc és Kötél Kft|Munkaruha Bolt Kft|Műszaki Áruház Kft|Szerelvény Plusz Kft|Festékbolt Bt|"
              "Tüzép Centrum Kft|Csempe Szalon Kft"),
        words("Központi raktár|Budaörsi raktár|Debreceni telep|Győri raktár|Szegedi raktár|Pécsi raktár|"
              "Miskolci raktár|Kecskemét|Szolnoki raktár|Veszprém"),
        words("Budapest|Debrecen|Szeged|Miskolc|Pécs|Győr|Nyíregyháza|Kecskemét|Székesfehérvár|Szombathely|"
              "Szolnok|Érd|Tatabánya|Sopron|Kaposvár|Veszprém|Békéscsaba|Zalaegerszeg|Eger|Nagykanizsa"),
        words("Fő utca|Petőfi utca|Kossuth utca|Rákóczi út|Ady Endre utca|Dózsa György út|Jókai utca|"
              "Széchenyi tér|Arany János utca|Bem József utca|Ipari park|Vasút utca|Kölcsey utca|Deák tér"),
        words("Szállítólevél alapján.|Hiánypótlás.|Sérült csomagolás, leértékelve.|Leltári eltérés rendezése.|"
              "Vevői visszáru.|Garanciális csere.|Helyszíni szerelésre kiadva.|Áthelyezés a nyitáshoz.|"
              "Minőségi kifogás miatt félretéve.|Akciós tétel."),
        words("Nagy|Kovács|Tóth|Szabó|Horváth|Varga|Kiss|Molnár|Németh|Farkas|Balogh|Papp|Takács|Juhász|Lakatos|"
              "Mészáros|Oláh|Simon|Rácz|Fekete|Szilágyi|Török|Fehér|Balázs|Gál|Kis|Szűcs|Kocsis|Orsós|Pintér"),
        words("László|István|József|János|Zoltán|Sándor|Gábor|Ferenc|Attila|Péter|Mária|Erzsébet|Katalin|Ilona|"
              "Éva|Anna|Zsuzsanna|Margit|Judit|Ágnes|Andrea|Ildikó|Krisztina|Erika|Gyöngyi|Tünde|Ödön|Győző")};
    // Every call returns this same instance; none of the lists is changed after construction.
    return w;
}

} // namespace vem::bench
