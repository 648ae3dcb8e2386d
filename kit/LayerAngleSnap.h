#pragma once
// The angle snap the canvas layers share when their corner handle turns
// them. With d the angle in degrees, the open windows below are tested in
// this order and the angle becomes the window's target:
//
//   (-5, 5) -> 0        (-365, -355) -> -2 pi
//   (85, 95) -> pi/2    (-95, -85)   -> -pi/2
//   (175, 185) -> pi    (-185, -175) -> -pi
//
// Any other angle is returned unchanged (so -270, 270 and 360 do not snap).

namespace velta {

double manageRotationAngle(double radians);

}  // namespace velta
