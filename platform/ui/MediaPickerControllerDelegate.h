#pragma once
// What the music picker tells whoever presented it. Both answers are
// optional; the picker never dismisses itself, so the delegate dismisses it
// after either.

#include <vector>

#include "platform/system/MusicItem.h"

namespace ui {

class MediaPickerController;

class MediaPickerControllerDelegate {
public:
    virtual ~MediaPickerControllerDelegate() = default;
    // A song was picked: the picked items (one). A song that is only in the
    // cloud is answered too, with no file (MusicItem::isCloudItem()): the
    // receiver cannot play it and says so in its own words.
    virtual void mediaPicker(MediaPickerController&, const std::vector<sys::MusicItem>& /*items*/) {}
    // "Cancel".
    virtual void mediaPickerDidCancel(MediaPickerController&) {}
};

}  // namespace ui
