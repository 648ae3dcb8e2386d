#pragma once
// What the mirror screen, the text card and the pattern maker share: their
// title-bar buttons, ending on the share screen with a finished picture,
// and the bottom sheet that confirms leaving a screen opened alone.

#include <memory>
#include <string>

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"

namespace velta {

class EffectScreenParts {
public:
    static constexpr const char* kLeaveQuestion = "Are you sure you want to end editing?";
    static constexpr double kBarHeight = 44;

    // A white title button labelled (and findable by) `title`, running `action`.
    static ui::ButtonPtr titleButton(const std::string& title, foundation::Rect frame, std::function<void()> action);

    // Pushes the share screen with `picture` as a finished picture on the
    // navigation stack of `from`. False (logged) when it cannot.
    static bool pushShare(ui::ViewController& from, const graphics::ImagePtr& picture);

    // The bottom sheet "Are you sure you want to end editing?": "Yes" pops
    // `screen` (animated), "No" does nothing.
    static void confirmLeaving(const std::shared_ptr<ui::ViewController>& screen);

    // The render scale that gives `size` a long side of imageQuality x 1024
    // pixels (the setting holds 1, 2 or 3; anything else counts as 2).
    static double qualityScale(foundation::Size size);
};

}  // namespace velta
