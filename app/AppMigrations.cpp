/*
 * Brings an earlier installation's settings, files and catalogue rows up to date through an
 * ordered list of steps, each guarded by a flag in the user defaults. The steps pair the flags of
 * LaunchSettings with functions by position, and runPending walks that list. A step returns
 * nothing, so its flag is set once it returns, whatever it managed; problems are at most logged.
 * Only the legacy draft import can roll back: it moves files, stores the list, and puts the files
 * back when storing fails.
 */
#include "app/AppMigrations.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "app/LaunchSettings.h"
#include "model/ArchivedRecords.h"
#include "model/DBController.h"
#include "model/Draft.h"
#include "model/DraftArchive.h"
#include "model/ImageEditor.h"
#include "model/StoragePaths.h"
#include "model/VideoEditor.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

namespace velta {

namespace fs = std::filesystem;

namespace {

fs::path documents() { return foundation::Container::current().documents(); }

foundation::UserDefaults& defaults() { return foundation::UserDefaults::standard(); }

// The error-code overload keeps a failed removal from throwing, and a path that does not exist is
// no error, so callers need no check first.
void removeQuietly(const fs::path& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
}

// Moves each entry directly in Documents whose name is in `names` into
// Documents/<kind>/.
void moveOldPacks(const std::string& kind, const std::vector<std::string>& names) {
    // The listing is complete before the first move, so moving entries cannot disturb the loop.
    auto entries = DBController::listFileAtPath(documents());
    for (const auto& entry : entries) {
        if (std::find(names.begin(), names.end(), entry) == names.end()) continue;
        std::error_code ec;
        // A rename does not create the parent, so Documents/<kind> must exist already. When the
        // move fails the entry stays where it was and the loop goes on.
        fs::rename(documents() / entry, documents() / kind / entry, ec);
    }
}

// A new draft folder named after the time now ("%f" seconds since 1970),
// drawn again while that name is taken.
std::optional<std::pair<std::string, fs::path>> newDraftFolder() {
    auto seconds = foundation::Date::now().unixTime();
    // One microsecond is the last digit "%f" prints, so 1700000000.123456 is followed by about
    // 1700000000.123457. The limit of 1000 attempts keeps the loop finite; after that the caller
    // gets nothing.
    for (int attempt = 0; attempt < 1000; ++attempt, seconds += 0.000001) {
        char name[64];
        std::snprintf(name, sizeof name, "%f", seconds);
        auto folder = StoragePaths::draftFolder(name);
        std::error_code ec;
        if (!folder || fs::exists(*folder, ec)) continue;
        fs::create_directory(*folder, ec);
        return std::make_pair(std::string(name), *folder);
    }
    return std::nullopt;
}

// Reads an object archived in the user defaults. Both an absent or empty value and an unreadable
// one give nullptr, but only the unreadable one is logged, so a user without a legacy draft leaves
// no trace in the log.
template <typename T>
std::shared_ptr<T> legacyState(const char* key) {
    auto data = defaults().dataForKey(key);
    if (!data || data->empty()) return nullptr;
    // Registration comes before the unarchiving below, which has to find the classes the archive
    // names.
    ArchivedRecords::registerClasses();
    std::string error;
    auto state = foundation::KeyedUnarchiver::unarchivedObjectOfClass<T>(
        std::string_view(reinterpret_cast<const char*>(data->data()), data->size()), &error);
    if (!state) foundation::logf("The legacy draft under %s cannot be read: %s", key, error.c_str());
    return state;
}

// Moves the named legacy files of Documents/DRAFT into a new draft folder
// (source name -> name in the folder). The moves, so they can be undone.
using FileMoves = std::vector<std::pair<fs::path, fs::path>>;
// A file that cannot be moved, for instance because the legacy draft never had it, is skipped.
// Only moves that succeeded are returned, so undoing them touches nothing else.
FileMoves moveLegacyFiles(const fs::path& folder, const std::vector<std::pair<std::string, std::string>>& names) {
    FileMoves moves;
    auto draftFolder = documents() / "DRAFT";
    for (const auto& [from, to] : names) {
        std::error_code ec;
        fs::rename(draftFolder / from, folder / to, ec);
        if (!ec) moves.emplace_back(draftFolder / from, folder / to);
    }
    return moves;
}

// Puts moved files back and removes the draft folder made for them.
void undoMoves(const FileMoves& moves, const fs::path& folder) {
    // The files must leave before the folder is removed, because the removal is recursive and
    // would take them with it.
    for (const auto& [from, to] : moves) {
        std::error_code ec;
        fs::rename(to, from, ec);
    }
    removeQuietly(folder);
}

// The name must be that of the draft's folder, as it is what ties the stored record to its files.
// The thumbnail is recorded by name only, so the file in the folder has to be called
// Draft::kThumbName.
std::shared_ptr<Draft> newDraft(const std::string& name, uint64_t type) {
    auto draft = std::make_shared<Draft>();
    draft->draftDate = foundation::Date::now();
    draft->draftName = name;
    draft->draftThumbPath = Draft::kThumbName;
    draft->draftType = type;
    return draft;
}

}  // namespace

// Built once, on the first call. Flags and functions are matched by index alone, so an insertion
// or a swap on one side must be made on the other too, or a step runs under the wrong flag.
const std::vector<AppMigrations::Step>& AppMigrations::steps() {
    static const std::vector<Step> list = [] {
        const auto& flags = LaunchSettings::migrationFlags();
        // There must be at least as many functions as flags, as the loop below indexes by the
        // flags' count. The fourth entry is empty: its flag is set with no work done, and it must
        // stay to keep the later pairs aligned.
        std::vector<std::function<void()>> runs = {
            migrate3_0,      migrate3_0_2,      migrate3_0_4,      [] {},           migrate3_0_15,
            migrate3_0_17,   migrate3_1_02,     resetShareCount,   resetShareCount, migrate3_2_03,
            removeLegacyMenus, removeLegacyMenus, migrate3_3_02,
        };
        std::vector<Step> steps;
        for (size_t i = 0; i < flags.size(); ++i) steps.push_back({flags[i], runs[i]});
        return steps;
    }();
    return list;
}

bool AppMigrations::anyPending() {
    for (const auto& step : steps())
        if (!defaults().boolForKey(step.flag)) return true;
    return false;
}

// The flag is set after its step, so a step cut short by the end of the process runs again at the
// next chance; steps should therefore bear being repeated. Order matters too, since later steps
// work on folders that earlier ones filled.
void AppMigrations::runPending() {
    for (const auto& step : steps()) {
        if (defaults().boolForKey(step.flag)) continue;
        step.run();
        defaults().setBool(step.flag, true);
        // Tied to the flag rather than to a step function, so the key is dropped once, on the pass
        // that sets this flag.
        if (step.flag == "IsAppUpToDateForVersion_3_0_2") defaults().removeObjectForKey("recentStickers");
    }
    defaults().synchronize();
}

// The check looks at the entry itself and does not follow links, so a link whose target is gone
// still counts as present and is renamed.
void AppMigrations::renameFileWithNameAtPath(const fs::path& source, const fs::path& destination) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(source, ec))) {
        foundation::logf("File %s doesn't exists", source.c_str());
        return;
    }
    fs::rename(source, destination, ec);
    if (ec) foundation::logf("There is an Error: %s", ec.message().c_str());
}

void AppMigrations::migrate3_0() {
    // The argument alone tells a switch, a whole number and a fraction apart, hence the explicit
    // int64_t and the float suffix.
    LaunchSettings::registerIfAbsent("AutoSave", true);
    LaunchSettings::registerIfAbsent("VideoTransitionEffect", false);
    LaunchSettings::registerIfAbsent("Layout", int64_t{0});
    LaunchSettings::registerIfAbsent("OutputVideoResolution", int64_t{720});
    LaunchSettings::registerIfAbsent("ImageQuality", int64_t{2});
    LaunchSettings::registerIfAbsent("IsFrontCameraMode", true);
    LaunchSettings::registerIfAbsent("SelfieCameraFilterIntensity", 0.75f);
    LaunchSettings::registerIfAbsent("InstructionLayout", false);
    LaunchSettings::registerIfAbsent("InstructionSelfieCam", false);

    // The match is on ".zip" anywhere in the name, so "PACK.zip.part" goes as well, and a folder
    // with such a name goes with its contents.
    for (const auto& entry : DBController::listFileAtPath(documents()))
        if (entry.find(".zip") != std::string::npos) removeQuietly(documents() / entry);

    // This precedes the moves because DOODLE is in the sticker and the border list; left in place,
    // the folder would be filed under STICKER.
    removeQuietly(documents() / "DOODLE");
    DBController::deleteDOODLEFromStickerAndBorder();

    moveOldPacks("STICKER", {"XOXO", "TAG", "EMOJI", "FACES", "HAIRBAND", "SUMMER", "DOODLE", "SUNGLASS",
                             "BIRTHDAY", "ZOMBIE", "8 BIT", "PINK PARTY", "MOTHERS DAY", "ARROW", "AUTUMN",
                             "XMAS SPECIAL", "XMAS DECO", "XMAS WISH", "XMAS TYPO", "I LOVE DAD"});
    moveOldPacks("FILTER", {"BRIGHT", "WARMTH", "BW", "COOLER", "RETRO", "COLOR", "DUOTONE"});
    moveOldPacks("BORDER", {"BASIC", "PATTERN", "GRADIENT", "DOODLE", "STRIPES", "FOOD", "DOTS", "STAR", "XMAS 1",
                            "XMAS 2"});
}

void AppMigrations::migrate3_0_2() {
    auto stickers = documents() / "STICKER";
    // Only an installation that had the pack has its folder to rename; a
    // fresh one has nothing to move and nothing to report.
    std::error_code ec;
    if (fs::exists(fs::symlink_status(stickers / "MOTHERS DAY", ec)))
        renameFileWithNameAtPath(stickers / "MOTHERS DAY", stickers / "I LOVE MOM");
    // The catalogue is renamed whether or not a folder was found, unlike in the loop below, where
    // a missing cover skips both.
    DBController::renameStickerFrom("MOTHERS DAY", "I LOVE MOM");

    const std::vector<std::pair<std::string, std::string>> renames = {
        {"SUMMER", "SUMMER 2017"}, {"BIRTHDAY", "BIRTHDAY 2017"}, {"SUNGLASS", "SUMMER SUNGLASS"}, {"FACES", "PETS FUN"}};
    for (const auto& [oldName, newName] : renames) {
        // The cover picture marks an installed pack and carries the pack's name, so file and
        // folder both change: SUMMER/SUMMER.png becomes SUMMER/SUMMER 2017.png, then SUMMER
        // 2017/SUMMER 2017.png. The cover goes first because its path uses the old folder name.
        auto cover = oldName + ".png";
        auto entries = DBController::listFileAtPath(stickers / oldName);
        if (std::find(entries.begin(), entries.end(), cover) == entries.end()) continue;
        renameFileWithNameAtPath(stickers / oldName / cover, stickers / oldName / (newName + ".png"));
        renameFileWithNameAtPath(stickers / oldName, stickers / newName);
        DBController::renameStickerFrom(oldName, newName);
    }
}

void AppMigrations::migrate3_0_4() {
    LaunchSettings::registerIfAbsent("ReminderToUseApp", true);
    LaunchSettings::registerIfAbsent("nsudInstructionLayout2", false);
    LaunchSettings::registerIfAbsent("InstructionHome", false);
}

// Each type equals the number of groups between the bars in its frame string: the first has four
// groups and type "4", the last eight and type "8". Keep the two in step when adding a frame.
const std::vector<std::pair<std::string, std::string>>& AppMigrations::premiumFrames() {
    static const std::vector<std::pair<std::string, std::string>> frames = {
        {"53_13_100_140|167_53_140_100|13_167_140_100|167_167_100_140", "4"},
        {"7_7_150_150|164_7_150_150|7_164_150_150|164_164_150_150|80_80_160_160", "5"},
        {"7_74_100_183|114_40_92_166|213_7_80_100|213_114_100_91|114_213_199_100", "5"},
        {"7_7_100_199|115_7_198_100|114_114_92_92|213_114_100_199|7_213_199_100", "5"},
        {"7_7_50_199|115_7_198_50|114_114_92_92|263_114_50_199|7_263_199_50", "5"},
        {"7_7_100_199|115_7_198_100|213_114_100_199|7_213_199_100|114_114_92_92", "5"},
        {"263_114_50_199|7_263_199_50|115_7_198_50|64_64_192_192|7_7_50_199", "5"},
        {"7_7_64_178|78_39_50_146|135_7_178_64|135_78_107_50|135_135_50_50|78_192_107_50|7_249_178_64|"
         "192_135_50_146|249_135_64_178",
         "9"},
        {"78_46_50_50|135_78_50_50|192_100_50_50|248_135_50_50|21_128_50_50|78_160_50_50|135_192_50_50|"
         "192_224_50_50",
         "8"},
    };
    return frames;
}

void AppMigrations::migrate3_0_15() {
    for (const auto& [frame, type] : premiumFrames()) DBController::insertPremiumdeciphoneFrame(frame, frame, type);
}

void AppMigrations::migrate3_0_17() {
    // The stored template list is dropped and synchronised before any file goes, so it does not
    // outlast the files if the work is interrupted.
    defaults().removeObjectForKey("GetTemplateJson");
    defaults().synchronize();
    auto templates = documents() / "TEMPLATE";
    for (const auto& entry : DBController::listFileAtPath(templates)) {
        std::error_code ec;
        // Plain files directly in TEMPLATE are kept, and so are links, which are not followed. Of
        // each real folder only the contents are removed; the folder itself stays.
        if (!fs::is_directory(fs::symlink_status(templates / entry, ec))) continue;
        for (const auto& inner : DBController::listFileAtPath(templates / entry)) removeQuietly(templates / entry / inner);
    }
    defaults().setInteger("ShareCount", 1);
}

// The setting reads true after this step whatever it was before, a stored false included.
void AppMigrations::migrate3_1_02() {
    if (!defaults().boolForKey("saveImageToGalleryStatus")) defaults().setBool("saveImageToGalleryStatus", true);
}

void AppMigrations::resetShareCount() { defaults().setInteger("ShareCount", 1); }

// Turns the single legacy picture and video drafts into entries of the draft list, each with a
// folder of its own. The legacy keys stay in the defaults after a successful import as well; the
// step's flag is what keeps them from being imported again.
void AppMigrations::migrate3_2_03() {
    auto image = legacyState<ImageEditor>("DraftedImage");
    auto video = legacyState<VideoEditor>("DraftedVideo");
    if (!image && !video) return;
    // The list is read before any file moves: files moved into folders that
    // no stored draft names would be lost to the user. The legacy keys and
    // files stay where they are when the list cannot be read or stored.
    std::string error;
    auto drafts = DraftArchive::loadDrafts(&error);
    if (!drafts) {
        foundation::logf("The draft list cannot be read; the legacy drafts are not imported: %s", error.c_str());
        return;
    }
    // Every new folder is remembered with its moves, so that a failed store can be undone for both
    // drafts together.
    std::vector<std::pair<fs::path, FileMoves>> moved;
    if (image) {
        if (auto folder = newDraftFolder()) {
            moved.emplace_back(folder->second,
                               moveLegacyFiles(folder->second, {{"DraftThumb.png", "DraftThumb.png"},
                                                                {"mainImage.jpg", "mainImage.jpg"},
                                                                {"subImage.jpg", "subImage.jpg"},
                                                                {"backgroundImage.jpg", "backgroundImage.jpg"}}));
            auto draft = newDraft(folder->first, Draft::kTypeImage);
            draft->draftImage = image;
            drafts->push_back(draft);
        }
    }
    if (video) {
        // These values replace whatever adjustments the legacy video carried. They are set on the
        // object in memory and reach the disk only through storeDrafts below.
        video->valueSaturation = 1;
        video->valueExposure = 0;
        video->valueSepia = 0;
        video->valueWarmth = 5000;
        video->valueTint = 0;
        video->valueContrast = 1;
        video->valueBrightness = 0;
        video->valueSharpen = 0;
        video->valueHighlights = 1;
        video->valueShadow = 0;
        if (auto folder = newDraftFolder()) {
            // The video's thumbnail had a name of its own and is renamed on the way, since
            // newDraft records Draft::kThumbName.
            moved.emplace_back(folder->second,
                               moveLegacyFiles(folder->second, {{"DraftVideoThumb.png", Draft::kThumbName}}));
            auto draft = newDraft(folder->first, Draft::kTypeVideo);
            draft->draftVideo = video;
            drafts->push_back(draft);
        }
    }
    // The whole list is written, earlier drafts and new ones together. On failure the list in
    // memory is simply dropped, and the files return to Documents/DRAFT.
    if (!DraftArchive::storeDrafts(*drafts, &error)) {
        foundation::logf("The draft list cannot be stored; the legacy drafts stay as they were: %s", error.c_str());
        for (const auto& [folder, moves] : moved) undoMoves(moves, folder);
        return;
    }
    defaults().synchronize();
}

// Shared by two steps. An installation that has both flags set will not come here again, so a key
// added to this list later would stay in its defaults.
void AppMigrations::removeLegacyMenus() {
    for (const char* key : {"MenuPhotoEditor", "MenuVideoEditor", "MenuFreeCollageEditor", "MenuTemplateVideoEditor",
                            "MenuLayout"})
        defaults().removeObjectForKey(key);
}

void AppMigrations::migrate3_3_02() { DBController::addGifFieldInStickerTable(); }

}  // namespace velta
