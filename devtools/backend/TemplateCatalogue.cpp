/*
 * Turns a folder's template manifest into categories and answers lookups over them. load() passes
 * each entry to readCategory(), which splits the category's own fields from its templates; the
 * first malformed entry fails the whole load, so a partial catalogue is never returned. The
 * lookups scan in manifest order and compare ids as text through idText().
 */
#include "devtools/backend/TemplateCatalogue.h"

#include <algorithm>
#include <cctype>

using foundation::Json;

namespace backend {

namespace {

std::string lowered(std::string_view text) {
    std::string out(text);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A value that is missing or not a string reads as empty, so a numeric name is never found by
// search().
std::string textOf(const Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Returns false so that a caller can set the message and give up in one statement.
bool fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

bool readCategory(const Json& object, TemplateCatalogue::Category& out, std::string* error) {
    if (!object.is_object()) return fail(error, "a category is not an object");
    auto templates = object.find("templates");
    if (templates != object.end() && !templates->is_array())
        return fail(error, "category \"" + textOf(object, "name") + "\" has a \"templates\" that is not a list");
    out.fields = object;
    out.fields.erase("templates");
    // A category without a "templates" field is valid and simply has none.
    if (templates == object.end()) return true;
    // Each template is copied because the category's fields may be added to it.
    for (Json t : *templates) {
        if (!t.is_object()) return fail(error, "a template of \"" + textOf(object, "name") + "\" is not an object");
        // The template's own values win. The filled-in name lets search() find a template by its
        // category, and both fields still tell the category once allTemplates() has flattened the
        // lists.
        if (!t.contains("categoryName") && object.contains("name")) t["categoryName"] = object["name"];
        if (!t.contains("categoryId") && object.contains("id")) t["categoryId"] = object["id"];
        out.templates.push_back(std::move(t));
    }
    return true;
}

}  // namespace

// Lets an id match whether the manifest writes it as 7 or "7". Values other than strings and
// integers give an empty text.
std::string TemplateCatalogue::idText(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return std::to_string(value.get<long long>());
    return {};
}

std::optional<TemplateCatalogue> TemplateCatalogue::load(const ContentFolder& content, std::string_view folder,
                                                         std::string* error) {
    auto manifest = content.manifest(folder, error);
    if (!manifest) return std::nullopt;
    TemplateCatalogue catalogue;
    // A null manifest is an empty catalogue, not an error.
    if (manifest->is_null()) return catalogue;
    const std::string where = std::string(folder) + ".json: ";
    auto list = manifest->find("categories");
    if (list == manifest->end() || !list->is_array()) {
        if (error) *error = where + "no \"categories\" list";
        return std::nullopt;
    }
    for (const auto& object : *list) {
        Category category;
        std::string problem;
        if (!readCategory(object, category, &problem)) {
            if (error) *error = where + problem;
            return std::nullopt;
        }
        catalogue.categories_.push_back(std::move(category));
    }
    return catalogue;
}

std::vector<Json> TemplateCatalogue::allTemplates() const {
    std::vector<Json> out;
    for (const auto& c : categories_) out.insert(out.end(), c.templates.begin(), c.templates.end());
    return out;
}

// The first match wins when ids repeat. The pointer leads into categories_, so it must not outlive
// the catalogue.
const TemplateCatalogue::Category* TemplateCatalogue::category(std::string_view id) const {
    for (const auto& c : categories_)
        if (auto it = c.fields.find("id"); it != c.fields.end() && idText(*it) == id) return &c;
    return nullptr;
}

std::vector<Json> TemplateCatalogue::search(std::string_view text) const {
    std::vector<Json> out;
    // An empty text would be found in every name and return the whole catalogue.
    if (text.empty()) return out;
    const std::string wanted = lowered(text);
    for (const auto& t : allTemplates())
        if (lowered(textOf(t, "name")).find(wanted) != std::string::npos ||
            lowered(textOf(t, "categoryName")).find(wanted) != std::string::npos)
            out.push_back(t);
    return out;
}

bool TemplateCatalogue::hasTemplate(std::string_view id) const {
    for (const auto& c : categories_)
        for (const auto& t : c.templates)
            if (auto it = t.find("id"); it != t.end() && idText(*it) == id) return true;
    return false;
}

}  // namespace backend
