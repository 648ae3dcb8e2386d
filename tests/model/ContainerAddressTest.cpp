// The addresses of video drafts' files: stored relative to the container,
// so that a container copied or moved elsewhere keeps its drafts, and old
// absolute addresses re-rooted into the container they are read in.

#include <gtest/gtest.h>

#include <fstream>

#include "model/ArchiveForms.h"
#include "model/ArchivedRecords.h"
#include "model/VideoEditor.h"
#include "model/VideoObject.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "tests/support/AppTest.h"

namespace {

namespace fs = std::filesystem;
using velta::containerFileURL;
using velta::pathFromContainerFileURL;

using ContainerAddressTest = testsupport::AppTest;

TEST_F(ContainerAddressTest, FilesInTheContainerAreStoredRelativeToIt) {
    const fs::path root = tempDir_ / "box";
    struct Case {
        fs::path file;
        std::string stored;
    };
    // The space is percent-encoded and "." is dropped. "boxes" begins with the same letters as
    // "box", so the check must go by whole path parts, not by a text prefix. ".." is resolved
    // first, which puts the last file outside the container.
    const Case cases[] = {
        {root / "Documents" / "VIDEOS" / "a b.mov", "Documents/VIDEOS/a%20b.mov"},
        {root / "Documents" / "MUSIC" / "." / "song.m4a", "Documents/MUSIC/song.m4a"},
        {tempDir_ / "boxes" / "clip.mov", "file://" + (tempDir_ / "boxes" / "clip.mov").string()},  // a sibling, not inside
        {root / ".." / "clip.mov", "file://" + (tempDir_ / "clip.mov").string()},
    };
    for (const auto& c : cases) {
        auto url = containerFileURL(c.file, root);
        EXPECT_EQ(url.relative, c.stored) << c.file;
        // Reading the address back in the same container gives the normalized path, for files
        // inside and outside alike.
        EXPECT_EQ(pathFromContainerFileURL(url, root), c.file.lexically_normal()) << c.file;
    }
}

TEST_F(ContainerAddressTest, StoredAddressesAreReadInTheContainerTheyAreFoundIn) {
    const fs::path root = tempDir_ / "restored";
    // A file that sits in a "Documents" folder outside any container.
    const fs::path outside = tempDir_ / "home" / "Documents" / "song.mp3";
    // This file really exists, whereas nothing is created under `root`. That sets its address
    // apart from the other absolute ones with a "Documents" folder, which are re-rooted.
    fs::create_directories(outside.parent_path());
    std::ofstream(outside) << "music";
    struct Case {
        std::string stored;
        std::optional<fs::path> read;
    };
    // Re-rooting goes by the last "Documents" in the path:
    // /home/u/Documents/velta/Documents/MUSIC/s.m4a keeps only Documents/MUSIC/s.m4a. An address
    // without that folder has nothing to re-root and stays as it is. Escapes are decoded before
    // the check, so "%2Fetc%2Fpasswd" counts as an absolute path and is refused.
    const Case cases[] = {
        {"Documents/VIDEOS/a%20b.mov", root / "Documents/VIDEOS/a b.mov"},
        // Written by a container that has moved since: re-rooted.
        {"file:///old/place/Documents/VIDEOS/lowQuality-1.mov", root / "Documents/VIDEOS/lowQuality-1.mov"},
        {"file:///home/u/Documents/velta/Documents/MUSIC/s.m4a", root / "Documents/MUSIC/s.m4a"},
        // Only the old place holds it: kept.
        {"file://" + outside.string(), outside},
        {"file:///media/card/clip.mov", fs::path("/media/card/clip.mov")},
        // Never outside the container, never another scheme.
        {"../clip.mov", std::nullopt},
        {"Documents/../../clip.mov", std::nullopt},
        {"%2Fetc%2Fpasswd", std::nullopt},
        {"https://example.com/clip.mov", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pathFromContainerFileURL({c.stored, ""}, root), c.read) << c.stored;
}

TEST_F(ContainerAddressTest, AVideoDraftArchivedInOneContainerOpensItsClipsInACopy) {
    velta::ArchivedRecords::registerClasses();
    const fs::path first = tempDir_ / "first", copy = tempDir_ / "copy";
    // The configured container decides how addresses are written and read, so it must be set
    // before archiving and switched before unarchiving. The clips themselves are never created;
    // only their addresses are tested.
    ASSERT_TRUE(foundation::Container::configure(first));
    auto clip = std::make_shared<velta::VideoObject>();
    clip->mainURL = first / "Documents" / "VIDEOS" / "source.mov";
    clip->originalURL = first / "Documents" / "VIDEOS" / "lowQuality-1.mov";
    auto editor = std::make_shared<velta::VideoEditor>();
    editor->arrayVideos = {clip};
    editor->audioURL = first / "Documents" / "MUSIC" / "song.m4a";
    auto bytes = foundation::KeyedArchiver::archivedData(foundation::ArchiveValue(editor));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->find(first.string()), std::string::npos) << "no address names the container's place";

    ASSERT_TRUE(foundation::Container::configure(copy));
    auto back = foundation::KeyedUnarchiver::unarchivedObjectOfClass<velta::VideoEditor>(*bytes);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->arrayVideos.size(), 1u);
    // The part below the container is unchanged and only the root differs:
    // first/Documents/VIDEOS/source.mov is now copy/Documents/VIDEOS/source.mov.
    EXPECT_EQ(back->arrayVideos[0]->mainURL, copy / "Documents" / "VIDEOS" / "source.mov");
    EXPECT_EQ(back->arrayVideos[0]->originalURL, copy / "Documents" / "VIDEOS" / "lowQuality-1.mov");
    EXPECT_EQ(back->audioURL, copy / "Documents" / "MUSIC" / "song.m4a");
}

}  // namespace
