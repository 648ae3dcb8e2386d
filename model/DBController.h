#pragma once
// The catalogue database, Documents/"RirudAdurove.sqlite": which content
// packs are installed (Borders, Filters, Stickers, Fonts, Overlay) and the
// collage layouts (RirudAduroveFrame, PremiumFrame).
//
// Class operations only. Every call opens the file, prepares one statement
// with its arguments bound as parameters (names are never spliced into the
// SQL), steps it, finalises it and closes the file, so calls are safe from
// any thread; SQLite's file locking serialises them. Lists come back in
// insertion order. A missing file, a failed open or a failed prepare gives
// the empty answer; the file is never created by a call (only copied from
// the bundle by initWithDatabase), so a failed copy is tried again at the
// next start instead of leaving an empty file behind.
//
// A catalogue that cannot serve (not a database, damaged, or lacking a
// table or column the queries read) is moved aside at start-up as
// "RirudAdurove-damaged-<time>.sqlite" and a fresh copy of the bundle's
// takes its place; the caller then records again the packs installed on
// disk.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace velta {

class DBController {
public:
    using Row = std::map<std::string, std::string>;

    static constexpr const char* kFileName = "RirudAdurove.sqlite";
    // Documents/RirudAdurove.sqlite of the current container.
    static std::filesystem::path databasePath();

    enum class Setup {
        Kept,      // the catalogue in Documents serves
        Copied,    // there was none (or an empty file): the bundle's was copied
        Replaced,  // a damaged one was kept aside and the bundle's copied
        Failed,    // no usable catalogue (logged)
    };
    // Copies the bundle's database into Documents when it is not there, is
    // an empty file, or cannot serve (kept aside first, see above).
    static Setup initWithDatabase();

    // ---- Background (pattern) packs; duplicates are kept.
    static std::vector<std::string> getCategoryBorders();
    static void addBorderCategoryWithName(std::string_view name);
    static void removeBorderCategoryWithName(std::string_view name);

    // ---- Colour-filter packs; a name is inserted once.
    static std::vector<std::string> getCategoryFilter();
    static void addFilterCategoryWithName(std::string_view name);
    static void removeFilterCategoryWithName(std::string_view name);
    // {"Category": pack, "Filter": "1".."n"} for each thumbnail of every pack
    // that has a Documents/FILTER/<pack>/THUMB folder.
    static std::vector<Row> getAllfilter();

    // ---- Sticker packs; duplicates are kept. The list starts with "RECENT"
    // (recent stickers stored and the list not empty) and "CUSTOM" (a custom
    // sticker saved) before the installed packs.
    static std::vector<std::string> getCategoryStickers();
    static void addStickerCategoryWithName(std::string_view name, std::string_view color, std::string_view isGIF);
    static void removeStickerCategoryWithName(std::string_view name);
    // The first row's flag; "1" (full colour) when there is none.
    static std::string colorForStickerCategory(std::string_view name);
    // The first row's flag; "0" when there is none.
    static std::string isGIFStickerCategory(std::string_view name);

    // ---- Fonts by PostScript name; a name is inserted once.
    // The distinct packs, in the order of each pack's first row.
    static std::vector<std::string> getCategoryFonts();
    static std::vector<std::string> getFontForCategory(std::string_view fontPack);
    // {"fullName", "fontPack", "name"} of every row.
    static std::vector<Row> getCategoryFullFonts();
    static void addFontCategoryWithName(std::string_view name, std::string_view fontPack, std::string_view fullName);

    // ---- Overlay packs; duplicates are kept.
    static std::vector<std::string> getCategoryOverlay();
    static void addOverlayCategoryWithName(std::string_view name);
    static void removeOverlayCategoryWithName(std::string_view name);

    // ---- Collage layouts for a cell count given as decimal text ("4"):
    // each layout as its list of cell strings.
    static std::vector<std::vector<std::string>> selectAllDecks(std::string_view count);
    static std::vector<std::vector<std::string>> selectAllDecksPrem(std::string_view count);
    static void insertPremiumdeciphoneFrame(std::string_view iPhoneFrame, std::string_view iPadFrame,
                                           std::string_view typeID);

    // ---- Schema patches and migrations.
    static void deleteDOODLEFromStickerAndBorder();
    static void renameStickerFrom(std::string_view oldName, std::string_view newName);
    static void createOverlayTable();
    // Adds the column only while Stickers lacks it: repeating it is silent.
    static void addGifFieldInStickerTable();

    // The folder's entry names without ".DS_Store" and "__MACOSX", sorted;
    // empty when the folder cannot be read.
    static std::vector<std::string> listFileAtPath(const std::filesystem::path& folder);
};

}  // namespace velta
