#pragma once
// The saved state of the template editor inside a draft of type 4: the
// template's own fields and elements (with their photo-slot state), the
// category it was opened with, and the editor's background, colour filter
// and layers. `backgroundType` is archived as a 32-bit integer here.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/Sticker.h"
#include "model/Template.h"
#include "model/TemplateCategory.h"
#include "model/TemplateComponent.h"
#include "model/Text.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Geometry.h"
#include "platform/graphics/Color.h"

namespace velta {

class TemplateEditor : public foundation::Archivable {
public:
    static constexpr const char* kClassName = "TemplateEditor";

    int32_t templateId = 0;
    std::optional<std::string> name;
    int32_t categoryId = 0;
    std::optional<std::string> categoryName;
    int32_t categoryValue = 0;
    int32_t value = 0;
    std::optional<std::string> zipPath;
    std::optional<std::string> imagePath;
    foundation::Size size;
    int32_t type = 0;
    float progress = 0;
    bool isZipRequire = false;
    bool isVideoSupported = false;
    int32_t needToDownload = 0;
    uint64_t backgroundType = 0;  // 0 colour, 1 pattern
    std::optional<graphics::Color> backgroundColor;
    std::optional<std::string> strBackgroundImagePath;
    std::optional<std::string> strPatternImagePath;
    double backgroundIntensity = 0;
    std::vector<std::shared_ptr<TemplateComponent>> components;
    std::optional<std::string> thumbURL;
    std::optional<std::string> imageURL;
    float widthScale = 0;
    foundation::Point position;
    std::optional<std::string> strFilterLUTPath;
    double filterIntensity = 0;
    std::vector<std::shared_ptr<Text>> arrayText;
    std::vector<std::shared_ptr<Sticker>> arraySticker;

    // The template's fields and elements, and the category's id and name.
    void setTemplateFields(const Template& source, const TemplateCategory& category);
    // The template and category a reopened draft is edited with. The
    // template's background colour is the one chosen in the editor.
    std::shared_ptr<Template> reopenedTemplate() const;
    std::shared_ptr<TemplateCategory> reopenedCategory() const;

    std::string className() const override { return kClassName; }
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    void initWithCoder(foundation::KeyedUnarchiver& coder) override;
};

}  // namespace velta
