#pragma once
// The horizontal strips of the editors' tool bars and panels: cells of one
// size, 8 points apart and 8 points in from both ends, over a clear
// background. The editor makes itself the strip's data source and delegate.

#include <memory>

#include "platform/foundation/Geometry.h"
#include "platform/ui/CollectionView.h"

namespace velta {

constexpr double kEditorStripSpacing = 8;

std::shared_ptr<ui::CollectionView> makeEditorStrip(foundation::Rect frame, foundation::Size itemSize);

}  // namespace velta
