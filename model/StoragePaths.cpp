/*
 * Builds the paths of the draft and sticker folders under Documents, and turns names into paths
 * below a folder only after checking them. A draft name must be a single component, while a
 * relative path is walked component by component. A refusal is an empty optional, which callers
 * must test before using the path.
 */
#include "model/StoragePaths.h"

#include <string>

#include "platform/foundation/Container.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PathComponent.h"

namespace velta {

std::filesystem::path StoragePaths::documents() { return foundation::Container::current().documents(); }

std::filesystem::path StoragePaths::draftsFolder() { return documents() / "DRAFT"; }

std::filesystem::path StoragePaths::stickerFolder() { return documents() / "STICKER"; }

std::optional<std::filesystem::path> StoragePaths::draftFolder(std::string_view draftName) {
    return foundation::safeChildPath(draftsFolder(), draftName);
}

// For "/pack/Main/1.png" the leading slash is dropped, then "pack", "Main" and "1.png" are checked
// and appended in turn, giving root/pack/Main/1.png.
std::optional<std::filesystem::path> StoragePaths::relativePathInside(const std::filesystem::path& root,
                                                                      std::string_view relative) {
    // Pack paths are written both as "pack/Main/1.png" and "/pack/Main/1.png".
    while (!relative.empty() && relative.front() == '/') relative.remove_prefix(1);
    if (relative.empty()) return std::nullopt;
    std::filesystem::path result = root;
    size_t start = 0;
    // The <= lets the empty component after a trailing slash be checked too: for "pack/" the
    // second pass starts at 5, which is the size.
    while (start <= relative.size()) {
        size_t slash = relative.find('/', start);
        std::string_view part = relative.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (!foundation::isSafePathComponent(part)) {
            foundation::logf("Refused the path \"%s\" under %s", std::string(relative).c_str(), root.c_str());
            return std::nullopt;
        }
        result /= std::string(part);
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    // Judges the joined path as a whole, after the loop has judged its components singly.
    if (!foundation::isPathInside(root, result)) {
        foundation::logf("Refused the path \"%s\": it leaves %s", std::string(relative).c_str(), root.c_str());
        return std::nullopt;
    }
    return result;
}

}  // namespace velta
