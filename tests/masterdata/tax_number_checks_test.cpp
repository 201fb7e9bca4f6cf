// The tax-number and bank-account checks, one table of edit texts each.
#include "masterdata/tax_number_checks.h"

#include <QtTest>

using vem::masterdata::BankAccountCheck;
using vem::masterdata::CheckBankAccount;
using vem::masterdata::CheckTaxNumber;
using vem::masterdata::TaxNumberCheck;

namespace vem::masterdata {
// Names in failure messages.
char* toString(TaxNumberCheck check)
{
    // QTest prints these names when a QCOMPARE on the enum fails; the array order must match the
    // enum's values, since int(check) indexes it directly.
    static const char* names[] = {"Empty", "Valid", "Invalid"};
    // qstrdup hands QTest a heap copy, which it frees after printing.
    return qstrdup(names[int(check)]);
}
char* toString(BankAccountCheck check)
{
    static const char* names[] = {"Empty", "Valid16", "Valid24", "Invalid"};
    return qstrdup(names[int(check)]);
}
} // namespace vem::masterdata

namespace {

// A row per filled place of `text` left blank, each expected `expected`.
template <typename Check>
void addEveryPlaceBlank(const char* name, const QString& text, Check expected)
{
    // Places are numbered from 1 over the whole text, dashes included, so "12345676-1-42" gives
    // places 1 to 8 and 10 to 13: eleven rows, with 9 skipped as a dash.
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Dashes and places already blank are skipped, so only filled digits are blanked and every
        // row differs from the input.
        if (text[i] == u'-' || text[i] == u' ')
            continue;
        QString blanked = text;
        blanked[i] = u' ';
        // addRow formats the row name printf-style; the name must be unique within the data table.
        QTest::addRow("%s, place %d blank", name, int(i + 1)) << blanked << expected;
    }
}

} // namespace

class TaxNumberChecksTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void taxNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<TaxNumberCheck>("expected");
        // All row texts are plain ASCII, so reading them as Latin-1 keeps them unchanged.
        const auto row = [](const char* name, const char* text, TaxNumberCheck expected) {
            QTest::newRow(name) << QString::fromLatin1(text) << expected;
        };
        // The blank form of the edit: eight spaces, dash, a space, dash, two spaces, which is the
        // same 13 characters as a filled number.
        row("untouched edit", "        - -  ", TaxNumberCheck::Empty);
        row("sum 144, check digit 6", "12345676-1-42", TaxNumberCheck::Valid);
        row("sum 144, check digit 7", "12345677-1-42", TaxNumberCheck::Invalid);
        row("sum 144, check digit 4 (the last digit of the sum)", "12345674-1-42", TaxNumberCheck::Invalid);
        row("sum 0, check digit 0", "00000000-0-00", TaxNumberCheck::Valid);
        row("sum 9, check digit 1", "10000001-0-00", TaxNumberCheck::Valid);
        row("sum 0, check digit 10 taken as 1", "00000001-0-00", TaxNumberCheck::Invalid);
        // The last three digits differ from the valid row above yet stay Valid, so the check only
        // covers the first eight.
        row("last digits not tested", "12345676-9-99", TaxNumberCheck::Valid);
        addEveryPlaceBlank("12345676-1-42", QStringLiteral("12345676-1-42"), TaxNumberCheck::Invalid);
        row("first eight digits missing", "        -1-42", TaxNumberCheck::Invalid);
        // A partly filled number is Invalid, not Empty: Empty needs every digit place blank.
        row("all but the first eight missing", "12345676- -  ", TaxNumberCheck::Invalid);
        row("no text", "", TaxNumberCheck::Invalid);
        row("only the dashes", "- -", TaxNumberCheck::Invalid);
        row("one short", "12345676-1-4", TaxNumberCheck::Invalid);
        row("one long", "12345676-1-421", TaxNumberCheck::Invalid);
        // Fourteen characters: the blank form must also have the exact length to count as Empty.
        row("untouched edit and a blank", "        - -   ", TaxNumberCheck::Invalid);
        row("no dashes", "1234567614200", TaxNumberCheck::Invalid);
        row("a letter for a digit", "1234567a-1-42", TaxNumberCheck::Invalid);
    }
    void taxNumber()
    {
        QFETCH(QString, text);
        QFETCH(TaxNumberCheck, expected);
        // With the toString overloads above, a failure prints both results by name.
        QCOMPARE(CheckTaxNumber(text), expected);
    }

    void bankAccount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<BankAccountCheck>("expected");
        const auto row = [](const char* name, const char* text, BankAccountCheck expected) {
            QTest::newRow(name) << QString::fromLatin1(text) << expected;
        };
        // Block 3 is left blank, so addEveryPlaceBlank skips its eight spaces and the two dashes,
        // giving 16 rows, one per digit.
        const QString account16 = QStringLiteral("12345676-12345676-        ");
        // All 26 places are filled apart from the dashes at places 9 and 18, giving 24 blanked
        // rows.
        const QString account24 = QStringLiteral("12345676-12345678-12345674");
        row("untouched edit", "        -        -        ", BankAccountCheck::Empty);
        row("16 digits", "12345676-12345676-        ", BankAccountCheck::Valid16);
        // Block 2 alone would need 6: the long account tests blocks 2 and 3 as one group.
        row("24 digits, second sum 296", "12345676-12345678-12345674", BankAccountCheck::Valid24);
        row("24 digits, zeros", "00000000-00000000-00000000", BankAccountCheck::Valid24);
        row("16 digits, zeros", "00000000-00000000-        ", BankAccountCheck::Valid16);
        row("16 digits, block 2 wrong", "12345676-12345678-        ", BankAccountCheck::Invalid);
        row("16 digits, block 1 wrong", "12345677-12345676-        ", BankAccountCheck::Invalid);
        row("16 digits, both groups wrong", "12345677-12345677-        ", BankAccountCheck::Invalid);
        row("24 digits, second group wrong", "12345676-12345678-12345675", BankAccountCheck::Invalid);
        row("24 digits, block 1 wrong", "12345677-12345678-12345674", BankAccountCheck::Invalid);
        row("24 digits, both groups wrong", "12345677-12345678-12345675", BankAccountCheck::Invalid);
        // Block 2 is the one that passes in the 16-digit row, but here blocks 2 and 3 are checked
        // as one group and fail.
        row("24 digits, block 2 right alone", "12345676-12345676-12345674", BankAccountCheck::Invalid);
        addEveryPlaceBlank("16 digits", account16, BankAccountCheck::Invalid);
        addEveryPlaceBlank("24 digits", account24, BankAccountCheck::Invalid);
        // A block 3 that is only partly filled is neither the 16-digit form, which needs all eight
        // blank, nor the 24-digit form.
        row("block 3 with 7 blanks", "12345676-12345676-4       ", BankAccountCheck::Invalid);
        row("block 3 with 7 blanks, at the end", "12345676-12345676-       4", BankAccountCheck::Invalid);
        row("block 3 with 1 blank", "12345676-12345678-1234567 ", BankAccountCheck::Invalid);
        // A blank block 1 is Invalid even when the later blocks would pass.
        row("block 1 blank, 16 digits after", "        -12345676-        ", BankAccountCheck::Invalid);
        row("block 1 blank, 24 digits after", "        -12345678-12345674", BankAccountCheck::Invalid);
        row("only block 3", "        -        -12345674", BankAccountCheck::Invalid);
        row("block 2 blank", "12345676-        -        ", BankAccountCheck::Invalid);
        row("no text", "", BankAccountCheck::Invalid);
        row("only the dashes", "-        -", BankAccountCheck::Invalid);
        row("two blocks without block 3", "12345676-12345676", BankAccountCheck::Invalid);
        row("one short", "12345676-12345678-1234567", BankAccountCheck::Invalid);
        row("one long", "12345676-12345678-123456740", BankAccountCheck::Invalid);
        row("untouched edit and a blank", "        -        -         ", BankAccountCheck::Invalid);
        // Spaces in the dash places make the text Invalid, although the digits match the valid
        // 16-digit row.
        row("no dashes", "12345676 12345676         ", BankAccountCheck::Invalid);
        row("a letter for a digit", "12345676-1234567x-        ", BankAccountCheck::Invalid);
    }
    void bankAccount()
    {
        QFETCH(QString, text);
        QFETCH(BankAccountCheck, expected);
        QCOMPARE(CheckBankAccount(text), expected);
    }
};

// The checks use no widgets, so a core application without a GUI runs the tests.
QTEST_GUILESS_MAIN(TaxNumberChecksTest)
#include "tax_number_checks_test.moc"
