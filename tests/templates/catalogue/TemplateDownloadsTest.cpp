/*
 * Installs template packages and fonts through the one shared TemplateDownloads object and checks
 * the result on disk, in the font registry and in what observers are told. A test serves a zip,
 * parses a template record that points to it, starts the download and turns the loop until the
 * completion answers. Meanwhile the fixture's observer stores a snapshot at each notice, so the
 * order of progress, ring and files can be checked afterwards. Because the downloader and the font
 * registry are shared, the observer is removed in TearDown and the font tests use names not yet
 * registered.
 */
#include "templates/catalogue/TemplateDownloads.h"

#include "app/AppDelegate.h"
#include "platform/graphics/FontRegistry.h"
#include "templates/catalogue/TemplateCatalogueJson.h"
#include "tests/templates/catalogue/TemplateTest.h"

namespace velta::templatetest {
namespace {

class TemplateDownloadsTest : public TemplateTest {
protected:
    void SetUp() override {
        TemplateTest::SetUp();
        // Points the font address at the test server as well, so a text font's file can be served
        // with setFile() just like a package.
        AppDelegate::shared()->setAppTemplateFontURL(filesBase());
        // Copies the values at the moment of the notice. The template record itself keeps
        // changing, so reading it later would show just its final state.
        observer_ = TemplateDownloads::shared().addObserver([this](const std::shared_ptr<Template>& t) {
            seen_.push_back({t->progress, TemplateDownloads::shared().ring(*t),
                             TemplateFolders::isPackageOnDisk(t->categoryName, t->name)});
        });
    }
    void TearDown() override {
        // The callback writes to this fixture while the downloader outlives it, so it has to be
        // unhooked before the fixture is torn down.
        TemplateDownloads::shared().removeObserver(observer_);
        TemplateTest::TearDown();
    }

    // The package is served as the template's name plus ".zip", which is the address the parsed
    // record asks for.
    std::shared_ptr<Template> servedTemplate(const std::string& name, const std::string& category,
                                             const std::string& zip, Json components = Json::array()) {
        server_.setFile(name + ".zip", zip);
        return TemplateCatalogueJson::parseTemplate(templateJson(name, category, std::move(components)), filesBase(),
                                                    category);
    }
    // Installs and waits; the completion's answer.
    std::optional<bool> install(const std::shared_ptr<Template>& t) {
        // Empty means that the download was refused at the start, false that it ran and failed,
        // true that it installed. Comparing with true or false therefore also catches a refusal.
        std::optional<bool> installed;
        if (!TemplateDownloads::shared().startDownload(t, [&](bool ok) { installed = ok; })) return std::nullopt;
        EXPECT_TRUE(loop().runUntil([&] { return installed.has_value(); }, 20));
        return installed;
    }

    struct Seen {
        float progress;
        TemplateDownloads::Ring ring;
        bool onDisk;
    };
    std::vector<Seen> seen_;
    uint64_t observer_ = 0;
};

TEST_F(TemplateDownloadsTest, APackageInstallsItsFilesAndFontsBeforeItCountsAsDownloaded) {
    struct Case {
        const char* name;
        std::string top;  // "" for entries at the top, else a folder named after the template
    };
    // Two package layouts with the same result: "Boxed/overlay.png" must land at
    // Sale/Boxed/overlay.png, without a second "Boxed" folder inside.
    const Case cases[] = {{"Flat", ""}, {"Boxed", "Boxed/"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        seen_.clear();
        // A name that is already registered would make the font count as present before anything
        // was installed, and the test would pass for nothing.
        std::string packFont = unusedFontName("VeltaPack");
        std::string textFont = unusedFontName("VeltaText");
        std::string capsFont = unusedFontName("VeltaCaps");
        std::string textFile = textFont + ".ttf";
        server_.setFile(textFile, renamedFont(textFont));
        // The unreadable font stands before the good one, so giving up at the first failure would
        // leave "pack.ttf" unregistered. The __MACOSX entry must not reach the installed folder.
        std::vector<ZipEntry> entries = {{c.top + "overlay.png", "png"},
                                         {c.top + "broken.ttf", "not a font"},
                                         {c.top + "pack.ttf", renamedFont(packFont)},
                                         {c.top + "SHOUT.TTF", renamedFont(capsFont)},
                                         {"__MACOSX/._overlay.png", "fork"}};
        // The folder's own entry, a name ending in "/" with no content, comes before the files
        // inside it.
        if (!c.top.empty()) entries.insert(entries.begin(), ZipEntry{c.top, ""});
        auto t = servedTemplate(c.name, "Sale", zipBytes(entries),
                                Json::array({textComponent(textFont, textFile), slotComponent()}));
        // A precondition: were the text font present already, nothing below would show that the
        // install fetched it.
        ASSERT_FALSE(TemplateDownloads::areTextFontsPresent(*t));

        EXPECT_EQ(install(t), true);
        fs::path folder = TemplateFolders::root() / "Sale" / c.name;
        EXPECT_TRUE(fs::is_regular_file(folder / "overlay.png"));
        EXPECT_FALSE(fs::exists(folder / "__MACOSX"));
        // The downloaded zip stays beside the unpacked folder after the install.
        EXPECT_TRUE(fs::is_regular_file(TemplateFolders::root() / "Sale" / (std::string(c.name) + ".zip")));
        EXPECT_EQ(t->progress, 1.0f);
        // The package's font (after an unreadable one), the text font downloaded beside the others.
        EXPECT_EQ(fontRows(packFont), (std::vector<std::pair<std::string, std::string>>{{"TEMPALTE", ""}}));
        EXPECT_TRUE(fs::is_regular_file(TemplateFolders::fontFolder() / textFile));
        EXPECT_EQ(fontRows(textFont).size(), 1u);
        EXPECT_TRUE(TemplateDownloads::areTextFontsPresent(*t));
        // "SHOUT.TTF" is a readable font in the same package, yet it is not registered: the
        // extension is matched in lower case.
        EXPECT_FALSE(graphics::FontRegistry::shared().contains(capsFont));

        // What the grids were told: 0.01 first, 1 only once the folder was
        // there, the ring at 99 while the fonts came, hidden at the end.
        ASSERT_FALSE(seen_.empty());
        EXPECT_EQ(seen_.front().progress, 0.01f);
        bool fontRing = false;
        for (const auto& s : seen_) {
            // A grid may treat 1 as ready to open, so each notice carrying it must find the folder
            // already in place.
            if (s.progress == 1.0f) {
                EXPECT_TRUE(s.onDisk);
            }
            // Some notice has to show the visible ring at 99; which one is not fixed, so the loop
            // collects the answer over all of them.
            fontRing = fontRing || (s.ring.visible && s.ring.value == 99);
        }
        EXPECT_TRUE(fontRing);
        EXPECT_FALSE(seen_.back().ring.visible);
        EXPECT_FALSE(TemplateDownloads::shared().isDownloading(*t));
    }
}

TEST_F(TemplateDownloadsTest, ADamagedHostileOrMissingPackageInstallsNothingAndHidesTheRing) {
    struct Case {
        const char* name;
        std::function<std::string()> zip;
    };
    // One bad entry rejects the whole package: "Parent" also holds a harmless overlay.png, and
    // that must not appear either. In "Deeper" the path goes one folder down and three up, ending
    // two levels above where it began.
    const Case cases[] = {
        {"Parent", [] { return zipBytes({{"../escaped.txt", "out"}, {"overlay.png", "png"}}); }},
        {"Deeper", [] { return zipBytes({{"a/../../../escaped.txt", "out"}}); }},
        {"Absolute", [] { return zipBytes({{"/tmp/velta-template-escaped.txt", "out"}}); }},
        {"Link", [] { return zipBytes({{"link", "/etc/passwd", true}}); }},
        {"Truncated", [] {
             // A zip keeps its directory at the end, so cutting the bytes in half removes it along
             // with part of the data.
             auto bytes = zipBytes({{"overlay.png", std::string(4000, 'x')}, {"mask.png", std::string(4000, 'y')}});
             return bytes.substr(0, bytes.size() / 2);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        seen_.clear();
        auto t = servedTemplate(c.name, "Sale", c.zip());
        EXPECT_EQ(install(t), false);
        // Progress returns to 0 after a failure, so the template counts as not downloaded and can
        // be tried again.
        EXPECT_EQ(t->progress, 0.0f);
        EXPECT_FALSE(fs::exists(TemplateFolders::root() / "Sale" / c.name));
        EXPECT_FALSE(fs::exists(TemplateFolders::root() / "Sale" / (std::string(c.name) + ".zip")));
        ASSERT_FALSE(seen_.empty());
        EXPECT_FALSE(seen_.back().ring.visible);
        // Progress may rise while bytes arrive, but 1 is kept for a finished install and must not
        // show up in any notice here.
        for (const auto& s : seen_) EXPECT_LT(s.progress, 1.0f);
    }
    EXPECT_FALSE(fs::exists("/tmp/velta-template-escaped.txt"));
    EXPECT_EQ(filesNamed("escaped"), std::vector<std::string>{});
    EXPECT_EQ(filesNamed(".unzip"), std::vector<std::string>{});  // no staging folder left

    // A package the server does not have: the same.
    auto t = TemplateCatalogueJson::parseTemplate(templateJson("Gone", "Sale"), filesBase(), "Sale");
    // No file was set for this name, so the server has nothing to send and the failure comes from
    // the download, not from unpacking.
    EXPECT_EQ(install(t), false);
    EXPECT_EQ(t->progress, 0.0f);
    EXPECT_FALSE(TemplateDownloads::shared().ring(*t).visible);
}

// Downloading an installed package again replaces it whole (nothing of the
// old one is merged in, no staging folder is left); a reinstall that fails
// keeps the package that was there.
TEST_F(TemplateDownloadsTest, AReinstallReplacesThePackageWholeOrKeepsTheOldOne) {
    const fs::path folder = TemplateFolders::root() / "Sale" / "Card";
    // "old.png" is in this package alone, so finding it after the second install would reveal a
    // merge.
    auto first = servedTemplate("Card", "Sale", zipBytes({{"overlay.png", "first"}, {"old.png", "old"}}));
    ASSERT_EQ(install(first), true);
    ASSERT_EQ(foundation::readFile(folder / "overlay.png"), "first");

    // A new record for the same category and name, served under the same zip name. It uses the
    // wrapped layout, so the replacement must also work between the two layouts.
    auto second = servedTemplate("Card", "Sale", zipBytes({{"Card/overlay.png", "second"}}));
    ASSERT_EQ(install(second), true);
    EXPECT_EQ(foundation::readFile(folder / "overlay.png"), "second");
    EXPECT_FALSE(fs::exists(folder / "old.png")) << "the old package is replaced, not merged";
    EXPECT_EQ(filesNamed(".unzip"), std::vector<std::string>{});

    auto broken = zipBytes({{"overlay.png", std::string(4000, 'x')}, {"mask.png", std::string(4000, 'y')}});
    // Half of a package that would overwrite overlay.png and add mask.png; neither change may
    // reach the installed folder.
    auto third = servedTemplate("Card", "Sale", broken.substr(0, broken.size() / 2));
    EXPECT_EQ(install(third), false);
    EXPECT_EQ(foundation::readFile(folder / "overlay.png"), "second") << "the installed package stays";
    EXPECT_FALSE(fs::exists(folder / "mask.png"));
    EXPECT_EQ(filesNamed(".unzip"), std::vector<std::string>{});
}

TEST_F(TemplateDownloadsTest, NamesThatAreNotOnePathComponentAreRefusedBeforeAnythingIsSent) {
    // Covers "..", embedded separators and an empty name, on either side. "TEMPLATE_FONT" is a
    // single component and is refused as a category all the same.
    const std::pair<const char*, const char*> cases[] = {
        {"..", "Card"}, {"Sale", ".."}, {"a/b", "Card"}, {"Sale", "../Card"}, {"", "Card"}, {"TEMPLATE_FONT", "x"}};
    for (const auto& [category, name] : cases) {
        auto t = TemplateCatalogueJson::parseTemplate(templateJson(name, category), filesBase(), category);
        // The refusal is the return value itself, given at once, so no loop turn is needed before
        // checking the record.
        EXPECT_FALSE(TemplateDownloads::shared().startDownload(t)) << category << "/" << name;
        EXPECT_EQ(t->progress, 0.0f);
    }
    EXPECT_EQ(server_.requestCount(), 0u);
    EXPECT_EQ(filesNamed("Card"), std::vector<std::string>{});
}

TEST_F(TemplateDownloadsTest, TheFontStepEndsOncePerTapWhateverOrderTheFilesArriveIn) {
    // Two text fonts: one file the server lacks, one that brings the missing font.
    std::string missing = unusedFontName("VeltaOnce");
    server_.setFile("Once.ttf", renamedFont(missing));
    // Four texts but two files: the repeated "Once.ttf" is listed once and the empty name is left
    // out, in order of first appearance.
    Json components = Json::array({textComponent(missing, "Once.ttf"), textComponent("DejaVuSans", "Lost.ttf"),
                                   textComponent(missing, "Once.ttf"), textComponent("", "")});
    auto t = TemplateCatalogueJson::parseTemplate(templateJson("Fonts", "Sale", components), filesBase(), "Sale");
    EXPECT_EQ(TemplateDownloads::fontFileNames(*t), (std::vector<std::string>{"Once.ttf", "Lost.ttf"}));

    std::vector<bool> answers;
    ASSERT_TRUE(TemplateDownloads::shared().downloadFonts(t, [&](bool present) { answers.push_back(present); }));
    // The first step for this template is still running, so the second call is refused and its
    // callback must not run; otherwise answers would also hold a false.
    EXPECT_FALSE(TemplateDownloads::shared().downloadFonts(t, [&](bool) { answers.push_back(false); }));
    EXPECT_TRUE(TemplateDownloads::shared().ring(*t).visible);
    EXPECT_EQ(TemplateDownloads::shared().ring(*t).value, 99);
    ASSERT_TRUE(TemplateDownloads::shared().waitUntilIdle());
    // Delivers what is still queued on the loop, so that a second answer would be caught by the
    // check below.
    loop().drain();
    // True although "Lost.ttf" never arrived: its font, DejaVuSans, is already available. The
    // answer says whether the fonts are present, not whether each file was fetched.
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(TemplateDownloads::shared().ring(*t).visible);
    EXPECT_TRUE(TemplateDownloads::areTextFontsPresent(*t));

    // Every file missing on the server: the step still ends, once, with false.
    Json absent = Json::array({textComponent(unusedFontName("VeltaNever"), "Never1.ttf"), textComponent("X-Never", "Never2.ttf")});
    auto u = TemplateCatalogueJson::parseTemplate(templateJson("NoFonts", "Sale", absent), filesBase(), "Sale");
    answers.clear();
    ASSERT_TRUE(TemplateDownloads::shared().downloadFonts(u, [&](bool present) { answers.push_back(present); }));
    ASSERT_TRUE(TemplateDownloads::shared().waitUntilIdle());
    // Two files fail but there is one answer, given when the last of them has ended.
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(TemplateDownloads::shared().ring(*u).visible);
}

TEST_F(TemplateDownloadsTest, ATextWithoutAFontNameNeedsNoFont) {
    struct Case {
        const char* what;
        Json components;
        bool present;
    };
    // Just a text with a named font that is unavailable counts as missing. The photo slot of type
    // 2 carries an unknown font name too, but it is not a text and is passed over.
    const Case cases[] = {
        {"no components", Json::array(), true},
        {"empty name", Json::array({textComponent("", "")}), true},
        {"a system font", Json::array({textComponent("DejaVuSans", "x.ttf")}), true},
        {"an unknown font", Json::array({textComponent("NoSuchFont-Regular", "x.ttf")}), false},
        {"unknown name on a photo slot", Json::array({Json{{"type", 2}, {"textFontName", "NoSuchFont"}}}), true},
    };
    for (const auto& c : cases) {
        // Nothing is served or downloaded here; the check works from the parsed record and the
        // fonts already available.
        auto t = TemplateCatalogueJson::parseTemplate(templateJson("T", "Sale", c.components), filesBase(), "Sale");
        EXPECT_EQ(TemplateDownloads::areTextFontsPresent(*t), c.present) << c.what;
    }
}

}  // namespace
}  // namespace velta::templatetest
