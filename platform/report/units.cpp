// Units of report layouts (all constexpr; checked here at compile time).
#include "platform/report/units.h"

static_assert(vem::report::pxToMm(96.0) > 25.3999 && vem::report::pxToMm(96.0) < 25.4001);
static_assert(vem::report::mmPer(vem::report::Unit::Pixel96) * 718.0 > 189.9);
