// The check-digit tests of tax numbers and bank account numbers.
#include "masterdata/tax_number_checks.h"

#include <QList>

#include <array>
#include <span>

namespace vem::masterdata {

namespace {

constexpr QChar blank = u' ';
constexpr QChar dash = u'-';

// Weights of the group digits in turn; a group uses as many as it has digits.
constexpr std::array<int, 15> weights{9, 7, 3, 1, 9, 7, 3, 1, 9, 7, 3, 1, 9, 7, 3};

// Whether the last digit of `group` completes the weighted sum of the others to a multiple of
// ten. `group` holds only digits, one more than `groupWeights`.
bool checkDigitHolds(QStringView group, std::span<const int> groupWeights)
{
    Q_ASSERT(group.size() == qsizetype(groupWeights.size()) + 1);
    int sum = 0;
    for (size_t i = 0; i < groupWeights.size(); ++i)
        sum += (group[qsizetype(i)].unicode() - u'0') * groupWeights[i];
    return group.back().unicode() - u'0' == (10 - sum % 10) % 10;
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// How a text laid out by a mask of digit places and dashes is filled.
struct Places {
    bool shaped = false;  // the text's length and dashes are the mask's
    QString digits;       // the filled places' digits, in order
    QList<int> blanks;    // per block of digit places, how many are blank
};

// Reads `text` against a layout of digit blocks separated by single dashes. A character that is
// neither a digit nor a blank in a place, or not a dash between blocks, leaves the text unshaped.
Places readPlaces(const QString& text, std::initializer_list<int> blockSizes)
{
    qsizetype length = qsizetype(blockSizes.size()) - 1;
    for (int size : blockSizes)
        length += size;
    Places places;
    if (text.size() != length)
        return places;
    qsizetype i = 0;
    for (int size : blockSizes) {
        if (i > 0 && text[i++] != dash)
            return places;
        int blanks = 0;
        for (int k = 0; k < size; ++k, ++i) {
            if (text[i] == blank)
                ++blanks;
            else if (isDigit(text[i]))
                places.digits += text[i];
            else
                return places;
        }
        places.blanks << blanks;
    }
    places.shaped = true;
    return places;
}

std::span<const int> firstWeights(size_t count)
{
    return std::span<const int>(weights).first(count);
}

} // namespace

TaxNumberCheck CheckTaxNumber(const QString& text)
{
    const Places places = readPlaces(text, {8, 1, 2});
    if (!places.shaped)
        return TaxNumberCheck::Invalid;
    if (places.digits.isEmpty())
        return TaxNumberCheck::Empty;
    if (places.digits.size() != 11)
        return TaxNumberCheck::Invalid;
    return checkDigitHolds(QStringView(places.digits).first(8), firstWeights(7)) ? TaxNumberCheck::Valid
                                                                                  : TaxNumberCheck::Invalid;
}

BankAccountCheck CheckBankAccount(const QString& text)
{
    const Places places = readPlaces(text, {8, 8, 8});
    if (!places.shaped)
        return BankAccountCheck::Invalid;
    if (places.digits.isEmpty())
        return BankAccountCheck::Empty;
    const bool longAccount = places.blanks[2] == 0;
    if (places.blanks[0] != 0 || places.blanks[1] != 0 || (!longAccount && places.blanks[2] != 8))
        return BankAccountCheck::Invalid;
    const QStringView digits(places.digits);
    // Block 1 is tested first; block 2 is a group of its own, or with block 3 one of sixteen.
    if (!checkDigitHolds(digits.first(8), firstWeights(7)))
        return BankAccountCheck::Invalid;
    if (longAccount)
        return checkDigitHolds(digits.sliced(8, 16), firstWeights(15)) ? BankAccountCheck::Valid24
                                                                       : BankAccountCheck::Invalid;
    return checkDigitHolds(digits.sliced(8, 8), firstWeights(7)) ? BankAccountCheck::Valid16
                                                                 : BankAccountCheck::Invalid;
}

} // namespace vem::masterdata
