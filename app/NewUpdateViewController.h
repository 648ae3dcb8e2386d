#pragma once
// The what's-new pager: a panel that slides up over the dimmed screen with
// one page a screen-width of the pager, a page indicator and one button,
// "Next" until the last page and "Got it" there; "Got it" closes it. A tap
// outside the button (on the pages too) or a swipe up or down closes it at
// any page. It delivers nothing back.
//
// Timings, as the bottom sheet's: slides in with a 0.5 s spring (damping
// 0.8, velocity 0.2) dimming to black at 0.6; slides out with a 0.4 s
// spring (damping 0.8, velocity 0.7) and then closes without animation.
//
// "Next" works from the page shown: the last visible page, or the page the
// indicator shows while the pager has no visible page yet.

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/PropertyList.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ViewController.h"

namespace velta {

class NewUpdateViewController : public ui::ViewController,
                                public ui::CollectionViewDataSource,
                                public ui::CollectionViewDelegate,
                                public ui::GestureRecognizerDelegate {
public:
    static constexpr const char* kStoryboard = "Tools";
    static constexpr const char* kIdentifier = "NewUpdateViewController";
    static constexpr double kShowDuration = 0.5, kShowDamping = 0.8, kShowVelocity = 0.2;
    static constexpr double kHideDuration = 0.4, kHideDamping = 0.8, kHideVelocity = 0.7;
    static constexpr double kHiddenExtra = 70;
    static constexpr double kDimAlpha = 0.6;
    static constexpr double kPanelHeight = 470;

    const char* className() const override { return "NewUpdateViewController"; }

    // Makes the pager for `pages` and has `controller` present it over its
    // context without animation. Nothing happens for no pages or no presenter.
    static void showAlertWithButtons(const foundation::PropertyList::Array& pages,
                                     const std::shared_ptr<ui::ViewController>& controller);
    // The button's title on `page` of `count` pages.
    static std::string buttonTitle(size_t page, size_t count);

    foundation::PropertyList::Array array;  // the pages, set before the view loads

    // Outlets.
    std::shared_ptr<ui::View> viewBottom;
    std::shared_ptr<ui::CollectionView> collectionVw;
    std::shared_ptr<ui::PageControl> pc;
    std::shared_ptr<ui::Button> btnNext;

    // Actions.
    void nextClicked();
    void dismissWithCompletion(std::function<void()> completion);
    void dismiss() { dismissWithCompletion({}); }
    using ui::ViewController::dismiss;

    // Pager.
    int numberOfItems(ui::CollectionView&, int) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override;
    std::optional<foundation::Size> sizeForItem(ui::CollectionView&, ui::CollectionViewLayout&, ui::IndexPath) override;
    void scrollViewDidEndDecelerating(ui::ScrollView&) override;
    // The button keeps its taps.
    bool shouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

private:
    std::shared_ptr<NewUpdateViewController> self();
    void showPage(size_t page);
    void hidePanel();

    bool closing_ = false;
};

}  // namespace velta
