/*
 * Installs the bundled packs on a fresh documents folder and checks the two places an install
 * leaves its traces: the rows in the catalogue and the folders and zips on disk. The tests write
 * bundle zips, run the whole check or that of a single kind, then compare both places. The
 * database and the kind folders have to exist before an install runs, which the fixture sees to.
 * Later tests spoil a zip, leave remains behind or take away one of the two traces, and so show
 * that a pack is installed only when its row and its folder are both absent.
 */
#include "app/BuiltInPacks.h"

#include <algorithm>

#include "app/FontLoader.h"
#include "platform/foundation/FileUtil.h"
#include "tests/app/ShellTest.h"

namespace velta::shelltest {
namespace {

class BuiltInPacksTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        DBController::initWithDatabase();
        // A fatal failure here keeps the test body from running, so no row check is made against a
        // missing database.
        ASSERT_TRUE(fs::is_regular_file(DBController::databasePath()));
        for (const char* folder : {"BORDER", "FILTER", "STICKER", "OVERLAY", "FONT"})
            fs::create_directories(documents() / folder);
    }

    // RECENT and CUSTOM are categories without a bundled pack, so they are dropped; the order of
    // the rest is kept, and RECENT, CUSTOM, EMOJI gives just EMOJI.
    static std::vector<std::string> installedStickers() {
        auto names = DBController::getCategoryStickers();
        names.erase(std::remove_if(names.begin(), names.end(),
                                   [](const std::string& n) { return n == "RECENT" || n == "CUSTOM"; }),
                    names.end());
        return names;
    }
    struct Rows {
        std::vector<std::string> borders, filters, stickers, overlays;
        // Compares the lists element by element, so a changed order or a doubled row counts as a
        // difference too.
        bool operator==(const Rows&) const = default;
    };
    static Rows rows() {
        return {DBController::getCategoryBorders(), DBController::getCategoryFilter(), installedStickers(),
                DBController::getCategoryOverlay()};
    }
};

TEST_F(BuiltInPacksTest, FirstStartInstallsEveryPackAndTheDefaultFonts) {
    writeAllPackZips();
    BuiltInPacks::chcekForDefaultItems();

    EXPECT_EQ(rows(), (Rows{{"BASIC"}, {"COLOR", "BRIGHT"}, {"SELFIE FUN", "EMOJI", "POP ART"}, {"FREE"}}));
    // Takes the names from the pack tables themselves, so a pack added there is looked for on disk
    // without a change here; the literal rows above do need one.
    for (const auto* kind : {&BuiltInPacks::borders(), &BuiltInPacks::filters(), &BuiltInPacks::stickers(),
                             &BuiltInPacks::overlays()}) {
        for (const auto& name : kind->names) {
            auto folder = documents() / kind->folder / name;
            EXPECT_TRUE(fs::is_regular_file(folder / (name + ".png"))) << folder;
            EXPECT_TRUE(fs::is_regular_file(folder / "Thumb" / "1.png")) << folder;
            // The zip stays beside the unpacked folder after an install.
            EXPECT_TRUE(fs::is_regular_file(documents() / kind->folder / (name + ".zip"))) << name;
        }
    }
    for (const char* name : {"SELFIE FUN", "EMOJI", "POP ART"}) {
        EXPECT_EQ(DBController::colorForStickerCategory(name), "1");
        EXPECT_EQ(DBController::isGIFStickerCategory(name), "0");
    }
    EXPECT_EQ(DBController::getFontForCategory("DEFAULT"), FontLoader::defaultFontNames());
    // Pins the size, since two empty lists would pass the comparison above.
    EXPECT_EQ(FontLoader::defaultFontNames().size(), 16u);
}

TEST_F(BuiltInPacksTest, LaterStartsAddNothing) {
    writeAllPackZips();
    BuiltInPacks::chcekForDefaultItems();
    auto first = rows();
    auto fonts = DBController::getCategoryFullFonts();
    // The file time gives away a second copy even when the bytes come out the same.
    auto zipTime = fs::last_write_time(documents() / "FILTER" / "COLOR.zip");

    BuiltInPacks::chcekForDefaultItems();
    EXPECT_EQ(rows(), first);
    EXPECT_EQ(DBController::getCategoryFullFonts(), fonts);
    EXPECT_EQ(fs::last_write_time(documents() / "FILTER" / "COLOR.zip"), zipTime);
}

TEST_F(BuiltInPacksTest, AFolderOrARowAloneIsLeftAsItIs) {
    writeAllPackZips();
    BuiltInPacks::chcekForDefaultItems();
    // Folder gone, row kept: not reinstalled.
    fs::remove_all(documents() / "STICKER" / "EMOJI");
    // Row gone, folder kept: no row added back.
    DBController::removeFilterCategoryWithName("BRIGHT");
    BuiltInPacks::chcekForDefaultItems();
    EXPECT_FALSE(fs::exists(documents() / "STICKER" / "EMOJI"));
    EXPECT_EQ(DBController::getCategoryFilter(), std::vector<std::string>{"COLOR"});
    EXPECT_TRUE(fs::is_directory(documents() / "FILTER" / "BRIGHT"));
}

TEST_F(BuiltInPacksTest, AFailedUnzipInstallsNothingAndIsTriedAgain) {
    writeAllPackZips();
    struct Case {
        const char* name;
        std::vector<ziptest::ZipEntry> entries;  // empty: not a zip at all
    };
    const Case cases[] = {
        {"not a zip", {}},
        {"another top folder", {{"OTHER/", ""}, {"OTHER/1.png", "x"}}},
        {"an entry escaping the folder", {{"COLOR/", ""}, {"COLOR/../../escaped.png", "x"}}},
        {"a link", {{"COLOR/", ""}, {"COLOR/link", "/etc/passwd", true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto zip = resources_ / "COLOR.zip";
        // An empty entry list picks plain text instead of a zip; either way the COLOR.zip of the
        // round before is overwritten.
        if (c.entries.empty()) touch(zip, "PK but not really a zip");
        else ASSERT_TRUE(ziptest::writeZip(zip, c.entries));

        BuiltInPacks::chcekFordefaultFilters();
        // BRIGHT keeps its good zip, so its row shows that one failed pack does not stop the
        // other.
        EXPECT_EQ(DBController::getCategoryFilter(), std::vector<std::string>{"BRIGHT"});
        EXPECT_FALSE(fs::exists(documents() / "FILTER" / "COLOR"));
        EXPECT_FALSE(fs::exists(documents() / "FILTER" / "COLOR.zip"));
        // Seen from FILTER, COLOR/../../escaped.png leads to this place in the documents folder.
        EXPECT_FALSE(fs::exists(documents() / "escaped.png"));
        // Takes back BRIGHT's row and folder: a row left over would satisfy the next round's check
        // without any install.
        DBController::removeFilterCategoryWithName("BRIGHT");
        fs::remove_all(documents() / "FILTER");
        fs::create_directories(documents() / "FILTER");
    }
    // With a good zip the next start installs it.
    writePackZip("COLOR");
    BuiltInPacks::chcekFordefaultFilters();
    // The last round removed BRIGHT, so both packs are installed in this one run, COLOR first.
    EXPECT_EQ(DBController::getCategoryFilter(), (std::vector<std::string>{"COLOR", "BRIGHT"}));
}

TEST_F(BuiltInPacksTest, AZipLeftByAnInterruptedStartIsReplaced) {
    writeAllPackZips();
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> leave;
    };
    const Case cases[] = {
        {"a whole copy", [&](const fs::path& zip) { fs::copy_file(resources_ / "BASIC.zip", zip); }},
        {"a cut-off copy", [](const fs::path& zip) { touch(zip, "PK\x03\x04 cut"); }},
        {"an empty file", [](const fs::path& zip) { touch(zip, ""); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto zip = documents() / "BORDER" / "BASIC.zip";
        c.leave(zip);
        BuiltInPacks::chcekForDefaultBorder();
        EXPECT_EQ(DBController::getCategoryBorders(), std::vector<std::string>{"BASIC"});
        EXPECT_TRUE(fs::is_directory(documents() / "BORDER" / "BASIC"));
        // Proves the replacement for the cut-off and the empty file; a whole copy has the same
        // bytes whether replaced or kept.
        EXPECT_EQ(foundation::readFile(zip), foundation::readFile(resources_ / "BASIC.zip"));
        // Row and folder both have to go, or the next round would skip the install and never meet
        // its leftover zip.
        DBController::removeBorderCategoryWithName("BASIC");
        fs::remove_all(documents() / "BORDER");
        fs::create_directories(documents() / "BORDER");
    }
    // A folder under the zip's name is not replaced.
    fs::create_directories(documents() / "BORDER" / "BASIC.zip");
    BuiltInPacks::chcekForDefaultBorder();
    // With the zip's place taken by a folder the pack is given up as a whole, leaving neither a
    // row nor an unpacked folder.
    EXPECT_TRUE(DBController::getCategoryBorders().empty());
    EXPECT_FALSE(fs::exists(documents() / "BORDER" / "BASIC"));
}

TEST_F(BuiltInPacksTest, AMissingBundleZipSkipsOnlyThatPack) {
    writeAllPackZips();
    fs::remove(resources_ / "EMOJI.zip");
    BuiltInPacks::chcekForDefaultItems();
    // EMOJI stands between these two, so the run went on past the missing zip.
    EXPECT_EQ(installedStickers(), (std::vector<std::string>{"SELFIE FUN", "POP ART"}));
    EXPECT_FALSE(fs::exists(documents() / "STICKER" / "EMOJI"));
    EXPECT_FALSE(fs::exists(documents() / "STICKER" / "EMOJI.zip"));
}

}  // namespace
}  // namespace velta::shelltest
