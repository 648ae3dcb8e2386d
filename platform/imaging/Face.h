#pragma once
// One face found in a picture. Positions are in pixels of the upright
// picture (the orientation hint applied), origin at the top left, y down.
// "Left eye" is the eye on the viewer's left.

#include "platform/foundation/Geometry.h"

namespace imaging {

struct Face {
    foundation::Rect bounds;
    bool hasLeftEyePosition = false, hasRightEyePosition = false, hasMouthPosition = false;
    foundation::Point leftEyePosition, rightEyePosition, mouthPosition;
    // True when the eye cascade found the eyes; otherwise the eye positions
    // are estimated from the face box.
    bool eyesDetected = false;
    // Degrees. Yaw: about the vertical axis, positive when the eyes sit right
    // of the face box's middle (the head turned toward the viewer's right).
    // Roll: about the axis toward the viewer, atan2 of the eye line,
    // positive when the right eye is lower (clockwise on screen).
    double yaw = 0, roll = 0;
    bool hasTrackingID = false;
    int trackingID = 0;

    // The same face with its positions flipped to a bottom-left origin in a
    // picture `height` pixels tall.
    Face flippedVertically(double height) const;
};

}  // namespace imaging
