// The photo editor's layers walked in the real program: a text "Hello"
// given an outline, a top meme caption and a custom sticker, then Save
// Project. The custom sticker's own file is deleted, and the draft is
// reopened from the drafts list of a fresh start: both texts and the
// sticker are back, the sticker's picture read from the draft's folder.

#include <fstream>

#include "model/DraftArchive.h"
#include "model/ImageEditor.h"
#include "platform/graphics/ImageCodec.h"
#include "tests/devtools/WalkFixture.h"

namespace {

namespace fs = std::filesystem;

// A point of the canvas inside the centred sticker but below the text's
// glyphs (the text box itself is transparent).
constexpr double kStickerX = 195, kStickerY = 420;

class PhotoLayersWalkTest : public walktest::WalkFixture {
protected:
    // One solid magenta picture in the user's own stickers.
    fs::path writeCustomSticker() {
        auto folder = container(1) / "Documents" / "CUSTOM STICKER";
        fs::create_directories(folder);
        auto picture = graphics::Image::create(120, 120);
        std::fill(picture->row(0), picture->row(0) + 120 * 120, 0xFFFF00FFu);
        auto file = folder / "mine.png";
        EXPECT_TRUE(graphics::ImageCodec::writePNG(*picture, file));
        return file;
    }
    static bool isMagenta(graphics::Color c) { return c.r > 0.85 && c.b > 0.85 && c.g < 0.2; }
};

TEST_F(PhotoLayersWalkTest, TextsAndACustomStickerComeBackFromTheDraftWithoutTheStickersFile) {
    auto sticker = writeCustomSticker();
    auto edited = dir_ / "edited.png", reopened = dir_ / "reopened.png";
    // The tool strip runs along y = 755; one swipe brings Sticker, Text
    // and Meme into view.
    auto first = walk({"--grant-photo-access", "--open", "Image/ImageEditorViewController"},
                      "wait-for Image/ImageEditorViewController\nwait 1\n"
                      "drag 300 755 20 755\nwait 2\n"
                      "tap \"Sticker\"\nwait 1\n"
                      "tap \"CUSTOM\"\nwait 1\ntap \"CUSTOM 1\"\ntap \"Add Stickers\"\nwait 1\n"
                      "tap \"Done\"\nwait 1\n"
                      "tap \"Text\"\nwait 1\ntype \"Hello\"\nwait 1\ntap \"Done Typing\"\nwait 1\n"
                      "tap \"Outline\"\nwait 1\ntap \"Done\"\nwait 1\ntap \"Done\"\nwait 1\n"
                                            "tap \"Meme\"\nwait 1\ntap \"Top\"\nwait 1\ntype \"TOP LINE\"\nwait 1\n"
                      "tap \"Done Typing\"\nwait 1\ntap \"Close\"\nwait 1\n"
                      "screenshot " + edited.string() + "\n"
                      "tap \"Back\"\nwait 1\ntap \"Save Project\"\nwait 2\n");
    ASSERT_EQ(first.status, 0) << first.errors;
    EXPECT_TRUE(isMagenta(shotColor(decode(edited), kStickerX, kStickerY))) << "the sticker is on the canvas";
    auto saved = storedDrafts(1);
    ASSERT_EQ(saved.size(), 1u) << first.errors;

    // The sticker's own file goes; the draft must not need it.
    ASSERT_TRUE(fs::remove(sticker));
    fs::copy(container(1), container(2), fs::copy_options::recursive);
    // The container has been used, so the start-up goes straight to the
    // onboarding pages (no photo access prompt).
    const std::string startUp = walktest::kStartUp.substr(walktest::kStartUp.find('\n') + 1);
    auto second = walk({"--grant-photo-access"}, startUp +
                               "tap \"Drafts\"\nwait-for Projects/ProjectsViewController\nwait 1\n"
                               "tap \"Draft 1\"\nwait-for Image/ImageEditorViewController\nwait 2\n"
                               "screenshot " + reopened.string() + "\n"
                               "tap \"Back\"\nwait 1\ntap \"Save Project\"\nwait 2\n");
    ASSERT_EQ(second.status, 0) << second.errors;
    EXPECT_TRUE(isMagenta(shotColor(decode(reopened), kStickerX, kStickerY))) << "the sticker came back on the canvas";

    // Saved again from the reopened editor: both texts and the sticker.
    auto drafts = storedDrafts(2);
    ASSERT_EQ(drafts.size(), 1u);
    ASSERT_TRUE(drafts[0]->draftImage);
    const auto& editor = *drafts[0]->draftImage;
    ASSERT_EQ(editor.arrayText.size(), 2u);
    bool hello = false, caption = false;
    for (const auto& text : editor.arrayText) {
        if (text->text == "Hello") hello = !text->isMeme && text->TextOutlineWidth == 2.5;
        if (text->text == "TOP LINE") caption = text->isMeme && text->tag == 896532;
    }
    EXPECT_TRUE(hello) << "the text with its outline";
    EXPECT_TRUE(caption) << "the top meme caption";
    ASSERT_EQ(editor.arraySticker.size(), 1u);
    auto folder = container(2) / "Documents" / "DRAFT" / drafts[0]->draftName.value_or("");
    auto path = editor.arraySticker[0]->StickerPath.value_or("");
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(fs::is_regular_file(folder / path)) << "the sticker's picture is in the draft folder: " << path;
    EXPECT_EQ(path.find('/'), std::string::npos) << path;
}

}  // namespace
