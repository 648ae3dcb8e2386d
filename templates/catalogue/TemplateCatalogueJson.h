#pragma once
// The catalogue's JSON read into records: category objects, template
// objects and their components. Every template screen parses with these
// rules; nothing here touches the network or the defaults.
//
// Values:
// - integer and number values come as JSON numbers (a fraction is cut off
//   for integers) or as decimal text read from its leading digits; anything
//   else reads 0;
// - text values come as JSON strings; a JSON integer is taken as its
//   decimal text; any other kind (a real, true/false, a list, an object,
//   null) counts as absent;
// - a component key (and the template's "backgroundColor") is absent when
//   it is missing, null or the text "-2" (checkForNilComponent); the
//   component table's default applies then.
// - colour text is "r g b a", each from 0 to 1; missing numbers read 0
//   (alpha 1), values are clamped to 0..1.
//
// A template is marked downloaded (progress 1) when its package folder
// Documents/TEMPLATE/<category>/<template> exists; names that are not one
// safe path component never count as downloaded.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/Template.h"
#include "model/TemplateCategory.h"
#include "model/TemplateComponent.h"
#include "platform/foundation/Json.h"
#include "platform/graphics/Color.h"

namespace velta {

class TemplateCatalogueJson {
public:
    // Platform alignment and keyboard values the tables give.
    static constexpr int64_t kAlignmentLeft = 0, kAlignmentCenter = 1, kAlignmentRight = 2;
    static constexpr int64_t kKeyboardDefault = 0, kKeyboardNumbersAndPunctuation = 2, kKeyboardPhonePad = 5;
    static constexpr const char* kAbsentMarker = "-2";

    // The member `key` of `object`, or nothing when it is missing, null or "-2".
    static const foundation::Json* checkForNilComponent(const foundation::Json& object, std::string_view key);
    static graphics::Color uiColorFromString(std::string_view text);
    static int64_t getAlignmentFormValue(std::string_view text);
    static int64_t getKeyboardTypeFormValue(std::string_view text);

    static int32_t integerValue(const foundation::Json* value);
    static float numberValue(const foundation::Json* value);
    static std::optional<std::string> textValue(const foundation::Json* value);
    // The member of an object (nullptr when `object` is no object or lacks it).
    static const foundation::Json* member(const foundation::Json& object, std::string_view key);

    static std::shared_ptr<TemplateComponent> parseComponent(const foundation::Json& object);
    // `url` is the answer's "Url"; `folderCategory` names the category folder
    // the download test looks in (the template's own "categoryName" when nothing).
    static std::shared_ptr<Template> parseTemplate(const foundation::Json& object, const std::string& url,
                                                   const std::optional<std::string>& folderCategory);
    // The category's fields and no templates.
    static std::shared_ptr<TemplateCategory> parseCategory(const foundation::Json& object);
    // Appends the template objects of `list` (non-objects skipped) to the category.
    static void appendTemplates(TemplateCategory& category, const foundation::Json& list, const std::string& url,
                                bool useCategoryFolder, bool setCategoryValue);
};

}  // namespace velta
