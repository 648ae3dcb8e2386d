#include "platform/ui/Host.h"

#include <gtest/gtest.h>

#include "platform/foundation/Device.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/ViewController.h"
#include "tests/support/AppTest.h"

namespace {

class HostTest : public testsupport::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        loop().useVirtualClock(false);  // the host runs the real loop
    }
};

class Swatch : public ui::ViewController {
protected:
    void loadView() override {
        auto v = std::make_shared<ui::View>(foundation::Rect{{0, 0}, ui::Window::defaultScreenSize()});
        v->setBackgroundColor(graphics::Color::rgba(0, 0, 1));
        auto corner = std::make_shared<ui::View>(foundation::Rect{0, 0, 50, 50});
        corner->setBackgroundColor(graphics::Color::rgba(1, 0, 0));
        v->addSubview(corner);
        setView(v);
    }
};

}  // namespace

TEST_F(HostTest, HeadlessRunSettlesAndWritesTheScreenAtDeviceScale) {
    ui::HostOptions options;
    options.headless = true;
    options.settleSeconds = 0.05;
    options.screenshot = tempDir_ / "screen.png";
    ui::Host host(options);
    EXPECT_FALSE(host.open());
    auto root = std::make_shared<Swatch>();
    host.window()->setRootViewController(root);
    EXPECT_EQ(host.run(), 0);
    EXPECT_TRUE(root->isVisible());

    auto decoded = graphics::ImageCodec::decodeFile(options.screenshot);
    ASSERT_TRUE(decoded.image) << decoded.error;
    auto facts = foundation::Device::current();
    EXPECT_EQ(decoded.image->pixelWidth(), int(facts.screenSize.width * facts.scale));
    EXPECT_EQ(decoded.image->pixelHeight(), int(facts.screenSize.height * facts.scale));
    EXPECT_EQ(decoded.image->colorAt(10, 10), graphics::Color::rgba(1, 0, 0));
    EXPECT_EQ(decoded.image->colorAt(600, 1200), graphics::Color::rgba(0, 0, 1));
}

TEST_F(HostTest, AnUnwritableScreenshotFailsTheRun) {
    ui::HostOptions options;
    options.headless = true;
    options.settleSeconds = 0.01;
    options.screenshot = tempDir_ / "missing" / "folder" / "screen.png";
    ui::Host host(options);
    host.window()->setRootViewController(std::make_shared<Swatch>());
    EXPECT_EQ(host.run(), 1);
}
