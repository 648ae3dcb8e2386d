/*
 * Runs ZipExtractor::extract on real archives in temporary folders and compares the whole
 * directory tree afterwards with the exact list expected, so a stray temporary file fails a test
 * as surely as a missing one. Most archives come from ziptest::writeZip, which can also write
 * false sizes and odd names; two come from the zip command. Accepted packs must replace their own
 * folder and leave neighbours alone, while refused ones must leave the disk as it was. Limits
 * travel in ZipOptions, and the outcome comes back as ok, error, fileCount and totalBytes.
 */
#include "platform/storage/ZipExtractor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/platform/storage/ZipFixture.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using storage::ZipExtractor;
using storage::ZipOptions;
using ziptest::ZipEntry;

// Reads in binary mode so that bytes compare exactly. A file that cannot be opened gives an empty
// string, not a failure.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every file and folder under `root`, relative, sorted (hidden ones too).
std::vector<std::string> tree(const fs::path& root) {
    std::vector<std::string> out;
    std::error_code ec;
    // With the error_code overload a root that does not exist gives an empty list instead of an
    // exception. Folders get a trailing slash, so an empty folder shows up and cannot be mistaken
    // for a file.
    for (auto& e : fs::recursive_directory_iterator(root, ec))
        out.push_back(fs::relative(e.path(), root).string() + (e.is_directory() ? "/" : ""));
    // Directory iteration has no fixed order, so the exact comparisons in the tests depend on this
    // sort.
    std::sort(out.begin(), out.end());
    return out;
}

// GoogleTest builds a new fixture object for each test, so each one starts with its own dir_.
class ZipTest : public ::testing::Test {
protected:
    fs::path zip(const std::vector<ZipEntry>& entries, const std::string& name = "pack.zip") {
        fs::path p = dir_ / name;
        // ASSERT_TRUE would not compile here, because its early return gives no value and this
        // function returns a path.
        EXPECT_TRUE(ziptest::writeZip(p, entries));
        return p;
    }
    // The kind folder as a store would have it: an older pack and the zip beside.
    fs::path destination() {
        fs::path d = dir_ / "STICKER";
        fs::create_directories(d / "Old");
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // an extraction starts.
        std::ofstream(d / "Old" / "1.png") << "old pack";
        return d;
    }
    testsupport::TempDir dir_;
};

TEST_F(ZipTest, PackUnzipsIntoItsFolder) {
    // 300000 equal bytes deflate to a very small entry. The options below leave the ratio cap at
    // its default, and that default has to let a pack like this through.
    std::string big(300000, 'x');
    auto z = zip({{"Pack/", ""}, {"Pack/Pack.png", "cover"}, {"Pack/Thumb/1.png", "thumb"}, {"Pack/Main/1.png", big},
                  {"__MACOSX/Pack/._Pack.png", "junk"}, {"Pack/.DS_Store", "junk"}});
    auto dest = destination();
    ZipOptions options;
    options.expectedTopFolder = "Pack";
    auto result = ZipExtractor::extract(z, dest, options);
    ASSERT_TRUE(result.ok) << result.error;
    // Only the cover, the thumb and the big file count: the folder entry and the two junk entries
    // do not. The total is therefore 5 + 5 + 300000 = 300010 bytes.
    EXPECT_EQ(result.fileCount, 3u);
    EXPECT_EQ(result.totalBytes, 5u + 5u + big.size());
    EXPECT_EQ(tree(dest), (std::vector<std::string>{"Old/", "Old/1.png", "Pack/", "Pack/Main/", "Pack/Main/1.png",
                                                    "Pack/Pack.png", "Pack/Thumb/", "Pack/Thumb/1.png"}));
    EXPECT_EQ(readAll(dest / "Pack" / "Main" / "1.png"), big);
    EXPECT_EQ(readAll(dest / "Pack" / "Pack.png"), "cover");
    // Nothing is left beside the destination but the zip and the folder.
    EXPECT_EQ(tree(dir_.path()).size(), tree(dest).size() + 2);
}

TEST_F(ZipTest, ReinstallReplacesThePackFolder) {
    auto dest = destination();
    fs::create_directories(dest / "Pack");
    std::ofstream(dest / "Pack" / "stale.png") << "stale";
    auto z = zip({{"Pack/new.png", "new"}});
    ZipOptions options;
    options.expectedTopFolder = "Pack";
    ASSERT_TRUE(ZipExtractor::extract(z, dest, options).ok);
    // The old folder is replaced, not merged: stale.png is not in the new archive, so it must be
    // gone.
    EXPECT_EQ(tree(dest / "Pack"), std::vector<std::string>{"new.png"});
    EXPECT_EQ(readAll(dest / "Old" / "1.png"), "old pack");
}

TEST_F(ZipTest, FilesWithoutATopFolderGoIntoANewDestination) {
    auto z = zip({{"a.png", "a"}, {"sub/b.png", "b"}});
    // Neither the destination nor its parents exist yet, so extract has to create the whole chain.
    // With no expectedTopFolder given, entries land directly in the destination.
    auto dest = dir_ / "TEMPLATE" / "Birthday" / "Card1";
    auto result = ZipExtractor::extract(z, dest);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(tree(dest), (std::vector<std::string>{"a.png", "sub/", "sub/b.png"}));
}

// A refused archive fails as a whole: nothing new appears, nothing old changes.
TEST_F(ZipTest, HostileArchivesAreRefusedAndLeaveNothing) {
    // Cases that give no limits get 1 GiB and 100 entries, which are high enough that only the
    // named defect can cause the refusal.
    struct Case {
        const char* what;
        std::vector<ZipEntry> entries;
        uint64_t maxBytes = 1ull << 30;
        size_t maxEntries = 100;
    };
    ZipEntry link{"Pack/evil", "/etc/passwd"};
    link.isLink = true;
    // Stores 5000 bytes but declares 10, with a checksum taken over all 5000. Reading just the
    // declared 10 bytes would not match that checksum.
    ZipEntry lying{"Pack/liar.png", std::string(5000, 'z')};
    lying.lieAboutSize = true;
    lying.declaredSize = 10;
    // Declares 50 GiB for 100 stored bytes, so the declared size alone breaks the 1 GiB cap.
    ZipEntry hugeClaim{"Pack/bomb.png", std::string(100, 'z')};
    hugeClaim.lieAboutSize = true;
    hugeClaim.declaredSize = 50ull << 30;
    std::vector<ZipEntry> many;
    // 101 entries, one more than the default maxEntries of 100.
    for (int i = 0; i < 101; ++i) many.push_back({"Pack/" + std::to_string(i), "x"});
    // Several cases put a good Pack/ok.png before the bad entry. An extractor that had already
    // written it when it met the bad one must still leave no trace of it.
    Case cases[] = {
        {"parent escape", {{"Pack/ok.png", "ok"}, {"../evil", "x"}}},
        {"parent inside the path", {{"Pack/../../evil", "x"}}},
        {"backslash parent", {{"Pack\\..\\..\\evil", "x"}}},
        {"absolute path", {{"/tmp/velta-abs-evil", "x"}}},
        {"drive path", {{"C:\\evil", "x"}}},
        {"link entry", {{"Pack/ok.png", "ok"}, link}},
        {"wrong top folder", {{"Pack/ok.png", "ok"}, {"Other/x.png", "x"}}},
        {"top folder missing", {{"Pack.png", "x"}}},
        {"size and checksum lie", {{"Pack/ok.png", "ok"}, lying}},
        {"declared size over the cap", {hugeClaim}},
        {"inflated size over the cap", {{"Pack/a", std::string(6000, 'a')}}, 5000},
        {"too many entries", many},
        {"same file twice", {{"Pack/a.png", "1"}, {"Pack/a.png", "2"}}},
    };
    for (auto& c : cases) {
        // A new folder for each case keeps leftovers of one case from showing up in the next.
        testsupport::TempDir scratch;
        fs::path z = scratch / "pack.zip";
        ASSERT_TRUE(ziptest::writeZip(z, c.entries)) << c.what;
        fs::path dest = scratch / "STICKER";
        fs::create_directories(dest / "Old");
        std::ofstream(dest / "Old" / "1.png") << "old pack";
        ZipOptions options;
        options.expectedTopFolder = "Pack";
        options.maxTotalBytes = c.maxBytes;
        options.maxEntries = c.maxEntries;
        auto result = ZipExtractor::extract(z, dest, options);
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_FALSE(result.error.empty()) << c.what;
        // Lists the scratch folder and not just the destination, so a staging folder left beside
        // STICKER or a file that climbed out of it is caught too.
        EXPECT_EQ(tree(scratch.path()), (std::vector<std::string>{"STICKER/", "STICKER/Old/", "STICKER/Old/1.png",
                                                                  "pack.zip"}))
            << c.what << ": " << result.error;
    }
    // This path lies outside every scratch folder, so the tree comparison above could not see it.
    EXPECT_FALSE(fs::exists("/tmp/velta-abs-evil"));
}

TEST_F(ZipTest, DamagedArchivesFailCleanly) {
    std::string payload;
    // The largest product, 199999 * 7919 = 1583792081, still fits in a 32-bit int. The byte
    // pattern repeats every 256 bytes.
    for (int i = 0; i < 200000; ++i) payload += static_cast<char>((i * 7919) % 256);
    auto good = zip({{"Pack/data.bin", payload}});
    std::string bytes = readAll(good);

    // The end record of a zip without a comment is 22 bytes long, so cutting 10 bytes damages the
    // record that leads to the directory, while the entry data stays whole.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"truncated", bytes.substr(0, bytes.size() / 2)},
        {"directory cut off", bytes.substr(0, bytes.size() - 10)},
        {"not a zip", "hello, this is not a zip archive"},
        {"empty file", ""},
        {"flipped data bytes", [&] {
             std::string b = bytes;
             // Offset 200 is past the local header and its short name, so the flips hit the
             // compressed data. The directory still reads well, and the damage only shows once the
             // entry is unpacked.
             for (size_t i = 200; i < 260; ++i) b[i] = static_cast<char>(b[i] ^ 0x5a);
             return b;
         }()},
    };
    for (auto& c : cases) {
        testsupport::TempDir scratch;
        fs::path z = scratch / "pack.zip";
        std::ofstream(z, std::ios::binary) << c.bytes;
        ZipOptions options;
        options.expectedTopFolder = "Pack";
        auto result = ZipExtractor::extract(z, scratch / "STICKER", options);
        EXPECT_FALSE(result.ok) << c.what;
        // STICKER did not exist beforehand, so a failed extraction must not leave even an empty
        // destination.
        EXPECT_EQ(tree(scratch.path()), (std::vector<std::string>{"pack.zip"})) << c.what << ": " << result.error;
    }
    testsupport::TempDir scratch;
    EXPECT_FALSE(ZipExtractor::extract(scratch / "missing.zip", scratch / "out").ok);
}

TEST_F(ZipTest, AcceptsArchivesFromTheZipCommand) {
    // An archive made by Info-ZIP, as pack authors would make it.
    fs::path src = dir_ / "src";
    fs::create_directories(src / "Pack" / "LUT");
    std::ofstream(src / "Pack" / "LUT" / "1.png") << "lut";
    std::ofstream(src / "Pack" / "Pack.png") << "cover";
    // Changing into src first makes the stored names start with Pack/, as expectedTopFolder
    // demands. The quotes keep a path with spaces in one piece.
    std::string cmd = "cd '" + src.string() + "' && zip -qr '" + (dir_ / "made.zip").string() + "' Pack";
    // Needs a shell and the zip command on the machine; without them the test fails here rather
    // than being skipped.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    ZipOptions options;
    options.expectedTopFolder = "Pack";
    auto result = ZipExtractor::extract(dir_ / "made.zip", dir_ / "FILTER", options);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(readAll(dir_ / "FILTER" / "Pack" / "LUT" / "1.png"), "lut");
    // zip -r stores entries for Pack/ and Pack/LUT/ as well, and these are not counted.
    EXPECT_EQ(result.fileCount, 2u);
}

TEST_F(ZipTest, LinksStoredByTheZipCommandAreRefused) {
    fs::path src = dir_ / "src";
    fs::create_directories(src / "Pack");
    std::ofstream(src / "Pack" / "a.png") << "a";
    fs::create_symlink("/etc/passwd", src / "Pack" / "passwd");
    // The y flag stores the link itself. Without it zip would follow the link and pack the
    // target's contents as a plain file, and there would be nothing to refuse.
    std::string cmd = "cd '" + src.string() + "' && zip -qry '" + (dir_ / "links.zip").string() + "' Pack";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    ZipOptions options;
    options.expectedTopFolder = "Pack";
    auto result = ZipExtractor::extract(dir_ / "links.zip", dir_ / "STICKER", options);
    EXPECT_FALSE(result.ok);
    // Checks the reason as well, so a refusal for some other cause does not pass.
    EXPECT_NE(result.error.find("link"), std::string::npos) << result.error;
    EXPECT_FALSE(fs::exists(dir_ / "STICKER" / "Pack"));
}

}  // namespace

namespace {

TEST_F(ZipTest, CompressionRatioCapRefusesZipBombs) {
    struct Case {
        const char* what;
        std::string bytes;
        double maxRatio;
        bool ok;
        int copies = 1;  // entries holding `bytes`
    };
    const std::string zeros(2 << 20, '\0');  // deflates about a thousand times
    std::string noise(2 << 20, '\0');
    uint32_t x = 12345;
    // Unsigned arithmetic wraps by definition, so the noise is the same on every run. The top byte
    // is used because the low bits of such a generator repeat after short periods.
    for (auto& c : noise) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
    const Case cases[] = {
        {"highly compressed entry over the floor", zeros, 100, false},
        {"the same entry without a ratio cap", zeros, 0, true},
        {"incompressible entry over the floor", noise, 100, true},
        {"highly compressed entry under the floor", std::string(512 << 10, '\0'), 100, true},
        {"many highly compressed entries, each under the floor", std::string(512 << 10, '\0'), 100, false, 8},
        {"many incompressible entries, each under the floor", noise.substr(0, 512 << 10), 100, true, 8},
    };
    for (const auto& c : cases) {
        testsupport::TempDir scratch;
        fs::path z = scratch / "pack.zip";
        std::vector<ziptest::ZipEntry> entries = {{"Pack/ok.png", "ok"}};
        // Each copy gets its own name, since a repeated name is refused for a different reason.
        for (int i = 0; i < c.copies; ++i) entries.push_back({"Pack/big" + std::to_string(i) + ".png", c.bytes});
        ASSERT_TRUE(ziptest::writeZip(z, entries)) << c.what;
        ZipOptions options;
        options.expectedTopFolder = "Pack";
        // Zero switches the ratio check off, as the second case shows.
        options.maxCompressionRatio = c.maxRatio;
        // The floor is 1 MiB. A single 512 KiB entry stays below it, but eight make 4 MiB, so the
        // check has to work on the running total and not on each entry alone.
        options.ratioFloorBytes = 1 << 20;
        auto result = ZipExtractor::extract(z, scratch / "STICKER", options);
        EXPECT_EQ(result.ok, c.ok) << c.what << ": " << result.error;
        // ok.png is the first entry and harmless by itself, so its absence shows that a refusal
        // covers the whole archive.
        EXPECT_EQ(fs::exists(scratch / "STICKER" / "Pack" / "ok.png"), c.ok) << c.what;
        if (!c.ok) {
            EXPECT_NE(result.error.find("inflates"), std::string::npos) << result.error;
        }
    }
}

}  // namespace
