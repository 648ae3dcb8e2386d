/*
 * Turns a bare resource name into a decoded picture from the bundle. The name is checked, then the
 * file's presence, then its decoding, and each failure logs its own reason and returns null.
 */
#include "app/GIFResource.h"

#include "platform/foundation/Container.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PathComponent.h"
#include "platform/graphics/ImageCodec.h"

namespace velta {

graphics::ImagePtr GIFResource::named(const std::string& baseName) {
    std::string file = baseName + ".gif";
    // Checked before the path is built, so a name containing a separator cannot lead out of the
    // resources folder.
    if (!foundation::isSafePathComponent(file)) {
        foundation::logLine("GIF resource: refused the name \"" + baseName + "\"");
        return nullptr;
    }
    auto path = foundation::Bundle::resources() / file;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        foundation::logLine("GIF resource: no " + file + " in the bundle");
        return nullptr;
    }
    // The generator draws them at twice the point size.
    auto decoded = graphics::ImageCodec::decodeFile(path, 2);
    if (!decoded) {
        foundation::logLine("GIF resource: " + file + " cannot be read: " + decoded.error);
        return nullptr;
    }
    return decoded.image;
}

}  // namespace velta
