#pragma once
// The video crop screen: a looping preview of one movie under a crop box
// that moves, pinches and resizes by its corners, with 20 shape presets.
// Done turns the box into a rectangle in the movie's pixels.
//
// Storyboard "Video", identifier "CropVideoViewController". As the
// stand-alone tool (`mainURL`, `isTool`) Done pushes the share screen,
// which exports the crop. Opened for a clip of the video editor
// (setVideoObject) it exports the cropped working file itself, to
// Documents/VIDEOS/CropVideo_<n>.mov under a name not taken yet, and hands
// it back to the receiver it was given, with the same clip record; opened
// for a cell of the video collage (setCollageObject) it does the same with
// the cell's working file and record.
//
// Kept safe: a crop under 8 pixels either way is refused with a message;
// a failed export shows "Fail" and keeps the screen.

#include <filesystem>
#include <memory>
#include <optional>

#include "editors/video/ClipCropping.h"
#include "kit/ToolScreenInput.h"
#include "model/CollageObject.h"
#include "model/VideoObject.h"
#include "platform/media/Player.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/LiveVideoView.h"
#include "platform/ui/ViewController.h"

namespace ui {
class PanGestureRecognizer;
class PinchGestureRecognizer;
}  // namespace ui

namespace velta {

class CropVideoViewController : public ui::ViewController,
                                public ui::CollectionViewDataSource,
                                public ui::CollectionViewDelegate,
                                public ToolScreenInput,
                                public ClipCropping {
public:
    static constexpr const char* kFailText = "Fail";
    static constexpr const char* kTooSmallText = "The crop is too small.";
    static constexpr const char* kLeaveQuestion = "Are you sure you want to end editing?";

    CropVideoViewController() = default;
    ~CropVideoViewController() override;
    const char* className() const override { return "CropVideoViewController"; }

    // ---- Inputs
    std::optional<std::filesystem::path> mainURL;
    std::shared_ptr<VideoObject> videoObject;
    bool isTool = false;
    void setMainURL(const std::filesystem::path& file, bool tool) override {
        mainURL = file;
        isTool = tool;
    }
    void setVideoObject(const std::shared_ptr<VideoObject>& clip,
                        const std::weak_ptr<VideoObjectUpdating>& receiver) override {
        videoObject = clip;
        receiver_ = receiver;
    }
    std::shared_ptr<CollageObject> collageObject;
    void setCollageObject(const std::shared_ptr<CollageObject>& cell,
                          const std::weak_ptr<CollageObjectUpdating>& receiver) override {
        collageObject = cell;
        collageReceiver_ = receiver;
    }

    // ---- State and outlets
    size_t selectedIndex = 0;
    media::PlayerPtr avPlayer;
    ui::ViewPtr viewMain, viewCrop;
    std::shared_ptr<ui::LiveVideoView> playerView;
    std::vector<ui::ViewPtr> corners;  // tags 1 top-left, 2 top-right, 3 bottom-right, 4 bottom-left
    std::shared_ptr<ui::CollectionView> cv;
    ui::ButtonPtr btnBack, btnDone;

    // ---- Actions
    void selectPreset(size_t row);
    void backClicked();
    void doneClicked();
    // The box in the movie's pixels (nullopt when too small).
    std::optional<foundation::Rect> cropRectInPixels() const;
    void cropVideoWithRect(const foundation::Rect& rect);
    foundation::Size videoSize() const { return videoSize_; }

    int numberOfItems(ui::CollectionView&, int) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override;
    void didSelectItem(ui::CollectionView&, ui::IndexPath path) override { selectPreset(size_t(path.item)); }
    std::optional<foundation::EdgeInsets> insetForSection(ui::CollectionView&, ui::CollectionViewLayout&, int) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    std::shared_ptr<CropVideoViewController> self();
    void setupView();
    void handlePan(ui::PanGestureRecognizer& pan);
    void handlePinch(ui::PinchGestureRecognizer& pinch);
    void handleCorner(ui::PanGestureRecognizer& pan, int tag);
    void layoutCorners();
    void close();
    void exportFinished(const std::optional<std::filesystem::path>& file);

    std::weak_ptr<VideoObjectUpdating> receiver_;
    std::weak_ptr<CollageObjectUpdating> collageReceiver_;
    foundation::Size videoSize_;
    foundation::Rect gestureStart_;
    double initialDistance_ = 0;
    std::shared_ptr<void> exportSession_;
};

}  // namespace velta
