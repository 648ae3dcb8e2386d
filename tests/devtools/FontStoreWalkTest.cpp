// The "STORE" entry that ends the font packs of a text panel opens the
// store list at its font packs, in every editor that lists fonts: here the
// video editor, the free collage and the grid split, each reached as a
// person reaches it and given a text first.

#include "platform/graphics/Image.h"
#include "platform/graphics/ImageCodec.h"
#include "tests/devtools/WalkFixture.h"
#include "tests/share/ChainMovies.h"

namespace {

namespace fs = std::filesystem;

class FontStoreWalkTest : public walktest::WalkFixture {
protected:
    // A new text, its font packs, and the store entry at their end.
    static std::string storeFromTextPanel() {
        return "tap \"Text\"\nwait 2\n"
               "tap \"Font\"\nwait 1\n"
               "tap \"STORE\"\n"
               "wait-for Store/StoreListViewController\n";
    }
};

TEST_F(FontStoreWalkTest, TheStoreEntryOfEveryEditorsFontPacksOpensTheStoreList) {
    fs::create_directories(pictures());
    const auto photo = pictures() / "photo.png";
    ASSERT_TRUE(graphics::ImageCodec::writePNG(*graphics::Image::filled(300, 200, graphics::Color::rgba(0, 0, 1)), photo));
    const auto inputs = dir_ / "inputs.json";
    std::ofstream(inputs) << R"({"images": [")" << photo.string() << R"("]})";
    const auto videos = dir_ / "home" / "Videos";
    fs::create_directories(videos);
    const auto clip = videos / "clip.mov";
    ASSERT_TRUE(velta::chaintest::writeClip(clip, {.width = 320, .height = 240, .seconds = 1}));

    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string script;
    };
    const Case cases[] = {
        {"grid split", {"--grant-photo-access", "--open", "Tools/ImageCutViewController"},
         "wait-for Tools/ImageCutViewController\nwait 2\n"},
        {"free collage",
         {"--grant-photo-access", "--open", "FreeCollage/FreeCollageViewController", "--inputs", inputs.string()},
         "wait-for FreeCollage/FreeCollageInstructionViewController\ntap \"Let me try !\"\n"
         "wait-for FreeCollage/FreeCollageViewController\nwait 2\n"},
        {"video editor", {},
         walktest::kStartUp + "tap \"Edit Video\"\nwait 2\npick " + clip.string() +
             "\nwait-for Video/VideoLayoutSelectionViewController\nwait 1\n"
             "tap \"9:16 (Story)\"\nwait-for Video/VideoEditorViewController\nwait 3\n"
             "tap \"Layers\"\nwait 1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto run = walk(c.args, c.script + storeFromTextPanel());
        EXPECT_EQ(run.status, 0) << run.errors;
    }
}

}  // namespace
