// The check-digit tests of a supplier's tax number and bank account number, as typed into their
// masked edits.
#pragma once

#include <QString>

namespace vem::masterdata {

//! The edit masks of the two values: digits in fixed places, dashes kept in the text, unfilled
//! places read as blanks.
inline const QString taxNumberEditMask = QStringLiteral("99999999-9-99;1; ");
inline const QString bankAccountEditMask = QStringLiteral("99999999-99999999-99999999;1; ");

enum class TaxNumberCheck { Empty, Valid, Invalid };
enum class BankAccountCheck { Empty, Valid16, Valid24, Invalid };

//! Tests the 13-character text of the tax-number edit ("12345676-1-42"): Empty when every digit
//! place is blank; Invalid for a blank place, a text of another length or shape, or a wrong
//! check digit (the 8th digit, over digits 1 to 7); otherwise Valid. Digits 9 to 11 are not tested.
TaxNumberCheck CheckTaxNumber(const QString& text);

//! Tests the 26-character text of the bank-account edit ("12345676-12345676-        "): Empty
//! when every digit place is blank; Valid16 when blocks 1 and 2 are full, block 3 is blank and
//! both blocks' check digits hold; Valid24 when all three blocks are full, block 1's check digit
//! holds and blocks 2 and 3 hold as one group of sixteen digits; otherwise Invalid (a partly
//! filled block, a text of another length or shape, a wrong check digit).
BankAccountCheck CheckBankAccount(const QString& text);

} // namespace vem::masterdata
