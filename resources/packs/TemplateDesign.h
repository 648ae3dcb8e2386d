#pragma once
// One sample design template as the back end lists it: the template object
// of the catalogue JSON, its components, and the flat package (the pictures
// and fonts the components name, at the top of the zip).
//
// Every value is written as text, the way the catalogue sends it, and every
// optional component key that a component does not use carries the absent
// marker "-2". Component ids count from 1; a component's z position is the
// number of siblings added before it under the same parent.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Json.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "resources/packs/PackArchive.h"
#include "resources/packs/TemplateFonts.h"

namespace packs {

// The component types of the catalogue.
enum class Part { Text = 1, Photo = 2, Overlay = 3, Mask = 4, Backdrop = 5, Box = 6, Blend = 7 };

struct TemplateText {
    TemplateText(std::string t, std::string f, double points, graphics::Color c, std::string align = "0")
        : text(std::move(t)), font(std::move(f)), size(points), color(c), alignment(std::move(align)) {}

    std::string text;
    std::string font;  // PostScript name; empty: no font named
    double size = 60;
    graphics::Color color = graphics::Color::black();
    std::string alignment = "0";  // "1" left, "-1" right, anything else centre
    std::optional<graphics::Color> background;
    std::optional<foundation::Size> shadow;  // with a black shadow at half opacity
    double outline = 0;                      // not 0: a white outline (negative: stroked and filled)
    double spacing = 0;
    int lines = 1;
};

class TemplateDesign {
public:
    TemplateDesign(int id, std::string name, foundation::Size size);

    // Adds a component with every optional key absent; its id.
    int add(Part type, const foundation::Rect& frame, int parent = -1);
    foundation::Json& component(int id);
    // A text component (the font, when named, is served for download).
    int addText(const TemplateText& text, const foundation::Rect& frame, int parent = -1);
    // Puts a picture into the package as <file> (PNG) and names it under
    // `key` ("overlayImage", "maskImage" or "defaultImage") of component `id`.
    void usePicture(int id, const char* key, const std::string& file, graphics::ImagePtr picture);
    // Puts a font file into the package, under its own name.
    void packFont(const std::string& postScriptName);
    // Puts an entry into the package under exactly `name`, unchecked: only
    // for the hostile samples.
    void addUncheckedEntry(std::string name, std::vector<uint8_t> bytes);

    void setBackground(graphics::Color color);
    void setVideo();
    // The template needs its text fonts only: no package is downloaded.
    void setFontsOnly();

    int id() const { return id_; }
    const std::string& name() const { return name_; }
    foundation::Size size() const { return size_; }
    bool needsPackage() const { return !fontsOnly_; }
    // The template object (without its category fields).
    foundation::Json object() const;
    const std::vector<foundation::Json>& components() const { return components_; }
    const PackArchive& package() const { return package_; }
    // The pictures of the package by file name.
    const std::map<std::string, graphics::ImagePtr>& pictures() const { return pictures_; }
    // The fonts the text components name, for the font downloads.
    const std::vector<TemplateFont>& textFonts() const { return textFonts_; }

    // Whether `name` can name a file: not empty, no leading dot, no "/",
    // "\\" or NUL. A template without such a name (a hostile sample) has no
    // package or preview file.
    static bool isFileName(const std::string& name);
    // "r g b a", each 0 to 1.
    static std::string colorText(graphics::Color color);

private:
    int id_;
    std::string name_;
    foundation::Size size_;
    std::optional<graphics::Color> background_;
    bool video_ = false, fontsOnly_ = false;
    std::vector<foundation::Json> components_;
    std::map<int, int> childCount_;  // parent id -> children so far
    PackArchive package_;
    std::map<std::string, graphics::ImagePtr> pictures_;
    std::vector<TemplateFont> textFonts_;
};

}  // namespace packs
