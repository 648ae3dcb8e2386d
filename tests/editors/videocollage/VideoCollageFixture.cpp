/*
 * Writes small generated pictures and movies to disk, fetches them back as library assets and
 * brings the video collage screen up on the navigation stack for a test. Both ways of opening,
 * from picks or from a draft, hand their input to a factory-made screen first and then share push,
 * which waits for loading to end. Problems are recorded as non-fatal test failures, so callers
 * still check the returned pointer.
 */
#include "tests/editors/videocollage/VideoCollageFixture.h"

#include <future>

#include "app/AppDelegate.h"
#include "app/DocumentFolders.h"
#include "model/DBController.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/media/AssetWriter.h"
#include "platform/photos/Authorization.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"

namespace velta::videocollagetest {

photos::AssetPtr VideoCollageTest::addPhoto(const std::string& name, int w, int h, graphics::Color color) {
    auto image = graphics::Image::filled(w, h, color);
    auto file = pictures() / name;
    EXPECT_TRUE(graphics::ImageCodec::writeJPEG(*image, file, 0.9));
    return assetFor(file);
}

photos::AssetPtr VideoCollageTest::addMovie(const std::string& name, int w, int h, int frames) {
    auto file = videos() / name;
    auto writer = media::AssetWriter::create(file.string(), media::FileType::QuickTimeMovie);
    EXPECT_TRUE(writer);
    // EXPECT_TRUE only records the failure and carries on, so this return keeps the null writer
    // from being used below.
    if (!writer) return nullptr;
    media::VideoSettings settings;
    settings.width = w;
    settings.height = h;
    settings.preset = "ultrafast";
    writer->setVideoSettings(settings);
    media::PixelBufferAdaptor adaptor(writer);
    writer->startWriting();
    writer->startSessionAtSourceTime(media::Time::zero());
    for (int i = 0; i < frames; ++i) {
        // Shade runs from 0 at the first frame to 1 at the last; with 30 frames, frame 29 gives
        // 29/29. The max keeps a one-frame movie from dividing by zero.
        double shade = double(i) / std::max(1, frames - 1);
        auto frame = graphics::Image::filled(w, h, graphics::Color::rgba(shade, 1 - shade, 0.3));
        adaptor.appendImage(*frame, media::Time(i, 30));
    }
    writer->markAsFinished();
    // The completion callback captures this promise by reference, so the wait must come before the
    // function returns; only then are the status and the file final.
    std::promise<void> done;
    writer->finishWriting([&] { done.set_value(); });
    done.get_future().wait();
    EXPECT_EQ(writer->status(), media::AssetWriterStatus::Completed) << writer->error();
    return assetFor(file);
}

std::shared_ptr<VideoCollageViewController> VideoCollageTest::push(const std::shared_ptr<ui::ViewController>& screen) {
    auto collage = std::dynamic_pointer_cast<VideoCollageViewController>(screen);
    if (!collage) {
        ADD_FAILURE() << "the factory made no video collage";
        return nullptr;
    }
    nav_->pushViewController(collage, true);
    // A failed load ends the wait too, so a returned screen is not proof of success: tests check
    // isLoaded themselves.
    EXPECT_TRUE(waitUntil([&] { return collage->isLoaded() || collage->loadFailed(); }));
    pass(0.5);
    return collage;
}

std::shared_ptr<VideoCollageViewController> VideoCollageTest::open(const std::vector<photos::AssetPtr>& picks,
                                                                   const std::vector<std::string>& frames) {
    auto screen = ui::ScreenFactory::instantiate("FreeCollage", "VideoCollageViewController");
    // Picks and layout go in before push, so that they are already there when the screen loads.
    if (auto input = std::dynamic_pointer_cast<VideoCollageInput>(screen)) {
        input->setAssets(picks);
        input->setArrSelectedFrames(frames);
    }
    return push(screen);
}

std::shared_ptr<VideoCollageViewController> VideoCollageTest::openDraft(const std::shared_ptr<Draft>& draft) {
    auto screen = ui::ScreenFactory::instantiate("FreeCollage", "VideoCollageViewController");
    if (auto input = std::dynamic_pointer_cast<DraftReopening>(screen)) input->setDraft(draft);
    return push(screen);
}

}  // namespace velta::videocollagetest
