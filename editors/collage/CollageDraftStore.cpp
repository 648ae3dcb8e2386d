// The collage's draft write and its reading back.

#include "editors/collage/CollageDraftStore.h"

#include <algorithm>

namespace velta {

std::shared_ptr<Draft> CollageDraftStore::save(const CollageCanvasState&, const std::shared_ptr<Draft>&,
                                               std::string* error) {
    if (error) *error = "collage drafts are not written yet";
    return nullptr;
}

std::optional<CollageDraftStore::Restored> CollageDraftStore::open(const Draft&, ui::View&,
                                                                   const CanvasLayerDrafts::Delegates&,
                                                                   std::string* error) {
    if (error) *error = "collage drafts are not read yet";
    return std::nullopt;
}

CollagePhotoState CollageDraftStore::photoFromView(const ui::ImageView& view) {
    CollagePhotoState photo;
    photo.image = view.image();
    photo.sourceImage = view.highlightedImage();
    photo.bounds = view.bounds();
    photo.center = view.center();
    photo.transform = view.transform();
    photo.borderColor = view.borderColor();
    photo.borderSize = view.borderWidth();
    photo.tag = view.tag();
    return photo;
}

void CollageDraftStore::applyPhoto(const CollagePhotoState& photo, ui::ImageView& view) {
    view.setImage(photo.image);
    view.setHighlightedImage(photo.sourceImage);
    view.setTag(int(photo.tag));
    view.setBorderWidth(photo.borderSize);
    if (photo.borderColor) view.setBorderColor(*photo.borderColor);
    view.setBounds(photo.bounds);
    view.setTransform(photo.transform);
    view.setCenter(photo.center);
}

double CollageDraftStore::exportScale(const foundation::Size& canvas, int64_t imageQuality) {
    double longSide = std::max(canvas.width, canvas.height);
    if (!(longSide > 0)) return 1;
    if (imageQuality < 1 || imageQuality > 3) imageQuality = 2;
    return double(imageQuality) * 1024 / longSide;
}

}  // namespace velta
