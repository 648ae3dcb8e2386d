/*
 * Builds a design template in memory and turns it into catalogue JSON plus a package of pictures
 * and fonts. TemplateDesign::add appends a component and returns its id, which later calls use to
 * fill in keys, attach pictures or add children, so parents must come first. Text components also
 * collect the fonts they name. TemplateDesign::object copies the current state, so whatever is
 * added afterwards needs a new call to appear.
 */
#include "resources/packs/TemplateDesign.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/foundation/GeometryStrings.h"

using foundation::Json;

namespace packs {

namespace {

constexpr const char* kAbsent = "-2";

// The optional keys of a component; each starts absent.
constexpr const char* kOptionalKeys[] = {
    "backgroundColor", "borderColor",      "borderWidth",     "shadowColor",       "shadowSize",
    "cornerRadius",    "textDefault",      "textNumberOfLines", "textFontSize",    "textColor",
    "textFontName",    "textFontFileName", "textAlignment",   "textLimit",         "textValidCharacter",
    "textKeyboardType", "textSpacing",     "textShadowColor", "textShadowSize",    "textOutlineWidth",
    "textOutlineColor", "overlayImage",    "maskImage",       "defaultImage",
};

// Uses up to six significant digits and drops trailing zeros: 60 gives "60", 0.5 gives "0.5" and
// one third gives "0.333333".
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::vector<uint8_t> readAllBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened also yields no bytes, so an empty file is reported the same
    // way.
    if (bytes.empty()) throw std::runtime_error("cannot read " + file.string());
    return bytes;
}

}  // namespace

bool TemplateDesign::isFileName(const std::string& name) {
    // The length 3 is given explicitly because the set contains a NUL, at which a plain string
    // literal would be taken to end.
    return !name.empty() && name.front() != '.' && name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos;
}

std::string TemplateDesign::colorText(graphics::Color c) {
    return number(c.r) + " " + number(c.g) + " " + number(c.b) + " " + number(c.a);
}

// The package falls back to "unnamed" when the name cannot be a file name, while name_ keeps the
// text as given for the JSON. The check reads name_, not name, which has been moved from by then;
// this relies on name_ being declared before package_.
TemplateDesign::TemplateDesign(int id, std::string name, foundation::Size size)
    : id_(id),
      name_(std::move(name)),
      size_(size),
      package_(isFileName(name_) ? name_ : std::string("unnamed"), PackArchive::Layout::Flat) {}

int TemplateDesign::add(Part type, const foundation::Rect& frame, int parent) {
    const int componentId = static_cast<int>(components_.size()) + 1;
    // Accepts -1 for the top level or the id of an existing component, so neither self-reference
    // nor cycles can arise. It runs before the component list and child counts change, so a
    // refused call leaves both as they were.
    if (parent != -1 && (parent < 1 || parent >= componentId))
        throw std::invalid_argument(name_ + ": a parent must be added before its children");
    // The child count starts at 0 for a new parent, so its first child gets index "0" and the next
    // "1". Top-level components are counted in the same way under -1.
    Json c = {{"id", std::to_string(componentId)},
              {"templateId", std::to_string(id_)},
              {"parentTemplateId", std::to_string(parent)},
              {"type", std::to_string(static_cast<int>(type))},
              {"indexOfComponent", std::to_string(childCount_[parent]++)},
              {"frame", foundation::stringFromRect(frame)},
              {"userInteraction", "0"}};
    for (const char* key : kOptionalKeys) c[key] = kAbsent;
    components_.push_back(std::move(c));
    return componentId;
}

Json& TemplateDesign::component(int id) {
    if (id < 1 || id > static_cast<int>(components_.size()))
        throw std::out_of_range(name_ + ": no component " + std::to_string(id));
    // Ids count from 1 and the vector from 0. The reference points into the vector, so a later add
    // may invalidate it; finish with it before adding another component.
    return components_[id - 1];
}

int TemplateDesign::addText(const TemplateText& text, const foundation::Rect& frame, int parent) {
    const int id = add(Part::Text, frame, parent);
    Json& c = component(id);
    c["userInteraction"] = "1";
    c["textDefault"] = text.text;
    c["textFontSize"] = number(text.size);
    c["textColor"] = colorText(text.color);
    c["textAlignment"] = text.alignment;
    c["textNumberOfLines"] = std::to_string(text.lines);
    c["textLimit"] = "40";
    // Without a font name both font keys keep the absent marker and nothing joins the download
    // list.
    if (!text.font.empty()) {
        TemplateFont font = TemplateFonts::find(text.font);
        c["textFontName"] = font.postScriptName;
        c["textFontFileName"] = font.file.filename().string();
        // A font named by several texts is listed once, compared by PostScript name.
        bool known = false;
        for (const auto& f : textFonts_) known = known || f.postScriptName == font.postScriptName;
        if (!known) textFonts_.push_back(font);
    }
    if (text.background) c["backgroundColor"] = colorText(*text.background);
    if (text.shadow) {
        c["textShadowSize"] = foundation::stringFromSize(*text.shadow);
        c["textShadowColor"] = colorText(graphics::Color::rgba(0, 0, 0, 0.5));
    }
    if (text.outline != 0) {
        // The sign is passed on unchanged, so an outline of -3 is written as "-3"; only 0 leaves
        // the absent marker in place.
        c["textOutlineWidth"] = number(text.outline);
        c["textOutlineColor"] = colorText(graphics::Color::whiteColor());
    }
    if (text.spacing != 0) c["textSpacing"] = number(text.spacing);
    return id;
}

void TemplateDesign::usePicture(int id, const char* key, const std::string& file, graphics::ImagePtr picture) {
    // The first picture stored under a file name stays. A later call with the same name ignores
    // its picture and only points the component at the packed file, so components can share one
    // picture.
    if (!pictures_.count(file)) {
        package_.addPNG(file, *picture);
        pictures_[file] = std::move(picture);
    }
    component(id)[key] = file;
}

// Packing is separate from the download list: this does not add to textFonts_, and addText does
// not put font files into the package.
void TemplateDesign::packFont(const std::string& postScriptName) {
    TemplateFont font = TemplateFonts::find(postScriptName);
    package_.addFile(font.file.filename().string(), readAllBytes(font.file));
}

void TemplateDesign::addUncheckedEntry(std::string name, std::vector<uint8_t> bytes) {
    package_.addUncheckedEntry(std::move(name), std::move(bytes));
}

void TemplateDesign::setBackground(graphics::Color color) { background_ = color; }
void TemplateDesign::setVideo() { video_ = true; }
void TemplateDesign::setFontsOnly() { fontsOnly_ = true; }

Json TemplateDesign::object() const {
    // The value is the last digit of a non-negative id, so 1234 gives "4". A background that was
    // never set carries the same absent marker as the component keys.
    return {{"id", std::to_string(id_)},
            {"name", name_},
            {"size", foundation::stringFromSize(size_)},
            {"value", std::to_string(id_ % 10)},
            {"needToDownload", "1"},
            {"needsToDownloadOnlyFont", fontsOnly_ ? "1" : "0"},
            {"videoSupport", video_ ? "1" : "0"},
            {"backgroundColor", background_ ? colorText(*background_) : kAbsent},
            {"components", components_}};
}

}  // namespace packs
