/*
 * Turns a picture name taken from a template package into a decoded image. The name is first
 * resolved to a path inside the package folder, and the disk is touched only once that has
 * succeeded.
 */
#include "templates/editor/TemplatePackageFiles.h"

#include "model/StoragePaths.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/ImageCodec.h"

namespace velta {

namespace fs = std::filesystem;

std::optional<fs::path> TemplatePackageFiles::pictureFile(const fs::path& package, std::string_view name) {
    auto path = StoragePaths::relativePathInside(package, name);
    if (!path) foundation::logLine("template editor: refused the package picture name \"" + std::string(name) + "\"");
    return path;
}

graphics::ImagePtr TemplatePackageFiles::picture(const std::optional<fs::path>& package,
                                                 const std::optional<std::string>& name) {
    if (!package || !name || name->empty()) return nullptr;
    auto path = pictureFile(*package, *name);
    if (!path) return nullptr;
    std::error_code ec;
    // With the error code overload a missing file or a failed lookup reads as false instead of
    // throwing, so it ends in nullptr.
    if (!fs::is_regular_file(*path, ec)) return nullptr;
    auto decoded = graphics::ImageCodec::decodeFile(*path);
    if (!decoded.image || decoded.image->pixelWidth() <= 0 || decoded.image->pixelHeight() <= 0) return nullptr;
    return decoded.image;
}

}  // namespace velta
