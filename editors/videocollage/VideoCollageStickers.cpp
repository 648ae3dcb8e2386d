// The video collage's sticker panel: the kit's picker and panel, offering
// animated stickers only while the collage holds a clip, since an
// all-photo collage is saved as one still picture.

#include "editors/videocollage/VideoCollageLayers.h"
#include "editors/videocollage/VideoCollageRules.h"
#include "editors/videocollage/VideoCollageViewController.h"

namespace velta {

void VideoCollageLayers::showSticker() {
    layerPolicy.animatedStickers = VideoCollageRules::hasVideo(screen_.arrayVideoURLs);
    showStickerPicker();
}

}  // namespace velta
