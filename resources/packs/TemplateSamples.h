#pragma once
// The local back end's design-template catalogues (devtools/backend/
// TemplateCatalogue.h describes the files):
//   - the sample: three categories of templates that between them use every
//     component type (texts with their fonts, photo slots, one with a fixed
//     picture, overlays, masks with photo slots inside, backdrops, boxes,
//     blend overlays, parents and children), video templates, a template
//     that needs its fonts only and one whose package carries a font; and
//     a fourth, "Bday", of many plain templates for searching
//     (TemplateSearchSamples.h);
//   - the hostile one: a category named "..", a package whose entries climb
//     out with "../" or start at "/", and a template whose own name and file
//     names are paths.
// The category named "All" is the app's own (every page of "getAllTemplate"),
// so no catalogue names one.

#include <filesystem>
#include <string>
#include <vector>

#include "resources/packs/TemplateDesign.h"

namespace packs {

struct TemplateCategorySample {
    int id;
    std::string name;
    int value;
    std::vector<TemplateDesign> templates;
};

class TemplateSamples {
public:
    static std::vector<TemplateCategorySample> sample();
    static std::vector<TemplateCategorySample> hostile();

    // Writes <root>/<folder>.json, each template's package and preview into
    // <root>/<folder>/ and the fonts its texts name into <root>/template-fonts/.
    // Throws std::runtime_error when a file cannot be made or written.
    static void write(const std::filesystem::path& root, const std::string& folder,
                      const std::vector<TemplateCategorySample>& catalogue);
};

}  // namespace packs
