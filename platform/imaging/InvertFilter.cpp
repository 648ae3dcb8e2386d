/*
 * Replaces each colour channel by one minus itself, in place, skipping alpha.
 */
#include "platform/imaging/InvertFilter.h"

namespace imaging {

void InvertFilter::processRow(float* p, int count, int, int, int) const {
    for (int i = 0; i < count; ++i)
        for (int c = 0; c < 3; ++c) p[4 * i + c] = 1.f - p[4 * i + c];
}

}  // namespace imaging
