/*
 * Takes only the first picked item and ignores the rest; the cloud test comes before its assetURL
 * is used.
 */
#include "kit/PickedMusic.h"

#include "platform/ui/Toast.h"

namespace velta {

std::optional<std::filesystem::path> pickedMusicFile(const std::vector<sys::MusicItem>& items) {
    if (items.empty()) return std::nullopt;
    const sys::MusicItem& song = items.front();
    if (song.isCloudItem()) {
        ui::Toast::show("Cloud music not supported.");
        return std::nullopt;
    }
    return song.assetURL;
}

}  // namespace velta
