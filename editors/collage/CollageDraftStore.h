#pragma once
// The collage's drafts, apart from its screen: what the collage editor
// hands over to save itself, and what it gets back to reopen one.
//
// Saving goes through the draft archive, so a failed save never touches
// the stored draft: the files are written into a working copy of the
// draft's folder, which takes the folder's place only once everything
// (pictures, layer pictures, thumbnail, record) is written, and the list
// keeps its old record when storing fails.
//
// Each photo keeps two files, "<seconds>.jpg" (the picture shown) and
// "<seconds>_sub.jpg" (its unfiltered source), <seconds> being "%f" of the
// moment it is written; a name already taken in this save or in the folder
// gets "-<n>" before the extension. Pictures are PNG data whatever the
// extension, and are read back by content. A re-save writes into the
// draft's existing folder and afterwards removes only the files no record
// of the new draft names (an old photo's pictures, a sticker picture no
// layer uses any more); sticker pictures the layers still name stay.
//
// Opening reads the photos that can be read (a missing or unreadable
// picture leaves its photo out and is counted), and rebuilds the text and
// sticker layers onto the canvas through the shared canvas layer records.
// A draft whose name is not one plain folder name is refused before any
// path is built from it.
//
// The editor's side: to save, it fills the state (photoFromView for each
// photo view in the order of placement, its layer list, the canvas
// rendered at scale 1), keeps the record returned as its draft and shows
// its failure otherwise. To reopen, it makes a photo view per restored
// photo (applyPhoto), adds it to the canvas, takes the rebuilt layers as
// its layer list and raises its front-most views.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/CanvasLayerDrafts.h"
#include "model/ArchiveForms.h"
#include "model/Draft.h"
#include "platform/foundation/ArchiveValue.h"
#include "platform/foundation/Geometry.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

namespace velta {

// One photo of the collage.
struct CollagePhotoState {
    graphics::ImagePtr image;        // as shown (the view's image)
    graphics::ImagePtr sourceImage;  // its unfiltered source (the view's highlightedImage)
    foundation::Rect bounds;
    foundation::Point center;
    foundation::AffineTransform transform;
    std::optional<graphics::Color> borderColor;
    double borderSize = 0;
    int64_t tag = 0;  // free collage: its index in the saved list when reopened
    // Grid mode: the cell and its scroll state.
    std::optional<foundation::ArchiveIndexPath> indexPath;
    double zoomScale = 0;
    foundation::Point contentOffset;
    foundation::Size contentSize;
};

// The background as the collage record keeps it. `backgroundImage` is the
// background photo (written as "backgroundImage.jpg"), only with a photo
// background.
struct CollageBackgroundState {
    uint64_t backgroundType = 0;
    std::optional<graphics::Color> backgroundColor;
    double backgroundIntensity = 0;
    graphics::ImagePtr backgroundImage;
    std::optional<std::string> strPatternImagePath;
};

// The grid mode's layout, kept as the record holds it.
struct CollageGridState {
    std::optional<std::vector<std::string>> arrSelectedFrames;
    double layoutWidth = 0;
    double layoutRadius = 0;
    double layoutShadow = 0;
    uint64_t layoutSpacing = 0;
};

// The caption line under the canvas's layers; no text, no caption.
struct CollageMemeState {
    std::optional<std::string> text;
    double y = 0;
};

// Everything a save stores.
struct CollageCanvasState {
    bool isFreeCollage = true;
    std::vector<CollagePhotoState> photos;  // in the order of placement
    std::optional<RatioRow> dictRatio;
    CollageBackgroundState background;
    std::vector<ui::ViewPtr> layers;  // the editor's arrayStickers, in stacking order
    CollageMemeState meme;
    graphics::ImagePtr thumbnail;  // the canvas rendered at scale 1
    CollageGridState grid;
    std::optional<std::string> strFilterLUTPath;
    double filterIntensity = 0;
};

class CollageDraftStore {
public:
    // Writes a new draft, or replaces `openedWith` when it is still listed
    // (the editor keeps the record returned and passes it next time). The
    // record written, or nullptr with `error` set; then the stored drafts
    // are as they were.
    static std::shared_ptr<Draft> save(const CollageCanvasState& state, const std::shared_ptr<Draft>& openedWith,
                                       std::string* error = nullptr);

    struct Restored {
        bool isFreeCollage = true;
        std::vector<CollagePhotoState> photos;  // those that could be read, with their tags
        size_t photosLeftOut = 0;               // photos whose pictures could not be read
        std::optional<RatioRow> dictRatio;
        CollageBackgroundState background;
        CollageGridState grid;
        CollageMemeState meme;
        std::optional<std::string> strFilterLUTPath;
        double filterIntensity = 0;
        std::vector<ui::ViewPtr> layers;  // rebuilt on the canvas, the editor's new arrayStickers
        size_t layersLeftOut = 0;         // sticker layers whose picture was not found
    };
    // Reads a collage draft (type 2 or 3) and rebuilds its layers onto
    // `canvas`. Nothing, with `error` set, when the draft holds no collage,
    // its name is no plain folder name, or its folder is missing.
    static std::optional<Restored> open(const Draft& draft, ui::View& canvas,
                                        const CanvasLayerDrafts::Delegates& delegates,
                                        std::string* error = nullptr);

    // A photo view's state, and a view put back into a state (picture,
    // source, tag, border, bounds, transform, centre, in that order).
    static CollagePhotoState photoFromView(const ui::ImageView& view);
    static void applyPhoto(const CollagePhotoState& photo, ui::ImageView& view);

    // The export scale: the canvas rendered at it gives a picture whose
    // longer side is imageQuality x 1024 pixels. A quality other than 1, 2
    // or 3 counts as 2; an empty canvas gives 1.
    static double exportScale(const foundation::Size& canvas, int64_t imageQuality);
};

}  // namespace velta
