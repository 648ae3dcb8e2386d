// The bottom sheet driven as a finger would: what it shows for the actions
// given, when the chosen block runs, closing without a choice, and that it
// shows (and its blocks run) over screens that already present another.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/BottomAlertViewController.h"
#include "tests/kit/KitScreenTest.h"

namespace velta {
namespace {

using kittest::PlainScreen;

// Each test asks for a sheet, moves the driver's clock by hand and looks at what is then on top.
// The blocks write into the fixture's members, so the order of closing and running a block can be
// checked afterwards.
class BottomAlertTest : public kittest::KitScreenTest {
protected:
    // Actions whose blocks record "<title>" and whether the sheet was still
    // presented when they ran.
    std::vector<BottomActionPtr> actions(const std::vector<std::string>& titles) {
        std::vector<BottomActionPtr> list;
        for (const auto& title : titles) {
            auto action = std::make_shared<BottomAction>();
            action->strTitle = title;
            action->myBlock = [this](const std::string& chosen) {
                chosen_.push_back(chosen);
                // Once true, this stays true, so a single block that ran too early is still
                // noticed after later ones ran correctly. The sheet counts as up while it is the
                // top view controller.
                sheetStillUp_ = sheetStillUp_ || findSheet() != nullptr;
            };
            list.push_back(action);
        }
        return list;
    }
    // Gives null when the top screen is something other than the sheet, which is how the tests
    // tell that it has closed.
    std::shared_ptr<BottomAlertViewController> findSheet() const {
        return std::dynamic_pointer_cast<BottomAlertViewController>(driver_->topViewController());
    }
    // Shows the sheet from `from` and lets it slide in.
    std::shared_ptr<BottomAlertViewController> show(const std::vector<std::string>& titles,
                                                     std::optional<std::string> title,
                                                     std::optional<std::string> subTitle,
                                                     const std::shared_ptr<ui::ViewController>& from) {
        BottomAlertViewController::showAlertWithButtons(actions(titles), title, subTitle, from);
        // The extra 0.1 seconds takes the clock past the end of the slide, so callers get a sheet
        // at rest whose buttons can be tapped where they lie.
        driver_->advance(BottomAlertViewController::kShowDuration + 0.1);
        return findSheet();
    }

    // Titles in the order their blocks ran. An empty list means that no choice was made.
    std::vector<std::string> chosen_;
    bool sheetStillUp_ = false;
};

TEST_F(BottomAlertTest, ShowsTheTitleSubtitleAndAtMostTwoButtons) {
    struct Case {
        const char* name;
        std::vector<std::string> actions;
        std::optional<std::string> subTitle;
        bool firstShown, secondShown, subTitleShown;
    };
    // A missing subtitle and an empty one are different cases: std::nullopt hides the label, while
    // an empty string leaves it visible with no text. The third title, "Never", must not appear at
    // all, since the sheet has two buttons.
    const Case cases[] = {
        {"three actions", {"Save Project", "Discard", "Never"}, "Click on save project to continue later.", true, true, true},
        {"one action", {"OK"}, std::nullopt, true, false, false},
        {"no action", {}, std::string(), false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto sheet = show(c.actions, "Are you sure you want to end editing?", c.subTitle, home_);
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->storyboardName(), "Tools");
        EXPECT_EQ(sheet->modalPresentationStyle(), ui::ModalPresentationStyle::OverCurrentContext);
        EXPECT_FALSE(sheet->lblTitle->isHidden());
        EXPECT_EQ(sheet->lblTitle->text(), "Are you sure you want to end editing?");
        EXPECT_EQ(!sheet->lblSubTitle->isHidden(), c.subTitleShown);
        EXPECT_EQ(sheet->lblSubTitle->text(), c.subTitle.value_or(""));
        EXPECT_EQ(!sheet->btnDraft->isHidden(), c.firstShown);
        EXPECT_EQ(!sheet->btnDiscard->isHidden(), c.secondShown);
        // The titles are compared only for buttons that should show, because the shorter lists
        // have no element 0 or 1 to read.
        if (c.firstShown) {
            EXPECT_EQ(sheet->btnDraft->currentTitle(), c.actions[0]);
        }
        if (c.secondShown) {
            EXPECT_EQ(sheet->btnDiscard->currentTitle(), c.actions[1]);
        }
        EXPECT_EQ(driver_->findByTitle("Never"), nullptr);
        EXPECT_TRUE(sheet->imageView->isHidden());
        // The panel sits on the bottom edge.
        auto panel = sheet->viewBottom->convertRectTo(sheet->viewBottom->bounds(), nullptr);
        EXPECT_NEAR(panel.maxY(), driver_->window()->bounds().height(), 0.5);
        // Each round has to end with the sheet gone. Otherwise the next findSheet() could return
        // the old sheet and check it against the wrong case.
        sheet->dismiss();
        driver_->advance(1);
        ASSERT_EQ(findSheet(), nullptr);
    }
    EXPECT_TRUE(chosen_.empty());
}

TEST_F(BottomAlertTest, SlidesInDimmingTheScreenAndSlidesOutBeforeTheBlockRuns) {
    // Called directly and not through show(), which would move the clock past the slide and hide
    // its starting position.
    BottomAlertViewController::showAlertWithButtons(actions({"Save Project", "Discard"}), "Title", std::nullopt, home_);
    auto sheet = findSheet();
    ASSERT_TRUE(sheet);
    // The offset depends on the panel's laid-out height, so it is read here instead of being
    // fixed. A panel 200 points high would start 270 points down.
    double height = sheet->viewBottom->bounds().height();
    // At the start the panel is out of sight by its height plus 70.
    EXPECT_NEAR(sheet->viewBottom->presentationTransform().ty, height + 70, 1);
    // Short enough to catch the panel on its way, so its offset must lie strictly between the
    // start and rest. A panel that jumped straight to its place would fail here.
    driver_->advance(0.05);
    double midway = sheet->viewBottom->presentationTransform().ty;
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, height + 70);
    driver_->advance(0.5);
    EXPECT_NEAR(sheet->viewBottom->presentationTransform().ty, 0, 0.01);
    // The colour is dereferenced below, so a missing one has to stop the test here. The expected
    // dimming is black at 0.6 opacity.
    ASSERT_TRUE(sheet->view()->presentationBackgroundColor());
    EXPECT_NEAR(sheet->view()->presentationBackgroundColor()->a, 0.6, 0.01);
    EXPECT_NEAR(sheet->view()->presentationBackgroundColor()->r, 0, 0.01);

    driver_->tap(sheet->btnDiscard);
    // After 0.3 seconds the same sheet must still be presented and the block not yet run. A
    // further 0.2 seconds has to be enough for both, so closing ends between 0.3 and 0.5 seconds
    // after the tap.
    driver_->advance(0.3);
    EXPECT_TRUE(chosen_.empty()) << "the block ran while the sheet slid out";
    EXPECT_EQ(findSheet(), sheet);
    driver_->advance(0.2);
    ASSERT_EQ(chosen_, std::vector<std::string>{"Discard"});
    EXPECT_FALSE(sheetStillUp_) << "the block ran before the dismissal completed";
    EXPECT_EQ(home_->presentedViewController(), nullptr);
}

TEST_F(BottomAlertTest, ABlockMayPresentAnotherScreenAtOnce) {
    auto next = std::make_shared<PlainScreen>();
    auto action = std::make_shared<BottomAction>();
    action->strTitle = "View Post";
    // The block presents from home_, the very screen that presented the sheet. The new screen can
    // take that place only when the sheet has already left it, so this fails if the block runs
    // before the dismissal is done.
    action->myBlock = [this, next](const std::string&) { home_->present(next, false); };
    BottomAlertViewController::showAlertWithButtons({action}, "It's time to post on Instagram", std::nullopt, home_);
    driver_->advance(0.6);
    driver_->tap(driver_->findByTitle("View Post"));
    driver_->advance(1);
    EXPECT_EQ(home_->presentedViewController(), next);
}

TEST_F(BottomAlertTest, ATapOutsideTheButtonsOrAVerticalSwipeClosesWithoutABlock) {
    // Each gesture gets the sheet because the tap on the panel needs the title label's position,
    // which depends on layout. The other three use fixed window points, and the swipes cover 200
    // points straight down or up.
    const std::pair<const char*, std::function<void(BottomAlertViewController&)>> gestures[] = {
        {"tap on the dimmed screen", [this](BottomAlertViewController&) { driver_->tap(foundation::Point{195, 100}); }},
        {"tap on the panel", [this](BottomAlertViewController& s) {
             auto r = s.lblTitle->convertRectTo(s.lblTitle->bounds(), nullptr);
             driver_->tap(foundation::Point{r.midX(), r.midY()});
         }},
        {"swipe down", [this](BottomAlertViewController&) { driver_->swipe({195, 300}, {195, 500}); }},
        {"swipe up", [this](BottomAlertViewController&) { driver_->swipe({195, 500}, {195, 300}); }},
    };
    for (const auto& [name, gesture] : gestures) {
        SCOPED_TRACE(name);
        auto sheet = show({"Delete", "Cancel"}, "Delete this draft?", std::nullopt, home_);
        ASSERT_TRUE(sheet);
        gesture(*sheet);
        // Checked before the clock is moved on, so the gesture itself must start the closing. The
        // sheet is expected to be gone only after the next second.
        EXPECT_TRUE(sheet->isClosing());
        driver_->advance(1);
        EXPECT_EQ(findSheet(), nullptr);
    }
    // Holds across all four rounds, since chosen_ is not cleared between them.
    EXPECT_TRUE(chosen_.empty());
}

TEST_F(BottomAlertTest, OnlyTheFirstChoiceCountsWhileTheSheetSlidesOut) {
    auto sheet = show({"Save Project", "Discard"}, "Title", std::nullopt, home_);
    ASSERT_TRUE(sheet);
    // The position is taken while the panel is at rest. After the first tap the panel starts to
    // move, so asking for the button's centre then could give another point. The second tap lands
    // where a quick finger would have aimed.
    auto discardAt = driver_->centerOf(sheet->btnDiscard);
    driver_->tap(sheet->btnDraft);
    driver_->tap(discardAt);
    driver_->advance(1);
    EXPECT_EQ(chosen_, std::vector<std::string>{"Save Project"});
}

TEST_F(BottomAlertTest, AnActionWithoutABlockOnlyClosesTheSheet) {
    // Only the title is set, so the sheet must close without relying on a block being there to
    // call.
    auto action = std::make_shared<BottomAction>();
    action->strTitle = "No";
    BottomAlertViewController::showAlertWithButtons({action}, "Title", std::nullopt, home_);
    driver_->advance(0.6);
    driver_->tap(driver_->findByTitle("No"));
    driver_->advance(1);
    EXPECT_EQ(findSheet(), nullptr);
}

// The caller (or the home screen, for the picture variant) is already
// presenting another screen: the sheet shows over that one and its block
// runs once it has closed.
TEST_F(BottomAlertTest, ShowsOverAScreenTheCallerAlreadyPresents) {
    struct Case {
        const char* name;
        bool withPicture;
        bool askTheCoveredScreen;  // else the screen on top asks
    };
    const Case cases[] = {
        {"the covered caller asks", false, true},
        {"the screen presented full screen asks", false, false},
        {"picture variant, home screen covered", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All rounds share the fixture, so what earlier blocks recorded is cleared first. Without
        // this the second round would compare two titles with one.
        chosen_.clear();
        sheetStillUp_ = false;
        auto cover = coverWithScreen(*home_);
        // The caller is either the covered home screen or the cover itself. In both cases the
        // sheet must end up presented by the cover, which is the screen on top.
        auto from = c.askTheCoveredScreen ? std::shared_ptr<ui::ViewController>(home_) : cover;
        auto picture = graphics::Image::filled(20, 20, graphics::Color::rgba(1, 0, 0));
        // The picture variant is given no caller, so it has to find the screen to show over by
        // itself. The value of from plays no part in that case.
        if (c.withPicture)
            BottomAlertViewController::showAlertWithButtons(actions({"Let's try", "Later"}), "New tool", std::nullopt,
                                                            nullptr, picture);
        else
            BottomAlertViewController::showAlertWithButtons(actions({"Let's try", "Later"}), "New tool", std::nullopt,
                                                            from);
        driver_->advance(0.6);
        auto sheet = findSheet();
        ASSERT_TRUE(sheet) << "the sheet did not show";
        EXPECT_EQ(cover->presentedViewController(), sheet);
        EXPECT_EQ(!sheet->imageView->isHidden(), c.withPicture);
        driver_->tap(sheet->btnDraft);
        driver_->advance(1);
        EXPECT_EQ(chosen_, std::vector<std::string>{"Let's try"});
        EXPECT_FALSE(sheetStillUp_) << "the block ran before the dismissal completed";
        EXPECT_EQ(home_->presentedViewController(), cover) << "the covering screen stays";
        // Uncovers the home screen again, so that coverWithScreen() in the next round starts from
        // the same state as in the first.
        cover->dismiss(false);
        driver_->advance(0.1);
    }
}

TEST_F(BottomAlertTest, WithNoHomeScreenOrACallerOffScreenItShowsOverTheWindowsTopScreen) {
    auto cover = coverWithScreen(*home_);
    struct Case {
        const char* name;
        std::function<void()> show;
    };
    // Created but never presented, so it has no place on the window from which a sheet could be
    // shown.
    auto offScreen = std::make_shared<PlainScreen>();
    const Case cases[] = {
        {"caller never shown", [&] {
             BottomAlertViewController::showAlertWithButtons(actions({"OK"}), "Title", std::nullopt, offScreen);
         }},
        {"picture variant, no home screen kept", [&] {
             // Takes away the screen that the picture variant would otherwise start from. This
             // case stands last in the table, so the one before it still runs with the home screen
             // kept.
             AppDelegate::shared()->tabBarController = nullptr;
             BottomAlertViewController::showAlertWithButtons(actions({"OK"}), "Title", std::nullopt, nullptr,
                                                             graphics::Image::filled(4, 4, graphics::Color::black()));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cover stays up for both rounds, so only the record of chosen titles needs resetting.
        chosen_.clear();
        c.show();
        driver_->advance(0.6);
        auto sheet = findSheet();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(cover->presentedViewController(), sheet);
        driver_->tap(sheet->btnDraft);
        driver_->advance(1);
        EXPECT_EQ(chosen_, std::vector<std::string>{"OK"});
    }
}

TEST_F(BottomAlertTest, WaitsForAScreenOnItsWayOutAndShowsOverTheOneLeft) {
    auto cover = coverWithScreen(*home_);
    // Starts an animated dismissal and asks for the sheet from that same screen before the clock
    // moves. The sheet must not attach to a screen that is about to go, so it is expected on
    // home_, the one left underneath.
    cover->dismiss(true);
    BottomAlertViewController::showAlertWithButtons(actions({"OK"}), "Title", std::nullopt, cover);
    // One second has to cover both the cover's way out and the sheet's slide in after it.
    driver_->advance(1);
    auto sheet = findSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(home_->presentedViewController(), sheet);
    driver_->tap(sheet->btnDraft);
    driver_->advance(1);
    EXPECT_EQ(chosen_, std::vector<std::string>{"OK"});
}

TEST_F(BottomAlertTest, AnAnimatedPicturePlays) {
    auto red = graphics::Image::filled(20, 20, graphics::Color::rgba(1, 0, 0));
    auto blue = graphics::Image::filled(20, 20, graphics::Color::rgba(0, 0, 1));
    BottomAlertViewController::showAlertWithButtons(actions({"OK"}), "Title", std::nullopt, nullptr,
                                                    graphics::Image::animated({red, blue}, {0.1, 0.1}));
    driver_->advance(0.6);
    auto sheet = findSheet();
    ASSERT_TRUE(sheet);
    ASSERT_FALSE(sheet->imageView->isHidden());
    auto first = sheet->imageView->currentFrameIndex();
    // One frame lasts 0.1 seconds, so this step moves on by one frame. With two frames, a step of
    // 0.2 would come back to the same index and prove nothing.
    driver_->advance(0.1);
    EXPECT_NE(sheet->imageView->currentFrameIndex(), first);
}

}  // namespace
}  // namespace velta
