// How a text element looks.
#include "platform/report/text_style.h"

namespace vem::report {

TextStyle TextStyle::of(double pointSize, FontFlags flags, Qt::Alignment alignment)
{
    TextStyle s;
    s.pointSize = pointSize;
    s.flags = flags;
    s.alignment = alignment;
    return s;
}

} // namespace vem::report
