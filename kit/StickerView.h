#pragma once
// The picture layer the editors place on their canvases: a pack sticker
// (still or animated), a cut-out, a drawing or a photo. It shows one
// picture, in its own colours or as a one-colour template drawn in a tint,
// inside a selection frame with round handles: delete (top left),
// duplicate (top right), rotate-and-scale (bottom right), upside down
// (middle of the right edge), mirror (middle of the bottom edge) and, when
// asked for, an eraser (bottom left). One finger moves it, two pinch and
// turn it. It decides nothing about the canvas: every action goes to its
// delegate, the editor.
//
// Geometry for bounds W x H: the frame and the picture sit at (12.5, 12.5,
// W - 25, H - 25); handles are 25 x 25 and keep to their corners and edges.
//
// Timings and limits:
//   tap       the handles show, the layer pops to 1.2x its transform over
//             0.1 s and back over 0.1 s (a tap during the pop starts from
//             the resting transform, so taps never make it grow);
//   drag      within 5 points (inclusive) of the canvas's middle lines the
//             centre snaps onto them;
//   corner    the rotation snaps to 0, -360, +-90 and +-180 degrees within
//             5 degrees (the text layer's snap); the size stops
//             shrinking when its larger side would reach minimumStickerSize
//             (40 points unless set); a pinch is not limited.
//
// Made only through the static constructors (the gestures need the shared
// pointer). A file that cannot be read gives a layer without a picture:
// hasPicture() is false and editors leave such a layer out.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "kit/StickerViewDelegate.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

namespace ui {
class PanGestureRecognizer;
class PinchGestureRecognizer;
class RotationGestureRecognizer;
class TapGestureRecognizer;
}  // namespace ui

namespace velta {

class StickerView;
using StickerViewPtr = std::shared_ptr<StickerView>;

class StickerView : public ui::View, public ui::GestureRecognizerDelegate {
public:
    static constexpr double kHandleSize = 25;
    static constexpr double kDefaultMinimumSize = 40;
    static constexpr double kSnapDistance = 5;
    static constexpr double kPopScale = 1.2;
    static constexpr double kPopSeconds = 0.1;

    // ---- Construction
    static StickerViewPtr initWithStickerImage(graphics::ImagePtr image, bool forColor, foundation::Rect frame);
    static StickerViewPtr initWithStickerImage(graphics::ImagePtr image, bool forColor, foundation::Rect frame,
                                               bool shouldShowEraser);
    // Reads the file: a lower-case ".gif" is read as an animated picture,
    // anything else as a still one (its first frame).
    static StickerViewPtr initWithStickerPath(const std::filesystem::path& path, bool forColor,
                                              foundation::Rect frame);

    explicit StickerView(foundation::Rect frame);
    const char* className() const override { return "StickerView"; }

    // ---- Handles
    void showStickerOption();
    void hideStickerOption();
    bool isShowingOptions() const { return backgroundView && !backgroundView->isHidden(); }

    // ---- Picture
    const graphics::ImagePtr& stickerImage() const { return stickerImage_; }
    // Stores the picture only (the picture view keeps what it shows).
    void setStickerImage(graphics::ImagePtr image) { stickerImage_ = std::move(image); }
    // Stores the picture and shows it.
    void setImage(graphics::ImagePtr image);
    // The picture becomes a template drawn in `color`.
    void setStickerTinitColor(graphics::Color color);
    void flipHorizontal();  // upside down
    void flipVertical();    // mirrored left to right
    bool hasPicture() const;

    // ---- Copy and angle snap
    StickerViewPtr getDuplicateSticker() const;
    static double manageRotationAngle(double radians);

    // ---- Properties
    const std::optional<std::string>& stickerPath() const { return stickerPath_; }
    void setStickerPath(std::optional<std::string> path) { stickerPath_ = std::move(path); }
    bool isColorSticker() const { return isColorSticker_; }
    void setIsColorSticker(bool on) { isColorSticker_ = on; }
    bool shouldShowFlipControl() const { return shouldShowFlipControl_; }
    bool shouldShowErase() const { return shouldShowErase_; }
    void setShouldShowErase(bool on);
    double minimumStickerSize() const { return minimumStickerSize_; }
    void setMinimumStickerSize(double size) { minimumStickerSize_ = size; }
    std::shared_ptr<StickerViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<StickerViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // The file the shown picture was read from (a pack file, a custom
    // sticker, a draft's copy), kept so a draft can copy it byte for byte.
    const std::optional<std::filesystem::path>& sourceFile() const { return sourceFile_; }
    void setSourceFile(std::optional<std::filesystem::path> file) { sourceFile_ = std::move(file); }
    // Whether the picture changed (flipped, tinted, replaced) since it was
    // read from its file or last written into a draft.
    bool isPictureChanged() const { return pictureChanged_; }
    void setPictureChanged(bool changed) { pictureChanged_ = changed; }

    // ---- Views
    ui::ImageViewPtr stickerImageView, backgroundView;
    ui::ButtonPtr btnTopLeft, btnTopRight, btnBottomRight, btnFlipH, btnFlipV, btnErase;

    // ---- Gesture delegate: pinch, rotation and drag work together only on
    // this very view.
    bool shouldRecognizeSimultaneously(ui::GestureRecognizer& first, ui::GestureRecognizer& second) override;
    bool shouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) override;

private:
    static StickerViewPtr make(graphics::ImagePtr image, bool forColor, foundation::Rect frame, bool eraser);
    void buildViews(bool eraser);
    ui::ButtonPtr makeHandle(foundation::Rect frame, unsigned mask, const char* picture, bool tinted);
    void installGestures();
    void setHandlesHidden(bool hidden);
    template <typename Message>
    void tell(Message message);

    void tapped();
    void moved(ui::PanGestureRecognizer& pan);
    void pinched(ui::PinchGestureRecognizer& pinch);
    void rotated(ui::RotationGestureRecognizer& rotation);
    void cornerDragged(ui::PanGestureRecognizer& pan);
    void replacePicture(graphics::ImagePtr flipped);

    std::weak_ptr<StickerViewDelegate> delegate_;
    graphics::ImagePtr stickerImage_;
    std::optional<std::string> stickerPath_;
    std::optional<std::filesystem::path> sourceFile_;
    bool isColorSticker_ = false;
    bool shouldShowFlipControl_ = true;
    bool shouldShowErase_ = false;
    bool pictureChanged_ = false;
    double minimumStickerSize_ = kDefaultMinimumSize;

    // Gesture state.
    foundation::Point touchLocation;
    double deltaAngle = 0;
    foundation::Rect initialBounds;
    double initialDistance = 0;
    foundation::Rect intialStickerBound;
    foundation::Point intialStickerCenter;
    std::optional<foundation::AffineTransform> popRestTransform_;
    unsigned popGeneration_ = 0;
    std::shared_ptr<ui::PanGestureRecognizer> cornerPan_;
};

}  // namespace velta
