// The post editor driven as a finger would: a new post and its reminder,
// re-saving (old reminder always cancelled, a new one only for a time
// ahead), a list that cannot be stored, leaving without a date, the caption placeholder and hashtag
// groups, deleting the last post, posting (share screen inputs, failures
// that say "Error!", the Instagram link) and picker answers.

#include "account/NewInstagramPostViewController.h"
#include "account/PostPickerAnswers.h"
#include "platform/foundation/Settings.h"
#include "platform/system/EventRecorder.h"
#include "platform/ui/DatePickerSheet.h"
#include "share/ShareViewController.h"
#include "tests/account/AccountTest.h"
#include "tests/support/BlockedDefaults.h"

namespace velta::accounttest {
namespace {

class NewInstagramPostTest : public AccountTest {
protected:
    // Drops any settings a test put in, before the base class takes its world down.
    void TearDown() override {
        foundation::Settings::setForTesting(nullptr);
        AccountTest::TearDown();
    }
    // The editor pushed over a plain first screen; `configure` sets its inputs.
    std::shared_ptr<NewInstagramPostViewController> openEditor(
        const std::function<void(NewInstagramPostViewController&)>& configure) {
        auto editor = std::dynamic_pointer_cast<NewInstagramPostViewController>(
            ui::ScreenFactory::instantiate("Tools", "NewInstagramPostViewController"));
        EXPECT_NE(editor, nullptr);
        if (!editor) return nullptr;
        // The inputs are set before the editor is pushed, so they are in place by the time it
        // appears.
        configure(*editor);
        // The editor needs a screen beneath it: closing means going back to that one, which
        // onScreen() then notices.
        showInNavigation(std::make_shared<ui::ViewController>());
        navigation_->pushViewController(editor, false);
        driver_->advance(0.5);
        return editor;
    }
    // The date sheet the editor opened (its navigation stack presents it).
    std::shared_ptr<ui::DatePickerSheet> dateSheet(NewInstagramPostViewController& editor) const {
        auto shown = editor.presentedViewController() ? editor.presentedViewController()
                                                      : navigation_->presentedViewController();
        // Null when nothing is presented and also when something other than a date sheet is.
        return std::dynamic_pointer_cast<ui::DatePickerSheet>(shown);
    }
    // True only for the top of the stack; a screen covered by a pushed one counts as gone.
    bool onScreen(const std::shared_ptr<ui::ViewController>& screen) const {
        return navigation_->topViewController() == screen;
    }
    // A stored post of `photo` with a pending reminder.
    std::shared_ptr<InstagramPost> storeScheduled(const std::string& id, double inSeconds, const photos::AssetPtr& photo,
                                                  const std::string& caption = "Sunset") {
        // The time is counted from kStart and not from the current virtual time, so it is ahead
        // only while the clock has moved less than inSeconds. Without a photo the empty identifier
        // leaves the post's asset unset.
        auto post = makePost(id, kStart.addingTimeInterval(inSeconds), caption, photo ? photo->localIdentifier : "");
        // The whole list is read, extended and written back, so posts are stored in the order of
        // the calls.
        auto posts = stored();
        posts.push_back(post);
        EXPECT_TRUE(ScheduledPostStore::storePosts(posts));
        // The reminder is booked through the editor's own function, so it has the form the editor
        // later looks for when it cancels one.
        EXPECT_TRUE(NewInstagramPostViewController::createLocalNotificationWithId(*post));
        return post;
    }
};

TEST_F(NewInstagramPostTest, NewPostIsAppendedWithOneReminderOfItsUid) {
    auto photo = libraryPhoto("beach.jpg");
    // An earlier post with a later time makes the order of storing differ from the order of coming
    // due.
    storeScheduled("500", 3600, photo, "earlier");
    auto editor = openEditor([&](auto& e) { e.setAsset(photo); });
    ASSERT_EQ(editor->selectedAsset, photo) << "the share screen's item is taken as chosen";

    // Read before the tap, so the sheet's minimum can differ only by the short time the tap takes;
    // the tolerance of one second covers that.
    const auto tapped = foundation::Date::now();
    driver_->tap(driver_->findByTitle("Select Date"));
    driver_->advance(1);
    auto sheet = dateSheet(*editor);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->sheetTitle(), "Schedule time");
    ASSERT_TRUE(sheet->minimumDate);
    EXPECT_NEAR(sheet->minimumDate->timeIntervalSince(tapped), 0, 1) << "nothing before the present";
    EXPECT_EQ(sheet->startDate, *sheet->minimumDate) << "it starts at the present";
    editor->tv->setText("Sunset at the pier");
    // The date is handed to the editor directly instead of being turned on the sheet's wheels, so
    // the sheet has to be closed by hand before Done can be tapped.
    editor->dateSelected(kStart.addingTimeInterval(60));
    sheet->dismiss(false);
    driver_->advance(0.5);
    driver_->tap(editor->btnDone);
    driver_->advance(1);

    auto posts = stored();
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0]->notificationId, "500");
    const auto& added = posts[1];
    EXPECT_EQ(added->caption, "Sunset at the pier");
    EXPECT_EQ(added->assetIdentifier, photo->localIdentifier);
    EXPECT_EQ(added->dateToSchedule, kStart.addingTimeInterval(60));
    // Reminders are listed by time: the new one is due at 60 seconds and "500" at 3600, the
    // reverse of the stored order.
    EXPECT_EQ(pendingUids(), (std::vector<std::string>{*added->notificationId, "500"}));
    EXPECT_NE(added->notificationId, "500");
    EXPECT_FALSE(onScreen(editor)) << "Done on a new post closes the editor";
}

TEST_F(NewInstagramPostTest, ResavingReplacesTheRecordAndItsReminder) {
    const struct {
        const char* name;
        double newDate;
        bool reminder;
    } cases[] = {{"a later date", 7200, true}, {"a date already past", -600, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases run in one fixture, so the posts and reminders of the first are cleared
        // before the second.
        ASSERT_TRUE(ScheduledPostStore::storePosts({}));
        sys::NotificationScheduler::shared()->cancelAll();
        auto photo = libraryPhoto("harbour.jpg");
        storeScheduled("500", 600, photo);
        // A second post shows that re-saving touches only its own record and reminder.
        storeScheduled("600", 900, photo, "other");
        auto editor = openEditor([](auto& e) { EXPECT_TRUE(e.setPostWithNotificationId("500")); });
        // Guards against a missing item, so that case is reported as a failed comparison and not
        // as a crash.
        ASSERT_EQ(editor->selectedAsset ? editor->selectedAsset->localIdentifier : "", photo->localIdentifier);
        EXPECT_EQ(editor->tv->text(), "Sunset");
        editor->dateSelected(kStart.addingTimeInterval(c.newDate));
        // Back is tapped here and not Done: with a date chosen, leaving saves as well.
        driver_->tap(editor->btnBack);
        driver_->advance(1);

        auto posts = stored();
        ASSERT_EQ(posts.size(), 2u);
        // The old record is taken out and the new one added at the end, so the list goes from 500,
        // 600 to 600 and the new id.
        EXPECT_EQ(posts[0]->notificationId, "600");
        EXPECT_NE(posts[1]->notificationId, "500") << "a new identity";
        EXPECT_EQ(posts[1]->dateToSchedule, kStart.addingTimeInterval(c.newDate));
        // With the later date, "600" is due at 900 seconds and the re-saved post at 7200, so "600"
        // comes first. The date at -600 lies before the clock's start and must leave "600" alone.
        auto expected = c.reminder ? std::vector<std::string>{"600", *posts[1]->notificationId}
                                   : std::vector<std::string>{"600"};
        EXPECT_EQ(pendingUids(), expected) << "the old reminder is gone in both cases";
        EXPECT_FALSE(onScreen(editor));
    }
}

// The defaults file cannot be written: the user is told, no reminder is
// booked or cancelled, the editor stays open, and the post is not left in
// the defaults to be written later behind the user's back.
TEST_F(NewInstagramPostTest, APostThatCannotBeStoredSaysSoAndBooksNoReminder) {
    auto photo = libraryPhoto("beach.jpg");
    storeScheduled("500", 3600, photo, "earlier");
    auto editor = openEditor([&](auto& e) { e.setAsset(photo); });
    editor->dateSelected(kStart.addingTimeInterval(60));
    {
        // The block lasts as long as this object, so writing works again after the closing brace.
        testsupport::BlockedDefaults blocked;
        driver_->tap(editor->btnDone);
        driver_->advance(1);
        EXPECT_EQ(ui::Toast::text(), NewInstagramPostViewController::kNotSaved);
        EXPECT_TRUE(onScreen(editor)) << "Done stops at the failure";
        EXPECT_EQ(pendingUids(), std::vector<std::string>{"500"});
        // Read while writing is still blocked: the defaults in memory must not hold the new post
        // either.
        EXPECT_EQ(stored().size(), 1u);
    }
    // Starts over with a new defaults object, so the list read next comes from what was really
    // kept and not from the object that met the failure.
    foundation::UserDefaults::resetStandard();
    auto posts = stored();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0]->notificationId, "500");

    // Once the file can be written again the same Done stores the post.
    ui::Toast::dismiss();
    driver_->advance(1);
    // The editor still has its photo and date from the first attempt, so the user need not choose
    // them again. The chosen time is 60 seconds after the start and only a few have passed, so a
    // reminder is booked too.
    driver_->tap(editor->btnDone);
    driver_->advance(1);
    EXPECT_EQ(stored().size(), 2u);
    EXPECT_EQ(pendingUids().size(), 2u);
    EXPECT_EQ(ui::Toast::text(), NewInstagramPostViewController::kScheduled);
}

TEST_F(NewInstagramPostTest, LeavingOrDoneWithoutADate) {
    auto photo = libraryPhoto("park.jpg");
    auto editor = openEditor([&](auto& e) { e.setAsset(photo); });
    driver_->tap(editor->btnDone);
    driver_->advance(1);
    EXPECT_TRUE(onScreen(editor)) << "Done without a date stays";
    // Done without a date opens the date sheet in place of saving. The sheet covers the editor, so
    // it is dismissed before Back is tapped.
    auto sheet = dateSheet(*editor);
    ASSERT_NE(sheet, nullptr);
    sheet->dismiss(false);
    driver_->advance(1);

    driver_->tap(editor->btnBack);
    driver_->advance(1);
    EXPECT_FALSE(onScreen(editor));
    // The key itself must be missing. An empty list stored under it would mean that something was
    // saved.
    EXPECT_FALSE(foundation::UserDefaults::standard().objectForKey("ScheduledPost")) << "nothing was saved";
    EXPECT_TRUE(pendingUids().empty());
}

TEST_F(NewInstagramPostTest, PlaceholderCaptionAndHashtagGroups) {
    // The group is stored before the editor opens, so its title is there to be tapped.
    ASSERT_TRUE(foundation::UserDefaults::standard().setObject(
        "HashTagArray", foundation::PropertyList::Array{foundation::PropertyList::Dictionary{{"Title", "Travel"},
                                                                                            {"Tags", "#a #b"}}}));
    auto photo = libraryPhoto("road.jpg");
    auto editor = openEditor([&](auto& e) { e.setAsset(photo); });
    EXPECT_EQ(editor->tv->text(), "Write a Caption...");
    // The view holds the placeholder as real text, while captionText() reports it as no caption.
    EXPECT_EQ(editor->captionText(), "");
    driver_->tap(driver_->findByTitle("Travel"));
    driver_->advance(0.5);
    EXPECT_EQ(editor->tv->text(), "#a #b") << "the tags replace the placeholder exactly";

    // Puts the placeholder back by hand after the tags replaced it, so that saving meets it as the
    // view's text.
    editor->tv->setText("Write a Caption...");
    editor->dateSelected(kStart.addingTimeInterval(300));
    // Saving is called directly, which tests the stored caption without also leaving the editor.
    ASSERT_TRUE(editor->savePost());
    EXPECT_EQ(stored().back()->caption, "") << "the placeholder is stored as an empty caption";
}

TEST_F(NewInstagramPostTest, DeletingTheOnlyPostLeavesAnEmptyList) {
    auto photo = libraryPhoto("lake.jpg");
    storeScheduled("500", 600, photo);
    auto editor = openEditor([](auto& e) { e.setPostWithNotificationId("500"); });
    EXPECT_FALSE(editor->btnDelete->isHidden());
    // Called directly, so the deletion runs without a tap on the button.
    editor->deletePost();
    driver_->advance(1);
    auto list = ScheduledPostStore::loadPosts();
    // loadPosts() gives an optional, so a list that is there but empty is told apart from no list
    // at all.
    ASSERT_TRUE(list) << "the key holds an archived list";
    EXPECT_TRUE(list->empty());
    EXPECT_TRUE(foundation::UserDefaults::standard().dataForKey("ScheduledPost"));
    EXPECT_TRUE(pendingUids().empty());
    EXPECT_FALSE(onScreen(editor));
}

TEST_F(NewInstagramPostTest, DoneOnASavedPhotoPostOpensTheShareScreenWithItsFile) {
    auto photo = libraryPhoto("hill.jpg");
    storeScheduled("500", 600, photo, "Morning");
    auto editor = openEditor([](auto& e) { e.setPostWithNotificationId("500"); });
    editor->dateSelected(kStart.addingTimeInterval(1200));
    driver_->tap(editor->btnDone);
    // The file is prepared in the background, so a fixed step of the clock would not do.
    // settleUntil lets that work finish and moves the clock by small steps, up to 300 rounds,
    // until the share screen is on top.
    ASSERT_TRUE(settleUntil([&] { return std::dynamic_pointer_cast<ShareViewController>(navigation_->topViewController()) != nullptr; }));
    auto share = std::dynamic_pointer_cast<ShareViewController>(navigation_->topViewController());
    EXPECT_TRUE(share->isImage);
    EXPECT_TRUE(share->shouldStopAutoSave);
    EXPECT_EQ(share->finalLocalIdentifier, photo->localIdentifier);
    EXPECT_EQ(share->libraryURL, photo->filePath);
    EXPECT_FALSE(share->finalVideoURL) << "a photo is no finished movie";
    // The caption is copied on this way out too, ready to be pasted in the other app.
    EXPECT_EQ(sys::Pasteboard::general().string(), "Morning");
    EXPECT_FALSE(ui::ProgressHUD::isVisible());
}

TEST_F(NewInstagramPostTest, APhotoFileThatCannotBeReadSaysError) {
    auto photo = libraryPhoto("gone.jpg");
    storeScheduled("500", 600, photo);
    auto editor = openEditor([](auto& e) { e.setPostWithNotificationId("500"); });
    ASSERT_TRUE(editor->selectedAsset);
    // The file goes only after the editor has found its library item; removed earlier, the test
    // would meet a missing item and not an unreadable file.
    fs::remove(photo->filePath);
    editor->dateSelected(kStart.addingTimeInterval(1200));
    driver_->tap(editor->btnDone);
    // Waits for the message itself, since the failure is reported only after the attempt to read
    // the file.
    ASSERT_TRUE(settleUntil([] { return ui::Toast::text() == "Error!"; }));
    EXPECT_FALSE(ui::ProgressHUD::isVisible()) << "no indicator is left blocking the screen";
    EXPECT_TRUE(onScreen(editor)) << "nothing was pushed";
}

TEST_F(NewInstagramPostTest, ShareCopiesTheCaptionAndAsksForAnEncodedLibraryLink) {
    auto photo = libraryPhoto("city.jpg");
    storeScheduled("500", 600, photo, "Lights");
    auto editor = openEditor([](auto& e) { e.setPostWithNotificationId("500"); });
    // Opening the editor may have recorded calls of its own, so only those after the tap are
    // looked at.
    sys::EventRecorder::shared().clear();
    driver_->tap(editor->btnShare);
    // Checked before the clock moves: the caption is on the pasteboard before the other app is
    // asked for.
    EXPECT_EQ(sys::Pasteboard::general().string(), "Lights");
    // The link is tried only after a delay of about a second, and 1.1 seconds steps just past it.
    advance(1.1);
    auto asked = sys::EventRecorder::shared().eventsOfKind("canOpenURL");
    ASSERT_FALSE(asked.empty());
    auto url = asked.back().detail.value("url", std::string());
    EXPECT_EQ(url.rfind("instagram://library?LocalIdentifier=", 0), 0u) << url;
    // The search starts behind the scheme, whose own two slashes are allowed. A slash after that
    // would come from an identifier put in without encoding.
    EXPECT_EQ(url.find('/', std::string("instagram://").size()), std::string::npos) << "the identifier is encoded: " << url;
    EXPECT_EQ(ui::Toast::text(), "Instagram not installed.");
}

TEST_F(NewInstagramPostTest, PickerAnswersTakeLibraryItemsOnly) {
    auto photo = libraryPhoto("snow.jpg");
    auto editor = openEditor([&](auto& e) { e.setAsset(photo); });
    PostPickerAnswers answers(editor);
    EXPECT_TRUE(answers.answersVideosAsLibraryItems());
    // The editor starts with the photo chosen, so it is emptied first; otherwise a refused file
    // and the photo left in place would look alike.
    editor->selectedAsset = nullptr;
    editor->pickerAnswered(PickedMedia(fs::path("/tmp/lowQuality-1.mov")), nullptr);
    EXPECT_EQ(editor->selectedAsset, nullptr) << "a re-encoded file is not a library item";
    // The same call with a library item is taken, so the refusal above depends on the kind of
    // answer.
    editor->pickerAnswered(PickedMedia(photo), nullptr);
    EXPECT_EQ(editor->selectedAsset, photo);
}

TEST_F(NewInstagramPostTest, VideoFileGivenAsAFileComesBackAtOnce) {
    std::optional<fs::path> answered;
    // The result is read right after the call, with no step of the clock, so the answer has to
    // come before the function returns.
    NewInstagramPostViewController::getVideoUrlFromAsset(fs::path("/tmp/clip.mov"), [&](auto file) { answered = file; });
    EXPECT_EQ(answered, fs::path("/tmp/clip.mov"));
    // The check inside the callback would pass unnoticed if the callback never ran, so the flag
    // proves that it did.
    bool called = false;
    NewInstagramPostViewController::getVideoUrlFromAsset(photos::AssetPtr(), [&](auto file) {
        called = true;
        EXPECT_FALSE(file);
    });
    EXPECT_TRUE(called) << "no item answers nothing, and says so";
}

}  // namespace
}  // namespace velta::accounttest
