#pragma once
// A font: a PostScript name and a point size (a value, cheap to copy).
//
// The name resolves through the FontRegistry to a real face: a registered
// font file, an installed font, or the substitute the registry keeps for a
// name the app cannot ship. A name that resolves to nothing falls back to the
// system font at the same size; the first time that happens for a name it is
// logged. Sizes are in points, which are the user units of a drawing.

#include <string>

typedef struct _PangoFontDescription PangoFontDescription;

namespace graphics {

struct FontFace;

class Font {
public:
    static constexpr const char* kSystemFontName = "SystemFont-Regular";
    static constexpr const char* kBoldSystemFontName = "SystemFont-Bold";

    Font() = default;  // the system font at 17 points
    Font(std::string name, double pointSize);
    static Font systemFont(double pointSize) { return Font(kSystemFontName, pointSize); }
    static Font boldSystemFont(double pointSize) { return Font(kBoldSystemFontName, pointSize); }

    const std::string& name() const { return name_; }
    double pointSize() const { return pointSize_; }
    Font withSize(double pointSize) const { return Font(name_, pointSize); }
    bool operator==(const Font&) const = default;

    // Whether the name resolves to a face of its own (false: the fallback is used).
    bool isAvailable() const;
    // The face used to draw this font (the fallback face when the name is unknown).
    FontFace face() const;

    // Vertical metrics in points.
    double ascender() const;
    double descender() const;  // positive, below the baseline
    double lineHeight() const;

    // A new Pango description of the face at this size (an absolute size, so
    // one point is one user unit). Free it with pango_font_description_free.
    PangoFontDescription* createPangoDescription() const;

private:
    std::string name_ = kSystemFontName;
    double pointSize_ = 17;
};

}  // namespace graphics
