#pragma once
// The one shared person cut-out service of the photo editor, the free
// collage and the home screens. Given a photo it asks the imaging layer's
// PersonSegmenter for a person mask, stretches the mask over the photo and
// keeps the photo only where the mask is set (CIBlendWithMask without a
// background), leaving the rest transparent.
//
// A controller that is never shown: callers use `shared()` as a service
// object, on the main thread. A run is asynchronous: applyFilter clears the
// previous cut-out at once and calls its completion on the main queue with
// this run's cut-out, or with nullptr when there is no photo or the
// segmentation failed. A run that a later run has replaced completes with
// nullptr and stores nothing, so a caller never receives a cut-out of
// another photo. Callers act on the completion, not on a delay.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/graphics/Image.h"
#include "platform/imaging/PersonSegmenter.h"
#include "platform/ui/ViewController.h"

namespace velta {

class VisionView : public ui::ViewController {
public:
    using Completion = std::function<void(graphics::ImagePtr cutOut)>;

    // The one instance, made on first use and kept for the process.
    static std::shared_ptr<VisionView> shared();
    VisionView() = default;
    const char* className() const override { return "VisionView"; }

    // The photo to cut out.
    void getImageAfterCropingWithTopCropImage(graphics::ImagePtr image);
    // Starts a run on `originalImage`: clears `finalFilterImage`, then
    // answers `completion` (may be empty) on the main queue.
    void applyFilter(Completion completion = {});
    // The cut-out of the latest finished run, or the empty picture (0 x 0,
    // never nullptr) before one, while a run is going, or after a failed one.
    graphics::ImagePtr finalBackgroundRemove() const;

    // Whether a run is going (started and not yet completed).
    bool isRunning() const { return running_ != 0; }
    const graphics::ImagePtr& originalImage() const { return originalImage_; }
    const graphics::ImagePtr& finalFilterImage() const { return finalFilterImage_; }
    // The id of the latest run's segmentation request (0 before the first).
    uint64_t segmentationRequest() const { return segmentationRequest_; }

    // The cut-out of `photo` by `mask` (the mask stretched over the photo):
    // transparent where the mask is 0, the photo where it is 255. nullptr
    // without a photo or mask.
    static graphics::ImagePtr cutOut(const graphics::ImagePtr& photo, const imaging::PersonMask* mask);

private:
    graphics::ImagePtr originalImage_;
    graphics::ImagePtr finalFilterImage_;
    uint64_t segmentationRequest_ = 0;
    uint64_t running_ = 0;  // the request id of the run going, 0 when none
    imaging::PersonSegmenter segmenter_;
};

}  // namespace velta
