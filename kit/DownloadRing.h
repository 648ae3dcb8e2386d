#pragma once
// The look of the download ring that the editors, the sticker picker and
// the media picker show over their screens: white, a 10-point line over no
// track, the value in percent, starting at 0.

#include "platform/ui/CircularProgressView.h"

namespace velta {

void styleDownloadRing(ui::CircularProgressView& ring);

}  // namespace velta
