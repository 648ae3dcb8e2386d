// Texts and stickers in the template editor walked in the real program
// against the local back end: "Party Showcase" downloaded and opened, its
// two free slots filled, a text "Hello" given an outline and a custom
// sticker added, then Save and "Save Project". The custom sticker's own
// file is deleted, and the draft reopened from the drafts list of a later
// start still holds the text and the sticker, read from the draft folder.

#include "model/DraftArchive.h"
#include "platform/graphics/ImageCodec.h"
#include "tests/devtools/TemplateWalkSteps.h"
#include "tests/devtools/WalkFixture.h"
#include "tests/support/BackendProcess.h"

namespace {

namespace fs = std::filesystem;

using walktest::kDesignTab;
using walktest::kDownload;
using walktest::kFillHeart;
using walktest::kFillTop;
using walktest::kOpen;

class TemplateLayersWalkTest : public walktest::WalkFixture {
protected:
    fs::path writePhoto(const std::string& name, graphics::Color color) {
        fs::create_directories(pictures());
        auto path = pictures() / name;
        EXPECT_TRUE(graphics::ImageCodec::writeJPEG(*graphics::Image::filled(1600, 1200, color), path, 0.95));
        return path;
    }
    fs::path writeCustomSticker() {
        auto folder = container(1) / "Documents" / "CUSTOM STICKER";
        fs::create_directories(folder);
        auto file = folder / "mine.png";
        EXPECT_TRUE(graphics::ImageCodec::writePNG(*graphics::Image::filled(120, 120, graphics::Color::rgba(1, 0, 1)), file));
        return file;
    }
    // The text "Hello" with its outline and one sticker whose picture is a
    // file of the draft's own folder.
    void expectLayers(int run) {
        auto drafts = storedDrafts(run);
        ASSERT_EQ(drafts.size(), 1u);
        ASSERT_TRUE(drafts[0]->draftTemplate);
        const auto& editor = *drafts[0]->draftTemplate;
        bool hello = false;
        for (const auto& text : editor.arrayText)
            hello = hello || (text->text == "Hello" && text->TextOutlineWidth == 2.5);
        EXPECT_TRUE(hello) << "the text with its outline";
        ASSERT_EQ(editor.arraySticker.size(), 1u);
        auto path = editor.arraySticker[0]->StickerPath.value_or("");
        ASSERT_FALSE(path.empty());
        auto folder = container(run) / "Documents" / "DRAFT" / drafts[0]->draftName.value_or("");
        EXPECT_TRUE(fs::is_regular_file(folder / path)) << "the sticker's picture is in the draft folder: " << path;
        EXPECT_EQ(path.find('/'), std::string::npos) << path;
    }
};

TEST_F(TemplateLayersWalkTest, ATextAndACustomStickerAreSavedAndComeBackFromTheDraft) {
    const auto green = writePhoto("green.jpg", graphics::Color::rgba(0.15, 0.65, 0.3));
    const auto orange = writePhoto("orange.jpg", graphics::Color::rgba(0.8, 0.5, 0.25));
    auto sticker = writeCustomSticker();
    testsupport::BackendProcess backend;
    const std::string settings = foundation::Json{{"backEnd", backend.origin()}}.dump();
    // The tool menu runs along y = 755; a swipe brings Text and Sticker
    // into view.
    const std::string script =
        walktest::kStartUp + kDesignTab + kDownload + kOpen + kFillTop + "pick " + green.string() + "\nwait 3\n" +
        kFillHeart + "pick " + orange.string() + "\nwait 3\n" +
        "drag 300 755 20 755\nwait 2\n"
        "tap \"Text\"\nwait 1\ntype \"Hello\"\nwait 1\ntap \"Done Typing\"\nwait 1\n"
        "tap \"Outline\"\nwait 1\ntap \"Done\"\nwait 1\ntap \"Done\"\nwait 1\n"
        "tap \"Sticker\"\nwait-for Sticker/NewStickerViewController\nwait 1\n"
        "tap \"CUSTOM\"\nwait 1\ntap \"CUSTOM 1\"\ntap \"Add Stickers\"\nwait 2\n"
        "tap \"Done\"\nwait 1\n"
        "tap \"Save\"\nwait-for Comman/ShareViewController\nwait 3\n"
        "tap \"Back\"\nwait 1\n"
        "wait-for Template/TemplateEditorViewController\n"
        "tap \"Back\"\nwait 1\n"
        "tap \"Save Project\"\nwait 2\n"
        "wait-for Home/HomeSelectionViewController\n";
    auto first = walk({}, script, settings);
    ASSERT_EQ(first.status, 0) << first.errors;
    expectLayers(1);

    // The sticker's own file goes; the draft must not need it.
    ASSERT_TRUE(fs::remove(sticker));
    fs::copy(container(1), container(2), fs::copy_options::recursive);
    // A later start on that container goes straight to the home screen.
    auto second = walk({}, "wait-for Home/HomeSelectionViewController\nwait 2\n"
                               "tap \"Drafts\"\nwait-for Projects/ProjectsViewController\nwait 1\n"
                               "tap \"Draft 1\"\nwait-for Template/TemplateEditorViewController\nwait 3\n"
                               "tap \"Back\"\nwait 1\ntap \"Save Project\"\nwait 2\n"
                               "wait-for Home/HomeSelectionViewController\n",
                       settings);
    ASSERT_EQ(second.status, 0) << second.errors;
    expectLayers(2);
}

}  // namespace
