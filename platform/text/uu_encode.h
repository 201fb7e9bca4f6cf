// UU encoding of single lines, as the updater's parameter file carries them.
#pragma once

#include <QByteArray>

namespace vem::text {

//! One encoded line without begin, end or line break: the length character, then four
//! characters per group of three bytes (the last group padded with zero bytes), six bits each,
//! most significant first; 0 is written as the backquote, 1 to 63 as the characters 33 to 95.
//! At most 63 bytes fit in one line; longer input is cut to 63.
QByteArray uuEncodeLine(const QByteArray& bytes);

} // namespace vem::text
