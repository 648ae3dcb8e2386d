// The selfie camera's capture: triggers, the self-timer, the capture
// through the chain at full size, layouts with their miniature, the
// composition of a set and its hand-off to the album or the share screen.

#include <cmath>

#include "app/AppDelegate.h"
#include "input/NewCameraViewController.h"
#include "input/SelfieImageSharing.h"
#include "input/SelfieLayouts.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/Animation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"

namespace velta {

namespace {

constexpr double kTimerFade = 0.5;

graphics::AttributedString timerText(const std::string& number) {
    const std::string text = number + "\nSEC";
    graphics::TextShadow shadow;
    shadow.color = graphics::Color::rgba(0, 0, 0, 0.6);
    shadow.blur = 5;
    graphics::TextAttributes big(graphics::Font("HelveticaNeue-Light", 40), graphics::Color::whiteColor());
    big.shadow = shadow;
    graphics::ParagraphStyle centred;
    centred.alignment = graphics::TextAlignment::Center;
    graphics::AttributedString out(text, big, centred);
    graphics::TextAttributes small(graphics::Font("HelveticaNeue-Light", 14), graphics::Color::whiteColor());
    small.shadow = shadow;
    out.setAttributes({text.size() - 3, 3}, small);
    return out;
}

}  // namespace

// ---- Triggers

void NewCameraViewController::tapToCapture() {
    if (isScreenClick) btnCaptureAction();
}

void NewCameraViewController::btnCaptureAction() {
    // One capture at a time, and never more shots than the layout takes.
    if (captureInFlight_ || setComplete_ || savingSet_) {
        foundation::logLine("Selfie camera: a capture is in progress; trigger ignored");
        return;
    }
    // A set the album refused is still here: the trigger saves it again.
    if (unsavedSet_) {
        saveSet();
        return;
    }
    if (timer) timer->invalidate();
    const double start = foundation::RunLoop::main().now();
    auto weak = weakSelf();
    timer = foundation::RunLoop::main().schedule(kCountdownInterval, true, [weak, start](foundation::Timer& t) {
        auto self = weak.lock();
        if (!self) {
            t.invalidate();
            return;
        }
        self->countDown(start);
    });
}

void NewCameraViewController::countDown(double start) {
    const auto elapsed = static_cast<uint64_t>(std::floor(foundation::RunLoop::main().now() - start));
    const uint64_t remaining = elapsed >= timerSecond ? 0 : timerSecond - elapsed;
    if (timerSecond != 0) lblCurrentTime->setAttributedText(timerText(foundation::stringWithFormat("%lu", remaining)));
    if (elapsed < timerSecond) return;
    btnCapture->setEnabled(false);
    if (timer) timer->invalidate();
    timer.reset();
    CaptureImage_Save();
    if (timerSecond != 0) lblCurrentTime->setAttributedText(timerText(foundation::stringWithFormat("%lu", timerSecond)));
}

void NewCameraViewController::timerClick() {
    timerSecond = timerSecond == 0 ? 3 : timerSecond == 3 ? 5 : 0;
    foundation::UserDefaults::standard().setInteger("currentTime", int64_t(timerSecond));
    foundation::UserDefaults::standard().synchronize();
    showTimerLabel(true);
}

void NewCameraViewController::setupTimerButton() { showTimerLabel(false); }

void NewCameraViewController::showTimerLabel(bool animated) {
    auto label = lblCurrentTime;
    if (timerSecond != 0) {
        label->setAttributedText(timerText(foundation::stringWithFormat("%lu", timerSecond)));
        label->setHidden(false);
        label->setAlpha(animated ? 0 : 1);
        if (animated) ui::animate(kTimerFade, [label] { label->setAlpha(1); });
        return;
    }
    label->setText("");
    if (!animated) {
        label->setHidden(true);
        return;
    }
    ui::animate(kTimerFade, [label] { label->setAlpha(0); }, [label](bool) { label->setHidden(true); });
}

// ---- Capture

void NewCameraViewController::CaptureImage_Save() {
    if (!stillCamera || !stillCamera->isRunning()) {
        btnCapture->setEnabled(true);
        return;
    }
    captureInFlight_ = true;
    ui::ProgressHUD::show("", true);
    auto flash = stillCamera->captureSession()->input() ? stillCamera->captureSession()->input()->flashMode()
                                                        : media::FlashMode::Off;
    auto weak = weakSelf();
    stillCamera->captureSession()->capturePhoto(flash, [weak](const graphics::ImagePtr& photo, const std::string& error) {
        foundation::dispatchMain([weak, photo, error] {
            auto self = weak.lock();
            if (!self) return;
            if (!photo) foundation::logf("Selfie camera: no picture (%s)", error.c_str());
            auto shot = self->chain.filterFullSize(photo);
            if (shot) {
                auto layout = self->arrayLayouts[std::min<size_t>(self->selectedIndexLayout, self->arrayLayouts.size() - 1)];
                auto stickered = self->burnStickers(shot);
                self->processAndShareImage(SelfieLayouts::getImageWithRatio(stickered ? stickered : shot, layout->ratio()),
                                           layout);
            }
            self->finishCapture();
        });
    });
}

void NewCameraViewController::finishCapture() {
    ui::ProgressHUD::dismiss();
    btnCapture->setEnabled(true);
    captureInFlight_ = false;
}

void NewCameraViewController::processAndShareImage(const graphics::ImagePtr& image,
                                                   const std::shared_ptr<Layout>& layout) {
    if (!image || !layout) return;
    if (arrayImages.size() >= layout->noOfImages) return;  // a full set takes no more shots
    arrayImages.push_back(image);
    manageLayoutThumb();
    if (arrayImages.size() < layout->noOfImages) return;
    if (isSaveImageGallery) {
        saveSet();
        return;
    }
    auto picture = SelfieLayouts::processImages(arrayImages, layout->layoutType);
    if (!picture) return;
    setComplete_ = true;
    auto weak = weakSelf();
    foundation::RunLoop::main().after(kShareDelay, [weak, picture] {
        if (auto self = weak.lock()) self->shareImage(picture);
    });
}

// Save mode: the finished set goes to the album as one picture. The shots
// stay until the album has it; a refused save keeps them, says so, and the
// next trigger tries again.
void NewCameraViewController::saveSet() {
    if (arrayLayouts.empty() || arrayImages.empty()) return;
    const auto& layout = arrayLayouts[std::min<size_t>(selectedIndexLayout, arrayLayouts.size() - 1)];
    auto picture = SelfieLayouts::processImages(arrayImages, layout->layoutType);
    if (!picture) return setSaved(false);
    savingSet_ = true;
    auto weak = weakSelf();
    AppDelegate::shared()->saveMediaToAlbumWithComplection(
        picture, kAlbumName, [weak](std::optional<std::filesystem::path> file, const std::string&, photos::AssetPtr) {
            foundation::dispatchMain([weak, saved = file.has_value()] {
                if (auto self = weak.lock()) self->setSaved(saved);
            });
        });
}

void NewCameraViewController::setSaved(bool saved) {
    savingSet_ = false;
    unsavedSet_ = !saved;
    if (!saved) {
        foundation::logLine("Selfie camera: the picture was not saved; the shots are kept");
        ui::Toast::show(kSaveFailedText);
        return;
    }
    arrayImages.clear();
    addThumbForLayout();
    updateGallary();
}

void NewCameraViewController::shareImage(const graphics::ImagePtr& image) {
    auto screen = ui::ScreenFactory::instantiate("Comman", "ShareViewController");
    auto share = std::dynamic_pointer_cast<SelfieImageSharing>(screen);
    auto* nav = navigationController();
    if (!share || !nav) {
        setComplete_ = false;
        return;
    }
    share->setSelfieImage(image);
    nav->pushViewController(screen, true);
}

// ---- Layouts

void NewCameraViewController::viewLayoutSetup() {
    arrayLayouts = SelfieLayouts::arrayLayouts();
    selectedIndexLayout = 0;
    collectionViewLayout->setDataSource(weakSelf());
    collectionViewLayout->setDelegate(weakSelf());
    collectionViewLayout->reloadData();
}

void NewCameraViewController::selectLayout(uint64_t row) {
    if (row >= arrayLayouts.size()) return;
    collectionViewLayout->scrollToItem({0, int(row)}, ui::ScrollPositionCenteredHorizontally, true);
    if (savingSet_) return;  // the set being saved keeps its layout
    arrayImages.clear();
    setComplete_ = unsavedSet_ = false;
    selectedIndexLayout = row;
    collectionViewLayout->reloadData();
    const auto size = viewCamera->bounds().size;
    const auto masks = SelfieLayouts::masks(size, arrayLayouts[row]->ratio());
    auto left = vwLeft, right = vwRight, top = vwTop, bottom = vwBottom;
    ui::animate(0.2, [=] {
        left->setFrame({0, 0, masks.left, size.height});
        right->setFrame({size.width - masks.right, 0, masks.right, size.height});
        top->setFrame({0, 0, size.width, masks.top});
        bottom->setFrame({0, size.height - masks.bottom, size.width, masks.bottom});
    });
    addThumbForLayout();
}

void NewCameraViewController::addThumbForLayout() {
    for (auto subview : std::vector<ui::ViewPtr>(btnCapture->subviews())) subview->removeFromSuperview();
    auto container = std::make_shared<ui::View>(foundation::Rect{0, 0, 50, 50});
    container->setUserInteractionEnabled(false);
    container->setTag(kMiniatureTag);
    container->setCenter({btnCapture->bounds().size.width / 2, btnCapture->bounds().size.height / 2});
    container->setTransform(foundation::AffineTransform::scale(0.5, 0.5));
    int tag = 1;
    for (const auto& frame : SelfieLayouts::thumbFrames(int(selectedIndexLayout))) {
        auto cell = std::make_shared<ui::View>(frame);
        cell->setBackgroundColor(graphics::Color::clear());
        cell->setBorderWidth(2);
        cell->setBorderColor(graphics::Color::black());
        cell->setTag(tag++);
        container->addSubview(cell);
    }
    btnCapture->addSubview(container);
    // Shots already taken (a set kept after a refused save) show as taken.
    for (size_t shot = 1; shot <= arrayImages.size(); ++shot)
        if (auto cell = container->viewWithTag(int(shot))) cell->setBackgroundColor(graphics::Color::rgba(0, 0, 0, 0.5));
}

void NewCameraViewController::manageLayoutThumb() {
    auto container = btnCapture->viewWithTag(kMiniatureTag);
    if (!container) return;
    if (auto cell = container->viewWithTag(int(arrayImages.size())))
        cell->setBackgroundColor(graphics::Color::rgba(0, 0, 0, 0.5));
}

}  // namespace velta
