// A launch on a damaged catalogue: the damaged file kept aside, a fresh
// catalogue made, and the packs installed on disk recorded in it again.

#include "app/InstalledPacks.h"

#include <algorithm>

#include "platform/foundation/FileUtil.h"
#include "tests/app/ShellTest.h"

namespace velta::shelltest {
namespace {

// A real font file is needed, because the name expected in the catalogue is read from inside it.
const fs::path kPackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";  // fonts-dejavu-core

class InstalledPacksTest : public ShellTest {
protected:
    // Documents/<kind>/<name> holding `file`, with its zip beside it unless
    // `zipped` is false.
    void installOnDisk(const std::string& kind, const std::string& name, const std::string& file,
                       bool zipped = true) {
        auto folder = documents() / kind / name;
        // Makes the folders of `file` as well: "Main/1.GIF" needs Main inside the pack folder.
        fs::create_directories((folder / file).parent_path());
        ASSERT_TRUE(foundation::writeFileAtomically(folder / file, "picture"));
        if (zipped) {
            ASSERT_TRUE(foundation::writeFileAtomically(documents() / kind / (name + ".zip"), "zip"));
        }
    }
    static bool has(const std::vector<std::string>& names, const std::string& name) {
        // Exactly one, so a pack recorded twice fails the check just as a missing one does.
        return std::count(names.begin(), names.end(), name) == 1;
    }
};

TEST_F(InstalledPacksTest, ALaunchOnADamagedCatalogueRecordsThePacksFoundOnDisk) {
    installOnDisk("STICKER", "PARTY TIME", "1.png");
    // The picture lies in a subfolder and has an upper-case extension, and the pack must still be
    // recorded as a GIF pack.
    installOnDisk("STICKER", "FUNNY GIFS", "Main/1.GIF");
    installOnDisk("STICKER", "GIPHY", "cached.gif", false);  // the GIPHY cache, no pack
    installOnDisk("STICKER", "HALF", "1.png", false);        // an unzip cut short
    installOnDisk("FILTER", "WARM", "THUMB/1.png");
    installOnDisk("BORDER", "DOTS", "1.png");
    installOnDisk("OVERLAY", "LIGHT", "1.png");
    fs::create_directories(documents() / "FONT" / "HAND");
    fs::copy_file(kPackFont, documents() / "FONT" / "HAND" / "hand.ttf");
    ASSERT_TRUE(foundation::writeFileAtomically(documents() / "FONT" / "HAND.zip", "zip"));
    // Replaces the catalogue with 4096 equal bytes, which is no database; this has to be done
    // before the launch that opens it.
    ASSERT_TRUE(foundation::writeFileAtomically(DBController::databasePath(), std::string(4096, '\x5a')));

    AppDelegate::shared()->applicationDidFinishLaunchingWithOptions({});

    auto stickers = DBController::getCategoryStickers();
    EXPECT_TRUE(has(stickers, "PARTY TIME"));
    EXPECT_TRUE(has(stickers, "FUNNY GIFS"));
    EXPECT_FALSE(has(stickers, "GIPHY"));
    EXPECT_FALSE(has(stickers, "HALF"));
    EXPECT_EQ(DBController::isGIFStickerCategory("FUNNY GIFS"), "1");
    EXPECT_EQ(DBController::isGIFStickerCategory("PARTY TIME"), "0");
    EXPECT_TRUE(has(DBController::getCategoryFilter(), "WARM"));
    EXPECT_TRUE(has(DBController::getCategoryBorders(), "DOTS"));
    EXPECT_TRUE(has(DBController::getCategoryOverlay(), "LIGHT"));
    // The row carries the font's own name, not the file name hand.ttf.
    EXPECT_EQ(DBController::getFontForCategory("HAND"), std::vector<std::string>{"DejaVuSansMono-Bold"});
    // The new catalogue has to come with its decks, not just with empty tables.
    EXPECT_FALSE(DBController::selectAllDecks("2").empty());

    size_t kept = 0;
    for (const auto& entry : fs::directory_iterator(documents()))
        if (entry.path().filename().string().starts_with("RirudAdurove-damaged-")) ++kept;
    // One launch sets the damaged file aside exactly once.
    EXPECT_EQ(kept, 1u);
    // Recording again adds nothing twice.
    EXPECT_EQ(InstalledPacks::recordPacksOnDisk(), 0u);
    EXPECT_TRUE(has(DBController::getCategoryStickers(), "PARTY TIME"));
}

}  // namespace
}  // namespace velta::shelltest
