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
    // A row whose pack name would leave the FONT folder is never read.
    DBController::addFontCategoryWithName("Sneaky", "..", "etc/passwd");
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
    EXPECT_FALSE(std::any_of(log.begin(), log.end(),
                             [](const std::string& l) { return l.find("passwd") != std::string::npos; }));
}

}  // namespace
}  // namespace velta::shelltest
