#pragma once
// The settings screens' world: the app shell's fresh container, a home
// screen stand-in at the root of the main navigation stack (AppDelegate's
// tabBarController), and a bottom sheet stand-in under the kit's names that
// keeps what it was asked to show, so a test can choose one of its actions.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/BottomSheetShowing.h"
#include "app/SettingTableViewCell.h"
#include "platform/system/EventRecorder.h"
#include "platform/system/ShareSheet.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TestDriver.h"
#include "tests/app/ShellTest.h"

namespace velta::settingstest {

class HomeStandIn : public ui::ViewController {
public:
    const char* className() const override { return "HomeStandIn"; }
};

// A plain screen registered where a test needs something under a name.
class NamedStandIn : public ui::ViewController {
public:
    const char* className() const override { return "NamedStandIn"; }
};

struct SheetRequest {
    std::vector<BottomActionPtr> actions;
    std::optional<std::string> title, subTitle;
    std::shared_ptr<ui::ViewController> from;
};

class SheetStandIn : public ui::ViewController, public BottomSheetShowing {
public:
    const char* className() const override { return "SheetStandIn"; }
    void showWithButtons(const std::vector<BottomActionPtr>& actions, const std::optional<std::string>& title,
                         const std::optional<std::string>& subTitle,
                         const std::shared_ptr<ui::ViewController>& from) override {
        requests().push_back({actions, title, subTitle, from});
    }
    static std::vector<SheetRequest>& requests() {
        static std::vector<SheetRequest> all;
        return all;
    }
};

class SettingsTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        SheetStandIn::requests().clear();
        sys::ShareSheet::shared().reset();
        replace("Tools", "BottomAlertViewController", [] { return std::make_shared<SheetStandIn>(); });
    }
    void TearDown() override {
        driver_.reset();
        SheetStandIn::requests().clear();
        sys::ShareSheet::shared().reset();
        // What the stand-ins replaced comes back, latest first.
        for (auto it = replaced_.rbegin(); it != replaced_.rend(); ++it)
            ui::ScreenFactory::registerScreen(it->storyboard, it->identifier, it->maker);
        replaced_.clear();
        ShellTest::TearDown();
    }

    // Registers a plain stand-in under the names until the test ends.
    void registerStandIn(const std::string& storyboard, const std::string& identifier) {
        replace(storyboard, identifier, [] { return std::make_shared<NamedStandIn>(); });
    }
    void replace(const std::string& storyboard, const std::string& identifier, ui::ScreenFactory::Maker maker) {
        replaced_.push_back({storyboard, identifier, ui::ScreenFactory::registeredMaker(storyboard, identifier)});
        ui::ScreenFactory::registerScreen(storyboard, identifier, std::move(maker));
    }

    // Home at the root of the main stack, `screen` pushed over it.
    template <typename Screen>
    std::shared_ptr<Screen> open(const std::string& storyboard, const std::string& identifier) {
        if (!driver_) driver_ = std::make_unique<ui::TestDriver>();
        auto home = std::make_shared<HomeStandIn>();
        AppDelegate::shared()->tabBarController = home;
        navigation_ = std::make_shared<ui::NavigationController>(home);
        driver_->show(navigation_);
        auto screen = std::dynamic_pointer_cast<Screen>(ui::ScreenFactory::instantiate(storyboard, identifier));
        EXPECT_NE(screen, nullptr) << storyboard << "/" << identifier << " is registered";
        if (!screen) return nullptr;
        navigation_->pushViewController(screen, true);
        driver_->advance(1);
        return screen;
    }

    ui::ViewController* top() const { return navigation_ ? navigation_->topViewController().get() : nullptr; }
    ui::ViewController* presented() const {
        auto* p = navigation_ ? navigation_->presentedViewController().get() : nullptr;
        return p;
    }

    // The row cell showing `title` where a finger can reach it: its middle
    // inside the visible part of its table.
    std::shared_ptr<SettingTableViewCell> cellTitled(const std::string& title) {
        auto cells = driver_->findAll([&](const ui::View& v) {
            auto* cell = dynamic_cast<const SettingTableViewCell*>(&v);
            return cell && cell->lblTitle->text() == title;
        });
        for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
            auto cell = std::static_pointer_cast<SettingTableViewCell>(*it);
            ui::View* table = cell->superview();
            while (table && !dynamic_cast<ui::TableView*>(table)) table = table->superview();
            if (!table) continue;
            auto visible = table->convertRectTo(table->bounds(), nullptr);
            auto middle = driver_->centerOf(cell);
            if (visible.contains(middle) && driver_->window()->bounds().contains(middle)) return cell;
        }
        return nullptr;
    }
    // Scrolls the table on screen row by row until the row showing `title`
    // is in view.
    std::shared_ptr<SettingTableViewCell> revealRow(const std::string& title) {
        if (auto cell = cellTitled(title)) return cell;
        auto table = std::dynamic_pointer_cast<ui::TableView>(driver_->findByClass("TableView"));
        if (!table) return nullptr;
        for (int s = 0; s < table->numberOfSections(); ++s)
            for (int r = 0; r < table->numberOfRows(s); ++r) {
                table->scrollToItem(ui::IndexPath::forRow(r, s), ui::ScrollPositionCenteredVertically, false);
                driver_->advance(0.2);
                if (auto cell = cellTitled(title)) return cell;
            }
        return nullptr;
    }
    void tapRow(const std::string& title) {
        auto cell = revealRow(title);
        ASSERT_NE(cell, nullptr) << "a row titled " << title;
        driver_->tap(cell->lblTitle);
        driver_->advance(1);
    }
    std::vector<sys::SystemEvent> events(const char* kind) { return sys::EventRecorder::shared().eventsOfKind(kind); }

    std::unique_ptr<ui::TestDriver> driver_;
    std::shared_ptr<ui::NavigationController> navigation_;
    struct Replaced {
        std::string storyboard, identifier;
        ui::ScreenFactory::Maker maker;
    };
    std::vector<Replaced> replaced_;
};

}  // namespace velta::settingstest
