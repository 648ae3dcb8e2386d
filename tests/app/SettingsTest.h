#pragma once
// The settings screens' world: the app shell's fresh container and a home
// screen stand-in at the root of the main navigation stack (AppDelegate's
// tabBarController). The kit's bottom sheet is the real one, made by the
// screen factory.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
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

class SettingsTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        sys::ShareSheet::shared().reset();
    }
    void TearDown() override {
        driver_.reset();
        sys::ShareSheet::shared().reset();
        for (auto it = replaced_.rbegin(); it != replaced_.rend(); ++it)
            ui::ScreenFactory::registerScreen(it->storyboard, it->identifier, it->maker);
        replaced_.clear();
        ShellTest::TearDown();
    }

    // Registers a plain stand-in under the names until the test ends.
    void registerStandIn(const std::string& storyboard, const std::string& identifier) {
        replaced_.push_back({storyboard, identifier, ui::ScreenFactory::makerFor(storyboard, identifier)});
        ui::ScreenFactory::registerScreen(storyboard, identifier, [] { return std::make_shared<NamedStandIn>(); });
    }
    // Takes the names out until the test ends.
    void unregister(const std::string& storyboard, const std::string& identifier) {
        replaced_.push_back({storyboard, identifier, ui::ScreenFactory::makerFor(storyboard, identifier)});
        ui::ScreenFactory::registerScreen(storyboard, identifier, nullptr);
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
