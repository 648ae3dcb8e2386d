/*
 * Exercises small app services, some through AppDelegate and some through their static helpers,
 * from the stored account and JSON text to haptics, colours, album saving and caption badges.
 * Inputs mostly come from the defaults, which the services consult at the time of the call. Haptic
 * and analytics output is read back from the shared EventRecorder, where events add up until
 * cleared. The album test also has to let background work finish and run the main loop before it
 * can see an answer.
 */
#include <algorithm>

#include "app/AlbumSaver.h"
#include "app/CaptionBadge.h"
#include "app/ColorPalette.h"
#include "app/HapticHelper.h"
#include "app/UIColor_Ext.h"
#include "model/User.h"
#include "platform/graphics/Context.h"
#include "tests/app/ShellTest.h"

namespace velta::shelltest {
namespace {

using AppServicesTest = ShellTest;

// Asks the recorder afresh at each call and filters by kind, so events of other kinds do not
// disturb the counts.
std::vector<sys::SystemEvent> haptics() { return sys::EventRecorder::shared().eventsOfKind("haptic"); }

TEST_F(AppServicesTest, AccountIsStoredUntilSignedOut) {
    auto app = AppDelegate::shared();
    EXPECT_EQ(app->appUser(), nullptr);
    auto user = std::make_shared<User>();
    user->userId = "42";
    user->name = "Asha";
    app->setAppUser(user);
    ASSERT_NE(app->appUser(), nullptr);
    EXPECT_EQ(app->appUser()->name, "Asha");
    // Setting a null user is the sign-out. The stored key is checked as well, because a null from
    // appUser alone would not show that the saved account is gone.
    app->setAppUser(nullptr);
    EXPECT_EQ(app->appUser(), nullptr);
    EXPECT_FALSE(defaults().hasStoredValueForKey("nsudAppUser"));
}

// Absent text gives an empty array, but empty or malformed text gives no value at all. Callers
// have to keep the two apart.
TEST_F(AppServicesTest, JsonTextConversions) {
    auto app = AppDelegate::shared();
    struct Case {
        std::optional<std::string> text;
        std::optional<foundation::Json> expected;
    };
    const Case cases[] = {
        {std::nullopt, foundation::Json::array()},
        {std::string(R"({"a": [1, "b"]})"), foundation::Json{{"a", {1, "b"}}}},
        {std::string("[]"), foundation::Json::array()},
        {std::string("not json"), std::nullopt},
        {std::string(""), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(app->getJsonObjectfromString(c.text), c.expected) << c.text.value_or("nil");

    foundation::Json object{{"name", "Velta"}, {"count", 3}};
    auto text = app->getJsonStringfromObject(object);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find('\n'), std::string::npos);  // pretty-printed
    // Layout is free to change as long as the text parses back to an equal object.
    EXPECT_EQ(app->getJsonObjectfromString(text), object);
}

// The setting is consulted at each tick. The final count of one also confirms that the first,
// switched-off call recorded nothing.
TEST_F(AppServicesTest, HapticTickFollowsTheVibrateSetting) {
    auto app = AppDelegate::shared();
    defaults().setBool("VibrateEffect", false);
    app->haptikFeedback();
    EXPECT_TRUE(haptics().empty());
    defaults().setBool("VibrateEffect", true);
    app->haptikFeedback();
    ASSERT_EQ(haptics().size(), 1u);
    EXPECT_EQ(haptics()[0].detail["type"], "selection");
}

// The numbers select a kind of feedback: 0 is a selection tick, 2 and 3 are medium and heavy
// impacts, 6 is an error notification. Numbers outside the known ones, here 7 and -1, are silently
// ignored.
TEST_F(AppServicesTest, FeedbackByType) {
    struct Case {
        int32_t type;
        foundation::Json expected;  // null: nothing played
    };
    const Case cases[] = {
        {0, {{"type", "selection"}}},
        {2, {{"type", "impact"}, {"style", static_cast<int>(sys::ImpactStyle::Medium)}}},
        {3, {{"type", "impact"}, {"style", static_cast<int>(sys::ImpactStyle::Heavy)}}},
        {6, {{"type", "notification"}, {"feedback", static_cast<int>(sys::NotificationFeedback::Error)}}},
        {7, nullptr},
        {-1, nullptr},
    };
    for (const auto& c : cases) {
        // Without clearing, the second case would find two events and fail the count of one.
        sys::EventRecorder::shared().clear();
        HapticHelper::generateFeedback(c.type);
        if (c.expected.is_null()) {
            EXPECT_TRUE(haptics().empty()) << c.type;
        } else {
            ASSERT_EQ(haptics().size(), 1u) << c.type;
            EXPECT_EQ(haptics()[0].detail, c.expected) << c.type;
        }
    }
    // Systems before 10 have no feedback generators.
    auto facts = foundation::Device::current();
    // Type 0 did play in the table above, so silence now can only come from the system version.
    facts.systemVersion = "9.3";
    foundation::Device::set(facts);
    sys::EventRecorder::shared().clear();
    HapticHelper::generateFeedback(0);
    EXPECT_TRUE(haptics().empty());
}

TEST_F(AppServicesTest, AnalyticsEventsCarryOnlyTheirName) {
    AppDelegate::shared()->logEvent("Video Editor");
    auto events = sys::EventRecorder::shared().eventsOfKind("analytics");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].detail["name"], "Video Editor");
    EXPECT_TRUE(events[0].detail["parameters"].empty());
}

TEST_F(AppServicesTest, AppearanceReachesSlidersTabTitlesAndTheProgressIndicator) {
    // Starts from the opposite style, so that Dark below must have been set by the call. It is set
    // through ProgressHUD and read through Overlay, which share the default.
    ui::ProgressHUD::setDefaultStyle(ui::OverlayStyle::Light);
    // Created before the appearance is applied, to show that the title font reaches existing items
    // too. The slider below covers controls created afterwards.
    ui::TabBarItem madeBefore;
    AppDelegate::shared()->setApperence();
    ui::Slider slider;
    EXPECT_EQ(slider.minimumTrackTintColor, graphics::Color::whiteColor());
    EXPECT_EQ(slider.maximumTrackTintColor, graphics::Color::black());
    EXPECT_EQ(ui::Overlay::defaultStyle(), ui::OverlayStyle::Dark);
    auto attributes = madeBefore.titleTextAttributesForState(ui::StateNormal);
    ASSERT_TRUE(attributes);
    EXPECT_EQ(attributes->font.name(), "CircularStd-Bold");
    EXPECT_EQ(attributes->font.pointSize(), 10);
    // Only the normal state gets attributes of its own.
    EXPECT_FALSE(madeBefore.titleTextAttributesForState(ui::StateSelected));
}

TEST_F(AppServicesTest, ExportSettingsAreReadOnEveryCall) {
    auto app = AppDelegate::shared();
    defaults().setInteger("ImageQuality", 3);
    defaults().setInteger("OutputVideoResolution", 1080);
    defaults().setInteger("VideoTransitionType", 11);
    EXPECT_EQ(app->imageQuality(), 3);
    EXPECT_EQ(app->outputVideoResolution(), 1080);
    EXPECT_EQ(app->videoTransitionType(), 11);
    // A value cached by the first read would still give 3 here.
    defaults().setInteger("ImageQuality", 1);
    EXPECT_EQ(app->imageQuality(), 1);
}

TEST_F(AppServicesTest, PaletteIsFixedAndEachCallIsANewList) {
    auto colors = ColorPalette::getAllColor();
    ASSERT_EQ(colors.size(), 254u);
    // Turns each channel from 0–1 back to 0–255 before comparing, rounding so that float error
    // does no harm: 0x21 is 33, stored as about 0.1294, and 0.1294 * 255 rounds to 33 again. Alpha
    // must be exactly 1.
    auto is = [](const graphics::Color& c, uint32_t hex) {
        return std::lround(c.r * 255) == ((hex >> 16) & 0xFF) && std::lround(c.g * 255) == ((hex >> 8) & 0xFF) &&
               std::lround(c.b * 255) == (hex & 0xFF) && c.a == 1;
    };
    // Spot checks at both ends and at places between, so a colour inserted or lost shifts at least
    // one of them.
    EXPECT_TRUE(is(colors[0], 0xFFFFFF));
    EXPECT_TRUE(is(colors[1], 0x212121));
    EXPECT_TRUE(is(colors[29], 0x3E2723));
    EXPECT_TRUE(is(colors[30], 0xF5F5F5));
    EXPECT_TRUE(is(colors[47], 0xFFEBEE));
    EXPECT_TRUE(is(colors[244], 0xFF3D00));
    EXPECT_TRUE(is(colors[253], 0x4E342E));
    // Overwrites the local list only. The next call must still begin with white, which a shared
    // list would not.
    colors[0] = graphics::Color::black();
    EXPECT_TRUE(is(AppDelegate::shared()->getAllColor()[0], 0xFFFFFF));
}

// Brightness is a weighted sum of the channels. Green counts 0.587 and blue 0.114, and red plus
// green make 0.886, which leaves 0.299 for red. The limit is 0.5 and belongs to the light side, as
// the two greys show.
TEST_F(AppServicesTest, LightColours) {
    struct Case {
        graphics::Color color;
        bool light;
    };
    const Case cases[] = {
        {graphics::Color::rgba(1, 1, 0), true},   // 0.886
        {graphics::Color::rgba(0, 0, 1), false},  // 0.114
        {graphics::Color::white(0.5), true},
        {graphics::Color::white(0.49), false},
        {graphics::Color::rgba(0, 1, 0), true},  // 0.587
    };
    for (const auto& c : cases) EXPECT_EQ(colorIsLight(c.color), c.light) << c.color.r << c.color.g << c.color.b;
}

TEST_F(AppServicesTest, AlbumAnswersComeOnTheMainQueue) {
    // Each answer notes whether it ran on the main thread.
    struct Answer {
        bool arrived = false, onMain = false;
        std::string id;
    };
    auto ask = [&](const std::string& title) {
        // Shared between the callback and the test, because the callback may run after ask has
        // returned.
        auto answer = std::make_shared<Answer>();
        AlbumSaver::createAlbumIfNotAvailable(title, [this, answer](const std::string& id) {
            answer->arrived = true;
            answer->onMain = loop().isMainThread();
            answer->id = id;
        });
        return answer;
    };
    // Background work is finished first, then the loop is run, since an answer queued for the main
    // thread arrives only while the loop turns. The result tells whether the condition was met
    // within the limit.
    auto waitFor = [&](const std::function<bool()>& done) {
        foundation::waitForBackgroundIdle();
        return loop().runUntil(done, 10);
    };

    auto made = ask("Velta");  // a new album
    ASSERT_TRUE(waitFor([&] { return made->arrived; }));
    EXPECT_TRUE(made->onMain);
    EXPECT_FALSE(made->id.empty());
    auto found = ask("Velta");  // the same album, found at once
    // No loop has run since the request, so a known album must be answered within the call itself.
    EXPECT_TRUE(found->arrived);
    EXPECT_TRUE(found->onMain);
    EXPECT_EQ(found->id, made->id);

    // A whole save ends on the main queue with the new item.
    bool saved = false, savedOnMain = false;
    std::string itemId;
    AlbumSaver::saveMedia(graphics::Image::filled(8, 8, graphics::Color::rgba(1, 0, 0)), "Velta",
                          [&](std::optional<fs::path> file, const std::string& id, photos::AssetPtr asset) {
                              saved = true;
                              savedOnMain = loop().isMainThread();
                              itemId = id;
                              // A successful save hands over both the file and the library item.
                              EXPECT_TRUE(file && asset);
                          });
    ASSERT_TRUE(waitFor([&] { return saved; }));
    EXPECT_TRUE(savedOnMain);
    EXPECT_FALSE(itemId.empty());
}

TEST_F(AppServicesTest, CaptionBadge) {
    graphics::Font font("CircularStd-Bold", 14);
    // An empty text gives the empty picture, which draws nothing.
    auto empty = CaptionBadge::roundedCornerImageForText("", font);
    // The result is an empty picture and not a null pointer, so callers can draw it without a
    // check.
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->size(), (foundation::Size{0, 0}));
    auto canvas = graphics::Context::create({4, 4}, 1);
    ASSERT_TRUE(canvas);
    // Stretching a 0 by 0 picture over the canvas must leave its pixels clear.
    canvas->drawImage(*empty, {0, 0, 4, 4});
    EXPECT_EQ(canvas->makeImage()->colorAt(2, 2).a, 0);
    auto one = CaptionBadge::badgeSize("W", font);
    auto two = CaptionBadge::badgeSize("WW", font);
    // The width follows the text while the height depends on the font, so badges of different
    // texts line up.
    EXPECT_GT(two.width, one.width);
    EXPECT_EQ(one.height, two.height);
    auto badge = AppDelegate::shared()->roundedCornerImageForText("W", font);
    ASSERT_NE(badge, nullptr);
    double scale = foundation::Device::current().scale;
    // Widths round up to whole pixels. The tiny subtraction absorbs float error: a product of
    // 60.0000000003 still gives 60, not 61.
    EXPECT_EQ(badge->pixelWidth(), static_cast<int>(std::ceil(one.width * scale - 1e-9)));
    // The rounded corner is clear; the inset beside the text is black at 0.2.
    EXPECT_EQ(graphics::Color::fromPremultipliedPixel(badge->row(0)[0]).a, 0);
    // Takes the middle row, away from the rounded corners, two points in from the left; at a scale
    // of 3 that is column 6. Pixels are stored premultiplied, so they are converted before the
    // comparison.
    auto inset = graphics::Color::fromPremultipliedPixel(badge->row(badge->pixelHeight() / 2)[static_cast<int>(2 * scale)]);
    EXPECT_NEAR(inset.a, 0.2, 0.01);
    EXPECT_NEAR(inset.r, 0, 0.01);
}

TEST_F(AppServicesTest, ColourPictureIsOnePoint) {
    auto picture = AppDelegate::shared()->imageWithColor(graphics::Color::rgba(1, 0, 0));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->pixelWidth(), 1);
    // The tolerance covers 8-bit storage, where one step is about 0.004.
    EXPECT_NEAR(graphics::Color::fromPremultipliedPixel(picture->row(0)[0]).r, 1, 0.01);
}

}  // namespace
}  // namespace velta::shelltest
