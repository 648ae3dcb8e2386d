/*
 * Checks how font names resolve to faces, how font files are registered and refused, and whether
 * Pango then loads the same face the registry reports. Test fonts are made by renaming or damaging
 * installed ones, written to a temporary directory and passed to registerFile(). The tests share
 * the one FontRegistry::shared(), and none of them takes a font out again, so each registered font
 * has a PostScript name of its own. The machine needs the DejaVu, Bebas Neue and substitute fonts
 * installed.
 */
#include "platform/graphics/FontRegistry.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-font.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

#include "platform/foundation/Log.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/FontSubstitutes.h"
#include "tests/platform/graphics/FontTestFiles.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace graphics {
namespace {

namespace fs = std::filesystem;
using namespace testfonts;

// The PostScript name of the face Pango actually loads for a font.
std::string loadedPostScriptName(const Font& font) {
    // Asks Pango itself rather than the registry, so a test can compare what is drawn with what
    // the registry claims. The result is empty when nothing loads, when the font is not backed by
    // fontconfig or when its pattern has no PostScript name.
    FontRegistry& registry = FontRegistry::shared();
    PangoContext* context = registry.createPangoContext();
    PangoFontDescription* description = font.createPangoDescription();
    PangoFont* loaded = pango_font_map_load_font(registry.pangoFontMap(), context, description);
    std::string name;
    if (loaded && PANGO_IS_FC_FONT(loaded)) {
        FcChar8* ps = nullptr;
        // On a match ps points into the font's own pattern, so the name is copied into a
        // std::string before the font is released below.
        if (FcPatternGetString(pango_fc_font_get_pattern(PANGO_FC_FONT(loaded)), FC_POSTSCRIPT_NAME, 0, &ps) ==
            FcResultMatch)
            name = reinterpret_cast<const char*>(ps);
    }
    if (loaded) g_object_unref(loaded);
    pango_font_description_free(description);
    g_object_unref(context);
    return name;
}

using testsupport::LogCapture;

TEST(FontSubstitutesTest, EveryNameResolvesToItsStandInAndPangoDrawsWithIt) {
    for (const FontSubstitute& s : fontSubstitutes()) {
        SCOPED_TRACE(std::string(s.name));
        // Stops at a missing face, since the checks below dereference it. The message names the
        // package to install.
        std::optional<FontFace> face = FontRegistry::shared().face(s.name);
        ASSERT_TRUE(face) << "install " << s.package;
        EXPECT_EQ(face->postScriptName, s.postScriptName);
        EXPECT_TRUE(fs::exists(face->file));
        EXPECT_TRUE(Font(std::string(s.name), 20).isAvailable());
        EXPECT_EQ(loadedPostScriptName(Font(std::string(s.name), 20)), s.postScriptName);
    }
}

TEST(FontSubstitutesTest, CoversTheBuiltInAndInterfaceNames) {
    // A fixed list, not read from fontSubstitutes(): a name dropped from that table would just
    // shorten the loop of the test above, but fails here unless the font itself is installed.
    const char* names[] = {"Futura-Medium", "LoveloBlack", "American Typewriter", "ChalkboardSE-Light",
                           "ChalkboardSE-Bold", "Courier", "Courier-Bold", "ArialMT", "Arial-BoldMT",
                           "Arial Hebrew", "Arial Rounded MT Bold", "HelveticaNeue-Light", "HelveticaNeue-Bold",
                           "Helvetica-Light", "Helvetica-Bold", "MarkerFelt-Thin", "CircularStd-Book",
                           "CircularStd-Bold", "CircularStd-Black", "SFProDisplay-Black",
                           "SFProDisplay-SemiboldItalic", "Impact"};
    for (const char* name : names) EXPECT_TRUE(FontRegistry::shared().contains(name)) << name;
}

// The absent names are near misses: wrong case, the family name in place of the PostScript name,
// one letter short, a trailing space and an empty string. The registry and Font::isAvailable()
// have to agree on each.
TEST(FontRegistryTest, PresenceIsExact) {
    // fontconfig would match each of the absent names to some installed face.
    struct Case {
        const char* name;
        bool present;
    } cases[] = {
        {"DejaVuSans", true},        {"DejaVuSans-Bold", true},     {"CircularStd-Book", true},
        {"NoSuchFont-Regular", false}, {"dejavusans", false},         {"DejaVu Sans", false},
        {"DejaVuSans-Bol", false},     {"CircularStd-Book ", false},  {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FontRegistry::shared().contains(c.name), c.present) << '"' << c.name << '"';
        EXPECT_EQ(Font(c.name, 12).isAvailable(), c.present) << '"' << c.name << '"';
    }
}

TEST(FontRegistryTest, RegistersAFontFileOnceAndPangoUsesIt) {
    testsupport::TempDir dir;
    fs::path file = dir / "Registered.ttf";
    // Old and new name are both 15 characters, so the lengths and offsets stored inside the font
    // still hold after the replacement.
    writeAll(file, renamedFont(kDejaVuBold, "DejaVuSans-Bold", "VeltaTestA-Bold"));
    // Makes sure the name is new, so that finding it later can only come from the registration.
    ASSERT_FALSE(FontRegistry::shared().contains("VeltaTestA-Bold"));

    FontRegistration first = FontRegistry::shared().registerFile(file);
    ASSERT_TRUE(first.ok()) << first.error;
    EXPECT_EQ(first.postScriptNames, std::vector<std::string>{"VeltaTestA-Bold"});
    EXPECT_TRUE(FontRegistry::shared().contains("VeltaTestA-Bold"));
    // The registry is expected to report the canonical path, so the temporary path is resolved the
    // same way before comparing.
    EXPECT_EQ(FontRegistry::shared().face("VeltaTestA-Bold")->file, fs::canonical(file).string());
    EXPECT_EQ(loadedPostScriptName(Font("VeltaTestA-Bold", 30)), "VeltaTestA-Bold");

    // The same file again, and a copy of it elsewhere: both already registered,
    // and the names still come back.
    fs::path copy = dir / "Copy.ttf";
    fs::copy_file(file, copy);
    // The copy has another path but the same bytes, so comparing paths alone would not recognise
    // it.
    for (const fs::path& again : {file, copy}) {
        FontRegistration second = FontRegistry::shared().registerFile(again);
        EXPECT_EQ(second.status, FontRegistration::Status::AlreadyRegistered) << again;
        // ok() is false for a repeat and an error text is set. A caller that accepts fonts
        // registered earlier has to look at the status, not only at ok().
        EXPECT_FALSE(second.ok());
        EXPECT_FALSE(second.error.empty());
        EXPECT_EQ(second.postScriptNames, std::vector<std::string>{"VeltaTestA-Bold"});
    }
}

TEST(FontRegistryTest, FamiliesListInstalledAndRegisteredFacesOnceEach) {
    testsupport::TempDir dir;
    fs::path file = dir / "Family.ttf";
    writeAll(file, renamedFont(kDejaVuBold, "DejaVuSans-Bold", "VeltaTestF-Bold"));
    ASSERT_TRUE(FontRegistry::shared().registerFile(file).ok());

    std::vector<FontFamily> families = FontRegistry::shared().families();
    ASSERT_FALSE(families.empty());
    std::map<std::string, std::vector<std::string>> byName;
    for (const FontFamily& f : families) {
        // emplace() does not overwrite, and its second is false when the family name was seen
        // before, which is how duplicates show up.
        EXPECT_TRUE(byName.emplace(f.name, f.fontNames).second) << "listed twice: " << f.name;
        EXPECT_TRUE(std::is_sorted(f.fontNames.begin(), f.fontNames.end())) << f.name;
        EXPECT_FALSE(f.fontNames.empty()) << f.name;
    }
    EXPECT_TRUE(std::is_sorted(families.begin(), families.end(),
                               [](const FontFamily& a, const FontFamily& b) { return a.name < b.name; }));
    // The family is read back from the registered face, as renamedFont() was only asked to change
    // the PostScript name.
    std::string family = FontRegistry::shared().face("VeltaTestF-Bold")->family;
    // Must come before the lookup below, because operator[] would quietly add an empty entry for a
    // missing family.
    ASSERT_TRUE(byName.count(family)) << family;
    const auto& names = byName[family];
    EXPECT_NE(std::find(names.begin(), names.end(), "VeltaTestF-Bold"), names.end());
    // If this family were missing, operator[] would give an empty list and the find would fail the
    // test. The insertion leaves the reference in names valid, as map entries do not move.
    const auto& dejaVu = byName["DejaVu Sans"];
    EXPECT_NE(std::find(dejaVu.begin(), dejaVu.end(), "DejaVuSans-Bold"), dejaVu.end());
}

// Covers a TrueType file, an OpenType file, a collection with two faces and a resource-fork style
// .dfont. Names must come back in the order the faces have in the file.
TEST(FontRegistryTest, RegistersEveryKindOfFontFileWithAllItsFaces) {
    const fs::path kBebasBold = "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf";
    struct Case {
        const char* fileName;
        std::string data;
        std::vector<std::string> names;
    } cases[] = {
        {"One.ttf", renamedFont(kDejaVu, "DejaVuSans", "VeltaTestE"), {"VeltaTestE"}},
        {"Two.otf", renamedFont(kBebasBold, "BebasNeueBold", "VeltaTestFOtf"), {"VeltaTestFOtf"}},
        {"Pair.ttc",
         collectionOf({renamedFont(kDejaVu, "DejaVuSans", "VeltaTestB"),
                       renamedFont(kDejaVuBold, "DejaVuSans-Bold", "VeltaTestB-Bold")}),
         {"VeltaTestB", "VeltaTestB-Bold"}},
        {"Mac.dfont", dfontOf(renamedFont(kDejaVu, "DejaVuSans", "VeltaTestD")), {"VeltaTestD"}},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        fs::path file = dir / c.fileName;
        writeAll(file, c.data);
        FontRegistration r = FontRegistry::shared().registerFile(file);
        ASSERT_TRUE(r.ok()) << r.error;
        // An exact comparison, so a missing face, an extra one or a changed order fails.
        EXPECT_EQ(r.postScriptNames, c.names);
        for (size_t i = 0; i < c.names.size(); ++i) {
            const std::string& name = c.names[i];
            // Guards the dereferences of face(name) that follow.
            ASSERT_TRUE(FontRegistry::shared().contains(name)) << name;
            EXPECT_EQ(FontRegistry::shared().face(name)->file, fs::canonical(file).string());
            // The index is the face's place in its file: 0 for single fonts, and 1 for
            // VeltaTestB-Bold in Pair.ttc.
            EXPECT_EQ(FontRegistry::shared().face(name)->index, int(i));
            EXPECT_EQ(loadedPostScriptName(Font(name, 18)), name);
        }
    }
}

TEST(FontRegistryTest, BadFilesFailClearly) {
    testsupport::TempDir dir;
    writeAll(dir / "empty.ttf", "");
    writeAll(dir / "text.ttf", "this is not a font at all, just some words");
    // The first 12 bytes of a font are only its header, which announces tables whose directory is
    // then missing.
    std::string truncated = readAll(kDejaVu).substr(0, 12);
    writeAll(dir / "truncated.ttf", truncated);
    // A missing file, an empty one and a directory count as Unreadable. Bytes that can be read but
    // make no font count as NotAFont.
    struct Case {
        fs::path file;
        FontRegistration::Status status;
    } cases[] = {
        {dir / "missing.ttf", FontRegistration::Status::Unreadable},
        {dir / "empty.ttf", FontRegistration::Status::Unreadable},
        {dir.path(), FontRegistration::Status::Unreadable},
        {dir / "text.ttf", FontRegistration::Status::NotAFont},
        {dir / "truncated.ttf", FontRegistration::Status::NotAFont},
    };
    for (const Case& c : cases) {
        FontRegistration r = FontRegistry::shared().registerFile(c.file);
        EXPECT_EQ(r.status, c.status) << c.file;
        // Each failure must explain itself and hand back no names, so a caller cannot mistake it
        // for a partial success.
        EXPECT_FALSE(r.error.empty());
        EXPECT_TRUE(r.postScriptNames.empty());
    }
}

// Font files made to trip the font libraries: each is refused before
// FreeType or fontconfig reads it (under the address checker the first
// two crash fontconfig), with a log line naming it, and a sound font
// still registers after them.
TEST(FontRegistryTest, HostileFontFilesAreRefusedBeforeTheFontLibrariesReadThem) {
    const std::string dejaVu = readAll(kDejaVu);
    // Position of the 16-byte directory record of the name table. In it the tag is at 0, the
    // table's offset at 8 and its length at 12, which the edits below rely on.
    const size_t nameRecord = tableRecord(dejaVu, "name");
    ASSERT_NE(nameRecord, std::string::npos);
    // No full name, and style names that start with a tab: fontconfig makes
    // the full name up and trims it by copying it onto itself.
    const std::string tabbedStyle = withNameRecords(dejaVu, [](NameRecord& r, char* storage) {
        if (r.nameId == 4) r.nameId = 200;
        // Mac strings (platform 1) use one byte a character, so the tab replaces the first byte.
        // The others are big-endian UTF-16, where the low byte of the first character is the
        // second byte.
        if (r.nameId == 2 || r.nameId == 17) storage[r.offset + (r.platform == 1 ? 0 : 1)] = '\t';
    });
    std::string nameTablePastTheEnd = dejaVu;
    // Only the length changes, to that of the whole file, so the table starts inside the file but
    // ends beyond it.
    putBe32At(nameTablePastTheEnd, nameRecord + 12, uint32_t(dejaVu.size()));
    std::string tablePastTheEnd = dejaVu;
    // Moves the start of the glyph table to 8 bytes before the end of the file and keeps its
    // length.
    putBe32At(tablePastTheEnd, tableRecord(dejaVu, "glyf") + 8, uint32_t(dejaVu.size() - 8));
    // Only the family name (id 1) is pointed far into the string storage. Other records are
    // written back unchanged.
    const std::string namePastItsTable =
        withNameRecords(dejaVu, [](NameRecord& r, char*) { r.offset = r.nameId == 1 ? 0xFFF0 : r.offset; });
    // The same idea with the length: the record with id 13 claims 65535 bytes.
    const std::string nameLongerThanItsTable =
        withNameRecords(dejaVu, [](NameRecord& r, char*) { r.length = r.nameId == 13 ? 0xFFFF : r.length; });
    std::string tooManyTables = dejaVu;
    // Byte 4 is the high byte of the table count, so the font now claims at least 65280 tables.
    // Their directory alone would need over a million bytes.
    tooManyTables[4] = char(0xFF);
    const std::string sound = renamedFont(kDejaVu, "DejaVuSans", "VeltaTestH");

    testsupport::TempDir dir;
    // Beside the edited fonts, CutDirectory.ttf keeps 12 + 16 x 5 = 92 bytes, the header and five
    // directory records. The last two put a bad font inside a collection and inside a resource
    // file, whose wrappers are well formed.
    struct Case {
        const char* fileName;
        std::string data;
    } cases[] = {
        {"Saved.ttf", readAll(fs::path(VELTA_SOURCE_DIR) / "tests/fuzz/corpus/font_file/regression-overlap-name-starts-with-tab")},
        {"TabbedStyle.ttf", tabbedStyle},
        {"CutDirectory.ttf", dejaVu.substr(0, 12 + 16 * 5)},
        {"TooManyTables.ttf", tooManyTables},
        {"TablePastTheEnd.ttf", tablePastTheEnd},
        {"NameTablePastTheEnd.ttf", nameTablePastTheEnd},
        {"NamePastItsTable.ttf", namePastItsTable},
        {"NameLongerThanItsTable.ttf", nameLongerThanItsTable},
        {"HostileSecondFace.ttc", collectionOf({sound, tabbedStyle})},
        {"HostileResource.dfont", dfontOf(namePastItsTable)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        // readAll() returns an empty string for a file it cannot open. Without this check a
        // missing corpus file could look like a refusal.
        ASSERT_GT(c.data.size(), 12u);
        fs::path file = dir / c.fileName;
        writeAll(file, c.data);
        // Made anew for each file, so the count below sees only the lines of this registration.
        LogCapture log;
        FontRegistration r = FontRegistry::shared().registerFile(file);
        EXPECT_EQ(r.status, FontRegistration::Status::NotAFont);
        EXPECT_NE(r.error.find(c.fileName), std::string::npos) << r.error;
        EXPECT_TRUE(r.postScriptNames.empty());
        EXPECT_EQ(log.countContaining(file.string()), 1u) << log.text();
    }
    // The sound font has so far appeared only as the first face of HostileSecondFace.ttc, so one
    // bad face must refuse the whole collection. It also means the name is still free for the
    // registration below.
    EXPECT_FALSE(FontRegistry::shared().contains("VeltaTestH")) << "the collection's sound face is not registered";

    fs::path file = dir / "Sound.ttf";
    writeAll(file, sound);
    FontRegistration r = FontRegistry::shared().registerFile(file);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.postScriptNames, std::vector<std::string>{"VeltaTestH"});
    EXPECT_EQ(loadedPostScriptName(Font("VeltaTestH", 20)), "VeltaTestH");
}

TEST(FontRegistryTest, UnknownNameFallsBackToTheSystemFaceAndLogsOnce) {
    // Has to exist before the Font is made, or a line logged while constructing it would be
    // missed.
    LogCapture log;
    // No other test here uses this name, so an earlier lookup cannot already have used up its
    // single log line.
    Font unknown("NoSuchFont-FallbackOnce", 24);
    EXPECT_FALSE(unknown.isAvailable());
    EXPECT_EQ(unknown.face(), Font::systemFont(24).face());
    EXPECT_EQ(loadedPostScriptName(unknown), Font::systemFont(24).face().postScriptName);
    // Changing the size must neither change the fallback face nor log the name again, as the count
    // below includes this step.
    EXPECT_EQ(loadedPostScriptName(unknown.withSize(40)), Font::systemFont(24).face().postScriptName);
    EXPECT_EQ(log.countContaining("NoSuchFont-FallbackOnce"), 1u);
    EXPECT_GT(unknown.lineHeight(), 24 * 0.9);
}

TEST(FontTest, MetricsScaleWithSizeAndBadSizesStayUsable) {
    Font small("ArialMT", 10), large("ArialMT", 40);
    EXPECT_NEAR(large.lineHeight() / small.lineHeight(), 4.0, 0.05);
    EXPECT_GT(small.ascender(), small.descender());
    // Zero, negative and NaN sizes must still give a positive line height below 40. A NaN height
    // would fail as well, since every comparison with NaN is false.
    for (double bad : {0.0, -12.0, std::nan("")}) {
        double h = Font("ArialMT", bad).lineHeight();
        EXPECT_GT(h, 0) << bad;
        EXPECT_LT(h, 40) << bad;
    }
}

}  // namespace
}  // namespace graphics
