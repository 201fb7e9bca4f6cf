// Our own Code 128 encoder for the two forms libzint cannot draw: raw code set A (no set
// switching) and raw GS1-128 in code set B (FNC1 after Start B, no application identifiers).
#pragma once

#include "platform/labels/barcode.h"

#include <QList>
#include <QString>

namespace vem::labels {

enum class Code128Set { A, B };

namespace code128 {
constexpr int Fnc1 = 102;
constexpr int StartA = 103;
constexpr int StartB = 104;
constexpr int StartC = 105;
constexpr int Stop = 106;
} // namespace code128

//! The value of character `c` in `set`, or -1 when the set has no such character.
//! Set A: U+0020..U+005F give 0..63, U+0000..U+001F give 64..95 (no lower case).
//! Set B: U+0020..U+007F give 0..95 (no control characters).
int code128Value(Code128Set set, QChar c);

//! The code values of `data` in one set, without any set switching: Start A or Start B, FNC1 when
//! `leadingFnc1`, one value per character, the modulo-103 check (start value plus the sum of each
//! following value times its position, counting from 1), Stop. An empty list, with `error` set
//! when given, for empty data or a character the set does not have.
QList<int> code128Values(Code128Set set, const QString& data, bool leadingFnc1,
                         QString* error = nullptr);

//! Raw code set A: code128Values(A, data, no FNC1).
QList<int> code128AValues(const QString& data, QString* error = nullptr);

//! Raw GS1-128 in code set B: code128Values(B, data, FNC1). The data is taken as it is; no
//! application identifier is checked.
QList<int> gs1_128Values(const QString& data, QString* error = nullptr);

//! The modules of one value, '1' for a dark module and '0' for a light one: 11 modules, 13 for
//! Stop (whose last bar is the 2-module final bar). Empty for a value outside 0..106.
QString code128Pattern(int value);

//! The modules of a whole value list, the patterns joined; empty when any value is out of range.
QString code128Modules(const QList<int>& values);

//! Draws `modules` ('1' dark, '0' light) as bars of one unit per module, `barHeight` high, with
//! `text` under them laid out as libzint lays out the text of its linear symbols, so every
//! symbology's text looks alike. Characters below U+0020 and U+007F print as spaces. An error
//! drawing when `modules` is empty.
BarcodeDrawing code128Drawing(const QString& modules, const QString& text, double barHeight,
                              bool showText);

} // namespace vem::labels
