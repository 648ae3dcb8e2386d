// A free collage kept as a project, walked in the real program: three
// photos on a "Story" canvas with a custom sticker and a right-aligned
// text "Hi", saved as a project twice (through the share screen's road
// and the back prompt), then reopened from the drafts list of a fresh
// start with the sticker's own file gone, and saved again: one draft,
// its pictures under distinct names, the sticker's file in the draft's
// folder, the text with its style, the canvas as it was.

#include <set>

#include "model/Collage.h"
#include "model/Photo.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageCodec.h"
#include "tests/devtools/WalkFixture.h"

namespace {

namespace fs = std::filesystem;

class CollageDraftWalkTest : public walktest::WalkFixture {
protected:
    fs::path writeCustomSticker() {
        auto folder = container(1) / "Documents" / "CUSTOM STICKER";
        fs::create_directories(folder);
        auto picture = graphics::Image::filled(120, 120, graphics::Color::rgba(1, 0, 1));
        auto file = folder / "mine.png";
        EXPECT_TRUE(graphics::ImageCodec::writePNG(*picture, file));
        return file;
    }
    std::string pickThree() {
        std::string picks = "pick";
        fs::create_directories(pictures());
        const std::pair<const char*, graphics::Color> photos[] = {{"red.jpg", graphics::Color::rgba(1, 0, 0)},
                                                                  {"green.jpg", graphics::Color::rgba(0, 1, 0)},
                                                                  {"blue.jpg", graphics::Color::rgba(0, 0, 1)}};
        for (const auto& [name, color] : photos) {
            auto file = pictures() / name;
            EXPECT_TRUE(graphics::ImageCodec::writeJPEG(*graphics::Image::filled(64, 48, color), file, 0.95));
            picks += " " + file.string();
        }
        return picks;
    }
};

TEST_F(CollageDraftWalkTest, ACollageWithAStickerAndATextComesBackFromItsDraft) {
    auto sticker = writeCustomSticker();
    auto edited = dir_ / "edited.png", reopened = dir_ / "reopened.png";
    auto first = walk({}, walktest::kStartUp +
                              "tap \"Collage\"\n"
                              "wait-for FreeCollage/CollageImageSelectionViewController\n" +
                              pickThree() + "\n"
                              "tap \"Layout 1\"\n"
                              "wait-for FreeCollage/FreeCollageInstructionViewController\n"
                              "tap \"Let me try !\"\n"
                              "wait-for FreeCollage/FreeCollageViewController\nwait 1\n"
                              "tap \"Canvas\"\nwait 1\ntap \"Story\"\nwait 1\ntap \"Done\"\nwait 1\n"
                              "tap \"Sticker\"\nwait 1\n"
                              "tap \"CUSTOM\"\nwait 1\ntap \"CUSTOM 1\"\ntap \"Add Stickers\"\nwait 1\n"
                              "tap \"Done\"\nwait 1\n"
                              "tap \"Text\"\nwait 1\ntype \"Hi\"\nwait 1\ntap \"Done Typing\"\nwait 1\n"
                              "tap \"Alignment\"\nwait 1\ntap \"Right\"\nwait 1\ntap \"Done\"\nwait 1\n"
                              "tap \"Outline\"\nwait 1\ntap \"Done\"\nwait 1\ntap \"Done\"\nwait 1\n"
                              "screenshot " + edited.string() + "\n"
                              // Save shares the picture and keeps a draft; the back
                              // prompt's "Save Project" replaces it.
                              "tap \"Save\"\nwait-for Comman/ShareViewController\nwait 2\n"
                              "tap \"Back\"\nwait-for FreeCollage/FreeCollageViewController\nwait 1\n"
                              "tap \"Back\"\nwait 1\ntap \"Save Project\"\nwait 2\n"
                              "wait-for Home/HomeSelectionViewController\n");
    ASSERT_EQ(first.status, 0) << first.errors;
    auto saved = storedDrafts(1);
    ASSERT_EQ(saved.size(), 1u) << "the second save replaced the first one's draft";

    // The sticker's own file goes; the draft must not need it.
    ASSERT_TRUE(fs::remove(sticker));
    fs::copy(container(1), container(2), fs::copy_options::recursive);
    // The container has been used: the start goes straight to home.
    auto second = walk({"--grant-photo-access"}, "wait-for Home/HomeSelectionViewController\n"
                                                     "tap \"Drafts\"\nwait-for Projects/ProjectsViewController\nwait 1\n"
                                                     "tap \"Draft 1\"\n"
                                                     "wait-for FreeCollage/FreeCollageViewController\nwait 2\n"
                                                     "screenshot " + reopened.string() + "\n"
                                                     "tap \"Back\"\nwait 1\ntap \"Save Project\"\nwait 2\n");
    ASSERT_EQ(second.status, 0) << second.errors;

    auto drafts = storedDrafts(2);
    ASSERT_EQ(drafts.size(), 1u) << "saving the reopened collage replaced its draft";
    const auto& draft = *drafts[0];
    EXPECT_EQ(draft.draftType, velta::Draft::kTypeFreeCollage);
    ASSERT_TRUE(draft.draftCollage);
    const auto& collage = *draft.draftCollage;
    auto folder = container(2) / "Documents" / "DRAFT" / draft.draftName.value_or("");

    // The photos: distinct picture files, each in the folder.
    ASSERT_EQ(collage.arrayPhotos.size(), 3u);
    std::set<std::string> names;
    for (const auto& photo : collage.arrayPhotos) {
        for (const auto& name : {photo->strImagePath.value_or(""), photo->strSubImagePath.value_or("")}) {
            EXPECT_TRUE(fs::is_regular_file(folder / name)) << name;
            names.insert(name);
        }
    }
    EXPECT_EQ(names.size(), 6u) << "every picture has a name of its own";
    ASSERT_TRUE(collage.dictRatio);
    EXPECT_EQ(collage.dictRatio->at("name"), "Story");

    // The sticker's picture lives in the draft's folder; the text kept its style.
    ASSERT_EQ(collage.arraySticker.size(), 1u);
    auto path = collage.arraySticker[0]->StickerPath.value_or("");
    EXPECT_TRUE(fs::is_regular_file(folder / path)) << "the sticker's picture is in the draft folder: " << path;
    ASSERT_EQ(collage.arrayText.size(), 1u);
    const auto& text = *collage.arrayText[0];
    EXPECT_EQ(text.text, "Hi");
    EXPECT_EQ(text.TextAlignment, 2) << "right-aligned";
    EXPECT_EQ(text.TextOutlineWidth, 2.5);

    // The reopened canvas shows what was left: sample the photos' cells and
    // compare the two screens over the canvas.
    auto before = decode(edited), after = decode(reopened);
    ASSERT_TRUE(before && after);
    int differing = 0, samples = 0;
    for (int y = 120; y < 700; y += 20)
        for (int x = 20; x < 370; x += 20, ++samples)
            if (distance(shotColor(before, x, y), shotColor(after, x, y)) > 24) ++differing;
    EXPECT_LT(differing, samples / 50) << differing << " of " << samples << " canvas points differ after reopening";
}

}  // namespace
