/*
 * Turns category, template and font names into paths below one root, and checks or creates folders
 * there. A path is built category folder first, then the child inside it; a refused category makes
 * the later steps return nothing too, so callers must test the result.
 */
#include "templates/catalogue/TemplateFolders.h"

#include "platform/foundation/Container.h"
#include "platform/foundation/PathComponent.h"

namespace velta {

namespace fs = std::filesystem;

fs::path TemplateFolders::root() { return foundation::Container::current().documents() / "TEMPLATE"; }

fs::path TemplateFolders::fontFolder() { return root() / "TEMPLATE_FONT"; }

std::optional<fs::path> TemplateFolders::categoryFolder(const std::string& category) {
    // The font folder sits among the categories: a category of that name
    // would mix packages with fonts.
    if (category == "TEMPLATE_FONT") return std::nullopt;
    return foundation::safeChildPath(root(), category);
}

std::optional<fs::path> TemplateFolders::packageFolder(const std::string& category, const std::string& name) {
    auto folder = categoryFolder(category);
    return folder ? foundation::safeChildPath(*folder, name) : std::nullopt;
}

std::optional<fs::path> TemplateFolders::packageZip(const std::string& category, const std::string& name) {
    auto folder = categoryFolder(category);
    // The bare name is checked before the suffix goes on, because the suffix could hide a bad one:
    // ".." would become "...zip", an ordinary file name.
    if (!folder || !foundation::isSafePathComponent(name)) return std::nullopt;
    return foundation::safeChildPath(*folder, name + ".zip");
}

std::optional<fs::path> TemplateFolders::fontFile(const std::string& fileName) {
    return foundation::safeChildPath(fontFolder(), fileName);
}

bool TemplateFolders::isPackageOnDisk(const std::string& category, const std::string& name) {
    if (!foundation::isSafePathComponent(category) || !foundation::isSafePathComponent(name)) return false;
    auto folder = packageFolder(category, name);
    std::error_code ec;
    // symlink_status does not follow links, so a link to a directory does not count as a package;
    // with the error code, a missing folder gives false instead of an exception.
    return folder && fs::is_directory(fs::symlink_status(*folder, ec));
}

bool TemplateFolders::makeCategoryFolder(const std::string& category) {
    auto folder = categoryFolder(category);
    if (!folder) return false;
    std::error_code ec;
    fs::create_directories(*folder, ec);
    // create_directories returns false for a folder that already exists, so the answer is read
    // from the disk instead.
    return fs::is_directory(fs::symlink_status(*folder, ec));
}

}  // namespace velta
