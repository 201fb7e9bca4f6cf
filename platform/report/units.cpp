// Units of report layouts (all constexpr; this file keeps the library non-empty for the build).
#include "platform/report/units.h"

static_assert(vem::report::pxToMm(96.0) > 25.3999 && vem::report::pxToMm(96.0) < 25.4001);
