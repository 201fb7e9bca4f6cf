// Windows-1250, the code page of export files.
#pragma once

#include <QByteArray>
#include <QStringView>

namespace vem::text {

//! The text in Windows-1250; every character the code page cannot hold becomes one "?".
QByteArray toWindows1250(QStringView text);

//! The Unicode character of a Windows-1250 byte; the five unassigned bytes give U+FFFD.
char16_t fromWindows1250(unsigned char byte);

} // namespace vem::text
