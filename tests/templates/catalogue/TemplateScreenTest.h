#pragma once
// The world of the template screens' tests: TemplateTest's container and
// local server, a ui test driver with a navigation stack standing in for
// the app's main one (AppDelegate::tabBarController), an editor stand-in
// that remembers what a screen handed it, and answers held back until a
// test lets them go.

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "app/AppDelegate.h"
#include "kit/DraftReopening.h"
#include "platform/graphics/PictureCatalogue.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Toast.h"
#include "store/StoreCollectionViewCell.h"
#include "templates/catalogue/TemplateCatalogue.h"
#include "tests/templates/catalogue/TemplateTest.h"

namespace velta::templatetest {

// Stands in for the editor: remembers what the screen handed it.
class EditorStandIn : public ui::ViewController, public DraftReopening {
public:
    void setDraft(const std::shared_ptr<Draft>&) override {}
    void setTemplete(const std::shared_ptr<Template>& t) override { templete = t; }
    void setCategory(const std::shared_ptr<TemplateCategory>& c) override { category = c; }
    void setArrayImages(std::vector<photos::AssetPtr> images) override { arrayImages = std::move(images); }
    std::shared_ptr<Template> templete;
    std::shared_ptr<TemplateCategory> category;
    std::optional<std::vector<photos::AssetPtr>> arrayImages;
};

class TemplateScreenTest : public TemplateTest {
protected:
    void SetUp() override {
        TemplateTest::SetUp();
        static const bool pictures = [] {
            graphics::PictureCatalogue::shared().addFolder(fs::path(VELTA_BINARY_DIR) / "resources" / "Pictures");
            return true;
        }();
        (void)pictures;
        AppDelegate::shared()->arrTemplate.reset();
        savedEditor_ = ui::ScreenFactory::makerFor("Template", "TemplateEditorViewController");
        ui::ScreenFactory::registerScreen("Template", "TemplateEditorViewController", [this] {
            editor_ = std::make_shared<EditorStandIn>();
            return std::static_pointer_cast<ui::ViewController>(editor_);
        });
        driver_ = std::make_unique<ui::TestDriver>();
    }
    void TearDown() override {
        *gate_ = true;
        if (auto shown = presented()) shown->dismiss(false);
        driver_->settle();
        driver_.reset();
        AppDelegate::shared()->tabBarController.reset();
        navigation_.reset();
        editor_.reset();
        ui::ScreenFactory::registerScreen("Template", "TemplateEditorViewController", savedEditor_);
        ui::Toast::dismiss();
        ui::ProgressHUD::dismiss();
        TemplateTest::TearDown();
    }

    // Shows `screen` as the root of a navigation stack that is also the
    // app's main one (the screen stands where the home screen stands).
    template <typename Screen>
    std::shared_ptr<Screen> show(std::shared_ptr<Screen> screen) {
        EXPECT_TRUE(screen);
        navigation_ = std::make_shared<ui::NavigationController>(screen);
        AppDelegate::shared()->tabBarController = screen;
        driver_->show(navigation_);
        driver_->settle();
        return screen;
    }
    // What is presented over the stack, by whichever of its screens.
    std::shared_ptr<ui::ViewController> presented() const {
        if (!navigation_) return nullptr;
        if (auto shown = navigation_->presentedViewController()) return shown;
        for (const auto& screen : navigation_->viewControllers())
            if (auto shown = screen->presentedViewController()) return shown;
        return nullptr;
    }
    template <typename Screen>
    std::shared_ptr<Screen> make(const std::string& identifier) {
        return std::dynamic_pointer_cast<Screen>(ui::ScreenFactory::instantiate("Template", identifier));
    }
    void waitUntil(const std::function<bool()>& done, double seconds = 20) {
        EXPECT_TRUE(loop().runUntil(done, seconds));
        driver_->settle();
    }
    // Lets virtual time pass in small steps (timers fire) until `done`.
    bool advanceUntil(const std::function<bool()>& done, int steps = 100) {
        for (int i = 0; i < steps && !done(); ++i) {
            driver_->advance(0.1);
            loop().runUntil(done, 0.05);
        }
        return done();
    }
    std::shared_ptr<StoreCollectionViewCell> preview(const std::string& name) {
        driver_->settle();
        return std::dynamic_pointer_cast<StoreCollectionViewCell>(
            driver_->findByAccessibilityValue("Template " + name));
    }
    void tapPreview(const std::string& name) {
        auto cell = preview(name);
        ASSERT_TRUE(cell) << name;
        driver_->tap(cell);
        driver_->settle();
    }

    // Serves the endpoint, holding each answer back until open().
    void servedGated(const std::string& endpoint, std::string body, int status = 200) {
        auto gate = gate_;
        server_.onPost("/post/velta/api/" + endpoint, [gate, body, status](const testsupport::TestHttpServer::Request&) {
            for (int i = 0; i < 2000 && !*gate; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return testsupport::TestHttpServer::Answer{status, "application/json", body};
        });
    }
    void open() { *gate_ = true; }

    // A list of `count` templates named <prefix><n> of one category.
    static Json templates(const std::string& prefix, const std::string& category, int count, int categoryId = 3) {
        Json list = Json::array();
        for (int i = 0; i < count; ++i) {
            Json t = templateJson(prefix + std::to_string(i), category);
            t["id"] = 1000 + i;
            t["categoryId"] = categoryId;
            list.push_back(std::move(t));
        }
        return list;
    }
    // A catalogue-screen answer ("getTemplateCategory") of the categories given ({name, id, templates}).
    Json categoryAnswer(const std::vector<std::tuple<std::string, int, Json>>& categories) const {
        Json result = Json::array();
        for (const auto& [name, id, list] : categories)
            result.push_back(Json{{"id", std::to_string(id)}, {"name", name}, {"value", 1}, {"Template", list}});
        return Json{{"Url", filesBase()}, {"FontUrl", filesBase()}, {"Result", result}};
    }

    std::unique_ptr<ui::TestDriver> driver_;
    std::shared_ptr<ui::NavigationController> navigation_;
    std::shared_ptr<EditorStandIn> editor_;
    ui::ScreenFactory::Maker savedEditor_;
    std::shared_ptr<std::atomic<bool>> gate_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace velta::templatetest
