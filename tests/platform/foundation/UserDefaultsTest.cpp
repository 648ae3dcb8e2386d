/*
 * Stores and reads app defaults through the shared UserDefaults object and compares them with the
 * property list file behind it. Dropping the shared object with resetStandard makes the next
 * standard() load the file again, which stands in for an app restart. Further tests plant damaged
 * files, kill writing processes and write from several threads, to show that stored values survive
 * and unreadable files are set aside. Log lines are captured to check that refusals and damage are
 * reported.
 */
#include "platform/foundation/UserDefaults.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Log.h"
#include "tests/support/AppTest.h"

using namespace foundation;
using PL = PropertyList;
namespace fs = std::filesystem;

namespace {

// Captures log lines for the length of a test. The sink refers to this object, so TearDown has to
// put the previous sink back before the fixture is destroyed.
class UserDefaultsTest : public testsupport::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        previousSink_ = setLogSink([this](std::string_view line) {
            // Log lines may come from several threads at once, as the concurrency test runs six.
            std::lock_guard lock(logMutex_);
            logs_.emplace_back(line);
        });
    }
    void TearDown() override {
        setLogSink(previousSink_);
        AppTest::TearDown();
    }

    fs::path file() { return container().preferences() / "com.velta.app.plist"; }
    // Reads the file directly, past the object under test. A missing or unreadable file and one
    // whose top level is not a dictionary all give an empty dictionary, so an empty result does
    // not say which it was.
    PL::Dictionary onDisk() {
        auto stored = PL::readFile(file());
        return stored && stored->dictionary() ? *stored->dictionary() : PL::Dictionary{};
    }
    // Finds the files set aside as damaged by the ".corrupt-" in their names. The directory has to
    // exist, or the iterator throws.
    std::vector<fs::path> keptAside() {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(container().preferences()))
            if (e.path().filename().string().find(".corrupt-") != std::string::npos) out.push_back(e.path());
        return out;
    }

    std::mutex logMutex_;
    std::vector<std::string> logs_;
    LogSink previousSink_;
};

TEST_F(UserDefaultsTest, EveryValueTypeIsStoredAndReadBackFromTheFile) {
    auto& d = UserDefaults::standard();
    EXPECT_EQ(d.file(), file());
    // The values are picked to show loss: the integer does not fit 32 bits, 0.1 has no exact
    // binary form, and the date carries a fraction of a second.
    const PL::Dictionary values = {
        {"bool", true},
        {"int", int64_t{-9000000000}},
        {"float", 0.25f},
        {"double", 0.1},
        {"string", "héllo"},
        {"data", PL::Bytes{0, 1, 2}},
        {"date", Date{700000000.123456789}},
        {"array", PL::Array{"a", 1}},
        {"dict", PL::Dictionary{{"nested", PL::Array{}}}},
    };
    for (const auto& [k, v] : values) EXPECT_TRUE(d.setObject(k, v)) << k;
    // No synchronize call comes before this, so the setters themselves must have written the file.
    EXPECT_EQ(onDisk(), values);

    UserDefaults::resetStandard();  // a restarted app reads the file
    auto& again = UserDefaults::standard();
    EXPECT_NE(&again, &d);
    EXPECT_TRUE(again.boolForKey("bool"));
    EXPECT_EQ(again.integerForKey("int"), -9000000000);
    EXPECT_EQ(again.floatForKey("float"), 0.25f);
    EXPECT_EQ(again.doubleForKey("double"), 0.1);
    EXPECT_EQ(again.stringForKey("string"), "héllo");
    EXPECT_EQ(again.dataForKey("data"), (PL::Bytes{0, 1, 2}));
    EXPECT_EQ(again.dateForKey("date"), (Date{700000000.123456789}));
    EXPECT_EQ(again.arrayForKey("array"), (PL::Array{"a", 1}));
    EXPECT_EQ(again.dictionaryForKey("dict"), (PL::Dictionary{{"nested", PL::Array{}}}));
    // Typed reads of another type give nothing; numbers convert.
    EXPECT_FALSE(again.stringForKey("int"));
    EXPECT_FALSE(again.arrayForKey("dict"));
    // Text that is no number reads as 0, and 0.1 is cut down to 0 in the next line. Any integer
    // but 0 reads as true.
    EXPECT_EQ(again.integerForKey("string"), 0);
    EXPECT_EQ(again.integerForKey("double"), 0);
    EXPECT_TRUE(again.boolForKey("int"));
}

TEST_F(UserDefaultsTest, PresenceIsToldApartFromEmptyValues) {
    auto& d = UserDefaults::standard();
    EXPECT_FALSE(d.objectForKey("name"));
    EXPECT_FALSE(d.hasObjectForKey("count"));
    d.setString("name", "");
    d.setInteger("count", 0);
    d.setBool("flag", false);
    // The empty string, 0 and false count as stored values, so presence has to be asked for
    // separately from the value.
    EXPECT_EQ(d.objectForKey("name"), PL(""));
    EXPECT_TRUE(d.hasObjectForKey("count"));
    EXPECT_TRUE(d.hasObjectForKey("flag"));

    EXPECT_TRUE(d.removeObjectForKey("name"));
    EXPECT_FALSE(d.objectForKey("name"));
    EXPECT_EQ(onDisk().count("name"), 0u);
    // Removing one key must leave the others in the file.
    EXPECT_EQ(onDisk().count("count"), 1u);
    // Setting null removes too.
    EXPECT_TRUE(d.setObject("count", PL()));
    EXPECT_FALSE(d.hasObjectForKey("count"));
    // A value that cannot be stored is refused and changes nothing.
    EXPECT_FALSE(d.setObject("flag", PL::Array{PL()}));
    // Null at the top level removes a key, but null inside an array makes the whole value invalid,
    // so the false stored earlier is still there.
    EXPECT_EQ(d.objectForKey("flag"), PL(false));
}

TEST_F(UserDefaultsTest, KeysThatAreNotUtf8AreRefusedAndNothingIsLost) {
    auto& d = UserDefaults::standard();
    // A value with a bad byte is accepted, unlike a key: replacing the byte in a value cannot make
    // two entries collide.
    ASSERT_TRUE(d.setString("kept", "caf\xc3\xa9 \xff"));
    // Both keys would be stored as the same Unicode text.
    EXPECT_FALSE(d.setString("a\xff", "one"));
    EXPECT_FALSE(d.setString("b\xff", "two"));
    // Keys are checked at depth too. These two differ in their bad byte alone, and replacing it
    // would merge them.
    EXPECT_FALSE(d.setObject("nested", PL::Array{PL::Dictionary{{"x\xfe", 1}, {"x\xff", 2}}}));
    EXPECT_FALSE(d.hasObjectForKey("a\xff"));
    EXPECT_FALSE(d.hasObjectForKey("nested"));
    bool toldWhy = false;
    for (const auto& line : logs_) toldWhy = toldWhy || line.find("not UTF-8") != std::string::npos;
    EXPECT_TRUE(toldWhy);

    EXPECT_TRUE(d.setString("b", "two"));
    UserDefaults::resetStandard();  // the file holds each key once, its valid text kept
    auto& again = UserDefaults::standard();
    EXPECT_EQ(again.stringForKey("kept"), "caf\xc3\xa9 \uFFFD");
    EXPECT_EQ(again.stringForKey("b"), "two");
    // Just "kept" and "b" reached the file; the refused keys left nothing behind.
    EXPECT_EQ(onDisk().size(), 2u);
}

TEST_F(UserDefaultsTest, KeysOfADamagedFileThatAreNotUtf8StayApart) {
    // Single-byte text with bytes that are not UTF-8, as a damaged file holds it.
    std::string bytes = PL(PL::Dictionary{{"a?", "one"}, {"b?", "two"}, {"c!", "x?y"}}).toBinary().value();
    // Swaps text for bytes of the same length, which keeps the offsets and lengths inside the
    // binary property list correct. It changes the first occurrence, so each placeholder must be
    // unique in the data.
    auto patch = [&](std::string_view from, std::string_view to) {
        auto at = bytes.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        bytes.replace(at, from.size(), to);
    };
    patch("a?", "a\xff");
    patch("b?", "b\xff");
    // Now two keys differ only in their invalid byte, 0xFF against 0xFE, and would become one if
    // both bytes were replaced by the same character.
    patch("c!", "a\xfe");
    patch("x?y", "x\xc3y");
    fs::create_directories(file().parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before it is loaded.
    std::ofstream(file(), std::ios::binary) << bytes;

    UserDefaults::resetStandard();
    // This saves the loaded keys along with the new one, so the reads after the second reset see
    // what was written back and not the planted bytes.
    ASSERT_TRUE(UserDefaults::standard().setString("new", "value"));
    UserDefaults::resetStandard();
    auto& again = UserDefaults::standard();
    EXPECT_EQ(again.dictionaryRepresentation().size(), 4u);
    // An invalid byte is read as the character with the same number: 0xFF becomes U+00FF, and 0xC3
    // in the value below becomes U+00C3.
    EXPECT_EQ(again.stringForKey("a\u00ff"), "one");
    EXPECT_EQ(again.stringForKey("b\u00ff"), "two");
    EXPECT_EQ(again.stringForKey("a\u00fe"), "x\u00c3y");
    EXPECT_EQ(again.stringForKey("new"), "value");
}

TEST_F(UserDefaultsTest, RegisteredDefaultsAnswerReadsButAreNeverWritten) {
    auto& d = UserDefaults::standard();
    d.registerDefaults({{"volume", 0.5}, {"firstRun", true}});
    EXPECT_EQ(d.doubleForKey("volume"), 0.5);
    EXPECT_TRUE(d.hasObjectForKey("firstRun"));
    // A registered default counts as present but not as stored, which is how callers can tell the
    // two apart.
    EXPECT_FALSE(d.hasStoredValueForKey("firstRun"));

    d.setBool("firstRun", false);
    d.setString("other", "x");
    EXPECT_FALSE(d.boolForKey("firstRun"));
    // A stored value wins over the registered one, even when it is false. "volume" was never set,
    // so it is missing from the file, yet the merged dictionary below includes it.
    EXPECT_EQ(onDisk(), (PL::Dictionary{{"firstRun", false}, {"other", "x"}}));
    EXPECT_EQ(d.dictionaryRepresentation().at("volume"), PL(0.5));

    d.removeObjectForKey("firstRun");
    EXPECT_TRUE(d.boolForKey("firstRun"));  // the registered value shows again
    EXPECT_TRUE(d.synchronize());
    EXPECT_EQ(onDisk(), (PL::Dictionary{{"other", "x"}}));
}

TEST_F(UserDefaultsTest, EachContainerHasItsOwnDefaults) {
    UserDefaults::standard().setString("who", "first");
    testsupport::TempDir other;
    // Switching the container is enough for standard() to use the new location; no reset is
    // needed.
    ASSERT_TRUE(Container::configure(other.path()));
    EXPECT_FALSE(UserDefaults::standard().objectForKey("who"));
    EXPECT_EQ(UserDefaults::standard().file().parent_path(), other / "Library" / "Preferences");
}

TEST_F(UserDefaultsTest, UnreadableFileIsKeptAsideAndNeverReplaced) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The last case is a valid property list whose top level is an array, so it parses but still
    // cannot serve as defaults.
    const Case cases[] = {
        {"garbage", "this is not a property list"},
        {"empty", ""},
        {"truncated", PL(PL::Dictionary{{"a", 1}}).toBinary()->substr(0, 20)},
        {"not a dictionary", *PL(PL::Array{1, 2}).toBinary()},
    };
    for (const auto& c : cases) {
        // Leftovers from the case before would break the check for exactly one file.
        for (const auto& p : keptAside()) fs::remove(p);
        ASSERT_TRUE(writeFileAtomically(file(), c.bytes));
        logs_.clear();
        // The planted file has to be in place before the reset, as the next standard() is what
        // loads it.
        UserDefaults::resetStandard();
        auto& d = UserDefaults::standard();
        EXPECT_FALSE(d.hasObjectForKey("a")) << c.name;
        auto aside = keptAside();
        ASSERT_EQ(aside.size(), 1u) << c.name;
        EXPECT_EQ(readFile(aside[0]), c.bytes) << c.name;
        // The damaged file is moved and not copied, which leaves its name free for the new file.
        EXPECT_FALSE(fs::exists(file())) << c.name;
        ASSERT_FALSE(logs_.empty()) << c.name;
        EXPECT_NE(logs_[0].find("kept aside"), std::string::npos) << logs_[0];

        // New values go to a new file; the old bytes stay where they were put.
        EXPECT_TRUE(d.setString("fresh", "yes"));
        EXPECT_EQ(onDisk(), (PL::Dictionary{{"fresh", "yes"}}));
        EXPECT_EQ(readFile(aside[0]), c.bytes) << c.name;
        fs::remove(file());
    }
}

TEST_F(UserDefaultsTest, WriterKilledMidWriteLeavesTheOldFileIntact) {
    auto& d = UserDefaults::standard();
    ASSERT_TRUE(d.setString("keep", "old value"));
    // Taken before the fork, to compare the file byte for byte after the child has died.
    std::string before = readFile(file()).value();

    // The child may not write more than 4 KB to any file: its write of a
    // large value is stopped by SIGXFSZ in the middle.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The value below is 1 MiB, far above this 4096-byte limit, so its write cannot finish.
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        d.setString("big", std::string(1 << 20, 'x'));
        // Reached only if the signal did not come, and then the check for a signalled exit fails.
        // _exit also skips the exit handlers inherited from the test process.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    EXPECT_EQ(readFile(file()), before);

    // Children killed at arbitrary moments while writing.
    for (int round = 0; round < 10; ++round) {
        pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            // Writes until killed, with a new length and letter each time, so that successive
            // files differ.
            for (int i = 0;; ++i) d.setString("counter", std::string(20000 + i, 'a' + i % 26));
        }
        // The delay grows from 2 ms in round 0 to 15.5 ms in round 9, so the kills land at
        // different points of the writing.
        usleep(2000 + round * 1500);
        kill(writer, SIGKILL);
        // Waiting until the child is gone makes sure that nothing writes while the file is read.
        waitpid(writer, &status, 0);
        auto stored = PL::readFile(file());
        ASSERT_TRUE(stored) << "round " << round;
        EXPECT_EQ(*stored->find("keep"), PL("old value"));
    }
    // This process still holds the values it had before the forks; the reset makes it load what
    // the children left on disk.
    UserDefaults::resetStandard();
    EXPECT_EQ(UserDefaults::standard().stringForKey("keep"), "old value");
    EXPECT_FALSE(UserDefaults::standard().hasObjectForKey("big"));
    // The load after the kills found nothing to set aside as damaged.
    EXPECT_TRUE(keptAside().empty());
}

TEST_F(UserDefaultsTest, ConcurrentWritersAndReadersLoseNothing) {
    auto& d = UserDefaults::standard();
    constexpr int kThreads = 6, kKeys = 25;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&d, t] {
            for (int k = 0; k < kKeys; ++k) {
                std::string key = "t" + std::to_string(t) + "k" + std::to_string(k);
                // Each key gets its own value, such as 3007 for "t3k7", so a mixed-up write shows
                // and not just a lost one. The reads that follow overlap with the writes of other
                // threads.
                d.setInteger(key, t * 1000 + k);
                (void)d.integerForKey("t0k0");
                (void)d.dictionaryRepresentation();
            }
        });
    }
    for (auto& th : threads) th.join();
    // Reading from the file again shows that the values were saved and not merely held in memory.
    UserDefaults::resetStandard();
    auto& reread = UserDefaults::standard();
    for (int t = 0; t < kThreads; ++t) {
        for (int k = 0; k < kKeys; ++k) {
            EXPECT_EQ(reread.integerForKey("t" + std::to_string(t) + "k" + std::to_string(k)), t * 1000 + k);
        }
    }
    // 6 threads with 25 keys each make 150 entries, with none lost and none added.
    EXPECT_EQ(onDisk().size(), static_cast<size_t>(kThreads * kKeys));
}

}  // namespace
