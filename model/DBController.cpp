/*
 * Answers from an SQLite file in Documents which content packs and collage layouts exist, and
 * changes those lists. Reads go through readRows and changes through write; both get a fresh
 * connection from openCatalogue for one statement, so calls share no state except the file itself.
 * initWithDatabase has to run first, since the queries have nothing to read without the file.
 * createOverlayTable and addGifFieldInStickerTable come next, because overlay calls need that
 * table and adding a sticker pack needs the isGIF column.
 */
#include "model/DBController.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "platform/foundation/Container.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PathComponent.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/storage/Database.h"
#include "platform/storage/Statement.h"

namespace velta {

namespace fs = std::filesystem;

namespace {

using Params = std::initializer_list<std::string_view>;

enum class WriteLog {
    Errors,  // "query error" when the statement does not finish
    Nothing,
};

// The Documents copy, opened without creating it: a missing file stays
// missing, so the next start can still copy the bundle's.
std::shared_ptr<storage::Database> openCatalogue() {
    fs::path path = DBController::databasePath();
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return nullptr;
    return storage::Database::open(path, storage::Database::OpenMode::ReadWrite);
}

// Binds the values in order from index 1, the first SQLite parameter number, so params must follow
// the numbering of the placeholders. A failed prepare returns null, with the reason in status when
// the caller passed one.
std::unique_ptr<storage::Statement> prepare(storage::Database& db, std::string_view sql, Params params,
                                            storage::SqlStatus* status) {
    auto statement = db.prepare(sql, status);
    if (!statement) return nullptr;
    int index = 1;
    for (std::string_view value : params) statement->bindText(index++, value);
    return statement;
}

// Every row's first `columns` columns as text (NULL reads "").
std::vector<std::vector<std::string>> readRows(std::string_view sql, Params params, int columns) {
    std::vector<std::vector<std::string>> rows;
    auto db = openCatalogue();
    if (!db) return rows;
    // Declared after db so that it is destroyed first: the statement is finalised before its
    // connection is let go.
    auto statement = prepare(*db, sql, params, nullptr);
    if (!statement) return rows;
    // Ends on the last row and on a step error alike, so rows read before an error are still
    // returned.
    while (statement->step() == storage::Statement::Step::Row) {
        std::vector<std::string> row;
        for (int c = 0; c < columns; ++c) row.push_back(statement->columnText(c));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::string> readColumn(std::string_view sql, Params params = {}) {
    std::vector<std::string> values;
    for (auto& row : readRows(sql, params, 1)) values.push_back(std::move(row[0]));
    return values;
}

void write(std::string_view sql, Params params, WriteLog log) {
    auto db = openCatalogue();
    if (!db) return;
    storage::SqlStatus status;
    auto statement = prepare(*db, sql, params, &status);
    bool done = statement && statement->step() == storage::Statement::Step::Done;
    // prepare has already filled status when there is no statement; after a failed step the reason
    // has to be fetched from the statement.
    if (statement && !done) status = statement->lastStatus();
    if (log == WriteLog::Errors && !done) foundation::logLine("query error: " + status.message);
}

// Splits each frame text at "|" into its cells: in "0_0_160_320|160_0_160_320" the bar is at 11,
// so the first cell is characters 0 to 10 and the next search starts at 12. A text without a bar
// gives one cell, and two bars in a row or a bar at the end give an empty cell.
std::vector<std::vector<std::string>> layouts(std::string_view sql, std::string_view count) {
    std::vector<std::vector<std::string>> result;
    for (const std::string& frame : readColumn(sql, {count})) {
        std::vector<std::string> cells;
        size_t start = 0;
        for (;;) {
            size_t bar = frame.find('|', start);
            cells.push_back(frame.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
            if (bar == std::string::npos) break;
            start = bar + 1;
        }
        result.push_back(std::move(cells));
    }
    return result;
}

// What every query of this class reads: a catalogue lacking one of these
// tables or columns would fail every call that uses it.
constexpr const char* kSchemaProbes[] = {
    "SELECT name FROM Borders LIMIT 0",
    "SELECT name FROM Filters LIMIT 0",
    "SELECT name, color FROM Stickers LIMIT 0",
    "SELECT name, fontPack, fullName FROM Fonts LIMIT 0",
    "SELECT iPhoneFrame, TypeID FROM RirudAduroveFrame LIMIT 0",
    "SELECT iPhoneFrame, iPadFrame, TypeID FROM PremiumFrame LIMIT 0",
};

// Why the file cannot serve as the catalogue; nothing when it can.
std::optional<std::string> catalogueFault(const fs::path& path) {
    storage::SqlStatus status;
    auto db = storage::Database::open(path, storage::Database::OpenMode::ReadOnly, &status);
    if (!db) return "it cannot be opened (" + status.message + ")";
    // SQLite can open a file that is not a database without complaint; the first statement is what
    // makes it read the contents, so this prepare catches that case.
    auto check = db->prepare("PRAGMA quick_check", &status);
    if (!check) return "it is not a readable database (" + status.message + ")";
    if (check->step() != storage::Statement::Step::Row) return "its check failed (" + check->lastStatus().message + ")";
    if (std::string verdict = check->columnText(0); verdict != "ok") return "it is damaged (" + verdict + ")";
    // Preparing alone makes SQLite resolve the table and column names, so no probe is stepped.
    // Overlay and Stickers.isGIF are not probed, because a usable catalogue may lack them until
    // createOverlayTable and addGifFieldInStickerTable have run.
    for (const char* probe : kSchemaProbes) {
        if (!db->prepare(probe, &status)) return "its tables are not the catalogue's (" + status.message + ")";
    }
    return std::nullopt;
}

// Moves a damaged catalogue to "RirudAdurove-damaged-<time>.sqlite" beside
// it, so nothing in it is lost; false when it could not be moved.
bool keepDamagedAside(const fs::path& target) {
    auto aside = foundation::uniqueFilePath(target.parent_path(), [] {
        return foundation::stringWithFormat("RirudAdurove-damaged-%.0f.sqlite", foundation::Date::now().unixTime());
    });
    std::error_code ec;
    if (aside) fs::rename(target, *aside, ec);
    if (!aside || ec) {
        foundation::logf("The damaged catalogue database cannot be moved aside: %s",
                         ec ? ec.message().c_str() : "no free name");
        return false;
    }
    // A journal of the damaged file would be applied to the fresh one.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) fs::remove(target.string() + suffix, ec);
    foundation::logf("The damaged catalogue database was kept as %s", aside->c_str());
    return true;
}

}  // namespace

fs::path DBController::databasePath() { return foundation::Container::current().documents() / kFileName; }

// Checks the present file first and copies only when none is found, it is empty or it was moved
// aside, so a catalogue that passes keeps its recorded packs.
DBController::Setup DBController::initWithDatabase() {
    fs::path target = databasePath();
    std::error_code ec;
    Setup setup = Setup::Copied;
    if (fs::exists(target, ec)) {
        // Tested before catalogueFault, because SQLite takes an empty file for a valid database
        // without tables and the probes would then have it moved aside as damaged, though it holds
        // nothing to keep. setup stays Copied.
        if (fs::file_size(target, ec) == 0 && !ec) {
            foundation::logLine("The catalogue database in Documents is empty; copying it again");
        } else if (auto fault = catalogueFault(target)) {
            foundation::logf("The catalogue database cannot be used: %s; making a fresh one", fault->c_str());
            // Without the move, the copy below would overwrite the damaged file, so a failure
            // stops here.
            if (!keepDamagedAside(target)) return Setup::Failed;
            setup = Setup::Replaced;
        } else {
            return Setup::Kept;
        }
    }
    fs::path source = foundation::Bundle::resources() / kFileName;
    auto bytes = foundation::readFile(source);
    if (!bytes) {
        foundation::logf("The file \"%s\" couldn't be copied: %s cannot be read.", kFileName, source.c_str());
        return Setup::Failed;
    }
    std::string error;
    if (!foundation::writeFileAtomically(target, *bytes, &error)) {
        foundation::logf("The file \"%s\" couldn't be copied: %s", kFileName, error.c_str());
        return Setup::Failed;
    }
    return setup;
}

// ---- Borders

std::vector<std::string> DBController::getCategoryBorders() {
    return readColumn("SELECT name FROM Borders ORDER BY rowid");
}

void DBController::addBorderCategoryWithName(std::string_view name) {
    if (name.empty()) return;
    write("INSERT INTO Borders (name) VALUES (?)", {name}, WriteLog::Errors);
}

void DBController::removeBorderCategoryWithName(std::string_view name) {
    // Deletes all rows with that name, so one call undoes repeated additions.
    write("DELETE FROM Borders WHERE name = ?", {name}, WriteLog::Nothing);
}

// ---- Filters

std::vector<std::string> DBController::getCategoryFilter() {
    return readColumn("SELECT name FROM Filters ORDER BY rowid");
}

void DBController::addFilterCategoryWithName(std::string_view name) {
    if (name.empty()) return;
    // ?1 is bound once and used twice. The outer SELECT has no FROM, so it yields one row when the
    // count is 0 and none otherwise; a repeated name inserts nothing and still finishes as Done,
    // without a log line.
    write("INSERT INTO Filters (name) SELECT ?1 WHERE (SELECT count(*) FROM Filters WHERE name = ?1) = 0", {name},
          WriteLog::Errors);
}

void DBController::removeFilterCategoryWithName(std::string_view name) {
    write("DELETE FROM Filters WHERE name = ?", {name}, WriteLog::Nothing);
}

std::vector<DBController::Row> DBController::getAllfilter() {
    std::vector<Row> result;
    fs::path filters = foundation::Container::current().documents() / "FILTER";
    for (const std::string& pack : getCategoryFilter()) {
        auto folder = foundation::safeChildPath(filters, pack);
        if (!folder) continue;
        std::error_code ec;
        fs::path thumbs = *folder / "THUMB";
        if (!fs::is_directory(thumbs, ec)) continue;
        // Only the number of entries matters: three thumbnails give "1", "2" and "3" whatever the
        // files are called. An empty THUMB folder adds no rows.
        size_t count = listFileAtPath(thumbs).size();
        for (size_t j = 1; j <= count; ++j)
            result.push_back({{"Category", pack}, {"Filter", foundation::stringWithFormat("%d", static_cast<int>(j))}});
    }
    return result;
}

// ---- Stickers

std::vector<std::string> DBController::getCategoryStickers() {
    std::vector<std::string> names = readColumn("SELECT name FROM Stickers ORDER BY rowid");
    fs::path custom = foundation::Container::current().documents() / "CUSTOM STICKER";
    // CUSTOM goes in first and RECENT is then put before it, so packs A and B can come back as
    // RECENT, CUSTOM, A, B. A lone CUSTOM already makes the list non-empty and so allows RECENT.
    if (!listFileAtPath(custom).empty()) names.insert(names.begin(), "CUSTOM");
    if (!names.empty()) {
        auto recent = foundation::UserDefaults::standard().arrayForKey("recentStickers");
        if (recent && !recent->empty()) names.insert(names.begin(), "RECENT");
    }
    return names;
}

void DBController::addStickerCategoryWithName(std::string_view name, std::string_view color, std::string_view isGIF) {
    if (name.empty()) return;
    write("INSERT INTO Stickers (name, color, isGIF) VALUES (?, ?, ?)", {name, color, isGIF}, WriteLog::Errors);
}

void DBController::removeStickerCategoryWithName(std::string_view name) {
    write("DELETE FROM Stickers WHERE name = ?", {name}, WriteLog::Nothing);
}

std::string DBController::colorForStickerCategory(std::string_view name) {
    auto values = readColumn("SELECT color FROM Stickers WHERE name = ? ORDER BY rowid", {name});
    // The default covers an unknown name and a catalogue that cannot be read; a row whose color is
    // NULL gives "" instead.
    return values.empty() ? "1" : values.front();
}

std::string DBController::isGIFStickerCategory(std::string_view name) {
    auto values = readColumn("SELECT isGIF FROM Stickers WHERE name = ? ORDER BY rowid", {name});
    // Until the isGIF column exists the query fails to prepare, which also ends in "0".
    return values.empty() ? "0" : values.front();
}

// ---- Fonts

std::vector<std::string> DBController::getCategoryFonts() {
    // Packs X, Y, X in rows 1 to 3 group to X with minimum 1 and Y with minimum 2, so the result
    // is X, Y.
    return readColumn("SELECT fontPack FROM Fonts GROUP BY fontPack ORDER BY min(rowid)");
}

std::vector<std::string> DBController::getFontForCategory(std::string_view fontPack) {
    if (fontPack.empty()) return {};
    return readColumn("SELECT name FROM Fonts WHERE fontPack = ? ORDER BY rowid", {fontPack});
}

std::vector<DBController::Row> DBController::getCategoryFullFonts() {
    std::vector<Row> result;
    for (auto& row : readRows("SELECT fullName, fontPack, name FROM Fonts ORDER BY rowid", {}, 3))
        result.push_back({{"fullName", row[0]}, {"fontPack", row[1]}, {"name", row[2]}});
    return result;
}

void DBController::addFontCategoryWithName(std::string_view name, std::string_view fontPack,
                                           std::string_view fullName) {
    if (name.empty()) return;
    // The name alone decides: a font already listed under another pack is not added again, and its
    // row keeps the old pack and full name.
    write("INSERT INTO Fonts (name, fontPack, fullName) SELECT ?1, ?2, ?3 "
          "WHERE (SELECT count(*) FROM Fonts WHERE name = ?1) = 0",
          {name, fontPack, fullName}, WriteLog::Errors);
}

// ---- Overlay

std::vector<std::string> DBController::getCategoryOverlay() {
    return readColumn("SELECT name FROM Overlay ORDER BY rowid");
}

void DBController::addOverlayCategoryWithName(std::string_view name) {
    if (name.empty()) return;
    write("INSERT INTO Overlay (name) VALUES (?)", {name}, WriteLog::Errors);
}

void DBController::removeOverlayCategoryWithName(std::string_view name) {
    write("DELETE FROM Overlay WHERE name = ?", {name}, WriteLog::Nothing);
}

// ---- Layouts

std::vector<std::vector<std::string>> DBController::selectAllDecks(std::string_view count) {
    return layouts("SELECT iPhoneFrame FROM RirudAduroveFrame WHERE TypeID = ? ORDER BY rowid", count);
}

std::vector<std::vector<std::string>> DBController::selectAllDecksPrem(std::string_view count) {
    return layouts("SELECT iPhoneFrame FROM PremiumFrame WHERE TypeID = ? ORDER BY rowid", count);
}

void DBController::insertPremiumdeciphoneFrame(std::string_view iPhoneFrame, std::string_view iPadFrame,
                                               std::string_view typeID) {
    if (iPhoneFrame.empty() && iPadFrame.empty() && typeID.empty()) return;
    write("INSERT INTO PremiumFrame (iPhoneFrame, iPadFrame, TypeID) VALUES (?, ?, ?)",
          {iPhoneFrame, iPadFrame, typeID}, WriteLog::Errors);
}

// ---- Patches and migrations

void DBController::deleteDOODLEFromStickerAndBorder() {
    write("DELETE FROM Borders WHERE name = ?", {"DOODLE"}, WriteLog::Nothing);
    write("DELETE FROM Stickers WHERE name = ?", {"DOODLE"}, WriteLog::Nothing);
}

void DBController::renameStickerFrom(std::string_view oldName, std::string_view newName) {
    // The new name is bound first because SET comes before WHERE. Duplicates of the old name all
    // change, and finding no match is not an error.
    write("UPDATE Stickers SET name = ? WHERE name = ?", {newName, oldName}, WriteLog::Errors);
}

void DBController::createOverlayTable() {
    // IF NOT EXISTS lets this run again without effect; until the table exists, overlay reads
    // return an empty list and additions only log an error.
    write("CREATE TABLE IF NOT EXISTS Overlay (id INTEGER PRIMARY KEY, name VARCHAR)", {}, WriteLog::Nothing);
}

// Runs at every start: the column is added only while the table lacks it,
// so later starts leave the table alone instead of failing the statement.
void DBController::addGifFieldInStickerTable() {
    if (!readColumn("SELECT name FROM pragma_table_info('Stickers') WHERE name = 'isGIF'").empty()) return;
    // Existing rows read the default '0' in the new column, the same answer isGIFStickerCategory
    // gives for an unknown pack.
    write("ALTER TABLE Stickers ADD COLUMN isGIF VARCHAR DEFAULT '0'", {}, WriteLog::Errors);
}

std::vector<std::string> DBController::listFileAtPath(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // increment(ec) moves to the end on an error, so ec must be tested after the loop to tell a
    // failure from a finished listing; names read so far are then dropped.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name != ".DS_Store" && name != "__MACOSX") names.push_back(std::move(name));
    }
    if (ec) return {};
    // Directory order is unspecified, so the names are sorted, as text and not by number: "10.png"
    // comes before "2.png".
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace velta
