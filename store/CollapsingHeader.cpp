/*
 * Turns successive grid offsets into the header's top offset; direction, last offset and reference
 * carry over between calls, so offsets must arrive in scroll order.
 */
#include "store/CollapsingHeader.h"

#include <algorithm>

#include "platform/foundation/Log.h"

namespace velta {

double CollapsingHeader::scrolled(double y, double h, double s) {
    if (y < 0) {
        conHeaderTop = 0;
        return conHeaderTop;
    }
    double d;
    if (y < lastOffset) {
        if (!isScrollingUp) {
            foundation::logLine("Bottom to up");
            // With h + s = 150 and T = -150, turning at y = 190 gives reference 190 and d = -150:
            // no jump.
            startRecordOffSet = y + h + s + conHeaderTop;
        }
        isScrollingUp = true;
        d = startRecordOffSet - y - (h + s);
    } else {
        if (isScrollingUp) {
            foundation::logLine("Up to Bottom");
            startRecordOffSet = y + conHeaderTop;
        }
        isScrollingUp = false;
        d = startRecordOffSet - y;
    }
    lastOffset = y;
    conHeaderTop = std::clamp(d, -(h + s), 0.0);
    return conHeaderTop;
}

}  // namespace velta
