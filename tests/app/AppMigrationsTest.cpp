/*
 * Checks the one-time start-up migrations by giving them the files, database rows and defaults of
 * an earlier installation and looking at what is left afterwards. Most tests seed the old state,
 * call onlyPending so that a single flag is unset, run AppMigrations::runPending and then inspect
 * disk, database and defaults. The first test leaves the flags as registered, so the whole chain
 * runs. The flags in the defaults decide what happens: a step whose flag is already true is
 * skipped, so seeding and flags must both be in place before runPending.
 */
#include "app/AppMigrations.h"

#include <algorithm>
#include <cstdio>

#include "app/LaunchSettings.h"
#include "model/Draft.h"
#include "model/DraftArchive.h"
#include "model/ImageEditor.h"
#include "model/VideoEditor.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/KeyedArchiver.h"
#include "tests/app/ShellTest.h"

namespace velta::shelltest {
namespace {

using foundation::PropertyList;

// Brings the app to the point a start has reached just before migrating: database present and
// patched, pack folders made, flags registered. The helpers then shape the defaults for one step
// at a time.
class AppMigrationsTest : public ShellTest {
protected:
    // A failed assertion here also keeps the test body from running, so a missing database shows
    // up as such and not as a puzzling migration failure.
    void SetUp() override {
        ShellTest::SetUp();
        DBController::initWithDatabase();
        ASSERT_TRUE(fs::is_regular_file(DBController::databasePath()));
        DBController::addGifFieldInStickerTable();  // the start-up's schema patch
        // Moves need a destination folder. create_directories accepts one that already exists, so
        // TEMPLATE and its child can both be listed.
        for (const char* folder : {"STICKER", "FILTER", "BORDER", "TEMPLATE", "TEMPLATE/TEMPLATE_FONT"})
            fs::create_directories(documents() / folder);
        LaunchSettings::appManagement();  // registers the flags NO, as every start does
    }
    // Marks every migration done but the named ones.
    void onlyPending(std::initializer_list<const char*> flags) {
        // The order matters: everything is set to done first and the named flags are then
        // reopened. The other way round, the named ones would be closed again. A misspelt name is
        // stored without complaint and leaves no step pending.
        for (const auto& flag : LaunchSettings::migrationFlags()) defaults().setBool(flag, true);
        for (const char* flag : flags) defaults().setBool(flag, false);
    }
    // Stores an object the way the drafts migration finds it, as keyed archive bytes under a
    // defaults key. A failed assertion returns from this helper only; the calling test goes on,
    // with the key unset.
    template <typename T>
    void storeLegacy(const char* key, const std::shared_ptr<T>& state) {
        auto bytes = foundation::KeyedArchiver::archivedData(foundation::ArchiveValue(state));
        ASSERT_TRUE(bytes);
        defaults().setData(key, PropertyList::Bytes(bytes->begin(), bytes->end()));
    }
    // Adds up the four lists, so a row inserted twice raises the total. That makes it a check for
    // repeated inserts as well as for missing ones.
    static size_t premiumFrameCount() {
        size_t count = 0;
        for (const char* cells : {"4", "5", "8", "9"}) count += DBController::selectAllDecksPrem(cells).size();
        return count;
    }
};

// The flags stand at NO from the set-up and no legacy data is seeded, so this covers the chain on
// an empty installation, then a repeat of it.
TEST_F(AppMigrationsTest, FreshInstallationRunsEveryStepOnce) {
    ASSERT_TRUE(AppMigrations::anyPending());
    // Capturing has to begin before the run. The reference lets the loop below see lines added
    // after this point.
    auto& log = captureLog();
    AppMigrations::runPending();
    // Nothing of an earlier installation is there to move or rename, and
    // nothing is reported missing.
    for (const auto& line : log) EXPECT_EQ(line.find("doesn't exists"), std::string::npos) << line;
    EXPECT_FALSE(AppMigrations::anyPending());
    for (const auto& flag : LaunchSettings::migrationFlags()) EXPECT_TRUE(defaults().boolForKey(flag)) << flag;
    EXPECT_EQ(defaults().integerForKey("ShareCount"), 1);
    // Of the nine frames six belong to "5", which leaves three for "4", "8" and "9" together.
    EXPECT_EQ(premiumFrameCount(), 9u);
    EXPECT_EQ(DBController::selectAllDecksPrem("5").size(), 6u);
    // Without legacy drafts the draft step must not leave even an empty list behind.
    EXPECT_FALSE(defaults().hasStoredValueForKey("Draft"));
    struct Registered {
        const char* key;
        PropertyList value;
    };
    const Registered registered[] = {
        {"AutoSave", true},          {"VideoTransitionEffect", false}, {"Layout", int64_t{0}},
        {"OutputVideoResolution", int64_t{720}}, {"ImageQuality", int64_t{2}}, {"IsFrontCameraMode", true},
        {"InstructionLayout", false}, {"InstructionSelfieCam", false},  {"ReminderToUseApp", true},
        {"nsudInstructionLayout2", false}, {"InstructionHome", false}, {"saveImageToGalleryStatus", true},
    };
    for (const auto& r : registered) EXPECT_EQ(defaults().objectForKey(r.key), r.value) << r.key;
    // Compared with float tolerance, unlike the exact comparison of the table above.
    EXPECT_FLOAT_EQ(defaults().floatForKey("SelfieCameraFilterIntensity"), 0.75f);

    // A second pass changes nothing.
    auto before = defaults().dictionaryRepresentation();
    // Comparing the whole dictionary catches a changed, added or removed key without naming it;
    // ShareCount, for one, must stay at 1. The frames are counted separately because they live in
    // the database.
    AppMigrations::runPending();
    EXPECT_EQ(defaults().dictionaryRepresentation(), before);
    EXPECT_EQ(premiumFrameCount(), 9u);
}

// Three known packs each go to a different folder, while a name the step does not know stays where
// it is.
TEST_F(AppMigrationsTest, OldPacksMoveIntoTheirFoldersAndLooseZipsGo) {
    for (const char* name : {"XOXO", "RETRO", "PATTERN", "UNKNOWN PACK"}) touch(documents() / name / "1.png");
    touch(documents() / "XOXO.zip");
    // This name does not end in .zip and must go all the same, so the clean-up cannot go by the
    // final extension alone.
    touch(documents() / "old.zip.part");
    // DOODLE is dropped, not moved: its folder and its sticker category both disappear.
    touch(documents() / "DOODLE" / "1.png");
    DBController::addStickerCategoryWithName("DOODLE", "1", "0");
    DBController::addBorderCategoryWithName("DOODLE");
    onlyPending({"IsAppUpToDateForVersion_3_0"});
    AppMigrations::runPending();
    EXPECT_TRUE(fs::exists(documents() / "STICKER" / "XOXO" / "1.png"));
    EXPECT_TRUE(fs::exists(documents() / "FILTER" / "RETRO" / "1.png"));
    EXPECT_TRUE(fs::exists(documents() / "BORDER" / "PATTERN" / "1.png"));
    EXPECT_TRUE(fs::exists(documents() / "UNKNOWN PACK" / "1.png"));
    EXPECT_FALSE(fs::exists(documents() / "XOXO.zip"));
    EXPECT_FALSE(fs::exists(documents() / "old.zip.part"));
    EXPECT_FALSE(fs::exists(documents() / "DOODLE"));
    // Clearing out loose files must spare the database.
    EXPECT_TRUE(fs::exists(DBController::databasePath()));
    auto stickers = DBController::getCategoryStickers();
    EXPECT_EQ(std::count(stickers.begin(), stickers.end(), "DOODLE"), 0);
}

// A pack is renamed only if its folder holds a picture of the same name, such as FACES/FACES.png.
// Folder and category row must change together, or the row would name a folder that is gone.
TEST_F(AppMigrationsTest, StickerPacksAreRenamedOnlyWithTheirCover) {
    auto stickers = documents() / "STICKER";
    touch(stickers / "SUMMER" / "1.png");  // no SUMMER.png: keeps its name
    touch(stickers / "FACES" / "FACES.png");
    touch(stickers / "MOTHERS DAY" / "MOTHERS DAY.png");
    for (const char* name : {"SUMMER", "FACES", "MOTHERS DAY"}) DBController::addStickerCategoryWithName(name, "1", "0");
    // Recent entries begin with a pack's folder name, so a rename can leave them pointing nowhere.
    // The step drops the whole list, even here where SUMMER keeps its name.
    defaults().setObject("recentStickers", PropertyList::Array{"SUMMER/1.png"});
    onlyPending({"IsAppUpToDateForVersion_3_0_2"});
    AppMigrations::runPending();

    EXPECT_TRUE(fs::exists(stickers / "SUMMER" / "1.png"));
    EXPECT_FALSE(fs::exists(stickers / "SUMMER 2017"));
    EXPECT_TRUE(fs::exists(stickers / "PETS FUN" / "PETS FUN.png"));
    EXPECT_FALSE(fs::exists(stickers / "FACES"));
    // Here only the folder is renamed and the cover keeps its old file name, whereas FACES.png
    // became PETS FUN.png with its folder.
    EXPECT_TRUE(fs::exists(stickers / "I LOVE MOM" / "MOTHERS DAY.png"));
    auto rows = DBController::getCategoryStickers();
    for (const char* name : {"SUMMER", "PETS FUN", "I LOVE MOM"})
        EXPECT_NE(std::find(rows.begin(), rows.end(), name), rows.end()) << name;
    for (const char* name : {"FACES", "MOTHERS DAY", "SUMMER 2017"})
        EXPECT_EQ(std::find(rows.begin(), rows.end(), name), rows.end()) << name;
    EXPECT_FALSE(defaults().hasStoredValueForKey("recentStickers"));
}

TEST_F(AppMigrationsTest, LegacyDraftsJoinTheDraftList) {
    // Each file contains its own name, so after a move or rename its contents still tell which
    // file it was.
    auto draftFolder = documents() / "DRAFT";
    for (const char* file : {"DraftThumb.png", "mainImage.jpg", "subImage.jpg", "backgroundImage.jpg",
                             "DraftVideoThumb.png"})
        touch(draftFolder / file, file);
    auto image = std::make_shared<ImageEditor>();
    storeLegacy("DraftedImage", image);
    auto video = std::make_shared<VideoEditor>();
    // Three adjustments away from the values the step resets them to: 0.3 becomes 1, 7000 becomes
    // 5000 and 2 becomes 1. The blur must come through unchanged.
    video->valueSaturation = 0.3;
    video->valueWarmth = 7000;
    video->valueContrast = 2;
    video->valueSelectiveBlur = 0.4;
    storeLegacy("DraftedVideo", video);
    onlyPending({"IsAppUpToDateForVersion_3_2_03"});
    AppMigrations::runPending();

    auto drafts = DraftArchive::loadDrafts();
    ASSERT_TRUE(drafts);
    ASSERT_EQ(drafts->size(), 2u);
    // The photo draft comes first in the list and the video draft second.
    const auto& photo = (*drafts)[0];
    EXPECT_EQ(photo->draftType, Draft::kTypeImage);
    ASSERT_NE(photo->draftImage, nullptr);
    EXPECT_EQ(photo->draftThumbPath, "DraftThumb.png");
    for (const char* file : {"DraftThumb.png", "mainImage.jpg", "subImage.jpg", "backgroundImage.jpg"}) {
        // The files leave the top of DRAFT for a subfolder named after the draft.
        EXPECT_EQ(foundation::readFile(draftFolder / *photo->draftName / file), file);
        EXPECT_FALSE(fs::exists(draftFolder / file));
    }
    const auto& clip = (*drafts)[1];
    EXPECT_EQ(clip->draftType, Draft::kTypeVideo);
    // Both drafts keep a DraftThumb.png, so a shared folder name would make one overwrite the
    // other.
    EXPECT_NE(clip->draftName, photo->draftName);
    ASSERT_NE(clip->draftVideo, nullptr);
    EXPECT_FLOAT_EQ(clip->draftVideo->valueSaturation, 1);
    EXPECT_FLOAT_EQ(clip->draftVideo->valueWarmth, 5000);
    EXPECT_FLOAT_EQ(clip->draftVideo->valueContrast, 1);
    EXPECT_FLOAT_EQ(clip->draftVideo->valueHighlights, 1);
    EXPECT_FLOAT_EQ(clip->draftVideo->valueSelectiveBlur, 0.4f);  // not an adjustment the reset covers
    // The video's thumbnail takes the common name DraftThumb.png on its way; the contents prove it
    // is not the photo's.
    EXPECT_EQ(foundation::readFile(draftFolder / *clip->draftName / "DraftThumb.png"), "DraftVideoThumb.png");
    // The old archive stays in the defaults after a successful migration too.
    EXPECT_TRUE(defaults().hasStoredValueForKey("DraftedImage"));
}

// An unreadable list is rebuilt once a copy of it is safe; here the copy
// cannot be made, so the list stays unreadable.
TEST_F(AppMigrationsTest, AnUnreadableDraftListLeavesTheLegacyDraftsWhereTheyAre) {
    PropertyList::Bytes garbage{'g', 'a', 'r', 'b', 'a', 'g', 'e'};
    defaults().setData("Draft", garbage);
    char keptAside[96];
    // A folder already sitting under the copy's name makes writing the copy fail. The name holds
    // the time rounded to whole seconds, so the clock must still give the same second when the
    // migration builds it.
    std::snprintf(keptAside, sizeof keptAside, "Draft-unreadable-%.0f.archive", foundation::Date::now().unixTime());
    fs::create_directories(foundation::Container::current().library() / keptAside);
    auto draftFolder = documents() / "DRAFT";
    const std::vector<std::string> files = {"DraftThumb.png", "mainImage.jpg", "subImage.jpg", "backgroundImage.jpg",
                                            "DraftVideoThumb.png"};
    for (const auto& file : files) touch(draftFolder / file, file);
    storeLegacy("DraftedImage", std::make_shared<ImageEditor>());
    storeLegacy("DraftedVideo", std::make_shared<VideoEditor>());
    onlyPending({"IsAppUpToDateForVersion_3_2_03"});
    AppMigrations::runPending();
    // The flag is set although nothing was moved, so the step does not run again at the next
    // start.
    EXPECT_FALSE(AppMigrations::anyPending()) << "the gate does not wait for it";
    // The unreadable bytes must stay exactly as they were, not be replaced by a new list.
    EXPECT_EQ(defaults().dataForKey("Draft"), garbage);
    EXPECT_TRUE(defaults().hasStoredValueForKey("DraftedImage"));
    EXPECT_TRUE(defaults().hasStoredValueForKey("DraftedVideo"));
    // Every legacy file is where it was, and no draft folder was made.
    for (const auto& file : files) EXPECT_EQ(foundation::readFile(draftFolder / file), file) << file;
    // Also rules out a run that made a draft's folder and only then gave up.
    for (const auto& entry : fs::directory_iterator(draftFolder))
        EXPECT_FALSE(entry.is_directory()) << entry.path();
}

TEST_F(AppMigrationsTest, SingleStepsTouchOnlyWhatTheyOwn) {
    // One step by its flag, with what to seed and what to expect. The cases share one set-up, so
    // what a case leaves in the defaults or on disk is still there for the next.
    struct Case {
        const char* flag;
        std::function<void()> arrange;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"IsAppUpToDateForVersion_3_1_02", [&] { defaults().setBool("saveImageToGalleryStatus", false); },
         [&] { EXPECT_TRUE(defaults().boolForKey("saveImageToGalleryStatus")); }},
        {"IsAppUpToDateForVersion_3_2_08",
         [&] {
             for (const char* key : {"MenuPhotoEditor", "MenuLayout", "ImageEditingMenuArray"}) defaults().setBool(key, true);
         },
         [&] {
             EXPECT_FALSE(defaults().hasStoredValueForKey("MenuPhotoEditor"));
             EXPECT_FALSE(defaults().hasStoredValueForKey("MenuLayout"));
             EXPECT_TRUE(defaults().hasStoredValueForKey("ImageEditingMenuArray"));
         }},
        {"IsAppUpToDateForVersion_3_0_17",
         [&] {
             defaults().setString("GetTemplateJson", "{}");
             defaults().setString("GetTemplateCategoryJson", "{}");
             // Nested two levels down, so emptying Love has to be recursive.
             touch(documents() / "TEMPLATE" / "Love" / "card1" / "a.png");
             touch(documents() / "TEMPLATE" / "TEMPLATE_FONT" / "font.ttf");
             touch(documents() / "TEMPLATE" / "loose.json");
         },
         [&] {
             EXPECT_FALSE(defaults().hasStoredValueForKey("GetTemplateJson"));
             EXPECT_TRUE(defaults().hasStoredValueForKey("GetTemplateCategoryJson"));
             // is_empty throws for a missing path, so this also shows that the folder itself was
             // kept.
             EXPECT_TRUE(fs::is_empty(documents() / "TEMPLATE" / "Love"));
             EXPECT_TRUE(fs::is_empty(documents() / "TEMPLATE" / "TEMPLATE_FONT"));
             EXPECT_TRUE(fs::exists(documents() / "TEMPLATE" / "loose.json"));
             EXPECT_EQ(defaults().integerForKey("ShareCount"), 1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        // A marker for unwanted writes: the 3_0_17 step sets it back to 1, and the other two must
        // leave the 7 alone.
        defaults().setInteger("ShareCount", 7);
        c.arrange();
        onlyPending({c.flag});
        AppMigrations::runPending();
        c.check();
        EXPECT_TRUE(defaults().boolForKey(c.flag));
        if (std::string(c.flag) != "IsAppUpToDateForVersion_3_0_17") {
            EXPECT_EQ(defaults().integerForKey("ShareCount"), 7);
        }
    }
    // Once its migration ran, the gallery setting is the user's.
    defaults().setBool("saveImageToGalleryStatus", false);
    // The last onlyPending left no flag open, so this pass has nothing to do and the false must
    // survive.
    AppMigrations::runPending();
    EXPECT_FALSE(defaults().boolForKey("saveImageToGalleryStatus"));
}

}  // namespace
}  // namespace velta::shelltest
