// The video collage's Save: the collage goes to the share screen, as one
// finished picture when every cell holds a photo, else as a movie job the
// share screen renders from the cells and the canvas (cell i is the view
// tagged 1000 + i).

#include <cmath>

#include "app/AppDelegate.h"
#include "app/NotBuiltYet.h"
#include "editors/videocollage/VideoCollageRules.h"
#include "editors/videocollage/VideoCollageViewController.h"
#include "platform/foundation/Log.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/ViewRenderer.h"
#include "share/ShareViewController.h"

namespace velta {

namespace {

constexpr double kPictureSide = 1024;

double rounded(double side) { return std::round(double(float(side))); }

}  // namespace

void VideoCollageViewController::saveClick() {
    pauseAllVideoPlayer();
    auto* nav = navigationController();
    if (!nav) return;
    if (arrayVideoURLs.empty()) {
        sayNotBuiltYet(kWho, "an empty collage's export");
        return;
    }
    auto share = std::dynamic_pointer_cast<ShareViewController>(ui::ScreenFactory::instantiate("Comman", "ShareViewController"));
    if (!share) {
        sayNotBuiltYet(kWho, "the share screen");
        return;
    }
    auto canvas = viewMain->bounds().size;
    if (!VideoCollageRules::hasVideo(arrayVideoURLs)) {
        double longer = std::max(canvas.width, canvas.height);
        double scale = longer > 0 ? AppDelegate::shared()->imageQuality() * kPictureSide / longer : 1;
        share->videoThumbImage = ui::snapshot(*viewMain, scale);
        share->isImage = true;
        share->watermarkImage = nullptr;
    } else {
        share->videoThumbImage = ui::snapshot(*viewMain, 1);
        share->isTool = true;
        share->toolType = "VideoCollage";
        share->filterIntensity = 1;
        share->videoDisplaySize = canvas;
        share->finalVideoResoultion = {rounded(videoOutputResolution.width), rounded(videoOutputResolution.height)};
        share->videoBackgroundColor = viewMain->backgroundColor();
        share->LayoutRadius = sliderLayoutRadius->value();
        share->LayoutShadow = sliderLayoutShadow->value();
        share->viewMain = viewMain;
        share->audioURL = std::nullopt;
        share->audioStartTime = 0;
        share->userAddedMusicVolume = 1;
        share->videoVolume = 1;
        share->arrayVideoURLs.assign(arrayVideoURLs.begin(), arrayVideoURLs.end());
        share->watermarkImage = nullptr;
    }
    nav->pushViewController(share, true);
}

}  // namespace velta
