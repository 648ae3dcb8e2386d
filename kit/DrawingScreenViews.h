#pragma once
// The views the drawing screens share: the black screen, its top bar (Back, a centred
// title, Save), the zoomable canvas of a picture with a drawing view over
// it, and the overlays over both: the dark blurred square with a white dot
// showing the brush size, the magnifier that follows the finger, and the
// dimmed instruction with its button.

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/BlurView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace velta {
class DrawingScrollView;
}

namespace velta::drawingviews {

inline constexpr double kBarHeight = 44;

// The black screen of the default size, growing with its window, and the
// view inside it the screen lays out below the safe area.
struct Screen {
    ui::ViewPtr root;
    ui::ViewPtr content;
};
Screen makeScreen();

struct TopBar {
    ui::ButtonPtr back;  // white "Back" in "CircularStd-Book" 17
    std::shared_ptr<ui::Label> title;
    ui::ButtonPtr save;  // white "Save"
};
TopBar addTopBar(ui::View& parent);

struct Canvas {
    std::shared_ptr<DrawingScrollView> scroll;  // between the bar and the bottom panel
    ui::ViewPtr content;                        // zoomed; holds `picture` and `drawing`
};
// `picture` is stretched over its frame; `drawing` is clear over it.
Canvas addCanvas(ui::View& parent, double bottomPanelHeight, const std::shared_ptr<ui::ImageView>& picture,
                 const ui::ViewPtr& drawing);

struct SizePreview {
    std::shared_ptr<ui::BlurView> blur;  // 160 points square, deaf to touches
    ui::ViewPtr dot;                     // white, inside `blur`
};
SizePreview addSizePreview(ui::View& parent);

// White, aspect-fit, deaf to touches and hidden until a stroke starts.
std::shared_ptr<ui::ImageView> addMagnifier(ui::View& parent);

struct Instruction {
    ui::ViewPtr overlay;  // over `bounds`, growing with its parent
    std::shared_ptr<ui::Label> label;
    ui::ButtonPtr button;  // white and round; runs `dismiss`
};
// Not added anywhere: the screen shows it only until it was dismissed once.
Instruction makeInstruction(foundation::Rect bounds, const std::string& text, std::function<void()> dismiss);

}  // namespace velta::drawingviews
