/*
 * Builds a header with the user's picture and name above the drafts grid inherited from
 * DraftsListViewController. loadView creates the views and hands the area below the header to
 * buildGrid, then viewDidLoad adds the border and shadow. The name and picture are filled in
 * didReloadDrafts, so they are read again along with the drafts.
 */
#include "home/ProjectsViewController.h"

#include "app/AppDelegate.h"
#include "app/AppPictures.h"
#include "model/User.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"
#include "store/StoreCollectionViewCell.h"

namespace velta {

VELTA_REGISTER_SCREEN("Projects", "ProjectsViewController", ProjectsViewController);

namespace {
// The picture ends at 84 + 60 = 144, so the grid starts 6 points below it. Moving the header views
// down means raising this too.
constexpr double kHeaderHeight = 150;
}

void ProjectsViewController::loadView() {
    const auto size = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(foundation::Rect{{0, 0}, size});
    root->setBackgroundColor(graphics::Color::whiteColor());

    backButton = std::make_shared<ui::Button>(foundation::Rect{8, 44, 60, 36});
    backButton->setTitle("Back");
    backButton->setTitleColor(graphics::Color::black());
    backButton->setAccessibilityLabel("Back");
    // The button belongs to this screen, so a strong capture in its handler would keep both alive.
    std::weak_ptr<ProjectsViewController> weak = std::static_pointer_cast<ProjectsViewController>(shared_from_this());
    backButton->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto self = weak.lock()) self->backAction();
    });
    root->addSubview(backButton);

    imageContainer = std::make_shared<ui::View>(foundation::Rect{20, 84, 60, 60});
    imageView = std::make_shared<ui::ImageView>(foundation::Rect{0, 0, 60, 60});
    imageView->setCornerRadius(30);
    imageView->setClipsToBounds(true);
    imageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    imageContainer->addSubview(imageView);
    root->addSubview(imageContainer);

    lblName = std::make_shared<ui::Label>(foundation::Rect{92, 84, size.width - 112, 60});
    lblName->setFont(graphics::Font("CircularStd-Black", 22));
    lblName->setTextColor(graphics::Color::black());
    lblName->setAutoresizingMask(ui::FlexibleWidth);
    root->addSubview(lblName);

    buildGrid(root, {0, kHeaderHeight, size.width, size.height - kHeaderHeight});
    setView(root);
}

void ProjectsViewController::viewDidLoad() {
    DraftsListViewController::viewDidLoad();
    imageView->setBorderWidth(2);
    imageView->setBorderColor(graphics::Color::whiteColor());
    ui::Shadow shadow;
    shadow.color = graphics::Color::rgba(0, 0, 0, 0.5);
    shadow.offset = {0, 6};
    shadow.radius = 8;
    shadow.opacity = 0.5;
    // The shadow goes on the container because imageView clips to its bounds to make the picture
    // round, which would cut off a shadow of its own.
    imageContainer->setShadow(shadow);
    imageContainer->setCornerRadius(30);
}

void ProjectsViewController::styleCell(StoreCollectionViewCell& cell) const {
    cell.setCornerRadius(8);
    cell.setBorderColor(graphics::Color::rgba(216 / 255.0, 216 / 255.0, 216 / 255.0, 1));
}

void ProjectsViewController::didReloadDrafts() {
    // The label and picture exist only once loadView has run, so an earlier reload has nothing to
    // fill.
    if (!isViewLoaded()) return;
    auto placeholder = AppPictures::named("UserThumb", 1);
    if (auto user = AppDelegate::shared()->appUser()) {
        // Both branches set the line count, since signing in or out between reloads switches the
        // same label between them.
        lblName->setNumberOfLines(1);
        lblName->setText(user->name.value_or(""));
        if (user->profilePicture && !user->profilePicture->empty())
            imageView->setImageWithURL(*user->profilePicture, placeholder);
        else
            imageView->setImage(placeholder);
    } else {
        lblName->setNumberOfLines(2);
        lblName->setText(kWelcome);
        imageView->setImage(placeholder);
    }
}

void ProjectsViewController::backAction() {
    if (auto* navigation = navigationController()) navigation->popViewController(true);
}

}  // namespace velta
