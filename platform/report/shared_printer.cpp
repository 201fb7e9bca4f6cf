// The application's one printer.
#include "platform/report/shared_printer.h"

#include <QPrinter>

namespace vem::report {

QPrinter& sharedPrinter()
{
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

} // namespace vem::report
