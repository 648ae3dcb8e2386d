#pragma once
// What the sticker layer's tests share: a delegate that writes down every
// message, pictures whose pixels tell a flip from a mirror, and a canvas in
// a test window.

#include <memory>
#include <string>
#include <vector>

#include "kit/StickerView.h"
#include "platform/graphics/Image.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/ViewController.h"
#include "tests/support/AppTest.h"

namespace velta::kittest {

class RecordingStickerDelegate : public StickerViewDelegate {
public:
    std::vector<std::string> messages;

    void stickerTapped(StickerView&) override { messages.push_back("tapped"); }
    void stickerDeleting(StickerView&) override { messages.push_back("deleting"); }
    void stickerDuplicating(StickerView&) override { messages.push_back("duplicating"); }
    void stickerEraseTapped(StickerView&) override { messages.push_back("erase"); }
    void stickerPinching(StickerView&) override { messages.push_back("pinching"); }
    void stickerStartMovement(StickerView&) override { messages.push_back("start"); }
    void stickerEndMovement(StickerView&) override { messages.push_back("end"); }
    void stickerAlignedVertically(StickerView&) override { messages.push_back("alignedV"); }
    void stickerNotAlignedVertically(StickerView&) override { messages.push_back("notAlignedV"); }
    void stickerAlignedHorizontally(StickerView&) override { messages.push_back("alignedH"); }
    void stickerNotAlignedHorizontally(StickerView&) override { messages.push_back("notAlignedH"); }
    void stickerWillShowOption(StickerView&) override { messages.push_back("show"); }
    void stickerWillHideOption(StickerView&) override { messages.push_back("hide"); }

    bool heard(const std::string& message) const;
    std::string last() const { return messages.empty() ? "" : messages.back(); }
};

// A 4 x 2 picture: top row red, green, green, green; bottom row blue. Its
// upside-down copy starts with blue, its mirror ends with red.
graphics::ImagePtr quadrantPicture();
// The straight colour of a pixel as 0xRRGGBB (alpha ignored).
uint32_t rgbAt(const graphics::Image& image, int x, int y);

// Turns a layer on its canvas by `degrees` (clockwise on screen) with a
// finger on its rotate-and-scale handle: the finger first moves 12 points
// outwards so the drag has begun, then goes round the centre at that
// distance, so the size ends where it began.
void turnWithCorner(ui::TestDriver& driver, const ui::View& layer, const ui::ViewPtr& handle, double degrees);
inline void turnWithCorner(ui::TestDriver& driver, StickerView& sticker, double degrees) {
    turnWithCorner(driver, sticker, sticker.btnBottomRight, degrees);
}

void expectRectNear(const foundation::Rect& actual, const foundation::Rect& expected, double tolerance = 1e-9);

// A canvas of 300 x 300 points at the window's top left, shown in a test
// window on the virtual clock.
class CanvasTest : public testsupport::AppTest {
protected:
    void SetUp() override;
    void TearDown() override;
    StickerViewPtr place(graphics::ImagePtr image, foundation::Rect frame, bool color = true);
    foundation::Point windowPoint(const ui::View& view, foundation::Point local) const;

    std::unique_ptr<ui::TestDriver> driver_;
    ui::ViewPtr canvas_;
    std::shared_ptr<RecordingStickerDelegate> delegate_ = std::make_shared<RecordingStickerDelegate>();
};

}  // namespace velta::kittest
