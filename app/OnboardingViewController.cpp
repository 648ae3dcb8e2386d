/*
 * Builds a row of picture pages inside a swipeable pager, lays a text panel over the pager's lower
 * edge and keeps the two in step. Loading makes the pages first, then the pager, which starts on
 * the first page, then the panel, and last fills in the texts. From then on a completed swipe
 * drives everything: the delegate call finds the shown page, stores its position in currentIndex
 * and refreshes the panel. The text table, the page controllers and the dots are all addressed by
 * that index, so they must keep the same order and length. Tapping the skip button puts the home
 * screen in place of the whole stack.
 */
#include "app/OnboardingViewController.h"

#include "app/AppDelegate.h"
#include "app/AppPictures.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/ViewMask.h"

namespace velta {

VELTA_REGISTER_SCREEN("Main", "OnboardingViewController", OnboardingViewController);

namespace {

// Both factors apply to the full screen height. At a height of 800 the pager is 640 high and a
// picture 616, while the panel starts at 640 - 70 = 570, so the picture runs 46 points under the
// panel and shows behind its rounded corners.
constexpr double kPagerHeightFactor = 0.8;
constexpr double kPictureHeightFactor = 0.77;
const graphics::Color kOtherPages = graphics::Color::rgba(70 / 255.0, 70 / 255.0, 70 / 255.0, 1);

// A welcome page paints its picture once the pager takes it in (as the
// shown page or a neighbour), not when the pager is built: most people see
// a page or two, and each picture fills most of the screen.
class WelcomePage : public ui::ViewController {
public:
    WelcomePage(std::string picture, foundation::Size size) : picture_(std::move(picture)), size_(size) {}

    // A null parent means the page is being taken out, which needs no picture. image_ is used
    // unchecked, so the page's view must have been loaded before the pager adopts it;
    // contentViewControllerWithTitle sees to that.
    void didMoveToParent(ui::ViewController* parent) override {
        if (!parent || painted_) return;
        painted_ = true;
        // The bounds come from the frame given in viewDidLoad, so the picture is requested for the
        // area it will fill at this device's scale.
        image_->setImage(AppPictures::named(picture_, image_->bounds().size, foundation::Device::current().scale));
    }

protected:
    void viewDidLoad() override {
        view()->setFrame({{0, 0}, size_});
        view()->setBackgroundColor(graphics::Color::whiteColor());
        image_ = std::make_shared<ui::ImageView>(
            foundation::Rect{0, 0, size_.width, size_.height * kPictureHeightFactor});
        image_->setContentMode(ui::ContentMode::ScaleAspectFill);
        view()->addSubview(image_);
    }

private:
    std::string picture_;
    foundation::Size size_;
    std::shared_ptr<ui::ImageView> image_;
    // Never reset, so a page that leaves the pager and comes back keeps its picture instead of
    // asking for it again.
    bool painted_ = false;
};

}  // namespace

// The list is built on the first call and lives until the program ends, so references into it stay
// valid. Its order is the swipe order, and its length sets the number of pages and dots and
// decides which page is the last; a new entry needs no count changed elsewhere.
const std::vector<OnboardingViewController::Page>& OnboardingViewController::pages() {
    static const std::vector<Page> list = {
        {"welcome_0", "Welcome", "Your pocket photo studio. Swipe to unleash your creativity "},
        {"welcome_1", "Ridud Uvudar", "Enhance, crop, and adjust your images with our powerful editing tools"},
        {"welcome_2", "Video Editor", "Edit, trim, and add effects to create stunning video content."},
        {"welcome_3", "Custom Stickers", "Create and add unique stickers to personalize your photos and videos."},
        {"welcome_4", "Custom Brushes",
         "Use our variety of brushes to draw, paint, or add artistic touches to your image"},
        {"welcome_5", "Set the Scene", "Combine multiple photos into beautiful collages to showcase your memories."},
    };
    return list;
}

// The argument is a Page's picture name, not its title. The page gets the size of this screen's
// whole view, although the pager showing it is lower.
std::shared_ptr<ui::ViewController> OnboardingViewController::contentViewControllerWithTitle(
    const std::string& picture) {
    auto page = std::make_shared<WelcomePage>(picture, view()->bounds().size);
    // Asking for the view makes the page run viewDidLoad now, which creates the image view that
    // didMoveToParent will paint.
    page->view();
    return page;
}

// The order matters: buildPager takes the first entry of contentViewControllers, the panel has to
// be added after the pager to lie on top of it, and updateNextButtonTitle writes to labels that
// buildPanel creates.
void OnboardingViewController::viewDidLoad() {
    auto size = view()->bounds().size;
    view()->setBackgroundColor(graphics::Color::whiteColor());
    currentIndex = 0;
    for (const auto& page : pages()) contentViewControllers.push_back(contentViewControllerWithTitle(page.picture));
    buildPager(size);
    buildPanel(size, size.height * kPagerHeightFactor);
    updateNextButtonTitle();
}

void OnboardingViewController::buildPager(foundation::Size size) {
    pageViewController = std::make_shared<ui::PageViewController>();
    // shared_from_this needs this screen to be owned by a shared_ptr already, so the screen can't
    // be built on the stack or loaded from its constructor.
    auto self = std::static_pointer_cast<OnboardingViewController>(shared_from_this());
    pageViewController->setDataSource(self);
    pageViewController->setDelegate(self);
    // Just the starting page is handed over; its neighbours come from viewControllerBefore and
    // viewControllerAfter. front() requires that viewDidLoad has filled the list.
    pageViewController->setViewControllers({contentViewControllers.front()},
                                           ui::PageViewControllerNavigationDirection::Forward, false);
    addChild(pageViewController);
    view()->addSubview(pageViewController->view());
    pageViewController->view()->setFrame({0, 0, size.width, size.height * kPagerHeightFactor});
}

void OnboardingViewController::buildPanel(foundation::Size size, double pagerHeight) {
    double w = size.width;
    // The panel starts 70 above the pager's bottom edge and is made 70 taller to match, so it
    // still ends at the bottom of the screen. With a height of 800 and a pager of 640 it runs from
    // 570 for 230 points, to 800.
    bottomView = std::make_shared<ui::View>(foundation::Rect{0, pagerHeight - 70, w, size.height - pagerHeight + 70});
    bottomView->setBackgroundColor(graphics::Color::black());
    // The mask is cut from the bounds as they are here, so code that resizes the panel later has
    // to set a new one.
    bottomView->setMask(ui::ViewMask::roundedRect(bottomView->bounds(), 30, ui::CornerTopLeft | ui::CornerTopRight));
    bottomView->setClipsToBounds(true);
    view()->addSubview(bottomView);

    titleLabel = std::make_shared<ui::Label>(foundation::Rect{20, 24, w - 40, 40});
    titleLabel->setFont(graphics::Font("CircularStd-Bold", 21));
    titleLabel->setTextColor(graphics::Color::whiteColor());
    bottomView->addSubview(titleLabel);

    descriptionLabel = std::make_shared<ui::Label>(foundation::Rect{20, 64, w - 40, 60});
    descriptionLabel->setNumberOfLines(0);
    descriptionLabel->setFont(graphics::Font("CircularStd-Book", 17));
    descriptionLabel->setTextColor(graphics::Color::whiteColor());
    bottomView->addSubview(descriptionLabel);

    skipButton = std::make_shared<ui::Button>(foundation::Rect{w - 150, 164, 150, 20});
    skipButton->setTitle("Skip For Now");
    skipButton->setTitleColor(graphics::Color::whiteColor());
    skipButton->setTitleFont(graphics::Font("CircularStd-Bold", 18));
    // The screen owns the button and the button holds this handler; a strong pointer in it would
    // close a cycle and keep the screen alive after it has left the stack.
    std::weak_ptr<OnboardingViewController> weak =
        std::static_pointer_cast<OnboardingViewController>(shared_from_this());
    skipButton->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto self = weak.lock()) self->skipButtonTapped();
    });
    // Stays hidden until the timer started in updateNextButtonTitle uncovers it.
    skipButton->setHidden(true);
    bottomView->addSubview(skipButton);

    // The dots sit in the middle of the control; its frame, offset to the
    // left by a third of the panel and scaled, brings them under the texts.
    double panelWidth = bottomView->bounds().size.width;
    // On a panel 390 wide the frame starts at 32 - 118.2 = -86.2, which puts its middle at about
    // 108.8 instead of 195.
    pageControl = std::make_shared<ui::PageControl>(foundation::Rect{32 - panelWidth / 3.3, 169, panelWidth, 20});
    pageControl->setNumberOfPages(static_cast<int>(pages().size()));
    pageControl->currentPageIndicatorTintColor = graphics::Color::whiteColor();
    pageControl->pageIndicatorTintColor = kOtherPages;
    pageControl->setTransform(foundation::AffineTransform::scale(1.5, 1.5));
    // The dots only report the position. Taking touches here would let them move without the pager
    // and drift away from currentIndex.
    pageControl->setUserInteractionEnabled(false);
    pageControl->setCurrentPage(0);
    bottomView->addSubview(pageControl);
}

// Requires currentIndex to be a valid position in pages(), since the lookup isn't checked;
// didFinishAnimating filters out unknown pages before it stores an index.
void OnboardingViewController::updateNextButtonTitle() {
    const auto& page = pages()[currentIndex];
    titleLabel->setText(page.title);
    descriptionLabel->setText(page.description);
    pageControl->setCurrentPage(static_cast<int>(currentIndex));
    // With six pages this goes on only for index 5, as 5 + 1 equals 6.
    if (currentIndex + 1 != pages().size()) return;
    std::weak_ptr<OnboardingViewController> weak =
        std::static_pointer_cast<OnboardingViewController>(shared_from_this());
    // Swiping back doesn't cancel the timer, and the button isn't hidden again once shown.
    // Reaching the last page again starts another timer, which merely unhides a button that is
    // already visible. The weak pointer lets the screen go away before the delay is over.
    foundation::RunLoop::main().after(kSkipDelay, [weak] {
        if (auto self = weak.lock()) self->skipButton->setHidden(false);
    });
}

// Compares addresses, so it finds the very controller made in viewDidLoad and not one that looks
// the same.
size_t OnboardingViewController::indexOf(const ui::ViewController& page) const {
    for (size_t i = 0; i < contentViewControllers.size(); ++i)
        if (contentViewControllers[i].get() == &page) return i;
    return contentViewControllers.size();
}

ui::ViewControllerPtr OnboardingViewController::viewControllerBefore(ui::PageViewController&, ui::ViewController& page) {
    size_t index = indexOf(page);
    // The first page has nothing before it, and testing for 0 also keeps index - 1 from wrapping
    // round, as size_t is unsigned. The second test catches a page that isn't in the list.
    if (index == 0 || index >= contentViewControllers.size()) return nullptr;
    return contentViewControllers[index - 1];
}

ui::ViewControllerPtr OnboardingViewController::viewControllerAfter(ui::PageViewController&, ui::ViewController& page) {
    size_t index = indexOf(page);
    // One test covers both ends: among six pages the last gives 5 + 1 = 6, and an unknown page
    // gives 6 + 1 = 7. Either way there is no next page.
    if (index + 1 >= contentViewControllers.size()) return nullptr;
    return contentViewControllers[index + 1];
}

void OnboardingViewController::didFinishAnimating(ui::PageViewController& pager, bool,
                                                  const std::vector<ui::ViewControllerPtr>&, bool completed) {
    // A swipe that was let go and slid back leaves the old page showing, so the index and texts
    // must stay as they are.
    if (!completed) return;
    // The new page is read from the pager itself, because the vector passed in holds the previous
    // pages.
    auto shown = pager.viewControllers();
    if (shown.empty()) return;
    size_t index = indexOf(*shown.front());
    if (index >= contentViewControllers.size()) return;
    currentIndex = index;
    updateNextButtonTitle();
}

void OnboardingViewController::skipButtonTapped() {
    auto app = AppDelegate::shared();
    // The app delegate gets the home screen before the checks below, so it is stored even when
    // there is no navigation controller to push it on.
    app->tabBarController = ui::ScreenFactory::instantiate("Home", "HomeSelectionViewController");
    auto home = app->tabBarController;
    if (!home || !navigationController()) return;
    auto navigation = std::static_pointer_cast<ui::NavigationController>(navigationController()->shared_from_this());
    std::weak_ptr<ui::NavigationController> weakNavigation = navigation;
    // Home is pushed with animation first, and the stack is cut down to it when the push has
    // finished. Replacing the stack straight away would drop this screen while it is still sliding
    // out. The navigation controller is captured weakly so that its own completion handler doesn't
    // keep it alive.
    navigation->pushViewController(home, true, [weakNavigation, home] {
        if (auto stack = weakNavigation.lock()) stack->setViewControllers({home}, false);
    });
}

}  // namespace velta
