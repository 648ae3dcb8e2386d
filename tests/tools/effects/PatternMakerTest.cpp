// The pattern maker: its numbers (ratios, random values, the centred tool
// strip), and the screen driven like a finger would: the sample in every
// design, design 4's fresh turns, ratios, colours, the pickers' answers
// (a pick without a picture opens nothing), the creator's cut-out, and Save
// at the quality size whatever the ratio.

#include <cmath>
#include <set>

#include "app/CustomBackgroundImageView.h"
#include "input/TavorinMediaPickerController.h"
#include "kit/ColorPickerViewController.h"
#include "model/StickerClass.h"
#include "platform/foundation/Random.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/TempDir.h"
#include "tests/tools/effects/EffectScreenFixture.h"
#include "tools/effects/CustomBgViewController.h"
#include "tools/effects/StickerCreatorViewController.h"
#include "tools/effects/PatternStackView.h"

namespace velta::effectstest {
namespace {

using foundation::Size;

TEST(PatternMakerRulesTest, RatiosRandomValuesAndTheCentredStrip) {
    const auto& ratios = PatternMakerRules::ratios();
    // The order of this list is part of the contract. Other tests here pick ratios by position,
    // such as 1 for "Full", 6 for "Cover" and 12 for "9:16", so inserting or moving an entry
    // changes what they exercise.
    ASSERT_EQ(ratios.size(), 21u);
    struct Case { size_t index; const char* name; const char* image; double value; };
    const Case cases[] = {
        {0, "1:1", "ratio_1x1", 1},          {1, "Full", "ratio_original", 300.0 / 600},
        {3, "4:3", "ratio_4x3", 1.3333334},  {6, "Cover", "ratio_fbCover", 2.7015874},
        {12, "9:16", "ratio_9x16", 0.5625},  {20, "21:9", "ratio_21x9", 2.3333333},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ratios[c.index].name, c.name);
        EXPECT_EQ(ratios[c.index].image, c.image);
        // The 300 by 600 container matters for "Full" alone, which takes its shape and gives 0.5.
        // The named ratios keep their own value: "9:16" stays 0.5625 in the same container. The
        // tolerance covers the expected values written to seven decimals.
        EXPECT_NEAR(PatternMakerRules::ratioValue(ratios[c.index], {300, 600}), c.value, 1e-6) << c.name;
    }
    // A container without height gives no ratio to divide by.
    EXPECT_EQ(PatternMakerRules::ratioValue(ratios[1], {300, 0}), 1);

    // The low 31 bits are used as a fraction of the range. 0x40000000 is half of 2^31, so 0.4 +
    // 0.5 * 0.8 gives 0.8. 0xFFFFFFFF loses its top bit and lands at the upper end, within the
    // tolerance of 1.2.
    struct RandomCase { uint32_t random; float expected; };
    const RandomCase randoms[] = {
        {0, 0.4f}, {0x80000000u, 0.4f},  // the top bit does not count
        {0x40000000u, 0.8f}, {0xFFFFFFFFu, 1.2f},
    };
    for (const RandomCase& r : randoms)
        EXPECT_NEAR(PatternMakerRules::randomBetween(0.4f, 1.2f, r.random), r.expected, 1e-6) << r.random;

    // Five tools of 58 take 290 and the four gaps of 10 take 40, so 60 of the 390 points are left,
    // 30 for each side. At a width of 200 the same sum would be negative (-65), and the spacing is
    // returned instead.
    EXPECT_DOUBLE_EQ(PatternMakerRules::toolInset(390, 5, 58, 10), (390 - 290 - 40) / 2.0);
    EXPECT_DOUBLE_EQ(PatternMakerRules::toolInset(200, 5, 58, 10), 10);  // too narrow: the spacing
}

class PatternMakerTest : public EffectScreenTest {
protected:
    std::shared_ptr<CustomBgViewController> open() {
        return push<CustomBgViewController>("Tools", "CustomBgViewController", [](auto&) {});
    }
    // Returns the transforms by value, so a list taken before a pattern change still holds the old
    // turns when it is compared with a later one.
    std::vector<foundation::AffineTransform> turns(CustomBgViewController& screen) {
        std::vector<foundation::AffineTransform> out;
        for (const auto& view : screen.designPictures(4)) out.push_back(view->transform());
        return out;
    }
    // The picker is presented inside a navigation controller, so it has to be unwrapped from
    // there. The result is null when nothing is presented, or when something other than a picker
    // is on top.
    std::shared_ptr<TavorinMediaPickerController> pickerOnShow() {
        auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(nav_->presentedViewController());
        return navigation ? std::dynamic_pointer_cast<TavorinMediaPickerController>(navigation->topViewController())
                          : nullptr;
    }
};

TEST_F(PatternMakerTest, OpensSquareWithTheSampleInEveryDesignAndNoColourMarked) {
    auto screen = open();
    ASSERT_TRUE(screen);
    EXPECT_NEAR(screen->viewMain->bounds().width(), screen->viewMain->bounds().height(), 1e-6);
    EXPECT_EQ(screen->indexPathSelectedBackground.item, -1);
    EXPECT_EQ(screen->selectedRatio, 0u);
    // Needed before the loop below: that loop compares image pointers, and views without a picture
    // would match a null sample.
    ASSERT_TRUE(screen->imageMain);
    EXPECT_EQ(screen->visibleDesign(), 1);
    for (size_t design = 1; design <= 5; ++design) {
        auto pictures = screen->designPictures(design);
        // An empty design would skip the inner loop and pass without checking a single picture.
        ASSERT_FALSE(pictures.empty()) << design;
        for (const auto& view : pictures)
            EXPECT_EQ(std::dynamic_pointer_cast<ui::ImageView>(view)->image(), screen->imageMain) << design;
    }
    // Design 1 is spaced 10 points at both levels.
    auto column = std::dynamic_pointer_cast<PatternStackView>(screen->viewDesignTypes[0]->subviews().front());
    ASSERT_TRUE(column);
    EXPECT_EQ(column->spacing(), 10);
    // The row sits two levels below the column: the column's first child is a holder, and the row
    // is the first view inside it. A change in that nesting breaks this lookup even when the
    // spacing is still right.
    auto row = std::dynamic_pointer_cast<PatternStackView>(column->subviews().front()->subviews().front());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->spacing(), 10);
    // The tools, in order.
    std::vector<std::string> titles;
    // A tool without a title becomes an empty string, so it shows up as a mismatch in the
    // comparison instead of being read as a missing value.
    for (const auto& item : screen->arrayEditFeatures) titles.push_back(item->strEditFeatureTitle.value_or(""));
    EXPECT_EQ(titles, (std::vector<std::string>{"Clipping", "Sticker", "Pattern", "Background", "Ratio"}));
}

TEST_F(PatternMakerTest, DesignFourTurnsAfreshEachTimeTheOthersStayAsTheyWere) {
    // Installed before the screen opens and kept for the whole test, so the angles are the same on
    // each run and the comparison of the two sets of turns cannot vary by chance.
    foundation::ScopedRandomSource random(std::make_shared<foundation::SeededRandomSource>(7));
    auto screen = open();
    ASSERT_TRUE(screen);
    screen->patternChange(1004);
    EXPECT_EQ(screen->visibleDesign(), 4);
    const auto first = turns(*screen);
    // Choosing the design that is already on show must still draw new angles, so a shortcut for
    // "same tag, nothing to do" would fail here.
    screen->patternChange(1004);
    const auto second = turns(*screen);
    ASSERT_EQ(first.size(), second.size());
    size_t changed = 0;
    // Each differing pair adds one. The total must equal the number of pictures, so a single
    // picture that kept its old turn fails the test.
    for (size_t i = 0; i < first.size(); ++i) changed += !(first[i] == second[i]);
    EXPECT_EQ(changed, first.size());
    for (const auto& view : screen->designPictures(4)) {
        auto turned = std::dynamic_pointer_cast<CustomBackgroundImageView>(view);
        ASSERT_TRUE(turned);
        EXPECT_GE(turned->angle(), 0.1);
        EXPECT_LT(turned->angle(), M_PI);
    }
    // Tags are 1000 plus the design number, so 1003 shows design 3. 1004 is left out because its
    // pictures are the turned ones; the loop runs after it to show that its turns did not reach
    // the other designs.
    for (int tag : {1001, 1002, 1003, 1005}) {
        screen->patternChange(tag);
        EXPECT_EQ(screen->visibleDesign(), tag - 1000);
        for (const auto& view : screen->designPictures(size_t(tag - 1000)))
            EXPECT_TRUE(view->transform() == foundation::AffineTransform::identity()) << tag;
    }
}

TEST_F(PatternMakerTest, SaveGivesTheQualitySizeOnTheLongerSideWhateverTheRatio) {
    struct Case { int64_t quality; size_t ratio; };
    // The ratios cover a square, a wide, a tall and a container-shaped canvas, so both width and
    // height get to be the longer side. Quality 3 with 9:16 should give a height of 3072 and a
    // width of 1728.
    const Case cases[] = {{1, 0}, {2, 6}, {3, 12}, {2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "quality " << c.quality << " ratio " << c.ratio);
        foundation::UserDefaults::standard().setInteger("ImageQuality", c.quality);
        auto screen = open();
        ASSERT_TRUE(screen);
        screen->selectRatio(c.ratio);
        driver_->advance(1);
        tapIn(screen->view(), "Save");
        auto share = shareOnTop();
        ASSERT_TRUE(share);
        EXPECT_TRUE(share->isImage);
        ASSERT_TRUE(share->videoThumbImage);
        const int longSide = std::max(share->videoThumbImage->pixelWidth(), share->videoThumbImage->pixelHeight());
        EXPECT_NEAR(longSide, c.quality * 1024, 1);
        const double aspect = double(share->videoThumbImage->pixelWidth()) / share->videoThumbImage->pixelHeight();
        // Whole pixels cannot hit the ratio exactly: "Cover" at quality 2 is 2048 by about 758,
        // which gives 2.7018 against 2.7016.
        EXPECT_NEAR(aspect, screen->conViewMainRatio, 0.01);
        // Removes both the share screen and the pattern maker, so the next case opens a new screen
        // from the same starting point.
        nav_->popToViewController(home_.get(), false);
        driver_->advance(1);
    }
}

TEST_F(PatternMakerTest, ARatioAlreadyAppliedIsLeftAloneAndFullTakesTheContainer) {
    auto screen = open();
    ASSERT_TRUE(screen);
    // The screen opens at 1:1, so there is nothing to apply, and the false result reports that.
    EXPECT_FALSE(screen->applyRatio(false));  // 1:1 again
    screen->selectRatio(1);
    driver_->advance(1);
    const auto area = screen->viewContainer->bounds().size;
    EXPECT_NEAR(screen->conViewMainRatio, area.width / area.height, 1e-9);
    EXPECT_NEAR(screen->viewMain->bounds().width() / screen->viewMain->bounds().height(), area.width / area.height, 1e-6);
    screen->selectRatio(4);  // 2:1
    driver_->advance(1);
    EXPECT_NEAR(screen->viewMain->bounds().width() / screen->viewMain->bounds().height(), 2, 1e-6);
    screen->selectRatio(99);  // not in the list: nothing changes
    EXPECT_EQ(screen->selectedRatio, 4u);
}

TEST_F(PatternMakerTest, ColoursMarkTheirCellAndACancelledPickerChangesNothing) {
    auto screen = open();
    ASSERT_TRUE(screen);
    ASSERT_GT(screen->palette.size(), 2u);
    // Item 0 is the cell that opens the colour picker, so palette colours start at item 1 and item
    // 2 shows palette[1].
    screen->selectBackground({0, 2});
    EXPECT_EQ(screen->viewMain->backgroundColor(), screen->palette[1]);
    const auto before = screen->viewMain->backgroundColor();
    screen->selectBackground({0, 0});
    driver_->advance(1);
    auto picker = std::dynamic_pointer_cast<ColorPickerViewController>(driver_->topViewController());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->usedFor, 0u);
    picker->dismiss(false);
    driver_->advance(1);
    // The mark moves to the picker's cell as soon as it is tapped, even though no colour came
    // back. Mark and canvas colour may therefore disagree after a cancel.
    EXPECT_EQ(screen->indexPathSelectedBackground.item, 0);
    EXPECT_EQ(screen->viewMain->backgroundColor(), before);
    // A colour for another purpose is ignored; one for the canvas is taken.
    picker->usedFor = 3;
    // The answer is handed straight to the screen. The picker is already dismissed, but the shared
    // pointer held here keeps it valid as the argument whose purpose is checked.
    screen->colorPicked(graphics::Color::rgba(1, 0, 0), *picker);
    EXPECT_EQ(screen->viewMain->backgroundColor(), before);
    picker->usedFor = 0;
    screen->colorPicked(graphics::Color::rgba(1, 0, 0), *picker);
    EXPECT_EQ(screen->viewMain->backgroundColor(), graphics::Color::rgba(1, 0, 0));
}

TEST_F(PatternMakerTest, APickWithoutAPictureDismissesThePickerShowsErrorAndOpensNothing) {
    auto screen = open();
    ASSERT_TRUE(screen);
    const size_t depth = nav_->viewControllers().size();
    // Three different ways to have no picture: a null image, a library item around a null asset,
    // and an image object that exists but is empty. A null check alone would let the last one
    // through.
    struct Case { const char* name; std::function<void(const TavorinMediaPickerDelegate::Picker&)> answer; };
    const Case cases[] = {
        {"no picture", [&](const auto& p) { screen->imageSelectionDidFinishWithUIImage(nullptr, p); }},
        {"no library item", [&](const auto& p) { screen->imageSelectionDidFinishWithImage(PickedMedia(photos::AssetPtr()), p); }},
        {"an empty picture", [&](const auto& p) { screen->imageSelectionDidFinishWithUIImage(graphics::Image::empty(), p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the message left by the previous case, so the "Error!" found below must come from
        // this answer.
        ui::Toast::dismiss();
        screen->openMediaPicker();
        driver_->advance(1);
        auto picker = pickerOnShow();
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->mediaType, 1);
        EXPECT_TRUE(picker->isForEdit);
        c.answer(picker);
        driver_->advance(1);
        EXPECT_FALSE(nav_->presentedViewController());
        EXPECT_EQ(ui::Toast::text(), "Error!");
        // An unchanged depth shows that the sticker creator was not pushed.
        EXPECT_EQ(nav_->viewControllers().size(), depth);
    }
}

TEST_F(PatternMakerTest, AStickerOrACutOutBecomesTheRepeatedPicture) {
    auto screen = open();
    ASSERT_TRUE(screen);
    testsupport::TempDir dir;
    const auto file = dir.path() / "star.png";
    // The 30-pixel width is what later identifies this file as the picture on show.
    ASSERT_TRUE(graphics::ImageCodec::writePNG(*graphics::Image::filled(30, 30, graphics::Color::rgba(0, 1, 0)), file));
    auto sticker = std::make_shared<StickerClass>();
    sticker->strUrl = file.string();
    screen->stickerViewControllerDidFinishPickingSticker(sticker);
    ASSERT_TRUE(screen->imageMain);
    EXPECT_EQ(screen->imageMain->pixelWidth(), 30);
    for (size_t design = 1; design <= 5; ++design)
        for (const auto& view : screen->designPictures(design))
            EXPECT_EQ(std::dynamic_pointer_cast<ui::ImageView>(view)->image(), screen->imageMain);

    // A file that cannot be read keeps the picture on show.
    const auto kept = screen->imageMain;
    sticker->strUrl = (dir.path() / "missing.png").string();
    screen->stickerViewControllerDidFinishPickingSticker(sticker);
    EXPECT_EQ(screen->imageMain, kept);

    // Clipping: a picked photo opens the sticker creator, whose answer
    // repeats the cut-out and pops the stack back here.
    screen->openMediaPicker();
    driver_->advance(1);
    auto picker = pickerOnShow();
    ASSERT_TRUE(picker);
    screen->imageSelectionDidFinishWithUIImage(graphics::Image::filled(60, 40, graphics::Color::rgba(0, 0, 1)), picker);
    driver_->advance(1);
    auto creator = std::dynamic_pointer_cast<StickerCreatorViewController>(nav_->topViewController());
    ASSERT_TRUE(creator);
    ASSERT_TRUE(creator->delegate);
    auto cutOut = graphics::Image::filled(20, 40, graphics::Color::rgba(1, 0, 1));
    creator->delegate->stickerCreatedFromImage(cutOut, *creator);
    driver_->advance(1);
    // Compares pointers, so the screen must use the very image the creator handed over, not a
    // redrawn copy.
    EXPECT_EQ(screen->imageMain, cutOut);
    EXPECT_EQ(nav_->topViewController(), screen);
}

TEST_F(PatternMakerTest, BackAsksBeforeLeaving) {
    auto screen = open();
    ASSERT_TRUE(screen);
    // Back alone must not pop the screen; it brings up a sheet, and the "Yes" there does the
    // leaving.
    tapIn(screen->view(), "Back");
    auto sheet = leavingSheet();
    ASSERT_TRUE(sheet);
    tapIn(sheet->view(), "Yes");
    driver_->advance(1);
    EXPECT_EQ(nav_->topViewController(), home_);
}

}  // namespace
}  // namespace velta::effectstest
