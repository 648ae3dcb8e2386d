#pragma once
// The quick caption an editor lays across its canvas: one plain text field
// the canvas's width and 30 points high, white text centred on black at
// 0.8, 8-point margins, the Done return key. It starts across the canvas's
// middle (its bottom on the middle line), is dragged up and down by a
// finger and never leaves the canvas: its top stops on the canvas's top
// edge, its bottom on the bottom edge. While not shown it is off the
// canvas; an empty caption leaves the canvas when Return is pressed.
//
// The editor owns the field (made here once) and answers its delegate.

#include <functional>
#include <memory>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/View.h"

namespace velta {

class QuickCaption {
public:
    static constexpr double kHeight = 30;
    static constexpr double kMargin = 8;

    // The field answering `delegate`; a drag on it calls `moved`.
    static ui::TextFieldPtr makeField(std::weak_ptr<ui::TextFieldDelegate> delegate,
                                      std::function<void(ui::GestureRecognizer&)> moved);
    // Across the middle of `canvas`.
    static void reset(ui::TextField& field, const ui::View& canvas);
    static bool isShown(const ui::TextFieldPtr& field, const ui::View& canvas);
    // Shown: it takes the keyboard. Otherwise it comes on the canvas empty,
    // across the middle, `raiseFrontViews` orders the canvas's fixed views,
    // and it takes the keyboard.
    static void show(const ui::TextFieldPtr& field, ui::View& canvas, const std::function<void()>& raiseFrontViews);
    // Follows a drag (a pan recogniser) up or down, kept on the canvas.
    static void move(ui::TextField& field, ui::GestureRecognizer& pan, ui::View& canvas);
    static void keepOnCanvas(ui::TextField& field, const ui::View& canvas);
    // Back on the canvas with `text`, its frame's top at `y` (kept on the canvas).
    static void restore(const ui::TextFieldPtr& field, ui::View& canvas, const std::string& text, double y);
    // Return was pressed: an empty caption leaves the canvas; the keyboard closes.
    static void returned(ui::TextField& field);
};

}  // namespace velta
