#pragma once
// What the free-hand croppable view reports while a lasso is drawn. Points
// are in the croppable view's own coordinates. Every answer is optional.

#include "platform/foundation/Geometry.h"

namespace ui {

class FreeHandCropView;

class FreeHandCropViewDelegate {
public:
    virtual ~FreeHandCropViewDelegate() = default;
    virtual void freeHandCropViewDidBegin(FreeHandCropView& /*view*/, foundation::Point /*point*/) {}
    virtual void freeHandCropViewDidMove(FreeHandCropView& /*view*/, foundation::Point /*point*/) {}
    virtual void freeHandCropViewDidEnd(FreeHandCropView& /*view*/, foundation::Point /*point*/) {}
};

}  // namespace ui
