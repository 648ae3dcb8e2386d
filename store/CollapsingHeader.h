#pragma once
// The header above a store listing page that collapses with its grid. With
// y the grid's vertical offset, h the header's height, s the window's top
// safe-area inset and T the header's top offset before the call:
//   y < 0 (pulled past the top): T = 0, nothing else changes;
//   y below the last offset (moving up): on a turn the reference becomes
//     y + h + s + T; d = reference - y - (h + s);
//   otherwise (moving down or still): on a turn the reference becomes y + T;
//     d = reference - y;
//   then the last offset is y and T = d limited to [-(h + s), 0].
// So a turn starts from the header's current offset and the header moves a
// point for each point scrolled until it is fully shown or hidden: with a
// 150-point header the offsets 100, 200, 190, 150 give -100, -150, -150, -110.

namespace velta {

struct CollapsingHeader {
    double conHeaderTop = 0;
    double lastOffset = 0;
    double startRecordOffSet = 0;
    bool isScrollingUp = false;

    // Takes the grid's new offset; returns the header's new top offset.
    double scrolled(double y, double headerHeight, double topInset);
};

}  // namespace velta
