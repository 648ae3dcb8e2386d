/*
 * Puts plain-coloured JPEG files into the test's photo library and opens the slideshow's screens
 * on them. A test makes its assets with the photo helpers, then passes them to one of the openers,
 * which builds the screen through the factory, fills in its inputs, pushes it and lets it settle.
 * Inputs go in before the push so that the screen finds them when it loads. An opener returns
 * null, with a failure recorded, if the factory gives no screen of the right type. The last
 * function reads a written movie's streams with ffprobe.
 */
#include "tests/editors/slideshow/SlideshowFixture.h"

#include <cstdio>

#include "app/AppDelegate.h"
#include "app/DocumentFolders.h"
#include "model/DBController.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/photos/Authorization.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"

namespace velta::slideshowtest {

// The base class goes first, and the two flags are written to the user defaults after it. They
// must be set before any screen opens.
void SlideshowTest::SetUp() {
    LibraryScreenTest::SetUp();
    // The first-use hints would cover the screens.
    foundation::UserDefaults::standard().setBool("InstructionImageOrder", true);
    foundation::UserDefaults::standard().setBool("InstructionSlideshowZoomInOut", true);
}

fs::path SlideshowTest::movie() const {
    return foundation::Container::current().documents() / "VIDEOS" / "final_slideshow.mp4";
}

photos::AssetPtr SlideshowTest::addPhoto(const std::string& name, int w, int h, graphics::Color color) {
    auto file = pictures() / name;
    EXPECT_TRUE(graphics::ImageCodec::writeJPEG(*graphics::Image::filled(w, h, color), file, 0.95));
    return assetFor(file);
}

// The shapes differ on purpose as well as the colours: one landscape, one portrait and one square
// picture.
std::vector<photos::AssetPtr> SlideshowTest::threeColours() {
    return {addPhoto("red.jpg", 300, 200, graphics::Color::rgba(1, 0, 0)),
            addPhoto("green.jpg", 200, 300, graphics::Color::rgba(0, 1, 0)),
            addPhoto("blue.jpg", 240, 240, graphics::Color::rgba(0, 0, 1))};
}

std::shared_ptr<ImageOrderViewController> SlideshowTest::openOrder(const std::vector<photos::AssetPtr>& photos) {
    auto order = std::dynamic_pointer_cast<ImageOrderViewController>(
        ui::ScreenFactory::instantiate("Slideshow", "ImageOrderViewController"));
    if (!order) {
        ADD_FAILURE() << "the factory made no photo order screen";
        return nullptr;
    }
    order->setArrayImages(photos);
    nav_->pushViewController(order, false);
    pass(0.5);
    return order;
}

std::shared_ptr<SlideShowViewController> SlideshowTest::openEditor(const std::vector<photos::AssetPtr>& photos,
                                                                   bool fit, uint64_t format) {
    auto editor = std::dynamic_pointer_cast<SlideShowViewController>(
        ui::ScreenFactory::instantiate("Slideshow", "SlideShowViewController"));
    if (!editor) {
        ADD_FAILURE() << "the factory made no slideshow editor";
        return nullptr;
    }
    editor->arrayImages = photos;
    editor->isAspectFit = fit;
    editor->format = format;
    nav_->pushViewController(editor, false);
    // Prepared slides don't have to have pictures yet, so the first picture is waited for
    // separately. Pictures of later slides may still be missing on return. A wait that runs out
    // records a failure but the editor is returned all the same.
    EXPECT_TRUE(waitUntil([&] { return editor->isPrepared(); }));
    // The first slide's picture.
    EXPECT_TRUE(waitUntil([&] { return !editor->arraySlide.empty() && editor->arraySlide[0]->displayImage; }));
    pass(0.2);
    return editor;
}

// An H.264 movie without sound gives "h264,video" and a line break. Error output is dropped, so a
// missing file or a missing ffprobe shows up as an empty string, not as a failure here.
std::string probeStreams(const fs::path& path) {
    std::string command = "ffprobe -v error -show_entries stream=codec_type,codec_name -of csv=p=0 '" +
                          path.string() + "' 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        // A line longer than the buffer arrives in pieces, which the appending joins again.
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    return out;
}

}  // namespace velta::slideshowtest
