// The video collage's arithmetic: cell frames with the spacing step, the
// canvas ratios and movie sizes, the cell that decides the end of the
// preview, and how a draft's records find their items.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "editors/videocollage/VideoCollageRules.h"
#include "model/Photo.h"
#include "tests/support/TempDir.h"

namespace velta::videocollagetest {
namespace {

using foundation::Rect;
using foundation::Size;

void expectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-3) << what;
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-3) << what;
    EXPECT_NEAR(actual.width(), expected.width(), 1e-3) << what;
    EXPECT_NEAR(actual.height(), expected.height(), 1e-3) << what;
}

// Layout strings read x_y_width_height on a 320 by 320 base. At step 1 the margin of 7 halves to
// 3.5 and is cut to 3, while the width grows from 306 to 313. At step 2 the first cell spans 0 to
// 157, just where the second begins. Scaling to the canvas does not cut fractions: on 640 by 160,
// x is 7 * 2 = 14 and y is 7 / 2 = 3.5.
TEST(VideoCollageRulesTest, CellFramesFollowTheSpacingStepAndTheCanvasShape) {
    struct Case {
        const char* what;
        std::vector<std::string> frames;
        int spacing;
        Size canvas;
        std::vector<Rect> expected;
    };
    const Case cases[] = {
        {"step 0 keeps the margins", {"7_7_306_306"}, 0, {320, 320}, {{7, 7, 306, 306}}},
        {"step 1 halves them, fractions cut", {"7_7_306_306"}, 1, {320, 320}, {{3, 3, 313, 313}}},
        {"step 2 closes gaps and margins",
         {"7_7_150_150", "164_7_150_150"},
         2,
         {320, 320},
         {{0, 0, 157, 157}, {157, 0, 164, 157}}},
        {"x and w follow the width, y and h the height", {"7_7_306_306"}, 0, {640, 160}, {{14, 3.5, 612, 153}}},
        {"a string that is no cell takes no room", {"7_7_150", "abc"}, 0, {320, 320}, {{}, {}}},
    };
    for (const auto& c : cases) {
        auto frames = VideoCollageRules::cellFrames(c.frames, c.spacing, c.canvas);
        // Fatal, because the loop indexes both lists. An unreadable string still yields an empty
        // rect, so results stay in step with the layout strings.
        ASSERT_EQ(frames.size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < frames.size(); ++i) expectRect(frames[i], c.expected[i], c.what);
    }
}

// A ratio is width divided by height, and the movie height is 720 divided by it: 16:9 gives 720 *
// 9 / 16 = 405, and the 300 by 600 area of row 1 gives 0.5 and so 1440. A row past the end falls
// back to the square.
TEST(VideoCollageRulesTest, RatioRowsGiveTheCanvasShapeAndA720WideMovie) {
    struct Case {
        size_t row;
        Size area;
        double width, height;  // the movie, rounded
    };
    const Case cases[] = {
        {0, {390, 500}, 720, 720},    // "1:1"
        {1, {300, 600}, 720, 1440},   // "No Frame": the area's shape
        {2, {390, 500}, 720, 1558},   // "Wallpaper"
        {3, {390, 500}, 720, 1280},   // "Story"
        {8, {390, 500}, 720, 405},    // "16:9"
        {11, {390, 500}, 720, 480},   // "3:2"
        {99, {390, 500}, 720, 720},   // no such row
    };
    for (const auto& c : cases) {
        double r = VideoCollageRules::ratioOfRow(c.row, c.area);
        auto movie = VideoCollageRules::outputResolution(r);
        EXPECT_EQ(std::lround(movie.width), c.width) << "row " << c.row;
        EXPECT_EQ(std::lround(movie.height), c.height) << "row " << c.row;
        // The canvas must keep the ratio and also fit the area in both directions; the 1e-9 only
        // forgives rounding.
        Rect canvas = VideoCollageRules::canvasFrame(r, {{0, 0}, c.area});
        EXPECT_NEAR(canvas.width() / canvas.height(), r, 1e-6) << "row " << c.row;
        EXPECT_LE(canvas.width(), c.area.width + 1e-9);
        EXPECT_LE(canvas.height(), c.area.height + 1e-9);
    }
    // Twelve rows make 11 the last valid index, which the table above covers along with the
    // out-of-range 99.
    EXPECT_EQ(VideoCollageRules::arrayRatio().size(), 12u);
}

// The stored ratio is text matched by value: 0.5625 is 720 / 1280, the shape of row 3. No stored
// ratio, or one such as 7 that fits no row, starts at row 0.
TEST(VideoCollageRulesTest, ADraftReopensAtTheRowOfItsStoredRatio) {
    EXPECT_EQ(VideoCollageRules::startingRatioRow(std::nullopt), 0u);
    EXPECT_EQ(VideoCollageRules::startingRatioRow("0.5625"), 3u);
    EXPECT_EQ(VideoCollageRules::startingRatioRow(""), 1u);
    EXPECT_EQ(VideoCollageRules::startingRatioRow("7"), 0u);
}

TEST(VideoCollageRulesTest, TheFirstOfTheLongestCellsDecidesTheEnd) {
    // Builds cells from lengths alone: a positive length makes a video, zero makes a photo, so
    // type and length always agree here.
    auto cellsOf = [](std::vector<double> lengths) {
        std::vector<std::shared_ptr<CollageObject>> cells;
        for (double length : lengths) {
            auto cell = std::make_shared<CollageObject>();
            cell->type = length > 0 ? CollageObject::kVideo : CollageObject::kPhoto;
            cell->videoLength = length;
            cells.push_back(cell);
        }
        return cells;
    };
    // Two cells tie at 5 seconds and the earlier one, index 1, wins. An empty list has no longest
    // cell and gives nullopt rather than an index.
    EXPECT_EQ(VideoCollageRules::longestCell(cellsOf({2, 5, 5, 1})), 1u);
    EXPECT_EQ(VideoCollageRules::longestCell(cellsOf({0, 3})), 1u);
    EXPECT_EQ(VideoCollageRules::longestCell(cellsOf({})), std::nullopt);
    EXPECT_FALSE(VideoCollageRules::hasVideo(cellsOf({0, 0})));
    EXPECT_TRUE(VideoCollageRules::hasVideo(cellsOf({0, 4})));
}

// Records that cannot be resolved are skipped, which shifts the later cells. Each cell therefore
// carries the index of its source record: "c" becomes cell 1 but still points to record 3, where
// its saved settings must be read.
TEST(VideoCollageRulesTest, DraftRecordsFindTheirItemsByRecordNotByPosition) {
    auto record = [](std::optional<std::string> identifier) {
        auto photo = std::make_shared<Photo>();
        photo->assetIdentifier = std::move(identifier);
        return photo;
    };
    auto item = [](const std::string& identifier) {
        auto asset = std::make_shared<photos::Asset>();
        asset->localIdentifier = identifier;
        return photos::AssetPtr(asset);
    };
    std::vector<std::shared_ptr<Photo>> records = {record("a"), record("gone"), record(std::nullopt), record("c")};
    auto cells = VideoCollageRules::draftCells(records, [&](const std::string& id) {
        return id == "a" || id == "c" ? item(id) : nullptr;
    });
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].asset->localIdentifier, "a");
    EXPECT_EQ(cells[0].record, 0u);
    EXPECT_EQ(cells[1].asset->localIdentifier, "c");
    EXPECT_EQ(cells[1].record, 3u);

    // Every lookup succeeds here, so nothing is dropped as gone and the result is held to
    // kMaximumCells.
    std::vector<std::shared_ptr<Photo>> many(12, record("x"));
    EXPECT_EQ(VideoCollageRules::draftCells(many, item).size(), VideoCollageRules::kMaximumCells);

    // With the draft's folder, a record whose file is kept there comes back
    // even when its item is gone; a name that leaves the folder is no file.
    testsupport::TempDir folder;
    std::filesystem::create_directories(folder / "draft");
    { std::ofstream(folder / "draft" / "cell-1.mov") << "movie"; }
    { std::ofstream(folder / "outside.png") << "picture"; }
    // Both this record and the next have an identifier the lookup cannot find, so only a stored
    // file could bring them back.
    auto kept = record("gone");
    kept->strVideoPath = "cell-1.mov";
    auto escaping = record("gone");
    escaping->strImagePath = "../outside.png";
    std::vector<std::shared_ptr<Photo>> stored = {record("a"), kept, escaping};
    auto found = VideoCollageRules::draftCells(stored, [&](const std::string& id) {
        return id == "a" ? item(id) : nullptr;
    }, folder / "draft");
    // The record "a" is found in the library and leaves file empty; the kept one has a file and no
    // asset. The third is dropped although its picture exists on disk, because its name climbs out
    // of the draft folder.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_TRUE(found[0].file.empty());
    EXPECT_EQ(found[1].record, 1u);
    EXPECT_FALSE(found[1].asset);
    EXPECT_EQ(found[1].file, folder / "draft" / "cell-1.mov");

    EXPECT_EQ(VideoCollageRules::missingItemsText(1), "1 item of this project is no longer in the photo library.");
    EXPECT_EQ(VideoCollageRules::missingItemsText(3), "3 items of this project are no longer in the photo library.");
}

// The zoom is the larger of the two side ratios, so the content covers the cell, and the offset is
// half of what sticks out. For 1600 by 900 in 200 by 200 that is 200 / 900 = 0.2222, giving a
// width of 355.56 and an offset of 155.56 / 2 = 77.78. Content without size takes zoom 1 instead
// of dividing by zero, and its offset turns negative: (0 - 150) / 2 = -75.
TEST(VideoCollageRulesTest, ContentFillsItsCellCentred) {
    struct Case {
        Size content, bounds;
        double zoom;
        foundation::Point offset;
    };
    const Case cases[] = {
        {{1600, 900}, {200, 200}, 0.2222222, {77.777778, 0}},
        {{300, 400}, {150, 100}, 0.5, {0, 50}},
        {{0, 0}, {150, 100}, 1, {-75, -50}},
    };
    for (const auto& c : cases) {
        double zoom = VideoCollageRules::fillZoom(c.content, c.bounds);
        EXPECT_NEAR(zoom, c.zoom, 1e-6);
        auto offset = VideoCollageRules::centredOffset(c.content, zoom, c.bounds);
        EXPECT_NEAR(offset.x, c.offset.x, 1e-3);
        EXPECT_NEAR(offset.y, c.offset.y, 1e-3);
    }
    // The gap takes 60 * 0.5 = 30 off both width and height, 15 on each side, so 100 by 60 becomes
    // 70 by 30 and stays centred on (60, 50).
    Rect gap = VideoCollageRules::gapFrame({10, 20, 100, 60}, 60, 0.5, {60, 50});
    expectRect(gap, {25, 35, 70, 30}, "inner gap");
}

// An empty path means no file. Several rejected names do lead to real files, such as the whole
// path and the one through "sub", so it is the form of the name that rules them out, not a missing
// file.
TEST(VideoCollageRulesTest, AStoredCellFileIsAPlainNameOfAFileInTheFolder) {
    testsupport::TempDir folder;
    std::filesystem::create_directories(folder / "sub");
    { std::ofstream(folder / "cell-0.png") << "picture"; }
    { std::ofstream(folder.path().parent_path() / (folder.path().filename().string() + "-x.png")) << "outside"; }
    const struct {
        std::optional<std::string> name;
        bool found;
    } cases[] = {
        {"cell-0.png", true},
        {std::nullopt, false},
        {"", false},
        {"cell-9.png", false},       // not there
        {"sub", false},              // a folder
        {".", false},
        {"..", false},
        {"../" + folder.path().filename().string() + "-x.png", false},
        {folder.path().string() + "/cell-0.png", false},  // a whole path
        {"sub/../cell-0.png", false},
    };
    for (const auto& c : cases) {
        auto file = VideoCollageRules::storedFile(folder.path(), c.name);
        EXPECT_EQ(!file.empty(), c.found) << c.name.value_or("(none)");
        // Only entries with a name are marked found, so the dereference never meets nullopt.
        if (c.found) EXPECT_EQ(file, folder / *c.name);
    }
    // This file lies beside the temporary folder, not inside it, so it has to be removed
    // separately.
    std::filesystem::remove(folder.path().parent_path() / (folder.path().filename().string() + "-x.png"));
}

}  // namespace
}  // namespace velta::videocollagetest
