#pragma once
// Where templates live on the device:
//   Documents/TEMPLATE/<category>/<template>/      the unzipped package
//   Documents/TEMPLATE/<category>/<template>.zip   its zip, kept beside it
//   Documents/TEMPLATE/TEMPLATE_FONT/<font file>   text fonts of all templates
// Category, template and font-file names come from the catalogue: each must
// be one safe path component (foundation::isSafePathComponent) and the
// path must stay under Documents/TEMPLATE; otherwise there is no path
// (logged) and nothing is read or written for it.

#include <filesystem>
#include <optional>
#include <string>

#include "model/Template.h"

namespace velta {

class TemplateFolders {
public:
    static std::filesystem::path root();        // Documents/TEMPLATE
    static std::filesystem::path fontFolder();  // Documents/TEMPLATE/TEMPLATE_FONT
    static std::optional<std::filesystem::path> categoryFolder(const std::string& category);
    static std::optional<std::filesystem::path> packageFolder(const std::string& category, const std::string& name);
    static std::optional<std::filesystem::path> packageZip(const std::string& category, const std::string& name);
    static std::optional<std::filesystem::path> fontFile(const std::string& fileName);

    // The template's package folder, in the folder of its own category.
    static std::optional<std::filesystem::path> packageFolder(const Template& t) {
        return packageFolder(t.categoryName, t.name);
    }
    // True when that folder exists (a directory, not a link).
    static bool isPackageOnDisk(const std::string& category, const std::string& name);
    // Makes the category's folder when missing; false for a refused name.
    static bool makeCategoryFolder(const std::string& category);
};

}  // namespace velta
