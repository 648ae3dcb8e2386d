// The smaller pieces around the settings screens: the web page screen, the
// app-icon sheet, the row cell's switch binding, the choice texts and the
// two decorative views.

#include <cmath>

#include "app/CustomBackgroundImageView.h"
#include "app/MaskLabel.h"
#include "app/SelectAppIconViewController.h"
#include "app/SettingChoices.h"
#include "app/SettingsActions.h"
#include "app/SettingsViewController.h"
#include "app/WebViewController.h"
#include "platform/graphics/Context.h"
#include "platform/system/Application.h"
#include "platform/system/UrlLauncher.h"
#include "platform/ui/Toast.h"
#include "platform/ui/ViewRenderer.h"
#include "tests/app/SettingsTest.h"

namespace velta::settingstest {
namespace {

// ---- Choice texts

TEST(SettingChoicesTest, TextsOfStoredValues) {
    struct Case {
        const SettingChoiceList& list;
        int64_t value;
        const char* text;
    };
    // Values are stored numbers, not positions. Image quality starts at 1, so 0 has no text there,
    // while for the video transition 0 is a real choice. Numbers past the end, 4 and 12, give an
    // empty text instead of a neighbour's.
    const Case cases[] = {
        {SettingChoices::imageQuality(), 1, "Low"},     {SettingChoices::imageQuality(), 3, "High"},
        {SettingChoices::imageQuality(), 0, ""},        {SettingChoices::imageQuality(), 4, ""},
        {SettingChoices::videoTransition(), 0, "None"}, {SettingChoices::videoTransition(), 7, "Bottom"},
        {SettingChoices::videoTransition(), 11, "Slide Bottom"}, {SettingChoices::videoTransition(), 12, ""},
        {SettingChoices::videoQuality(), 1080, "1080p"},
    };
    for (const auto& c : cases) EXPECT_EQ(SettingChoices::textFor(c.list, c.value), c.text) << c.list.key << " " << c.value;
    EXPECT_EQ(SettingChoices::resolutionText(720), "720p");
    EXPECT_EQ(SettingChoices::resolutionText(1080), "1080p");
}

// ---- The row cell

TEST(SettingTableViewCellTest, TheSwitchCarriesOnlyTheLastBoundActionAndNoneAfterReuse) {
    SettingTableViewCell cell({0, 0, 390, 58});
    std::vector<std::string> heard;
    cell.bindSwitch([&](ui::Button&) { heard.push_back("first row"); });
    // Bound again with no reset in between. The second action has to replace the first; if both
    // stayed, one tap would act on two rows.
    cell.bindSwitch([&](ui::Button&) { heard.push_back("second row"); });
    cell.sw->sendActions(ui::TouchUpInside);
    EXPECT_EQ(heard, std::vector<std::string>{"second row"});
    cell.prepareForReuse();
    EXPECT_FALSE(cell.hasSwitchAction());
    // Sent once more after the reset: the unchanged count shows that the action itself is gone,
    // not just the answer of hasSwitchAction().
    cell.sw->sendActions(ui::TouchUpInside);
    EXPECT_EQ(heard.size(), 1u);
}

// The switch reads its state from the stored settings.
class SettingsRowCellTest : public SettingsTest {};

TEST_F(SettingsRowCellTest, AReusedCellShowsTheSwitchOnlyForASwitchRow) {
    SettingTableViewCell cell({0, 0, 390, 58});
    SettingsActions::showSwitch(cell, {"settingAutosave", "AutoSave", SettingsRowAccessory::Switch, "AutoSave"});
    EXPECT_FALSE(cell.sw->isHidden());
    EXPECT_EQ(cell.sw->accessibilityLabel(), "AutoSave");
    EXPECT_TRUE(cell.hasSwitchAction());
    // The same cell gets a value row without prepareForReuse(), so showSwitch() itself has to hide
    // the switch and take away the label and action left by the row before.
    SettingsActions::showSwitch(cell, {"settingImageQuality", "Image Quality", SettingsRowAccessory::Value, ""});
    EXPECT_TRUE(cell.sw->isHidden());
    EXPECT_EQ(cell.sw->accessibilityLabel(), "");
    EXPECT_FALSE(cell.hasSwitchAction()) << "the value row keeps no toggle of the switch row before it";
}

TEST(SettingsActionsTest, RowsOutsideTheTableAreNone) {
    // Section 0 is empty on purpose, so a lookup in an existing section without rows is covered as
    // well.
    const SettingsSections sections = {{}, {{"a", "A", SettingsRowAccessory::None, ""}, {"b", "B", SettingsRowAccessory::None, ""}}};
    struct Case {
        int section, row;
        const char* title;  // nullptr: no row
    };
    // The misses cover both ends of both numbers: row 2 is one past the last, section 2 likewise,
    // and -1 stands for a negative index. Each gives a null row.
    const Case cases[] = {{1, 0, "A"}, {1, 1, "B"}, {1, 2, nullptr}, {1, -1, nullptr},
                          {0, 0, nullptr}, {2, 0, nullptr}, {-1, 0, nullptr}};
    for (const auto& c : cases) {
        // forRow() takes the row first, whereas the table lists the section first.
        const auto* row = SettingsActions::rowAt(sections, ui::IndexPath::forRow(c.row, c.section));
        if (c.title) {
            ASSERT_NE(row, nullptr) << c.section << "/" << c.row;
            EXPECT_EQ(row->title, c.title);
        } else {
            EXPECT_EQ(row, nullptr) << c.section << "/" << c.row;
        }
    }
    EXPECT_EQ(SettingsActions::rowCount(sections, 1), 2);
    // A section that doesn't exist counts as empty, so callers can ask without checking the range.
    EXPECT_EQ(SettingsActions::rowCount(sections, 2), 0);
    EXPECT_EQ(SettingsActions::rowCount(sections, -1), 0);
}

TEST(SettingTableViewCellTest, CardCornersBySectionPlace) {
    using ui::CornerBottomLeft, ui::CornerBottomRight, ui::CornerTopLeft, ui::CornerTopRight;
    // The arguments are the row's place and the number of rows. A single row is first and last at
    // once and gets all four corners; of three, the first is rounded at the top, the middle not at
    // all and the last at the bottom.
    EXPECT_EQ(SettingTableViewCell::cardCorners(0, 1), unsigned(ui::AllCorners));
    EXPECT_EQ(SettingTableViewCell::cardCorners(0, 3), unsigned(CornerTopLeft | CornerTopRight));
    EXPECT_EQ(SettingTableViewCell::cardCorners(1, 3), 0u);
    EXPECT_EQ(SettingTableViewCell::cardCorners(2, 3), unsigned(CornerBottomLeft | CornerBottomRight));
}

// ---- The web page screen

class WebPageTest : public SettingsTest {
protected:
    // The web page screen for the privacy policy, pushed on a stack over
    // home_ and shown.
    std::shared_ptr<WebViewController> pushPage(const std::string& title = "") {
        auto page =
            std::dynamic_pointer_cast<WebViewController>(ui::ScreenFactory::instantiate("Settings", "WebViewController"));
        // The caller decides what a null page means; the tests stop on it with ASSERT.
        if (!page) return nullptr;
        // Address and title are set before the push because the page loads when it shows.
        page->setUrl("https://policy.example/privacy");
        if (!title.empty()) page->setStrTitle(title);
        // A stack of its own with home_ at the bottom gives the Back button a screen to return to.
        navigation_ = std::make_shared<ui::NavigationController>(home_);
        driver_ = std::make_unique<ui::TestDriver>();
        driver_->show(navigation_);
        navigation_->pushViewController(page, false);
        driver_->advance(1);
        return page;
    }

    // Kept by the fixture so that top() can be compared with this very instance after Back.
    std::shared_ptr<HomeStandIn> home_ = std::make_shared<HomeStandIn>();
};

TEST_F(WebPageTest, LoadsEachTimeItShowsAndBackLeavesTheScreen) {
    // Pretends that a browser opened, so the page counts as loaded and nothing is launched for
    // real.
    sys::UrlLauncher::setLauncher([](const std::vector<std::string>&) { return true; });
    auto page = pushPage("Privacy Policy");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->btnBack->title(), "Back");
    EXPECT_EQ(page->lblTitle->font().name(), "CircularStd-Black");
    EXPECT_DOUBLE_EQ(page->lblTitle->font().pointSize(), 32);
    EXPECT_EQ(page->web->url(), "https://policy.example/privacy");
    // Covering the page and uncovering it makes it show a second time. Each showing sends a
    // request, hence the two counted below.
    navigation_->pushViewController(std::make_shared<NamedStandIn>(), false);
    navigation_->popViewController(false);
    driver_->advance(1);
    sys::UrlLauncher::setLauncher(nullptr);
    EXPECT_EQ(page->web->requests().size(), 2u) << "shown again: loaded again";
    driver_->tap(page->btnBack);
    driver_->advance(1);
    EXPECT_EQ(top(), home_.get());
}

TEST_F(WebPageTest, APageThatCannotLoadSaysSoWithItsAddressAndBackStillWorks) {
    bool opens = false;
    // The answer is read from a local variable by reference, so the test can switch from "no
    // browser" to "browser at hand" later without installing another launcher.
    sys::UrlLauncher::setLauncher([&opens](const std::vector<std::string>&) { return opens; });  // no browser
    auto page = pushPage();
    ASSERT_NE(page, nullptr);
    // requests() lists what was attempted and url() what is actually showing, so after a failure
    // the first has the address and the second is empty.
    EXPECT_EQ(page->web->url(), "") << "no page shows";
    EXPECT_EQ(page->web->requests(), std::vector<std::string>{"https://policy.example/privacy"});
    EXPECT_FALSE(page->lblFailure->isHidden());
    EXPECT_EQ(page->lblFailure->text(), "This page could not be loaded.\n\nhttps://policy.example/privacy");
    EXPECT_NE(driver_->findByTitle(page->lblFailure->text()), nullptr) << "the message is on screen";

    // Shown again with a browser at hand: the page opens and the message goes.
    opens = true;
    // Showing the page again is what retries the load; the success has to clear the message left
    // by the first attempt.
    navigation_->pushViewController(std::make_shared<NamedStandIn>(), false);
    navigation_->popViewController(false);
    driver_->advance(1);
    // The launcher refers to the local variable above and must not remain installed after this
    // function returns.
    sys::UrlLauncher::setLauncher(nullptr);
    EXPECT_EQ(page->web->url(), "https://policy.example/privacy");
    EXPECT_TRUE(page->lblFailure->isHidden());
    driver_->tap(page->btnBack);
    driver_->advance(1);
    EXPECT_EQ(top(), home_.get());
}

// ---- The app-icon sheet

class AppIconSheetTest : public SettingsTest {
protected:
    // Goes through the settings screen and its row, so the row's own decision is part of the test.
    // If nothing or something else was presented the result is null, which one test expects and
    // the others treat as a failure.
    std::shared_ptr<SelectAppIconViewController> openSheet() {
        auto settings = open<SettingsViewController>("Settings", "SettingsViewController");
        if (!settings) return nullptr;
        tapRow("App Icon");
        return std::dynamic_pointer_cast<SelectAppIconViewController>(
            navigation_->presentedViewController());
    }
};

TEST_F(AppIconSheetTest, SlidesInFromTheHomeScreenAndAChosenIconIsStoredAndCloses) {
    auto sheet = openSheet();
    ASSERT_NE(sheet, nullptr) << "the App Icon row opens the sheet";
    // This style leaves the settings screen visible underneath, which is what the half-transparent
    // background checked below dims.
    EXPECT_EQ(sheet->modalPresentationStyle(), ui::ModalPresentationStyle::OverCurrentContext);
    EXPECT_DOUBLE_EQ(sheet->constrain->constant(), SelectAppIconViewController::kShownOffset);
    auto dim = sheet->view()->backgroundColor();
    ASSERT_TRUE(dim.has_value());
    EXPECT_NEAR(dim->a, 0.54, 1e-9);

    driver_->tap(sheet->btnAppIcon2);
    driver_->advance(1);
    // A successful choice has three effects: the name is stored, the system uses the icon, and the
    // sheet closes.
    EXPECT_EQ(defaults().stringForKey("AppIconImageName"), std::optional<std::string>("AppIcon2"));
    EXPECT_EQ(sys::Application::shared().alternateIconName(), "AppIcon2");
    EXPECT_EQ(navigation_->presentedViewController(), nullptr) << "closed";

    // The icon already in use succeeds and closes too.
    sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    // Choosing the same icon again changes nothing to see, yet it must count as a success;
    // otherwise the sheet would stay open.
    driver_->tap(sheet->btnAppIcon2);
    driver_->advance(1);
    EXPECT_EQ(navigation_->presentedViewController(), nullptr);
}

TEST_F(AppIconSheetTest, ARefusedIconChangesNothingAndTheSheetStays) {
    // Only the first icon is on the list, so the system refuses the third one tapped below.
    foundation::Settings::setForTesting({{"alternateIconNames", {"AppIcon1"}}});
    defaults().setString("AppIconImageName", "AppIcon1");
    auto sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    driver_->tap(sheet->btnAppIcon3);
    driver_->advance(1);
    // The name is stored only once the system has accepted the icon, so after a refusal the old
    // one remains.
    EXPECT_EQ(defaults().stringForKey("AppIconImageName"), std::optional<std::string>("AppIcon1"));
    EXPECT_EQ(navigation_->presentedViewController(), sheet);
    driver_->tap(sheet->btnCancel);
    driver_->advance(1);
    EXPECT_EQ(navigation_->presentedViewController(), nullptr);
    // The test still holds the sheet, so its constraint can be read after it has closed: it is
    // back at the hidden offset.
    EXPECT_DOUBLE_EQ(sheet->constrain->constant(), SelectAppIconViewController::kHiddenOffset);
}

TEST_F(AppIconSheetTest, AnOldSystemGetsAToastInstead) {
    // Copies the device facts and changes the version alone. This has to happen before the row is
    // tapped, since that is when the version decides between sheet and toast.
    auto facts = foundation::Device::current();
    facts.systemVersion = "10.2";
    foundation::Device::set(facts);
    auto sheet = openSheet();
    EXPECT_EQ(sheet, nullptr);
    EXPECT_TRUE(ui::Toast::isVisible());
    EXPECT_EQ(ui::Toast::text(), "Change Icon functionality not available in this iOS Version, Please update iOS.");
}

// ---- Decorative views

graphics::Color pixel(const graphics::Image& image, int x, int y) { return image.colorAt(x, y); }

TEST(MaskLabelTest, SetUpKeepsTheBackgroundAsTheBlockColour) {
    MaskLabel fresh({0, 0, 100, 40});
    EXPECT_FALSE(fresh.originalBackgroundColor().has_value());
    EXPECT_EQ(fresh.borderColor(), graphics::Color::clear());
    EXPECT_EQ(fresh.textInsets, foundation::EdgeInsets{});

    MaskLabel laidOut({0, 0, 100, 40});
    laidOut.setBackgroundColor(graphics::Color::rgba(0, 0, 1, 1));
    laidOut.setCornerRadius(6);
    // Moves the background colour into originalBackgroundColor() and leaves the view's own
    // background clear. The label above, which never gets this call, has no original colour.
    laidOut.awakeFromNib();
    ASSERT_TRUE(laidOut.originalBackgroundColor().has_value());
    EXPECT_EQ(*laidOut.originalBackgroundColor(), graphics::Color::rgba(0, 0, 1, 1));
    EXPECT_EQ(laidOut.backgroundColor(), std::optional<graphics::Color>(graphics::Color::clear()));
    EXPECT_DOUBLE_EQ(laidOut.cornerRadius(), 6);
}

// Photo, block and text each use one pure colour channel, so a pixel's colour tells which of the
// three it came from.
TEST(MaskLabelTest, ThePhotoBehindShowsThroughTheLettersOnly) {
    ui::View photo({0, 0, 200, 80});
    photo.setBackgroundColor(graphics::Color::rgba(1, 0, 0, 1));  // the "photo": solid red
    auto label = std::make_shared<MaskLabel>(foundation::Rect{0, 0, 200, 80});
    label->setBackgroundColor(graphics::Color::rgba(0, 0, 1, 1));
    // Called after the background is set, because it takes over the colour present at that moment
    // as the block's.
    label->awakeFromNib();
    label->setText("I");
    label->setFont(graphics::Font("CircularStd-Black", 70));
    label->setTextColor(graphics::Color::rgba(0, 1, 0, 1));  // never shows
    label->setTextAlignment(graphics::TextAlignment::Center);
    photo.addSubview(label);
    auto picture = ui::snapshot(photo, 1);
    ASSERT_NE(picture, nullptr);
    int red = 0, blue = 0, green = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 200; ++x) {
            auto c = pixel(*picture, x, y);
            // The thresholds leave out the blended pixels along the letter's edge, so red and blue
            // needn't add up to the whole picture.
            if (c.r > 0.9 && c.b < 0.1) ++red;
            if (c.b > 0.9 && c.r < 0.1) ++blue;
            if (c.g > 0.5) ++green;
        }
    EXPECT_GT(red, 100) << "the letter opens onto the photo";
    // Half of the 16000 pixels, that is 8000; a single letter leaves far more than that covered.
    EXPECT_GT(blue, 200 * 80 / 2) << "the block covers the rest";
    EXPECT_EQ(green, 0) << "the text colour never shows";
    auto corner = pixel(*picture, 2, 2);
    EXPECT_GT(corner.b, 0.9);
    // Centred text puts the narrow letter over the middle of the 200 by 80 picture.
    auto middle = pixel(*picture, 100, 40);  // the stem of the I
    EXPECT_GT(middle.r, 0.9);
    EXPECT_LT(middle.b, 0.1);
}

TEST(CustomBackgroundImageViewTest, AngleReplacesScaleMultiplies) {
    CustomBackgroundImageView view({0, 0, 100, 50});
    // Compares the four rotation and scale terms and ignores the translation. The tolerance is
    // needed because the cosine of M_PI / 2 isn't exactly zero in floating point.
    auto near = [](const foundation::AffineTransform& t, double a, double b, double c, double d) {
        return std::abs(t.a - a) < 1e-9 && std::abs(t.b - b) < 1e-9 && std::abs(t.c - c) < 1e-9 &&
               std::abs(t.d - d) < 1e-9;
    };
    // A quarter turn has cosine 0 and sine 1, giving 0, 1, -1, 0. Scaling multiplies the transform
    // in place to 0, 2, -2, 0, whereas setting an angle builds it anew. A caller who wants both
    // therefore sets the angle first.
    view.setAngle(M_PI / 2);
    EXPECT_TRUE(near(view.transform(), 0, 1, -1, 0));
    view.setScale(2);
    EXPECT_TRUE(near(view.transform(), 0, 2, -2, 0)) << "doubled, still a quarter turn";
    view.setAngle(M_PI / 2);
    EXPECT_TRUE(near(view.transform(), 0, 1, -1, 0)) << "a new angle discards the scale";
    view.setBgColor(graphics::Color::rgba(0, 1, 0, 1));
    EXPECT_EQ(view.bgColor(), std::optional<graphics::Color>(graphics::Color::rgba(0, 1, 0, 1)));
}

}  // namespace
}  // namespace velta::settingstest
