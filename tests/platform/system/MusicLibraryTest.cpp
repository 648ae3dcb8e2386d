/*
 * Builds a small music folder and checks which files MusicLibrary lists, with what titles, lengths
 * and identifiers. The sound files are made byte by byte by writeWav, so duration and title tag
 * are known exactly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/foundation/FileUtil.h"
#include "platform/system/MusicLibrary.h"
#include "tests/platform/system/SystemFixture.h"

namespace systemtest {
namespace {

namespace fs = std::filesystem;

// A mono 16-bit WAV of a sine tone, with an INFO "INAM" title when given.
void writeWav(const fs::path& path, double seconds, const std::string& title = "") {
    // At 8000 samples a second and two bytes each, one second of sound is 16000 bytes of data.
    const int rate = 8000;
    int samples = int(seconds * rate);
    std::string pcm;
    for (int i = 0; i < samples; ++i) {
        int16_t v = int16_t(8000 * std::sin(2 * M_PI * 440 * i / rate));
        // WAV stores numbers with the low byte first; u32 and u16 below do the same for the header
        // fields.
        pcm.push_back(char(v & 0xFF));
        pcm.push_back(char((v >> 8) & 0xFF));
    }
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // In order: chunk size 16, format 1 (PCM), one channel, sample rate, bytes per second, bytes
    // per frame, bits per sample. Readers work out the duration from these and the data size.
    std::string fmt = "fmt " + u32(16) + u16(1) + u16(1) + u32(rate) + u32(rate * 2) + u16(2) + u16(16);
    std::string data = "data" + u32(uint32_t(pcm.size())) + pcm;
    std::string info;
    if (!title.empty()) {
        std::string name = title + '\0';
        // Chunks start at even offsets. "Zebra Song" with its closing zero is 11 bytes and is
        // padded to 12, which makes the LIST size 4 + 8 + 12 = 24.
        if (name.size() % 2) name.push_back('\0');
        std::string inam = "INAM" + u32(uint32_t(name.size())) + name;
        info = "LIST" + u32(uint32_t(4 + inam.size())) + "INFO" + inam;
    }
    std::string body = "WAVE" + fmt + info + data;
    fs::create_directories(path.parent_path());
    ASSERT_TRUE(foundation::writeFileAtomically(path, "RIFF" + u32(uint32_t(body.size())) + body));
}

class MusicLibraryTest : public SystemTest {
protected:
    fs::path music() { return tempDir_ / "Music"; }
};

TEST_F(MusicLibraryTest, OffersSoundFilesWithTitlesAndDurationsAndCloudItemsWithoutAFile) {
    writeWav(music() / "Album" / "track01.wav", 1.0, "Zebra Song");
    writeWav(music() / "ambient.wav", 0.5);
    ASSERT_TRUE(foundation::writeFileAtomically(music() / "broken.mp3", "not sound"));
    ASSERT_TRUE(foundation::writeFileAtomically(music() / "cover.jpg", "picture"));
    writeWav(music() / ".hidden" / "secret.wav", 0.5);

    sys::MusicLibrary library(music());
    library.addCloudItem("Streaming Hit", 200);
    auto items = library.items();
    // Two sound files and the cloud item. The unreadable mp3, the picture and the file in the
    // hidden folder are left out.
    ASSERT_EQ(items.size(), 3u);
    // "Zebra Song" stands before "ambient", so titles do not decide the order.
    EXPECT_EQ(items[0].title, "Zebra Song");
    EXPECT_NEAR(items[0].playbackDuration, 1.0, 0.01);
    EXPECT_EQ(items[0].assetURL, music() / "Album" / "track01.wav");
    EXPECT_EQ(items[1].title, "ambient");  // no title tag: the file's name
    EXPECT_NEAR(items[1].playbackDuration, 0.5, 0.01);
    EXPECT_FALSE(items[1].isCloudItem());
    EXPECT_EQ(items[2].title, "Streaming Hit");
    EXPECT_TRUE(items[2].isCloudItem());

    // The same files keep their identifiers in another library; the list follows the folder.
    sys::MusicLibrary again(music());
    // Removed after the library was built, so a list fixed in the constructor would still show it.
    // The cloud item belongs to the other library and does not appear here.
    fs::remove(music() / "ambient.wav");
    auto later = again.items();
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0].persistentID, items[0].persistentID);
}

}  // namespace
}  // namespace systemtest
