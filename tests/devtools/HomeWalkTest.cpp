// Home as a person reaches it in the real program: after the access
// question and the welcome pages, its entries; "Collage" opens the collage
// picker and "Drafts" the drafts list, and their back buttons return.

#include "platform/foundation/Device.h"
#include "platform/graphics/ImageCodec.h"
#include "tests/devtools/WalkFixture.h"

namespace {

using HomeWalkTest = walktest::WalkFixture;

TEST_F(HomeWalkTest, StartUpEndsOnHomeWhoseEntriesOpenTheirScreens) {
    auto home = dir_ / "shots" / "home.png";
    auto drafts = dir_ / "shots" / "drafts.png";
    auto again = dir_ / "shots" / "again.png";
    std::string script = walktest::kStartUp +
                         "screenshot " + home.string() + "\n"
                         "tap \"Collage\"\n"
                         "wait-for FreeCollage/CollageImageSelectionViewController\n"
                         "tap \"Back\"\n"
                         "wait 1\n"
                         "tap \"Drafts\"\n"
                         "wait-for Projects/ProjectsViewController\n"
                         "wait 1\n"
                         "screenshot " + drafts.string() + "\n"
                         "tap \"Back\"\n"
                         "wait 1\n"
                         "screenshot " + again.string() + "\n";
    auto run = walk({}, script);
    ASSERT_EQ(run.status, 0) << run.errors;

    auto facts = foundation::Device::current();
    auto shotOf = [](const std::filesystem::path& file) {
        auto decoded = graphics::ImageCodec::decodeFile(file);
        EXPECT_TRUE(decoded) << file << ": " << decoded.error;
        return decoded.image;
    };
    // The "Edit Photo" entry's coloured face, a little inside its corner,
    // below the banner; white where the drafts list shows instead.
    auto colourNearEditPhoto = [&](const graphics::ImagePtr& shot) {
        const double scale = shot->pixelWidth() / facts.screenSize.width;
        const double y = facts.safeAreaInsets.top + 50 + 8 + 190 + 24 + 12;
        return shot->colorAt(static_cast<int>(28 * scale), static_cast<int>(y * scale));
    };
    for (const auto& [file, onHome] : {std::pair{home, true}, std::pair{drafts, false}, std::pair{again, true}}) {
        SCOPED_TRACE(file.string());
        auto shot = shotOf(file);
        ASSERT_NE(shot, nullptr);
        auto c = colourNearEditPhoto(shot);
        if (onHome) {
            EXPECT_GT(c.r, 0.7);
            EXPECT_LT(c.g, 0.3);
        } else {
            EXPECT_GT(c.g, 0.8);  // the drafts list's empty white page
        }
    }
}

}  // namespace
