// A collage's pattern background kept as a project, walked in the real
// program: the third pattern of the built-in BASIC pack chosen, "Save
// Project", then reopened from the drafts list of a fresh start: the draft
// names "/BASIC/Main/3.png", the canvas shows the pattern again and the
// panel marks the same item.

#include "model/Collage.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageCodec.h"
#include "tests/devtools/WalkFixture.h"

namespace {

namespace fs = std::filesystem;

class CollageBackgroundWalkTest : public walktest::WalkFixture {
protected:
    std::string pickThree() {
        std::string picks = "pick";
        fs::create_directories(pictures());
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
            auto file = pictures() / name;
            EXPECT_TRUE(graphics::ImageCodec::writeJPEG(*graphics::Image::filled(64, 48, walktest::kPhotoOrange), file, 0.95));
            picks += " " + file.string();
        }
        return picks;
    }
    // How many sampled points of a screen band differ between two shots.
    static int differing(const graphics::ImagePtr& a, const graphics::ImagePtr& b, double top, double bottom) {
        int count = 0;
        for (double y = top; y < bottom; y += 6)
            for (double x = 4; x < 386; x += 6)
                if (distance(shotColor(a, x, y), shotColor(b, x, y)) > 24) ++count;
        return count;
    }
};

TEST_F(CollageBackgroundWalkTest, TheThirdBasicPatternComesBackFromItsDraftHighlighted) {
    auto plain = dir_ / "plain.png", offered = dir_ / "offered.png", chosen = dir_ / "chosen.png",
         patterned = dir_ / "patterned.png", reopened = dir_ / "reopened.png", reopenedPanel = dir_ / "panel.png";
    auto first = walk({}, walktest::kStartUp +
                              "tap \"Collage\"\n"
                              "wait-for FreeCollage/CollageImageSelectionViewController\n" +
                              pickThree() + "\n"
                              "tap \"Layout 1\"\n"
                              "wait-for FreeCollage/FreeCollageInstructionViewController\n"
                              "tap \"Let me try !\"\n"
                              "wait-for FreeCollage/FreeCollageViewController\nwait 1\n"
                              "screenshot " + plain.string() + "\n"
                              "tap \"Background\"\nwait 1\ntap \"BASIC\"\nwait 1\n"
                              "screenshot " + offered.string() + "\n"
                              "tap \"B2\"\nwait 1\n"
                              "screenshot " + chosen.string() + "\n"
                              "tap \"Done\"\nwait 1\n"
                              "screenshot " + patterned.string() + "\n"
                              "tap \"Back\"\nwait 1\ntap \"Save Project\"\nwait 2\n"
                              "wait-for Home/HomeSelectionViewController\n");
    ASSERT_EQ(first.status, 0) << first.errors;
    auto saved = storedDrafts(1);
    ASSERT_EQ(saved.size(), 1u);
    ASSERT_TRUE(saved[0]->draftCollage);
    EXPECT_EQ(saved[0]->draftCollage->backgroundType, 1u);
    EXPECT_EQ(saved[0]->draftCollage->strPatternImagePath, "/BASIC/Main/3.png");

    fs::copy(container(1), container(2), fs::copy_options::recursive);
    auto second = walk({"--grant-photo-access"}, "wait-for Home/HomeSelectionViewController\n"
                                                     "tap \"Drafts\"\nwait-for Projects/ProjectsViewController\nwait 1\n"
                                                     "tap \"Draft 1\"\n"
                                                     "wait-for FreeCollage/FreeCollageViewController\nwait 2\n"
                                                     "screenshot " + reopened.string() + "\n"
                                                     "tap \"Background\"\nwait 1\n"
                                                     "screenshot " + reopenedPanel.string() + "\n");
    ASSERT_EQ(second.status, 0) << second.errors;

    // The canvas: the pattern changed it, and it is back as it was.
    auto before = decode(plain), withPattern = decode(patterned), after = decode(reopened);
    ASSERT_TRUE(before && withPattern && after);
    const double canvasTop = 120, canvasBottom = 560;
    EXPECT_GT(differing(before, withPattern, canvasTop, canvasBottom), 200) << "the pattern does not show";
    EXPECT_LT(differing(withPattern, after, canvasTop, canvasBottom), 20) << "the reopened canvas differs";

    // The item strip (104 to 174 points down the 216-point panel): marking
    // B2 changes it, and the reopened panel shows it marked the same way.
    auto unmarked = decode(offered), marked = decode(chosen), again = decode(reopenedPanel);
    ASSERT_TRUE(unmarked && marked && again);
    const auto& device = foundation::Device::current();
    const double panelTop = device.screenSize.height - device.safeAreaInsets.bottom - 216;
    const double stripTop = panelTop + 106, stripBottom = panelTop + 172;
    EXPECT_GT(differing(unmarked, marked, stripTop, stripBottom), 5) << "the chosen item is not marked";
    EXPECT_LT(differing(marked, again, stripTop, stripBottom), 3) << "the reopened panel marks another item";
}

}  // namespace
