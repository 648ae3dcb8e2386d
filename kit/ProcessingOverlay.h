#pragma once
// The dimmed overlay with a circular progress an editor shows over itself
// while a pack downloads: made once hidden, shown in front with the
// progress back at 0, hidden behind everything again.

#include <memory>

#include "platform/ui/CircularProgressView.h"
#include "platform/ui/View.h"

namespace velta {

// Adds a hidden, half-black overlay covering `root` with a 100-point
// progress circle at its centre.
void addProcessingOverlay(ui::View& root, ui::ViewPtr& overlay, std::shared_ptr<ui::CircularProgressView>& circle);
void showProcessingOverlay(ui::View& root, const ui::ViewPtr& overlay, ui::CircularProgressView& circle);
void hideProcessingOverlay(ui::View& root, const ui::ViewPtr& overlay);

}  // namespace velta
