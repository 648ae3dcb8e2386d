#pragma once
// The leaderboard explanation sheet ("Extra",
// "TopUserInstructionViewController"): a bottom sheet over a darkening
// backdrop, presented over the current context without animation; it
// slides in by itself, can be dragged down to close and closes with its
// close control. Its text links to the product's Instagram account and
// hashtag ("Instagram not installed." without the app).
//
// Geometry, with T = the top safe-area inset + 150, V the view's height
// and H = V - T the sheet's height:
//   open          top offset T, backdrop black at 0.8
//   closed        top offset H + T (just below the screen), clear backdrop
//   dragging      top = max(top at the drag's start + vertical move, T);
//                 backdrop alpha (V - top) x 0.8 / H
//   released      top < H / 2 springs back open, otherwise the sheet closes
// Springs: 0.5 s to open or close, 0.3 s after a drag; damping 1.0,
// initial velocity 0.2.

#include <memory>

#include "platform/graphics/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/TextView.h"
#include "platform/ui/TextViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace velta {

class TopUserInstructionViewController : public ui::ViewController,
                                         public ui::GestureRecognizerDelegate,
                                         public ui::TextViewDelegate {
public:
    static constexpr double kBackdrop = 0.8;
    static constexpr double kCornerRadius = 10;  // the top two corners'
    const char* className() const override { return "TopUserInstructionViewController"; }

    std::shared_ptr<ui::View> viewBg, viewDismiss;
    std::shared_ptr<ui::TextView> textView;
    std::shared_ptr<ui::Button> btnClose;
    double conViewBgTop = 0, conViewBgHeight = 0;
    foundation::Point initialTouchPoint;
    double initialConViewBgTop = 0;

    // T: the open position's top offset.
    static double openTop();
    static double draggedTop(double startTop, double translation, double open);
    static double backdropAlpha(double viewHeight, double top, double sheetHeight);
    static bool closesOnRelease(double top, double sheetHeight);
    // The explanation with its fonts and the links "tag2://" (account) and
    // "tag1://" (hashtag).
    static graphics::AttributedString explanationText();

    void dismissClicked();
    // One step of a drag: `translation` is the vertical move since it began.
    void handlePan(bool began, bool ended, foundation::Point location, double translation);

    bool shouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) override;
    bool shouldInteractWithURL(ui::TextView&, const std::string& url, graphics::TextRange) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;
    void viewDidAppear(bool animated) override;

private:
    std::weak_ptr<TopUserInstructionViewController> weakSelf();
    // Puts the sheet at `top` with the backdrop at `alpha`.
    void placeSheet(double top, double alpha);
    void roundTopCorners();
    void springTo(double duration, double top, double alpha, bool thenDismiss);
};

}  // namespace velta
