// The store against the real local back end (devtools/velta-backend): the
// start-up of the built program caches the five pack lists, and every pack
// the sample content lists installs through the one installer while the
// usual hostile zips install nothing.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "kit/RecordListArchive.h"
#include "platform/foundation/UserDefaults.h"
#include "store/StorePackLists.h"
#include "tests/store/StoreTest.h"
#include "tests/support/BackendProcess.h"
#include "tests/support/HostileZips.h"

// POSIX leaves it to the program to declare this. It is passed on so that the child gets the
// environment of the test.
extern char** environ;

namespace velta::storetest {
namespace {

using foundation::Json;
using testsupport::BackendProcess;

// The manifest folder of each kind, in itemType order.
const char* const kManifests[] = {"stickers", "filters", "backgrounds", "fonts", "overlays"};

// Gives the pack names in manifest order. A missing or unreadable manifest yields an empty list
// rather than an error, so the caller checks for that.
std::vector<std::string> manifestNames(const fs::path& content, const char* folder) {
    std::vector<std::string> out;
    auto json = foundation::parseJson(foundation::readFile(content / (std::string(folder) + ".json")).value_or(""));
    if (json && json->contains("packs"))
        for (const auto& pack : (*json)["packs"]) out.push_back(pack.value("categoryName", ""));
    return out;
}

// Runs velta headless on `container`, its output in files beside it.
int runVelta(const fs::path& container) {
    // The strings own the text that argv points into, so args must stay unchanged and alive until
    // the spawn.
    std::vector<std::string> args = {VELTA_EXECUTABLE, "--headless", "--container", container.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    // posix_spawn takes an argument list that ends with a null pointer.
    argv.push_back(nullptr);
    // The log lies beside the container, so it is not among the files the program works on.
    fs::path out = container.parent_path() / "velta.log";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Output and errors open the same file separately. Appending keeps them from overwriting each
    // other and keeps the log of an earlier run.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    pid_t pid = 0;
    // Returns an error number on failure, not -1, so anything but 0 means that no child was
    // started.
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    // A child killed by a signal has no exit code and counts as -1, so 0 always means a normal,
    // successful end.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What one run left in the defaults. The comparison is member by member, so two runs are equal
// only if the archives match byte for byte.
struct CachedLists {
    std::map<std::string, std::optional<foundation::PropertyList::Bytes>> caches;
    std::map<std::string, int64_t> counts;
    bool operator==(const CachedLists&) const = default;
};

// Opens the preferences file of the given container afresh on each call, so it sees what the child
// process wrote there.
CachedLists cachedLists(const fs::path& container) {
    foundation::UserDefaults defaults(container / "Library" / "Preferences" /
                                      (foundation::Bundle::identifier() + ".plist"));
    CachedLists lists;
    for (const auto& kind : PackKind::all()) {
        lists.caches[kind.cacheKey] = defaults.dataForKey(kind.cacheKey);
        // A count that was never stored reads as -1, to tell it from a stored 0.
        lists.counts[kind.countKey] = defaults.hasStoredValueForKey(kind.countKey) ? defaults.integerForKey(kind.countKey) : -1;
    }
    return lists;
}

// Decodes a cached archive to its pack names. Absent or undecodable bytes give an empty list, and
// a pack without a name gives "?".
std::vector<std::string> namesIn(const std::optional<foundation::PropertyList::Bytes>& bytes) {
    std::vector<std::string> out;
    if (!bytes) return out;
    auto list = recordListFromArchive<StickerClass>(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (list)
        for (auto& pack : *list) out.push_back(pack->strName.value_or("?"));
    return out;
}

TEST(StoreProgram, StartUpCachesThePackListsAndAStartWithoutTheBackEndKeepsThem) {
    testsupport::TempDir dir;
    fs::path container = dir / "container";
    fs::create_directories(container);
    auto backend = std::make_unique<BackendProcess>();
    // The child is another process, so it learns the address from this file; setForTesting would
    // reach only the test itself.
    ASSERT_TRUE(foundation::writeFileAtomically(container / "Settings.json",
                                                Json{{"backEnd", backend->origin()}}.dump()));
    ASSERT_EQ(runVelta(container), 0) << foundation::readFile(dir / "velta.log").value_or("");

    auto first = cachedLists(container);
    // kManifests and the kind table are paired by position, so both have to stay in itemType
    // order.
    for (size_t i = 0; i < PackKind::all().size(); ++i) {
        const PackKind& kind = PackKind::all()[i];
        auto expected = manifestNames(BackendProcess::generatedContent(), kManifests[i]);
        // Without this, an unreadable manifest and an empty cache would match and the test would
        // pass on nothing.
        EXPECT_FALSE(expected.empty()) << kManifests[i];
        EXPECT_EQ(namesIn(first.caches[kind.cacheKey]), expected) << kind.cacheKey;
        EXPECT_EQ(first.counts[kind.countKey], static_cast<int64_t>(expected.size())) << kind.countKey;
    }

    // The settings file still names the old address, so the second start asks a back end that no
    // longer answers.
    backend->stop();
    backend.reset();
    ASSERT_EQ(runVelta(container), 0) << foundation::readFile(dir / "velta.log").value_or("");
    // Failed fetches must leave the caches as they were, neither emptied nor rewritten with a
    // count of 0.
    EXPECT_EQ(cachedLists(container), first);
}

class InstallerBackendTest : public StoreTest {
protected:
    // Fetches the five lists from `backend` and installs every pack listed.
    std::vector<std::pair<std::shared_ptr<StickerClass>, bool>> installAll(const BackendProcess& backend) {
        foundation::Settings::setForTesting(Json{{"backEnd", backend.origin()}});
        size_t answered = 0;
        StorePackLists::prefetchData([&](uint64_t, bool ok) {
            EXPECT_TRUE(ok);
            ++answered;
        });
        // One answer is due for each of the five kinds, and the lists are complete only when the
        // last has come.
        EXPECT_TRUE(loop().runUntil([&] { return answered == 5; }, 60));
        std::vector<std::pair<std::shared_ptr<StickerClass>, bool>> results;
        // Packs install one after another, each waited for. A list that never arrived counts as
        // empty, so callers check the number of results.
        for (const auto& kind : PackKind::all())
            for (const auto& pack : StorePackLists::appList(kind.itemType)->value_or(StorePackLists::PackList{}))
                results.emplace_back(pack, installAndWait(pack)->installed);
        return results;
    }
};

TEST_F(InstallerBackendTest, EverySamplePackInstalls) {
    BackendProcess backend;
    auto results = installAll(backend);
    ASSERT_FALSE(results.empty());
    for (const auto& [pack, installed] : results) {
        EXPECT_TRUE(installed) << *pack->strName;
        EXPECT_TRUE(PackKind::isInstalled(*pack)) << *pack->strName;
        // Exactly one row: none would mean the install was not recorded, two that it was recorded
        // twice.
        EXPECT_EQ(count(PackKind::forItemType(pack->itemType)->installedNames(), *pack->strName), 1u);
    }
    EXPECT_FALSE(DBController::getFontForCategory(*(**StorePackLists::appList(4)).front()->strName).empty());
}

TEST_F(InstallerBackendTest, HostileZipsFromTheBackEndInstallNothing) {
    using testsupport::HostileZip;
    testsupport::TempDir content;
    for (auto kind : {HostileZip::WrongTopFolder, HostileZip::ParentEntry, HostileZip::AbsoluteEntry,
                      HostileZip::Truncated, HostileZip::Bomb}) {
        std::string name = std::string("EVIL ") + testsupport::HostileZips::name(kind);
        // The file on disk is named by the kind's number, while the pack name goes into the zip
        // and the manifest.
        fs::path zip = content / (std::to_string(static_cast<int>(kind)) + ".zip");
        testsupport::HostileZips::write(kind, name, zip);
        // All five share one id, so the pack names are what tells them apart.
        BackendProcess::addPack(content.path(), "stickers",
                                {{"id", "9"}, {"categoryName", name}, {"isColor", "1"}, {"isGIF", "0"}}, zip);
    }
    BackendProcess backend({.content = content.path()});
    auto before = files();
    auto results = installAll(backend);
    // Makes sure that each of the five was really tried; an empty result would pass the loop
    // below.
    ASSERT_EQ(results.size(), 5u);
    for (const auto& [pack, installed] : results) {
        EXPECT_FALSE(installed) << *pack->strName;
        EXPECT_EQ(pack->progress, 0.0f) << *pack->strName;
    }
    EXPECT_EQ(files(), before);
    for (const auto& [pack, installed] : results)
        EXPECT_EQ(count(DBController::getCategoryStickers(), *pack->strName), 0u) << *pack->strName;
    // An absolute path lies outside the test's own folders, so it is looked at separately.
    EXPECT_FALSE(fs::exists("/tmp/velta-escaped.txt"));
}

}  // namespace
}  // namespace velta::storetest
