// The rules behind the background and overlay panels: their category
// orders, their draft paths read back (with the fallbacks for a pack that
// is not listed, paths that name no item and paths that would leave their
// folder), the backdrop's fill size and the box-pass blur it uses.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "editors/photo/PhotoBackdrop.h"
#include "editors/photo/PhotoBackgroundCategories.h"
#include "editors/photo/PhotoOverlayCategories.h"
#include "kit/PackCategoryCells.h"
#include "kit/PackCategoryStrip.h"
#include "model/StoragePaths.h"
#include "platform/imaging/FastGaussianBlurFilter.h"
#include "platform/imaging/GaussianBlurFilter.h"
#include "platform/imaging/StillFilter.h"
#include "tests/support/AppTest.h"

namespace velta {
namespace {

namespace fs = std::filesystem;

// A progress of 1 marks a pack as installed; lower values, even 0.5, sort it behind the installed
// ones.
std::shared_ptr<StickerClass> pack(const std::string& name, float progress) {
    auto p = std::make_shared<StickerClass>();
    p->strName = name;
    p->progress = progress;
    return p;
}

// Flattens a list to its names so that one comparison checks the whole order. A pack with no name
// becomes an empty string instead of stopping the test.
std::vector<std::string> names(const PackCategoryStrip::List& list) {
    std::vector<std::string> out;
    for (const auto& c : list) out.push_back(c->strName.value_or(""));
    return out;
}

using PhotoPackRulesTest = testsupport::AppTest;

TEST_F(PhotoPackRulesTest, CategoryListsFollowTheSharedOrder) {
    // The catalogue mixes finished packs (A, C, BASIC), an untouched one (B) and a half-loaded one
    // (D). BASIC is also passed as a built-in name to the background list below, where it must
    // still appear just once.
    const PackCategoryStrip::List catalogue = {pack("A", 1), pack("B", 0), pack("C", 1), pack("BASIC", 1), pack("D", 0.5f)};
    EXPECT_EQ(names(PhotoBackgroundCategories::build({"BASIC", "DOTS"}, catalogue)),
              (std::vector<std::string>{"BLUR", "POLKA", "COLOR", "UNSPLASH", "DOTS", "BASIC", "C", "A", "B", "D",
                                        "STORE"}));
    // BASIC is no built-in here, so it is ordered as a catalogue pack: the installed A, C, BASIC
    // come out last first as BASIC, C, A, then B and D follow in catalogue order.
    EXPECT_EQ(names(PhotoOverlayCategories::build({"FREE"}, catalogue)),
              (std::vector<std::string>{"FREE", "BASIC", "C", "A", "B", "D", "STORE"}));
    for (const auto& entry : PhotoOverlayCategories::build({"FREE"}, {})) EXPECT_EQ(entry->progress, 1);
}

// The parser gives back the number as written in the file name. Turning it into a row is left to
// each panel, because the two count differently.
TEST_F(PhotoPackRulesTest, DraftPathsReadBackOnlyWhenTheyNameAWholeRow) {
    struct Case {
        const char* path;
        std::optional<std::string> pack;
        uint64_t number;
    };
    // The folder between pack and file may be Main or LUT. The number must be digits throughout:
    // "3x" may not be read as 3, and "-2" has no place in an unsigned number.
    const Case cases[] = {
        {"/BASIC/Main/4.png", "BASIC", 4},
        {"/LIGHT AND DUST/Main/12.png", "LIGHT AND DUST", 12},
        {"/EFFECT/LUT/13.png", "EFFECT", 13},
        {"/BASIC/Main/abc.png", std::nullopt, 0},
        {"/BASIC/Main/3x.png", std::nullopt, 0},
        {"/BASIC/Main/-2.png", std::nullopt, 0},
        {"/BASIC/Main/.png", std::nullopt, 0},
        {"/BASIC", std::nullopt, 0},
        {"", std::nullopt, 0},
        {"//Main/1.png", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto item = PackCategoryStrip::parseDraftPath(c.path);
        ASSERT_EQ(item.has_value(), c.pack.has_value());
        // A rejected path has no value to look into, so the two checks below are only for the
        // accepted ones.
        if (!item) continue;
        EXPECT_EQ(item->pack, *c.pack);
        EXPECT_EQ(item->number, c.number);
    }
}

TEST_F(PhotoPackRulesTest, ADraftsPackThatIsNotListedFallsBackToAValidCategory) {
    auto backgrounds = PhotoBackgroundCategories::build({"BASIC"}, {pack("WOOD", 1)});
    // BLUR POLKA COLOR UNSPLASH BASIC WOOD STORE
    auto wood = PhotoBackgroundCategories::choiceForDraftPath(backgrounds, "/WOOD/Main/3.png");
    ASSERT_TRUE(wood);
    EXPECT_EQ(wood->category, 5u);
    EXPECT_EQ(wood->row, 2u) << "the stored number counts from 1, the row from 0";
    // GONE is not in the list, so the choice lands on category 3, which is UNSPLASH in the order
    // above.
    auto gone = PhotoBackgroundCategories::choiceForDraftPath(backgrounds, "/GONE/Main/3.png");
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->category, 3u);
    // Background files count from 1, so a stored 0 would give row -1, which an unsigned row cannot
    // hold. The result is no choice at all, unlike an unlisted pack, which falls back.
    EXPECT_FALSE(PhotoBackgroundCategories::choiceForDraftPath(backgrounds, "/BASIC/Main/0.png"));
    EXPECT_FALSE(PhotoBackgroundCategories::choiceForDraftPath(backgrounds, "/BASIC/Main/abc.png"));

    // Overlays: category 1, or 0 while the built-in pack is the only one.
    auto alone = PhotoOverlayCategories::build({"FREE"}, {});
    auto withPacks = PhotoOverlayCategories::build({"FREE"}, {pack("LEAKS", 1)});
    auto fallback = PhotoOverlayCategories::choiceForDraftPath(alone, "/LIGHT AND DUST/Main/2.png");
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->category, 0u);
    EXPECT_EQ(PackCategoryStrip::nameAt(alone, fallback->category), "FREE");
    // The same unlisted pack now lands on LEAKS at category 1, since a second pack exists.
    fallback = PhotoOverlayCategories::choiceForDraftPath(withPacks, "/LIGHT AND DUST/Main/2.png");
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->category, 1u);
    // An overlay's stored number is its row unchanged, because row 0 is "None" and 1.png sits at
    // row 1.
    auto found = PhotoOverlayCategories::choiceForDraftPath(withPacks, "/FREE/Main/3.png");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->category, 0u);
    EXPECT_EQ(found->row, 3u);
    // Row 0 is "None" and has no file, so there is no path to store.
    EXPECT_FALSE(PhotoOverlayCategories::draftPath("FREE", 0));
    EXPECT_EQ(PhotoOverlayCategories::draftPath("FREE", 3), "/FREE/Main/3.png");
    // Row 3 gives 4.png here but 3.png for overlays. This is the reverse of the reading above, and
    // the two must change together or drafts reopen on a neighbouring item.
    EXPECT_EQ(PhotoBackgroundCategories::draftPath("BASIC", 3), "/BASIC/Main/4.png");
}

TEST_F(PhotoPackRulesTest, ARebuiltListFindsTheShownAndChosenPacksAgainByName) {
    auto before = PhotoOverlayCategories::build({"FREE"}, {pack("LEAKS", 1), pack("DUST", 0)});
    // FREE LEAKS DUST STORE; DUST installed meanwhile moves up.
    auto list = before;
    // The numbers are the shown index (2, DUST), the chosen index (1, LEAKS) and the index to show
    // if the shown pack is gone. The list is replaced in place, and both packs are looked up by
    // name because their positions swap.
    auto places = PackCategoryStrip::replace(list, PhotoOverlayCategories::build({"FREE"}, {pack("LEAKS", 1), pack("DUST", 1)}),
                                          2, 1, 0);
    EXPECT_EQ(names(list), (std::vector<std::string>{"FREE", "DUST", "LEAKS", "STORE"}));
    EXPECT_EQ(places.shown, 1u) << "DUST is shown where it stands now";
    EXPECT_EQ(places.chosen, std::optional<size_t>(2)) << "LEAKS stays chosen";

    // A pack that left the catalogue: shown falls back, chosen is nowhere.
    list = before;
    places = PackCategoryStrip::replace(list, PhotoOverlayCategories::build({"FREE"}, {}), 1, 1, 0);
    EXPECT_EQ(places.shown, 0u);
    EXPECT_FALSE(places.chosen);
}

TEST_F(PhotoPackRulesTest, ItemTitlesAreThePacksInitialAndTheRow) {
    // The initial is put in upper case, and a pack without a name leaves just the number.
    EXPECT_EQ(PackCategoryCells::itemTitle("vintage", 3), "V3");
    EXPECT_EQ(PackCategoryCells::itemTitle("LIGHT AND DUST", 12), "L12");
    EXPECT_EQ(PackCategoryCells::itemTitle("", 4), "4");
}

TEST_F(PhotoPackRulesTest, PackFilesStayInsideTheirKindsFolder) {
    const auto overlays = StoragePaths::documents() / "OVERLAY";
    EXPECT_EQ(PackCategoryStrip::draftFile("OVERLAY", "/FREE/Main/3.png"), overlays / "FREE" / "Main" / "3.png");
    // Joined to the OVERLAY folder, the first three climb out of it: "/FREE/../../secret.png" ends
    // up directly in the documents folder. The last stays inside, but its pack "." is the OVERLAY
    // folder itself and not a pack.
    for (const char* hostile : {"/../BORDER/BASIC/Main/1.png", "/FREE/../../secret.png", "/FREE/Main/../../../x.png",
                                "/./Main/1.png"}) {
        SCOPED_TRACE(hostile);
        EXPECT_FALSE(PackCategoryStrip::draftFile("OVERLAY", hostile));
    }
    // The same rule holds when the name comes from a pack entry and not from a draft path.
    EXPECT_FALSE(PhotoOverlayCategories::overlayFile(*pack("..", 1), 1));
    EXPECT_FALSE(PhotoBackgroundCategories::patternFile(*pack("../FILTER", 1), 0));
    EXPECT_EQ(PhotoBackgroundCategories::itemCount(*pack("../BORDER/BASIC", 1), 254), 0u);
}

TEST_F(PhotoPackRulesTest, ItemCountsByCategory) {
    auto thumbs = StoragePaths::documents() / "BORDER" / "WOOD" / "Thumb";
    fs::create_directories(thumbs);
    for (int i = 1; i <= 3; ++i) std::ofstream(thumbs / (std::to_string(i) + ".png")) << "x";
    // The stray file and the folder below bring WOOD's Thumb to five entries, of which only the
    // three numbered pictures may count.
    std::ofstream(thumbs / ".DS_Store") << "x";
    fs::create_directories(thumbs / "__MACOSX");
    auto overlayThumbs = StoragePaths::documents() / "OVERLAY" / "LEAKS" / "Thumb";
    fs::create_directories(overlayThumbs);
    std::ofstream(overlayThumbs / "1.png") << "x";

    struct Case {
        const char* name;
        size_t items;
    };
    const Case cases[] = {
        {"BLUR", 0}, {"POLKA", 0}, {"COLOR", 255}, {"UNSPLASH", 10}, {"WOOD", 3}, {"MISSING", 0}, {"STORE", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The 254 passed in affects COLOR, which reports one item more, 255. WOOD is counted from
        // its folder.
        EXPECT_EQ(PhotoBackgroundCategories::itemCount(*pack(c.name, 1), 254), c.items);
    }
    // Overlays count "None" too; a pack without its Thumb folder has nothing.
    EXPECT_EQ(PhotoOverlayCategories::itemCount(*pack("LEAKS", 1)), 2u);
    // WOOD has thumbnails under BORDER only, so as an overlay it has 0 items and not even the
    // "None" row.
    EXPECT_EQ(PhotoOverlayCategories::itemCount(*pack("WOOD", 1)), 0u);
    EXPECT_EQ(PhotoOverlayCategories::itemCount(*pack("STORE", 1)), 0u);
}

TEST_F(PhotoPackRulesTest, TheBackdropFillsTheCanvasKeepingItsShape) {
    struct Case {
        foundation::Size canvas, picture, expected;
    };
    const Case cases[] = {
        {{390, 390}, {400, 300}, {520, 390}},     // wider: full height
        {{390, 390}, {300, 400}, {390, 520}},     // taller: full width
        {{300, 600}, {100, 100}, {600, 600}},     // square on a tall canvas
        {{390, 390}, {780, 780}, {390, 390}},     // same shape
    };
    for (const auto& c : cases) {
        // The larger of the two side ratios decides. For 400 x 300 on 390 x 390 they are 0.975 and
        // 1.3, and 1.3 gives 520 x 390; the smaller would leave the canvas partly bare.
        auto size = PhotoBackdrop::fillSize(c.canvas, c.picture);
        EXPECT_NEAR(size.width, c.expected.width, 1e-3);
        EXPECT_NEAR(size.height, c.expected.height, 1e-3);
    }
}

// The box passes stand in for a Gaussian: their variances add up to sigma^2,
// a flat picture stays exactly flat, and a hard edge spreads as the true
// Gaussian spreads it.
TEST_F(PhotoPackRulesTest, BoxPassBlurMatchesTheGaussianItStandsFor) {
    for (double sigma : {1.0, 3.0, 30.0, 180.0}) {
        auto radii = imaging::FastGaussianBlurFilter::boxRadii(sigma);
        double variance = 0;
        // A box of radius r is w = 2r + 1 pixels wide and has variance (w * w - 1) / 12, so r = 1
        // gives 8 / 12. Variances of successive passes add up.
        for (int r : radii) variance += ((2.0 * r + 1) * (2.0 * r + 1) - 1) / 12;
        // Radii are whole numbers, so sigma can only be approached. The tolerance grows from 0.52
        // at sigma 1 to 4.1 at sigma 180.
        EXPECT_NEAR(std::sqrt(variance), sigma, 0.5 + 0.02 * sigma) << sigma;
    }
    EXPECT_EQ(imaging::FastGaussianBlurFilter::boxRadii(0), (std::array<int, 3>{0, 0, 0}));

    auto flat = graphics::Image::filled(64, 48, graphics::Color::rgba(0.2, 0.6, 0.9));
    auto flatBlurred = PhotoBackdrop::blurred(flat, 10);
    ASSERT_TRUE(flatBlurred);
    // The samples include the first and last row and column, where a blur that mixed in empty
    // pixels from outside would change the colour.
    for (int y : {0, 20, 47})
        for (int x : {0, 31, 63}) EXPECT_EQ(flatBlurred->row(y)[x], flat->row(y)[x]);

    // Left half black, right half white.
    auto edge = graphics::Image::create(240, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 240; ++x) edge->row(y)[x] = x < 120 ? 0xFF000000u : 0xFFFFFFFFu;
    edge->markDirty();
    const double radius = 4;  // sigma 12
    auto fast = PhotoBackdrop::blurred(edge, radius);
    auto exact = imaging::filterStill(std::make_shared<imaging::GaussianBlurFilter>(radius, PhotoBackdrop::kTexelSpacing), edge);
    ASSERT_TRUE(fast && exact);
    int worst = 0;
    // The edge is vertical and the picture grey, so one row and the lowest byte are enough to
    // compare.
    for (int x = 0; x < 240; ++x)
        worst = std::max(worst, std::abs(int(fast->row(20)[x] & 255) - int(exact->row(20)[x] & 255)));
    EXPECT_LE(worst, 8) << "the box passes spread the edge unlike a Gaussian";
    // Column 110 lies about 10 pixels on the black side. At sigma 12 a true Gaussian gives roughly
    // 55 there, well between the two limits.
    EXPECT_LT(fast->row(20)[110] & 255, 128u);
    EXPECT_GT(fast->row(20)[110] & 255, 20u) << "the edge was not blurred";

    // Wide blurs go through a reduced copy: still the Gaussian's spread.
    auto wideEdge = graphics::Image::create(900, 24);
    // The edge is 450 pixels from either end, over seven times the largest sigma used below, so
    // the spread has room to run out.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 900; ++x) wideEdge->row(y)[x] = x < 450 ? 0xFF000000u : 0xFFFFFFFFu;
    wideEdge->markDirty();
    for (double wide : {8.0, 20.0}) {  // sigma 24 and 60
        SCOPED_TRACE(wide);
        // Makes sure these radii really take the reduced path; with a smaller factor the
        // comparison would pass without testing it.
        ASSERT_GE(imaging::FastGaussianBlurFilter::reductionFactor(wide * PhotoBackdrop::kTexelSpacing), 3);
        auto reduced = PhotoBackdrop::blurred(wideEdge, wide);
        auto reference = imaging::filterStill(
            std::make_shared<imaging::GaussianBlurFilter>(wide, PhotoBackdrop::kTexelSpacing), wideEdge);
        ASSERT_TRUE(reduced && reference);
        int largest = 0;
        // The top and bottom rows are checked too, since a copy reduced at least three times has
        // only about 8 rows for these 24.
        for (int y : {0, 12, 23})
            for (int x = 0; x < 900; ++x)
                largest = std::max(largest, std::abs(int(reduced->row(y)[x] & 255) - int(reference->row(y)[x] & 255)));
        EXPECT_LE(largest, 8);
    }
}

}  // namespace
}  // namespace velta
