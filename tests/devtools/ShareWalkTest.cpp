// The share screen opened by name in the real app, on its sample picture:
// Save puts a new JPEG into the album folder Pictures/"Ridud Uvudar" and the
// Save row turns to "Saved".

#include <fstream>

#include "platform/foundation/Container.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/ImageCodec.h"
#include "tests/devtools/WalkFixture.h"

namespace {

namespace fs = std::filesystem;

class ShareWalkTest : public walktest::WalkFixture {};

TEST_F(ShareWalkTest, SaveWritesThePictureIntoTheAlbumFolder) {
    // The automatic save is off, so the files come from the taps alone.
    turnAutoSaveOff();
    auto run = walk({"--grant-photo-access", "--open", "Comman/ShareViewController"},
                    "wait-for Comman/ShareViewController\n"
                    "wait 1\n"
                    "tap \"Save\"\n"
                    "wait 10\n"  // the library writes on its own thread: time for it under load
                    "tap \"Saved\"\n"  // the row says Saved; a second tap saves another copy
                    "wait 10\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    auto files = albumFiles();
    ASSERT_EQ(files.size(), 2u) << run.errors;
    for (const auto& file : files) {
        auto bytes = foundation::readFile(file).value_or("");
        EXPECT_EQ(graphics::ImageCodec::sniff(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                  graphics::ImageFormat::JPEG);
        auto decoded = graphics::ImageCodec::decodeFile(file);
        ASSERT_TRUE(decoded.image) << file;
        EXPECT_EQ(decoded.image->pixelWidth(), 1200);
        EXPECT_EQ(decoded.image->pixelHeight(), 900);
    }
}

TEST_F(ShareWalkTest, RefusedSaveShowsAFailureAndWhatsAppStillHandsOff) {
    // A file where the album folder goes: the library refuses every save.
    fs::create_directories(dir_ / "home" / "Pictures");
    std::ofstream(dir_ / "home" / "Pictures" / "Ridud Uvudar") << "in the way";
    auto run = walk({"--grant-photo-access", "--open", "Comman/ShareViewController"},
                    "wait-for Comman/ShareViewController\n"
                    "wait 3\n"  // the screen settles
                    "tap \"Save\"\n"
                    "wait 6\n"  // the refusal comes back and its toast goes
                    "tap \"Save\"\n"  // the row still offers Save
                    "wait 6\n"
                    "tap \"WhatsApp\"\n"
                    "wait 1\n",
                    R"({"installedApps": ["whatsapp"]})");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(fs::is_regular_file(dir_ / "home" / "Pictures" / "Ridud Uvudar")) << "nothing was saved";
    EXPECT_NE(run.errors.find("the album save failed (\"Could not save to the album. Please try again.\")"),
              std::string::npos)
        << "the failure is shown";
    auto handoff = lastContainer() / "Documents" / "whatsAppTmp.wai";
    auto decoded = graphics::ImageCodec::decodeFile(handoff);
    ASSERT_TRUE(decoded.image) << run.errors;
    EXPECT_EQ(decoded.image->pixelWidth(), 1200);
    EXPECT_NE(run.errors.find("net.whatsapp.image"), std::string::npos) << "the hand-off is recorded with its type";
    std::vector<fs::path> outbox;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(lastContainer() / "Library" / "Outbox", ec))
        outbox.push_back(entry.path());
    EXPECT_EQ(outbox.size(), 1u);
}

}  // namespace
