/*
 * Builds two demonstration screens and registers a maker for each with the screen factory. The
 * crop screen works on a picture drawn in code and reports its outcome in toasts. The music screen
 * presents a picker over a shared library, acts as the picker's delegate and writes the answer
 * into a label. Nothing is built at registration: picture, library and views come into being when
 * a screen is made, loaded or used.
 */
#include "platform/ui/PlatformSamples.h"

#include <cstdio>
#include <memory>

#include "platform/foundation/Device.h"
#include "platform/graphics/Context.h"
#include "platform/system/MusicLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/CropScreen.h"
#include "platform/ui/Label.h"
#include "platform/ui/MediaPickerController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

// 1200 x 800: a sky, a sun and two hills, so crops and turns are easy to see.
graphics::ImagePtr samplePicture() {
    // No context means no picture, and the crop screen is then handed a null image.
    auto ctx = graphics::Context::create({1200, 800}, 1, true);
    if (!ctx) return nullptr;
    for (int band = 0; band < 16; ++band) {
        // t runs from 0 to 1 over 16 bands of 50 points, which fill the 800 point height; the
        // colour goes from (0.35, 0.6, 0.95) at the top to (0.75, 0.85, 0.95) at the bottom.
        double t = band / 15.0;
        ctx->setFillColor(graphics::Color::rgba(0.35 + 0.4 * t, 0.6 + 0.25 * t, 0.95));
        ctx->fillRect({0, band * 50.0, 1200, 50});
    }
    ctx->setFillColor(graphics::Color::rgba(1, 0.8, 0.2));
    ctx->fillEllipse({860, 120, 180, 180});
    ctx->setFillColor(graphics::Color::rgba(0.2, 0.55, 0.25));
    // Both hills reach below the picture's lower edge, so just their tops show.
    ctx->fillEllipse({-200, 480, 900, 700});
    ctx->setFillColor(graphics::Color::rgba(0.15, 0.45, 0.2));
    ctx->fillEllipse({500, 540, 1000, 600});
    return ctx->image();
}

// Answers the crop screen with toasts. It declines the cropped image, since the rectangle and
// angle are all it reports.
class SampleAnswers : public CropScreenDelegate {
public:
    void cropScreenDidCropToRect(CropScreen&, const foundation::Rect& r, int angle) override {
        char text[128];
        std::snprintf(text, sizeof text, "Cropped to %.0f, %.0f, %.0f x %.0f, turned %d degrees", r.origin.x,
                      r.origin.y, r.size.width, r.size.height, angle);
        Toast::show(text);
    }
    bool wantsCroppedImage() const override { return false; }
    void cropScreenDidFinishCancelled(CropScreen&, bool) override { Toast::show("Cancelled"); }
};

class SampleCropScreen : public CropScreen {
public:
    // The base class is built first, from a newly drawn picture; answers_ is ready by the time the
    // body assigns it as delegate.
    SampleCropScreen() : CropScreen(samplePicture()) { delegate = answers_; }

private:
    // Held here so that the delegate lives as long as the screen.
    std::shared_ptr<SampleAnswers> answers_ = std::make_shared<SampleAnswers>();
};

// The user's Music folder with one song that is only in the cloud.
sys::MusicLibrary& sampleMusic() {
    // The constructor adds the cloud song once, when the static below is first initialised; later
    // calls return the same library without adding a second copy.
    struct SampleMusic {
        sys::MusicLibrary library{sys::MusicLibrary::defaultFolder()};
        SampleMusic() { library.addCloudItem("Cloud Song", 200); }
    };
    static SampleMusic sample;
    return sample.library;
}

// A button that presents the music picker as its callers do, and a line
// telling its last answer; the screen dismisses the picker after each.
class SampleMusicScreen : public ViewController, public MediaPickerControllerDelegate {
public:
    const char* className() const override { return "SampleMusicScreen"; }

    void mediaPicker(MediaPickerController& picker, const std::vector<sys::MusicItem>& items) override {
        // An empty selection is ignored: the label keeps its text and the picker stays up.
        if (items.empty()) return;
        const auto& song = items.front();
        tell((song.isCloudItem() ? "Only in the cloud: " : "Picked: ") + song.title + " (" +
             MediaPickerController::durationText(song.playbackDuration) + ")");
        picker.dismiss(true);
    }
    void mediaPickerDidCancel(MediaPickerController& picker) override {
        tell("Cancelled");
        picker.dismiss(true);
    }

protected:
    void loadView() override {
        foundation::Rect screen{{0, 0}, Window::defaultScreenSize()};
        double top = foundation::Device::current().safeAreaInsets.top;
        auto root = std::make_shared<View>(screen);
        root->setBackgroundColor(graphics::Color::whiteColor());
        auto choose = std::make_shared<Button>(foundation::Rect{16, top + 40, screen.width() - 32, 44});
        choose->setTitle("Choose a Song");
        choose->setTitleColor(graphics::Color::rgba(0, 122.0 / 255, 1));
        // The button belongs to this screen's view, so a strong pointer in its action would form a
        // cycle and keep the screen alive.
        std::weak_ptr<ViewController> weak = weak_from_this();
        choose->addTarget(TouchUpInside, [weak](Control&, ControlEvent) {
            if (auto self = std::static_pointer_cast<SampleMusicScreen>(weak.lock())) self->choose();
        });
        // Created here, so tell() relies on the view being loaded; the picker that leads to it is
        // opened from a button made in this same method.
        answer_ = std::make_shared<Label>(foundation::Rect{16, top + 100, screen.width() - 32, 44});
        answer_->setTextAlignment(graphics::TextAlignment::Center);
        answer_->setLineBreakMode(LineBreakMode::TruncatingMiddle);
        root->addSubview(choose);
        root->addSubview(answer_);
        setView(root);
    }

private:
    // Makes a new picker for each press, while the library behind it is shared between them.
    void choose() {
        auto picker = std::make_shared<MediaPickerController>(sampleMusic());
        // The cast back to the full class is what lets the pointer convert to the delegate
        // interface.
        picker->delegate = std::static_pointer_cast<SampleMusicScreen>(shared_from_this());
        present(picker, true);
    }
    void tell(const std::string& text) { answer_->setText(text); }

    std::shared_ptr<Label> answer_;
};

}  // namespace

void PlatformSamples::registerScreens() {
    // The maker runs per request, so screens don't share state, apart from the music library.
    ScreenFactory::registerScreen("Platform", "CropScreen",
                                  [] { return std::static_pointer_cast<ViewController>(std::make_shared<SampleCropScreen>()); });
    ScreenFactory::registerScreen("Platform", "MusicPicker",
                                  [] { return std::static_pointer_cast<ViewController>(std::make_shared<SampleMusicScreen>()); });
}

}  // namespace ui
