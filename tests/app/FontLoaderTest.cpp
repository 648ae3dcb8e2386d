#include "app/FontLoader.h"

#include <algorithm>

#include "platform/graphics/FontRegistry.h"
#include "tests/app/ShellTest.h"

namespace velta::shelltest {
namespace {

const fs::path kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";  // fonts-dejavu-core

class FontLoaderTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        DBController::initWithDatabase();
        ASSERT_TRUE(fs::is_regular_file(kFontFile));
        templateFonts_ = documents() / "TEMPLATE" / "TEMPLATE_FONT";
        fs::create_directories(templateFonts_);
    }
    std::vector<DBController::Row> rowsOfPack(const std::string& pack) {
        std::vector<DBController::Row> rows;
        for (auto& row : DBController::getCategoryFullFonts())
            if (row["fontPack"] == pack) rows.push_back(row);
        return rows;
    }
    fs::path templateFonts_;
};

TEST_F(FontLoaderTest, TemplateFontsAreRecordedByExactExtension) {
    struct Case {
        const char* file;
        bool recorded;
    };
    const Case cases[] = {
        {"Mono.ttf", true},       // a font with a known extension
        {"Upper.TTF", false},     // the extension test is case-sensitive
        {"NotAFont.otf", false},  // readable, but no font inside
        {"notes.txt", false},
    };
    for (const auto& c : cases) {
        if (std::string(c.file) == "NotAFont.otf" || std::string(c.file) == "notes.txt") touch(templateFonts_ / c.file);
        else fs::copy_file(kFontFile, templateFonts_ / c.file);
    }
    FontLoader::loadTemplateFont();
    auto rows = rowsOfPack("TEMPALTE");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["fullName"], "Mono.ttf");
    EXPECT_EQ(rows[0]["name"], "DejaVuSansMono-Bold");
    EXPECT_TRUE(graphics::FontRegistry::shared().contains("DejaVuSansMono-Bold"));
}

TEST_F(FontLoaderTest, LoadFontRecordsDefaultsOnceAndRegistersStoreFonts) {
    fs::create_directories(documents() / "FONT" / "HANDWRITING");
    fs::copy_file(kFontFile, documents() / "FONT" / "HANDWRITING" / "hand.ttf");
    FontLoader::addFontInApp(documents() / "FONT" / "HANDWRITING" / "hand.ttf", "HANDWRITING", "hand.ttf");
    auto& log = captureLog();

    FontLoader::loadFont();
    FontLoader::loadFont();
    auto defaults = rowsOfPack("DEFAULT");
    ASSERT_EQ(defaults.size(), 16u);
    for (auto& row : defaults) EXPECT_EQ(row["fullName"], "");
    auto store = rowsOfPack("HANDWRITING");
    ASSERT_EQ(store.size(), 1u);
    EXPECT_EQ(store[0]["fullName"], "hand.ttf");
    // The second run registers the same files again and only logs.
    EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                            [](const std::string& l) { return l.rfind("Failed to load font: ", 0) == 0; }));
}

// The built-in names and the template fonts have rows without a file under
// FONT: a start finds nothing missing in them and refuses no name.
TEST_F(FontLoaderTest, RowsWithoutAFontFileOfTheirOwnAreNotLookedFor) {
    fs::copy_file(kFontFile, templateFonts_ / "Mono.ttf");
    FontLoader::loadFont();  // records the built-in names and the template font
    ASSERT_EQ(rowsOfPack("DEFAULT").size(), 16u);
    ASSERT_EQ(rowsOfPack("TEMPALTE").size(), 1u);
    auto& log = captureLog();
    FontLoader::loadFont();
    for (const auto& line : log) {
        EXPECT_NE(line, "Failed to load font. Data at path is null");
        EXPECT_EQ(line.rfind("Refused unsafe name", 0), std::string::npos) << line;
    }
    EXPECT_TRUE(graphics::FontRegistry::shared().contains("DejaVuSansMono-Bold"));
}

// Pack and file names in the catalogue come from the store: a row whose
// names would lead out of the FONT folder is never read, even where a real
// font waits at the place it leads to.
TEST_F(FontLoaderTest, RowsWhoseNamesLeaveTheFontFolderAreNeverRead) {
    const fs::path outsideFont = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";  // fonts-dejavu-core
    ASSERT_TRUE(fs::is_regular_file(outsideFont));
    fs::create_directories(documents() / "FONT" / "HANDWRITING");
    fs::copy_file(outsideFont, documents() / "Outside.ttf");
    struct Case {
        std::string pack, file;
    };
    const Case cases[] = {
        {"..", "Outside.ttf"},
        {"HANDWRITING", "../../Outside.ttf"},
        {documents().string(), "Outside.ttf"},  // an absolute pack replaces the FONT folder
        {"../FONT/..", "Outside.ttf"},
    };
    // One row each: the table keeps a name once.
    int row = 0;
    for (const auto& c : cases) DBController::addFontCategoryWithName("Sneaky" + std::to_string(row++), c.pack, c.file);
    auto& log = captureLog();
    FontLoader::loadFont();
    for (const auto& line : log) EXPECT_EQ(line.find("DejaVuSerif"), std::string::npos) << line;
    auto refused = std::count(log.begin(), log.end(), std::string("Failed to load font. Data at path is null"));
    EXPECT_GE(refused, static_cast<long>(std::size(cases)));

    // The same file under the FONT folder is read: the check above can see a read.
    fs::copy_file(outsideFont, documents() / "FONT" / "HANDWRITING" / "Inside.ttf");
    DBController::addFontCategoryWithName("Inside", "HANDWRITING", "Inside.ttf");
    log.clear();
    FontLoader::loadFont();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                            [](const std::string& l) { return l.find("DejaVuSerif") != std::string::npos; }));
}

}  // namespace
}  // namespace velta::shelltest
