#pragma once
// What the stand-alone video tools share: the screen with its title bar
// (Back, the tool's title, Save), the trimming preview of the movie they
// were opened on, the hand-off to the share screen's single-tool export and
// leaving. Each tool adds its own controls under the preview.
//
// The share screen places the watermark relative to the picture of the
// movie, so the tools hand it the preview's video rectangle (its size as
// the display size, the watermark's frame relative to it).

#include <filesystem>
#include <memory>
#include <string>

#include "editors/video/VideoTrimPreview.h"
#include "kit/ToolScreenInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

namespace velta {

class ShareViewController;

class VideoToolScreen : public ui::ViewController, public ToolScreenInput {
public:
    static constexpr const char* kLeaveQuestion = "Are you sure you want to end editing?";
    static constexpr const char* kWatermarkLater = "Watermarks are not available in the video tools yet.";

    std::filesystem::path mainURL;
    void setMainURL(const std::filesystem::path& file, bool) override { mainURL = file; }

    std::shared_ptr<VideoTrimPreview> preview;
    ui::ButtonPtr btnBack, btnSave, btnWatermark;
    ui::LabelPtr lblTitle;

    // The share screen made ready for the single-tool export `toolType`;
    // nullptr (with a message) when it cannot be made.
    std::shared_ptr<ShareViewController> shareScreenFor(const std::string& toolType);
    void pushShareScreen(const std::shared_ptr<ShareViewController>& share);

protected:
    // Builds the common screen; `stripTop` is where the preview's strip goes.
    void buildToolScreen(const std::string& title, double previewBottom);
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Back: at once, or after "Are you sure you want to end editing?".
    void leave(bool ask);
    virtual void saveClicked() = 0;
    virtual void backClicked() = 0;
    std::shared_ptr<VideoToolScreen> toolSelf();
};

}  // namespace velta
