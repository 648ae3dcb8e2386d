/*
 * Green weighs most: pure green (0.587) is light, pure red (0.299) is not.
 */
#include "app/UIColor_Ext.h"

namespace velta {

bool colorIsLight(const graphics::Color& color) {
    double brightness = (299 * color.r + 587 * color.g + 114 * color.b) / 1000;
    return brightness >= 0.5;
}

}  // namespace velta
