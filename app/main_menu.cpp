// MainMenu1: the main window's ten menus, their submenus, separators and items, each item with
// the status text shown while it is highlighted and the handler it runs.
#include "app/main_menu.h"

#include "app/main_window.h"
#include "platform/ui/exceptions.h"

#include <QMenu>
#include <QMenuBar>

namespace vem::app {

namespace {

using Handler = void (TForm1::*)();

// One line of the menu tree, top to bottom. Level 0 is a menu of the bar, level 1 its items,
// and so on; a row without a handler opens the next level, a row without a caption is a
// separator. An item is named as its handler without "Click".
struct MenuRow {
    // Depth in the tree. A row of level L > 0 belongs to the nearest row above it whose level is
    // below L, and that row must be a SUBMENU of level L-1; level 0 rows must all be SUBMENUs, as
    // each of the ten here is. Example: ITEM(3, "Felvétel", ..., Felvtel1) goes under SUBMENU(2,
    // "Gyártó"), and the next SUBMENU(2, "Szállító") hangs under Törzsadatok again.
    int level;
    // UTF-8 menu text; null only in SEPARATOR rows, which is how buildMainMenu tells a separator
    // from a submenu, since neither has a handler.
    const char* caption;
    // UTF-8 status text; on a submenu it is set on the submenu's own action, on an item on the
    // item's action.
    const char* hint;
    // The handler's name as written in the ITEM macro, without Click; it becomes the action's
    // object name. Null for submenus and separators, which get no object name.
    const char* name;
    // Pointer to the TForm1 member the item runs; null for submenus and separators.
    Handler handler;
};

// No name or handler, so buildMainMenu opens it as a new level under its parent.
#define SUBMENU(level, caption, hint) MenuRow{level, caption, hint, nullptr, nullptr}
// Everything null; the level picks which open menu gets the line, so it must be 1 or more.
#define SEPARATOR(level) MenuRow{level, nullptr, nullptr, nullptr, nullptr}
// #item turns the last argument into the name string and item##Click pastes the member name:
// ITEM(2, ..., rtpus1) gives the name "rtpus1" and the handler &TForm1::rtpus1Click. A last
// argument with no matching Click member does not compile, so each item row is tied to an existing
// handler.
#define ITEM(level, caption, hint, item) MenuRow{level, caption, hint, #item, &TForm1::item##Click}

// clang-format off
const MenuRow menuRows[] = {
    SUBMENU(0, "Adatbázis karbantartás", "Adatok karbantartása !"),
    SUBMENU(1, "Törzsadatok", "Törzsadatok karbantartása !"),
    ITEM(2, "Ár típus", "Ár típus törzs karbantartása !", rtpus1),
    ITEM(2, "Termék típus", "Termék típus törzs karbantartása !", ermktpus1),
    ITEM(2, "Termék csoport", "Termék csoport törzs karbantartása !", ermkcsoport1),
    ITEM(2, "Vemsor típus", "Vemsor típus törzs karbantartása !", Vemsrtpus1),
    SEPARATOR(2),
    ITEM(2, "Település", "Település törzs karbantartása !", Irnytszm1),
    ITEM(2, "Ország", "Ország törzs karbantartása !", Orszg1),
    SEPARATOR(2),
    SUBMENU(2, "Gyártó", "Gyártó törzs karbantartása !"),
    ITEM(3, "Felvétel", "Gyártó adatok felvétele !", Felvtel1),
    ITEM(3, "Módosítás", "Gyártó adatok módosítása !", Mdosts1),
    ITEM(3, "Törlés", "Gyártó adatok törlése !", rls1),
    SEPARATOR(3),
    ITEM(3, "Összes adat törlése", "Összes gyártó adatainak törlése !", sszesadattrlse1),
    SUBMENU(2, "Szállító", "Szállító törzs karbantartása !"),
    ITEM(3, "Felvétel", "Szállító adatok felvétele !", Felvtel2),
    ITEM(3, "Módosítás", "Szállító adatok módosítása !", Mdosts2),
    ITEM(3, "Törlés", "Szállító adatok törlése !", rls2),
    SEPARATOR(3),
    ITEM(3, "Összes adat törlése", "Összes szállító adatainak törlése !", sszesadattrlse2),
    SEPARATOR(2),
    SUBMENU(2, "Termék", "Termék törzs karbantartása !"),
    ITEM(3, "Felvétel", "Termék adatok felvétele !", Felvtel4),
    ITEM(3, "Módosítás", "Termék adatok módosítása !", Mdosts4),
    ITEM(3, "Törlés", "Termék adatok törlése !", rls4),
    SEPARATOR(3),
    ITEM(3, "Összes adat törlése", "Összes termék adatainak törlése !", sszesadattrlse4),
    SEPARATOR(2),
    SUBMENU(2, "Vemsor", "Vemsor törzs karbantartása !"),
    ITEM(3, "Felvétel", "Vemsor adatok felvétele !", Felvtel3),
    ITEM(3, "Módosítás", "Vemsor adatok módosítása !", Mdosts3),
    ITEM(3, "Törlés", "Vemsor adatok törlése !", rls3),
    SEPARATOR(1),
    ITEM(1, "Vemsor választás", "Vemsor kiválasztása, melyben a mozgások rögzítésre kerülnek !", Vemsrvlaszts1),
    SUBMENU(1, "Vemsori mozgások", "Vemsor mozgás adatainak karbantartása (bevétel, kiadás, vemsorközi átvezetés) !"),
    ITEM(2, "Bevétel", "Vemsori termékek bevételezése !", Bevtelezs1),
    ITEM(2, "Bevétel - vonalkód", "Vemsori termékek bevételezése vonalkód olvasással !", Bevtelvonalkd1),
    SEPARATOR(2),
    ITEM(2, "Kiadás", "Vemsori termékek kivételezése !", kiads1),
    ITEM(2, "Kiadás - vonalkód", "Vemsori termékek kivételezése vonalkód olvasással !", Kiadsvonalkd1),
    SEPARATOR(2),
    ITEM(2, "Vemsorközi átvezetés", "Vemsori termékek vemsorak közötti átvezetése !", Vemsrkzitvezets1),
    ITEM(2, "Vemsorközi átvezetés - vonalkód", "Vemsori termékek vemsorak közötti átvezetése vonalkód olvasással !", Vemsrkzitvezetsvonalkd1),
    SEPARATOR(2),
    ITEM(2, "Stornózás", "Vemsori mozgás sztornózása !", Stornzs1),
    SEPARATOR(1),
    SUBMENU(1, "Exportálás", "Adatok exportálása TXT vagy CSV állományba !"),
    SUBMENU(2, "Törzsadatok", "Törzs adatok exportálása TXT vagy CSV állományba !"),
    ITEM(3, "Gyártó", "Gyártó adatok exportálása TXT vagy CSV állományba !", Gyrt2),
    ITEM(3, "Szállító", "Szállító adatok exportálása TXT vagy CSV állományba !", Szllt2),
    SEPARATOR(3),
    ITEM(3, "Termék", "Termék adatok exportálása TXT vagy CSV állományba !", ermk2),
    SEPARATOR(3),
    ITEM(3, "Vemsor", "Vemsor adatok exportálása TXT vagy CSV állományba !", Vemsr2),
    ITEM(2, "Vemsori mozgások", "Vemsori mozgás adatok exportálása TXT vagy CSV állományba !", Vemsrimozgs1),
    SUBMENU(0, "Keresés", "Tárolt adatok keresése !"),
    ITEM(1, "Település", "Település adatok keresése !", elepls1),
    ITEM(1, "Ország", "Ország adatok keresése !", Orszg2),
    SEPARATOR(1),
    ITEM(1, "Gyártó", "Gyártó adatok keresése !", Gyrt3),
    ITEM(1, "Szállító", "Szállító adatok keresése !", Szlltadatokkerese1),
    SEPARATOR(1),
    ITEM(1, "Termék", "Termék adatok keresése !", ermk3),
    SEPARATOR(1),
    ITEM(1, "Vemsor", "Vemsor adatok keresése !", Vemsr3),
    SUBMENU(0, "Listázás", "Tárolt adatok megjelenítése képernyőn és nyomtatón !"),
    SUBMENU(1, "Törzsadatok", "Törzsadatok listázási műveletei !"),
    SUBMENU(2, "Gyártó", "Gyártó adatok megjelenítése !"),
    ITEM(3, "Áttekintés", "Gyártó adatok áttekintése !", ttekints3),
    SUBMENU(3, "Listázás", "Gyártó adatok listázása !"),
    ITEM(4, "Egyszerű", "Gyártó adatok egyszerűsített listája !", Egyszer1),
    ITEM(4, "Teljes", "Gyártó adatok teljes listája !", eljes1),
    SUBMENU(2, "Szállító", "Szállító adatok megjelenítése !"),
    ITEM(3, "Áttkintés", "Szállító adatok áttekintése !", ttkints1),
    SUBMENU(3, "Listázás", "Szállító adatok listázása !"),
    ITEM(4, "Egyszerű", "Szállító adatok egyszerűsített listája !", Egyszer2),
    ITEM(4, "Teljes", "Szállító adatok teljes listája !", eljes2),
    SEPARATOR(2),
    SUBMENU(2, "Termék", "Termék adatok megjelenítése !"),
    ITEM(3, "Áttekintés", "Termék adatok áttekintése !", ttekints4),
    SUBMENU(3, "Listázás", "Termék adatok listázása !"),
    ITEM(4, "Egyszerű", "Termék adatok egyszerűsített listája !", Egzsyer1),
    ITEM(4, "Teljes", "Termék adatok teljes listája !", eljes4),
    SEPARATOR(2),
    SUBMENU(2, "Vemsor", "Vemsor adatok megjelenítése !"),
    ITEM(3, "Áttekintés", "Vemsor adatok áttekintése !", ttekints5),
    SUBMENU(3, "Listázás", "Vemsor adatok listázása !"),
    ITEM(4, "Egyszerű", "Vemsor adatok egyszerűsített listája !", Egyszer3),
    ITEM(4, "Teljes", "Vemsor adatok teljes listája !", eljes3),
    SUBMENU(1, "Vemsor adatok", "Vemsor adatok listázási műveletei !"),
    SUBMENU(2, "Vemsori mozgások", "Vemsori mozgás adatok (tételek) megjelenítése !"),
    ITEM(3, "Áttekintés", "Vemsori mozgások áttekintése !", ttekints1),
    ITEM(3, "Listázás", "Vemsori mozgások listázása !", Listzs2),
    SEPARATOR(3),
    ITEM(3, "Kivétek munkaszámra", "Kivételezések összesítése munkaszámra !", Kivtekmunkaszmra1),
    SUBMENU(2, "Vemsori kartonok", "Vemsori kartonok megjelenítése !"),
    ITEM(3, "Áttekintés", "Vemsori kartonok áttekintése !", ttekints2),
    ITEM(3, "Listázás", "Vemsori kartonok listázása !", Listzs3),
    SUBMENU(1, "Egyéb", "Egyéb listázási műveletek !"),
    SUBMENU(2, "Leltár", "Leltár listák !"),
    SUBMENU(3, "Termék", "Leltár lista termékre vonatkozóan !"),
    SUBMENU(4, "Készl. ért. nélkül", "Készlet érték nélküli termékre vonatkozó leltár lista !"),
    ITEM(5, "Áttekintés", "Készlet érték nélküli termékre vonatkozó leltár lista áttekintése !", ttekints6),
    ITEM(5, "Listázás", "Készlet érték nélküli termékre vonatkozó leltár lista nyomtatása !", Listzs8),
    SUBMENU(4, "Készl. értékkel", "Készlet értékkel ellátott termékre vonatkozó leltár lista !"),
    ITEM(5, "Áttekintés", "Készlet értékkel ellátotti termékre vonatkozó leltár lista áttekintése !", ttekints11),
    ITEM(5, "Listázás", "Készlet értékkel ellátotti termékre vonatkozó leltár lista nyomtatása !", Listzs14),
    SUBMENU(3, "Vemsor", "Leltár lista vemsorra vonatkozóan !"),
    SUBMENU(4, "Készl. ért. nélkül", "Készlet érték nélküli vemsorra vonatkozó leltár lista !"),
    ITEM(5, "Áttekintés", "Készlet érték nélküli vemsorra vonatkozó leltár lista áttekintése !", ttekints7),
    ITEM(5, "Listázás", "Készlet érték nélküli vemsorra vonatkozó leltár lista nyomtatása !", Listzs9),
    SEPARATOR(5),
    ITEM(5, "Időszakra", "Készlet érték nélküli vemsorra vonatkozó leltár lista adott időszakra !", Idszakra1),
    ITEM(5, "Időpontra", "Készlet érték nélküli vemsorra vonatkozó leltár lista adott időpontra !", Idpontra1),
    SUBMENU(4, "Készl. értékkel", "Készlet értékkel ellátott vemsorra vonatkozó leltár lista !"),
    ITEM(5, "Áttekintés", "Készlet értékkel ellátotti vemsorra vonatkozó leltár lista áttekintése !", ttekints10),
    ITEM(5, "Listázás", "Készlet értékkel ellátotti vemsorra vonatkozó leltár lista nyomtatása !", Listzs13),
    SEPARATOR(5),
    ITEM(5, "Időszakra", "Készlet értékkel ellátotti vemsorra vonatkozó leltár lista adott időszakra !", idszakra2),
    ITEM(5, "Időpontra", "Készlet értékkel ellátotti vemsorra vonatkozó leltár lista adott időpontra !", Idpontra2),
    SUBMENU(2, "Min. készlet", "Minimum készletet elérő termékek !"),
    ITEM(3, "Áttekintés", "Minimum készletet elérő termék adatok áttekintése !", ttekints8),
    ITEM(3, "Listázás", "Minimum készletet elérő termék adatok listázása !", Listzs10),
    SUBMENU(2, "Opt. készlet", "Termék készletek optimális készlethez való viszonyítása !"),
    ITEM(3, "Áttekintés", "Termék készletek optimális készlethez való viszonyítása képernyőn !", ttekints9),
    ITEM(3, "Listázás", "Termék készletek optimális készlethez való viszonyítása nyomtatásban !", Listzs11),
    SUBMENU(0, "Beállítások", "Program beállítási lehetőségei !"),
    SUBMENU(1, "Szűrés", "Megjelenítendő adatrekordok körének szűrése !"),
    ITEM(2, "Gyártó", "Gyártó adatrekordok körének szűrése !", Gyrt5),
    ITEM(2, "Szállító", "Szállító adatrekordok körének szűrése !", Szllt4),
    ITEM(2, "Termék", "Termék adatrekordok körének szűrése !", ermk5),
    ITEM(1, "Nyomtató", "Nyomtatás beállításai !", Nyomtat1),
    SUBMENU(0, "Vonalkód", "Vonalkódok generálása és nyomtatása !"),
    ITEM(1, "Sorozatban", "Vonalkódok generálása sorozatban véletlenszerű algoritmus alapján !", Vletlenszergenerls1),
    SEPARATOR(1),
    ITEM(1, "Adott termékekhez", "Vonalkódok generálása a kiválasztott termékekhez !", Adotttermkekhez1),
    SUBMENU(0, "Statisztika", "Adatokkal kapcsolatos statisztikák, kimutatások !"),
    SUBMENU(1, "Többszörös tárolás", "Többszörösen tárolt törzsadatok !"),
    ITEM(2, "Ár típus", "Többszörösen tárolt ár típus adatok !", rtpus2),
    SEPARATOR(2),
    ITEM(2, "Termék típus", "Többszörösen tárolt termék típus adatok !", ermktpus2),
    ITEM(2, "Termék csoport", "Többszörösen tárolt termék csoport adatok !", ermkcsoport2),
    SEPARATOR(2),
    ITEM(2, "Vemsor típus", "Többszörösen tárolt vemsor típus adatok !", Vemsrtpus2),
    SEPARATOR(1),
    SUBMENU(1, "Törzsadatok", "Információk a törzsadatokról !"),
    SUBMENU(2, "Gyártó", "Információk a gyártó adatokról !"),
    SUBMENU(3, "Megoszlás", "Gyártó adatok megoszlása !"),
    ITEM(4, "Ország", "Gyártó adatok megoszlása ország szerint !", Orszg4),
    ITEM(4, "Település", "Gyártó adatok megoszlása település szerint !", elepls3),
    SUBMENU(2, "Szállító", "Információk a szállító adatokról !"),
    SUBMENU(3, "Megoszlás", "Szállító adatok megoszlása !"),
    ITEM(4, "Ország", "Szállító adatok megoszlása ország szerint !", Orszg5),
    ITEM(4, "Település", "Szállító adatok megoszlása település szerint !", elepls4),
    SEPARATOR(2),
    SUBMENU(2, "Termék", "Információk a termék adatokról !"),
    SUBMENU(3, "Megoszlás", "Termék adatok megoszlása !"),
    ITEM(4, "Típus", "Termék adatok megoszlása típus szerint !", pus1),
    ITEM(4, "Termék csoport", "Termék adatok megoszlása termék csoport szerint !", ermkcsoport3),
    ITEM(4, "Ár típus", "Termék adatok megoszlása ár típus szerint !", rtpus3),
    ITEM(4, "Menny. egység", "Termék adatok megoszlása mennyiség egység szerint !", Mennyegysg1),
    ITEM(4, "Gyártó", "Termék adatok megoszlása gyártó szerint !", Gyrt7),
    SEPARATOR(4),
    ITEM(4, "Aktív termék", "Termék adatok megoszlása aktív jelleg szerint !", Aktvtermk1),
    ITEM(4, "Új termék", "Termék adatok megoszlása új jelleg szerint !", jtermk1),
    SEPARATOR(4),
    ITEM(4, "Szín", "Termék adatok megoszlása szín szerint !", Szn1),
    ITEM(3, "Összesítő", "Termékekre vonatkozó összesített információk !", sszest1),
    SEPARATOR(1),
    SUBMENU(1, "Vemsori mozgások", "Vemsori mozgások információi !"),
    ITEM(2, "Bevételezési grafikon", "Bevételezések adatai grafikonon !", Bevtelezsigrafijon1),
    ITEM(2, "Kivételezési grafikon", "Kivételezések adatai grafikonon !", Kivtelezsigrafikon1),
    ITEM(2, "Be / Kivételezési grafikon", "Be és kivételezések adatai grafikonon !", BeKivtelezsigrafikon1),
    SUBMENU(0, "Határidő napló", "Határidő napló kezelése !"),
    SUBMENU(1, "Aktuális feladatok", "Bejegyzett és el nem végzett határidők !"),
    ITEM(2, "Ma", "Mai napra bejegyzett és el nem végzett határidők !", Ma1),
    ITEM(2, "Héten", "Erre a hétre bejegyzett és el nem végzett határidők !", Hten1),
    ITEM(2, "Hónapban", "Erre a hóapra bejegyzett és el nem végzett határidők !", Hnapban1),
    ITEM(2, "Évben", "Erre az évre bejegyzett és el nem végzett határidők !", vben1),
    SEPARATOR(2),
    ITEM(2, "Lejárt", "Erre az évre bejegyzett, és a mai napig el nem végzett (lejárt) határidők !", Lejrt1),
    ITEM(1, "Karbantartás", "Határidő bejegyzések karbantartása (felvétel, módosítás, törlés) !", Karbantarts1),
    ITEM(1, "Keresés", "Keresés a napló bejegyzései között (szöveg szerint) !", Keress2),
    SUBMENU(0, "Címtár", "Egyéb cím adatok kezelése !"),
    SUBMENU(1, "Karbantartás", "Címtár adatok karbantartása !"),
    ITEM(2, "Felvétel", "Címtár adatok felvétele !", Felvtel5),
    ITEM(2, "Módosítás", "Címtár adatok módosítása !", Mdosts5),
    ITEM(2, "Törlés", "Címtár adatok törlése !", rls5),
    SEPARATOR(2),
    ITEM(2, "Összes adat törlése", "Összes címtár adat törlése !", sszesadattrlse3),
    SUBMENU(1, "Áttekités", "Címtár adatok áttekintése !"),
    ITEM(2, "Normál", "Címtár adatok áttekintése normál eljárással !", Norml1),
    ITEM(2, "Táblázatos", "Címtár adatok áttekintése táblázatos formában !", blzatos1),
    ITEM(1, "Keresés", "Címtár adatok keresése !", Kress1),
    ITEM(1, "Listázás", "Címtár adatok listázása !", Listzs12),
    ITEM(1, "Szűrés", "Címtár adatok szűrése !", Szrs3),
    SEPARATOR(1),
    ITEM(1, "Irányító számok", "Irányítszámok, települések és telefon körzetek keresése !", Irnytszmok1),
    ITEM(1, "Országok", "Országok, kódjaik és jeleik keresése !", Orszgok1),
    SUBMENU(0, "Információ", "Programmal kapcsolatos információk !"),
    ITEM(1, "Segítség", "Program használatának leírása !", Segtsg1),
    ITEM(1, "Frissítés", "Program frissítés keresése (Internet kapcsolat szükséges) !", Frissts1),
    ITEM(1, "Névjegy", "Program bemutatkozása !", Nvjegy1),
    SUBMENU(0, "Program vége", "Program használatának befejezése !"),
    ITEM(1, "Befejezés", "Program használatának befejezése !", Programvge1),
};
// clang-format on

#undef SUBMENU
#undef SEPARATOR
#undef ITEM

// Captions are shown as they are: no letter of them becomes an accelerator.
QString captionText(const char* caption)
{
    // An ampersand in a Qt menu text marks the next letter as the shortcut; doubling it shows it
    // literally, so a caption A&B is passed as A&&B and appears as A&B.
    return QString::fromUtf8(caption).replace(u'&', QStringLiteral("&&"));
}

} // namespace

// Reads menuRows once from top to bottom, keeping a stack of open menus; the bar is created as a
// child of form, and the menus and actions hung from it are owned by the bar or by their parent
// menu.
QMenuBar* buildMainMenu(TForm1* form)
{
    auto* bar = new QMenuBar(form);
    bar->setObjectName(QStringLiteral("MainMenu1"));
    // Keeps the bar inside the window on platforms that would otherwise move it to a global system
    // menu bar.
    bar->setNativeMenuBar(false);
    // The menu open at each level while the rows are read.
    QList<QMenu*> open;
    // Rows are taken strictly in array order: moving a row moves it in the menu, and moving a
    // SUBMENU row re-parents every deeper row after it up to the next row of its level or lower.
    for (const MenuRow& row : menuRows) {
        // Trims the stack to the row's level, dropping open menus of that level and deeper.
        // Example: after Gyártó's items at level 3, SUBMENU(2, "Szállító") resizes to 2, leaving
        // the database menu and Törzsadatok open. When the rows keep the level rule on MenuRow,
        // this only ever shrinks or keeps the list.
        open.resize(row.level);
        // Level 0 has no parent menu; for deeper rows the parent is the last menu left on the
        // stack, at index level-1.
        QMenu* parent = row.level > 0 ? open.back() : nullptr;
        // A separator row goes straight into its parent; at level 0 there would be no parent menu
        // to add it to.
        if (!row.caption) {
            parent->addSeparator();
            continue;
        }
        // Converted here for submenus and items alike; separators carry no hint.
        const QString hint = QString::fromUtf8(row.hint);
        // No handler but a caption: a submenu, on the bar at level 0, otherwise inside its parent;
        // both paths pass the caption through captionText.
        if (!row.handler) {
            QMenu* menu = parent ? parent->addMenu(captionText(row.caption)) : bar->addMenu(captionText(row.caption));
            menu->menuAction()->setStatusTip(hint);
            // Pushed at index row.level, so the rows of level row.level+1 that follow find it as
            // their parent.
            open.append(menu);
            continue;
        }
        // An item: parent is non-null because every item in menuRows sits at level 1 or deeper.
        QAction* action = parent->addAction(captionText(row.caption));
        // The object name is the handler name from the ITEM row, for example Frissts1, so the
        // action can be found among the form's descendants by that name.
        action->setObjectName(QString::fromLatin1(row.name));
        action->setStatusTip(hint);
        // Copied out of the row so the lambda captures the member pointer by value along with
        // form.
        const Handler handler = row.handler;
        // form is the connection's context, so the connection ends when the form is destroyed. The
        // call goes through the member pointer, as in (form->*&TForm1::Nvjegy1Click)(), wrapped by
        // vem::ui::guard with the action, as the login dialog's buttons are.
        QObject::connect(action, &QAction::triggered, form, vem::ui::guard(action, [form, handler] { (form->*handler)(); }));
    }
    // The bar is returned without being set on the form; placing it is left to the caller.
    return bar;
}

} // namespace vem::app
