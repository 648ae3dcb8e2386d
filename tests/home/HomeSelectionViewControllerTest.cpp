// The home screen: its eight entries and what each opens, the picker it
// configures and what it does with the picker's answers (a photo, a free
// photo, a draft, a list of videos), and the slow-motion exports.

#include <cstdlib>

#include "editors/photo/ImageEditorViewController.h"
#include "home/ProjectsViewController.h"
#include "kit/VideoLayoutChoosing.h"
#include "input/TavorinMediaPickerController.h"
#include "kit/SlowMotionExport.h"
#include "model/VideoObject.h"
#include "platform/foundation/Random.h"
#include "platform/media/Composition.h"
#include "tests/home/HomeTest.h"

namespace velta::hometest {
namespace {

// The layout chooser as far as home needs it: it takes the files.
class FakeLayoutChooser : public ui::ViewController, public VideoLayoutChoosing {
public:
    const char* className() const override { return "FakeLayoutChooser"; }
    // Keeps the list as it was handed over, so a test can compare both the files and their order
    // once the chooser is on the stack.
    void setArrayVideo(const std::vector<fs::path>& files) override { arrayVideo = files; }
    std::vector<fs::path> arrayVideo;
};

// Runs ffmpeg through the shell to make a real one-second H.264 clip, 64 by 48 at 30 frames a
// second. The parent folders are made first because ffmpeg does not create them, and -y replaces a
// file left at the path. The path goes between single quotes, so it must not hold one itself. A
// failed run is recorded without stopping, and the path is returned all the same.
fs::path makeMovie(const fs::path& path) {
    fs::create_directories(path.parent_path());
    const std::string command = "ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=64x48:rate=30:duration=1 "
                                "-c:v libx264 -preset ultrafast -pix_fmt yuv420p '" + path.string() + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return path;
}

// Adds to the shared home world the care of one registration: tests here replace the video layout
// chooser in the screen factory, which is static and would carry a fake into the tests that
// follow.
class HomeScreenTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        // Read before the test body runs, while the maker from outside the test is still
        // registered.
        chooserMaker_ = ui::ScreenFactory::makerFor("Video", "VideoLayoutSelectionViewController");
    }
    void TearDown() override {
        // Put back first, since makers registered by the tests may refer to locals of a test body
        // that has already ended.
        ui::ScreenFactory::registerScreen("Video", "VideoLayoutSelectionViewController", chooserMaker_);
        HomeTest::TearDown();
    }
    ui::ScreenFactory::Maker chooserMaker_;  // the real chooser, put back after each test
    // Taps the entry and returns the picker it presented (nullptr: none).
    std::shared_ptr<TavorinMediaPickerController> openPicker(const std::string& entry) {
        driver_->tap(findByLabel(entry));
        // Presenting is animated on the virtual clock; one second of it brings the picker to rest.
        driver_->advance(1);
        // The picker is presented inside a navigation controller of its own, so it is found as the
        // top of that stack. If something else was presented, either cast gives nullptr.
        auto presented = std::dynamic_pointer_cast<ui::NavigationController>(navigation_->presentedViewController());
        if (!presented) return nullptr;
        return std::dynamic_pointer_cast<TavorinMediaPickerController>(presented->topViewController());
    }
    // Writes a solid blue JPEG into the Pictures folder the library reads and fetches it back as
    // an asset, or nullptr when the library lists no image. The file name is fixed, so a second
    // call in the same test would replace the first photo.
    photos::AssetPtr addPhoto(int w, int h) {
        EXPECT_TRUE(graphics::ImageCodec::writeJPEG(*graphics::Image::filled(w, h, graphics::Color::rgba(0, 0, 1)),
                                                    tempDir_ / "Pictures" / "photo.jpg", 0.9));
        auto assets = photos::PhotoLibrary::shared()->fetchAssetsWithMediaType(photos::MediaType::Image);
        return assets.empty() ? nullptr : assets.front();
    }
    // Returned as a string so that comparing it with a literal compares the text and not two
    // pointers.
    std::string topName() const { return navigation_->topViewController()->className(); }
};

TEST_F(HomeScreenTest, EntriesOpenTheirScreensOrStayInert) {
    struct Case {
        const char* label;
        const char* opens;  // the class pushed; nullptr: nothing happens
    };
    const Case cases[] = {
        {"Drafts", "ProjectsViewController"},
        {"Store", "StoreViewController"},
        {"Collage", "CollageImageSelectionViewController"},
        // The tab container's stand-ins say what will show there.
        {"Templates", "TemplatesViewController"},
        {"More Tools", "HomeViewController"},
        {"Settings", "SettingsViewController"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The app delegate is shared by all rows and showHome() does not renew it, so a store
        // screen kept by an earlier pass is dropped here.
        AppDelegate::shared()->storeListViewController = nullptr;
        // A new home on a new stack for each row, so the stack heights below count from one.
        auto home = showHome();
        auto entry = findByLabel(c.label);
        ASSERT_NE(entry, nullptr);
        driver_->tap(entry);
        driver_->advance(1);
        EXPECT_EQ(navigation_->presentedViewController(), nullptr);
        if (c.opens) {
            // Home at the bottom and the opened screen above it; nothing else may have been pushed
            // on the way.
            ASSERT_EQ(navigation_->viewControllers().size(), 2u);
            EXPECT_EQ(topName(), c.opens);
        } else {
            EXPECT_EQ(navigation_->viewControllers().size(), 1u);
        }
    }
    // All eight entries are there for the walk program and assistive tools.
    showHome();
    // The cast fails both when no view has the label and when the label sits on something that is
    // not a button.
    for (const char* label : {"Edit Photo", "Edit Video", "Collage", "Templates", "Drafts", "More Tools", "Settings",
                              "Store"})
        EXPECT_TRUE(std::dynamic_pointer_cast<ui::Button>(findByLabel(label))) << label;
}

TEST_F(HomeScreenTest, PickerEntriesPresentThePickerConfiguredForTheirEditor) {
    struct Case {
        const char* label;
        int64_t mediaType;
        const char* purpose;
        uint64_t maximum;
    };
    // The two rows differ in media type, in purpose, and in the maximum: 0 for the photo entry and
    // 10 for the video entry.
    for (const auto& c : {Case{"Edit Photo", 1, "ImageEditor", 0}, Case{"Edit Video", 2, "VideoEditor", 10}}) {
        SCOPED_TRACE(c.label);
        auto home = showHome();
        auto picker = openPicker(c.label);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->mediaType, c.mediaType);
        EXPECT_EQ(picker->accessibilityValue, c.purpose);
        EXPECT_EQ(picker->maximumNoOfImages, c.maximum);
        EXPECT_TRUE(picker->isForEdit);
        EXPECT_TRUE(picker->isDraftAvailable);
        // The picker answers through this field, so it has to be the home made in this pass and
        // not the one from the pass before.
        EXPECT_EQ(picker->deletage, home);
        // The style is read from the navigation controller around the picker, because that is the
        // controller being presented.
        EXPECT_EQ(navigation_->presentedViewController()->modalPresentationStyle(),
                  ui::ModalPresentationStyle::OverFullScreen);
        // Back in the picker: home dismisses it.
        home->imageSelectionDidCancelByController(picker);
        driver_->advance(1);
        EXPECT_EQ(navigation_->presentedViewController(), nullptr);
    }
}

TEST_F(HomeScreenTest, AppearingClosesLeftoverProgressAndMarksTheFirstVisit) {
    // Put up before home exists, as if another screen had left its progress showing.
    ui::ProgressHUD::show("Processing..");
    // False because the fixture resets the defaults. The key turns true once home has appeared, so
    // a true value means that the first visit is over.
    EXPECT_FALSE(foundation::UserDefaults::standard().boolForKey("isFirstTime"));
    showHome();
    EXPECT_FALSE(ui::ProgressHUD::isVisible());
    EXPECT_TRUE(foundation::UserDefaults::standard().boolForKey("isFirstTime"));
}

TEST_F(HomeScreenTest, APickedPhotoOpensTheEditorOnceThePickerIsGone) {
    auto home = showHome();
    // Large, and wider than tall, so the checks at the end can tell both that the size limit was
    // kept and that the picture still lies the same way.
    auto asset = addPhoto(4000, 3000);
    ASSERT_NE(asset, nullptr);

    // Another purpose: ignored, the picker stays.
    auto picker = openPicker("Edit Photo");
    ASSERT_NE(picker, nullptr);
    // The purpose travels in accessibilityValue, and home acts on an answer according to it.
    // Changing it here makes a valid photo arrive for a purpose that home does not serve.
    picker->accessibilityValue = "Collage";
    home->imageSelectionDidFinishWithImage(asset, picker);
    driver_->advance(1);
    EXPECT_NE(navigation_->presentedViewController(), nullptr);
    EXPECT_EQ(navigation_->viewControllers().size(), 1u);

    // Same picker, same asset, with the purpose put right: nothing else differs from the ignored
    // answer above.
    picker->accessibilityValue = "ImageEditor";
    home->imageSelectionDidFinishWithImage(asset, picker);
    driver_->advance(1);
    EXPECT_EQ(navigation_->presentedViewController(), nullptr);
    auto editor = std::dynamic_pointer_cast<ImageEditorViewController>(navigation_->topViewController());
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->image, nullptr);
    // A photo from the library sets neither flag; the free photo test below expects
    // isFreePhotoEditing to be true.
    EXPECT_FALSE(editor->isForEditImage);
    EXPECT_FALSE(editor->isFreePhotoEditing);
    // Fetched for the screen: the long side within the screen's pixels.
    const auto facts = foundation::Device::current();
    // Points times scale gives pixels. A screen of 390 by 844 at scale 3 would give 2532, and the
    // 4000 by 3000 photo would then fit as 2532 by 1899. The extra pixel in the check leaves room
    // for rounding.
    const double side = std::max(facts.screenSize.width, facts.screenSize.height) * facts.scale;
    EXPECT_LE(std::max(editor->image->pixelWidth(), editor->image->pixelHeight()), side + 1);
    EXPECT_GT(editor->image->pixelWidth(), editor->image->pixelHeight());
}

TEST_F(HomeScreenTest, AFreePhotoOpensTheEditorAsAFreePhoto) {
    auto home = showHome();
    auto picker = openPicker("Edit Photo");
    ASSERT_NE(picker, nullptr);
    auto picture = graphics::Image::filled(30, 20, graphics::Color::rgba(0, 1, 0));
    // This answer carries a finished picture instead of an asset, so nothing has to be fetched
    // from the library first.
    home->imageSelectionDidFinishWithUIImage(picture, picker);
    // While the picker slides away the editor is already under it: the home
    // screen never shows in between.
    driver_->advance(0.05);
    // Checked 0.05 seconds into the dismissal, long before the full second below has run, so an
    // editor pushed after the slide would fail here.
    EXPECT_NE(std::dynamic_pointer_cast<ImageEditorViewController>(navigation_->topViewController()), nullptr);
    driver_->advance(1);
    EXPECT_EQ(navigation_->presentedViewController(), nullptr);
    auto editor = std::dynamic_pointer_cast<ImageEditorViewController>(navigation_->topViewController());
    ASSERT_NE(editor, nullptr);
    // The same object, not an equal one: the picture is passed on without being scaled or copied.
    EXPECT_EQ(editor->image, picture);
    EXPECT_TRUE(editor->isFreePhotoEditing);
}

TEST_F(HomeScreenTest, ResumedDraftsOpenTheirEditorOrReportDamage) {
    // Both drafts go into the archive, which is why the damaged cases below still expect two
    // stored names.
    auto photoDraft = storeDraft(Draft::kTypeImage, 100, "photo");
    auto videoDraft = storeDraft(Draft::kTypeVideo, 200, "video");
    videoDraft->draftVideo = std::make_shared<VideoEditor>();
    auto clip = std::make_shared<VideoObject>();
    // No file is ever made at this path, so the draft has a clip in its list but no movie behind
    // it.
    clip->originalURL = tempDir_ / "gone.mov";
    videoDraft->draftVideo->arrayVideos.push_back(clip);

    struct Case {
        const char* entry;
        std::shared_ptr<Draft> draft;
        const char* legacyKey;  // removed when damaged; nullptr: the editor opens
    };
    // The first row is a draft that opens. The other two reach the damage report in different
    // ways: no draft at all, and a video draft whose clip has no file.
    const Case cases[] = {
        {"Edit Photo", photoDraft, nullptr},
        {"Edit Photo", nullptr, "DraftedImage"},
        {"Edit Video", videoDraft, "DraftedVideo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry + std::string(c.legacyKey ? " damaged" : " opens"));
        auto home = showHome();
        auto& defaults = foundation::UserDefaults::standard();
        // Both keys are set again on each pass, so that finding one absent afterwards proves that
        // home removed it.
        defaults.setBool("DraftedImage", true);
        defaults.setBool("DraftedVideo", true);
        ui::Toast::dismiss();
        auto picker = openPicker(c.entry);
        ASSERT_NE(picker, nullptr);
        // Must come before the draft is resumed, because the recording happens in the factory at
        // the moment the editor is made.
        recordImageEditors();
        // Editors from an earlier pass are dropped, so the size checked below counts this pass
        // alone.
        imageEditors_.clear();
        home->editingResumeForDraft(c.draft, picker);
        driver_->advance(1);
        if (!c.legacyKey) {
            ASSERT_EQ(imageEditors_.size(), 1u);
            EXPECT_EQ(imageEditors_[0]->draft, c.draft);
            EXPECT_EQ(navigation_->presentedViewController(), nullptr);
            continue;
        }
        EXPECT_EQ(ui::Toast::text(), "Opps! Project is Damaged.");
        EXPECT_FALSE(defaults.objectForKey(c.legacyKey).has_value());
        EXPECT_NE(navigation_->presentedViewController(), nullptr);  // the picker stays
        EXPECT_EQ(navigation_->viewControllers().size(), 1u);
        // Reporting the damage deletes nothing: both drafts are still in the archive.
        EXPECT_EQ(storedNames().size(), 2u);
        ui::Toast::dismiss();
        home->imageSelectionDidCancelByController(picker);
        driver_->advance(1);
    }
}

TEST_F(HomeScreenTest, PickedVideosAreGatheredInPickOrderThenTheChooserOpens) {
    std::shared_ptr<FakeLayoutChooser> chooser;
    // The maker writes to a local of this test by reference, so it must not run after the body
    // ends; TearDown replaces it.
    ui::ScreenFactory::registerScreen("Video", "VideoLayoutSelectionViewController", [&chooser] {
        chooser = std::make_shared<FakeLayoutChooser>();
        return chooser;
    });
    auto home = showHome();
    auto picker = openPicker("Edit Video");
    ASSERT_NE(picker, nullptr);
    std::vector<PickedMedia> picks;
    // The order c, a, b is neither sorted nor reversed, so any sorting on the way would show. The
    // files are never made, since only their paths are passed along.
    for (const char* name : {"c.mov", "a.mov", "b.mov"}) picks.emplace_back(tempDir_ / name);
    home->imageSelectionDidFinishWithImages(picks, picker);
    driver_->advance(1);
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->arrayVideo, (std::vector<fs::path>{tempDir_ / "c.mov", tempDir_ / "a.mov", tempDir_ / "b.mov"}));
    // The screen on the stack is the one that received the files, not a second one made by the
    // factory.
    EXPECT_EQ(navigation_->topViewController(), chooser);
    EXPECT_EQ(navigation_->presentedViewController(), nullptr);
    EXPECT_FALSE(ui::ProgressHUD::isVisible());
}

// Without a chooser to open, the person is told and the picker goes:
// nothing is left up with the files gathered for nobody.
TEST_F(HomeScreenTest, PickedVideosWithNoChooserToOpenSaySoAndCloseThePicker) {
    struct Case {
        const char* name;
        ui::ScreenFactory::Maker maker;
    };
    // An empty maker leaves the factory with nothing to make. The plain view controller can be
    // made but does not implement VideoLayoutChoosing, so there is no way to give it the files.
    // Both must end alike.
    const Case cases[] = {
        {"not registered", nullptr},
        {"takes no files", [] { return std::make_shared<ui::ViewController>(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::ScreenFactory::registerScreen("Video", "VideoLayoutSelectionViewController", c.maker);
        auto home = showHome();
        auto picker = openPicker("Edit Video");
        ASSERT_NE(picker, nullptr);
        home->imageSelectionDidFinishWithImages({PickedMedia(tempDir_ / "a.mov")}, picker);
        driver_->advance(1);
        EXPECT_EQ(ui::Toast::text(), "The video editor is not available.");
        EXPECT_FALSE(ui::ProgressHUD::isVisible());
        EXPECT_EQ(navigation_->presentedViewController(), nullptr);
        EXPECT_EQ(navigation_->viewControllers().size(), 1u);
        ui::Toast::dismiss();
    }
}

// An item with no file ends the gathering: "Processing.." goes, "Error!"
// shows, the picker is dismissed and nothing opens.
TEST_F(HomeScreenTest, AVideoWithoutAFileEndsTheGatheringWithAnError) {
    // Set when the factory is asked for the chooser, so a false value at the end shows that none
    // was made, not merely that none is on the stack.
    bool opened = false;
    ui::ScreenFactory::registerScreen("Video", "VideoLayoutSelectionViewController", [&opened] {
        opened = true;
        return std::make_shared<FakeLayoutChooser>();
    });
    auto movie = makeMovie(tempDir_ / "Videos" / "clip.mp4");
    auto videos = photos::PhotoLibrary::shared()->fetchAssetsWithMediaType(photos::MediaType::Video);
    ASSERT_EQ(videos.size(), 1u);
    // Removed after the fetch: the asset is still in hand but has no movie behind it. Removed
    // earlier, the library would have had no video to list.
    fs::remove(movie);

    auto home = showHome();
    auto picker = openPicker("Edit Video");
    ASSERT_NE(picker, nullptr);
    // The first item is a plain path and the second is the asset without a file, so the error has
    // to end the gathering although one item was good.
    home->imageSelectionDidFinishWithImages({PickedMedia(tempDir_ / "first.mov"), PickedMedia(videos.front())}, picker);
    // Checked before any clock or loop has run: the progress goes up within the call itself.
    EXPECT_TRUE(ui::ProgressHUD::isVisible());
    EXPECT_EQ(ui::ProgressHUD::text(), "Processing..");
    EXPECT_TRUE(settleUntil([] { return !ui::ProgressHUD::isVisible(); }));
    driver_->advance(1);
    EXPECT_EQ(ui::Toast::text(), "Error!");
    EXPECT_FALSE(opened);
    EXPECT_EQ(navigation_->presentedViewController(), nullptr);
    EXPECT_EQ(navigation_->viewControllers().size(), 1u);
}

TEST_F(HomeScreenTest, SlowMotionExportsNeverOverwriteAndFailVisibly) {
    const auto folder = SlowMotionExport::slomoFolder();
    fs::create_directories(folder);
    // Takes the name with number 5, and its text lets the test see later whether the file was
    // written over.
    std::ofstream(folder / "mergeSlowMoVideo-5.mov") << "a draft's clip";
    {
        foundation::ScopedRandomSource random(std::make_shared<foundation::ScriptedRandomSource>(
            std::vector<uint32_t>{5, 5, 7}));
        // The scripted source hands out 5, 5 and 7. The name with 5 is taken both times, so the
        // search goes on to 7, the first free one.
        EXPECT_EQ(SlowMotionExport::uniqueOutputPath(folder), folder / "mergeSlowMoVideo-7.mov");
    }

    auto source = media::Asset::open(makeMovie(tempDir_ / "slow.mp4").string());
    ASSERT_NE(source, nullptr);
    auto composition = media::Composition::create();
    // The whole clip, placed at the start. A composition has no movie file of its own, so it has
    // to go through a real export, unlike the plain asset at the end of this test.
    ASSERT_TRUE(composition->insertTimeRange({media::Time::zero(), source->duration()}, *source, media::Time::zero()));
    // The outer optional tells whether an answer came and the inner one whether it held a file.
    // The result merges the two, so a missing answer also comes back empty; the expectation on
    // settleUntil is what sets it apart from a failed export.
    auto exportOnce = [&] {
        std::optional<std::optional<fs::path>> answer;
        SlowMotionExport::exportMovie(composition, [&answer](std::optional<fs::path> file) { answer = file; });
        EXPECT_TRUE(settleUntil([&] { return answer.has_value(); }));
        return answer.value_or(std::nullopt);
    };
    {
        foundation::ScopedRandomSource random(std::make_shared<foundation::ScriptedRandomSource>(
            std::vector<uint32_t>{5, 9}));
        // With 5 and 9 scripted, 5 is still taken by the draft's clip and the export goes to 9.
        auto file = exportOnce();
        ASSERT_TRUE(file);
        EXPECT_EQ(*file, folder / "mergeSlowMoVideo-9.mov");
        EXPECT_GT(fs::file_size(*file), 0u);
    }
    // The first letter of "a draft's clip": the older file was left as it was.
    EXPECT_EQ(std::ifstream(folder / "mergeSlowMoVideo-5.mov").get(), 'a');

    // A file where the folder should be: the export fails and says so.
    fs::remove_all(folder);
    // With a plain file at the folder's path the folder cannot be made, so the export has nowhere
    // to write.
    std::ofstream(folder) << "in the way";
    EXPECT_FALSE(exportOnce());
    // A movie file passes through; no movie gives nothing.
    std::optional<std::optional<fs::path>> passed, none;
    SlowMotionExport::exportMovie(source, [&](std::optional<fs::path> f) { passed = f; });
    SlowMotionExport::exportMovie(nullptr, [&](std::optional<fs::path> f) { none = f; });
    EXPECT_TRUE(settleUntil([&] { return passed.has_value() && none.has_value(); }));
    // The answer is the source's own path, so a movie that already is a file is not exported
    // again.
    EXPECT_EQ(passed.value_or(std::nullopt), fs::path(source->path()));
    // The fallback path "x" matters: had no answer come, value_or would give a filled optional and
    // the check would fail, so silence cannot pass for an empty answer.
    EXPECT_FALSE(none.value_or(fs::path("x")));
}

}  // namespace
}  // namespace velta::hometest
