#pragma once
// A design template of the catalogue: a canvas of `size` design units with
// its elements in building order. Not archived (a template draft copies its
// fields into a TemplateEditor).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/TemplateComponent.h"
#include "platform/foundation/Geometry.h"
#include "platform/graphics/Color.h"

namespace velta {

class Template {
public:
    int32_t templateId = 0;
    std::string name;  // also its folder name
    int32_t categoryId = 0;
    std::string categoryName;
    int32_t categoryValue = 0;  // the `value` of the category it came with
    int32_t value = 0;          // the catalogue's own value, kept with the record
    std::string zipPath;       // package address
    std::string imagePath;     // preview picture address
    foundation::Size size;
    int32_t type = 0;
    float progress = 0;                       // package download, 0 to 1
    bool isZipRequire = false;
    bool isVideoSupported = false;
    int32_t needToDownload = 0;
    std::optional<graphics::Color> backgroundColor;
    std::vector<std::shared_ptr<TemplateComponent>> components;
    std::optional<std::string> thumbURL;
    std::optional<std::string> imageURL;
    float widthScale = 0;
    foundation::Point position;

    // The copy an editor works on. Its elements are copies too (no view, no
    // asset), so filling slots in one editor never reaches the catalogue's
    // template or another editor's copy.
    std::shared_ptr<Template> mutableCopy() const;
};

}  // namespace velta
