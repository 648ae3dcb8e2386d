#pragma once
// "Select Track" as a step before the video editor (storyboard "Video",
// identifier "VideoMusicSelectionViewController"): the song catalogue's
// tiles as on the song categories screen, with "Skip" in the title bar.
// A pick, from a song list, the top songs or the device's music, opens the
// video editor on `arrayVideo` with the song as its first music; "Skip"
// opens it without music. This screen and the song screen stay beneath
// the editor, so going back from the editor returns to where the pick was
// made, and a second pick opens a second editor.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editors/videotools/SongCategoryViewController.h"

namespace velta {

class VideoMusicSelectionViewController : public SongCategoryViewController, public SongPickerDelegate {
public:
    const char* className() const override { return "VideoMusicSelectionViewController"; }

    // ---- Inputs, handed to the editor unchanged
    std::vector<std::filesystem::path> arrayVideo;
    long indexPathRatio = 0;  // the row of the ratio chosen before

    std::shared_ptr<ui::Button> btnSkip;

    void songPickedwith(const std::filesystem::path& url, const std::string& name) override;
    void skipClicked();
    void mediaPicker(ui::MediaPickerController& picker, const std::vector<sys::MusicItem>& items) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void openEditor(std::optional<std::filesystem::path> audio, std::optional<std::string> name);
};

}  // namespace velta
