/*
 * Checks the ways content leaves the app: document handoffs, share sheets and the pasteboard,
 * together with haptics and analytics. These services start nothing visible here. They leave
 * entries in the shared EventRecorder or in lists of their own, and the tests read those back by
 * kind. Share sheets need a second step, because each stays open until answerNext() settles it and
 * its completion then waits for the main queue to be drained.
 */
#include <gtest/gtest.h>

#include "platform/foundation/FileUtil.h"
#include "platform/system/Analytics.h"
#include "platform/system/DocumentHandoff.h"
#include "platform/system/EventRecorder.h"
#include "platform/system/Haptics.h"
#include "platform/system/Pasteboard.h"
#include "platform/system/ShareSheet.h"
#include "tests/platform/system/SystemFixture.h"

namespace systemtest {
namespace {

namespace fs = std::filesystem;
using sys::EventRecorder;
using sys::ShareSheet;

class SharingTest : public SystemTest {};

TEST_F(SharingTest, HandsDocumentsOffThroughCopiesInTheOutbox) {
    fs::path picture = container().documents() / "whatsAppTmp.wai";
    ASSERT_TRUE(foundation::writeFileAtomically(picture, "jpeg bytes"));
    auto first = sys::DocumentHandoff::present(picture, "net.whatsapp.image");
    ASSERT_TRUE(first);
    // The source is overwritten between two handoffs of the same path, so the outbox must give
    // each its own file name and must hold copies, not links.
    ASSERT_TRUE(foundation::writeFileAtomically(picture, "newer bytes"));
    auto second = sys::DocumentHandoff::present(picture, "net.whatsapp.image");
    ASSERT_TRUE(second);

    EXPECT_NE(first->outboxFile, second->outboxFile);
    EXPECT_EQ(first->outboxFile.parent_path(), container().library() / "Outbox");
    EXPECT_EQ(*foundation::readFile(first->outboxFile), "jpeg bytes");  // a copy: later writes leave it alone
    EXPECT_EQ(*foundation::readFile(second->outboxFile), "newer bytes");
    auto all = sys::DocumentHandoff::handoffs();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].typeIdentifier, "net.whatsapp.image");
    EXPECT_EQ(all[1].source, picture);
    auto recorded = EventRecorder::shared().eventsOfKind("documentHandoff");
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0].detail["type"], "net.whatsapp.image");

    // A missing source and an empty type are both refused, and neither adds to the list of two.
    // The error text is optional, as the second call leaves it out.
    std::string error;
    EXPECT_FALSE(sys::DocumentHandoff::present(container().documents() / "missing.mov", "net.whatsapp.movie", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(sys::DocumentHandoff::present(picture, ""));
    EXPECT_EQ(sys::DocumentHandoff::handoffs().size(), 2u);
}

TEST_F(SharingTest, ShareSheetsWaitForAnAnswerAndCompleteOnMain) {
    std::vector<std::pair<std::string, bool>> results;
    auto completion = [&](const std::string& type, bool completed) { results.emplace_back(type, completed); };
    std::vector<std::string> excluded = {"com.apple.UIKit.activity.Print", "com.apple.UIKit.activity.AirDrop"};
    sys::ShareItem text{"I am using Velta !!", nullptr, ""};
    sys::ShareItem picture{"", graphics::Image::filled(4, 3, graphics::Color::black()), ""};

    // A nonzero result means that a sheet was opened. The empty item list gives 0 and opens none,
    // which leaves four open sheets for five calls.
    auto& sheet = ShareSheet::shared();
    EXPECT_NE(sheet.presentActivitySheet({text}, excluded, completion), 0);
    EXPECT_NE(sheet.presentActivitySheet({picture}, excluded, completion), 0);
    EXPECT_NE(sheet.presentShareDialog(sys::ShareService::Facebook, {picture}, completion), 0);
    EXPECT_NE(sheet.presentShareDialog(sys::ShareService::Messenger, {picture}, completion), 0);
    EXPECT_EQ(sheet.presentActivitySheet({}, excluded, completion), 0);  // nothing to share
    ASSERT_EQ(sheet.openSheets().size(), 4u);
    EXPECT_EQ(sheet.openSheets()[2].service, sys::ShareService::Facebook);
    EXPECT_EQ(sheet.openSheets()[0].excludedActivityTypes, excluded);

    // Answers go to the oldest open sheet first: Mail to the text, AirDrop to the picture, the
    // refusal to Facebook and "facebook" to Messenger. A fifth answer finds no sheet and returns
    // false.
    EXPECT_TRUE(sheet.answerNext(true, "com.apple.UIKit.activity.Mail"));
    EXPECT_TRUE(sheet.answerNext(true, "com.apple.UIKit.activity.AirDrop"));  // excluded: cannot be chosen
    EXPECT_TRUE(sheet.answerNext(false));
    EXPECT_TRUE(sheet.answerNext(true, "facebook"));
    EXPECT_FALSE(sheet.answerNext(true, "x"));
    EXPECT_TRUE(results.empty());  // completions run on the main queue
    loop().drain();
    // The first entry belongs to the empty request, whose completion was queued before any answer
    // was given. The excluded AirDrop choice ends like a cancelled sheet, with no type and false.
    EXPECT_EQ(results, (std::vector<std::pair<std::string, bool>>{
                           {"", false}, {"com.apple.UIKit.activity.Mail", true}, {"", false}, {"", false},
                           {"facebook", true}}));
    // Three matches the calls to presentActivitySheet, the refused empty one included.
    EXPECT_EQ(EventRecorder::shared().eventsOfKind("activitySheet").size(), 3u);
    EXPECT_EQ(EventRecorder::shared().eventsOfKind("messenger")[0].detail["items"][0], "picture 4x3");
}

TEST_F(SharingTest, HapticsAndAnalyticsAreRecorded) {
    sys::Haptics::selectionChanged();
    sys::Haptics::impact(sys::ImpactStyle::Heavy);
    sys::Haptics::notification(sys::NotificationFeedback::Error);
    sys::Analytics::logEvent("Image Save");
    sys::Analytics::logEvent("Selfie Cam", {{"filter", 3}});
    auto haptics = EventRecorder::shared().eventsOfKind("haptic");
    ASSERT_EQ(haptics.size(), 3u);
    EXPECT_EQ(haptics[0].detail["type"], "selection");
    // Enum values are recorded as plain integers, so the expected side needs the cast.
    EXPECT_EQ(haptics[1].detail["style"], int(sys::ImpactStyle::Heavy));
    EXPECT_EQ(haptics[2].detail["feedback"], int(sys::NotificationFeedback::Error));
    auto events = EventRecorder::shared().eventsOfKind("analytics");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].detail["name"], "Image Save");
    EXPECT_EQ(events[1].detail["parameters"]["filter"], 3);
}

TEST_F(SharingTest, PasteboardHoldsTheLastCopyAndTalksToTheDesktopBridge) {
    auto& board = sys::Pasteboard::general();
    EXPECT_FALSE(board.hasStrings());
    // The board is shared by the whole process, so the count is compared with its value at the
    // start. Two copies must raise it by exactly 2.
    int start = board.changeCount();
    board.setString("Edited with @velta #velta");
    EXPECT_EQ(board.string(), "Edited with @velta #velta");
    auto picture = graphics::Image::filled(2, 2, graphics::Color::whiteColor());
    board.setImage(picture);
    EXPECT_EQ(board.image(), picture);
    EXPECT_FALSE(board.hasStrings());  // one copy replaces the last
    EXPECT_EQ(board.changeCount(), start + 2);

    std::vector<std::string> written;
    std::optional<std::string> desktop;
    // The first function carries copies out to the desktop and the second asks what the desktop
    // holds now, where nullopt means it has nothing to offer.
    board.setDesktopBridge({[&](const sys::PasteboardContents& c) { written.push_back(c.string.value_or("<picture>")); },
                            [&]() -> std::optional<sys::PasteboardContents> {
                                if (!desktop) return std::nullopt;
                                return sys::PasteboardContents{desktop, nullptr};
                            }});
    board.setString("caption");
    EXPECT_EQ(written, std::vector<std::string>{"caption"});
    // The desktop still offers nothing, so the board answers with its own copy. Once the desktop
    // has text, that text wins over "caption".
    EXPECT_EQ(board.string(), "caption");
    desktop = "copied elsewhere";
    EXPECT_EQ(board.string(), "copied elsewhere");
}

}  // namespace
}  // namespace systemtest
