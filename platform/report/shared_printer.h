// The application's one printer: the main window's printer setup sets it up, and every print
// from a preview uses it with those settings.
#pragma once

class QPrinter;

namespace vem::report {

//! Made on first use (needs a QApplication) and kept until the program ends. Its printer,
//! copies and other settings stay as the printer setup or the last print dialog left them;
//! a print sets only the paper to the layout's.
QPrinter& sharedPrinter();

} // namespace vem::report
