/*
 * Resets a ring's value and overwrites its look, so styling it again in mid-download shows 0.
 */
#include "kit/DownloadRing.h"

namespace velta {

void styleDownloadRing(ui::CircularProgressView& ring) {
    ring.setValue(0);
    ring.progressColor = graphics::Color::whiteColor();
    ring.trackLineWidth = 0;
    ring.unitString = "%";
    ring.lineWidth = 10;
    ring.showsText = true;
    ring.textColor = graphics::Color::whiteColor();
}

}  // namespace velta
