// Save: the slides into Documents/VIDEOS/final_slideshow.mp4 through the
// movie writer, then the share screen in its slideshow mode, only once the
// movie is complete.

#include "editors/slideshow/SlideShowViewController.h"

#include "app/AppDelegate.h"
#include "app/NotBuiltYet.h"
#include "editors/slideshow/SlideShowTextLayers.h"
#include "editors/slideshow/SlideshowMovieWriter.h"
#include "share/SlideCollectionViewCell.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"
#include "platform/ui/ViewRenderer.h"
#include "share/ShareViewController.h"

namespace velta {

// writer_ is null until the first save and stays set after a movie ends, so the writer itself has
// to be asked.
bool SlideShowViewController::isWriting() const { return writer_ && writer_->isWriting(); }

void SlideShowViewController::saveClick() {
    // A second tap during a save would replace the running writer. prepared_ is set once
    // createSlidershowArray has filled the slides.
    if (isWriting() || !prepared_ || arraySlide.empty()) return;
    AppDelegate::shared()->haptikFeedback();
    view()->bringSubviewToFront(viewProcessing.get());
    viewProcessing->setHidden(false);
    // The writer moves the pager from slide to slide, so the preview must not be moving it as
    // well.
    stopSlideShow();
    textLayers->prepareForSnapshot();
    ui::ProgressHUD::show("Processing..", true);
    exportImagesToVideoToPath(foundation::Container::current().documents() / "VIDEOS" / kMovieName);
}

// Gives the writer callbacks that show a slide, take its picture or ask the library again, so the
// movie is made from the pager's own cells.
void SlideShowViewController::exportImagesToVideoToPath(const std::filesystem::path& path) {
    double scale = foundation::Device::current().scale;
    // Whole pixels, rounded down: 333.5 points at scale 3 are 1000.5 pixels and become 1000.
    foundation::Size pixels{std::floor(cv->bounds().size.width * scale), std::floor(cv->bounds().size.height * scale)};
    // The editor owns the writer and the writer holds these callbacks, so they capture the editor
    // weakly.
    std::weak_ptr<SlideShowViewController> weak = self();
    SlideshowMovieWriter::Slides slides;
    slides.count = arraySlide.size();
    slides.show = [weak](size_t k) {
        if (auto me = weak.lock()) {
            // Kept in step with the pager, since getCurrentScrollView and the editing steps work
            // on this index.
            me->currentSlideIndex = k;
            me->gotoSlide(k);
        }
    };
    slides.snapshot = [weak](size_t k) {
        auto me = weak.lock();
        return me ? me->getImageforSlide(k) : nullptr;
    };
    // Passes true so that a late picture also goes into the cell waiting on screen, where the next
    // snapshot can find it.
    slides.requestAgain = [weak](size_t k) {
        if (auto me = weak.lock()) me->requestPicture(k, true);
    };
    writer_ = SlideshowMovieWriter::make();
    writer_->start(path, pixels, secondsPerSlide(), std::move(slides),
                   [weak](bool ok, graphics::ImagePtr first, const std::string&) {
                       if (auto me = weak.lock()) me->writerFinished(ok, first);
                   });
}

// Returns null while the slide is not ready to be drawn. The layout comes first so that the pager
// has made the cell for the slide just shown.
graphics::ImagePtr SlideShowViewController::getImageforSlide(size_t index) {
    cv->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<SlideCollectionViewCell>(cv->cellForItem(ui::IndexPath::forItem(int(index), 0)));
    // The tag shows that the cell holds this slide and not an earlier one; kReady is set only
    // after the picture has been sized and zoomed.
    if (!cell || cell->sv->tag() != int(index) || cell->sv->accessibilityValue() != kReady || cell->sv->subviews().empty())
        return nullptr;
    return ui::snapshot(*cell, foundation::Device::current().scale);
}

void SlideShowViewController::writerFinished(bool ok, const graphics::ImagePtr& first) {
    ui::ProgressHUD::dismiss();
    if (!ok) {
        viewProcessing->setHidden(true);
        viewSlideShow->setHidden(false);
        // The export left the pager on whichever slide it had reached, so the editor goes back to
        // the first.
        currentSlideIndex = 0;
        gotoSlide(0);
        manageSlideControls();
        ui::Toast::show(kErrorText);
        return;
    }
    pushShareScreen(first);
}

void SlideShowViewController::pushShareScreen(const graphics::ImagePtr& thumb) {
    auto share =
        std::dynamic_pointer_cast<ShareViewController>(ui::ScreenFactory::instantiate("Comman", "ShareViewController"));
    auto* nav = navigationController();
    if (!share || !nav) {
        viewProcessing->setHidden(true);
        return sayNotBuiltYet(kWho, "the share screen");
    }
    share->isImage = false;
    share->videoThumbImage = thumb;
    share->isSlideshow = true;
    // Everything is set before the push, so the share screen has its movie details and song when
    // it appears.
    handMusicTo(*share);
    nav->pushViewController(share, true);
}

}  // namespace velta
