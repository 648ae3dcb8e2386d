#pragma once
// Person segmentation. No freely licensed person-segmentation model ships
// with Debian, so the mask comes from OpenCV's GrabCut, seeded from the
// faces the cascades find: for each face the face itself and a torso band
// below it are person, a wide region around and below them may be person,
// the rest is background. With no face the centre of the picture (from
// 20 % to 80 % across, 10 % down to the bottom) is the "may be person"
// region. The work runs on a picture scaled to at most 400 pixels on its
// longer side; the mask is scaled back to the picture's size.
//
// Each request has its own id and picture: its completion, on the main
// queue, gets that id and the mask of that picture, or nullptr when the
// picture is missing or the segmentation failed. A request never answers
// with an earlier request's mask.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/graphics/Image.h"
#include "platform/imaging/PersonMask.h"

namespace imaging {

class PersonSegmenter {
public:
    using Completion = std::function<void(uint64_t requestID, std::shared_ptr<const PersonMask> mask)>;

    // Starts a request in the background; returns its id (never 0).
    uint64_t requestMask(graphics::ImagePtr picture, Completion completion);
    // The id of the latest request (0 before the first).
    uint64_t latestRequestID() const { return lastID_; }

    // The same work, synchronously (nullptr without a picture).
    static std::shared_ptr<PersonMask> segment(const graphics::Image& picture);

private:
    uint64_t lastID_ = 0;
};

}  // namespace imaging
