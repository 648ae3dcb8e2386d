// Starts the built velta program on a fresh container, the way a person
// would, and looks at what the start-up left behind.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <map>
#include <set>

#include "app/BuiltInPacks.h"
#include "app/DocumentFolders.h"
#include "app/FontLoader.h"
#include "app/LaunchSettings.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/storage/Database.h"
#include "platform/storage/Statement.h"
#include "tests/app/ShellTest.h"

// POSIX leaves this declaration to the program. Both spawn helpers pass it to the child, so a
// setenv or unsetenv made in a test decides what velta sees.
extern char** environ;

namespace velta::shelltest {
namespace {

// Runs velta headless on `container`; its exit status.
int runVelta(const fs::path& container, const fs::path& screenshot) {
    std::vector<std::string> args = {VELTA_EXECUTABLE, "--headless", "--container", container.string(),
                                     "--screenshot", screenshot.string()};
    // These pointers reach into the strings of `args`, so `args` must not grow or change until the
    // spawn is done. The null pointer added last ends the list, as exec requires.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns an error number rather than -1, and it does not search PATH, so
    // VELTA_EXECUTABLE has to be a path.
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    // A child ended by a signal has no exit status; it becomes -1, so a crash cannot pass for a
    // clean exit with 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The status stays -1 when the child could not be started or waited for, and is also -1 when it
// did not exit by itself.
struct Run {
    int status = -1;
    std::string out, err;
};

// Runs velta with `args`, its output kept in files beside `scratch`.
Run runVeltaWith(const std::vector<std::string>& arguments, const fs::path& scratch) {
    std::vector<std::string> args = {VELTA_EXECUTABLE};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    fs::path out = scratch / "stdout.txt", err = scratch / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's descriptors 1 and 2 are opened on files, not pipes, so a long output cannot
    // block it while the parent sits in waitpid. O_TRUNC matters because the cases of one test
    // reuse the same two files.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Run run;
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    // Released before the checks that can return early, so a failed spawn frees the actions as
    // well.
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read only after waitpid has returned, when the child can write no more.
    run.out = foundation::readFile(out).value_or("");
    run.err = foundation::readFile(err).value_or("");
    return run;
}

using Table = std::vector<std::vector<std::string>>;

// Turns a whole database into text, table name to rows, so that two snapshots compare with ==. A
// file that does not open gives an empty map, which the callers' table checks then report.
std::map<std::string, Table> catalogue(const fs::path& file) {
    std::map<std::string, Table> tables;
    auto db = storage::Database::open(file, storage::Database::OpenMode::ReadOnly);
    if (!db) return tables;
    std::vector<std::string> names;
    auto list = db->prepare("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    while (list && list->step() == storage::Statement::Step::Row) names.push_back(list->columnText(0));
    for (const auto& name : names) {
        // The name is quoted as an identifier, so a table name with a space or a keyword in it
        // still reads.
        auto rows = db->prepare("SELECT * FROM \"" + name + "\"");
        // Made before the first row is read, so an empty table still has an entry and count()
        // tells whether the table exists.
        auto& table = tables[name];
        while (rows && rows->step() == storage::Statement::Step::Row) {
            std::vector<std::string> row;
            for (int c = 0; c < rows->columnCount(); ++c) row.push_back(rows->columnText(c));
            table.push_back(row);
        }
    }
    return tables;
}

// Holds names only, not contents. Folders end in a slash, so a folder turned into a file of the
// same name would change the set.
std::set<std::string> filesUnder(const fs::path& root) {
    std::set<std::string> files;
    for (auto& entry : fs::recursive_directory_iterator(root))
        files.insert(fs::relative(entry.path(), root).generic_string() + (entry.is_directory() ? "/" : ""));
    return files;
}

using VeltaProgramTest = ShellTest;

TEST_F(VeltaProgramTest, AFreshContainerIsSetUpOnceAndShowsItsFirstScreen) {
    // The program reads the build's own resources, as an installed app would.
    unsetenv("VELTA_RESOURCES");
    // Asked for after the variable is unset, because the pack checks below compare what velta
    // installed with the zips in this folder.
    auto bundle = foundation::Bundle::resources();
    auto container = tempDir_ / "velta";
    auto screenshot = tempDir_ / "first.png";
    ASSERT_EQ(runVelta(container, screenshot), 0);

    // The registered defaults.
    auto defaultsFile = container / "Library" / "Preferences" / (foundation::Bundle::identifier() + ".plist");
    auto stored = foundation::PropertyList::readFile(defaultsFile);
    // An assertion that stops the test, since the lines below dereference the dictionary.
    ASSERT_TRUE(stored && stored->dictionary()) << defaultsFile;
    const auto& values = *stored->dictionary();
    auto value = [&](const std::string& key) { return stored->find(key); };
    ASSERT_TRUE(value("VersionUsed"));
    // Counts the starts on this container: 1 here, and 2 after the second run at the end.
    EXPECT_EQ(value("VersionUsed")->integerValue(), 1);
    // The flags must be stored but still false, because this run was not granted photo access. The
    // last test grants it and finds the same flags true.
    for (const auto& flag : LaunchSettings::migrationFlags()) {
        ASSERT_TRUE(value(flag)) << flag;
        EXPECT_FALSE(value(flag)->boolValue()) << flag;
    }
    ASSERT_TRUE(value("HashTagArray") && value("HashTagArray")->array());
    EXPECT_EQ(value("HashTagArray")->array()->size(), 13u);
    for (const char* key : {"AppLanguage", "VersionInstalled", "VibrateEffect", "NewHashTagArray2", "LayoutVideo",
                            "VideoTransitionType", "IsSomthingNewInStore"})
        EXPECT_TRUE(values.count(key)) << key;

    // The Documents folders.
    auto documents = container / "Documents";
    for (const auto& name : DocumentFolders::folders()) EXPECT_TRUE(fs::is_directory(documents / name)) << name;

    // The catalogue with its tables, the built-in packs that ship, the fonts.
    auto tables = catalogue(documents / DBController::kFileName);
    // Looked up with count, since operator[] would add the missing table to the map and hide its
    // absence.
    for (const char* table : {"Borders", "Filters", "Stickers", "Fonts", "Overlay", "RirudAduroveFrame", "PremiumFrame"})
        EXPECT_TRUE(tables.count(table)) << table;
    EXPECT_FALSE(tables["RirudAduroveFrame"].empty());
    struct Kind {
        const BuiltInPacks::Kind* kind;
        const char* table;
    };
    std::vector<std::string> missingZips;
    // Pairs each kind of built-in pack with the catalogue table that lists it.
    for (const auto& [kind, table] : {Kind{&BuiltInPacks::borders(), "Borders"}, Kind{&BuiltInPacks::filters(), "Filters"},
                                      Kind{&BuiltInPacks::stickers(), "Stickers"}, Kind{&BuiltInPacks::overlays(), "Overlay"}}) {
        for (const auto& name : kind->names) {
            // The zip in the bundle decides what to expect: with it, the pack must have both a row
            // and an unpacked folder; without it, neither. A row or folder for a pack that does
            // not ship fails the test just as a lost one does.
            bool ships = fs::is_regular_file(bundle / (name + ".zip"));
            if (!ships) missingZips.push_back(name);
            auto rows = tables[table];
            // Matches the name in any column, so the check does not depend on where a table keeps
            // it.
            bool hasRow = std::any_of(rows.begin(), rows.end(), [&](const auto& row) {
                return std::find(row.begin(), row.end(), name) != row.end();
            });
            EXPECT_EQ(hasRow, ships) << name;
            EXPECT_EQ(fs::is_directory(documents / kind->folder / name), ships) << name;
        }
    }
    // Absent zips do not fail the test; they are named in its report and on standard output.
    if (!missingZips.empty()) {
        std::string list;
        for (const auto& n : missingZips) list += " \"" + n + "\"";
        RecordProperty("missing_pack_zips", list);
        std::printf("Built-in pack zips not in %s yet:%s\n", bundle.c_str(), list.c_str());
    }
    std::vector<std::string> defaultFonts;
    // Columns are taken by position from SELECT *, so row[0] and row[1] follow the order in which
    // the Fonts table declares them. The comparison below also requires the fonts in the same
    // order as defaultFontNames.
    for (const auto& row : tables["Fonts"])
        if (row[1] == "DEFAULT") defaultFonts.push_back(row[0]);
    EXPECT_EQ(defaultFonts, FontLoader::defaultFontNames());

    // The first screen, as a picture.
    auto picture = graphics::ImageCodec::decodeFile(screenshot);
    ASSERT_TRUE(picture.image) << picture.error;
    EXPECT_GT(picture.image->pixelWidth(), 0);
    // The first screen has to be portrait, taller than it is wide.
    EXPECT_GT(picture.image->pixelHeight(), picture.image->pixelWidth());

    // A second start adds nothing.
    auto files = filesUnder(documents);
    ASSERT_EQ(runVelta(container, tempDir_ / "second.png"), 0);
    EXPECT_EQ(filesUnder(documents), files);
    // Compares every table row by row, so a pack or font inserted twice shows up here even when
    // the file names are unchanged.
    EXPECT_EQ(catalogue(documents / DBController::kFileName), tables);
    auto again = foundation::PropertyList::readFile(defaultsFile);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->find("VersionUsed")->integerValue(), 2);
    // Still 13 and not 26: registering the defaults again must not append to the stored list.
    EXPECT_EQ(again->find("HashTagArray")->array()->size(), 13u);
}

TEST_F(VeltaProgramTest, HelpAndBadOptionsNeverStartTheApp) {
    // Whatever the command line, the default container must stay untouched.
    auto defaultContainer = tempDir_ / "default-container";
    // Each child inherits this, so a case that wrongly started the app without a container option
    // would create this folder inside the test's own temporary one.
    setenv("VELTA_CONTAINER", defaultContainer.c_str(), 1);
    // A null outHas or errHas means that stream is not checked. Help exits with 0 and a bad
    // command line with 2.
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        const char* outHas;  // in stdout
        const char* errHas;  // in stderr
    };
    const Case cases[] = {
        {"--help", {"--help"}, 0, "Usage: velta", nullptr},
        {"-h after other options", {"--headless", "-h"}, 0, "--grant-photo-access", nullptr},
        {"an unknown option", {"--headles"}, 2, nullptr, "unknown option \"--headles\""},
        {"a stray argument", {"photo.jpg"}, 2, nullptr, "unknown option \"photo.jpg\""},
        {"an option without its value", {"--headless", "--container"}, 2, nullptr, "--container needs a value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto run = runVeltaWith(c.args, tempDir_.path());
        EXPECT_EQ(run.status, c.status);
        if (c.outHas) {
            EXPECT_NE(run.out.find(c.outHas), std::string::npos) << run.out;
        }
        if (c.errHas) {
            EXPECT_NE(run.err.find(c.errHas), std::string::npos) << run.err;
            // Each refusal also prints the usage text, on stderr and not on stdout.
            EXPECT_NE(run.err.find("Usage: velta"), std::string::npos) << run.err;
        }
        // Checked inside the loop, so the trace names the case that created the folder.
        EXPECT_FALSE(fs::exists(defaultContainer));
    }
    // The environment belongs to the whole test process and TearDown restores only
    // VELTA_RESOURCES, so this variable is cleared here for later tests.
    unsetenv("VELTA_CONTAINER");
}

TEST_F(VeltaProgramTest, GrantingPhotoAccessRunsTheOneTimeSetUp) {
    unsetenv("VELTA_RESOURCES");
    auto container = tempDir_ / "granted";
    auto run = runVeltaWith({"--headless", "--grant-photo-access", "--container", container.string()}, tempDir_.path());
    ASSERT_EQ(run.status, 0) << run.err;
    auto state = foundation::readFile(container / "Library" / "PhotoLibrary" / "Authorization.json");
    ASSERT_TRUE(state);
    auto json = foundation::parseJson(*state);
    ASSERT_TRUE(json && json->is_object());
    // The status is stored as the enum's number, so renumbering AuthorizationStatus would change
    // the meaning of files already written.
    EXPECT_EQ((*json)["status"], int(photos::AuthorizationStatus::Authorized));
    // Access granted, the gate ran the migrations.
    auto defaultsFile = container / "Library" / "Preferences" / (foundation::Bundle::identifier() + ".plist");
    auto stored = foundation::PropertyList::readFile(defaultsFile);
    ASSERT_TRUE(stored);
    for (const auto& flag : LaunchSettings::migrationFlags()) {
        ASSERT_TRUE(stored->find(flag)) << flag;
        // The first test finds these flags false after a run without the grant, so true here ties
        // the migrations to photo access.
        EXPECT_TRUE(stored->find(flag)->boolValue()) << flag;
    }
}

}  // namespace
}  // namespace velta::shelltest
