#pragma once
// One element of a design template: a text (type 1), photo slot (2),
// overlay picture (3), masked shape (4), blurred backdrop (5), box (6) or
// blend overlay (7), placed in its parent (`parentTemplateId`, -1 for the
// canvas) in the template's design units. A photo slot also carries its
// state: the library item placed in it and its scroll view's zoom, offset
// and content size. `viewObjcet` and `asset` are live objects, never
// archived; decoding looks the slot's item up again in the shared photo
// library by `assetIdentifier` (none found: the slot is empty).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Archivable.h"
#include "platform/foundation/Geometry.h"
#include "platform/graphics/Color.h"
#include "platform/photos/Asset.h"

namespace ui {
class View;
}

namespace velta {

class TemplateComponent : public foundation::Archivable {
public:
    static constexpr const char* kClassName = "TemplateComponent";

    bool userInteraction = false;
    int32_t templateComponentId = 0;
    int32_t templateId = 0;
    int32_t parentTemplateId = 0;  // -1: on the canvas
    int32_t type = 0;              // 1 to 7
    int32_t indexOfComponent = 0;
    foundation::Rect frame;
    std::optional<graphics::Color> backgroundColor;
    std::optional<graphics::Color> borderColor;
    float borderWidth = 0;          // 0: no border
    foundation::Size shadowSize;    // zero: no shadow
    std::optional<graphics::Color> shadowColor;
    float cornerRadius = 0;
    std::optional<std::string> overlayImage;
    std::optional<std::string> maskImage;
    std::optional<std::string> defaultImage;
    std::optional<graphics::Color> textColor;
    float textFontSize = 0;
    std::optional<std::string> textFontName;
    std::optional<std::string> textFontFileName;
    std::optional<std::string> textDefault;
    int32_t textNumberOfLines = 0;
    int64_t textAlignment = 0;
    int32_t textLimit = 0;
    std::optional<std::string> textValidCharacter;
    int64_t textKeyboardType = 0;
    foundation::Size textShadowSize;
    std::optional<graphics::Color> textShadowColor;
    float textSpacing = 0;
    double textOutlineWidth = 0;
    std::optional<graphics::Color> textOutlineColor;
    std::optional<std::string> assetIdentifier;  // photo slot: the item placed in it
    double zoomScale = 0;
    foundation::Point contentOffset;
    foundation::Size contentSize;
    std::weak_ptr<ui::View> viewObjcet;      // the editor's live view, not archived
    photos::AssetPtr asset;                  // the item placed in a photo slot, not archived

    // A new element with every archived field; no view and no asset.
    std::shared_ptr<TemplateComponent> mutableCopy() const;
    // Whether `borderWidth` / `shadowSize` make a border or shadow at all.
    bool hasBorder() const { return borderWidth != 0; }
    bool hasShadow() const { return shadowSize.width != 0 || shadowSize.height != 0; }

    std::string className() const override { return kClassName; }
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    void initWithCoder(foundation::KeyedUnarchiver& coder) override;
};

}  // namespace velta
