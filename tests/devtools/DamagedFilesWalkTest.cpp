// Damaged files in a used container, walked in the real program: a
// truncated defaults file (which holds the drafts list) and a catalogue
// database replaced by garbage. What the user made stays usable.

#include <algorithm>

#include "model/DBController.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/FileUtil.h"
#include "tests/devtools/WalkFixture.h"
#include "tests/share/ChainMovies.h"
#include "tests/support/BackendProcess.h"

namespace {

namespace fs = std::filesystem;

using DamagedFilesWalkTest = walktest::WalkFixture;

// The start-up of a container whose photo access was granted before but
// whose welcome pages were never shown: no photo-access question.
const std::string kGrantedStartUp = walktest::kStartUp.substr(walktest::kStartUp.find('\n') + 1);

// Whether a file whose name starts with `prefix` lies in `folder`.
bool holdsFileStartingWith(const fs::path& folder, const std::string& prefix) {
    // The error code form of the iterator does not throw when the folder cannot be opened; the
    // loop then has no entries and the answer is false.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().filename().string().starts_with(prefix)) return true;
    return false;
}

// The nth walk of a test runs in container(n). Three walks build up the drafts, the damage is done
// between walks, and a fourth walk has to recover from it.
TEST_F(DamagedFilesWalkTest, ThreeDraftsOutliveATruncatedDefaultsFileAndEachReopens) {
    // Three photo drafts, each saved by a run of its own on the same container.
    const std::string saveOne = "wait-for Image/ImageEditorViewController\nwait 1\n"
                                "tap \"Back\"\nwait 1\ntap \"Save Project\"\nwait 2\n";
    for (int run = 1; run <= 3; ++run) {
        // The copy comes before the walk so that this run starts with the drafts of the earlier
        // ones. Run 1 has nothing to inherit.
        if (run > 1) fs::copy(container(run - 1), container(run), fs::copy_options::recursive);
        auto saved = walk({"--grant-photo-access", "--open", "Image/ImageEditorViewController"}, saveOne);
        ASSERT_EQ(saved.status, 0) << saved.errors;
        // The count grows with the run: run 2 must show 2 drafts, the copied one and its own. A
        // draft lost or overwritten on the way stops the test here, before any damage is done.
        ASSERT_EQ(storedDrafts(run).size(), static_cast<size_t>(run)) << saved.errors;
    }

    // The defaults file cut in half.
    auto defaults = foundation::readFile(preferences(3));
    ASSERT_TRUE(defaults);
    // Cut before the copy below, so container 4 already holds the half file when the fourth walk
    // starts.
    ASSERT_TRUE(foundation::writeFileAtomically(preferences(3), defaults->substr(0, defaults->size() / 2)));
    fs::copy(container(3), container(4), fs::copy_options::recursive);

    // The earlier runs opened the editor by name and never passed the welcome pages, so this first
    // ordinary start still has to go through them.
    std::string script = kGrantedStartUp +
                         "tap \"Drafts\"\nwait-for Projects/ProjectsViewController\nwait 1\n"
                         "expect \"The drafts list was damaged and has been rebuilt from your drafts.\"\n"
                         "expect \"Draft 1\" \"Draft 2\" \"Draft 3\"\n"
                         "wait 5\n";  // the notice goes
    // Each round must end back on the drafts list, because the next round taps its draft there.
    // Leaving by "Discard" must not remove the draft either: three are still expected in the
    // stored list afterwards.
    for (const char* draft : {"Draft 1", "Draft 2", "Draft 3"}) {
        script += std::string("tap \"") + draft + "\"\nwait-for Image/ImageEditorViewController\nwait 2\n"
                  "expect-absent \"This draft cannot be opened.\"\n"
                  "tap \"Back\"\nwait 1\ntap \"Discard\"\nwait 1\n"
                  "wait-for Projects/ProjectsViewController\nwait 1\n";
    }
    auto rebuilt = walk({"--grant-photo-access"}, script);
    ASSERT_EQ(rebuilt.status, 0) << rebuilt.errors;
    EXPECT_EQ(storedDrafts(4).size(), 3u) << "the rebuilt list is stored";
    // Matched by prefix because the name goes on after the hyphen with a part this test does not
    // fix.
    EXPECT_TRUE(holdsFileStartingWith(preferences(4).parent_path(), foundation::Bundle::identifier() + ".plist.corrupt-"))
        << "the damaged defaults file is kept aside";
}

// The file names in a folder, sorted.
std::vector<std::string> namesIn(const fs::path& folder) {
    // Sorted because a directory iterator gives no particular order, and the caller compares two
    // of these lists with ==. A folder that cannot be opened gives an empty list.
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Walk 1 makes one video draft, its container is copied and damaged, and walk 2 opens and deletes
// that draft. The clip names noted after walk 1 are the yardstick for the end.
TEST_F(DamagedFilesWalkTest, AVideoDraftWhoseRecordIsDamagedKeepsItsClipAndCanBeDeleted) {
    const fs::path movie = dir_ / "home" / "Videos" / "a.mov";
    fs::create_directories(movie.parent_path());
    ASSERT_TRUE(velta::chaintest::writeClip(movie, {.width = 64, .height = 96, .seconds = 1.5}));
    auto saved = walk({"--grant-photo-access"},
                      kGrantedStartUp + "tap \"Edit Video\"\nwait 2\npick " + movie.string() +
                          "\nwait-for Video/VideoLayoutSelectionViewController\nwait 1\n"
                          "tap \"9:16 (Story)\"\nwait-for Video/VideoEditorViewController\nwait 3\n"
                          "tap \"Back\"\nwait 1\ntap \"Save Project\"\nwait 2\n"
                          "wait-for Home/HomeSelectionViewController\n");
    ASSERT_EQ(saved.status, 0) << saved.errors;
    auto drafts = storedDrafts(1);
    ASSERT_EQ(drafts.size(), 1u) << saved.errors;
    const auto clips = namesIn(container(1) / "Documents" / "VIDEOS");
    // Without this, the later comparison could pass with two empty lists.
    ASSERT_FALSE(clips.empty());

    // The draft's record and the defaults file (which holds the list) both cut short.
    fs::copy(container(1), container(2), fs::copy_options::recursive);
    // The draft's name is read from container 1 but the path points into container 2, whose copy
    // has the same layout; container 1 stays undamaged.
    const auto record = container(2) / "Documents" / "DRAFT" / drafts.front()->draftName.value_or("") /
                        velta::DraftArchive::kRecordFileName;
    ASSERT_TRUE(fs::is_regular_file(record));
    // With both files halved, neither the stored list nor the draft's own record is whole at the
    // next start. The draft must still be listed, so that the user can delete it.
    fs::resize_file(record, fs::file_size(record) / 2);
    fs::resize_file(preferences(2), fs::file_size(preferences(2)) / 2);

    auto reopened = walk({"--grant-photo-access"},
                         kGrantedStartUp +
                             "tap \"Drafts\"\nwait-for Projects/ProjectsViewController\nwait 1\n"
                             "wait 5\n"  // the notice of the rebuilt list goes
                             "tap \"Draft 1\"\nwait 1\n"
                             "expect \"Opps! Project is Damaged.\"\n"
                             "tap \"Delete\"\nwait 1\n"
                             "expect \"No Drafts\"\n");
    ASSERT_EQ(reopened.status, 0) << reopened.errors;
    // Looked at after the whole walk, so the clips must have outlasted both the start and the tap
    // on "Delete".
    EXPECT_EQ(namesIn(container(2) / "Documents" / "VIDEOS"), clips) << "the start deleted no clip";
    EXPECT_NE(reopened.errors.find("the VIDEOS folder is left as it is"), std::string::npos) << reopened.errors;
    EXPECT_TRUE(storedDrafts(2).empty()) << "the damaged draft was deleted";
    // The record's parent is the draft's own folder: deleting must clear the disk as well as the
    // list entry.
    EXPECT_FALSE(fs::exists(record.parent_path()));
}

TEST_F(DamagedFilesWalkTest, AfterTheCatalogueIsReplacedByGarbageAPackInstallsAndIsListed) {
    // An undisturbed first start creates the catalogue and gets the welcome pages out of the way
    // for the second walk.
    auto first = walk({}, walktest::kStartUp);
    ASSERT_EQ(first.status, 0) << first.errors;
    fs::copy(container(1), container(2), fs::copy_options::recursive);
    const auto catalogue = container(2) / "Documents" / velta::DBController::kFileName;
    ASSERT_TRUE(fs::is_regular_file(catalogue));
    // Unlike a truncated file, this one keeps nothing of the former content: 8192 bytes of the
    // same letter.
    ASSERT_TRUE(foundation::writeFileAtomically(catalogue, std::string(8192, 'G')));

    // Lives until the end of the test, so it is there for the whole second walk, which gets its
    // address through the "backEnd" setting.
    testsupport::BackendProcess backend;
    // Set up and welcomed before: the start goes straight home.
    const std::string script = "wait-for Home/HomeSelectionViewController\n"
                               "tap \"Store\"\nwait-for Store/StoreViewController\nwait 3\n"
                               "tap \"See All Stickers\"\nwait-for Store/StoreListViewController\nwait 3\n"
                               "tap \"Search\"\ntype \"party\"\n"
                               "tap \"GET\"\nwait 6\ntap \"OPEN\"\nwait 1\n";
    auto second = walk({}, script, foundation::Json{{"backEnd", backend.origin()}}.dump());
    ASSERT_EQ(second.status, 0) << second.errors;
    EXPECT_NE(second.errors.find("The damaged catalogue database was kept as"), std::string::npos) << second.errors;
    EXPECT_TRUE(holdsFileStartingWith(container(2) / "Documents", "RirudAdurove-damaged-"));

    // Points the test's own process at the container the program has just used; the DBController
    // queries below depend on it and so must come after.
    ASSERT_TRUE(foundation::Container::configure(container(2)));
    auto names = velta::DBController::getCategoryStickers();
    // A count of exactly 1 catches a pack that is missing as well as one listed twice.
    EXPECT_EQ(std::count(names.begin(), names.end(), "PARTY TIME"), 1) << "the new pack is listed";
    // The packs installed before the damage are listed again, once each.
    for (const char* builtIn : {"SELFIE FUN", "EMOJI", "POP ART"})
        EXPECT_EQ(std::count(names.begin(), names.end(), builtIn), 1) << builtIn;
    // Compared as a whole list, so an extra or repeated border category fails too.
    EXPECT_EQ(velta::DBController::getCategoryBorders(), std::vector<std::string>{"BASIC"});
    EXPECT_FALSE(velta::DBController::selectAllDecks("2").empty());
}

}  // namespace
