/*
 * Exercises the catalogue database behind DBController against SQLite files in temporary
 * containers: the shipped layouts, the pack tables, and the choice at start-up between copying,
 * keeping and replacing the file. DBController is called without an object and finds its file
 * through the current Container, so a test that configures another folder works on another
 * database. CatalogueTest begins with an installed and extended copy, while FailedCopyTest leaves
 * the installation to its tests. Order matters: initWithDatabase puts the file in place,
 * createOverlayTable and addGifFieldInStickerTable extend it, and overlay or sticker packs can be
 * written after that.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "model/DBController.h"
#include "model/FrameString.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/storage/Database.h"
#include "platform/storage/Statement.h"
#include "tests/support/AppTest.h"
#include "tests/support/LogCapture.h"

namespace velta {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

using testsupport::LogCapture;

// Points the bundle at another resources folder for the life of the object.
class BundleOverride {
public:
    explicit BundleOverride(const fs::path& folder) {
        // Copies the text into old_ at once, because the pointer getenv returns may stop being
        // valid when setenv changes the same variable.
        if (const char* v = std::getenv("VELTA_RESOURCES")) old_ = v;
        setenv("VELTA_RESOURCES", folder.c_str(), 1);
    }
    ~BundleOverride() {
        // An unset variable and an empty one are different states, so a variable that was missing
        // before is removed again, not set to empty text.
        if (old_) {
            setenv("VELTA_RESOURCES", old_->c_str(), 1);
        } else {
            unsetenv("VELTA_RESOURCES");
        }
    }

private:
    std::optional<std::string> old_;
};

// A container with the shipped database copied in, as start-up leaves it.
class CatalogueTest : public testsupport::AppTest {
protected:
    // Installs the file first, since the two calls at the end alter tables inside it. The overlay
    // table and the gif column come from these calls, not from the shipped file, and adding a
    // sticker pack without the column fails. A failed ASSERT here makes gtest skip the test body,
    // so no test runs without a database.
    void SetUp() override {
        AppTest::SetUp();
        DBController::initWithDatabase();
        ASSERT_TRUE(fs::is_regular_file(DBController::databasePath()));
        DBController::createOverlayTable();
        DBController::addGifFieldInStickerTable();
    }
};

// The cell count is passed as text. An answer is a list of layouts and a layout is a list of cell
// strings, so "4" must give inner lists of exactly four cells that FrameString::parseCell accepts.
TEST_F(CatalogueTest, ShippedLayoutsCoverOneToNineCellsAndAnswerAsCellLists) {
    for (int count = 1; count <= 9; ++count) {
        auto decks = DBController::selectAllDecks(std::to_string(count));
        EXPECT_GE(decks.size(), count == 1 ? 1u : 4u) << count;
        for (const auto& cells : decks) {
            ASSERT_EQ(cells.size(), static_cast<size_t>(count));
            for (const auto& cell : cells) EXPECT_TRUE(FrameString::parseCell(cell).has_value()) << cell;
        }
    }
    EXPECT_EQ(DBController::selectAllDecks("1"), std::vector<Names>{{"7_7_306_306"}});
    EXPECT_TRUE(DBController::selectAllDecks("10").empty());
    EXPECT_TRUE(DBController::selectAllDecks("0").empty());
    EXPECT_TRUE(DBController::selectAllDecksPrem("4").empty());
}

// Every shipped layout, with its gaps closed (spacing 2), covers the design
// square exactly: no cell leaves it, no two cells overlap, and the areas add
// up to the whole square, so nothing is left uncovered.
TEST_F(CatalogueTest, ShippedLayoutsTileTheSquareWithoutGapsOrOverlaps) {
    for (int count = 1; count <= 9; ++count) {
        for (const auto& cells : DBController::selectAllDecks(std::to_string(count))) {
            std::vector<foundation::Rect> tiles;
            double area = 0;
            for (const auto& cell : cells) {
                auto rect = FrameString::parseCell(cell);
                ASSERT_TRUE(rect);
                EXPECT_EQ(rect->origin.x, std::floor(rect->origin.x)) << cell << ": whole units";
                EXPECT_GE(rect->origin.x, 7) << cell;
                EXPECT_GE(rect->origin.y, 7) << cell;
                // A stored cell keeps 7 units clear on each side of the 320 square, hence the
                // limits 7 and 313. The one-cell layout 7_7_306_306 touches both: 7 + 306 = 313.
                EXPECT_LE(rect->origin.x + rect->size.width, 313) << cell;
                EXPECT_LE(rect->origin.y + rect->size.height, 313) << cell;
                // Moves the cell's edges outward to close the gaps. For 7_7_306_306 the checks
                // below can only hold if the tile is the whole square from 0 to 320, so each of
                // its edges moves by 7.
                foundation::Rect tile = FrameString::spacedCell(*rect, 2);
                EXPECT_GE(tile.minX(), 0);
                EXPECT_GE(tile.minY(), 0);
                EXPECT_LE(tile.maxX(), 320);
                EXPECT_LE(tile.maxY(), 320);
                area += tile.width() * tile.height();
                tiles.push_back(tile);
            }
            std::string layout = cells.front();
            for (size_t i = 1; i < cells.size(); ++i) layout += "|" + cells[i];
            EXPECT_EQ(area, 320.0 * 320.0) << layout;
            for (size_t i = 0; i < tiles.size(); ++i)
                for (size_t j = i + 1; j < tiles.size(); ++j) {
                    const auto &a = tiles[i], &b = tiles[j];
                    // Strict comparisons let neighbours share an edge: a tile ending at 160 and
                    // one starting at 160 give 160 < 160, which is false, so they do not overlap.
                    // Each pair is looked at once because j starts at i + 1.
                    bool overlap = a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() &&
                                   b.minY() < a.maxY();
                    EXPECT_FALSE(overlap) << layout << ": cells " << i << " and " << j;
                }
        }
    }
}

struct PackTable {
    const char* table;
    std::function<Names()> list;
    std::function<void(std::string_view)> add;
    std::function<void(std::string_view)> remove;
    // True when adding a name twice gives two rows; false for Filters, where the second insert of
    // a present name leaves the list as it was.
    bool keepsDuplicates;
};

std::vector<PackTable> packTables() {
    return {
        {"Borders", DBController::getCategoryBorders, DBController::addBorderCategoryWithName,
         DBController::removeBorderCategoryWithName, true},
        {"Filters", DBController::getCategoryFilter, DBController::addFilterCategoryWithName,
         DBController::removeFilterCategoryWithName, false},
        {"Stickers", [] { return DBController::getCategoryStickers(); },
         [](std::string_view n) { DBController::addStickerCategoryWithName(n, "1", "0"); },
         DBController::removeStickerCategoryWithName, true},
        {"Overlay", DBController::getCategoryOverlay, DBController::addOverlayCategoryWithName,
         DBController::removeOverlayCategoryWithName, true},
    };
}

TEST_F(CatalogueTest, PackTablesListInInsertionOrderAndHandleQuotesAndDuplicates) {
    const std::string quoted = "Pop \"Art\"";
    const std::string apostrophe = "Rock'n'Roll";
    // Holds a quote, a bracket and a semicolon, which would end the string literal if the name
    // were pasted into SQL text. It has to come back from the list as plain data, and the Borders
    // table has to be there afterwards.
    const std::string injection = "x'); DROP TABLE Borders; --";
    for (const auto& t : packTables()) {
        SCOPED_TRACE(t.table);
        EXPECT_TRUE(t.list().empty());
        t.add("");
        EXPECT_TRUE(t.list().empty()) << "an empty name is not inserted";

        for (const auto& name : {std::string("Zeta"), quoted, std::string("Alpha"), apostrophe, injection})
            t.add(name);
        t.add("Zeta");
        Names expected{"Zeta", quoted, "Alpha", apostrophe, injection};
        if (t.keepsDuplicates) expected.push_back("Zeta");
        EXPECT_EQ(t.list(), expected);

        // One call removes every row of that name: in Borders both the first and the last Zeta go,
        // so the expected list after adding Beta is the same whether or not the table keeps
        // duplicates.
        t.remove("Zeta");
        t.remove(quoted);
        t.remove("zeta");  // names match case-sensitively: nothing to remove
        t.add("Beta");
        EXPECT_EQ(t.list(), (Names{"Alpha", apostrophe, injection, "Beta"}));
        t.remove(apostrophe);
        t.remove(injection);
        EXPECT_EQ(t.list(), (Names{"Alpha", "Beta"}));
    }
    EXPECT_EQ(DBController::getCategoryBorders(), (Names{"Alpha", "Beta"})) << "the table survived the odd names";
}

TEST_F(CatalogueTest, StickerFlagsComeFromTheFirstRowWithDefaultsForUnknownPacks) {
    EXPECT_EQ(DBController::colorForStickerCategory("none"), "1");
    EXPECT_EQ(DBController::isGIFStickerCategory("none"), "0");

    DBController::addStickerCategoryWithName("EMOJI", "1", "0");
    DBController::addStickerCategoryWithName("Line Art", "0", "1");
    // A second row of the same name with the opposite flags. The answers below must be "0" and
    // "1", from the first row, and not "1" and "0".
    DBController::addStickerCategoryWithName("Line Art", "1", "0");
    EXPECT_EQ(DBController::colorForStickerCategory("EMOJI"), "1");
    EXPECT_EQ(DBController::isGIFStickerCategory("EMOJI"), "0");
    EXPECT_EQ(DBController::colorForStickerCategory("Line Art"), "0");
    EXPECT_EQ(DBController::isGIFStickerCategory("Line Art"), "1");

    // Renames both rows in one call and keeps their order: LINE ART is listed twice and still
    // answers "0" for its color from the earlier row.
    DBController::renameStickerFrom("Line Art", "LINE ART");
    EXPECT_EQ(DBController::getCategoryStickers(), (Names{"EMOJI", "LINE ART", "LINE ART"}));
    EXPECT_EQ(DBController::colorForStickerCategory("Line Art"), "1") << "no row is left under the old name";
    EXPECT_EQ(DBController::colorForStickerCategory("LINE ART"), "0");

    DBController::addStickerCategoryWithName("DOODLE", "0", "0");
    DBController::addBorderCategoryWithName("DOODLE");
    DBController::addBorderCategoryWithName("BASIC");
    DBController::deleteDOODLEFromStickerAndBorder();
    EXPECT_EQ(DBController::getCategoryStickers(), (Names{"EMOJI", "LINE ART", "LINE ART"}));
    EXPECT_EQ(DBController::getCategoryBorders(), Names{"BASIC"});
}

TEST_F(CatalogueTest, GifColumnPatchIsSilentWhenRepeatedAndDefaultsToZero) {
    // Rows written before the patch read "0" once the column exists.
    fs::path fresh = tempDir_ / "fresh";
    ASSERT_TRUE(foundation::Container::configure(fresh));
    DBController::initWithDatabase();
    LogCapture log;
    // Adding a pack writes the gif flag too, so the whole insert fails while the column is
    // missing: it is logged and no row is left behind, not even one with the name and color.
    DBController::addStickerCategoryWithName("EARLY", "0", "1");
    EXPECT_TRUE(log.contains("query error")) << "the column does not exist yet";
    EXPECT_TRUE(DBController::getCategoryStickers().empty());
    {
        // Writes a row without a gif value through a separate connection, which
        // addStickerCategoryWithName cannot do yet. The scope ends the connection before the table
        // is altered.
        auto db = storage::Database::open(DBController::databasePath(), storage::Database::OpenMode::ReadWrite);
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->exec("INSERT INTO Stickers (name, color) VALUES ('OLD', '0')").ok());
    }
    log.lines.clear();
    DBController::addGifFieldInStickerTable();
    // gtest evaluates the streamed message only on failure, and then the log has a first line to
    // show.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    EXPECT_EQ(DBController::isGIFStickerCategory("OLD"), "0");
    EXPECT_EQ(DBController::colorForStickerCategory("OLD"), "0");

    // Every later start finds the column and leaves the table as it is.
    DBController::addStickerCategoryWithName("NEW", "1", "1");
    DBController::addGifFieldInStickerTable();
    DBController::addGifFieldInStickerTable();
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    EXPECT_EQ(DBController::getCategoryStickers(), (Names{"OLD", "NEW"}));
    EXPECT_EQ(DBController::isGIFStickerCategory("NEW"), "1");
}

struct StickerListCase {
    const char* what;
    Names rows;
    bool customSticker;
    bool recentStickers;
    Names expected;
};

TEST_F(CatalogueTest, StickerCategoriesStartWithRecentAndCustomUnderTheirConditions) {
    // RECENT comes first but needs company: with recent stickers and nothing else the list is
    // empty, while one custom sticker or one pack beside them brings RECENT in. CUSTOM follows it,
    // then the packs in insertion order with duplicates kept.
    const StickerListCase cases[] = {
        {"nothing", {}, false, false, {}},
        {"only recent stickers: the list stays empty", {}, false, true, {}},
        {"one custom sticker", {}, true, false, {"CUSTOM"}},
        {"custom and recent", {}, true, true, {"RECENT", "CUSTOM"}},
        {"packs and recent", {"EMOJI", "POP ART"}, false, true, {"RECENT", "EMOJI", "POP ART"}},
        {"everything", {"EMOJI"}, true, true, {"RECENT", "CUSTOM", "EMOJI"}},
        {"packs alone", {"EMOJI", "EMOJI"}, false, false, {"EMOJI", "EMOJI"}},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(foundation::Container::configure(tempDir_ / ("case" + std::to_string(index++))));
        DBController::initWithDatabase();
        DBController::addGifFieldInStickerTable();
        for (const auto& name : c.rows) DBController::addStickerCategoryWithName(name, "1", "0");
        fs::path custom = foundation::Container::current().documents() / "CUSTOM STICKER";
        fs::create_directories(custom);
        // Present in every case, including those that expect no CUSTOM entry, so a Finder file
        // alone must not count as a custom sticker.
        ASSERT_TRUE(foundation::writeFileAtomically(custom / ".DS_Store", "x"));
        if (c.customSticker) {
            ASSERT_TRUE(foundation::writeFileAtomically(custom / "1.png", "png"));
        }
        // Both branches store the key, so a case without recent stickers sees an empty array
        // whatever the case before it wrote.
        auto& defaults = foundation::UserDefaults::standard();
        if (c.recentStickers) {
            defaults.setObject("recentStickers", foundation::PropertyList::Array{std::string("EMOJI|3")});
        } else {
            defaults.setObject("recentStickers", foundation::PropertyList::Array{});
        }
        EXPECT_EQ(DBController::getCategoryStickers(), c.expected);
    }
}

TEST_F(CatalogueTest, FontsAreUniqueByNameAndPacksListInFirstRowOrder) {
    LogCapture log;
    DBController::addFontCategoryWithName("Pacifico-Regular", "TEMPALTE", "Pacifico.ttf");
    EXPECT_TRUE(log.lines.empty()) << "a write that works logs nothing";
    DBController::addFontCategoryWithName("Lobster", "DEFAULT", "Lobster.otf");
    DBController::addFontCategoryWithName("Bangers", "Comic \"Pack\"", "Bangers.ttf");
    DBController::addFontCategoryWithName("Anton", "DEFAULT", "Anton.ttf");
    // The second Lobster also names a new pack; as the row is not inserted, Other must be missing
    // from getCategoryFonts, and full[1] below must still show Lobster.otf.
    DBController::addFontCategoryWithName("Lobster", "Other", "Lobster2.otf");  // present: not inserted
    DBController::addFontCategoryWithName("", "DEFAULT", "empty.ttf");

    EXPECT_EQ(DBController::getCategoryFonts(), (Names{"TEMPALTE", "DEFAULT", "Comic \"Pack\""}));
    EXPECT_EQ(DBController::getFontForCategory("DEFAULT"), (Names{"Lobster", "Anton"}));
    EXPECT_EQ(DBController::getFontForCategory("Comic \"Pack\""), Names{"Bangers"});
    EXPECT_TRUE(DBController::getFontForCategory("default").empty());
    EXPECT_TRUE(DBController::getFontForCategory("").empty());

    auto full = DBController::getCategoryFullFonts();
    ASSERT_EQ(full.size(), 4u);
    EXPECT_EQ(full[0], (DBController::Row{{"fullName", "Pacifico.ttf"}, {"fontPack", "TEMPALTE"},
                                          {"name", "Pacifico-Regular"}}));
    EXPECT_EQ(full[1].at("fullName"), "Lobster.otf");
    EXPECT_EQ(full[3].at("name"), "Anton");
}

TEST_F(CatalogueTest, OverlayTableAppearsOnlyOnceCreated) {
    ASSERT_TRUE(foundation::Container::configure(tempDir_ / "fresh"));
    DBController::initWithDatabase();
    LogCapture log;
    DBController::addOverlayCategoryWithName("FREE");
    EXPECT_TRUE(log.contains("query error"));
    EXPECT_TRUE(DBController::getCategoryOverlay().empty());

    DBController::createOverlayTable();
    DBController::addOverlayCategoryWithName("FREE");
    DBController::createOverlayTable();  // leaves the table and its rows alone
    DBController::addOverlayCategoryWithName("Light Leaks");
    EXPECT_EQ(DBController::getCategoryOverlay(), (Names{"FREE", "Light Leaks"}));
}

// The cells of a layout are joined with "|" in the call and come back as separate strings. The row
// is found by its count given as text, so "5" finds nothing here.
TEST_F(CatalogueTest, PremiumLayoutsWrittenAsTextMatchTheirCount) {
    const std::string four = "53_13_100_140|167_53_140_100|13_167_140_100|167_167_100_140";
    DBController::insertPremiumdeciphoneFrame(four, "ipad", "4");
    DBController::insertPremiumdeciphoneFrame("7_7_306_306", "", "1");
    DBController::insertPremiumdeciphoneFrame("", "", "");  // nothing to write
    EXPECT_EQ(DBController::selectAllDecksPrem("4"),
              (std::vector<Names>{{"53_13_100_140", "167_53_140_100", "13_167_140_100", "167_167_100_140"}}));
    EXPECT_EQ(DBController::selectAllDecksPrem("1"), std::vector<Names>{{"7_7_306_306"}});
    EXPECT_TRUE(DBController::selectAllDecksPrem("5").empty());

    // Counts rows in the table itself, since an empty row written by the third call would not show
    // up in the queries for 4, 1 and 5.
    auto db = storage::Database::open(DBController::databasePath(), storage::Database::OpenMode::ReadOnly);
    auto count = db->prepare("SELECT count(*) FROM PremiumFrame");
    ASSERT_EQ(count->step(), storage::Statement::Step::Row);
    EXPECT_EQ(count->columnInt(0), 2);
}

// getAllfilter gives one row per thumbnail, numbered from 1 within its pack, in the order the
// packs were added. COLOR has two pictures and gives "1" and "2"; the numbers come from the count,
// not from the file names.
TEST_F(CatalogueTest, FilterThumbnailsAreCountedPerInstalledPack) {
    fs::path filters = foundation::Container::current().documents() / "FILTER";
    auto thumbs = [&](const std::string& pack, const Names& files) {
        fs::create_directories(filters / pack / "THUMB");
        for (const auto& f : files) ASSERT_TRUE(foundation::writeFileAtomically(filters / pack / "THUMB" / f, "j"));
    };
    thumbs("COLOR", {"a.jpg", "b.jpg", ".DS_Store"});
    fs::create_directories(filters / "COLOR" / "THUMB" / "__MACOSX");
    thumbs("BRIGHT", {"1.jpg"});
    fs::create_directories(filters / "NO THUMBS");
    DBController::addFilterCategoryWithName("COLOR");
    DBController::addFilterCategoryWithName("NO THUMBS");
    // Joined to the filters folder, this name would lead back to COLOR and give its two rows a
    // second time.
    DBController::addFilterCategoryWithName("../FILTER/COLOR");  // never read as a path
    DBController::addFilterCategoryWithName("BRIGHT");

    using Row = DBController::Row;
    EXPECT_EQ(DBController::getAllfilter(), (std::vector<Row>{{{"Category", "COLOR"}, {"Filter", "1"}},
                                                              {{"Category", "COLOR"}, {"Filter", "2"}},
                                                              {{"Category", "BRIGHT"}, {"Filter", "1"}}}));
}

// Entries come back sorted by name with capitals ahead of small letters, so Main precedes a.png,
// and a.png precedes b.png though it was written later. Folders are listed beside files.
TEST_F(CatalogueTest, FolderListingLeavesOutFinderDebris) {
    fs::path folder = tempDir_ / "listing";
    EXPECT_TRUE(DBController::listFileAtPath(folder).empty()) << "a missing folder lists nothing";
    fs::create_directories(folder / "__MACOSX");
    fs::create_directories(folder / "Main");
    ASSERT_TRUE(foundation::writeFileAtomically(folder / ".DS_Store", ""));
    ASSERT_TRUE(foundation::writeFileAtomically(folder / "b.png", ""));
    ASSERT_TRUE(foundation::writeFileAtomically(folder / "a.png", ""));
    EXPECT_EQ(DBController::listFileAtPath(folder), (Names{"Main", "a.png", "b.png"}));
    EXPECT_TRUE(DBController::listFileAtPath(folder / "a.png").empty()) << "a file is no folder";
}

TEST_F(CatalogueTest, AnInstalledDatabaseIsNeverReplaced) {
    DBController::addBorderCategoryWithName("MINE");
    EXPECT_EQ(DBController::initWithDatabase(), DBController::Setup::Kept);
    EXPECT_EQ(DBController::getCategoryBorders(), Names{"MINE"});
}

// Three writers, two threads and the test's own, add 25 names each, and 3 * 25 = 75 rows must
// arrive. The prefixes keep the names apart, and both threads are joined before the count is read.
TEST_F(CatalogueTest, WritesFromSeveralThreadsAllLand) {
    auto writer = [](const std::string& prefix) {
        for (int i = 0; i < 25; ++i) DBController::addBorderCategoryWithName(prefix + std::to_string(i));
    };
    std::thread a(writer, "a"), b(writer, "b");
    writer("m");
    a.join();
    b.join();
    EXPECT_EQ(DBController::getCategoryBorders().size(), 75u);
}

class FailedCopyTest : public testsupport::AppTest {};

TEST_F(FailedCopyTest, AFailedCopyLeavesNoFileAndTheNextStartCopiesAgain) {
    {
        // Declared before the override, so it is destroyed after it: VELTA_RESOURCES has its
        // earlier state back before the empty folder's object goes.
        testsupport::TempDir emptyBundle;
        BundleOverride bundle(emptyBundle.path());
        LogCapture log;
        DBController::initWithDatabase();
        EXPECT_TRUE(log.contains("RirudAdurove.sqlite")) << "the failed copy is logged";
        EXPECT_FALSE(fs::exists(DBController::databasePath()));

        // Every operation answers empty and none creates the file.
        DBController::addBorderCategoryWithName("BASIC");
        DBController::addFontCategoryWithName("Lobster", "DEFAULT", "Lobster.otf");
        DBController::createOverlayTable();
        EXPECT_TRUE(DBController::getCategoryBorders().empty());
        EXPECT_TRUE(DBController::selectAllDecks("2").empty());
        EXPECT_EQ(DBController::colorForStickerCategory("EMOJI"), "1");
        EXPECT_EQ(DBController::isGIFStickerCategory("EMOJI"), "0");
        // Opening for a read or a write must not create the file, since SQLite would leave a
        // database without tables that the next start then has to recognise.
        EXPECT_FALSE(fs::exists(DBController::databasePath()));
    }
    DBController::initWithDatabase();  // the next start, with the bundle back
    EXPECT_FALSE(DBController::selectAllDecks("2").empty());
    DBController::addBorderCategoryWithName("BASIC");
    EXPECT_EQ(DBController::getCategoryBorders(), Names{"BASIC"});
}

TEST_F(FailedCopyTest, AnEmptyFileLeftByAnOlderStartIsReplaced) {
    ASSERT_TRUE(foundation::writeFileAtomically(DBController::databasePath(), ""));
    DBController::initWithDatabase();
    EXPECT_FALSE(DBController::selectAllDecks("3").empty());

    // A database without tables (an older start opened a missing file and
    // so created it) is replaced as well.
    ASSERT_TRUE(foundation::Container::configure(tempDir_ / "second"));
    {
        auto db = storage::Database::open(DBController::databasePath(),
                                          storage::Database::OpenMode::ReadWriteCreate);
        ASSERT_TRUE(db);
        // SQLite writes the first page of a new file only when something is stored; setting
        // user_version does that without adding a table, so the file is not empty but has no
        // catalogue in it.
        ASSERT_TRUE(db->exec("PRAGMA user_version = 1").ok());
    }
    ASSERT_TRUE(fs::exists(DBController::databasePath()));
    EXPECT_EQ(DBController::initWithDatabase(), DBController::Setup::Replaced);
    EXPECT_FALSE(DBController::selectAllDecks("3").empty());
}


// A catalogue that cannot serve is kept aside whole and a fresh one made:
// before, it stayed for ever and every later pack install failed.
TEST_F(FailedCopyTest, ADamagedCatalogueIsKeptAsideAndReplacedByAFreshOne) {
    const auto shipped = foundation::readFile(foundation::Bundle::resources() / DBController::kFileName);
    ASSERT_TRUE(shipped);
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> damage;
    };
    // Builds a damage step that installs a whole catalogue and then changes it with SQL. The
    // result is still a valid SQLite file, so what is wrong must be found from its tables.
    auto withSql = [](const char* sql) {
        return [sql](const fs::path& file) {
            DBController::initWithDatabase();
            auto db = storage::Database::open(file, storage::Database::OpenMode::ReadWrite);
            ASSERT_TRUE(db);
            ASSERT_TRUE(db->exec(sql).ok()) << sql;
        };
    };
    const Case cases[] = {
        {"garbage", [](const fs::path& file) { ASSERT_TRUE(foundation::writeFileAtomically(file, "not sqlite at all")); }},
        {"a database cut short",
         [&](const fs::path& file) {
             ASSERT_TRUE(foundation::writeFileAtomically(file, shipped->substr(0, shipped->size() / 2)));
         }},
        {"a missing table", withSql("DROP TABLE Fonts")},
        {"a table of another shape", withSql("DROP TABLE Stickers; CREATE TABLE Stickers (title TEXT)")},
        {"tables of another program", withSql("DROP TABLE Borders; DROP TABLE Filters; DROP TABLE Stickers; "
                                              "DROP TABLE Fonts; DROP TABLE RirudAduroveFrame; "
                                              "DROP TABLE PremiumFrame; CREATE TABLE notes (body TEXT)")},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(foundation::Container::configure(tempDir_ / ("damaged" + std::to_string(index++))));
        const fs::path file = DBController::databasePath();
        fs::create_directories(file.parent_path());
        c.damage(file);
        const auto damaged = foundation::readFile(file);
        ASSERT_TRUE(damaged);

        LogCapture log;
        EXPECT_EQ(DBController::initWithDatabase(), DBController::Setup::Replaced);
        EXPECT_TRUE(log.contains("The damaged catalogue database was kept as")) << "what was done is logged";
        std::vector<std::string> kept;
        for (const auto& entry : fs::directory_iterator(file.parent_path()))
            if (entry.path().filename().string().starts_with("RirudAdurove-damaged-"))
                kept.push_back(*foundation::readFile(entry.path()));
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0], *damaged) << "the damaged file is kept as it was";

        // The fresh catalogue serves: layouts, and a pack recorded.
        EXPECT_FALSE(DBController::selectAllDecks("3").empty());
        // The replacement comes without the gif column, like any newly installed file, so the
        // column has to be added again before a sticker pack can be stored.
        DBController::addGifFieldInStickerTable();
        DBController::addStickerCategoryWithName("PARTY TIME", "1", "0");
        EXPECT_EQ(DBController::getCategoryStickers(), Names{"PARTY TIME"});
        // The added column does not make the file count as damaged: the check accepts the extended
        // Stickers table as well.
        EXPECT_EQ(DBController::initWithDatabase(), DBController::Setup::Kept) << "the next start keeps it";
    }
}

}  // namespace
}  // namespace velta
