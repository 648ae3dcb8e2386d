#pragma once
// Font registration for the process: the built-in names recorded under the
// pack "DEFAULT", every font file the catalogue's Fonts table names, and
// the template fonts in Documents/TEMPLATE/TEMPLATE_FONT (recorded under
// "TEMPALTE"). Registration repeats at every start; a font registered
// twice in one run only logs. Rows that name no file of their own (the
// built-in names, the template fonts) are not looked for under FONT. Safe from any thread (the font registry and
// the catalogue database are).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velta {

class FontLoader {
public:
    static constexpr const char* kTemplatePack = "TEMPALTE";

    // The sixteen built-in font names, in order.
    static const std::vector<std::string>& defaultFontNames();

    static void loadFont();
    static void loadTemplateFont();
    // True for the font file extensions the registry reads (.ttc, .ttf,
    // .otf, .dfont).
    static bool isFontFileName(std::string_view name);
    // Registers one font file and records its PostScript name in the Fonts
    // table under `fontPack` and `fullName`. True when the file holds a font
    // and its row is in the table (a font registered before still gets it).
    static bool addFontInApp(const std::filesystem::path& file, std::string_view fontPack, std::string_view fullName);
    // Registers one font file without recording it.
    static void addFontInApp(const std::filesystem::path& file);

private:
    static bool registerFile(const std::filesystem::path& file, const std::string_view* fontPack,
                             std::string_view fullName);
};

}  // namespace velta
