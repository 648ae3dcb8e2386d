// The photo editor's arithmetic and lists: the Adjust panel's snap and
// pop-up rules, the canvas shapes and starting row, the fit rule, and the
// colour filter categories with their draft paths.

#include <gtest/gtest.h>

#include <fstream>

#include "editors/photo/PhotoCanvasRatio.h"
#include "editors/photo/PhotoFilterCategories.h"
#include "kit/AdjustPanelRows.h"
#include "model/StoragePaths.h"
#include "tests/support/AppTest.h"

namespace velta {
namespace {

namespace fs = std::filesystem;

// A value closer to the row's default than a sixtieth of the row's range becomes the default, and
// every other value here passes through unchanged. For Warmth the window is 66.67 wide on each
// side of 5000, so 5050 snaps, while 4933.3 and 5066.7, both 66.7 away, stay as they are.
TEST(AdjustPanelRowsTest, SnapPullsValuesNearTheDefaultBackToIt) {
    struct Case {
        size_t row;
        double value, expected;
    } cases[] = {
        {9, 5050, 5000},      // Warmth: step 4000 / 60 = 66.7
        {9, 4933.3, 4933.3},  // just outside the window
        {9, 5066.7, 5066.7},
        {0, 0.006, 0},        // Brightness: step 0.4 / 60
        {0, -0.0067, -0.0067},
        {1, 1.2, 1.2},
        {11, 1.52, 1.5},      // Vignetta: step 2 / 60
    };
    // Rows are picked by index, so the numbers in the cases hold only while the order of the rows
    // stays the same.
    for (const auto& c : cases) {
        const auto& row = AdjustPanelRows::rows()[c.row];
        EXPECT_DOUBLE_EQ(AdjustPanelRows::snapped(row, c.value), c.expected) << row.title << " " << c.value;
    }
}

// The percentage is the distance from the reference divided by the distance from the reference to
// the end on the value's side. 6000 with reference 5000 and maximum 8000 gives 1000 / 3000, shown
// as 33. The text has no sign, so -0.2 at its minimum reads 100. Where the end equals the
// reference the span is zero, and the answer is 0 instead of a division by it.
TEST(AdjustPanelRowsTest, PopUpShowsThePercentOfTheWayToTheNearEnd) {
    struct Case {
        double value, reference, minimum, maximum;
        const char* text;
    } cases[] = {
        {0.1, 0, -0.2, 0.2, "50"}, {-0.2, 0, -0.2, 0.2, "100"}, {0, 0, -0.2, 0.2, "0"},
        {6000, 5000, 4000, 8000, "33"}, {0.3, 0, 0, 1, "30"},
        {0.5, 1, 0, 1, "50"},       // below the reference: measured towards the minimum
        {1, 1, 0, 1, "0"},          // the end equals the reference
    };
    for (const auto& c : cases)
        EXPECT_EQ(AdjustPanelRows::popUpText(c.value, c.reference, c.minimum, c.maximum), c.text) << c.value;
}

// The default in each row must match what a fresh PhotoAdjustments holds, because the defaults are
// written in two places and this loop ties them together.
TEST(AdjustPanelRowsTest, RowsDriveTheirOwnValueAndRefuseOthers) {
    PhotoAdjustments values;
    for (size_t row = 0; row < AdjustPanelRows::kCount; ++row) {
        EXPECT_FALSE(AdjustPanelRows::differsFromDefault(values, row)) << AdjustPanelRows::rows()[row].title;
        EXPECT_EQ(AdjustPanelRows::value(values, row), AdjustPanelRows::rows()[row].defaultValue);
    }
    AdjustPanelRows::setValue(values, 9, 6500);
    EXPECT_EQ(values.valueWarmth, 6500);
    EXPECT_TRUE(AdjustPanelRows::differsFromDefault(values, 9));
    // A value that is not a number is dropped. Had it been stored, the comparison of the whole
    // struct below would fail.
    AdjustPanelRows::setValue(values, 0, std::nan(""));
    AdjustPanelRows::setValue(values, AdjustPanelRows::kCount, 3);  // no such row
    PhotoAdjustments expected;
    expected.valueWarmth = 6500;
    EXPECT_EQ(values, expected);
}

// The square flag wins over everything, even a draft. Next comes a draft whose ratio is in the
// list, with an empty ratio meaning row 1. Without a usable draft the free editing and edit flags
// give row 1, and only then does the stored row count. No case combines a draft with the free
// editing or edit flag.
TEST(PhotoCanvasRatioTest, StartingRowFollowsDraftThenFlags) {
    using Flags = PhotoCanvasRatio::StartFlags;
    struct Case {
        // No value means there is no draft, which differs from a draft with an empty ratio.
        std::optional<std::string> draftRatio;
        int64_t layout;
        // The flags are given in the order free editing, edit, square.
        Flags flags;
        size_t expected;
    } cases[] = {
        {std::nullopt, 4, {}, 4},                   // stored "Layout"
        {std::nullopt, 4, {true, false, false}, 1}, // free editing: own shape
        {std::nullopt, 4, {false, true, false}, 1}, // edit flag
        {std::nullopt, 4, {false, true, true}, 0},  // square wins over edit
        {std::nullopt, 99, {}, 0},                  // a stored row outside the list
        {std::string("0.5625"), 4, {}, 3},          // the draft's shape
        {std::string(""), 4, {}, 1},
        {std::string("7"), 5, {}, 5},               // unknown shape: as a new photo
        {std::string("0.5625"), 4, {false, false, true}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PhotoCanvasRatio::startingRow(c.draftRatio, c.layout, c.flags), c.expected)
            << c.draftRatio.value_or("none") << " " << c.layout;
    // The stored "Layout" is an index into this list, so adding or moving a row would change what
    // saved settings select.
    EXPECT_EQ(PhotoCanvasRatio::arrayRatio().size(), 22u);
    EXPECT_EQ(PhotoCanvasRatio::arrayRatio()[1].at("name"), "No Frame");
}

// Fitting takes the smaller of the two scales. For 4000 x 3000 in 390 x 600 that is 390 / 4000 =
// 0.0975, giving 390 x 292.5; for 1000 x 2000 it is 600 / 2000 = 0.3, giving 300 x 600.
TEST(PhotoCanvasRatioTest, FitRuleAndCanvasShape) {
    auto size = PhotoCanvasRatio::fitted({4000, 3000}, {390, 600});
    EXPECT_NEAR(size.width, 390, 1e-3);
    EXPECT_NEAR(size.height, 292.5, 1e-3);
    size = PhotoCanvasRatio::fitted({1000, 2000}, {390, 600});
    EXPECT_NEAR(size.width, 300, 1e-3);
    EXPECT_NEAR(size.height, 600, 1e-3);

    // The area starts at y 100 to show that its origin is added: the square lands at 100 + (600 -
    // 390) / 2 = 205. Row 3 is limited by the height, 600 * 0.5625 = 337.5 wide.
    foundation::Rect area{0, 100, 390, 600};
    auto square = PhotoCanvasRatio::canvasFrame(0, {4000, 3000}, area);
    EXPECT_NEAR(square.size.width, 390, 1e-3);
    EXPECT_NEAR(square.size.height, 390, 1e-3);
    EXPECT_NEAR(square.origin.y, 205, 1e-3);
    auto own = PhotoCanvasRatio::canvasFrame(1, {4000, 3000}, area);
    EXPECT_NEAR(own.size.width / own.size.height, 4.0 / 3.0, 1e-4);
    auto story = PhotoCanvasRatio::canvasFrame(3, {4000, 3000}, area);
    EXPECT_NEAR(story.size.height, 600, 1e-3);
    EXPECT_NEAR(story.size.width, 337.5, 1e-3);
}

class PhotoFilterCategoriesTest : public testsupport::AppTest {
protected:
    // Progress 1 marks an installed pack; the list test treats 0 and 0.5 alike as not installed.
    static std::shared_ptr<StickerClass> pack(const std::string& name, float progress) {
        auto p = std::make_shared<StickerClass>();
        p->strName = name;
        p->progress = progress;
        return p;
    }
    static std::vector<std::string> names(const PhotoFilterCategories::List& list) {
        std::vector<std::string> out;
        for (const auto& c : list) out.push_back(c->strName.value_or(""));
        return out;
    }
    // The thumbnails hold a single letter, not a picture, so counting has to work from the files'
    // names. The .DS_Store file is there to be left out of the count.
    void makePack(const std::string& name, int thumbs) {
        auto folder = StoragePaths::documents() / "FILTER" / name / "THUMB";
        fs::create_directories(folder);
        for (int i = 1; i <= thumbs; ++i) std::ofstream(folder / (std::to_string(i) + ".JPG")) << "x";
        std::ofstream(folder / ".DS_Store") << "x";
    }
};

// COLOR is both built in and among the packs, yet appears once. The two built-ins and the two
// installed packs come out in the reverse of the order given here, while B and D, not fully
// installed, keep theirs.
TEST_F(PhotoFilterCategoriesTest, ListOrderBuiltInsInstalledOthersThenStore) {
    auto list = PhotoFilterCategories::build({"COLOR", "BRIGHT"},
                                             {pack("A", 1), pack("B", 0), pack("C", 1), pack("COLOR", 1), pack("D", 0.5f)});
    EXPECT_EQ(names(list), (std::vector<std::string>{"EFFECT", "BRIGHT", "COLOR", "C", "A", "B", "D", "STORE"}));
}

// Three thumbnails and the "none" item make 4. A pack without a folder counts 0, not 1, and EFFECT
// has 20 items though no folder is made for it here.
TEST_F(PhotoFilterCategoriesTest, ItemCountsCountThumbnailsPlusNone) {
    makePack("COLOR", 3);
    EXPECT_EQ(PhotoFilterCategories::itemCount(*pack("COLOR", 1)), 4u);
    EXPECT_EQ(PhotoFilterCategories::itemCount(*pack("EFFECT", 1)), 20u);
    EXPECT_EQ(PhotoFilterCategories::itemCount(*pack("ARTISTIC", 1)), 0u);
    EXPECT_EQ(PhotoFilterCategories::itemCount(*pack("MISSING", 1)), 0u);
    // A name from outside that is no single folder names no files.
    EXPECT_EQ(PhotoFilterCategories::itemCount(*pack("../FILTER/COLOR", 1)), 0u);
    EXPECT_FALSE(PhotoFilterCategories::lookupFile(*pack("../x", 1), 1));
    // makePack writes no LUT folder, so the path is put together from name and row without asking
    // whether the file exists.
    EXPECT_EQ(PhotoFilterCategories::lookupFile(*pack("COLOR", 1), 2),
              StoragePaths::documents() / "FILTER" / "COLOR" / "LUT" / "2.png");
    // Row 0 is the "none" item and has no lookup picture.
    EXPECT_FALSE(PhotoFilterCategories::lookupFile(*pack("COLOR", 1), 0));
}

// The list built here is EFFECT, BRIGHT, COLOR, STORE, so COLOR is category 2. The row is the
// number in the file name, and survives even when the pack is gone and category 1 stands in.
TEST_F(PhotoFilterCategoriesTest, DraftPathsNameTheChosenItemAndComeBack) {
    auto list = PhotoFilterCategories::build({"COLOR", "BRIGHT"}, {});
    EXPECT_FALSE(PhotoFilterCategories::draftPath("COLOR", 0));
    EXPECT_EQ(PhotoFilterCategories::draftPath("COLOR", 5), "/COLOR/LUT/5.png");
    EXPECT_EQ(PhotoFilterCategories::draftPath("EFFECT", 13), "/EFFECT/LUT/13.png");

    struct Case {
        const char* path;
        std::optional<std::pair<size_t, size_t>> expected;
    } cases[] = {
        {"/COLOR/LUT/5.png", std::pair<size_t, size_t>{2, 5}},
        {"/EFFECT/LUT/13.png", std::pair<size_t, size_t>{0, 13}},
        {"/GONE/LUT/4.png", std::pair<size_t, size_t>{1, 4}},  // a pack not listed: category 1
        {"/COLOR/LUT/x.png", std::nullopt},
        {"", std::nullopt},
        {"/COLOR/LUT/0.png", std::nullopt},
    };
    for (const auto& c : cases) {
        auto choice = PhotoFilterCategories::choiceForDraftPath(list, c.path);
        // Asserting here keeps the reads of c.expected below from touching an empty optional.
        ASSERT_EQ(choice.has_value(), c.expected.has_value()) << c.path;
        if (!choice) continue;
        EXPECT_EQ(choice->category, c.expected->first) << c.path;
        EXPECT_EQ(choice->row, c.expected->second) << c.path;
    }
}

}  // namespace
}  // namespace velta
