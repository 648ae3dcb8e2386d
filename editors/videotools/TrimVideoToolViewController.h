#pragma once
// The stand-alone trim and cut tool: "Trim" keeps the range between the
// markers, "Cut" removes it; Save hands the movie and the range to the share
// screen, which renders the result. Back leaves without asking. The
// watermark panel is set up once, when the screen loads, by choosing row 0:
// the first watermark picked is black.
//
// Storyboard "Tools", identifier "TrimVideoToolViewController"; the opener
// sets `mainURL`.

#include <memory>

#include "editors/videotools/VideoToolScreen.h"
#include "platform/ui/SegmentedControl.h"

namespace velta {

class TrimVideoToolViewController : public VideoToolScreen {
public:
    TrimVideoToolViewController() { watermarkStyle.setupChoosesRow = true; }
    const char* className() const override { return "TrimVideoToolViewController"; }

    std::shared_ptr<ui::SegmentedControl> sc;  // 0 Trim, 1 Cut
    void segmentChanged();
    void saveClicked() override;
    void backClicked() override { leave(false); }

protected:
    void loadView() override;
    void viewWillAppear(bool animated) override;
};

}  // namespace velta
