#pragma once
// What the screens below the editors (the free-photo search, the share
// screen's "Edit" button) ask of the photo editor they make through the
// screen factory ("Image", "ImageEditorViewController"): the photo to
// edit and whether it is a free photo (the canvas then starts at the
// photo's own ratio). The photo editor implements it; the caller pushes it
// after.

#include "platform/graphics/Image.h"

namespace velta {

class PhotoEditorInput {
public:
    virtual ~PhotoEditorInput() = default;
    virtual void setImage(const graphics::ImagePtr& image, bool isFreePhotoEditing) = 0;
};

}  // namespace velta
