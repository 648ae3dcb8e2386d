/*
 * Turns already parsed catalogue JSON into category, template and component records.
 * appendTemplates hands an object of the list to parseTemplate, which in turn hands its components
 * to parseComponent; the fields are looked up by member or checkForNilComponent and then converted
 * by integerValue, numberValue or textValue. A missing key or a value of the wrong kind becomes a
 * default instead of an error, so one bad field doesn't lose the record. No state is kept between
 * calls, but a template's progress depends on what is on disk at the moment it is parsed.
 */
#include "templates/catalogue/TemplateCatalogueJson.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/NumberParsing.h"
#include "templates/catalogue/TemplateFolders.h"

namespace velta {

using foundation::Json;

namespace {

// Casting a double outside the int32 range is undefined, so the value is limited while it is still
// a double, which holds both int32 limits exactly. 3e9 becomes 2147483647, -2.7 becomes -2, and
// NaN or infinity becomes 0.
int32_t clampToInt32(double v) {
    if (!std::isfinite(v)) return 0;
    v = std::trunc(v);
    v = std::clamp(v, double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<int32_t>::max()));
    return static_cast<int32_t>(v);
}

// The text of a key, "" when it is absent.
std::string text(const Json& object, std::string_view key) {
    return TemplateCatalogueJson::textValue(TemplateCatalogueJson::member(object, key)).value_or("");
}

// The text of a key under the absent rule.
std::optional<std::string> presentText(const Json& object, std::string_view key) {
    return TemplateCatalogueJson::textValue(TemplateCatalogueJson::checkForNilComponent(object, key));
}

// Nothing is returned only when the key is absent. Text that is present but empty still gives a
// colour, opaque black, so callers can tell "no colour" from a badly written one.
std::optional<graphics::Color> presentColor(const Json& object, std::string_view key) {
    auto value = presentText(object, key);
    if (!value) return std::nullopt;
    return TemplateCatalogueJson::uiColorFromString(*value);
}

graphics::Color colorOrClear(const Json& object, std::string_view key) {
    return presentColor(object, key).value_or(graphics::Color::clear());
}

foundation::Size sizeOrZero(const Json& object, std::string_view key) {
    auto value = presentText(object, key);
    return value ? foundation::sizeFromString(*value) : foundation::Size{};
}

}  // namespace

// The pointer leads into `object` itself, so it is valid only while that document lives and isn't
// changed.
const Json* TemplateCatalogueJson::member(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// Only the string "-2" is the marker. The JSON number -2 passes through, so a numeric
// "borderWidth" of -2 is read as -2.
const Json* TemplateCatalogueJson::checkForNilComponent(const Json& object, std::string_view key) {
    const Json* value = member(object, key);
    if (!value || value->is_null()) return nullptr;
    if (value->is_string() && value->get_ref<const std::string&>() == kAbsentMarker) return nullptr;
    return value;
}

// Takes a null pointer, so a lookup's result can be passed straight in. Booleans, lists and
// objects read 0.
int32_t TemplateCatalogueJson::integerValue(const Json* value) {
    if (!value) return 0;
    if (value->is_number_integer()) {
        // Going through double keeps a huge unsigned value positive: 2^63 read as int64_t would
        // turn negative, here it is clamped to 2147483647. The digits a double loses above 2^53
        // don't matter, since such values are clamped anyway.
        auto v = value->is_number_unsigned() ? double(value->get<uint64_t>()) : double(value->get<int64_t>());
        return clampToInt32(v);
    }
    if (value->is_number()) return clampToInt32(value->get<double>());
    if (value->is_string()) return foundation::intValue(value->get_ref<const std::string&>());
    return 0;
}

float TemplateCatalogueJson::numberValue(const Json* value) {
    if (!value) return 0;
    if (value->is_number()) {
        double v = value->get<double>();
        return std::isfinite(v) ? static_cast<float>(v) : 0.0f;
    }
    if (value->is_string()) {
        float v = foundation::floatValue(value->get_ref<const std::string&>());
        return std::isfinite(v) ? v : 0.0f;
    }
    return 0;
}

// The unsigned test comes first because an unsigned number also passes is_number_integer, and one
// above the int64_t maximum would then print as negative.
std::optional<std::string> TemplateCatalogueJson::textValue(const Json* value) {
    if (!value) return std::nullopt;
    if (value->is_string()) return value->get<std::string>();
    if (value->is_number_unsigned()) return std::to_string(value->get<uint64_t>());
    if (value->is_number_integer()) return std::to_string(value->get<int64_t>());
    return std::nullopt;
}

// Splits at runs of spaces and stops after four numbers, ignoring what follows. "0.5 2  0.25"
// gives 0.5, 1 (clamped from 2) and 0.25, with alpha 1 because the fourth is missing.
graphics::Color TemplateCatalogueJson::uiColorFromString(std::string_view text) {
    std::vector<double> numbers;
    size_t i = 0;
    while (i < text.size() && numbers.size() < 4) {
        while (i < text.size() && text[i] == ' ') ++i;
        size_t end = text.find(' ', i);
        if (end == std::string_view::npos) end = text.size();
        // False only when trailing spaces ran to the end of the text; without this test they would
        // add an extra 0 to the colour.
        if (end > i) {
            double v = foundation::doubleValue(text.substr(i, end - i));
            numbers.push_back(std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0);
        }
        i = end;
    }
    auto at = [&](size_t k, double fallback) { return k < numbers.size() ? numbers[k] : fallback; };
    return graphics::Color::rgba(at(0, 0), at(1, 0), at(2, 0), at(3, 1));
}

// The form's numbers are not the platform's: "1" is left (0) and "-1" is right (2). Any other
// text, "0" included, is centred.
int64_t TemplateCatalogueJson::getAlignmentFormValue(std::string_view text) {
    if (text == "1") return kAlignmentLeft;
    if (text == "-1") return kAlignmentRight;
    return kAlignmentCenter;
}

int64_t TemplateCatalogueJson::getKeyboardTypeFormValue(std::string_view text) {
    if (text == "1") return kKeyboardNumbersAndPunctuation;
    if (text == "2") return kKeyboardPhonePad;
    return kKeyboardDefault;
}

// The ids, type, index and userInteraction are read with member, so "-2" is not treated as absent
// there. The styling fields go through checkForNilComponent and fall back to a default.
std::shared_ptr<TemplateComponent> TemplateCatalogueJson::parseComponent(const Json& o) {
    auto c = std::make_shared<TemplateComponent>();
    c->templateComponentId = integerValue(member(o, "id"));
    c->templateId = integerValue(member(o, "templateId"));
    c->parentTemplateId = integerValue(member(o, "parentTemplateId"));
    c->type = integerValue(member(o, "type"));
    c->indexOfComponent = integerValue(member(o, "indexOfComponent"));
    c->frame = foundation::rectFromString(text(o, "frame"));
    // Stays empty when absent, while the border, shadow and text colours below turn into clear.
    c->backgroundColor = presentColor(o, "backgroundColor");
    c->borderColor = colorOrClear(o, "borderColor");
    c->borderWidth = numberValue(checkForNilComponent(o, "borderWidth"));
    c->shadowColor = colorOrClear(o, "shadowColor");
    c->shadowSize = sizeOrZero(o, "shadowSize");
    c->cornerRadius = numberValue(checkForNilComponent(o, "cornerRadius"));
    c->textDefault = presentText(o, "textDefault").value_or("");
    // The default of 1 is for an absent key only. A value that is present but unreadable, such as
    // true, gives 0; textLimit below behaves the same way with 10000.
    const Json* lines = checkForNilComponent(o, "textNumberOfLines");
    c->textNumberOfLines = lines ? integerValue(lines) : 1;
    c->textFontSize = numberValue(checkForNilComponent(o, "textFontSize"));
    c->textColor = colorOrClear(o, "textColor");
    c->textFontName = presentText(o, "textFontName").value_or("");
    c->textFontFileName = presentText(o, "textFontFileName").value_or("");
    // presentText also turns a JSON integer into text, so 1 and "1" choose the same alignment. The
    // keyboard type is read alike.
    auto alignment = presentText(o, "textAlignment");
    c->textAlignment = alignment ? getAlignmentFormValue(*alignment) : kAlignmentCenter;
    const Json* limit = checkForNilComponent(o, "textLimit");
    c->textLimit = limit ? integerValue(limit) : 10000;
    c->textValidCharacter = presentText(o, "textValidCharacter");
    auto keyboard = presentText(o, "textKeyboardType");
    c->textKeyboardType = keyboard ? getKeyboardTypeFormValue(*keyboard) : kKeyboardDefault;
    c->textSpacing = numberValue(checkForNilComponent(o, "textSpacing"));
    c->textShadowColor = colorOrClear(o, "textShadowColor");
    c->textShadowSize = sizeOrZero(o, "textShadowSize");
    c->textOutlineWidth = numberValue(checkForNilComponent(o, "textOutlineWidth"));
    c->textOutlineColor = colorOrClear(o, "textOutlineColor");
    c->overlayImage = presentText(o, "overlayImage").value_or("");
    c->maskImage = presentText(o, "maskImage").value_or("");
    c->defaultImage = presentText(o, "defaultImage");
    c->userInteraction = integerValue(member(o, "userInteraction")) != 0;
    return c;
}

// `url` and the name are joined as they are, so `url` has to bring its own trailing separator.
std::shared_ptr<Template> TemplateCatalogueJson::parseTemplate(const Json& o, const std::string& url,
                                                               const std::optional<std::string>& folderCategory) {
    auto t = std::make_shared<Template>();
    t->templateId = integerValue(member(o, "id"));
    auto name = textValue(member(o, "name"));
    t->name = name.value_or("");
    if (name) {  // without a name there is nothing to address
        t->imagePath = url + *name + ".jpeg";
        t->zipPath = url + *name + ".zip";
    }
    t->size = foundation::sizeFromString(text(o, "size"));
    t->value = integerValue(member(o, "value"));
    t->progress = 0;
    // Both "1" and the number 1 switch a flag on; the JSON value true does not, because textValue
    // treats it as absent.
    t->isZipRequire = text(o, "needToDownload") == "1";
    t->isVideoSupported = text(o, "videoSupport") == "1";
    t->categoryName = text(o, "categoryName");
    t->categoryId = integerValue(member(o, "categoryId"));
    // A template that needs nothing but fonts has no package to fetch, so this overrides
    // needToDownload.
    if (t->isZipRequire && text(o, "needsToDownloadOnlyFont") == "1") t->isZipRequire = false;
    t->backgroundColor = presentColor(o, "backgroundColor");
    if (const Json* components = member(o, "components"); components && components->is_array()) {
        for (const auto& element : *components)
            if (element.is_object()) t->components.push_back(parseComponent(element));
    }
    // The caller's folder wins even when the template names another category, so the disk test
    // looks where that caller expects the package.
    const std::string& category = folderCategory ? *folderCategory : t->categoryName;
    if (TemplateFolders::isPackageOnDisk(category, t->name)) t->progress = 1.0f;
    return t;
}

std::shared_ptr<TemplateCategory> TemplateCatalogueJson::parseCategory(const Json& o) {
    auto category = std::make_shared<TemplateCategory>();
    category->categoryId = integerValue(member(o, "id"));
    category->name = text(o, "name");
    category->value = integerValue(member(o, "value"));
    return category;
}

// Adds to what the category already holds, so calling it twice with one list doubles the
// templates. The category's name and value must be set beforehand, as parseCategory does, because
// they are copied from here.
void TemplateCatalogueJson::appendTemplates(TemplateCategory& category, const Json& list, const std::string& url,
                                            bool useCategoryFolder, bool setCategoryValue) {
    if (!list.is_array()) return;
    // Left empty, it makes parseTemplate use the template's own categoryName.
    std::optional<std::string> folder;
    if (useCategoryFolder) folder = category.name;
    for (const auto& element : list) {
        if (!element.is_object()) continue;
        auto t = parseTemplate(element, url, folder);
        if (setCategoryValue) t->categoryValue = category.value;
        category.templates.push_back(std::move(t));
    }
}

}  // namespace velta
