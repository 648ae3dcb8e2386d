#pragma once
// The welcome pager a new user sees once: six full-width pictures swiped
// sideways under a black panel with each page's title and description and
// a page indicator. 7 s after the last page is reached "Skip For Now"
// appears; it leaves for the home screen, which then is the only screen on
// the stack.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/PageViewController.h"
#include "platform/ui/ViewController.h"

namespace velta {

class OnboardingViewController : public ui::ViewController,
                                 public ui::PageViewControllerDataSource,
                                 public ui::PageViewControllerDelegate {
public:
    struct Page {
        std::string picture;
        std::string title;
        std::string description;
    };
    static const std::vector<Page>& pages();
    static constexpr double kSkipDelay = 7;

    const char* className() const override { return "OnboardingViewController"; }

    // A page: the named picture, as wide as the screen and 0.77 of its height.
    std::shared_ptr<ui::ViewController> contentViewControllerWithTitle(const std::string& picture);
    // Shows the texts and indicator of currentIndex; on the last page the
    // skip button is scheduled to appear.
    void updateNextButtonTitle();
    void skipButtonTapped();

    // The pager's data source and delegate: neighbours without wrapping; a
    // completed turn shows the new page's texts.
    ui::ViewControllerPtr viewControllerBefore(ui::PageViewController&, ui::ViewController& page) override;
    ui::ViewControllerPtr viewControllerAfter(ui::PageViewController&, ui::ViewController& page) override;
    void didFinishAnimating(ui::PageViewController& pager, bool finished,
                            const std::vector<ui::ViewControllerPtr>& previous, bool completed) override;

    std::shared_ptr<ui::PageViewController> pageViewController;
    std::vector<std::shared_ptr<ui::ViewController>> contentViewControllers;
    size_t currentIndex = 0;
    std::shared_ptr<ui::View> bottomView;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> descriptionLabel;
    std::shared_ptr<ui::Button> skipButton;
    std::shared_ptr<ui::PageControl> pageControl;

protected:
    void viewDidLoad() override;

private:
    void buildPager(foundation::Size size);
    void buildPanel(foundation::Size size, double pagerHeight);
    // The page's position, or the number of pages when it is not one.
    size_t indexOf(const ui::ViewController& page) const;
};

}  // namespace velta
