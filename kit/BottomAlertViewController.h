#pragma once
// The app's confirmation and choice sheet: a white panel that slides up
// from the bottom over the dimmed screen, with a title, an optional
// subtitle, an optional picture (animated ones play) and at most two
// buttons made from the first two actions. The chosen action's block runs
// with its title once the sheet has slid out and its dismissal has
// completed, so a block may push, pop or present at once. A tap outside
// the buttons or a swipe up or down closes the sheet without a block.
//
// Timings: slides in with a 0.5 s spring (damping 0.8, velocity 0.2) that
// dims the screen to black at 0.6; slides out with a 0.4 s spring
// (damping 0.8, velocity 0.7); out of sight means moved down by the
// panel's height plus 70 points.
//
// The sheet always shows: it is presented from the top-most screen over
// the caller's, even when the caller (or the home screen) already presents
// another one. Once a button or a tap has started closing it, further taps
// are ignored, so at most one block runs.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/BottomAction.h"
#include "app/BottomSheetShowing.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

namespace velta {

class BottomAlertViewController : public ui::ViewController,
                                  public ui::GestureRecognizerDelegate,
                                  public BottomSheetShowing {
public:
    static constexpr const char* kStoryboard = "Tools";
    static constexpr const char* kIdentifier = "BottomAlertViewController";
    static constexpr double kShowDuration = 0.5, kShowDamping = 0.8, kShowVelocity = 0.2;
    static constexpr double kHideDuration = 0.4, kHideDamping = 0.8, kHideVelocity = 0.7;
    static constexpr double kHiddenExtra = 70;  // beyond the panel's height when out of sight
    static constexpr double kDimAlpha = 0.6;

    const char* className() const override { return "BottomAlertViewController"; }

    // Shows the sheet over `controller` (the top-most screen above it).
    static void showAlertWithButtons(const std::vector<BottomActionPtr>& actions,
                                     const std::optional<std::string>& title,
                                     const std::optional<std::string>& subTitle,
                                     const std::shared_ptr<ui::ViewController>& controller);
    // The same with a picture, shown over the home screen the app delegate
    // keeps (the top-most screen above it); over `controller` only when
    // there is no home screen (a screen opened on its own).
    static void showAlertWithButtons(const std::vector<BottomActionPtr>& actions,
                                     const std::optional<std::string>& title,
                                     const std::optional<std::string>& subTitle,
                                     const std::shared_ptr<ui::ViewController>& controller,
                                     graphics::ImagePtr image);

    // Takes the actions, title and subtitle and shows this sheet over
    // `from` (the top-most screen above it), as the first class operation.
    void showWithButtons(const std::vector<BottomActionPtr>& actions, const std::optional<std::string>& title,
                         const std::optional<std::string>& subTitle,
                         const std::shared_ptr<ui::ViewController>& from) override;

    // Set before the view loads; read once when it does.
    std::vector<BottomActionPtr> arrayAction;
    std::optional<std::string> strTitle, strSubTitle;
    graphics::ImagePtr image;
    // The sheet's own copy of arrayAction, taken when the view loads.
    std::vector<BottomActionPtr> array;

    // Outlets.
    std::shared_ptr<ui::View> viewBottom;
    std::shared_ptr<ui::Label> lblTitle, lblSubTitle;
    std::shared_ptr<ui::ImageView> imageView;
    std::shared_ptr<ui::Button> btnDraft, btnDiscard;

    // Actions.
    void draftClicked();
    void discardClicked();
    // Slides the sheet out, closes it and then runs `completion`.
    void dismissWithCompletion(std::function<void()> completion);
    // Slides the sheet out and closes it.
    void dismiss() { dismissWithCompletion({}); }
    using ui::ViewController::dismiss;
    bool isClosing() const { return closing_; }

    // Taps on the buttons go to the buttons, not to the closing tap.
    bool shouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

private:
    static std::shared_ptr<BottomAlertViewController> make();
    void setUp(const std::vector<BottomActionPtr>& actions, const std::optional<std::string>& title,
               const std::optional<std::string>& subTitle);
    void chooseAction(size_t index);
    // Moves the panel out of sight (a translation of its height plus 70).
    void hidePanel();
    void layoutPanel();

    bool closing_ = false;
};

}  // namespace velta
