/*
 * Works out size, random offset and stored path for a picked sticker, each from its arguments
 * alone apart from the shared random source.
 */
#include "kit/StickerPlacement.h"

#include "model/StoragePaths.h"
#include "platform/foundation/PathComponent.h"
#include "platform/foundation/Random.h"

namespace velta {

std::optional<foundation::Rect> pickedStickerFrame(foundation::Size picture, double side) {
    // The negated comparisons reject NaN as well as zero and negative sides.
    if (!(picture.width > 0) || !(picture.height > 0)) return std::nullopt;
    if (picture.width > picture.height) return foundation::Rect{0, 0, side, side * picture.height / picture.width};
    return foundation::Rect{0, 0, side * picture.width / picture.height, side};
}

int64_t generateRandomNowithRange(uint32_t range) {
    uint32_t value = foundation::Random::shared().next();
    if (range != 0) value %= range;
    // Widening before the minus sign matters: negating the unsigned 8 would wrap instead of giving
    // -8.
    return value % 2 == 1 ? int64_t(value) : -int64_t(value);
}

std::string stickerPathForPickedFile(const std::filesystem::path& file) {
    auto root = StoragePaths::stickerFolder();
    if (!foundation::isPathInside(root, file)) return file.string();
    return "/" + file.lexically_normal().lexically_relative(root.lexically_normal()).string();
}

}  // namespace velta
