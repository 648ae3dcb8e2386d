#pragma once
// What toasts and the progress indicator show: a view over the whole key
// window with a rounded box holding an optional spinner or progress ring
// and a text. While blocking, it takes every touch so nothing beneath can
// be tapped; it fades in and out on the run loop's clock and stops
// blocking the moment it starts to leave.
//
// Style: Dark (the default) is a dark box with white text, spinner, ring
// and error mark; Light a white box with black text and dark marks. An
// overlay takes the default style each time it is shown, so a change shows
// from the next showIn() on (toasts and the progress indicator alike).

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/CircularProgressView.h"
#include "platform/ui/ErrorMarkView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace ui {

class Window;

enum class OverlayPlacement { Center, Bottom };
enum class OverlayStyle { Light, Dark };

class Overlay : public View {
public:
    explicit Overlay(OverlayPlacement placement);
    const char* className() const override { return "Overlay"; }

    // The style overlays take when shown (any thread may set it).
    static void setDefaultStyle(OverlayStyle style) { defaultStyle_.store(style); }
    static OverlayStyle defaultStyle() { return defaultStyle_.load(); }
    OverlayStyle style() const { return style_; }
    std::string title() const override { return label_->text(); }

    void setText(const std::string& text);
    const std::string& text() const { return text_; }
    void setBlocksTouches(bool on) { blocks_ = on; setUserInteractionEnabled(on); }
    bool blocksTouches() const { return blocks_; }
    void setSpinning(bool on);
    // A ring showing `progress`; nothing hides the ring.
    void setProgress(std::optional<double> progress);
    std::optional<double> progress() const { return progress_; }
    // The error mark instead of the spinner or ring.
    void setShowsErrorMark(bool on);
    bool showsErrorMark() const { return !errorMark_->isHidden(); }

    // Covers `window` (in front of everything) and fades in.
    void showIn(Window& window);
    // Fades out and leaves the window; a later showIn() cancels the leaving.
    void hide();
    bool isLeaving() const { return leaving_; }

    static constexpr double kFadeDuration = 0.15;

protected:
    void layoutSubviews() override;

private:
    void applyStyle(OverlayStyle style);

    static inline std::atomic<OverlayStyle> defaultStyle_{OverlayStyle::Dark};
    OverlayPlacement placement_;
    OverlayStyle style_ = OverlayStyle::Dark;
    std::string text_;
    bool blocks_ = true;
    bool leaving_ = false;
    std::optional<double> progress_;
    ViewPtr box_;
    LabelPtr label_;
    std::shared_ptr<ActivityIndicatorView> spinner_;
    std::shared_ptr<CircularProgressView> ring_;
    std::shared_ptr<ErrorMarkView> errorMark_;
};

}  // namespace ui
