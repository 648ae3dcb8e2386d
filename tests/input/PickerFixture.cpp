/*
 * Gives the picker tests a real photo library on disk and drives a picker over it on a virtual
 * clock. SetUp points the shared library at temporary folders, the write helpers fill them with
 * dated media, and showPicker builds the picker, connects the recording delegate and displays it.
 * Taps and waits then go through pass, which alternates between the run loop and the clock so that
 * background answers and timed work both move on. TearDown drains that work before the shared
 * state is reset.
 */
#include "tests/input/PickerFixture.h"

#include <sys/stat.h>
#include <utime.h>

#include <future>

#include "app/AppDelegate.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/media/AssetWriter.h"
#include "platform/photos/Authorization.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"
#include "input/VideoCollectionViewCell.h"

namespace pickertest {

namespace {

// Sets the file's dates in whole seconds, dropping any fraction, so files meant to sort apart need
// dates at least a second apart. A failed assertion leaves only this helper; the caller carries
// on.
void setTime(const fs::path& path, double unixSeconds) {
    struct utimbuf times {};
    times.actime = time_t(unixSeconds);
    times.modtime = time_t(unixSeconds);
    ASSERT_EQ(::utime(path.c_str(), &times), 0);
}

}  // namespace

void PickerTest::SetUp() {
    AppTest::SetUp();
    foundation::Device::reset();
    foundation::UserDefaults::resetStandard();
    velta::AppDelegate::resetShared();
    fs::create_directories(pictures());
    fs::create_directories(videos());
    photos::PhotoLibrary::setSharedFolders(photos::LibraryFolders{pictures(), videos()});
    ASSERT_TRUE(photos::Authorization::setStatus(photos::AuthorizationStatus::Authorized));
    driver_ = std::make_unique<ui::TestDriver>();
}

// The order matters: downloads are cancelled, background work ends and the loop delivers what is
// left while the picker still exists. Only then are the picker, the driver and the shared state
// let go.
void PickerTest::TearDown() {
    if (picker_) picker_->cancelDownloading();
    foundation::waitForBackgroundIdle();
    loop().runUntil([] { return false; }, 0.05);
    ui::Toast::dismiss();
    picker_.reset();
    driver_.reset();
    photos::PhotoLibrary::setSharedFolders(std::nullopt);
    velta::AppDelegate::resetShared();
    foundation::UserDefaults::resetStandard();
    AppTest::TearDown();
}

fs::path PickerTest::writeJpeg(const fs::path& path, double unixSeconds, int w, int h) {
    fs::create_directories(path.parent_path());
    auto image = graphics::Image::filled(w, h, graphics::Color::rgba(1, 0, 0));
    EXPECT_TRUE(graphics::ImageCodec::writeJPEG(*image, path, 0.9));
    setTime(path, unixSeconds);
    return path;
}

fs::path PickerTest::writeMovie(const fs::path& path, double unixSeconds, int w, int h, int frames) {
    fs::create_directories(path.parent_path());
    auto writer = media::AssetWriter::create(path.string(), media::FileType::QuickTimeMovie);
    EXPECT_TRUE(writer);
    // A fatal assertion cannot be used in a function that returns a value, so the failure is
    // recorded above and the function leaves by hand.
    if (!writer) return path;
    media::VideoSettings settings;
    settings.width = w;
    settings.height = h;
    settings.preset = "ultrafast";
    writer->setVideoSettings(settings);
    media::PixelBufferAdaptor adaptor(writer);
    writer->startWriting();
    writer->startSessionAtSourceTime(media::Time::zero());
    auto frame = graphics::Image::filled(w, h, graphics::Color::rgba(0, 1, 0));
    // Frame i is stamped i/30 of a second, so the default 15 frames start at 0 and the last is at
    // 14/30.
    for (int i = 0; i < frames; ++i) adaptor.appendImage(*frame, media::Time(i, 30));
    writer->markAsFinished();
    std::promise<void> done;
    writer->finishWriting([&] { done.set_value(); });
    // The callback refers to the local promise, so the function must not return before it has run.
    done.get_future().wait();
    EXPECT_EQ(writer->status(), media::AssetWriterStatus::Completed) << writer->error();
    // Done last, because writing the movie would change the file's date again.
    setTime(path, unixSeconds);
    return path;
}

std::shared_ptr<velta::TavorinMediaPickerController> PickerTest::showPicker(
    const std::function<void(velta::TavorinMediaPickerController&)>& configure) {
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(
        ui::ScreenFactory::instantiateInitial("TavorinMediaPicker"));
    EXPECT_TRUE(nav);
    if (!nav) return nullptr;
    picker_ = std::dynamic_pointer_cast<velta::TavorinMediaPickerController>(nav->topViewController());
    EXPECT_TRUE(picker_);
    if (!picker_) return nullptr;
    // The delegate and the test's settings are in place before the picker is shown.
    picker_->setDeletage(delegate_);
    if (configure) configure(*picker_);
    driver_->show(nav);
    pass(0.5);
    return picker_;
}

ui::ViewPtr PickerTest::cellFor(const fs::path& file) { return picker_->viewForPickingFile(file); }

void PickerTest::tapFile(const fs::path& file) {
    auto cell = cellFor(file);
    ASSERT_TRUE(cell) << file << " is not in the grid";
    driver_->tap(cell);
    pass(0.2);
}

bool PickerTest::waitUntil(const std::function<bool()>& done, double seconds) {
    return stepUntil(done, [this] { pass(0.1); }, seconds);
}

void PickerTest::pass(double seconds) {
    // 0.25 seconds runs as steps of 0.1, 0.1 and 0.05. The small bound keeps a rounding remainder
    // from adding another step.
    for (double left = seconds; left > 1e-9; left -= 0.1) {
        loop().runUntil([] { return false; }, 0.01);
        driver_->advance(std::min(0.1, left));
    }
    driver_->settle();
}

std::vector<std::string> PickerTest::gridLabels() {
    std::vector<std::string> labels;
    for (int item = 0; item < picker_->gridItemCount(); ++item) {
        // Scrolled and laid out first so that the item has a cell to ask for; one that still has
        // none is listed as "?", which keeps the later labels at their own index.
        picker_->collectionView->scrollToItem({0, item}, ui::ScrollPositionCenteredVertically, false);
        picker_->collectionView->layoutIfNeeded();
        auto cell = picker_->collectionView->cellForItem({0, item});
        labels.push_back(cell ? cell->accessibilityLabel() : "?");
    }
    return labels;
}

}  // namespace pickertest
