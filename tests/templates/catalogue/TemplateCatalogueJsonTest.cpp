/*
 * Checks how TemplateCatalogueJson reads loosely typed JSON, where numbers may come as text and
 * keys may be missing, into components and templates. Most checks are tables of an input and its
 * expected outcome, run in a loop that names the failing row. The component tests need only JSON,
 * while the download test also makes a real folder, because the progress of a template depends on
 * what is on disk.
 */
#include "templates/catalogue/TemplateCatalogueJson.h"

#include <functional>

#include "tests/templates/catalogue/TemplateTest.h"

namespace velta::templatetest {
namespace {

using graphics::Color;

class TemplateCatalogueJsonTest : public TemplateTest {};

TEST_F(TemplateCatalogueJsonTest, ComponentKeysFollowTheTablesAndTheAbsentMarker) {
    // `holds` is a predicate rather than an expected value, so that each row can look at a
    // different field in one table.
    struct Case {
        const char* what;
        Json object;
        std::function<bool(const TemplateComponent&)> holds;
    };
    // The text "-2" marks an absent value, and what follows depends on the field: a clear border,
    // no background, centred text, one line. The number -2 in borderWidth is kept as it is.
    // Alignment and keyboard codes are translated, not copied: "0", "1" and "-1" become 1, 0 and
    // 2, and keyboards "1" and "2" become 2 and 5, anything else 0. Colour parts left out read as
    // 0, alpha as 1, and parts outside 0...1 are clamped, so "2 -1 0 0.5" equals 1 0 0 0.5.
    const Case cases[] = {
        {"borderColor -2 is clear", {{"borderColor", "-2"}}, [](auto& c) { return c.borderColor == Color::clear(); }},
        {"backgroundColor -2 is none", {{"backgroundColor", "-2"}}, [](auto& c) { return !c.backgroundColor; }},
        {"number -2 is no marker", {{"borderWidth", -2}}, [](auto& c) { return c.borderWidth == -2.0f; }},
        {"colour text", {{"textColor", "1 0 0 1"}}, [](auto& c) { return c.textColor == Color::rgba(1, 0, 0, 1); }},
        {"short colour text", {{"textColor", "0.5 0.25"}},
         [](auto& c) { return c.textColor == Color::rgba(0.5, 0.25, 0, 1); }},
        {"colour out of range", {{"shadowColor", "2 -1 0 0.5"}},
         [](auto& c) { return c.shadowColor == Color::rgba(1, 0, 0, 0.5); }},
        {"alignment 0 is centre", {{"textAlignment", "0"}}, [](auto& c) { return c.textAlignment == 1; }},
        {"alignment 1 is left", {{"textAlignment", "1"}}, [](auto& c) { return c.textAlignment == 0; }},
        {"alignment -1 is right", {{"textAlignment", "-1"}}, [](auto& c) { return c.textAlignment == 2; }},
        {"alignment as a number", {{"textAlignment", -1}}, [](auto& c) { return c.textAlignment == 2; }},
        {"alignment -2 is absent", {{"textAlignment", "-2"}}, [](auto& c) { return c.textAlignment == 1; }},
        {"keyboard 1", {{"textKeyboardType", "1"}}, [](auto& c) { return c.textKeyboardType == 2; }},
        {"keyboard 2", {{"textKeyboardType", "2"}}, [](auto& c) { return c.textKeyboardType == 5; }},
        {"keyboard other", {{"textKeyboardType", "7"}}, [](auto& c) { return c.textKeyboardType == 0; }},
        {"userInteraction 1", {{"userInteraction", "1"}}, [](auto& c) { return c.userInteraction; }},
        {"userInteraction 0", {{"userInteraction", "0"}}, [](auto& c) { return !c.userInteraction; }},
        {"userInteraction missing", Json::object(), [](auto& c) { return !c.userInteraction; }},
        {"lines -2 read 1", {{"textNumberOfLines", "-2"}}, [](auto& c) { return c.textNumberOfLines == 1; }},
        {"lines as text", {{"textNumberOfLines", "3 lines"}}, [](auto& c) { return c.textNumberOfLines == 3; }},
        {"limit missing", Json::object(), [](auto& c) { return c.textLimit == 10000; }},
        {"limit as a number", {{"textLimit", 12.9}}, [](auto& c) { return c.textLimit == 12; }},
        {"font size as text", {{"textFontSize", "24.5"}}, [](auto& c) { return c.textFontSize == 24.5f; }},
        {"frame", {{"frame", "{{10, 20}, {30, 40}}"}},
         [](auto& c) { return c.frame == foundation::Rect{10, 20, 30, 40}; }},
        {"frame not a rectangle", {{"frame", "none"}}, [](auto& c) { return c.frame == foundation::Rect{}; }},
        {"shadow size", {{"shadowSize", "{2, 3}"}}, [](auto& c) { return c.shadowSize == foundation::Size{2, 3}; }},
        {"default image missing", Json::object(), [](auto& c) { return !c.defaultImage; }},
        {"overlay missing is empty", Json::object(), [](auto& c) { return c.overlayImage == ""; }},
        {"valid characters -2", {{"textValidCharacter", "-2"}}, [](auto& c) { return !c.textValidCharacter; }},
        {"nulls and odd kinds", {{"id", nullptr}, {"textFontName", true}, {"frame", Json::array()}, {"type", "2"}},
         [](auto& c) { return c.templateComponentId == 0 && c.textFontName == "" && c.type == 2; }},
        {"parent as text", {{"parentTemplateId", "-1"}}, [](auto& c) { return c.parentTemplateId == -1; }},
    };
    for (const auto& c : cases) {
        auto component = TemplateCatalogueJson::parseComponent(c.object);
        // Stops the test, since the next line dereferences the component; the EXPECT after it lets
        // the other rows still run.
        ASSERT_TRUE(component);
        EXPECT_TRUE(c.holds(*component)) << c.what;
    }
}

TEST_F(TemplateCatalogueJsonTest, AComponentWithoutKeysGetsEveryDefault) {
    auto c = TemplateCatalogueJson::parseComponent(Json::object());
    EXPECT_FALSE(c->backgroundColor);
    // These colours always have a value and fall back to clear, whereas the background above stays
    // unset.
    for (const auto& colour : {c->borderColor, c->shadowColor, c->textColor, c->textShadowColor, c->textOutlineColor})
        EXPECT_EQ(colour, Color::clear());
    EXPECT_EQ(c->textDefault, "");
    EXPECT_EQ(c->textFontName, "");
    EXPECT_EQ(c->textFontFileName, "");
    EXPECT_EQ(c->textNumberOfLines, 1);
    // 1 is centre, the same result that the text "0" and the marker "-2" give in the table above.
    EXPECT_EQ(c->textAlignment, 1);
    EXPECT_EQ(c->textKeyboardType, 0);
    EXPECT_EQ(c->textLimit, 10000);
    EXPECT_EQ(c->textOutlineWidth, 0);
    EXPECT_EQ(c->shadowSize, foundation::Size{});
}

TEST_F(TemplateCatalogueJsonTest, TemplateFlagsAddressesAndOrder) {
    struct Case {
        const char* needToDownload;
        const char* onlyFont;
        bool zipRequired;
    };
    // A zip is required when needToDownload is "1" and the font-only flag is not "1". The font
    // flag alone asks for nothing, and a "0" there counts the same as a missing key.
    const Case cases[] = {{"1", nullptr, true}, {"1", "1", false}, {"0", "1", false}, {"1", "0", true}, {"0", nullptr, false}};
    for (const auto& c : cases) {
        Json o = {{"name", "Card"}, {"needToDownload", c.needToDownload}};
        // A null pointer leaves the key out of the object altogether, which is a different input
        // from "0".
        if (c.onlyFont) o["needsToDownloadOnlyFont"] = c.onlyFont;
        EXPECT_EQ(TemplateCatalogueJson::parseTemplate(o, "u/", "Sale")->isZipRequire, c.zipRequired)
            << c.needToDownload << " " << (c.onlyFont ? c.onlyFont : "-");
    }

    // Mixes the kinds on purpose: the id is a number in text, value and categoryId are plain
    // numbers, and the size is a rectangle-style string.
    Json o = {{"id", "12"},          {"name", "Spring Card"}, {"size", "{1080, 1920}"}, {"value", 4},
              {"videoSupport", "1"}, {"categoryId", 3},       {"categoryName", "Sale"},   {"backgroundColor", "-2"},
              {"components", Json::array({Json{{"id", 1}}, "not an object", Json{{"id", 2}}})}};
    auto t = TemplateCatalogueJson::parseTemplate(o, "https://files.example/t/", "Sale");
    EXPECT_EQ(t->templateId, 12);
    EXPECT_EQ(t->imagePath, "https://files.example/t/Spring Card.jpeg");  // encoded only when fetched
    EXPECT_EQ(t->zipPath, "https://files.example/t/Spring Card.zip");
    EXPECT_EQ(t->size, (foundation::Size{1080, 1920}));
    EXPECT_EQ(t->value, 4);
    EXPECT_TRUE(t->isVideoSupported);
    EXPECT_FALSE(t->backgroundColor);
    EXPECT_EQ(t->progress, 0);
    // The string between the two objects is skipped without failing the template, so index 1 holds
    // the component with id 2.
    ASSERT_EQ(t->components.size(), 2u);
    EXPECT_EQ(t->components[1]->templateComponentId, 2);

    // With no name the address is empty, not "u/.zip", which would look like something to fetch.
    auto nameless = TemplateCatalogueJson::parseTemplate(Json{{"id", 1}}, "u/", "Sale");
    EXPECT_EQ(nameless->zipPath, "");  // no name, no address
}

TEST_F(TemplateCatalogueJsonTest, ATemplateCountsAsDownloadedOnlyWhenItsSafeFolderExists) {
    // The only template folder this test makes, so a progress of 1 has to come from Sale/Card.
    fs::create_directories(TemplateFolders::root() / "Sale" / "Card");
    struct Case {
        const char* name;
        const char* categoryName;
        // The folder category handed to parseTemplate. nullopt makes it use the template's own
        // categoryName, while a given value wins over that name, as the "All" row shows.
        std::optional<std::string> folderCategory;
        float progress;
    };
    // The last three rows would reach existing folders if their parts were simply joined: Sale/..
    // is the root itself, and an empty category with the name "Sale/Card" is the folder made
    // above. They must still read 0, because a name or category has to be a single plain folder
    // name.
    const Case cases[] = {
        {"Card", "Sale", std::string("Sale"), 1.0f},
        {"Card", "Sale", std::nullopt, 1.0f},               // an "All" page: its own category's folder
        {"Card", "Sale", std::string("All"), 0.0f},         // never a folder named "All"
        {"Other", "Sale", std::string("Sale"), 0.0f},
        {"TEMPLATE", "..", std::nullopt, 0.0f},              // Documents/TEMPLATE/../TEMPLATE exists
        {"..", "Sale", std::string("Sale"), 0.0f},
        {"Sale/Card", "", std::string(""), 0.0f},
    };
    for (const auto& c : cases) {
        Json o = {{"name", c.name}, {"categoryName", c.categoryName}};
        auto t = TemplateCatalogueJson::parseTemplate(o, "u/", c.folderCategory);
        // Exact comparison of floats is fine here, as the expected values are just 0 and 1.
        EXPECT_EQ(t->progress, c.progress) << c.categoryName << "/" << c.name;
    }
}

}  // namespace
}  // namespace velta::templatetest
