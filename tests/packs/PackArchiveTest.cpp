// Pack zips as the generator writes them: one top folder named after the
// pack (or none, for a flat template package), folder entries, the files'
// bytes, and no way out of the folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/storage/ZipExtractor.h"
#include "resources/packs/PackArchive.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using packs::PackArchive;

namespace {

std::vector<uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

// Binary mode keeps line breaks as they are on every platform. A missing file reads as an empty
// string, so comparing with known content also checks that the file exists.
std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Follows a pack from adding files through writing to unpacking with the app's own extractor, so
// both sides must agree on the format.
TEST(PackArchive, WritesOneTopFolderThatUnpacksWithItsFiles) {
    PackArchive pack("POP ART");
    pack.addFile("POP ART.png", bytesOf("icon"));
    pack.addFile("Thumb/1.png", bytesOf("thumb one"));
    pack.addFile("Main/1.png", bytesOf(std::string(5000, 'x')));

    std::vector<std::string> names;
    for (const auto& e : pack.entries()) names.push_back(e.name);
    // Each folder gets one entry, placed before the first file that needs it, and files keep the
    // order in which they were added. Three files and three folders make six entries.
    EXPECT_EQ(names, (std::vector<std::string>{"POP ART/", "POP ART/POP ART.png", "POP ART/Thumb/",
                                               "POP ART/Thumb/1.png", "POP ART/Main/", "POP ART/Main/1.png"}));

    testsupport::TempDir dir;
    std::string error;
    ASSERT_TRUE(pack.writeZip(dir / "zips", &error)) << error;
    // No file under the temporary name remains beside the finished zip.
    EXPECT_FALSE(fs::exists(dir / "zips" / ".POP ART.zip.partial"));

    storage::ZipOptions options;
    options.expectedTopFolder = "POP ART";
    auto result = storage::ZipExtractor::extract(dir / "zips" / "POP ART.zip", dir / "out", options);
    ASSERT_TRUE(result) << result.error;
    // Counts files alone: the three folder entries are not included.
    EXPECT_EQ(result.fileCount, 3u);
    EXPECT_EQ(read(dir / "out" / "POP ART" / "POP ART.png"), "icon");
    EXPECT_EQ(read(dir / "out" / "POP ART" / "Thumb" / "1.png"), "thumb one");
    EXPECT_EQ(read(dir / "out" / "POP ART" / "Main" / "1.png"), std::string(5000, 'x'));
}

TEST(PackArchive, AFlatPackUnpacksItsFilesAtTheTopAndStillRefusesWaysOut) {
    // In the flat layout the pack's name appears in the zip's file name but in none of the
    // entries.
    PackArchive pack("Party Showcase", PackArchive::Layout::Flat);
    pack.addFile("confetti.png", bytesOf("confetti"));
    pack.addFile("fonts/Face.ttf", bytesOf("font"));
    std::vector<std::string> names;
    for (const auto& e : pack.entries()) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"confetti.png", "fonts/", "fonts/Face.ttf"}));
    // The refused path leaves the pack usable: the zip written below holds the two earlier files.
    EXPECT_THROW(pack.addFile("../x.png", bytesOf("x")), std::invalid_argument);

    testsupport::TempDir dir;
    std::string error;
    ASSERT_TRUE(pack.writeZip(dir / "zips", &error)) << error;
    // Called without an expected top folder, since a flat pack has none.
    auto result = storage::ZipExtractor::extract(dir / "zips" / "Party Showcase.zip", dir / "out");
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(read(dir / "out" / "confetti.png"), "confetti");
    EXPECT_EQ(read(dir / "out" / "fonts" / "Face.ttf"), "font");
}

// Builds the pack twice from scratch and writes it to two places, so the bytes may depend on its
// name and content but not on where it is written.
TEST(PackArchive, TheSamePackGivesTheSameBytes) {
    testsupport::TempDir dir;
    for (const char* folder : {"a", "b"}) {
        PackArchive pack("EMOJI");
        pack.addFile("Main/1.png", bytesOf("same"));
        // The error text is optional; null is accepted.
        ASSERT_TRUE(pack.writeZip(dir / folder, nullptr));
    }
    EXPECT_EQ(read(dir / "a" / "EMOJI.zip"), read(dir / "b" / "EMOJI.zip"));
}

TEST(PackArchive, RefusesPathsThatLeaveThePackOrRepeat) {
    for (const char* bad : {"", "/etc/passwd", "../x.png", "Main/../../x.png", "Main//1.png", "./1.png",
                            "Main/", "Main\\1.png"}) {
        SCOPED_TRACE(bad);
        // A new pack for each path, so that a refusal can only come from the path itself and not
        // from an earlier entry.
        PackArchive pack("BASIC");
        EXPECT_THROW(pack.addFile(bad, bytesOf("x")), std::invalid_argument);
    }
    PackArchive pack("BASIC");
    pack.addFile("Main/1.png", bytesOf("x"));
    // Different bytes make no difference: a path can be added once, and the second call does not
    // replace the first.
    EXPECT_THROW(pack.addFile("Main/1.png", bytesOf("y")), std::invalid_argument);
    // Main already exists as the folder of the first file, and a file of the same name could not
    // be unpacked next to it.
    EXPECT_THROW(pack.addFile("Main", bytesOf("y")), std::invalid_argument);
    // The name becomes both the top folder and the zip's file name, so it has to be a single plain
    // path component.
    for (const char* badName : {"", "..", "A/B"}) EXPECT_THROW(PackArchive{badName}, std::invalid_argument);
}

TEST(PackArchive, AFailedWriteLeavesNoZip) {
    testsupport::TempDir dir;
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // write. A folder cannot be created beneath a regular file, which makes the write fail.
    std::ofstream(dir / "file") << "a file where the folder should be";
    PackArchive pack("FREE");
    pack.addFile("Main/1.png", bytesOf("x"));
    std::string error;
    EXPECT_FALSE(pack.writeZip(dir / "file" / "zips", &error));
    // Failure is reported by the return value and a message, not by an exception as with a bad
    // path.
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(dir / "file" / "zips" / "FREE.zip"));
}

}  // namespace
