#pragma once
// The photo editor's edit pipeline: turns the working copy `subImage` into
// the picture the canvas shows. Nothing is edited in place; every run
// starts again from the working copy and applies, in this order:
//   1. the colour lookup (`lutImageForFilter` at `filterIntensity`),
//   2. the chosen effect row of the "EFFECT" category (PhotoEffects),
//   3. the adjustments that differ from their defaults, in the order of
//      PhotoAdjustments (brightness, contrast, sharpen, highlights,
//      shadows, saturation, exposure, sepia, warmth, tint, vignette,
//      focus blur),
//   4. the overlay picture, stretched over the picture and blended by
//      `overlayType` (modulo 16, see blendModeForOverlayType),
//   5. the frame "Frame_<n>" around the picture (see PhotoFrame).
// The working copy is read upright (its orientation applied to the
// pixels) at scale 1. With everything at its defaults the result is a copy
// of the working copy. A frame whose picture is missing, or too small to
// leave an inset, is left out (logged) rather than cropping the photo.
// A run is synchronous; the screen shows the result (and owns the
// cross-dissolve) and the compare button's visibility.
//
// The screen owns the state and sets it here before each run; the
// pipeline itself keeps only the focus blur (`selectiveBlur`), whose
// circle the focus gestures move, and the stages of its latest run.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "editors/photo/PhotoEditChain.h"
#include "editors/photo/PhotoFrame.h"
#include "kit/PhotoAdjustments.h"
#include "platform/foundation/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/imaging/BlendFilter.h"
#include "platform/imaging/PictureSource.h"
#include "platform/imaging/SelectiveBlurFilter.h"

namespace velta {

class PhotoEditPipeline {
public:
    // Resource pictures by name ("Frame_3", "LUTSet1-1", "WaterdropsImage");
    // by default the app's picture catalogue.
    using PictureProvider = std::function<graphics::ImagePtr(const std::string& name)>;

    PhotoEditPipeline();
    ~PhotoEditPipeline();
    PhotoEditPipeline(const PhotoEditPipeline&) = delete;
    PhotoEditPipeline& operator=(const PhotoEditPipeline&) = delete;

    // ---- State read by a run (owned by the editor screen).
    graphics::ImagePtr subImage;            // the working copy, the only picture input
    foundation::Size mainImageSize;         // the photo's fitted size on the canvas (focus blur shape)
    foundation::Size mainImagePixelSize;    // the size of `mainImage` (frame thickness)
    graphics::ImagePtr lutImageForFilter;   // the chosen colour filter's lookup picture, or none
    double filterIntensity = 1;             // the filter intensity slider's value
    std::string selectedFilterCategory;     // `strName` of the chosen filter category ("" for none)
    long selectedFilterRow = 0;             // the chosen cell's row in that category
    PhotoAdjustments adjustments;           // the Adjust panel's values
    PhotoAdjustments defaults;              // and their defaults
    graphics::ImagePtr lutImageForOverlay;  // the overlay picture, or none
    long overlayType = 0;                   // the blend-type row
    long selectedIndexFrame = 0;            // 0: no frame, else "Frame_<n>"
    PictureProvider resourcePicture;

    // ---- Runs.
    struct Result {
        graphics::ImagePtr picture;      // never the working copy itself
        bool showsCompareButton = false;
    };
    // One full run over the state above. Without a working copy the
    // picture is nullptr.
    Result universalImageEdit();
    // Whether the compare button shows for the current state.
    bool showsCompareButton() const;
    // Whether an effect row applies ("EFFECT" chosen with a row of 1 or more).
    bool effectApplies() const;

    // ---- The kept focus blur: created by the first run that needs it
    // (blur radius 15 px, aspect ratio = mainImageSize height / width,
    // centre (0.5, 0.5)); nullptr before. The focus gestures move it
    // through focusFilter(), which creates it the same way when missing.
    const std::shared_ptr<imaging::SelectiveBlurFilter>& selectiveBlur() const { return selectiveBlur_; }
    std::shared_ptr<imaging::SelectiveBlurFilter> focusFilter();

    // ---- The steps, each usable alone (tests and the draft render call
    // them); every one returns a new picture and leaves its input alone.
    graphics::ImagePtr applyLookup(const graphics::ImagePtr& picture);
    graphics::ImagePtr applyAdjustments(const graphics::ImagePtr& picture);
    graphics::ImagePtr applyOverlay(const graphics::ImagePtr& picture);
    graphics::ImagePtr applyFrame(const graphics::ImagePtr& picture) const;

    // The blend of an overlay type: the strip's 16 rows, read modulo 16
    // (row 14 repeats colour burn; negative rows count from the end).
    static imaging::BlendMode blendModeForOverlayType(long overlayType);

    // The chosen effect row applied to `picture` (the picture itself when
    // none applies).
    graphics::ImagePtr applyEffect(const graphics::ImagePtr& picture) const;

private:
    PhotoEditChain::Settings chainSettings(bool lookup, bool adjust, bool overlay);

    std::shared_ptr<imaging::SelectiveBlurFilter> selectiveBlur_;
    std::unique_ptr<PhotoEditChain> chain_;  // the stages of the latest run
    // The latest framed picture, drawn into again once nobody else holds it.
    mutable graphics::ImagePtr framedCanvas_;
};

}  // namespace velta
