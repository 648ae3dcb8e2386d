// The collage's drafts on real files: a save writes every photo under a
// name of its own and reopens to the same canvas; a re-save replaces the
// draft, keeps the sticker files its layers name and drops the rest; a save
// that fails leaves the stored draft as it was; unreadable photos and
// hostile draft names are handled before anything is shown or touched.

#include "editors/collage/CollageDraftStore.h"

#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "kit/FeaturedLabel.h"
#include "kit/StickerView.h"
#include "model/DraftArchive.h"
#include "model/StoragePaths.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/FileUtil.h"
#include "platform/graphics/ImageCodec.h"
#include "tests/support/AppTest.h"
#include "tests/support/BlockedDefaults.h"
#include "tests/support/PictureDifference.h"

namespace velta::collagetest {
namespace {

namespace fs = std::filesystem;
using foundation::AffineTransform;

// A picture whose every pixel differs from its neighbours', in a hue of its own.
graphics::ImagePtr gradient(int width, int height, uint32_t blue) {
    // Both sides must be above zero, as they are divisors below, and at most 200 pixels for
    // neighbouring pixels to differ: at a width of 40, red climbs 5 steps a pixel, from 30 to 225.
    auto picture = graphics::Image::create(width, height);
    for (int y = 0; y < height; ++y) {
        uint32_t* row = picture->row(y);
        for (int x = 0; x < width; ++x) {
            uint32_t r = uint32_t(30 + 200 * x / width), g = uint32_t(30 + 200 * y / height);
            // Red and green stay within 30..229 and blue is masked to a byte, so no channel spills
            // into the next; alpha is full.
            row[x] = 0xFF000000u | r << 16 | g << 8 | (blue & 255);
        }
    }
    return picture;
}

// Goes by the file's first bytes, not its extension, since a save puts PNG data under ".jpg"
// names. A file that gives no bytes counts as not PNG.
bool isPNG(const fs::path& file) {
    auto bytes = foundation::readFile(file);
    return bytes && bytes->rfind("\x89PNG", 0) == 0;
}

// The regular files of a folder and their bytes.
std::map<std::string, std::string> folderContent(const fs::path& folder) {
    // Keyed by name, so two snapshots compare with == whatever order the folder lists its entries
    // in. Subfolders are skipped, and a file that cannot be read appears with empty bytes.
    std::map<std::string, std::string> content;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) content[entry.path().filename().string()] = foundation::readFile(entry.path()).value_or("");
    return content;
}

// Gives each test an animated sticker file on disk and a clock that stands still. collage() builds
// the canvas to save and remembers its sticker in sticker_; reopen() restores a draft onto a new
// canvas_, which the tests then inspect.
class CollageDraftStoreTest : public testsupport::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        gif_ = StoragePaths::documents() / "CUSTOM STICKER" / "moving.gif";
        fs::create_directories(gif_.parent_path());
        auto red = graphics::Image::filled(8, 8, graphics::Color::rgba(1, 0, 0, 1));
        auto blue = graphics::Image::filled(8, 8, graphics::Color::rgba(0, 0, 1, 1));
        // Two frames of different colours make the file an animation, so a sticker later flattened
        // to a still picture is noticed. If the write fails, GoogleTest skips the test's body but
        // still runs TearDown.
        ASSERT_TRUE(graphics::ImageCodec::writeGIF(*graphics::Image::animated({red, blue}, {0.1, 0.1}), gif_));
        // Every photo of a save is written within the same instant.
        setClock(1765900000.25);
    }
    void TearDown() override {
        // The clock is set through a static call and not held by the fixture, so without this the
        // frozen time would carry over into whatever runs next in the process.
        foundation::Date::setClockForTesting(nullptr);
        AppTest::TearDown();
    }

    static CollagePhotoState photo(graphics::ImagePtr picture, foundation::Rect bounds, foundation::Point center,
                                   AffineTransform turn, graphics::Color border, double borderSize) {
        CollagePhotoState p;
        p.image = picture;
        // The source has the shown picture's size but blue 7, where collage() gives the shown
        // pictures 200 and 60. Swapping the two files of a photo therefore shows up in a pixel
        // comparison.
        p.sourceImage = gradient(picture->pixelWidth(), picture->pixelHeight(), 7);
        p.bounds = bounds;
        p.center = center;
        p.transform = turn;
        p.borderColor = border;
        p.borderSize = borderSize;
        return p;
    }
    // Two photos, a centred text with line spacing, the animated custom
    // sticker, a caption and a photo background.
    CollageCanvasState collage() {
        // Each call builds new views and points sticker_ at the newest sticker, so comparisons
        // with sticker_ hold only for the latest collage.
        CollageCanvasState state;
        // The transform is a quarter turn: its diagonal is zero although it is a valid turn, which
        // matters to the check for turns that were never set.
        state.photos.push_back(photo(gradient(40, 30, 200), {0, 0, 150, 110}, {90, 80}, AffineTransform{0, 1, -1, 0, 0, 0},
                                     graphics::Color::whiteColor(), 5));
        state.photos.push_back(photo(gradient(30, 40, 60), {0, 0, 100, 140}, {220, 260}, AffineTransform{},
                                     graphics::Color::rgba(1, 0, 0, 1), 2.5));
        state.dictRatio = RatioRow{{"name", "4:5"}, {"image", "ratio45"}, {"ratio", "0.8"}};
        state.background.backgroundType = 2;
        state.background.backgroundColor = graphics::Color::rgba(0, 0.5, 1, 1);
        state.background.backgroundIntensity = 0.5;
        state.background.backgroundImage = gradient(20, 20, 90);
        auto text = FeaturedLabel::initWithFrame({20, 300, 200, 80});
        text->setText("hello\nthere");
        text->setTextAlignment(2);
        text->setTextLineSpacing(6);
        sticker_ = StickerView::initWithStickerPath(gif_, true, {100, 40, 80, 80});
        sticker_->setStickerPath(gif_.string());
        // The text goes in ahead of the sticker, while a reopened draft lists stickers first, so
        // the layers come back in the other order.
        state.layers = {text, sticker_};
        state.meme = {"TOP TEXT", 12};
        state.thumbnail = gradient(30, 38, 1);
        return state;
    }
    // No drafts at all.
    static void startAfresh() {
        // The list is stored apart from the draft folders, so both are cleared; otherwise the list
        // would name folders that are gone. The assertion below ends only this helper, not the
        // test that called it.
        fs::remove_all(StoragePaths::draftsFolder());
        ASSERT_TRUE(DraftArchive::storeDrafts({}));
    }
    static void setClock(double unixTime) {
        // The time is captured by value and stays put until the next setClock, so everything named
        // or dated by the clock within one save gets the same time.
        foundation::Date::setClockForTesting([unixTime] { return foundation::Date::fromUnixTime(unixTime); });
    }
    // A function that returns a value cannot use ASSERT, so a list that fails to load is recorded
    // as a failure and comes back empty; the caller's size check then stops the test.
    static DraftArchive::DraftList drafts() {
        auto list = DraftArchive::loadDrafts();
        EXPECT_TRUE(list);
        return list.value_or(DraftArchive::DraftList{});
    }
    std::optional<CollageDraftStore::Restored> reopen(const Draft& draft, std::string* error = nullptr) {
        // Held in a member so that the canvas outlives the call and its subviews can be checked,
        // also after a refused open. Each reopen replaces the previous canvas.
        canvas_ = std::make_shared<ui::View>(foundation::Rect{0, 0, 375, 468});
        return CollageDraftStore::open(draft, *canvas_, {}, error);
    }

    fs::path gif_;
    StickerViewPtr sticker_;
    ui::ViewPtr canvas_;
};

TEST_F(CollageDraftStoreTest, ASaveReopensToTheSameCollage) {
    auto state = collage();
    std::string error;
    // The null second argument means that no draft is being replaced, so the list must end up with
    // exactly one entry.
    auto saved = CollageDraftStore::save(state, nullptr, &error);
    ASSERT_TRUE(saved) << error;
    auto list = drafts();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->draftType, Draft::kTypeFreeCollage);
    EXPECT_EQ(list[0]->draftDate, saved->draftDate);
    ASSERT_TRUE(saved->draftCollage);
    const auto& record = *saved->draftCollage;
    auto folder = *StoragePaths::draftFolder(*saved->draftName);

    // Four picture files with distinct names although written in one instant,
    // each PNG data under the ".jpg" names.
    std::set<std::string> names;
    ASSERT_EQ(record.arrayPhotos.size(), 2u);
    for (const auto& p : record.arrayPhotos) {
        for (const auto& name : {*p->strImagePath, *p->strSubImagePath}) {
            names.insert(name);
            EXPECT_TRUE(isPNG(folder / name)) << name;
        }
    }
    EXPECT_EQ(names.size(), 4u);
    // The clock's fraction .25 is written with six decimals. The second photo finds the same time
    // and gets "-1" ahead of "_sub" and the extension, so the two files of a photo still share a
    // stem.
    EXPECT_EQ(record.arrayPhotos[0]->strImagePath, "1765900000.250000.jpg");
    EXPECT_EQ(record.arrayPhotos[0]->strSubImagePath, "1765900000.250000_sub.jpg");
    EXPECT_EQ(record.arrayPhotos[1]->strImagePath, "1765900000.250000-1.jpg");
    EXPECT_EQ(record.arrayPhotos[1]->strSubImagePath, "1765900000.250000-1_sub.jpg");
    EXPECT_TRUE(isPNG(folder / "DraftThumb.png"));
    EXPECT_TRUE(isPNG(folder / "backgroundImage.jpg"));
    // The custom sticker has a copy of its own, still a GIF.
    ASSERT_EQ(record.arraySticker.size(), 1u);
    EXPECT_EQ(fs::path(*record.arraySticker[0]->StickerPath).extension(), ".gif");
    // With the original gone, the reopened sticker can only be animated if it is read from the
    // draft's own copy.
    fs::remove(gif_);

    auto back = reopen(*saved, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(back->isFreeCollage);
    EXPECT_EQ(back->photosLeftOut, 0u);
    ASSERT_EQ(back->photos.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const auto &was = state.photos[i], &is = back->photos[i];
        EXPECT_EQ(is.tag, int64_t(i));
        EXPECT_EQ(is.bounds, was.bounds);
        EXPECT_EQ(is.center, was.center);
        EXPECT_EQ(is.transform, was.transform);
        EXPECT_EQ(is.borderColor, was.borderColor);
        EXPECT_EQ(is.borderSize, was.borderSize);
        // PNG is lossless, so not even one step of difference is allowed, despite the ".jpg"
        // names.
        EXPECT_EQ(testsupport::comparePictures(*is.image, *was.image).max, 0);
        EXPECT_EQ(testsupport::comparePictures(*is.sourceImage, *was.sourceImage).max, 0);
    }
    EXPECT_EQ(back->dictRatio, state.dictRatio);
    EXPECT_EQ(back->background.backgroundType, 2u);
    EXPECT_EQ(back->background.backgroundColor, state.background.backgroundColor);
    ASSERT_TRUE(back->background.backgroundImage);
    EXPECT_EQ(testsupport::comparePictures(*back->background.backgroundImage, *state.background.backgroundImage).max, 0);
    EXPECT_EQ(back->meme.text, "TOP TEXT");
    EXPECT_EQ(back->meme.y, 12);

    EXPECT_EQ(back->layersLeftOut, 0u);
    ASSERT_EQ(back->layers.size(), 2u);  // stickers first, then texts
    auto sticker = std::dynamic_pointer_cast<StickerView>(back->layers[0]);
    auto text = std::dynamic_pointer_cast<FeaturedLabel>(back->layers[1]);
    ASSERT_TRUE(sticker && text);
    EXPECT_TRUE(sticker->stickerImage()->isAnimated());
    EXPECT_EQ(sticker->center(), sticker_->center());
    EXPECT_EQ(text->text(), "hello\nthere");
    EXPECT_EQ(text->TextAlignment(), 2);
    EXPECT_EQ(text->TextLineSpacing(), 6);
    // open() hands back layers already placed on the canvas it was given, not loose views for the
    // caller to add.
    for (const auto& layer : back->layers) EXPECT_EQ(layer->superview(), canvas_.get());
}

// Save, reopen and save twice more: one draft all along, in its folder,
// with the files of its last save only, its sticker still animated.
TEST_F(CollageDraftStoreTest, ReSavingReplacesTheDraftAndKeepsOnlyTheFilesItNames) {
    auto state = collage();
    auto first = CollageDraftStore::save(state, nullptr);
    ASSERT_TRUE(first);
    fs::remove(gif_);
    auto folder = *StoragePaths::draftFolder(*first->draftName);
    // Remembers the first save's file names, to check at the end that its photo and background
    // files are gone.
    auto firstFiles = folderContent(folder);

    auto back = reopen(*first);
    ASSERT_TRUE(back);
    CollageCanvasState again = collage();
    again.photos = {back->photos[1]};  // the first photo was deleted
    // The collage built above has a sticker that names the deleted GIF. The reopened layers
    // replace it, as theirs comes from the draft's copy.
    again.layers = back->layers;
    // Dropping the background picture means that the backgroundImage.jpg of the first save has to
    // disappear too.
    again.background.backgroundImage = nullptr;
    std::shared_ptr<Draft> held = first;
    // The second round saves the same layer objects after the first has already replaced the draft
    // on disk, so a sticker file lost in a replacement would surface here.
    for (int save = 0; save < 2; ++save) {
        SCOPED_TRACE(save);
        // Each round moves the clock a second on, so the date in the list shows which save it
        // holds, while the draft's name must stay that of the first save.
        setClock(1765900100.5 + save);
        std::string error;
        auto saved = CollageDraftStore::save(again, held, &error);
        ASSERT_TRUE(saved) << error;
        auto list = drafts();
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0]->draftName, first->draftName);
        EXPECT_EQ(list[0]->draftDate, saved->draftDate);
        // The next round replaces the draft just saved, as an editor that stays open would, and
        // not the first one again.
        held = saved;
    }
    const auto& record = *held->draftCollage;
    ASSERT_EQ(record.arrayPhotos.size(), 1u);
    ASSERT_EQ(record.arraySticker.size(), 1u);
    // Five files: the two pictures of the one photo left, the sticker, the thumbnail and the
    // record. Comparing whole sets catches a stray file as well as a missing one.
    std::set<std::string> expected{*record.arrayPhotos[0]->strImagePath, *record.arrayPhotos[0]->strSubImagePath,
                                   *record.arraySticker[0]->StickerPath, "DraftThumb.png",
                                   DraftArchive::kRecordFileName};
    std::set<std::string> present;
    for (const auto& [name, bytes] : folderContent(folder)) present.insert(name);
    EXPECT_EQ(present, expected);
    // Covers the four photo files and the background of the first save. Sticker copies are exempt
    // because a re-save may keep them; the surviving photo is not, as it is written again under a
    // name from the later time.
    for (const auto& [name, bytes] : firstFiles)
        if (name.find(".jpg") != std::string::npos && name.rfind("Sticker-", 0) != 0)
            EXPECT_FALSE(fs::exists(folder / name)) << "stale photo file " << name;

    auto last = reopen(*held);
    ASSERT_TRUE(last);
    ASSERT_EQ(last->photos.size(), 1u);
    EXPECT_EQ(testsupport::comparePictures(*last->photos[0].image, *state.photos[1].image).max, 0);
    ASSERT_EQ(last->layers.size(), 2u);
    auto sticker = std::dynamic_pointer_cast<StickerView>(last->layers[0]);
    ASSERT_TRUE(sticker);
    EXPECT_TRUE(sticker->stickerImage()->isAnimated());
    // Looks at the drafts folder itself, beside the draft's own folder: nothing with ".saving-" in
    // its name may remain once a save has ended.
    for (const auto& entry : fs::directory_iterator(StoragePaths::draftsFolder()))
        EXPECT_EQ(entry.path().filename().string().find(".saving-"), std::string::npos) << entry.path();
}

TEST_F(CollageDraftStoreTest, AFailedSaveReportsItAndLeavesTheStoredDraftAsItWas) {
    struct Case {
        const char* what;
        // Runs between a good save and the one that must fail, and may change the new state, the
        // stored folder or the defaults.
        std::function<void(CollageCanvasState&, const fs::path& folder)> damage;
    };
    // Lives outside the table because the last case's lambda fills it by reference and the loop
    // empties it after the failed save.
    std::unique_ptr<testsupport::BlockedDefaults> blocked;
    const Case cases[] = {
        {"a file cannot be replaced",
         [](CollageCanvasState&, const fs::path& folder) {
             // A folder takes the picture's place, and the entry inside keeps it from being
             // removed or replaced like an empty one.
             fs::remove(folder / "backgroundImage.jpg");
             fs::create_directories(folder / "backgroundImage.jpg" / "inside");
         }},
        {"a sticker's picture cannot be read",
         [this](CollageCanvasState& state, const fs::path&) {
             auto gone = StickerView::initWithStickerPath(tempDir_ / "gone.png", true, {0, 0, 50, 50});
             state.layers.push_back(gone);
         }},
        {"a photo has no picture", [](CollageCanvasState& state, const fs::path&) { state.photos.push_back({}); }},
        {"the drafts list cannot be stored",
         [&blocked](CollageCanvasState&, const fs::path&) {
             blocked = std::make_unique<testsupport::BlockedDefaults>();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case left behind, such as the folder standing in for
        // backgroundImage.jpg.
        startAfresh();
        auto saved = CollageDraftStore::save(collage(), nullptr);
        ASSERT_TRUE(saved);
        auto folder = *StoragePaths::draftFolder(*saved->draftName);
        auto state = collage();
        // The failing save has one photo and the stored draft two, so the count of 2 checked below
        // tells which of them the list holds.
        state.photos.pop_back();
        c.damage(state, folder);
        // Taken after the damage, so that only changes made by the failed save itself can show up
        // as a difference.
        auto before = folderContent(folder);
        std::string error;
        EXPECT_FALSE(CollageDraftStore::save(state, saved, &error));
        EXPECT_FALSE(error.empty());
        // The defaults must be usable again before drafts() reads the list below.
        blocked.reset();

        EXPECT_EQ(folderContent(folder), before);
        auto list = drafts();
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0]->draftDate, saved->draftDate);
        EXPECT_EQ(list[0]->draftCollage->arrayPhotos.size(), 2u);
        for (const auto& entry : fs::directory_iterator(StoragePaths::draftsFolder()))
            EXPECT_EQ(entry.path().filename().string().find(".saving-"), std::string::npos) << entry.path();
    }
}

TEST_F(CollageDraftStoreTest, PhotosThatCannotBeReadAreLeftOutAndCounted) {
    struct Case {
        const char* what;
        // The first two flags delete the shown or the source file; garbage overwrites both with
        // text, so they exist but do not decode.
        bool shownGone, sourceGone, garbage;
        size_t leftOut;
    };
    const Case cases[] = {
        {"both files missing", true, true, false, 1},
        {"only the source left", true, false, false, 0},
        {"only the shown picture left", false, true, false, 0},
        {"both files garbage", false, false, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startAfresh();
        auto state = collage();
        auto saved = CollageDraftStore::save(state, nullptr);
        ASSERT_TRUE(saved);
        auto folder = *StoragePaths::draftFolder(*saved->draftName);
        // Only the first photo is damaged; the second serves as the control that must come back in
        // every case.
        const auto& damaged = *saved->draftCollage->arrayPhotos[0];
        for (const auto& [gone, name] : {std::pair{c.shownGone, *damaged.strImagePath},
                                         std::pair{c.sourceGone, *damaged.strSubImagePath}}) {
            if (gone) fs::remove(folder / name);
            if (c.garbage) std::ofstream(folder / name, std::ios::trunc) << "not a picture";
        }
        auto back = reopen(*saved);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->photosLeftOut, c.leftOut);
        ASSERT_EQ(back->photos.size(), 2 - c.leftOut);
        // The photo that stays keeps the tag of its place in the saved list.
        EXPECT_EQ(back->photos.back().tag, 1);
        EXPECT_EQ(back->photos.back().center, state.photos[1].center);
        if (c.leftOut == 0) {
            // Whichever picture survives stands in for both. With the shown file gone, image and
            // sourceImage both equal the saved source. When the photo is left out, photos[0] is
            // the second photo, so this check is skipped.
            const auto& kept = c.shownGone ? state.photos[0].sourceImage : state.photos[0].image;
            EXPECT_EQ(testsupport::comparePictures(*back->photos[0].image, *kept).max, 0);
            EXPECT_EQ(testsupport::comparePictures(*back->photos[0].sourceImage, *kept).max, 0);
        }
    }
}

// A record whose turn was never set (all zero) would flatten its photo to
// nothing; it shows unturned, and a real turn comes back as it was.
TEST_F(CollageDraftStoreTest, APhotoWithoutATurnShowsUnturned) {
    auto saved = CollageDraftStore::save(collage(), nullptr);
    ASSERT_TRUE(saved);
    Draft edited = *saved;
    // Copying a record copies only the pointers to its photos, so the collage and the photo are
    // each copied before the change; saved and the files on disk stay as they were.
    auto record = std::make_shared<Collage>(*saved->draftCollage);
    auto second = std::make_shared<Photo>(*record->arrayPhotos[1]);
    second->imageTransform = AffineTransform{0, 0, 0, 0, 0, 0};
    record->arrayPhotos[1] = second;
    edited.draftCollage = record;
    auto back = reopen(edited);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->photos.size(), 2u);
    // A test of the diagonal alone would take this quarter turn for an unset one: its determinant
    // is 0*0 - 1*(-1) = 1, while that of the all-zero transform is 0.
    EXPECT_EQ(back->photos[0].transform, (AffineTransform{0, 1, -1, 0, 0, 0}));
    EXPECT_EQ(back->photos[1].transform, AffineTransform::identity());
}

TEST_F(CollageDraftStoreTest, HostileNamesAreRefusedBeforeAnyPathIsBuilt) {
    auto saved = CollageDraftStore::save(collage(), nullptr);
    ASSERT_TRUE(saved);
    auto outside = StoragePaths::documents() / "outside";
    fs::create_directories(outside);
    auto picture = *saved->draftCollage->arrayPhotos[0]->strImagePath;
    // Puts a readable picture outside the drafts, so that a name leading there would find
    // something to load and not fail merely because the file is missing.
    fs::copy_file(*StoragePaths::draftFolder(*saved->draftName) / picture, outside / picture);

    for (const char* name : {"../outside", "..", "", "a/b", "/tmp", "."}) {
        SCOPED_TRACE(name);
        Draft hostile = *saved;
        hostile.draftName = name;
        std::string error;
        EXPECT_FALSE(reopen(hostile, &error));
        EXPECT_FALSE(error.empty());
        // A refused draft must not have put any layer on the canvas.
        EXPECT_TRUE(canvas_->subviews().empty());
    }
    // A picture name that leaves the folder reads nothing.
    Draft escaping = *saved;
    auto collageRecord = std::make_shared<Collage>(*saved->draftCollage);
    auto photoRecord = std::make_shared<Photo>(*collageRecord->arrayPhotos[0]);
    photoRecord->strImagePath = "../../outside/" + picture;
    // Both names have to lead outside: if the source name still worked, its picture would stand in
    // for the shown one and nothing would be counted as left out.
    photoRecord->strSubImagePath = photoRecord->strImagePath;
    collageRecord->arrayPhotos[0] = photoRecord;
    escaping.draftCollage = collageRecord;
    auto back = reopen(escaping);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->photosLeftOut, 1u);

    // Replacing a draft with a hostile name writes a folder of its own and
    // touches nothing outside the drafts.
    Draft hostile = *saved;
    hostile.draftName = "../outside";
    auto list = drafts();
    // The stored list carries the same name as the draft passed in, so the save meets it in both
    // places.
    list[0]->draftName = "../outside";
    ASSERT_TRUE(DraftArchive::storeDrafts(list));
    setClock(1765900200.75);
    auto resaved = CollageDraftStore::save(collage(), std::make_shared<Draft>(hostile));
    ASSERT_TRUE(resaved);
    EXPECT_TRUE(StoragePaths::draftFolder(*resaved->draftName));
    // Still just the copied picture: the save neither wrote into the outside folder nor cleared it
    // as the draft's old one.
    EXPECT_EQ(folderContent(outside).size(), 1u);
}

TEST_F(CollageDraftStoreTest, TheExportScaleGivesTheLongerSideOfTheQuality) {
    struct Case {
        foundation::Size canvas;
        int64_t quality;
        double longerSide;
    };
    // Qualities 1 to 3 give 1024 pixels a step on the longer side: a 375 x 500 canvas at quality 2
    // gets the scale 2048 / 500 = 4.096. Qualities 0 and 7 fall back to that of 2.
    const Case cases[] = {
        {{375, 500}, 2, 2048}, {{500, 375}, 3, 3072}, {{320, 320}, 1, 1024},
        {{375, 500}, 0, 2048},  // a setting out of range renders at the default
        {{375, 500}, 7, 2048},
    };
    for (const auto& c : cases) {
        double scale = CollageDraftStore::exportScale(c.canvas, c.quality);
        EXPECT_DOUBLE_EQ(std::max(c.canvas.width, c.canvas.height) * scale, c.longerSide);
    }
    // An empty canvas has no longer side to divide by and gets the scale 1.
    EXPECT_EQ(CollageDraftStore::exportScale({0, 0}, 2), 1);
}

}  // namespace
}  // namespace velta::collagetest
