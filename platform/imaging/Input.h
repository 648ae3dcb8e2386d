#pragma once
// Something that takes frames from a pipeline stage: a filter, a group or
// a view target.

#include "platform/imaging/Frame.h"

namespace imaging {

class Input {
public:
    virtual ~Input() = default;
    // A new frame at input `index` (0 for the first input).
    virtual void receiveFrame(const Frame& frame, int index) = 0;
    // Where addTarget puts this input when no index is given.
    // Called once per addTarget without an index.
    virtual int nextAvailableInputIndex() { return 0; }
};

}  // namespace imaging
