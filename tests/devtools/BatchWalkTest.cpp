// Batch editing as a person reaches it: from the more-tools tile through
// the picker to the batch screen, "BLUR" chosen and Save: every photo lands
// in the album in list order at the quality size, fitted on its canvas with
// blurred bands; a library item deleted before Save is reported, the
// others are saved and the screen still leaves.

#include "tests/devtools/WalkFixture.h"

namespace {

using BatchWalkTest = walktest::WalkFixture;
namespace fs = std::filesystem;
using graphics::Color;

TEST_F(BatchWalkTest, BlurredBatchIsSavedInOrderAndADeletedPhotoIsReported) {
    // A landscape, a portrait and a square photo, each one colour.
    struct Photo {
        const char* name;
        int w, h;
        Color colour;
    };
    const Photo photos[] = {{"landscape.jpg", 600, 300, walktest::kPhotoOrange},
                            {"portrait.jpg", 300, 600, walktest::kPhotoGreen},
                            {"square.jpg", 400, 400, walktest::kPhotoBlue}};
    const fs::path folder = dir_ / "home" / "Pictures";
    fs::create_directories(folder);
    std::vector<fs::path> files;
    for (const auto& p : photos) {
        files.push_back(folder / p.name);
        ASSERT_TRUE(graphics::ImageCodec::writeJPEG(*graphics::Image::filled(p.w, p.h, p.colour), files.back(), 0.95));
    }
    auto script = [&](const std::string& beforeSave, const std::string& outcome) {
        return walktest::kToMoreTools + "drag 330 300 60 300\nwait 2\n" + "tap \"Multiedit\"\nwait 2\ntap \"Let's try\"\nwait 2\n" +
               "pick " + files[0].string() + " " + files[1].string() + " " + files[2].string() + "\n" +
               "wait-for Tools/MultiCutViewController\nwait 2\n"
               "expect \"1:1\"\ntap \"Background\"\nwait 1\ntap \"BLUR\"\nwait 1\ntap \"Done\"\nwait 1\n" +
               beforeSave + "tap \"Save\"\nwait-for-title \"" + outcome + "\"\nwait-for Home/HomeViewController\n";
    };

    auto run = walk({}, script("", "Images Saved."));
    ASSERT_EQ(run.status, 0) << run.errors;
    auto saved = albumFiles();
    ASSERT_EQ(saved.size(), 3u);
    // Quality 2 at "1:1" on a scale-3 screen: 6144 pixels square.
    const double side = 2 * 1024 * walktest::kScale;
    for (size_t i = 0; i < saved.size(); ++i) {
        SCOPED_TRACE(photos[i].name);
        auto picture = decode(saved[i]);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->pixelWidth(), side);
        EXPECT_EQ(picture->pixelHeight(), side);
        // In list order, the photo in the middle; bands (top for the
        // landscape, left for the portrait) show its blurred copy, not white.
        EXPECT_LE(distance(at(*picture, 0.5, 0.5), photos[i].colour), 8);
        const bool wide = photos[i].w > photos[i].h, tall = photos[i].h > photos[i].w;
        if (wide || tall) {
            const Color band = wide ? at(*picture, 0.5, 0.1) : at(*picture, 0.1, 0.5);
            EXPECT_LE(distance(band, photos[i].colour), 12) << "the blurred copy fills the band";
        }
    }
    fs::remove_all(folder / "Ridud Uvudar");

    // The portrait's file goes before Save: two saved, one reported.
    run = walk({}, script("remove-file " + files[1].string() + "\n", "1 of 3 pictures could not be saved."));
    ASSERT_EQ(run.status, 0) << run.errors;
    saved = albumFiles();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_LE(distance(at(*decode(saved[0]), 0.5, 0.5), photos[0].colour), 8);
    EXPECT_LE(distance(at(*decode(saved[1]), 0.5, 0.5), photos[2].colour), 8);
}

}  // namespace
