// Single-byte code pages: Windows-1250 for export files, latin2 (ISO-8859-2) for what the
// server's columns can hold and how their binary collation orders text.
#pragma once

#include <QByteArray>
#include <QStringView>

namespace vem::text {

//! The text in Windows-1250; every character the code page cannot hold becomes one "?".
QByteArray toWindows1250(QStringView text);
//! The Unicode character of a Windows-1250 byte; the five unassigned bytes give U+FFFD.
char16_t fromWindows1250(unsigned char byte);

//! The latin2 byte of a character, or -1 when latin2 cannot hold it.
int latin2Byte(char32_t c);
//! The Unicode character of a latin2 byte.
char16_t fromLatin2(unsigned char byte);
//! The first character of `text` that latin2 cannot hold (a character beyond the basic plane
//! counts as one), or -1 when latin2 holds all of it.
qsizetype firstNonLatin2(QStringView text);
//! The text in latin2; characters it cannot hold become "?" (callers check first).
QByteArray toLatin2(QStringView text);

} // namespace vem::text
