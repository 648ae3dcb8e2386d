#pragma once
// The video collage's trim screen for one clip cell: the cell's working
// file in a preview over a strip of one thumbnail a second under a fixed
// playhead; scrolling the strip seeks, "START HERE" and "END HERE" mark the
// playhead's time. Save writes the marks into the cell's record (its
// length kept with the range) and tells the delegate; Back writes nothing.
// Playback runs from the start mark and stops at the end mark.
//
// Storyboard "FreeCollage", identifier "TrimVideoCollageViewController";
// the presenter calls setCollageObject and setDelegate. Opened by name
// (the walk program's --inputs) it takes {"clip": FILE} and, optionally,
// "start" and "end" in seconds.
//
// Kept safe: Save refuses an end mark at or before the start mark with a
// message and writes nothing (the marks may still meet on the strip);
// Save answers once, however often it is tapped; a cell without a clip
// says so rather than saving.

#include <memory>

#include "editors/video/VideoTrimPreview.h"
#include "editors/videocollage/TrimVideoCollageDelegate.h"
#include "model/CollageObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"

namespace velta {

class TrimVideoCollageViewController : public ui::ViewController {
public:
    static constexpr const char* kEmptyRangeText = "The end must come after the start.";
    static constexpr const char* kNoClipText = "This cell has no clip to trim.";

    const char* className() const override { return "TrimVideoCollageViewController"; }

    // ---- Set-up by the presenter
    void setCollageObject(std::shared_ptr<CollageObject> cell) { collageObject = std::move(cell); }
    void setDelegate(std::weak_ptr<TrimVidoeCollageDelegate> receiver) { delegate = std::move(receiver); }
    std::shared_ptr<CollageObject> collageObject;
    std::weak_ptr<TrimVidoeCollageDelegate> delegate;

    // ---- Views: the preview holds the player, the strip, the marks and
    // their labels and buttons.
    std::shared_ptr<VideoTrimPreview> preview;
    ui::ButtonPtr btnSave, btnBack;

    // ---- Actions (the strip's buttons run the preview's own)
    void playVideoClick() { preview->playVideoClick(); }
    void StartVideoHere() { preview->StartVideoHere(); }
    void EndVideoHere() { preview->EndVideoHere(); }
    void startVideoFromBegginging() { preview->startVideoFromBegginging(); }
    void endVideoAtEnd() { preview->endVideoAtEnd(); }
    // False (with a message, nothing written) when the marks keep nothing.
    bool saveClicked();
    void backClicked();

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    bool hasClip() const;
    void finish();
    bool finished_ = false;
};

}  // namespace velta
