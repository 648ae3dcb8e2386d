#pragma once
// The stand-alone add-music tool: one song under one movie. The preview is
// the tools' trimming preview at 50 points per second without markers (the
// whole movie goes to the export); the music panel under it takes a song
// from the song screens or the device library, sets where in the song the
// music starts and the two volumes, and plays the song once along with the
// preview. Save hands the movie, the song and its values to the share
// screen's "Add Music" export; Back asks first. Nothing is kept as a draft.
//
// Storyboard "Tools", identifier "AddMusicToVideoToolViewController"; the
// opener sets `mainURL`.

#include <memory>
#include <vector>

#include "kit/MusicPanel.h"
#include "editors/videotools/VideoToolScreen.h"
#include "kit/OptionPanels.h"

namespace velta {

class AddMusicToVideoToolViewController : public VideoToolScreen, public MusicPanelHost {
public:
    static constexpr double kPointsPerSecond = 50;
    // The watermark panel is set up on every appearance, without choosing a
    // row (the first watermark picked is white), and springs to 0 / -180.
    AddMusicToVideoToolViewController() {
        watermarkStyle.setupOnEveryAppearance = true;
        watermarkStyle.openBottom = 0;
        watermarkStyle.closedBottom = -180;
    }
    const char* className() const override { return "AddMusicToVideoToolViewController"; }

    std::shared_ptr<MusicPanel> music;

    void saveClicked() override;
    void backClicked() override { leave(true); }
    void playVideoClick() { preview->playVideoClick(); }
    void pauseVideo() { preview->pauseVideo(); }
    void updateCurrentTime();
    // (strip content width - window width) / 50.
    double getTotalVideoDurationInSecond();

    // MusicPanelHost
    ui::ViewController* musicScreen() override { return this; }
    double musicProjectSeconds() override { return getTotalVideoDurationInSecond(); }
    double musicPreviewSeconds() override;
    bool isPreviewPlaying() override;
    void pausePreview() override { pauseVideo(); }
    void setClipVolume(double volume) override;
    void restartPreviewForMusic() override;

protected:
    void loadView() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override { panels_.layout(); }
    void watermarkPanelShown(bool shown) override;

private:
    void setupVideoPlayer();
    // The song buttons, the strip, the time label and the strip's line.
    std::vector<ui::ViewPtr> stripAndSongButtons() const;
    OptionPanels panels_;
};

}  // namespace velta
