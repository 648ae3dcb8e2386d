#pragma once
// The pictures the components of an unzipped template package name inside
// it (overlay, mask, default picture); the package folder itself comes from
// TemplateFolders. A picture name may be a relative path but must stay
// inside the package folder; anything else gives no path (logged) and so no
// picture: the component is built empty, as for a missing file.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/graphics/Image.h"

namespace velta {

class TemplatePackageFiles {
public:
    // <package>/<name>, when the name stays inside the package.
    static std::optional<std::filesystem::path> pictureFile(const std::filesystem::path& package,
                                                            std::string_view name);
    // The decoded picture of <package>/<name>; nullptr when the name is
    // refused or the file is missing or unreadable.
    static graphics::ImagePtr picture(const std::optional<std::filesystem::path>& package,
                                      const std::optional<std::string>& name);
};

}  // namespace velta
