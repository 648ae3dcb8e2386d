// The built-in pack zips as the build made them: each unpacks, confined to
// its own top folder, into exactly the store layout of its kind, and its
// pictures are what the editors expect to read.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/graphics/ImageCodec.h"
#include "platform/storage/ZipExtractor.h"
#include "tests/packs/PictureChecks.h"
#include "tests/support/TempDir.h"

// POSIX leaves it to the program to declare this variable. The generator test at the end copies it
// into the child's environment.
extern char** environ;

namespace fs = std::filesystem;
using graphics::Image;
using graphics::ImageCodec;
using graphics::ImageFormat;
using graphics::ImagePtr;

namespace {

// Filter is the one kind with a layout of its own; layoutOf gives the other three the same folders
// and extensions.
enum class Kind { Filter, Background, Sticker, Overlay };

// The name does three jobs: it is the zip's file stem, the pack's top folder and the stem of the
// cover picture inside that folder.
struct PackCase {
    const char* name;
    Kind kind;
};

const PackCase kPacks[] = {
    {"BASIC", Kind::Background}, {"COLOR", Kind::Filter},  {"BRIGHT", Kind::Filter}, {"SELFIE FUN", Kind::Sticker},
    {"EMOJI", Kind::Sticker},    {"POP ART", Kind::Sticker}, {"FREE", Kind::Overlay},
};

// The folders an item lives in, and the extensions of its two files.
struct KindLayout {
    std::string thumbFolder, thumbExtension, mainFolder, mainExtension;
};

KindLayout layoutOf(Kind kind) {
    if (kind == Kind::Filter) return {"THUMB", ".JPG", "LUT", ".png"};
    return {"Thumb", ".png", "Main", ".png"};
}

fs::path zipOf(const std::string& name) { return fs::path(VELTA_PACKS_DIR) / (name + ".zip"); }

// Every regular file under `root`, as paths relative to it with "/".
std::set<std::string> filesUnder(const fs::path& root) {
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) out.insert(fs::relative(e.path(), root).generic_string());
    return out;
}

// Counts direct children, files and folders alike, without going deeper. A missing folder makes
// the iterator throw, so callers that want a readable failure check the folder first.
size_t entriesIn(const fs::path& folder) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Uses EXPECT because ASSERT can't be used in a function that returns a value. It therefore
// returns even after a failure, possibly with a null image, and callers must assert on the result
// before using it. A file that can't be opened arrives here as zero bytes.
ImagePtr decode(const fs::path& file, ImageFormat expected) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(ImageCodec::sniff(bytes.data(), bytes.size()), expected) << file;
    auto result = ImageCodec::decode(bytes);
    EXPECT_TRUE(result) << file << ": " << result.error;
    return result.image;
}

class PackZips : public ::testing::Test {
protected:
    // Unpacks a built zip the way the installer does, into a folder of its
    // own, and gives the pack's folder.
    fs::path unpack(const std::string& name) {
        storage::ZipOptions options;
        options.expectedTopFolder = name;
        // A folder per pack keeps packs unpacked by the same test apart, so the layout test can
        // expect exactly one entry next to the pack's own folder.
        fs::path into = dir_ / ("unpacked " + name);
        auto result = storage::ZipExtractor::extract(zipOf(name), into, options);
        EXPECT_TRUE(result) << name << ": " << result.error;
        return into / name;
    }
    // gtest builds a new fixture for every test, so what one test unpacks is not seen by the next.
    testsupport::TempDir dir_;
};

TEST_F(PackZips, EachUnpacksIntoExactlyTheStoreLayoutOfItsKind) {
    for (const auto& pack : kPacks) {
        SCOPED_TRACE(pack.name);
        fs::path folder = unpack(pack.name);
        // Must stop here on failure, since the directory iterators below throw on a folder that
        // isn't there.
        ASSERT_TRUE(fs::is_directory(folder));
        // Nothing but the pack's own folder at the top.
        EXPECT_EQ(entriesIn(folder.parent_path()), 1u);

        const KindLayout layout = layoutOf(pack.kind);
        // The thumbnails set the count, and both folders must then hold exactly 1 to count. With
        // thumbnails 1 to 7 and 9 the count is 8, so 8 is reported missing and 9 as extra.
        const size_t count = entriesIn(folder / layout.thumbFolder);
        EXPECT_GE(count, 8u) << "a built-in pack offers a real choice";
        std::set<std::string> expected{std::string(pack.name) + ".png"};
        for (size_t n = 1; n <= count; ++n) {
            expected.insert(layout.thumbFolder + "/" + std::to_string(n) + layout.thumbExtension);
            expected.insert(layout.mainFolder + "/" + std::to_string(n) + layout.mainExtension);
        }
        // Comparing whole sets catches stray files as well as missing ones; looking up the
        // expected names one by one would miss the strays.
        EXPECT_EQ(filesUnder(folder), expected);
    }
}

TEST_F(PackZips, EveryPictureDecodesInTheFormatItsNameSays) {
    for (const auto& pack : kPacks) {
        SCOPED_TRACE(pack.name);
        fs::path folder = unpack(pack.name);
        for (const auto& file : filesUnder(folder)) {
            // The test is case-sensitive: ".jpg" or ".PNG" would fail the assertion below.
            bool jpeg = file.ends_with(".JPG");
            ASSERT_TRUE(jpeg || file.ends_with(".png")) << file;
            auto picture = decode(folder / file, jpeg ? ImageFormat::JPEG : ImageFormat::PNG);
            ASSERT_TRUE(picture) << file;
            EXPECT_GE(picture->pixelWidth(), 100) << file;
            EXPECT_GE(picture->pixelHeight(), 100) << file;
        }
    }
}

TEST_F(PackZips, FilterTablesAreSmoothDistinctLooksAndNotTheIdentity) {
    // Collected over both packs, so that a look in COLOR is also compared with those in BRIGHT.
    std::vector<std::pair<std::string, packchecks::Pixels>> tables;
    for (const char* name : {"COLOR", "BRIGHT"}) {
        fs::path folder = unpack(name);
        for (size_t n = 1; n <= entriesIn(folder / "LUT"); ++n) {
            std::string label = std::string(name) + "/LUT/" + std::to_string(n) + ".png";
            SCOPED_TRACE(label);
            auto table = decode(folder / "LUT" / (std::to_string(n) + ".png"), ImageFormat::PNG);
            ASSERT_TRUE(table);
            // The table measurements index 64 x 64 x 64 cells without checking bounds, so the size
            // has to be settled before they run.
            ASSERT_EQ(table->pixelWidth(), 512);
            ASSERT_EQ(table->pixelHeight(), 512);
            packchecks::Pixels cells(*table);
            EXPECT_TRUE(packchecks::isOpaque(cells));
            // An identity table would measure about 0 on both. The limits ask for one cell at
            // least about 20 of 255 levels away (0.08 x 255 = 20.4) and an average shift of nearly
            // 4.
            auto away = packchecks::distanceFromIdentity(cells);
            EXPECT_GT(away.max, 0.08);
            EXPECT_GT(away.mean, 0.015);
            EXPECT_LE(packchecks::largestNeighbourStep(cells), packchecks::kSmoothStepLimit);
            // The move empties cells, so it has to follow the last measurement.
            tables.emplace_back(label, std::move(cells));
        }
    }
    // Starting j after i compares each pair once and never a table with itself, which would give 0
    // and fail.
    for (size_t i = 0; i < tables.size(); ++i)
        for (size_t j = i + 1; j < tables.size(); ++j)
            EXPECT_GT(packchecks::meanDifference(tables[i].second, tables[j].second), 0.015)
                << tables[i].first << " looks like " << tables[j].first;
}

TEST_F(PackZips, BackgroundPicturesRepeatWithoutSeams) {
    fs::path folder = unpack("BASIC");
    for (size_t n = 1; n <= entriesIn(folder / "Main"); ++n) {
        SCOPED_TRACE("BASIC/Main/" + std::to_string(n) + ".png");
        auto tile = decode(folder / "Main" / (std::to_string(n) + ".png"), ImageFormat::PNG);
        ASSERT_TRUE(tile);
        packchecks::Pixels pixels(*tile);
        EXPECT_TRUE(packchecks::isOpaque(pixels));
        EXPECT_TRUE(packchecks::tilesSeamlessly(pixels));
    }
}

TEST_F(PackZips, StickersAreTransparentSquaresWithAPicture) {
    for (const char* name : {"SELFIE FUN", "EMOJI", "POP ART"}) {
        fs::path folder = unpack(name);
        for (size_t n = 1; n <= entriesIn(folder / "Main"); ++n) {
            SCOPED_TRACE(std::string(name) + "/Main/" + std::to_string(n) + ".png");
            auto sticker = decode(folder / "Main" / (std::to_string(n) + ".png"), ImageFormat::PNG);
            auto thumb = decode(folder / "Thumb" / (std::to_string(n) + ".png"), ImageFormat::PNG);
            ASSERT_TRUE(sticker && thumb);
            EXPECT_EQ(sticker->pixelWidth(), sticker->pixelHeight());
            EXPECT_LT(thumb->pixelWidth(), sticker->pixelWidth());
            // The first element fixes the type as a pair of ints, which the bare braces after it
            // take on. The largest valid index is the size minus one.
            for (auto [x, y] : {std::pair{0, 0}, {sticker->pixelWidth() - 1, 0}, {0, sticker->pixelHeight() - 1}})
                EXPECT_EQ(sticker->colorAt(x, y).a, 0) << x << "," << y;
            // The lower bound rejects a nearly empty picture, the upper one a picture that fills
            // its square and leaves hardly any transparent surround.
            double covered = packchecks::coveredFraction(packchecks::Pixels(*sticker));
            EXPECT_GT(covered, 0.2);
            EXPECT_LT(covered, 0.95);
        }
    }
}

TEST_F(PackZips, OverlaysAreOpaqueAndNotFlat) {
    fs::path folder = unpack("FREE");
    for (size_t n = 1; n <= entriesIn(folder / "Main"); ++n) {
        SCOPED_TRACE("FREE/Main/" + std::to_string(n) + ".png");
        auto overlay = decode(folder / "Main" / (std::to_string(n) + ".png"), ImageFormat::PNG);
        ASSERT_TRUE(overlay);
        packchecks::Pixels pixels(*overlay);
        EXPECT_TRUE(packchecks::isOpaque(pixels));
        // A picture of one flat colour has a spread of 0.
        EXPECT_GT(packchecks::brightnessSpread(pixels), 0.03);
    }
}

// Runs the generator for a few packs into a fresh folder: the result must be
// byte for byte what the build made.
TEST(PackGenerator, MakesTheSameBytesEveryTime) {
    testsupport::TempDir out;
    const std::vector<std::string> names = {"BASIC", "POP ART"};
    // By convention the program's own path comes first, followed by the output folder and the
    // packs to make.
    std::vector<std::string> args = {VELTA_MAKE_PACKS, out.path().string()};
    args.insert(args.end(), names.begin(), names.end());
    std::vector<char*> argv;
    // These pointers lead into the strings held by args, so args must not change or go away until
    // the spawn call has returned. The list needs its closing null, as does envp below.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Font libraries' lifetime caches are not this test's business.
    std::vector<std::string> env = {"ASAN_OPTIONS=detect_leaks=0"};
    // The inherited setting is skipped because ours is already in the list, and two entries of one
    // name would leave it unclear which counts. The rest is passed on unchanged.
    for (char** e = environ; *e; ++e)
        if (!std::string_view(*e).starts_with("ASAN_OPTIONS=")) env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    // Returns an error number directly instead of setting errno. It takes argv[0] as a path and
    // does not search PATH.
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()), 0);
    int status = 0;
    // Waiting comes before reading any output, as the child may still be writing its zips until it
    // exits.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The exit code means something only after a normal exit, so WIFEXITED is asked first; a child
    // killed by a signal fails here.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    auto bytes = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        auto again = bytes(out / (name + ".zip"));
        // Two unreadable files would both give empty vectors and compare equal, so emptiness is
        // ruled out separately.
        EXPECT_FALSE(again.empty());
        EXPECT_TRUE(again == bytes(zipOf(name)));
    }
    // One zip for each of the two names; the figure has to follow the list above.
    EXPECT_EQ(std::distance(fs::directory_iterator(out.path()), fs::directory_iterator()), 2) << "no leftovers";
}

}  // namespace
