/*
 * Registers font files with the process and keeps their PostScript names in the catalogue's font
 * table. loadFont records the built-in names, reads the table back to register the files its rows
 * name under FONT, and ends with the template folder. Both addFontInApp overloads go through
 * registerFile, where the pack pointer decides whether a table row is written.
 */
#include "app/FontLoader.h"

#include <algorithm>

#include "model/DBController.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PathComponent.h"
#include "platform/graphics/FontRegistry.h"

namespace velta {

namespace fs = std::filesystem;

const std::vector<std::string>& FontLoader::defaultFontNames() {
    static const std::vector<std::string> names = {
        "Futura-Medium",      "LoveloBlack",        "American Typewriter",   "ChalkboardSE-Light",
        "ChalkboardSE-Bold",  "Courier",            "Courier-Bold",          "ArialMT",
        "Arial-BoldMT",       "Arial Hebrew",       "Arial Rounded MT Bold", "HelveticaNeue-Light",
        "HelveticaNeue-Bold", "Helvetica-Light",    "Helvetica-Bold",        "MarkerFelt-Thin",
    };
    return names;
}

void FontLoader::loadFont() {
    // The empty file name marks these rows as having nothing to load; the loop below skips them by
    // it.
    for (const auto& name : defaultFontNames()) DBController::addFontCategoryWithName(name, "DEFAULT", "");

    auto fontFolder = foundation::Container::current().documents() / "FONT";
    for (auto& row : DBController::getCategoryFullFonts()) {
        // Built-in rows name no file, and template rows are registered from
        // their own folder below: neither has anything under FONT to read.
        if (row["fullName"].empty() || row["fontPack"] == kTemplatePack) continue;
        // Pack and file names come from the store: each must stay one
        // component under FONT.
        auto pack = foundation::safeChildPath(fontFolder, row["fontPack"]);
        // A refused pack name must not be dereferenced, so it yields no file and takes the same
        // logged skip as a refused file name. One bad row does not stop the rest.
        auto file = pack ? foundation::safeChildPath(*pack, row["fullName"]) : std::nullopt;
        if (!file) {
            foundation::logLine("Failed to load font. Data at path is null");
            continue;
        }
        addFontInApp(*file);
    }
    loadTemplateFont();
}

void FontLoader::loadTemplateFont() {
    auto folder = foundation::Container::current().documents() / "TEMPLATE" / "TEMPLATE_FONT";
    for (const auto& name : DBController::listFileAtPath(folder)) {
        if (!isFontFileName(name)) continue;
        addFontInApp(folder / name, kTemplatePack, name);
    }
}

bool FontLoader::isFontFileName(std::string_view name) {
    // The extension includes its dot and is taken from the last one: "a.b.ttf" gives ".ttf". A
    // name that is only ".ttf" has no extension and is refused.
    auto extension = fs::path(name).extension().string();
    return extension == ".ttc" || extension == ".ttf" || extension == ".otf" || extension == ".dfont";
}

bool FontLoader::addFontInApp(const fs::path& file, std::string_view fontPack, std::string_view fullName) {
    // The pointer refers to this call's own parameter, which is enough because registerFile uses
    // it only before returning.
    return registerFile(file, &fontPack, fullName);
}

void FontLoader::addFontInApp(const fs::path& file) { registerFile(file, nullptr, ""); }

// A null pack means register without recording; an empty pack would still write a row.
bool FontLoader::registerFile(const fs::path& file, const std::string_view* fontPack, std::string_view fullName) {
    auto registration = graphics::FontRegistry::shared().registerFile(file);
    using Status = graphics::FontRegistration::Status;
    if (registration.status == Status::Unreadable) {
        foundation::logLine("Failed to load font. Data at path is null");
        return false;
    }
    // Past this check there is at least one name, which front() below needs.
    if (registration.status == Status::NotAFont || registration.postScriptNames.empty()) return false;
    // Logged but not fatal: a font registered earlier in the run can fail here yet still carry its
    // names, and its row must still be written.
    if (!registration.ok()) foundation::logf("Failed to load font: %s", registration.error.c_str());
    const auto& postScriptName = registration.postScriptNames.front();
    foundation::logf("*-*-*-*-*-*-*-*-* %s", postScriptName.c_str());
    if (!fontPack) return true;
    DBController::addFontCategoryWithName(postScriptName, *fontPack, fullName);
    // The table keeps a PostScript name once (under the pack that brought it
    // first): the font counts as recorded when the name is in the table.
    auto rows = DBController::getCategoryFullFonts();
    return std::any_of(rows.begin(), rows.end(), [&](auto& row) { return row["name"] == postScriptName; });
}

}  // namespace velta
