#pragma once
// The dimmed overlay with a circular progress an editor shows over itself
// while a pack downloads: made once hidden, shown in front with the
// progress back at 0, hidden behind everything again. Its "Cancel" button
// under the circle stops the download, so the overlay never holds the
// editor until a network time-out.

#include <functional>
#include <memory>

#include "platform/ui/CircularProgressView.h"
#include "platform/ui/View.h"

namespace velta {

// Adds a hidden, half-black overlay covering `root` with a 100-point
// progress circle at its centre and, under it, a "Cancel" button that
// calls `stop`.
void addProcessingOverlay(ui::View& root, ui::ViewPtr& overlay, std::shared_ptr<ui::CircularProgressView>& circle,
                          std::function<void()> stop);
void showProcessingOverlay(ui::View& root, const ui::ViewPtr& overlay, ui::CircularProgressView& circle);
void hideProcessingOverlay(ui::View& root, const ui::ViewPtr& overlay);

}  // namespace velta
