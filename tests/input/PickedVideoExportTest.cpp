// Picked videos become working copies Documents/VIDEOS/lowQuality-N.mov:
// a name already held is never written over, the copy fits 1920 x 1080 and
// keeps the source's length, and a failed export is shown and sends nothing.

#include <fstream>

#include "input/PickedVideoExport.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/Random.h"
#include "platform/media/Asset.h"
#include "platform/media/ImageGenerator.h"
#include "platform/ui/Toast.h"
#include "tests/input/PickerFixture.h"

namespace pickertest {
namespace {

using velta::PickedVideoExport;

fs::path lowQuality(const fs::path& folder, int n) { return folder / ("lowQuality-" + std::to_string(n) + ".mov"); }

void touch(const fs::path& path, const std::string& text = "kept") { std::ofstream(path) << text; }

std::string contents(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

class PickedVideoNameTest : public testsupport::AppTest {};

TEST_F(PickedVideoNameTest, DrawsAgainWhileTheNameIsTakenAndFailsWhenAllAre) {
    auto folder = tempDir_ / "VIDEOS";
    fs::create_directories(folder);
    touch(lowQuality(folder, 5));
    touch(lowQuality(folder, 7));
    struct Case {
        std::vector<uint32_t> draws;
        int expected;
    } cases[] = {
        {{5, 5, 8}, 8},      // drawn again past a taken name
        {{1005, 12}, 12},    // reduced modulo the 1000 names: 1005 is 5, taken
        {{3}, 3},
    };
    for (const auto& c : cases) {
        foundation::ScopedRandomSource source(std::make_shared<foundation::ScriptedRandomSource>(c.draws));
        auto path = PickedVideoExport::uniqueOutputPath(folder);
        ASSERT_TRUE(path);
        EXPECT_EQ(*path, lowQuality(folder, c.expected));
    }
    {
        // Draws that only ever hit taken names end in the first free one.
        foundation::ScopedRandomSource source(std::make_shared<foundation::ScriptedRandomSource>(std::vector<uint32_t>{5, 7}));
        for (int n = 0; n < 4; ++n) touch(lowQuality(folder, n));
        EXPECT_EQ(PickedVideoExport::uniqueOutputPath(folder), lowQuality(folder, 4));
    }
    for (int n = 0; n < PickedVideoExport::kNameCount; ++n) touch(lowQuality(folder, n));
    EXPECT_FALSE(PickedVideoExport::uniqueOutputPath(folder));
    EXPECT_EQ(contents(lowQuality(folder, 5)), "kept");
}

class PickedVideoExportTest : public PickerTest {
protected:
    fs::path videosFolder() const { return foundation::Container::current().documents() / "VIDEOS"; }
};

// Photo, video, photo with a maximum of 3: two library items and a copy that
// decodes, fits 1920 x 1080 and lasts as long as its source; the name drawn
// first is taken, so another is drawn.
TEST_F(PickedVideoExportTest, PhotoVideoPhotoAnswersTwoItemsAndAFittedCopyUnderAFreeName) {
    auto first = writeJpeg(pictures() / "first.jpg", 3000);
    auto source = writeMovie(videos() / "wide.mov", 2000, 2240, 1260, 12);
    auto last = writeJpeg(pictures() / "last.jpg", 1000);
    fs::create_directories(videosFolder());
    touch(lowQuality(videosFolder(), 5), "a draft's clip");
    foundation::ScopedRandomSource draws(std::make_shared<foundation::ScriptedRandomSource>(std::vector<uint32_t>{5, 9}));

    auto picker = showPicker([](velta::TavorinMediaPickerController& p) {
        p.maximumNoOfImages = 3;
        p.isForEdit = true;
    });
    tapFile(first);
    tapFile(source);
    tapFile(last);
    driver_->tap(picker->btnDone);
    ASSERT_TRUE(waitUntil([&] { return !delegate_->lists.empty(); }, 240));
    const auto& answer = delegate_->lists[0];
    ASSERT_EQ(answer.size(), 3u);
    ASSERT_TRUE(velta::pickedAsset(answer[0]));
    EXPECT_EQ(velta::pickedAsset(answer[0])->filePath, first);
    ASSERT_TRUE(velta::pickedAsset(answer[2]));
    EXPECT_EQ(velta::pickedAsset(answer[2])->filePath, last);
    auto copy = velta::pickedFile(answer[1]);
    EXPECT_EQ(copy, lowQuality(videosFolder(), 9));
    EXPECT_EQ(contents(lowQuality(videosFolder(), 5)), "a draft's clip");

    std::string error;
    auto movie = media::Asset::open(copy.string(), &error);
    ASSERT_TRUE(movie) << error;
    auto original = media::Asset::open(source.string(), &error);
    ASSERT_TRUE(original) << error;
    auto size = movie->presentationSize();
    EXPECT_LE(size.width, 1920);
    EXPECT_LE(size.height, 1080);
    EXPECT_NEAR(size.width / size.height, 2240.0 / 1260.0, 0.01);
    EXPECT_NEAR(movie->duration().seconds(), original->duration().seconds(), 1.0 / 30);
    auto frame = media::ImageGenerator::create(movie)->copyImageAtTime(media::Time(6, 30), nullptr, &error);
    ASSERT_TRUE(frame) << error;
    auto pixel = frame->colorAt(frame->pixelWidth() / 2, frame->pixelHeight() / 2);
    EXPECT_GT(pixel.g, 0.8);  // the source's green
    EXPECT_LT(pixel.r, 0.2);
}

// Every name taken: the export fails. The failure shows, the ring's timer
// stops, nothing is answered, and a later Done starts again from the first
// pick once a name is free.
TEST_F(PickedVideoExportTest, AFailedExportShowsItsFailureStopsTheRingAndSendsNothing) {
    auto photo = writeJpeg(pictures() / "p.jpg", 1000);
    auto clip = writeMovie(videos() / "c.mov", 2000);
    fs::create_directories(videosFolder());
    for (int n = 0; n < PickedVideoExport::kNameCount; ++n) touch(lowQuality(videosFolder(), n));

    struct Case {
        bool single;
    } cases[] = {{true}, {false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.single ? "single pick" : "Done");
        auto picker = showPicker([&](velta::TavorinMediaPickerController& p) {
            if (!c.single) {
                p.maximumNoOfImages = 2;
                p.isForEdit = true;
            }
        });
        if (!c.single) tapFile(photo);
        tapFile(clip);
        if (!c.single) driver_->tap(picker->btnDone);
        ASSERT_TRUE(waitUntil([&] { return ui::Toast::isVisible(); }));
        EXPECT_EQ(ui::Toast::text(), "The video could not be prepared.");
        EXPECT_TRUE(picker->viewProgress->isHidden());
        EXPECT_FALSE(picker->isProgressTimerRunning());
        EXPECT_FALSE(picker->isExporting());
        pass(1);
        EXPECT_EQ(delegate_->answerCount(), 0u);
        ui::Toast::dismiss();
    }
    // The Done picker of the last case: with a name free again, Done sends the whole list.
    fs::remove(lowQuality(videosFolder(), 321));
    driver_->tap(picker_->btnDone);
    ASSERT_TRUE(waitUntil([&] { return delegate_->lists.size() == 1; }));
    ASSERT_EQ(delegate_->lists[0].size(), 2u);
    EXPECT_EQ(velta::pickedAsset(delegate_->lists[0][0])->filePath, photo);
    EXPECT_EQ(velta::pickedFile(delegate_->lists[0][1]), lowQuality(videosFolder(), 321));
}

}  // namespace
}  // namespace pickertest
