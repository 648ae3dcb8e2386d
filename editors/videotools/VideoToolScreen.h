#pragma once
// What the stand-alone video tools share: the screen with its title bar
// (Back, the tool's title, Watermark, Save), the trimming preview of the
// movie they were opened on, the watermark, the hand-off to the share
// screen's single-tool export and leaving. Each tool adds its own controls
// under the preview.
//
// The watermark: the picker of kit/WatermarkPicker in a panel of 150
// points that springs (0.5 s, damping 0.8, initial velocity 0.8, ease-in)
// between its bottom offsets: parked at -(the screen's height) by the
// set-up, `openBottom` when "Watermark" opens it, `closedBottom` when its
// Done closes it. The chosen picture is `watermarkImage`, shown in
// `viewWatermarkIcon` in the bottom-right corner of the movie's picture in
// the preview; row 0 clears both. Each tool says in `watermarkStyle` when
// the set-up runs and whether it chooses row 0 (which switches the ink to
// black, so the first watermark picked is black).
//
// The share screen places the watermark relative to the picture of the
// movie, so the tools hand it the preview's video rectangle (its size as
// the display size, the watermark's frame relative to it).

#include <filesystem>
#include <memory>
#include <string>

#include "editors/video/VideoTrimPreview.h"
#include "kit/ToolScreenInput.h"
#include "kit/WatermarkPicker.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

namespace velta {

class ShareViewController;

class VideoToolScreen : public ui::ViewController, public ToolScreenInput, public WatermarkPicker {
public:
    static constexpr const char* kLeaveQuestion = "Are you sure you want to end editing?";
    static constexpr double kWatermarkSpring = 0.5;

    std::filesystem::path mainURL;
    void setMainURL(const std::filesystem::path& file, bool) override { mainURL = file; }

    std::shared_ptr<VideoTrimPreview> preview;
    ui::ButtonPtr btnBack, btnSave, btnWatermark;
    ui::LabelPtr lblTitle;

    // ---- Watermark
    struct WatermarkStyle {
        bool setupOnEveryAppearance = false;  // else once, when the screen loads
        bool setupChoosesRow = false;         // the set-up chooses row 0 (the ink turns black)
        double openBottom = 10;
        double closedBottom = -160;
    };
    WatermarkStyle watermarkStyle;  // a tool sets it in its constructor
    ui::ButtonPtr btnDoneWatermark;
    ui::ImageViewPtr viewWatermarkIcon;
    graphics::ImagePtr watermarkImage;
    double conVwWatermarkBottom = 0;  // the panel's bottom edge above the screen's

    void viewWatermarkSetup();
    void watermarkClick();
    void doneWatermarkClick();
    bool isWatermarkPanelOpen() const { return conVwWatermarkBottom == watermarkStyle.openBottom; }
    // Parks an open panel at once, below the screen (-(bottom safe inset +
    // its height)); false when it was not open.
    bool parkWatermarkPanel();
    // The icon's frame relative to the movie's picture in the preview.
    foundation::Rect watermarkFrameInVideo() const;

    // The share screen made ready for the single-tool export `toolType`,
    // with the watermark; nullptr (with a message) when it cannot be made.
    std::shared_ptr<ShareViewController> shareScreenFor(const std::string& toolType);
    void pushShareScreen(const std::shared_ptr<ShareViewController>& share);

protected:
    // Builds the common screen; `previewBottom` is where the preview's
    // picture ends and its strip begins. A tool whose watermark is set up
    // once has it set up here.
    void buildToolScreen(const std::string& title, double previewBottom);
    // A tool that overrides these calls them first (the watermark set-up
    // of a tool that sets up on every appearance runs in viewDidAppear).
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Back: at once, or after "Are you sure you want to end editing?".
    void leave(bool ask);
    virtual void saveClicked() = 0;
    virtual void backClicked() = 0;
    // The tool's own views that give way to the open watermark panel
    // (called inside the panel's animation).
    virtual void watermarkPanelShown(bool) {}
    std::shared_ptr<VideoToolScreen> toolSelf();

    std::shared_ptr<ui::ViewController> watermarkController() override { return shared_from_this(); }
    void showWatermark(const graphics::ImagePtr& picture) override;

private:
    void buildWatermarkPanel(ui::View& root);
    void moveWatermarkPanel(double bottom, bool animated);
};

}  // namespace velta
