#pragma once
// The files of an unzipped template package as the editor reads them:
// Documents/TEMPLATE/<category name>/<template name>/ and the pictures the
// components name inside it (overlay, mask, default picture).
//
// The category and template names come from the catalogue and must each be
// one safe path component; a picture name may be a relative path but must
// stay inside the package folder. Anything else gives no path (logged) and
// so no picture: the component is built empty, as for a missing file.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/graphics/Image.h"

namespace velta {

class TemplatePackageFiles {
public:
    // Documents/TEMPLATE
    static std::filesystem::path templatesFolder();
    // Documents/TEMPLATE/<category>/<template>, when both names are safe.
    static std::optional<std::filesystem::path> packageFolder(std::string_view categoryName,
                                                              std::string_view templateName);
    // <package>/<name>, when the name stays inside the package.
    static std::optional<std::filesystem::path> pictureFile(const std::filesystem::path& package,
                                                            std::string_view name);
    // The decoded picture of <package>/<name>; nullptr when the name is
    // refused or the file is missing or unreadable.
    static graphics::ImagePtr picture(const std::optional<std::filesystem::path>& package,
                                      const std::optional<std::string>& name);
};

}  // namespace velta
