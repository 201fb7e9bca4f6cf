// The settlement found by a post code or a settlement name's beginning, in the settlement
// table's order, letter case counting; nothing looked up for an empty text.
#include "masterdata/settlement_lookup.h"
#include "platform/db/table.h"
#include "tests/masterdata/masterdata_fixture.h"
#include "tests/support/dialog_script.h"

#include <QtTest>

using namespace vem::test;
using vem::masterdata::Settlement;
using vem::masterdata::SettlementKey;

namespace {
// In settlement order Budapest V. comes before Budapest XI., in post-code order after it.
const QString settlements = QStringLiteral("INSERT INTO Irsz (IRSZ, TELEP, TELK) VALUES ('1110', 'Budapest XI.', '1'), "
                                           "('1051', 'Budapest V.', '1'), ('2000', 'Szentendre', '26'), ('7100', 'Szekszárd', NULL)");
// The message text expected when the lookup fails on a database error; it is paired below with the
// post-code lookup's caption.
const QString dbError = QStringLiteral("Hiba történt !!!");
} // namespace

class SettlementLookupTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before any test slot, so every slot runs with unscripted dialogs counted as
    // failures.
    void initTestCase() { failOnUnscriptedDialogs(); }

    void settlementLookup()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, settlements);
        RunningApp running(*db);
        // The lookup is given the running application's own settlement table object, so the cursor
        // it moves is that table's cursor.
        vem::db::Table& irsz = *running.data().tbl_T_Irsz;
        struct Case {
            const char* name;
            SettlementKey key;
            QString text;
            // The row is rebuilt by joining postCode, name and phonePrefix() with '/', so TELK '1'
            // gives "(1) - " and a NULL TELK gives "() - "; an empty QString means the lookup
            // returned nothing.
            QString found; // "IRSZ/TELEP/prefix"; empty: nothing found
        };
        // For "1" both 1110 and 1051 match, and the expected row is 1051 even though 1110 was
        // inserted first. "szen" finds nothing because letter case counts, and "9" finds nothing
        // because no post code starts with it.
        const Case cases[] = {
            {"a partial post code, first in settlement order", SettlementKey::PostCode, QStringLiteral("1"),
             QStringLiteral("1051/Budapest V./(1) - ")},
            {"the partial post code 10", SettlementKey::PostCode, QStringLiteral("10"), QStringLiteral("1051/Budapest V./(1) - ")},
            {"a whole post code", SettlementKey::PostCode, QStringLiteral("1110"), QStringLiteral("1110/Budapest XI./(1) - ")},
            {"a settlement prefix", SettlementKey::Name, QStringLiteral("Szen"), QStringLiteral("2000/Szentendre/(26) - ")},
            {"letter case counts", SettlementKey::Name, QStringLiteral("szen"), QString()},
            {"no such post code", SettlementKey::PostCode, QStringLiteral("9"), QString()},
            {"empty", SettlementKey::Name, QString(), QString()},
            {"blanks", SettlementKey::PostCode, QStringLiteral("  "), QString()},
            {"a NULL area code", SettlementKey::Name, QStringLiteral("Szek"), QStringLiteral("7100/Szekszárd/() - ")},
        };
        for (const Case& c : cases) {
            // Each case first puts the cursor on Szentendre, so a case that finds nothing can
            // check that the cursor has not moved.
            QVERIFY(irsz.locate(u"TELEP", QStringLiteral("Szentendre")));
            const std::optional<Settlement> s = vem::masterdata::SettlementLookup(irsz, c.key, c.text);
            // A missing result becomes an empty string, which equals the empty found of the
            // not-found cases.
            const QString found = s ? QStringList{s->postCode, s->name, s->phonePrefix()}.join(u'/') : QString();
            // The failure message names the case and shows what was found.
            QVERIFY2(found == c.found, qPrintable(QStringLiteral("%1: %2").arg(QString::fromLatin1(c.name), found)));
            // Not found: the cursor stays.
            if (!s)
                QVERIFY2(irsz.asString(u"TELEP") == QStringLiteral("Szentendre"), c.name);
        }
        // A database error is told and finds nothing.
        VEM_EXEC(db, QStringLiteral("RENAME TABLE Irsz TO Irsz_el"));
        // After the rename the lookup's query fails, and exactly this caption and text must
        // appear.
        MessageScript messages;
        messages.expect(QStringLiteral("Irányítószám keresés:"), dbError);
        QVERIFY(!vem::masterdata::SettlementLookup(irsz, SettlementKey::PostCode, QStringLiteral("10")));
        VEM_VERIFY_SCRIPT(messages);
        // Gives the table its name back after the error case.
        VEM_EXEC(db, QStringLiteral("RENAME TABLE Irsz_el TO Irsz"));
    }

};

QTEST_MAIN(SettlementLookupTest)
#include "settlement_lookup_test.moc"
