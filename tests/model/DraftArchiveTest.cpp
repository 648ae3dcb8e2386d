// The draft archive under "Draft": saving, replacing by date, deleting with
// the folder, newest-first lists, and data that cannot be read.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <utility>
#include <vector>

#include "model/DraftArchive.h"
#include "model/StoragePaths.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/ImageCodec.h"
#include "tests/support/AppTest.h"

using namespace velta;
using foundation::Date;

namespace {

// Runs a shell command and gives back what it prints to standard output. A pipe that cannot be
// opened gives empty text, and so does a command that fails before printing, because the exit
// status is dropped; the comparison in the test then fails. Callers put paths in single quotes, so
// a space does not split them.
std::string run(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

// The shortest text Python reads back as the same double.
std::string exact(double v) {
    char buf[64];
    // Seventeen significant digits bring any finite double back unchanged; 1.0 / 3 becomes
    // 0.33333333333333331.
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// Drives DraftArchive with a clock the tests move by hand. now_ decides the date of a save and the
// name of a new draft's folder, so two saves that should be two drafts need different values of
// it.
class DraftArchiveTest : public testsupport::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        foundation::UserDefaults::resetStandard();
        // The lambda reads now_ at the time of the call, so a later assignment to now_ moves the
        // clock without installing it again.
        Date::setClockForTesting([this] { return now_; });
        DraftArchive::takeRebuiltNotice();  // none left over from an earlier test
    }
    void TearDown() override {
        // The clock lambda holds this, so it has to be taken out before the fixture is destroyed.
        Date::setClockForTesting(nullptr);
        AppTest::TearDown();
    }

    // Saves a photo-editor draft whose state names `label`, writing one file.
    std::shared_ptr<Draft> savePhoto(const std::shared_ptr<Draft>& opened, const std::string& label,
                                     uint64_t type = Draft::kTypeImage) {
        // Takes a null opened for a new project, or an earlier result to save over it. The label
        // goes into both mainImage.jpg and strMemeText, so a test can see which save the files and
        // the record each come from.
        return DraftArchive::saveDraft(
            opened, type,
            [&](const std::filesystem::path& folder, Draft& draft) {
                std::ofstream(folder / "mainImage.jpg") << label;
                draft.draftImage = std::make_shared<ImageEditor>();
                draft.draftImage->strMemeText = label;
                return true;
            },
            graphics::Image::filled(2, 2, graphics::Color::whiteColor()));
    }

    DraftArchive::DraftList stored() {
        std::string error;
        auto list = DraftArchive::loadDrafts(&error);
        EXPECT_TRUE(list) << error;
        // A failed load is reported but still answers with an empty list, so the callers need not
        // handle a missing one.
        return list.value_or(DraftArchive::DraftList{});
    }

    // The draft must have a name; it is joined as it stands, without the checks that deleteDraft
    // makes.
    std::filesystem::path folderOf(const Draft& d) { return StoragePaths::draftsFolder() / *d.draftName; }

    void storeRaw(std::string_view bytes) {
        foundation::UserDefaults::standard().setData(
            "Draft", foundation::PropertyList::Bytes(bytes.begin(), bytes.end()));
    }
    // Makes the copy of unreadable data fail at this instant: a folder
    // stands at the name the copy would take.
    void blockKeepingAside() {
        char name[96];
        // The copy's name holds whole Unix seconds: the starting now_ of 720000000.25, counted
        // from 2001, gives 1698307200. The clock must not move between this call and the load, or
        // the copy would get a free name.
        std::snprintf(name, sizeof name, "Draft-unreadable-%.0f.archive", now_.unixTime());
        std::filesystem::create_directories(foundation::Container::current().library() / name);
    }
    // The bytes kept aside under "Draft-unreadable-*", in name order.
    std::vector<std::string> keptAside() {
        std::vector<std::string> kept;
        // The test for a regular file skips the folder that blockKeepingAside creates under the
        // same prefix.
        for (const auto& e : std::filesystem::directory_iterator(foundation::Container::current().library()))
            if (e.path().filename().string().starts_with("Draft-unreadable-") && e.is_regular_file())
                kept.push_back(run("cat '" + e.path().string() + "'"));
        return kept;
    }
    // Entries of the drafts folder a save or a swap left over.
    std::vector<std::string> hiddenEntries() {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(StoragePaths::draftsFolder())) {
            std::string name = e.path().filename().string();
            if (name.find(".saving-") != std::string::npos || name.find(".swap-") != std::string::npos)
                names.push_back(name);
        }
        return names;
    }

    // Starts each test at the same instant, since gtest builds a new fixture per test. The quarter
    // second makes the fraction part of names and dates visible.
    Date now_{720000000.25};
};

TEST_F(DraftArchiveTest, ANewDraftGetsItsFolderFilesAndRecord) {
    auto draft = savePhoto(nullptr, "first");
    ASSERT_TRUE(draft);
    char expected[64];
    // A folder name is the Unix time with six decimals, the form "%f" gives: 1698307200.250000 for
    // the starting clock.
    std::snprintf(expected, sizeof expected, "%f", now_.unixTime());
    EXPECT_EQ(draft->draftName, expected);
    EXPECT_EQ(draft->draftDate, now_);
    EXPECT_EQ(draft->draftThumbPath, "DraftThumb.png");
    EXPECT_FALSE(draft->draftPath);
    EXPECT_TRUE(std::filesystem::exists(folderOf(*draft) / "mainImage.jpg"));
    auto thumb = DraftArchive::thumbnailPath(*draft);
    ASSERT_TRUE(thumb);
    EXPECT_TRUE(graphics::ImageCodec::decodeFile(*thumb));

    auto list = stored();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->draftName, draft->draftName);
    EXPECT_EQ(list[0]->draftImage->strMemeText, "first");
}

TEST_F(DraftArchiveTest, DraftDateRoundTripsExactly) {
    // The values include a repeating binary fraction, a date before the reference date and
    // fractions finer than a folder name's six decimals. The equality below is exact, so the date
    // cannot have been taken from the name or rounded on the way.
    for (double t : {720000000.123456789, 1.0 / 3.0, -12345.000001, 7e8 + 0.1}) {
        now_ = Date{t};
        auto draft = savePhoto(nullptr, "x");
        ASSERT_TRUE(draft);
        foundation::UserDefaults::resetStandard();  // read back from the file, as a restarted app
        auto found = DraftArchive::findDraft(stored(), Date{t});
        ASSERT_TRUE(found) << t;
        EXPECT_EQ(found->draftDate->timeIntervalSinceReferenceDate, t);
    }
}

TEST_F(DraftArchiveTest, SavingAgainReplacesTheDraftInItsPlaceAndFolder) {
    auto a = savePhoto(nullptr, "a");
    now_ = now_.addingTimeInterval(10);
    auto b = savePhoto(nullptr, "b");
    now_ = now_.addingTimeInterval(10);
    auto c = savePhoto(nullptr, "c");
    ASSERT_TRUE(a && b && c);

    // Reopened b, saved twice without leaving the editor.
    auto reopened = DraftArchive::findDraft(stored(), *b->draftDate);
    ASSERT_TRUE(reopened);
    now_ = now_.addingTimeInterval(10);
    // An opened draft is matched with the list by its date, so the entry it was found under is the
    // one this save replaces.
    auto first = savePhoto(reopened, "b2");
    now_ = now_.addingTimeInterval(10);
    // The first save gave the draft a new date, and the record it returned carries it, so this
    // save still finds its entry.
    auto second = savePhoto(first, "b3");
    ASSERT_TRUE(first && second);

    auto list = stored();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->draftName, a->draftName);
    EXPECT_EQ(list[1]->draftName, b->draftName);  // same folder, same place
    EXPECT_EQ(list[1]->draftDate, now_);
    EXPECT_EQ(list[1]->draftImage->strMemeText, "b3");
    EXPECT_EQ(list[2]->draftName, c->draftName);
    EXPECT_EQ(run("cat '" + (folderOf(*b) / "mainImage.jpg").string() + "'"), "b3");
    // Three folders for three drafts after five saves: the two saves over b added none.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(StoragePaths::draftsFolder()), {}), 3);
    EXPECT_TRUE(hiddenEntries().empty());

    // A new project saved twice also stays one draft.
    now_ = now_.addingTimeInterval(10);
    auto fresh = savePhoto(nullptr, "d");
    now_ = now_.addingTimeInterval(10);
    auto again = savePhoto(fresh, "d2");
    EXPECT_EQ(again->draftName, fresh->draftName);
    EXPECT_EQ(stored().size(), 4u);
}

TEST_F(DraftArchiveTest, AnOpenedDraftNoLongerInTheListIsSavedAsANewOne) {
    auto a = savePhoto(nullptr, "a");
    ASSERT_TRUE(DraftArchive::deleteDraft(*a));
    now_ = now_.addingTimeInterval(5);
    // Passing a draft that was deleted does not bring back its entry. It counts as new and gets a
    // folder named after the current time, 5 seconds later.
    auto b = savePhoto(a, "b");
    ASSERT_TRUE(b);
    EXPECT_NE(b->draftName, a->draftName);
    EXPECT_EQ(stored().size(), 1u);
}

TEST_F(DraftArchiveTest, ANewDraftReusesAnExistingFolderOfItsName) {
    char name[64];
    std::snprintf(name, sizeof name, "%f", now_.unixTime());
    auto folder = StoragePaths::draftsFolder() / name;
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "left.txt") << "kept";
    // The save takes the folder that already stands under its name and puts its files beside
    // left.txt; it neither fails nor picks another name.
    auto draft = savePhoto(nullptr, "a");
    ASSERT_TRUE(draft);
    EXPECT_EQ(draft->draftName, name);
    EXPECT_TRUE(std::filesystem::exists(folder / "left.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder / "mainImage.jpg"));
}

TEST_F(DraftArchiveTest, DeletingRemovesTheFolderAndLeavesAnArchivedEmptyList) {
    auto draft = savePhoto(nullptr, "only");
    ASSERT_TRUE(draft);
    ASSERT_TRUE(DraftArchive::deleteDraft(*draft));
    EXPECT_FALSE(std::filesystem::exists(folderOf(*draft)));
    // A missing list makes the next load rebuild drafts from the folders' records, so an empty
    // list has to be stored as such to say that there are none.
    auto data = foundation::UserDefaults::standard().dataForKey("Draft");
    ASSERT_TRUE(data);  // an archive of an empty list, not nothing
    auto root = foundation::KeyedUnarchiver::unarchivedValue(std::string_view(
        reinterpret_cast<const char*>(data->data()), data->size()));
    ASSERT_TRUE(root);
    ASSERT_TRUE(root->get<foundation::ArchiveValue::Array>());
    EXPECT_TRUE(root->get<foundation::ArchiveValue::Array>()->empty());
}

TEST_F(DraftArchiveTest, DeletingADraftWhoseFolderIsGoneStillRemovesIt) {
    auto a = savePhoto(nullptr, "a");
    now_ = now_.addingTimeInterval(1);
    auto b = savePhoto(nullptr, "b");
    std::filesystem::remove_all(folderOf(*a));
    ASSERT_TRUE(DraftArchive::deleteDraft(*a));
    auto list = stored();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->draftName, b->draftName);
    EXPECT_TRUE(std::filesystem::exists(folderOf(*b)));
}

// Deleting reads the list and stores it without the draft before the folder
// goes: when either fails, the draft's files stay.
TEST_F(DraftArchiveTest, DeletingTouchesTheFolderOnlyAfterTheListIsStored) {
    auto draft = savePhoto(nullptr, "kept");
    ASSERT_TRUE(draft);
    auto folder = folderOf(*draft);
    ASSERT_TRUE(std::filesystem::exists(folder / "mainImage.jpg"));
    auto& defaults = foundation::UserDefaults::standard();
    // Copied by value, because the stored list is about to be overwritten and has to be put back
    // for the second half.
    const auto listBytes = *defaults.dataForKey("Draft");

    // The list cannot be read, nor kept aside to be rebuilt.
    storeRaw("this is not a keyed archive");
    blockKeepingAside();
    std::string error;
    EXPECT_FALSE(DraftArchive::deleteDraft(*draft, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(std::filesystem::exists(folder / "mainImage.jpg"));
    // The data that failed to load is still in place; replacing it with no copy made would lose
    // the list for good.
    auto unreadable = defaults.dataForKey("Draft");
    ASSERT_TRUE(unreadable);
    EXPECT_EQ(std::string(unreadable->begin(), unreadable->end()), "this is not a keyed archive");
    ASSERT_TRUE(defaults.setData("Draft", listBytes));

    // The list is read but cannot be stored: a folder stands where the
    // defaults file is renamed to.
    const auto file = defaults.file();
    std::filesystem::remove(file);
    // A file cannot be renamed onto a folder, so the store fails; the entry inside also keeps the
    // folder from being removed as an empty one.
    std::filesystem::create_directories(file / "blocker");
    error.clear();
    EXPECT_FALSE(DraftArchive::deleteDraft(*draft, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(std::filesystem::exists(folder / "mainImage.jpg"));
    std::filesystem::remove_all(file);

    // Both work: the list loses the draft, then the folder goes.
    ASSERT_TRUE(DraftArchive::deleteDraft(*draft));
    // The folder goes only for a draft the list holds, so its removal here also shows that the
    // failed store left the entry in the list.
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_TRUE(stored().empty());
    foundation::UserDefaults::resetStandard();  // read back from the file
    EXPECT_TRUE(stored().empty());
}

TEST_F(DraftArchiveTest, UnsafeFolderNamesNeverDeleteAFolder) {
    // Folders a bad name could reach: the drafts folder itself, Documents, a
    // sibling folder.
    auto documents = StoragePaths::documents();
    std::filesystem::create_directories(documents / "STICKER" / "EMOJI");
    auto keep = savePhoto(nullptr, "keep");
    ASSERT_TRUE(keep);
    // Joined to the drafts folder, "" and "." give the folder itself, ".." its parent and
    // "../STICKER" a sibling; "/tmp" replaces the whole path, as an absolute right side does in
    // std::filesystem. "a/b" would reach more than one level down.
    for (const char* name : {"", ".", "..", "../STICKER", "a/b", "/tmp"}) {
        SCOPED_TRACE(name);
        now_ = now_.addingTimeInterval(1);
        auto bad = savePhoto(nullptr, "bad");
        ASSERT_TRUE(bad);
        // The stored record carries the name as read from an archive.
        auto list = stored();
        // A new draft is stored last, so back() is the one just saved. Its folder keeps the good
        // name, and the list alone gets the bad one.
        list.back()->draftName = name;
        ASSERT_TRUE(DraftArchive::storeDrafts(list));
        auto victim = DraftArchive::findDraft(stored(), now_);
        ASSERT_TRUE(victim);

        // Deleting succeeds and drops the entry, but no folder is touched, which is why the
        // draft's real folder is removed by hand at the end of the round.
        ASSERT_TRUE(DraftArchive::deleteDraft(*victim));
        EXPECT_FALSE(DraftArchive::findDraft(stored(), now_));
        EXPECT_TRUE(std::filesystem::exists(documents / "STICKER" / "EMOJI"));
        EXPECT_TRUE(std::filesystem::exists(folderOf(*keep) / "mainImage.jpg"));
        EXPECT_TRUE(std::filesystem::is_directory(StoragePaths::draftsFolder()));
        std::filesystem::remove_all(folderOf(*bad));
    }
}

TEST_F(DraftArchiveTest, ReopeningADraftWithAnUnsafeNameSavesIntoANewFolder) {
    auto a = savePhoto(nullptr, "a");
    auto list = stored();
    list[0]->draftName = "../..";
    ASSERT_TRUE(DraftArchive::storeDrafts(list));
    now_ = now_.addingTimeInterval(3);
    // The date still matches the entry, but its name cannot serve as a folder, so the save takes a
    // new name from the clock.
    auto saved = savePhoto(stored()[0], "again");
    ASSERT_TRUE(saved);
    EXPECT_NE(saved->draftName, "../..");
    EXPECT_TRUE(std::filesystem::exists(folderOf(*saved) / "mainImage.jpg"));
}

TEST_F(DraftArchiveTest, ListsShowNewestFirstAndFilterByEditor) {
    struct Save {
        double at;
        uint64_t type;
    };
    // Saved out of date order, so storage order and newest-first order differ, and a list that is
    // merely reversed would not pass.
    const Save saves[] = {{100, Draft::kTypeImage}, {300, Draft::kTypeVideo}, {200, Draft::kTypeFreeCollage},
                          {400, Draft::kTypeGridCollage}, {50, Draft::kTypeTemplate}};
    for (const auto& s : saves) {
        now_ = Date{s.at};
        ASSERT_TRUE(savePhoto(nullptr, "x", s.type));
    }
    auto dates = [](const DraftArchive::DraftList& list) {
        std::vector<double> out;
        for (const auto& d : list) out.push_back(d->draftDate->timeIntervalSinceReferenceDate);
        return out;
    };
    EXPECT_EQ(dates(stored()), (std::vector<double>{100, 300, 200, 400, 50}));  // storage order
    // Without types the list holds the drafts of all editors; with types it is cut to those named,
    // in the same newest-first order.
    EXPECT_EQ(dates(*DraftArchive::draftsNewestFirst()), (std::vector<double>{400, 300, 200, 100, 50}));
    EXPECT_EQ(dates(*DraftArchive::draftsNewestFirst({Draft::kTypeFreeCollage, Draft::kTypeGridCollage})),
              (std::vector<double>{400, 200}));
    EXPECT_EQ(dates(*DraftArchive::draftsNewestFirst({Draft::kTypeImage})), (std::vector<double>{100}));
}

TEST_F(DraftArchiveTest, AFailedEditorWriteStoresNothingAndRemovesTheNewFolder) {
    auto kept = savePhoto(nullptr, "kept");
    now_ = now_.addingTimeInterval(1);
    std::string error;
    auto failed = DraftArchive::saveDraft(
        nullptr, Draft::kTypeImage,
        [](const std::filesystem::path& folder, Draft&) {
            // Leaves a file behind before failing, so the new folder is not empty when it has to
            // be removed.
            std::ofstream(folder / "half.jpg") << "x";
            return false;
        },
        nullptr, &error);
    EXPECT_FALSE(failed);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(stored().size(), 1u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(StoragePaths::draftsFolder()), {}), 1);
}

// A damaged defaults file loses the list; the folders' own records bring
// every draft back, newest first, whatever the list was.
TEST_F(DraftArchiveTest, AMissingOrUnreadableListIsRebuiltFromTheFolders) {
    const std::string garbage = "this is not a keyed archive";
    struct Case {
        const char* what;
        std::optional<std::string> bytes;  // nothing: no list stored
    };
    const Case cases[] = {
        {"no list", std::nullopt},
        {"not a property list", garbage},
        {"an archive whose root is no list",
         *foundation::KeyedArchiver::archivedData(foundation::ArchiveValue(std::string("text")))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Folders and list both go before a case starts: with the folders left, a load that finds
        // no list would rebuild one from the records of the case before.
        std::filesystem::remove_all(StoragePaths::draftsFolder());
        foundation::UserDefaults::standard().removeObjectForKey("Draft");
        std::vector<std::shared_ptr<Draft>> saved;
        for (const char* label : {"a", "b", "c"}) {
            now_ = now_.addingTimeInterval(10);
            saved.push_back(savePhoto(nullptr, label));
            ASSERT_TRUE(saved.back());
        }
        // The middle one saved again: its record follows it.
        now_ = now_.addingTimeInterval(10);
        // Saved at +40 seconds, after c at +30, so b becomes the newest although it was the second
        // draft made.
        saved[1] = savePhoto(saved[1], "b2");
        ASSERT_TRUE(saved[1]);
        // Folders that hold no draft: no record, a damaged record, a save
        // cut short.
        std::filesystem::create_directories(StoragePaths::draftsFolder() / "123.000000");
        // The folder 123.000000 has no record and is left out of the list, while 456.000000 gets
        // one that cannot be read and is listed.
        std::filesystem::create_directories(StoragePaths::draftsFolder() / "456.000000");
        std::ofstream(StoragePaths::draftsFolder() / "456.000000" / DraftArchive::kRecordFileName) << "broken";
        // Holds a readable copy of a's record, so it can be told from a draft only by the
        // ".saving-" in its name; listing it would show a twice.
        std::filesystem::copy(folderOf(*saved[0]), StoragePaths::draftsFolder() / "1.000000.saving-1");
        EXPECT_FALSE(DraftArchive::takeRebuiltNotice()) << "nothing was rebuilt yet";

        if (c.bytes) storeRaw(*c.bytes);
        else foundation::UserDefaults::standard().removeObjectForKey("Draft");
        // Written to the file and read again, so that the load works from what a restarted app
        // would find and not from values in memory.
        foundation::UserDefaults::standard().synchronize();
        foundation::UserDefaults::resetStandard();  // a restarted app
        auto list = DraftArchive::draftsNewestFirst();
        ASSERT_TRUE(list);
        // The damaged record's folder is listed as a damaged draft (the
        // oldest, by its name's date), so that it can be deleted.
        ASSERT_EQ(list->size(), 4u);
        EXPECT_EQ(list->back()->draftName, "456.000000");
        EXPECT_EQ(list->back()->draftDate, Date::fromUnixTime(456));
        // The type cannot be known without the record: the draft is given kTypeVideo, and no video
        // content comes with it.
        EXPECT_EQ(list->back()->draftType, Draft::kTypeVideo);
        EXPECT_FALSE(list->back()->draftVideo);
        // Indexes into saved with the label expected there, newest first: b again at +40, c at
        // +30, a at +10.
        const std::pair<size_t, const char*> expected[] = {{1, "b2"}, {2, "c"}, {0, "a"}};
        for (size_t i = 0; i < 3; ++i) {
            const auto& [index, label] = expected[i];
            EXPECT_EQ((*list)[i]->draftName, saved[index]->draftName);
            EXPECT_EQ((*list)[i]->draftDate, saved[index]->draftDate);
            ASSERT_TRUE((*list)[i]->draftImage);
            EXPECT_EQ((*list)[i]->draftImage->strMemeText, label);
        }
        EXPECT_TRUE(DraftArchive::takeRebuiltNotice());
        EXPECT_FALSE(DraftArchive::takeRebuiltNotice()) << "said once";
        // The rebuilt list is stored, and unreadable data was kept aside.
        foundation::UserDefaults::resetStandard();
        // Loads from the stored list this time: four entries again, and no new notice, which a
        // second rebuild would give.
        EXPECT_EQ(stored().size(), 4u);
        EXPECT_FALSE(DraftArchive::takeRebuiltNotice());
        if (c.bytes) {
            // Searches for the bytes instead of expecting one file, since copies from earlier
            // cases stay in the library folder.
            auto kept = keptAside();
            EXPECT_NE(std::find(kept.begin(), kept.end(), *c.bytes), kept.end());
        }
    }
}

TEST_F(DraftArchiveTest, NoListAndNoRecordsIsAnEmptyListWithoutNotice) {
    auto list = DraftArchive::loadDrafts();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->empty());
    EXPECT_FALSE(DraftArchive::takeRebuiltNotice());
    // Looking at an archive that does not exist must not store one.
    EXPECT_FALSE(foundation::UserDefaults::standard().dataForKey("Draft"));
}

// Unreadable data is replaced only once a copy of it is safe.
TEST_F(DraftArchiveTest, UnreadableDataThatCannotBeKeptAsideStaysAndLoadingFails) {
    ASSERT_TRUE(savePhoto(nullptr, "a"));
    const std::string garbage = "this is not a keyed archive";
    storeRaw(garbage);
    blockKeepingAside();
    std::string error;
    EXPECT_FALSE(DraftArchive::loadDrafts(&error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(DraftArchive::draftsNewestFirst());
    EXPECT_FALSE(DraftArchive::clipFilesInUse()) << "no file may be taken for unused";
    // Saving needs the list first, so it fails as well; storing a list with b alone would
    // overwrite data of which no copy exists.
    EXPECT_FALSE(savePhoto(nullptr, "b"));
    auto data = foundation::UserDefaults::standard().dataForKey("Draft");
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(data->begin(), data->end()), garbage);
    EXPECT_FALSE(DraftArchive::takeRebuiltNotice());
}

// Drafts saved before folders kept records get theirs at start-up.
TEST_F(DraftArchiveTest, MissingRecordsAreWrittenForListedDrafts) {
    auto a = savePhoto(nullptr, "a");
    ASSERT_TRUE(a);
    auto record = folderOf(*a) / DraftArchive::kRecordFileName;
    ASSERT_TRUE(std::filesystem::remove(record));
    DraftArchive::writeMissingRecords();
    ASSERT_TRUE(std::filesystem::is_regular_file(record));
    // With the list gone, the text can come from the new record alone, so this checks its content
    // and not just that the file is there.
    foundation::UserDefaults::standard().removeObjectForKey("Draft");
    auto list = stored();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->draftImage->strMemeText, "a");
}

// A re-save that fails part way leaves the draft's files and record as
// they were: nothing of the new save is in the folder.
TEST_F(DraftArchiveTest, AFailedSaveOfAnExistingDraftLeavesItsFilesAsTheyWere) {
    enum class Failure { EditorWrite, ListStore };
    const std::pair<const char*, Failure> cases[] = {{"the editor's later file", Failure::EditorWrite},
                                                     {"storing the list", Failure::ListStore}};
    for (const auto& [what, failureCase] : cases) {
        SCOPED_TRACE(what);
        const Failure failure = failureCase;  // a copy the save's callback can capture
        now_ = now_.addingTimeInterval(10);
        auto old = savePhoto(nullptr, "old");
        ASSERT_TRUE(old);
        // A second file that the new save does not write; it must be there unchanged after the
        // failure.
        std::ofstream(folderOf(*old) / "subImage.jpg") << "old sub";
        const auto file = foundation::UserDefaults::standard().file();
        // For the second failure a folder takes the place of the defaults file, so the editor's
        // part succeeds and storing the list does not.
        if (failure == Failure::ListStore) {
            std::filesystem::remove(file);
            std::filesystem::create_directories(file / "blocker");
        }
        now_ = now_.addingTimeInterval(10);
        std::string error;
        auto failed = DraftArchive::saveDraft(
            old, Draft::kTypeImage,
            [&](const std::filesystem::path& folder, Draft& draft) {
                // Writes the new picture before failing, so the test would see "new" in the
                // draft's folder if the callback were given that folder itself.
                std::ofstream(folder / "mainImage.jpg") << "new";
                draft.draftImage = std::make_shared<ImageEditor>();
                draft.draftImage->strMemeText = "new";
                return failure != Failure::EditorWrite;  // subImage.jpg could not be written
            },
            graphics::Image::filled(2, 2, graphics::Color::whiteColor()), &error);
        EXPECT_FALSE(failed);
        EXPECT_FALSE(error.empty());
        // Clears the path in both cases, so that the later loads and saves can write a defaults
        // file again.
        std::filesystem::remove_all(file);
        EXPECT_EQ(run("cat '" + (folderOf(*old) / "mainImage.jpg").string() + "'"), "old");
        EXPECT_EQ(run("cat '" + (folderOf(*old) / "subImage.jpg").string() + "'"), "old sub");
        EXPECT_TRUE(hiddenEntries().empty());
        auto listed = DraftArchive::findDraft(stored(), *old->draftDate);
        ASSERT_TRUE(listed) << "the list still holds the old record";
        EXPECT_EQ(listed->draftImage->strMemeText, "old");
        // The folder's own record is the old one too.
        foundation::UserDefaults::standard().removeObjectForKey("Draft");
        auto rebuilt = DraftArchive::findDraft(stored(), *old->draftDate);
        ASSERT_TRUE(rebuilt);
        EXPECT_EQ(rebuilt->draftImage->strMemeText, "old");
        // Takes the notice as well as checking it, so that none is left for the next case.
        EXPECT_TRUE(DraftArchive::takeRebuiltNotice());
    }
}

TEST_F(DraftArchiveTest, ASuccessfulSaveOfAnExistingDraftKeepsItsOtherFilesAndLeavesNothingBehind) {
    auto old = savePhoto(nullptr, "old");
    ASSERT_TRUE(old);
    // The save's callback does not write this file, so a save that builds its files apart has to
    // carry this one over from the existing folder.
    std::ofstream(folderOf(*old) / "Sticker-1.jpg") << "kept";
    now_ = now_.addingTimeInterval(10);
    auto saved = savePhoto(old, "new");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->draftName, old->draftName);
    EXPECT_EQ(run("cat '" + (folderOf(*old) / "mainImage.jpg").string() + "'"), "new");
    EXPECT_EQ(run("cat '" + (folderOf(*old) / "Sticker-1.jpg").string() + "'"), "kept");
    EXPECT_TRUE(hiddenEntries().empty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(StoragePaths::draftsFolder()), {}), 1);
}

// Only a listed draft's folder may go: a record the list does not hold (a
// stale copy from before a re-save) leaves every folder alone.
TEST_F(DraftArchiveTest, DeletingADraftTheListDoesNotHoldRemovesNoFolder) {
    auto draft = savePhoto(nullptr, "a");
    ASSERT_TRUE(draft);
    // Copied before the re-save: it keeps the first date, yet its draftName is that of the folder
    // the re-saved draft lives in. Deleting by name would therefore remove a draft still in use.
    auto stale = std::make_shared<Draft>(*draft);
    now_ = now_.addingTimeInterval(10);
    auto saved = savePhoto(draft, "a2");
    ASSERT_TRUE(saved);
    struct Case {
        const char* what;
        std::optional<Date> date;
    };
    const Case cases[] = {{"the date before the re-save", stale->draftDate}, {"no date", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Draft other = *stale;
        other.draftDate = c.date;
        // Returns true because nothing under this date is in the list, which is what the caller
        // asked for; true does not mean a folder was removed.
        EXPECT_TRUE(DraftArchive::deleteDraft(other));
        EXPECT_TRUE(std::filesystem::exists(folderOf(*saved) / "mainImage.jpg"));
        ASSERT_EQ(stored().size(), 1u);
    }
}

TEST_F(DraftArchiveTest, AFolderIsMissingOnlyForDraftsThatKeepTheirPicturesThere) {
    const std::pair<uint64_t, bool> cases[] = {{Draft::kTypeImage, true},       {Draft::kTypeVideo, false},
                                               {Draft::kTypeFreeCollage, true}, {Draft::kTypeGridCollage, false},
                                               {Draft::kTypeTemplate, true}};
    for (const auto& [type, needsFolder] : cases) {
        SCOPED_TRACE(type);
        now_ = now_.addingTimeInterval(10);
        auto draft = savePhoto(nullptr, "x", type);
        ASSERT_TRUE(draft);
        EXPECT_FALSE(DraftArchive::folderIsMissing(*draft));
        // Taking the folder away matters for the image, free collage and template drafts; video
        // and grid collage drafts answer false with or without it.
        std::filesystem::remove_all(folderOf(*draft));
        EXPECT_EQ(DraftArchive::folderIsMissing(*draft), needsFolder);
        Draft unsafe = *draft;
        // An unsafe name is treated like a folder that is gone, without following it.
        unsafe.draftName = "../DRAFT";
        EXPECT_EQ(DraftArchive::folderIsMissing(unsafe), needsFolder);
    }
}

TEST_F(DraftArchiveTest, SavingOverUnreadableDataKeepsItAside) {
    // Starts like a binary property list, so a look at the first bytes is not enough to reject it.
    const std::string garbage = "bplist00 but broken";
    storeRaw(garbage);
    auto draft = savePhoto(nullptr, "new");
    ASSERT_TRUE(draft);
    // There were no draft folders to rebuild from, so the new draft is the only entry.
    EXPECT_EQ(stored().size(), 1u);
    bool kept = false;
    for (const auto& e : std::filesystem::directory_iterator(foundation::Container::current().library())) {
        if (e.path().filename().string().starts_with("Draft-unreadable-")) {
            kept = run("cat '" + e.path().string() + "'") == garbage;
        }
    }
    EXPECT_TRUE(kept);
}

TEST_F(DraftArchiveTest, ClipFilesInUseAreThoseOfVideoDrafts) {
    auto videos = StoragePaths::documents() / "VIDEOS";
    // A clip plays its original file and keeps its source; either may be
    // missing, and both are in use.
    auto clip = [](std::optional<std::filesystem::path> main, std::optional<std::filesystem::path> original) {
        auto c = std::make_shared<VideoObject>();
        c->mainURL = std::move(main);
        c->originalURL = std::move(original);
        return c;
    };
    ASSERT_TRUE(DraftArchive::saveDraft(nullptr, Draft::kTypeVideo, [&](const std::filesystem::path&, Draft& d) {
        d.draftVideo = std::make_shared<VideoEditor>();
        // The third path contains ./, but the expected set holds plain b.mov, so the paths have to
        // be normalised. Otherwise a clip in use could look unused.
        d.draftVideo->arrayVideos = {clip(videos / "main.mov", videos / "a.mov"),
                                     clip(videos / "source only.mov", std::nullopt),
                                     clip(std::nullopt, videos / "./b.mov")};
        return true;
    }));
    now_ = now_.addingTimeInterval(1);
    ASSERT_TRUE(savePhoto(nullptr, "photo"));
    auto files = DraftArchive::clipFilesInUse();
    ASSERT_TRUE(files);
    EXPECT_EQ(*files, (std::set<std::filesystem::path>{videos / "a.mov", videos / "b.mov", videos / "main.mov",
                                                       videos / "source only.mov"}));

    // The unreadable list is rebuilt from the folders, but the copy kept
    // aside may name other clips: none counts as unused.
    storeRaw("unreadable");
    EXPECT_FALSE(DraftArchive::clipFilesInUse());
    EXPECT_EQ(keptAside(), std::vector<std::string>{"unreadable"});
}

// A record that cannot be read may name any clip: while one is there no
// clip counts as unused, and a list rebuilt without it shows the draft as
// damaged so that it can be deleted (which lets the clips go again).
TEST_F(DraftArchiveTest, ARecordThatCannotBeReadKeepsEveryClipAndIsListedAsDamaged) {
    enum class Damage { Truncated, Garbage, Oversized };
    const std::pair<const char*, Damage> cases[] = {
        {"truncated", Damage::Truncated}, {"garbage", Damage::Garbage}, {"over the size limit", Damage::Oversized}};
    const auto clipFile = StoragePaths::documents() / "VIDEOS" / "lowQuality-1.mov";
    for (const auto& [what, damage] : cases) {
        SCOPED_TRACE(what);
        std::filesystem::remove_all(StoragePaths::draftsFolder());
        foundation::UserDefaults::standard().removeObjectForKey("Draft");
        now_ = now_.addingTimeInterval(10);
        auto draft = DraftArchive::saveDraft(nullptr, Draft::kTypeVideo, [&](const std::filesystem::path&, Draft& d) {
            d.draftVideo = std::make_shared<VideoEditor>();
            auto clip = std::make_shared<VideoObject>();
            clip->originalURL = clipFile;
            d.draftVideo->arrayVideos = {clip};
            return true;
        });
        ASSERT_TRUE(draft);
        ASSERT_TRUE(DraftArchive::clipFilesInUse());
        const auto record = folderOf(*draft) / DraftArchive::kRecordFileName;
        switch (damage) {
        case Damage::Truncated:
            std::filesystem::resize_file(record, std::filesystem::file_size(record) / 2);
            break;
        case Damage::Garbage:
            std::ofstream(record, std::ios::trunc) << "not a keyed archive";
            break;
        case Damage::Oversized:  // a valid record padded past the limit (sparse: nothing is written)
            std::filesystem::resize_file(record, DraftArchive::kMaxRecordBytes + 1);
            break;
        }
        std::string why;
        EXPECT_FALSE(DraftArchive::clipFilesInUse(&why)) << "the list still names the clip, the record does not";
        EXPECT_NE(why.find(*draft->draftName), std::string::npos) << why;

        // The list lost as well: the rebuilt list holds the draft as damaged.
        foundation::UserDefaults::standard().removeObjectForKey("Draft");
        auto list = DraftArchive::loadDrafts();
        ASSERT_TRUE(list);
        ASSERT_EQ(list->size(), 1u);
        EXPECT_EQ(list->front()->draftName, draft->draftName);
        EXPECT_EQ(list->front()->draftDate, draft->draftDate) << "dated by its folder's name";
        EXPECT_FALSE(list->front()->draftVideo);
        // The rebuilt list is readable now, but the record in the folder still is not, so the
        // clips stay unknown.
        EXPECT_FALSE(DraftArchive::clipFilesInUse());

        // Deleting it removes its folder; then nothing holds the clip back.
        ASSERT_TRUE(DraftArchive::deleteDraft(*list->front()));
        EXPECT_FALSE(std::filesystem::exists(folderOf(*draft)));
        // An empty set says that no clip is in use, and nothing at all says that it cannot be
        // told; only the first lets unused clips go.
        auto files = DraftArchive::clipFilesInUse();
        ASSERT_TRUE(files);
        EXPECT_TRUE(files->empty());
    }
}

TEST_F(DraftArchiveTest, AnIndependentPlistReaderSeesTheRecordClassNames) {
    auto draft = DraftArchive::saveDraft(nullptr, Draft::kTypeVideo, [](const std::filesystem::path&, Draft& d) {
        d.draftVideo = std::make_shared<VideoEditor>();
        // One empty object of each kind is enough to put its class name into the archive, which is
        // what the reader looks for.
        d.draftVideo->arrayVideos = {std::make_shared<VideoObject>()};
        d.draftVideo->arrayText = {std::make_shared<Text>()};
        d.draftVideo->arraySticker = {std::make_shared<Sticker>()};
        return true;
    });
    ASSERT_TRUE(draft);
    now_ = now_.addingTimeInterval(1);
    ASSERT_TRUE(DraftArchive::saveDraft(nullptr, Draft::kTypeFreeCollage, [](const std::filesystem::path&, Draft& d) {
        d.draftCollage = std::make_shared<Collage>();
        d.draftCollage->arrayPhotos = {std::make_shared<Photo>()};
        return true;
    }));
    now_ = now_.addingTimeInterval(1);
    ASSERT_TRUE(DraftArchive::saveDraft(nullptr, Draft::kTypeTemplate, [](const std::filesystem::path&, Draft& d) {
        d.draftTemplate = std::make_shared<TemplateEditor>();
        d.draftTemplate->components = {std::make_shared<TemplateComponent>()};
        return true;
    }));
    now_ = now_.addingTimeInterval(1);
    ASSERT_TRUE(DraftArchive::saveDraft(nullptr, Draft::kTypeImage, [](const std::filesystem::path&, Draft& d) {
        d.draftImage = std::make_shared<ImageEditor>();
        return true;
    }));

    // The defaults file as the platform stores it, read by Python's plistlib.
    auto file = foundation::UserDefaults::standard().file();
    // UserDefaults stores the archive as data inside its own property list, so the script loads
    // twice. References between objects are UIDs whose data member is an index into $objects: the
    // root under $top leads to the list, its NS.objects to the first draft. The script stands in
    // single quotes for the shell and so uses double quotes itself. Its error output is not
    // captured; if it fails, out is too short and the comparison shows it.
    std::string out = run(
        "python3 -c 'import plistlib,sys\n"
        "prefs = plistlib.load(open(sys.argv[1], \"rb\"))\n"
        "d = plistlib.loads(prefs[\"Draft\"])\n"
        "o = d[\"$objects\"]\n"
        "print(d[\"$archiver\"])\n"
        "print(sorted(set(x[\"$classname\"] for x in o if isinstance(x, dict) and \"$classname\" in x)))\n"
        "root = o[d[\"$top\"][\"root\"].data]\n"
        "first = o[root[\"NS.objects\"][0].data]\n"
        "print(o[first[\"draftName\"].data], o[first[\"draftDate\"].data][\"NS.time\"] == " +
        exact(draft->draftDate->timeIntervalSinceReferenceDate) + ", first[\"draftType\"])' '" +
        file.string() + "'");
    // The first object is the video draft saved first, as the list keeps storage order. NSArray
    // and NSDate appear under the platform's class names, the records under their own, and
    // draftType 1 is kTypeVideo.
    EXPECT_EQ(out,
              "NSKeyedArchiver\n"
              "['Collage', 'Draft', 'ImageEditor', 'NSArray', 'NSDate'," +
                  std::string(
                      " 'Photo', 'Sticker', 'TemplateComponent', 'TemplateEditor', 'Text', 'VideoEditor',"
                      " 'VideoObject']\n") +
                  *draft->draftName + " True 1\n");
}

}  // namespace
