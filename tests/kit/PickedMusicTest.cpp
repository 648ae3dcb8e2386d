/*
 * Runs a real media picker over a library with one song on disk and one cloud song, and checks
 * what a panel is left with after each possible answer. The tap reaches the panel through the
 * picker's delegate calls, where pickedMusicFile decides whether there is a file to take. Each
 * case builds its own panel and picker, while the home screen, the library and the toast are
 * shared and must be cleared between cases.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "kit/PickedMusic.h"
#include "platform/system/MusicLibrary.h"
#include "platform/ui/MediaPickerController.h"
#include "platform/ui/Toast.h"
#include "tests/kit/KitScreenTest.h"
#include "tests/support/SoundFiles.h"

namespace velta::kittest {
namespace {

namespace fs = std::filesystem;

// A music panel as the editors have it: it takes the picked song's file
// and dismisses the picker after every answer.
class MusicTakingScreen : public PlainScreen, public ui::MediaPickerControllerDelegate {
public:
    // For a cloud song pickedMusicFile returns nothing, so musicFile keeps its earlier value, yet
    // the picker is still dismissed.
    void mediaPicker(ui::MediaPickerController& picker, const std::vector<sys::MusicItem>& items) override {
        ++answers;
        if (auto file = pickedMusicFile(items)) musicFile = *file;
        picker.dismiss(true);
    }
    void mediaPickerDidCancel(ui::MediaPickerController& picker) override {
        ++answers;
        picker.dismiss(true);
    }

    std::optional<fs::path> musicFile;
    int answers = 0;
};

class PickedMusicTest : public KitScreenTest {};

TEST_F(PickedMusicTest, ASongFromTheFolderIsTakenAndACloudOnlyOneIsRefusedWithAToast) {
    const fs::path folder = tempDir_ / "Music";
    std::string error;
    ASSERT_TRUE(testsupport::writeToneFile(folder / "tone.m4a", 3, "Folder Tone", &error)) << error;
    sys::MusicLibrary library(folder);
    library.addCloudItem("Streaming Hit", 200);

    const fs::path earlier = tempDir_ / "earlier.m4a";  // the song the panel had before
    struct Case {
        const char* tap;
        std::optional<fs::path> file;  // the panel's music file afterwards
        bool toast;                    // "Cloud music not supported." shows
    };
    const Case cases[] = {
        {"Streaming Hit", earlier, true},
        {"Folder Tone", folder / "tone.m4a", false},
        {"Cancel", earlier, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tap);
        // A toast left from the case before would be taken for this one's.
        ui::Toast::dismiss();
        auto panel = std::make_shared<MusicTakingScreen>();
        // Starting from a known file tells a kept song from a replaced one.
        panel->musicFile = earlier;
        panel->setModalPresentationStyle(ui::ModalPresentationStyle::FullScreen);
        home_->present(panel, true);
        driver_->advance(1);
        auto picker = std::make_shared<ui::MediaPickerController>(library);
        picker->delegate = panel;
        panel->present(picker, true);
        driver_->advance(1);

        driver_->tap(driver_->findByTitle(c.tap));
        driver_->advance(0.5);
        EXPECT_EQ(panel->answers, 1);
        EXPECT_EQ(panel->musicFile, c.file);
        EXPECT_EQ(ui::Toast::isVisible() && ui::Toast::text() == "Cloud music not supported.", c.toast)
            << ui::Toast::text();
        // The dismissal is animated, so the picker counts as gone only after more time has passed.
        driver_->advance(3);
        EXPECT_EQ(panel->presentedViewController(), nullptr);
        home_->dismiss(false);
        driver_->advance(1);
    }
}

}  // namespace
}  // namespace velta::kittest
