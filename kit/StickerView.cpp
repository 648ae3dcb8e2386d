/*
 * Shows one picture under a frame and round handles, and turns touches into changes of the layer's
 * own centre, bounds and transform. Resizing goes through the bounds and turning through the
 * transform, so the handles keep their size while the picture grows. Gestures that need a starting
 * point store it at Began and work from it at Changed, and the delegate, held weakly, is told of
 * the steps through tell(). Picture edits replace stickerImage_, refresh the picture view and set
 * pictureChanged_. Views must exist before gestures are installed or handles are hidden.
 */
#include "kit/StickerView.h"

#include <cmath>

#include "app/AppPictures.h"
#include "kit/TextLayerGeometry.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/ImageOps.h"
#include "platform/ui/Animation.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/RotationGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace velta {

namespace {

using foundation::AffineTransform;
using foundation::Point;
using foundation::Rect;

// Half a handle, 12.5 points: a corner handle's centre then lies exactly on the corner of the
// inset frame.
constexpr double kInset = StickerView::kHandleSize / 2;

double stickerDistance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

// ---- Construction

StickerView::StickerView(Rect frame) : ui::View(frame) {}

// The set-up runs here and not in the constructor because buildViews and installGestures call
// shared_from_this(), which needs an owning shared pointer. The order counts too: installGestures
// attaches the corner drag to btnBottomRight, and setHandlesHidden dereferences the frame and
// handles that buildViews creates.
StickerViewPtr StickerView::make(graphics::ImagePtr image, bool forColor, Rect frame, bool eraser) {
    auto sticker = std::make_shared<StickerView>(frame);
    sticker->stickerImage_ = std::move(image);
    sticker->isColorSticker_ = forColor;
    sticker->shouldShowErase_ = eraser;
    sticker->buildViews(eraser);
    sticker->installGestures();
    sticker->setHandlesHidden(true);
    return sticker;
}

StickerViewPtr StickerView::initWithStickerImage(graphics::ImagePtr image, bool forColor, Rect frame) {
    return make(std::move(image), forColor, frame, false);
}

StickerViewPtr StickerView::initWithStickerImage(graphics::ImagePtr image, bool forColor, Rect frame,
                                                 bool shouldShowEraser) {
    return make(std::move(image), forColor, frame, shouldShowEraser);
}

StickerViewPtr StickerView::initWithStickerPath(const std::filesystem::path& path, bool forColor, Rect frame) {
    graphics::ImagePtr picture;
    auto decoded = graphics::ImageCodec::decodeFile(path);
    if (decoded) {
        picture = decoded.image;
        // Only a ".gif" file plays; any other file shows its first frame.
        if (picture->isAnimated() && path.extension() != ".gif") picture = picture->frames().front();
    } else {
        foundation::logf("Sticker picture %s: %s", path.c_str(), decoded.error.c_str());
    }
    auto sticker = make(picture, forColor, frame, false);
    // Set only after a successful read, so a layer whose file failed has neither a picture nor a
    // source file. pictureChanged_ stays false, since the picture came in through make() and not
    // through setImage().
    if (picture) sticker->sourceFile_ = path;
    return sticker;
}

// Lays out the subviews from back to front: frame, picture, then handles, which therefore stay
// visible where they overlap the picture. For bounds of 100 x 80 the frame and picture take 75 x
// 55 at (12.5, 12.5). The autoresizing masks keep this arrangement when a gesture later changes
// the bounds, so no layout code is needed.
void StickerView::buildViews(bool eraser) {
    Rect b = bounds();
    Rect inner{kInset, kInset, b.width() - 2 * kInset, b.height() - 2 * kInset};
    const unsigned fill = ui::FlexibleWidth | ui::FlexibleHeight;

    backgroundView = std::make_shared<ui::ImageView>(inner);
    backgroundView->setBackgroundColor(graphics::Color::clear());
    backgroundView->setBorderColor(graphics::Color::black());
    backgroundView->setBorderWidth(1);
    backgroundView->setCornerRadius(4);
    backgroundView->setUserInteractionEnabled(false);
    backgroundView->setAutoresizingMask(fill);
    addSubview(backgroundView);

    stickerImageView = std::make_shared<ui::ImageView>(inner);
    stickerImageView->setAutoresizingMask(fill);
    stickerImageView->setImage(stickerImage_);
    addSubview(stickerImageView);

    double w = b.width(), h = b.height(), s = kHandleSize;
    using namespace ui;
    btnTopLeft = makeHandle({0, 0, s, s}, FlexibleRightMargin | FlexibleBottomMargin, "stickerDelete", false);
    btnTopRight = makeHandle({w - s, 0, s, s}, FlexibleLeftMargin | FlexibleBottomMargin, "stickerDuplicate", false);
    btnBottomRight = makeHandle({w - s, h - s, s, s}, FlexibleLeftMargin | FlexibleTopMargin, "stickerResize", false);
    // The names cross over here: btnFlipH carries the "StickerFlipV" picture and runs
    // flipHorizontal(), which turns the picture upside down, while btnFlipV carries "StickerFlipH"
    // and mirrors it. Change picture, handler and position together.
    btnFlipH = makeHandle({w - s, (h - s) / 2, s, s}, FlexibleLeftMargin | FlexibleTopMargin | FlexibleBottomMargin,
                          "StickerFlipV", true);
    btnFlipV = makeHandle({(w - s) / 2, h - s, s, s}, FlexibleLeftMargin | FlexibleRightMargin | FlexibleTopMargin,
                          "StickerFlipH", true);
    if (eraser) btnErase = makeHandle({0, h - s, s, s}, FlexibleRightMargin | FlexibleTopMargin, "stickerEraser", true);

    // The handlers hold the layer weakly. The layer owns its buttons and the buttons own their
    // handlers, so a strong pointer would form a cycle and the layer would never be freed.
    std::weak_ptr<StickerView> weak = std::static_pointer_cast<StickerView>(shared_from_this());
    auto on = [weak](const ui::ButtonPtr& button, void (StickerView::*action)()) {
        button->addTarget(ui::TouchUpInside, [weak, action](ui::Control&, ui::ControlEvent) {
            if (auto self = weak.lock()) ((*self).*action)();
        });
    };
    // Unlike `on`, which runs one of the layer's own methods, this forwards a tap to the delegate.
    // The delegate is looked up at the time of the tap, so one set after construction still
    // receives it.
    auto send = [weak](const ui::ButtonPtr& button, void (StickerViewDelegate::*message)(StickerView&)) {
        button->addTarget(ui::TouchUpInside, [weak, message](ui::Control&, ui::ControlEvent) {
            if (auto self = weak.lock()) self->tell(message);
        });
    };
    send(btnTopLeft, &StickerViewDelegate::stickerDeleting);
    send(btnTopRight, &StickerViewDelegate::stickerDuplicating);
    if (btnErase) send(btnErase, &StickerViewDelegate::stickerEraseTapped);
    on(btnFlipH, &StickerView::flipHorizontal);
    on(btnFlipV, &StickerView::flipVertical);
}

ui::ButtonPtr StickerView::makeHandle(Rect frame, unsigned mask, const char* picture, bool tinted) {
    auto button = std::make_shared<ui::Button>(frame);
    auto image = AppPictures::named(picture, foundation::Device::current().scale);
    // As a template the picture is drawn in the black tint set below; the other handles keep the
    // colours of their artwork.
    if (image && tinted) image = image->withTemplateRendering();
    button->setImage(image);
    button->setBackgroundColor(graphics::Color::whiteColor());
    button->setTintColor(graphics::Color::black());
    // Half the side of a square button makes it a circle, and clipping cuts the picture to that
    // shape.
    button->setCornerRadius(kHandleSize / 2);
    button->setClipsToBounds(true);
    button->setBorderColor(graphics::Color::black());
    button->setBorderWidth(0.5);
    button->setAutoresizingMask(mask);
    button->setAccessibilityLabel(picture);
    addSubview(button);
    return button;
}

// Tap, drag, pinch and rotation sit on the layer itself, and the corner drag sits on the
// bottom-right handle. The layer is delegate to all five, so the two delegate methods below decide
// which may run together and which touches they get.
void StickerView::installGestures() {
    std::weak_ptr<StickerView> weak = std::static_pointer_cast<StickerView>(shared_from_this());
    std::weak_ptr<ui::GestureRecognizerDelegate> asDelegate = std::static_pointer_cast<StickerView>(shared_from_this());
    auto attach = [&](const std::shared_ptr<ui::GestureRecognizer>& recognizer, ui::View& view) {
        recognizer->setDelegate(asDelegate);
        view.addGestureRecognizer(recognizer);
    };

    attach(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer& g) {
               auto self = weak.lock();
               if (self && g.state() == ui::GestureRecognized) self->tapped();
           }),
           *this);
    attach(std::make_shared<ui::PanGestureRecognizer>([weak](ui::GestureRecognizer& g) {
               if (auto self = weak.lock()) self->moved(static_cast<ui::PanGestureRecognizer&>(g));
           }),
           *this);
    attach(std::make_shared<ui::PinchGestureRecognizer>([weak](ui::GestureRecognizer& g) {
               if (auto self = weak.lock()) self->pinched(static_cast<ui::PinchGestureRecognizer&>(g));
           }),
           *this);
    attach(std::make_shared<ui::RotationGestureRecognizer>([weak](ui::GestureRecognizer& g) {
               if (auto self = weak.lock()) self->rotated(static_cast<ui::RotationGestureRecognizer&>(g));
           }),
           *this);
    // Kept in a member so that shouldReceiveTouch can tell this drag from the one that moves the
    // layer.
    cornerPan_ = std::make_shared<ui::PanGestureRecognizer>([weak](ui::GestureRecognizer& g) {
        if (auto self = weak.lock()) self->cornerDragged(static_cast<ui::PanGestureRecognizer&>(g));
    });
    attach(cornerPan_, *btnBottomRight);
}

bool StickerView::shouldRecognizeSimultaneously(ui::GestureRecognizer& first, ui::GestureRecognizer& second) {
    auto a = first.view(), b = second.view();
    // The corner drag's view is the handle, not the layer, so a pair that includes it is refused
    // and resizing by the corner does not run alongside a move or pinch.
    return a && a == b && a.get() == this;
}

bool StickerView::shouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) {
    // This test has to come first: the corner drag begins on a handle, and the loop below would
    // turn its touches away.
    if (&recognizer == cornerPan_.get()) return true;
    // The handles answer their own touches.
    auto hit = touch.view();
    for (const auto& handle : {btnTopLeft, btnTopRight, btnBottomRight, btnFlipH, btnFlipV, btnErase}) {
        if (handle && hit && hit->isDescendantOf(handle.get())) return false;
    }
    return true;
}

template <typename Message>
void StickerView::tell(Message message) {
    // Locking keeps the delegate alive for the length of the call; with no delegate the message is
    // dropped.
    if (auto d = delegate_.lock()) ((*d).*message)(*this);
}

// ---- Handles

void StickerView::setHandlesHidden(bool hidden) {
    // The frame's hidden flag doubles as the record of whether the options are showing:
    // isShowingOptions() and setShouldShowErase() read it.
    backgroundView->setHidden(hidden);
    for (const auto& handle : {btnTopLeft, btnTopRight, btnBottomRight, btnFlipH, btnFlipV}) handle->setHidden(hidden);
    // The eraser may not exist, and one that was made earlier but switched off must stay hidden
    // when the other handles appear.
    if (btnErase) btnErase->setHidden(hidden || !shouldShowErase_);
}

void StickerView::showStickerOption() {
    setHandlesHidden(false);
    tell(&StickerViewDelegate::stickerWillShowOption);
}

void StickerView::hideStickerOption() {
    setHandlesHidden(true);
    tell(&StickerViewDelegate::stickerWillHideOption);
}

void StickerView::setShouldShowErase(bool on) {
    shouldShowErase_ = on;
    // The eraser is built the first time it is wanted; switching it off merely hides it, and
    // switching it on again reuses the same button.
    if (on && !btnErase) {
        double s = kHandleSize;
        // Placed from the present bounds, since the layer may have been resized since it was
        // built: at a height of 200 the handle starts at y = 175.
        btnErase = makeHandle({0, bounds().height() - s, s, s}, ui::FlexibleRightMargin | ui::FlexibleTopMargin,
                              "stickerEraser", true);
        std::weak_ptr<StickerView> weak = std::static_pointer_cast<StickerView>(shared_from_this());
        btnErase->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
            if (auto self = weak.lock()) self->tell(&StickerViewDelegate::stickerEraseTapped);
        });
    }
    // Switching the eraser on while the options are hidden keeps it hidden until
    // setHandlesHidden(false) runs.
    if (btnErase) btnErase->setHidden(!on || backgroundView->isHidden());
}

// ---- Picture

void StickerView::setImage(graphics::ImagePtr image) {
    stickerImage_ = std::move(image);
    stickerImageView->setImage(stickerImage_);
    // sourceFile_ is left as it was, so this flag is what tells that the file and the shown
    // picture have parted.
    pictureChanged_ = true;
}

void StickerView::setStickerTinitColor(graphics::Color color) {
    // A tint colours only template pictures, so the stored picture is converted as well; later
    // flips and copies then start from the template.
    if (stickerImage_) stickerImage_ = stickerImage_->withTemplateRendering();
    stickerImageView->setTintColor(color);
    stickerImageView->setImage(stickerImage_);
    pictureChanged_ = true;
}

void StickerView::replacePicture(graphics::ImagePtr flipped) {
    // A flip that yields no picture leaves the old one in place and does not mark it as changed.
    if (!flipped) return;
    // Carries the template mode over to the flipped picture so a tinted sticker keeps its tint.
    // stickerImage_ must be set here, which both flip methods check before calling.
    if (stickerImage_->isTemplate()) flipped = flipped->withTemplateRendering();
    stickerImage_ = std::move(flipped);
    stickerImageView->setImage(stickerImage_);
    pictureChanged_ = true;
}

void StickerView::flipHorizontal() {
    if (stickerImage_) replacePicture(graphics::ImageOps::flipVertical(*stickerImage_));
}

void StickerView::flipVertical() {
    if (stickerImage_) replacePicture(graphics::ImageOps::flipHorizontal(*stickerImage_));
}

bool StickerView::hasPicture() const {
    return stickerImage_ && stickerImage_->pixelWidth() > 0 && stickerImage_->pixelHeight() > 0;
}

// ---- Copy and angle snap

StickerViewPtr StickerView::getDuplicateSticker() const {
    // For a turned layer frame() is the upright box around it, so it fixes the copy's centre but
    // not its size. A 100 x 40 layer turned by 90 degrees has a 40 x 100 frame; setting the
    // transform and then the bounds below brings the copy back to 100 x 40.
    auto copy = make(stickerImage_, isColorSticker_, frame(), shouldShowErase_);
    copy->stickerPath_ = stickerPath_;
    copy->delegate_ = delegate_;
    copy->setTransform(transform());
    copy->setBounds(bounds());
    copy->stickerImageView->setAlpha(stickerImageView->alpha());
    bool templated = stickerImage_ && stickerImage_->isTemplate();
    if (!isColorSticker_ && stickerImage_) {
        // Only the copy's view gets the template here; its stickerImage_ remains the picture
        // shared with the original.
        copy->stickerImageView->setImage(stickerImage_->withTemplateRendering());
    }
    if (!isColorSticker_ || templated) copy->stickerImageView->setTintColor(stickerImageView->tintColor());
    // A draft keeps the copy's picture the way it keeps the original's.
    copy->sourceFile_ = sourceFile_;
    copy->pictureChanged_ = pictureChanged_;
    return copy;
}

// The text layer's snap: both kinds of layer turn alike.
double StickerView::manageRotationAngle(double radians) { return textlayer::manageRotationAngle(radians); }

// ---- Gestures

void StickerView::tapped() {
    tell(&StickerViewDelegate::stickerTapped);
    // A tap during a pop starts from where the layer rests, not from the
    // enlarged transform the pop is passing through.
    AffineTransform rest = popRestTransform_ ? *popRestTransform_ : transform();
    popRestTransform_ = rest;
    // Each tap takes a new number, and the completions of an earlier tap stop when theirs is out
    // of date. If tap 2 arrives during tap 1's growth, tap 1's completion compares 1 with 2 and
    // does not start its shrink against the newer pop.
    unsigned generation = ++popGeneration_;
    showStickerOption();
    std::weak_ptr<StickerView> weak = std::static_pointer_cast<StickerView>(shared_from_this());
    ui::animate(
        kPopSeconds, 0, ui::AnimationNone, [&] { setTransform(rest.scaled(kPopScale, kPopScale)); },
        [weak, rest, generation](bool) {
            auto self = weak.lock();
            if (!self || generation != self->popGeneration_) return;
            ui::animate(
                kPopSeconds, [&] { self->setTransform(rest); },
                [weak, generation](bool) {
                    auto again = weak.lock();
                    // Forgotten only when the latest pop has fully settled; from then on a tap
                    // reads the live transform again, including turns made in between.
                    if (again && generation == again->popGeneration_) again->popRestTransform_.reset();
                });
        });
}

void StickerView::moved(ui::PanGestureRecognizer& pan) {
    switch (pan.state()) {
    case ui::GestureState::Began:
        tell(&StickerViewDelegate::stickerStartMovement);
        return;
    // Cancelled and failed drags report the end as well, so a delegate that was told of the start
    // is not left waiting.
    case ui::GestureState::Ended:
    case ui::GestureState::Cancelled:
    case ui::GestureState::Failed:
        tell(&StickerViewDelegate::stickerEndMovement);
        return;
    case ui::GestureState::Changed:
        break;
    default:
        return;
    }
    View* canvas = superview();
    if (!canvas) return;
    // Measured in the canvas and not in the layer, so a turned sticker still follows the finger's
    // direction.
    Point t = pan.translationIn(canvas);
    Point c{center().x + t.x, center().y + t.y};
    double hc = canvas->bounds().height(), wc = canvas->bounds().width();
    // The middle is tested on each axis separately. On a canvas 400 high, a centre from 195 to 205
    // is set to 200 and reported as aligned vertically; the width test below does the same for x.
    if (c.y >= hc / 2 - kSnapDistance && c.y <= hc / 2 + kSnapDistance) {
        c.y = hc / 2;
        tell(&StickerViewDelegate::stickerAlignedVertically);
    } else {
        tell(&StickerViewDelegate::stickerNotAlignedVertically);
    }
    if (c.x >= wc / 2 - kSnapDistance && c.x <= wc / 2 + kSnapDistance) {
        c.x = wc / 2;
        tell(&StickerViewDelegate::stickerAlignedHorizontally);
    } else {
        tell(&StickerViewDelegate::stickerNotAlignedHorizontally);
    }
    setCenter(c);
    // The translation has just been added to the centre. Without this reset the next event would
    // report the whole distance since Began and it would be added again.
    pan.setTranslation({0, 0}, canvas);
}

void StickerView::pinched(ui::PinchGestureRecognizer& pinch) {
    switch (pinch.state()) {
    case ui::GestureState::Began:
        // The pinch scale counts from the start of the gesture, so it must multiply the starting
        // size: 100 points at scale 1.5 gives 150 and at 1.6 gives 160, whereas multiplying the
        // current size would compound.
        intialStickerBound = bounds();
        intialStickerCenter = center();
        tell(&StickerViewDelegate::stickerStartMovement);
        return;
    case ui::GestureState::Changed: {
        double s = pinch.scale();
        AffineTransform rotation = transform();
        // The turn is set aside while size and centre are applied and is put back afterwards, so a
        // pinch leaves the angle as it was.
        setTransform(AffineTransform::identity());
        setBounds({intialStickerBound.origin,
                   {intialStickerBound.width() * s, intialStickerBound.height() * s}});
        setCenter(intialStickerCenter);
        setTransform(rotation);
        tell(&StickerViewDelegate::stickerPinching);
        return;
    }
    case ui::GestureState::Ended:
    case ui::GestureState::Cancelled:
    case ui::GestureState::Failed:
        tell(&StickerViewDelegate::stickerEndMovement);
        return;
    default:
        return;
    }
}

void StickerView::rotated(ui::RotationGestureRecognizer& rotation) {
    if (rotation.state() != ui::GestureState::Began && rotation.state() != ui::GestureState::Changed) return;
    setTransform(transform().rotated(rotation.rotation()));
    // The turn so far is already in the transform; clearing it makes the next event bring only its
    // own part. Unlike the corner drag, this path does not snap.
    rotation.setRotation(0);
}

void StickerView::cornerDragged(ui::PanGestureRecognizer& pan) {
    View* canvas = superview();
    if (!canvas) return;
    Point p = pan.locationIn(canvas);
    // The middle of the frame is the layer's centre in canvas coordinates. Turning and resizing
    // both leave it in place, so the angle and distance of the finger keep the same reference
    // during the drag.
    Rect f = frame();
    Point c{f.midX(), f.midY()};
    double touchAngle = std::atan2(p.y - c.y, p.x - c.x);
    switch (pan.state()) {
    case ui::GestureState::Began: {
        AffineTransform t = transform();
        // The finger's angle less the layer's present turn, which atan2(b, a) reads from the
        // matrix. Keeping this difference stops the layer from jumping to the finger when the drag
        // begins.
        deltaAngle = static_cast<float>(touchAngle - std::atan2(t.b, t.a));
        initialBounds = bounds();
        initialDistance = stickerDistance(p, c);
        touchLocation = p;
        tell(&StickerViewDelegate::stickerStartMovement);
        return;
    }
    case ui::GestureState::Changed: {
        // This is the new turn with its sign reversed, hence the minus in rotation() below. An
        // unturned layer gripped at 45 degrees stores 45; with the finger at 132 degrees the angle
        // is -87, which snaps to -90, and the layer is turned by +90.
        float angle = static_cast<float>(deltaAngle - touchAngle);
        float snapped = static_cast<float>(manageRotationAngle(angle));
        setTransform(AffineTransform::rotation(-snapped));
        // A drag that begins exactly on the centre has no distance to divide by, so the size is
        // then left at its starting value.
        double ratio = initialDistance > 0 ? stickerDistance(p, c) / initialDistance : 1;
        // One side above the minimum is enough. A layer that began at 100 x 50 with a minimum of
        // 40 accepts ratio 0.5 (50 x 25) but not 0.3 (30 x 15), where the last accepted size stays
        // while the turn still applies.
        if (initialBounds.width() * ratio > minimumStickerSize_ || initialBounds.height() * ratio > minimumStickerSize_) {
            setBounds({initialBounds.origin.x * ratio, initialBounds.origin.y * ratio, initialBounds.width() * ratio,
                       initialBounds.height() * ratio});
        }
        tell(&StickerViewDelegate::stickerPinching);
        // layoutIfNeeded() acts only on pending layout, so the canvas is marked first; the new
        // size is then laid out within this event.
        canvas->setNeedsLayout();
        canvas->layoutIfNeeded();
        return;
    }
    case ui::GestureState::Ended:
    case ui::GestureState::Cancelled:
    case ui::GestureState::Failed:
        tell(&StickerViewDelegate::stickerEndMovement);
        return;
    default:
        return;
    }
}

}  // namespace velta
