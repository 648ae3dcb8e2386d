#pragma once
// What the video collage's cell trim screen tells the collage: the cell's
// record now holds the new range (the collage rebuilds the cell from it).

#include <memory>

namespace velta {

class CollageObject;

class TrimVidoeCollageDelegate {
public:
    virtual ~TrimVidoeCollageDelegate() = default;
    virtual void trimCompletedForCollageobject(const std::shared_ptr<CollageObject>& cell) = 0;
};

}  // namespace velta
