#pragma once
// The design-template catalogue the back end serves, read from a manifest of
// the content folder:
//   <root>/<folder>.json         {"categories": [category, ...]}
//   <root>/<folder>/<N>.jpeg     template N's preview
//   <root>/<folder>/<N>.zip      template N's package (flat: the pictures and
//                                fonts its components name, at the top)
//   <root>/template-fonts/<F>    the font files the text components name
// <folder> is "templates" for the sample catalogue and "hostile-templates"
// for the hostile one (names that must not become paths, a package with
// "../" entries), which is served only when the back end is asked to.
//
// A category is {"id", "name", "value", "templates": [template, ...]}; a
// template object is answered as it stands, with "categoryName" and
// "categoryId" filled in from its category when it has none of its own.
// The manifest is read on every request, so a test may rewrite it while the
// back end runs.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devtools/backend/ContentFolder.h"
#include "platform/foundation/Json.h"

namespace backend {

class TemplateCatalogue {
public:
    static constexpr std::string_view kSampleFolder = "templates";
    static constexpr std::string_view kHostileFolder = "hostile-templates";
    static constexpr std::string_view kFontFolder = "template-fonts";

    struct Category {
        foundation::Json fields;                  // "id", "name", "value" (as in the manifest)
        std::vector<foundation::Json> templates;  // in manifest order
    };

    // The catalogue of <folder>.json (empty when there is none); nothing,
    // with `error`, when the manifest has the wrong shape.
    static std::optional<TemplateCatalogue> load(const ContentFolder& content, std::string_view folder,
                                                 std::string* error);

    const std::vector<Category>& categories() const { return categories_; }
    // Every template, category after category.
    std::vector<foundation::Json> allTemplates() const;
    // The category whose "id", as decimal text, is `id`; null when none is.
    const Category* category(std::string_view id) const;
    // The templates whose name or category name holds `text`, ignoring ASCII
    // case; nothing for an empty text.
    std::vector<foundation::Json> search(std::string_view text) const;
    // Whether a template has the id `id` (decimal text).
    bool hasTemplate(std::string_view id) const;

    // A JSON number or text as decimal text ("" for anything else).
    static std::string idText(const foundation::Json& value);

private:
    std::vector<Category> categories_;
};

}  // namespace backend
