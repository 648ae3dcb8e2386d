#pragma once
// The font files the sample design templates name, copied under their own
// file names from Debian's font packages (scripts/deps/fonts.txt). Most are
// installed fonts; the STIX faces come from the files matplotlib's data
// package keeps for itself, outside the fonts the system lists, so a device
// lacks them until it downloads them.

#include <filesystem>
#include <string>

namespace packs {

struct TemplateFont {
    std::string postScriptName;
    std::filesystem::path file;  // its own file name is the one served
};

class TemplateFonts {
public:
    // The font file of a PostScript name; throws std::runtime_error when the
    // font cannot be found or the file holds another face. Fonts that the
    // system does not list are registered for this process on the way, so
    // previews can draw with them.
    static TemplateFont find(const std::string& postScriptName);
    // Whether the system lists the font without a registration of ours.
    static bool isInstalled(const std::string& postScriptName);
};

}  // namespace packs
