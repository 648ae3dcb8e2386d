/*
 * Finds the font file behind a PostScript name, from one of two sources. Names in the private
 * table lead to a file in matplotlib's folder, which is registered on each call; other names must
 * already be known to the shared font registry. Either way a missing or different face ends in an
 * exception.
 */
#include "resources/packs/TemplateFonts.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "platform/graphics/FontRegistry.h"

namespace fs = std::filesystem;

namespace packs {

namespace {

const fs::path kPrivateFonts = "/usr/share/matplotlib/mpl-data/fonts/ttf";  // python-matplotlib-data

const std::map<std::string, std::string>& privateFonts() {
    static const std::map<std::string, std::string> files = {
        {"STIXGeneral-Regular", "STIXGeneral.ttf"},
        {"STIXGeneral-Bold", "STIXGeneralBol.ttf"},
        {"STIXGeneral-Italic", "STIXGeneralItalic.ttf"},
        {"STIXGeneral-BoldItalic", "STIXGeneralBolIta.ttf"},
    };
    return files;
}

}  // namespace

// Table names are refused before the registry is asked, because find registers their files there
// and a later lookup could then report them as listed.
bool TemplateFonts::isInstalled(const std::string& postScriptName) {
    if (privateFonts().count(postScriptName)) return false;
    auto face = graphics::FontRegistry::shared().face(postScriptName);
    return face && !face->file.empty() && face->postScriptName == postScriptName;
}

TemplateFont TemplateFonts::find(const std::string& postScriptName) {
    auto own = privateFonts().find(postScriptName);
    if (own == privateFonts().end()) {
        if (!isInstalled(postScriptName))
            throw std::runtime_error("the font " + postScriptName + " is not installed (scripts/deps/fonts.txt)");
        return {postScriptName, graphics::FontRegistry::shared().face(postScriptName)->file};
    }
    const fs::path file = kPrivateFonts / own->second;
    auto registration = graphics::FontRegistry::shared().registerFile(file);
    const auto& names = registration.postScriptNames;
    // Registering is not proof enough: the file must hold the very face asked for, or the error
    // names both.
    if (std::find(names.begin(), names.end(), postScriptName) == names.end())
        throw std::runtime_error(file.string() + " does not hold " + postScriptName +
                                 " (python-matplotlib-data, scripts/deps/fonts.txt): " + registration.error);
    return {postScriptName, file};
}

}  // namespace packs
