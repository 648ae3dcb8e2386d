/*
 * Takes a picture through cropping and person cut-out to the collage editor. start pushes the crop
 * screen with this object as its delegate, a confirmed crop starts a numbered run, and finish
 * opens the result. The counter run_ ties the asynchronous parts together: a new crop or a cancel
 * raises it, and a cut-out that arrives with an older number is dropped.
 */
#include "home/BackgroundRemoval.h"

#include "kit/CollageEditorEntry.h"
#include "input/VisionView.h"
#include "kit/CropScreenController.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenFactory.h"

namespace velta {

bool BackgroundRemoval::start(const graphics::ImagePtr& picture, bool animated) {
    auto* navigation = navigation_ ? navigation_() : nullptr;
    if (!picture || !navigation) return false;
    auto crop = std::make_shared<CropScreenController>(picture);
    // shared_from_this needs the object to be owned by a shared_ptr already, so it must not be
    // created on the stack.
    crop->delegate = std::static_pointer_cast<ui::CropScreenDelegate>(shared_from_this());
    navigation->pushViewController(crop, animated);
    return true;
}

bool BackgroundRemoval::hasVisiblePixel(const graphics::ImagePtr& cutOut) {
    if (!cutOut || cutOut->pixelWidth() <= 0 || cutOut->pixelHeight() <= 0) return false;
    for (int y = 0; y < cutOut->pixelHeight(); ++y) {
        const uint32_t* row = cutOut->row(y);
        // The top byte of a pixel is its alpha: 0x01000000 counts as visible, 0x00FFFFFF does not.
        for (int x = 0; x < cutOut->pixelWidth(); ++x)
            if (row[x] >> 24) return true;
    }
    return false;
}

void BackgroundRemoval::cropViewControllerDidCropToImage(CropScreenController&, const graphics::ImagePtr& image,
                                                         const foundation::Rect&, int) {
    ui::ProgressHUD::show(kRemoving, true);
    const uint64_t run = ++run_;
    std::weak_ptr<BackgroundRemoval> weak = shared_from_this();
    // The indicator is shown first and the work waits for a later turn of the main loop. The block
    // holds this object weakly, so the delay does not prolong its life.
    foundation::RunLoop::main().after(kCropPause, [weak, run, image] {
        auto vision = VisionView::shared();
        vision->getImageAfterCropingWithTopCropImage(image);
        vision->applyFilter([weak, run](graphics::ImagePtr cutOut) {
            auto me = weak.lock();
            if (!me) return ui::ProgressHUD::dismiss();
            // If run 1 is cancelled, run_ becomes 2, and the cut-out of run 1 no longer matches.
            if (run == me->run_) me->finish(cutOut);
        });
    });
}

void BackgroundRemoval::finish(const graphics::ImagePtr& cutOut) {
    ui::ProgressHUD::dismiss();
    if (!hasVisiblePixel(cutOut)) return ui::ProgressHUD::showError(kNoResult);
    auto editor = CollageEditorEntry::freeCollageWithCutOut(cutOut);
    auto* navigation = navigation_ ? navigation_() : nullptr;
    if (editor && navigation) navigation->pushViewController(editor, true);
}

void BackgroundRemoval::cropViewControllerDidFinishCancelled(CropScreenController&, bool) {
    ++run_;
    if (auto* navigation = navigation_ ? navigation_() : nullptr) navigation->popViewController(true);
}

}  // namespace velta
