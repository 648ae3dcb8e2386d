/*
 * Checks the file helpers against real files in a temporary folder: whole-file writes and copies,
 * drawing unused names, and replacing or swapping folders. The common rule is that an operation
 * either takes full effect or leaves the target as it was, with no temporary beside it. Failures
 * half way are forced by lowering the process's file size limit. Tests that expect failures hold a
 * QuietLog, which catches the messages so they can be counted.
 */
#include "platform/foundation/FileUtil.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/Random.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using foundation::readFile;
using foundation::writeFileAtomically;

namespace {

// Files in `folder` other than `keep` (left-over temporaries).
std::vector<std::string> strayFiles(const fs::path& folder, const std::string& keep) {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(folder))
        if (e.path().filename() != keep) out.push_back(e.path().filename().string());
    return out;
}

// Runs `write` while no file may grow past `bytes` (a write past it fails
// instead of raising SIGXFSZ).
bool underFileSizeLimit(rlim_t bytes, const std::function<bool()>& write) {
    struct rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit goes down. The hard limit stays, so the process may raise the soft one
    // again without special rights.
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
    // The limit holds for the whole process, not just this file, so the callback should do nothing
    // but the write under test.
    const bool ok = write();
    // The limit is lifted before the signal handler returns; the other way round, a large write in
    // between could end the process.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    return ok;
}

// Collects log lines for as long as it lives and then puts the previous sink back. The sink holds
// the object's address, so a QuietLog must not be copied or moved.
class QuietLog {
public:
    QuietLog() : old_(foundation::setLogSink([this](std::string_view l) { lines.emplace_back(l); })) {}
    ~QuietLog() { foundation::setLogSink(old_); }
    // Declared before old_, whose initializer installs the sink, so the vector already exists when
    // the first line arrives. The destructor's body removes the sink before the vector is
    // destroyed.
    std::vector<std::string> lines;

private:
    foundation::LogSink old_;
};

}  // namespace

TEST(FileUtilTest, AtomicWriteCreatesAndReplacesKeepingMode) {
    testsupport::TempDir dir;
    fs::path file = dir / "data.bin";
    // The length is given because the text holds a zero byte, at which a plain C string would end.
    std::string binary("a\0b\xff", 4);
    ASSERT_TRUE(writeFileAtomically(file, binary));
    EXPECT_EQ(readFile(file), binary);

    ::chmod(file.c_str(), 0600);
    // Replacing puts a new file in the old one's place, so its 0600 mode has to be carried over
    // and does not stay by itself.
    ASSERT_TRUE(writeFileAtomically(file, "second"));
    EXPECT_EQ(readFile(file), "second");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(strayFiles(dir.path(), "data.bin").empty());

    ASSERT_TRUE(writeFileAtomically(file, ""));
    // An empty file reads as an empty string, which differs from the nullopt of a failed read.
    EXPECT_EQ(readFile(file), "");
}

TEST(FileUtilTest, FailedWriteLeavesOldFileIntact) {
    testsupport::TempDir dir;
    QuietLog log;
    fs::path file = dir / "store.plist";
    ASSERT_TRUE(writeFileAtomically(file, "old content"));

    // The temporary file cannot grow past 16 bytes: the write fails half way.
    std::string error;
    // 100000 bytes against a limit of 16. The old content was written before the limit applies, so
    // only the new write can fail.
    bool ok = underFileSizeLimit(16, [&] { return writeFileAtomically(file, std::string(100000, 'n'), &error); });

    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readFile(file), "old content");
    EXPECT_TRUE(strayFiles(dir.path(), "store.plist").empty()) << "temporary file removed";
    EXPECT_FALSE(log.lines.empty());
}

TEST(FileUtilTest, RefusedTargets) {
    testsupport::TempDir dir;
    QuietLog log;
    fs::create_directories(dir / "folder" / "inside");
    EXPECT_FALSE(writeFileAtomically(dir / "folder", "x"));
    EXPECT_TRUE(fs::is_directory(dir / "folder" / "inside")) << "the folder is untouched";
    EXPECT_FALSE(writeFileAtomically(dir / "missing" / "file", "x"));
    EXPECT_FALSE(fs::exists(dir / "missing"));
    // One line per refused write: one for the target that is a folder, one for the parent that
    // does not exist and is not created.
    EXPECT_EQ(log.lines.size(), 2u);
}

// A copy replaces the target whole and keeps its permissions; a source the
// kernel cannot copy from (a /proc file says it is empty) is read through;
// a source that cannot be read, or a copy that fails half way, leaves the
// target as it was and no temporary behind.
TEST(FileUtilTest, AtomicCopyReplacesWholeOrLeavesTheTarget) {
    testsupport::TempDir dir;
    QuietLog log;
    std::string bytes(300000, '\0');
    // The pattern takes every byte value, zero included, and repeats after 2048 bytes. For i = 1,
    // 7919 >> 3 is 989, which narrows to 0xDD.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919) >> 3);
    ASSERT_TRUE(writeFileAtomically(dir / "source.zip", bytes));
    const fs::path target = dir / "target.zip";
    ASSERT_TRUE(writeFileAtomically(target, "old"));
    ::chmod(target.c_str(), 0600);

    ASSERT_TRUE(foundation::copyFileAtomically(dir / "source.zip", target));
    EXPECT_EQ(readFile(target), bytes);
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    ASSERT_TRUE(foundation::copyFileAtomically("/proc/self/status", dir / "status"));
    EXPECT_EQ(readFile(dir / "status").value_or("").rfind("Name:", 0), 0u);
    // Removed so that the list of stray files at the end holds nothing but the source.
    fs::remove(dir / "status");

    // The three failing copies below share this content, so one look at the end shows whether any
    // of them touched the target.
    ASSERT_TRUE(writeFileAtomically(target, "old"));
    std::string error;
    EXPECT_FALSE(foundation::copyFileAtomically(dir / "missing.zip", target, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(foundation::copyFileAtomically(dir.path(), target));
    const bool copied = underFileSizeLimit(4096, [&] { return foundation::copyFileAtomically(dir / "source.zip", target); });
    EXPECT_FALSE(copied) << "the file size limit stops the copy half way";
    EXPECT_EQ(readFile(target), "old");
    auto stray = strayFiles(dir.path(), "target.zip");
    EXPECT_EQ(stray, std::vector<std::string>{"source.zip"}) << "temporaries removed";
}

TEST(FileUtilTest, ReadFileRefusesMissingFilesAndFolders) {
    testsupport::TempDir dir;
    EXPECT_FALSE(readFile(dir / "none").has_value());
    // Linux lets a folder be opened for reading and fails only at the read itself, so this case
    // differs from a missing file.
    EXPECT_FALSE(readFile(dir.path()).has_value());
}

TEST(FileUtilTest, UniqueFilePathDrawsAgainWhileTaken) {
    testsupport::TempDir dir;
    for (auto n : {"1.png", "2.png"}) ASSERT_TRUE(writeFileAtomically(dir / n, "taken"));
    // The scripted numbers are drawn in turn: 1, 2 and 1 again meet files that exist, and 3 is the
    // first free name.
    foundation::ScopedRandomSource script(
        std::make_shared<foundation::ScriptedRandomSource>(std::vector<uint32_t>{1, 2, 1, 3}));

    auto path = foundation::uniqueRandomFilePath(dir.path(), "", ".png");
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(path->filename(), "3.png");
    EXPECT_FALSE(fs::exists(*path)) << "without reserve nothing is created";
    EXPECT_EQ(readFile(dir / "1.png"), "taken");
}

TEST(FileUtilTest, UniqueFilePathReservesSkipsUnsafeNamesAndGivesUp) {
    testsupport::TempDir dir;
    QuietLog log;
    // The first call passes over "../evil", which would leave the folder, and the empty name, then
    // takes "a". The second draws "a" again, finds it taken and goes on to "b".
    std::vector<std::string> names{"../evil", "", "a", "a", "b"};
    size_t i = 0;
    auto draw = [&] { return names[i++ % names.size()]; };

    auto first = foundation::uniqueFilePath(dir.path(), draw, /*reserve=*/true);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->filename(), "a");
    // Reserving creates the file at once; that is what makes the second call see "a" as taken.
    EXPECT_TRUE(fs::exists(*first));
    auto second = foundation::uniqueFilePath(dir.path(), draw, true);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->filename(), "b");
    EXPECT_FALSE(fs::exists(dir.path().parent_path() / "evil"));

    // The source keeps offering a taken name, so the limit of 10 draws is what ends the search.
    auto none = foundation::uniqueFilePath(dir.path(), [] { return std::string("a"); }, false, 10);
    EXPECT_FALSE(none.has_value());
}

namespace {

// A folder holding one file `name` with `text`.
void makeFolder(const fs::path& folder, const std::string& name, const std::string& text) {
    fs::create_directories(folder);
    // ASSERT_TRUE returns only from this helper. The calling test runs on, though it is marked as
    // failed.
    ASSERT_TRUE(writeFileAtomically(folder / name, text));
}

// Replacing a folder never leaves the target without one: the new folder
// takes its place and the old one is gone; a replacement that cannot be
// put there (missing, or not a folder) leaves the target as it was.
TEST(FileUtilTest, ReplaceFolderSwapsInOneStepOrChangesNothing) {
    testsupport::TempDir dir;
    QuietLog quiet;
    const fs::path target = dir / "package";

    makeFolder(dir / "new1", "a.txt", "first");
    ASSERT_TRUE(foundation::replaceFolder(dir / "new1", target)) << "into an empty place";
    EXPECT_EQ(readFile(target / "a.txt"), "first");
    // The new folder is moved rather than copied, so its old place must be empty.
    EXPECT_FALSE(fs::exists(dir / "new1"));

    makeFolder(dir / "new2", "b.txt", "second");
    ASSERT_TRUE(foundation::replaceFolder(dir / "new2", target));
    EXPECT_EQ(readFile(target / "b.txt"), "second");
    EXPECT_FALSE(fs::exists(target / "a.txt")) << "the old folder is gone, not merged";
    EXPECT_FALSE(fs::exists(dir / "new2"));

    std::string why;
    EXPECT_FALSE(foundation::replaceFolder(dir / "missing", target, &why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(readFile(target / "b.txt"), "second") << "a failed replacement keeps the old folder";

    ASSERT_TRUE(writeFileAtomically(dir / "plain.txt", "not a folder"));
    EXPECT_FALSE(foundation::replaceFolder(dir / "plain.txt", target));
    EXPECT_EQ(readFile(target / "b.txt"), "second");
    // The refused source is not used up either; the caller still has its file.
    EXPECT_EQ(readFile(dir / "plain.txt"), "not a folder");
}

// Two folders swap places whole; a swap that cannot happen changes nothing.
TEST(FileUtilTest, ExchangingSwapsTwoFoldersOrChangesNothing) {
    testsupport::TempDir dir;
    const auto a = dir.path() / "a", b = dir.path() / "b";
    std::filesystem::create_directories(a / "inner");
    std::filesystem::create_directories(b);
    // The files lie at different depths under different names, so a merge or a half-done swap
    // would show in the checks below.
    ASSERT_TRUE(writeFileAtomically(a / "inner" / "one.txt", "from a"));
    ASSERT_TRUE(writeFileAtomically(b / "two.txt", "from b"));
    ASSERT_TRUE(foundation::exchangePaths(a, b));
    EXPECT_EQ(readFile(a / "two.txt"), "from b");
    EXPECT_EQ(readFile(b / "inner" / "one.txt"), "from a");
    EXPECT_FALSE(std::filesystem::exists(a / "inner"));

    QuietLog quiet;
    std::string why;
    EXPECT_FALSE(foundation::exchangePaths(a, dir.path() / "missing", &why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(readFile(a / "two.txt"), "from b");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) names.push_back(entry.path().filename().string());
    // directory_iterator gives no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b"})) << "nothing left beside them";
}

}  // namespace
