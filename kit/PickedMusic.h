#pragma once
// A song picked in the device's music picker (ui::MediaPickerController),
// as the music panels and the add-music tool take it: the file of the first
// picked item. A song that is only in the cloud has no file the app can
// play: the toast "Cloud music not supported." says so and no file is
// returned. No items: no file and no toast.

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/system/MusicItem.h"

namespace velta {

std::optional<std::filesystem::path> pickedMusicFile(const std::vector<sys::MusicItem>& items);

}  // namespace velta
