/*
 * Builds the scheduler's full-screen page around the list inherited from
 * ScheduledPostsListViewController. loadView makes the header and the empty-list label and passes
 * the label to buildList; viewDidLoad then lets the base class do its own set-up before the status
 * bar is hidden.
 */
#include "account/InstagramSchedularViewController.h"

#include "platform/system/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"

namespace velta {

VELTA_REGISTER_SCREEN("Tools", "InstagramSchedularViewController", InstagramSchedularViewController);

void InstagramSchedularViewController::loadView() {
    auto size = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(foundation::Rect{{0, 0}, size});
    root->setBackgroundColor(graphics::Color::whiteColor());

    btnBack = std::make_shared<ui::Button>(foundation::Rect{8, 50, 70, 44});
    btnBack->setTitle("Back");
    btnAdd = std::make_shared<ui::Button>(foundation::Rect{size.width - 78, 50, 70, 44});
    btnAdd->setTitle("Add");
    // The title fills the gap between the buttons: on a screen 390 wide it runs from 80 to 310,
    // with Back ending at 78 and Add starting at 312.
    auto title = std::make_shared<ui::Label>(foundation::Rect{80, 50, size.width - 160, 44});
    title->setText("Scheduler");
    title->setFont(graphics::Font("CircularStd-Black", 24));
    title->setTextAlignment(graphics::TextAlignment::Center);
    for (const auto& button : {btnBack, btnAdd}) {
        button->setTitleFont(graphics::Font("CircularStd-Bold", 16));
        button->setTitleColor(graphics::Color::black());
        root->addSubview(button);
    }
    root->addSubview(title);

    // The label is 60 high and centred on the screen's height, so from 392 to 452 on a screen 844
    // high. It is given to buildList rather than added to the root here.
    auto noData = std::make_shared<ui::Label>(foundation::Rect{20, size.height / 2 - 30, size.width - 40, 60});
    noData->setText(kNoData);
    noData->setFont(graphics::Font("CircularStd-Bold", 18));
    noData->setTextColor(graphics::Color::white(0.55));
    noData->setTextAlignment(graphics::TextAlignment::Center);
    buildList(root, {0, 100, size.width, size.height - 100}, noData);
    setView(root);
}

void InstagramSchedularViewController::viewDidLoad() {
    ScheduledPostsListViewController::viewDidLoad();
    sys::Application::shared().setStatusBarHidden(true, true);
}

}  // namespace velta
