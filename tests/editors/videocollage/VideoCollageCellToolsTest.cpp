// The selected cell's tools: the strip each kind of cell offers, the
// photo's turns and flips (in the record, so a rebuild shows them), the
// volume slider, the trim screen's answer and Change, which keeps the
// canvas's text and sticker layers.

#include <algorithm>
#include <fstream>

#include "editors/videocollage/TrimVideoCollageViewController.h"
#include "editors/videotools/CropVideoViewController.h"
#include "editors/videocollage/VideoCollageRules.h"
#include "input/TavorinMediaPickerController.h"
#include "kit/CropScreenController.h"
#include "platform/foundation/GeometryStrings.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Toast.h"
#include "editors/videocollage/VideoCollagePanels.h"
#include "tests/editors/videocollage/VideoCollageFixture.h"

namespace velta::videocollagetest {
namespace {

using graphics::Color;

// One frame string for each cell, in cell order. The two-cell tests below open with this pair, so
// index 0 and index 1 mean the same place in each of them; the single-photo tests pass one string
// of their own.
const std::vector<std::string> kTwoCells = {"7_7_150_306", "164_7_150_306"};
const Color kRed = Color::rgba(1, 0, 0), kBlue = Color::rgba(0, 0, 1), kGreen = Color::rgba(0, 1, 0),
            kWhite = Color::rgba(1, 1, 1);

class VideoCollageCellToolsTest : public VideoCollageTest {
protected:
    // A photo of four quarters: red, blue over green, white.
    photos::AssetPtr addQuarters(const std::string& name) {
        // Twice as wide as high, so a quarter turn shows in the size as well as in the colours.
        auto image = graphics::Image::create(80, 40);
        // Indexed by row, then column: the pixel at x 50, y 10 gives quarters[0][1], which is
        // blue.
        const Color quarters[2][2] = {{kRed, kBlue}, {kGreen, kWhite}};
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 80; ++x) {
                const Color& c = quarters[y / 20][x / 40];
                // Packs the colour as opaque ARGB, one byte for each channel; red comes out as
                // 0xffff0000.
                image->row(y)[x] =
                    0xff000000u | uint32_t(c.r * 255) << 16 | uint32_t(c.g * 255) << 8 | uint32_t(c.b * 255);
            }
        // The pixels were written straight through row(), so the image is told of the change
        // before it is encoded.
        image->markDirty();
        auto file = pictures() / name;
        // JPEG loses a little colour even at full quality, which is why expectColor compares with
        // a tolerance. EXPECT is used because a fatal ASSERT cannot stand in a function that
        // returns a value.
        EXPECT_TRUE(graphics::ImageCodec::writeJPEG(*image, file, 1.0));
        return assetFor(file);
    }
    void select(VideoCollageViewController& collage, size_t cell) {
        // A cell's view carries the tag 1000 plus its index, so the tap lands on the view itself
        // and goes through the same touch path as a finger.
        driver_->tap(collage.viewMain->viewWithTag(1000 + int(cell)));
        pass(0.5);
    }
    std::vector<std::string> titles(const VideoCollageViewController& collage) {
        std::vector<std::string> out;
        // An item without a title still adds an empty string, so positions here match those in
        // arrayAdjust. The use helper passes such a position back as the row to select.
        for (const auto& item : collage.arrayAdjust) out.push_back(item->strEditFeatureTitle.value_or(""));
        return out;
    }
    // Finds the tool by title because its place depends on the kind of cell: "Crop" is third for a
    // photo and second for a clip. A missing tool ends this helper but not the calling test, which
    // goes on with its next line.
    void use(VideoCollageViewController& collage, const std::string& tool) {
        auto all = titles(collage);
        auto at = std::find(all.begin(), all.end(), tool);
        ASSERT_NE(at, all.end()) << tool;
        collage.collectionVwAdjustDidSelect(size_t(at - all.begin()));
        pass(0.5);
    }
    fs::path pickedFileOf(const photos::AssetPtr& asset) { return asset ? asset->filePath : fs::path(); }
    // Gives null when the cell's content is not an image view or has no image, so callers assert
    // on the result before they read it.
    graphics::ImagePtr shown(const VideoCollageViewController& collage, size_t cell) {
        auto picture = std::dynamic_pointer_cast<ui::ImageView>(collage.cellPlayback[cell].content);
        return picture ? picture->image() : nullptr;
    }
};

// The point is given as fractions of the picture, so the same call works before and after a turn.
// For 0.25, 0.25 an 80 by 40 picture is read at 20, 10 and a 40 by 80 one at 10, 20: the middle of
// a quarter both times, away from the edges where JPEG mixes neighbouring colours.
void expectColor(const graphics::Image& image, double fx, double fy, Color want, const std::string& what) {
    Color got = image.colorAt(int(fx * image.pixelWidth()), int(fy * image.pixelHeight()));
    EXPECT_NEAR(got.r, want.r, 0.15) << what;
    EXPECT_NEAR(got.g, want.g, 0.15) << what;
    EXPECT_NEAR(got.b, want.b, 0.15) << what;
}

TEST_F(VideoCollageCellToolsTest, EachKindOfCellOffersItsOwnStrip) {
    auto collage = open({addPhoto("a.jpg", 80, 60), addMovie("c.mov", 64, 48, 6)}, kTwoCells);
    ASSERT_TRUE(collage && collage->isLoaded());
    const struct {
        size_t cell;
        std::vector<std::string> strip;
    } cases[] = {
        {0, {"Change", "Rotate", "Crop", "H-Flip", "V-Flip", "Filter"}},
        {1, {"Change", "Crop", "Trim", "Volume", "Filter"}},
    };
    // The second cell is tapped while the first one's strip is still open, so the strip has to
    // change its contents in place. The loop ends with the clip selected, and the filter step
    // after it works on that cell.
    for (const auto& c : cases) {
        select(*collage, c.cell);
        EXPECT_EQ(titles(*collage), c.strip) << "cell " << c.cell;
        EXPECT_TRUE(collage->isPanelShown(collage->viewAdjust));
        EXPECT_EQ(collage->collectionVwAdjust->numberOfItems(0), int(c.strip.size()));
    }
    // "Filter" opens the filter panel over the strip.
    use(*collage, "Filter");
    EXPECT_TRUE(collage->isPanelShown(collage->filter->viewFilter));
    // Done ends the selection and brings the menu back.
    collage->hideAdjust();
    pass(1);
    EXPECT_FALSE(collage->selectedView);
    EXPECT_FALSE(collage->isPanelShown(collage->viewAdjust));
    // The filter panel was never closed by itself; hiding the strip has to take it along.
    EXPECT_FALSE(collage->isPanelShown(collage->filter->viewFilter));
}

TEST_F(VideoCollageCellToolsTest, TurnsAndFlipsAreStoredInTheRecordAndSurviveARebuild) {
    // The colour each quarter of the result shows (top-left, top-right,
    // bottom-left) and the picture's size.
    const struct {
        // A turn goes clockwise: the green bottom-left quarter moves to the top left, red to the
        // top right and white to the bottom left, and 80 by 40 becomes 40 by 80. Four turns, or
        // two equal flips, must give the starting picture again, which shows that steps build on
        // one another.
        std::vector<std::string> tools;
        Color topLeft, topRight, bottomLeft;
        double width, height;
    } cases[] = {
        {{"Rotate"}, kGreen, kRed, kWhite, 40, 80},
        {{"H-Flip"}, kBlue, kRed, kWhite, 80, 40},
        {{"V-Flip"}, kGreen, kWhite, kRed, 80, 40},
        {{"Rotate", "Rotate", "Rotate", "Rotate"}, kRed, kBlue, kGreen, 80, 40},
        {{"V-Flip", "V-Flip"}, kRed, kBlue, kGreen, 80, 40},
    };
    int n = 0;
    for (const auto& c : cases) {
        std::string what = c.tools.front() + " x" + std::to_string(c.tools.size());
        // The counter gives every case its own file, q0.jpg, q1.jpg and so on, so no case starts
        // from a picture that an earlier one wrote.
        auto collage = open({addQuarters("q" + std::to_string(n++) + ".jpg")}, {"7_7_306_306"});
        ASSERT_TRUE(collage && collage->isLoaded()) << what;
        select(*collage, 0);
        for (const auto& tool : c.tools) use(*collage, tool);
        // Taken before the rebuild and read after it, so this relies on rebuildCells keeping the
        // same record object in the array.
        auto& record = *collage->arrayVideoURLs[0];
        // Makes the cell's view again from the record. A turn applied to the old view alone would
        // be lost here.
        collage->rebuildCells();
        auto picture = shown(*collage, 0);
        ASSERT_TRUE(picture && record.image && record.originalImage) << what;
        // Compares pointers: the cell shows the record's own image, not an equal copy.
        EXPECT_EQ(picture, record.image) << what;
        // The original image has to turn together with the shown one, so both go through the same
        // size and colour checks.
        for (const auto* image : {picture.get(), record.originalImage.get()}) {
            EXPECT_EQ(image->size(), (foundation::Size{c.width, c.height})) << what;
            expectColor(*image, 0.25, 0.25, c.topLeft, what + " top left");
            expectColor(*image, 0.75, 0.25, c.topRight, what + " top right");
            expectColor(*image, 0.25, 0.75, c.bottomLeft, what + " bottom left");
        }
        // The size is kept as a string beside the images and must follow a turn too, from 80 by 40
        // to 40 by 80.
        EXPECT_EQ(foundation::sizeFromString(record.originalVideoSize), (foundation::Size{c.width, c.height})) << what;
        // Leaves the collage so that the next case opens its own from the root screen.
        nav_->popToRootViewController(false);
        pass(0.5);
    }
}

TEST_F(VideoCollageCellToolsTest, APhotosCropIsKeptInTheRecordAndSurvivesARebuild) {
    auto collage = open({addQuarters("q.jpg")}, {"7_7_306_306"});
    ASSERT_TRUE(collage && collage->isLoaded());
    select(*collage, 0);
    use(*collage, "Crop");
    // The crop screen may be presented by the navigation controller or by the collage itself;
    // whichever has one is taken.
    auto crop = std::dynamic_pointer_cast<CropScreenController>(nav_->presentedViewController()
                                                                    ? nav_->presentedViewController()
                                                                    : collage->presentedViewController());
    ASSERT_TRUE(crop);
    // Differs from the photo in size and in colour, so the checks below cannot pass on the old
    // picture. It is handed straight to the collage as the crop's answer, without working the crop
    // screen.
    auto blue = graphics::Image::filled(30, 20, kBlue);
    collage->cropDidFinishWithImage(blue);
    pass(1);
    collage->rebuildCells();
    const auto& record = *collage->arrayVideoURLs[0];
    // Pointer comparisons again: the same image must be the shown one, the original and the cell's
    // content after the rebuild.
    EXPECT_EQ(record.image, blue);
    EXPECT_EQ(record.originalImage, blue);
    EXPECT_EQ(shown(*collage, 0), blue);
    EXPECT_EQ(foundation::sizeFromString(record.originalVideoSize), (foundation::Size{30, 20}));
    EXPECT_FALSE(nav_->presentedViewController() || collage->presentedViewController());
    // After a photo's crop the cell stays selected with its strip open, unlike a trim or a clip's
    // crop, which close the strip.
    EXPECT_TRUE(collage->isPanelShown(collage->viewAdjust));
}

TEST_F(VideoCollageCellToolsTest, OnlyAMovingFingerSetsTheCellsVolume) {
    auto collage = open({addMovie("a.mov", 64, 48, 6), addMovie("b.mov", 64, 48, 6)}, kTwoCells);
    ASSERT_TRUE(collage && collage->isLoaded());
    select(*collage, 1);
    use(*collage, "Volume");
    EXPECT_TRUE(collage->isPanelShown(collage->viewAdjustVideoVolume));
    auto& slider = *collage->sliderAdjustVideoVolume;
    EXPECT_EQ(slider.value(), 1.0);
    // The second step is the telling one: 0.8 arrives as the finger lifts and must be ignored, so
    // 0.3 stays. The third shows that 0 is a volume like any other and not taken as "unset".
    const struct {
        double value;
        ui::TouchPhase phase;
        double kept;
    } steps[] = {{0.3, ui::TouchPhase::Moved, 0.3}, {0.8, ui::TouchPhase::Ended, 0.3}, {0, ui::TouchPhase::Moved, 0}};
    for (const auto& step : steps) {
        slider.setValue(step.value);
        // The callback is called by hand because the test has to choose the touch phase, which
        // setValue does not take.
        slider.onValueChange(step.value, step.phase);
        EXPECT_DOUBLE_EQ(collage->arrayVideoURLs[1]->videoVolume, step.kept) << step.value;
        // The record keeps a double and the player a float, so the expected value is narrowed
        // before the comparison.
        EXPECT_FLOAT_EQ(collage->cellPlayback[1].player->volume(), float(step.kept)) << step.value;
    }
    EXPECT_EQ(collage->cellPlayback[0].player->volume(), 1.0f);
    // The label is a rounded percentage: 0.456 is 45.6 and reads "46", where cutting off the
    // fraction would give "45".
    EXPECT_EQ(collage->sliderStringForValue(slider, 0.456), "46");
    // Reopened on the other cell, the slider shows that cell's own volume.
    collage->hideAdjustVideoVolume();
    pass(1);
    select(*collage, 0);
    use(*collage, "Volume");
    // The slider last stood at 0 for the other cell, so 1.0 here must have been loaded from this
    // cell's record.
    EXPECT_EQ(slider.value(), 1.0);
}

TEST_F(VideoCollageCellToolsTest, TheTrimScreensAnswerRebuildsTheCellWithItsRangeAndLength) {
    auto collage = open({addPhoto("a.jpg", 80, 60), addMovie("c.mov", 64, 48, 30)}, kTwoCells);
    ASSERT_TRUE(collage && collage->isLoaded());
    // A plain view put beside the cells plays the part of a text or sticker layer; rebuilding a
    // cell must leave it in viewMain.
    auto layer = std::make_shared<ui::View>(foundation::Rect{10, 10, 40, 20});
    collage->viewMain->addSubview(layer);
    select(*collage, 1);
    use(*collage, "Trim");
    auto trim = std::dynamic_pointer_cast<TrimVideoCollageViewController>(nav_->topViewController());
    ASSERT_TRUE(trim);
    auto record = collage->arrayVideoURLs[1];
    // The trim screen edits the collage's own record, not a copy, so its marks are already in
    // place when the answer arrives.
    EXPECT_EQ(trim->collageObject, record);
    // What the trim screen writes: only the marks; the answer keeps the length with them.
    record->videoStartTime = media::Time::makeWithSeconds(0.2, 600);
    record->videoEndTime = media::Time::makeWithSeconds(0.7, 600);
    // The screen holds its delegate weakly, so the pointer is locked and checked before the answer
    // goes through it.
    auto delegate = trim->delegate.lock();
    ASSERT_TRUE(delegate);
    nav_->popViewController(false);
    pass(0.5);
    delegate->trimCompletedForCollageobject(record);
    pass(1);
    // Worked out from the marks when the answer arrives: 0.7 - 0.2 = 0.5 seconds.
    EXPECT_NEAR(record->videoLength, 0.5, 1e-6);
    EXPECT_NEAR(record->videoTime.seconds(), 0.5, 1e-6);
    auto& player = *collage->cellPlayback[1].player;
    // The end is a point on the clip's own timeline, 0.7, and not the length of the range, 0.5.
    EXPECT_NEAR(player.currentItem()->forwardPlaybackEndTime().seconds(), 0.7, 1e-6);
    // The cell's view must be joined to the player the cell holds now; a view left on an earlier
    // player would show the wrong clip.
    EXPECT_EQ(collage->cellPlayback[1].videoView->player(), collage->cellPlayback[1].player);
    EXPECT_EQ(layer->superview(), collage->viewMain.get());
    EXPECT_TRUE(collage->viewMain->viewWithTag(1000) && collage->viewMain->viewWithTag(1001));
    EXPECT_FALSE(collage->isPanelShown(collage->viewAdjust));
}

TEST_F(VideoCollageCellToolsTest, ACroppedClipPlaysItsNewFileWithItsRangeAndLengthInStep) {
    auto collage = open({addPhoto("a.jpg", 80, 60), addMovie("c.mov", 64, 48, 30)}, kTwoCells);
    ASSERT_TRUE(collage && collage->isLoaded());
    auto layer = std::make_shared<ui::View>(foundation::Rect{10, 10, 40, 20});
    collage->viewMain->addSubview(layer);
    auto record = collage->arrayVideoURLs[1];
    auto source = record->originalURL;
    auto before = record->mainURL;
    // Set before the crop, so the range has to be carried over to the file that the crop writes.
    record->setRange(media::Time::makeWithSeconds(0.2, 600), media::Time::makeWithSeconds(0.6, 600));

    select(*collage, 1);
    use(*collage, "Crop");
    auto crop = std::dynamic_pointer_cast<CropVideoViewController>(nav_->presentedViewController());
    ASSERT_TRUE(crop);
    EXPECT_EQ(crop->collageObject, record);
    crop->cropVideoWithRect({0, 0, 32, 24});
    // The new file is written in the background. The record's changed path marks the end of that
    // work, and a crop that never finishes stops the test here.
    ASSERT_TRUE(waitUntil([&] { return record->mainURL != before; }));
    pass(1);

    ASSERT_TRUE(record->mainURL);
    // rfind with start 0 can match at the very beginning only, so this is a test for the prefix.
    EXPECT_EQ(record->mainURL->filename().string().rfind("CropVideo_", 0), 0u);
    // The crop moves mainURL to the new file but leaves originalURL on the source.
    EXPECT_EQ(record->originalURL, source);
    EXPECT_EQ(foundation::sizeFromString(record->originalVideoSize), (foundation::Size{32, 24}));
    EXPECT_NEAR(record->videoStartTime.seconds(), 0.2, 1e-6);
    EXPECT_NEAR(record->videoEndTime.seconds(), 0.6, 1e-6);
    // 0.6 - 0.2 = 0.4 seconds; the crop changes the picture's size from 64 by 48 to 32 by 24 but
    // not the times.
    EXPECT_NEAR(record->videoLength, 0.4, 1e-6);
    EXPECT_NEAR(record->videoTime.seconds(), 0.4, 1e-6);
    EXPECT_EQ(collage->cellPlayback[1].videoView->player(), collage->cellPlayback[1].player);
    EXPECT_EQ(layer->superview(), collage->viewMain.get());
    EXPECT_FALSE(nav_->presentedViewController());
    EXPECT_FALSE(collage->isPanelShown(collage->viewAdjust));
}

TEST_F(VideoCollageCellToolsTest, ChangeReplacesOnlyTheCellAndKeepsTheLayers) {
    auto first = addPhoto("a.jpg", 80, 60);
    auto clip = addMovie("c.mov", 64, 48, 6);
    auto collage = open({first, clip}, kTwoCells);
    ASSERT_TRUE(collage && collage->isLoaded());
    auto layer = std::make_shared<ui::View>(foundation::Rect{10, 10, 40, 20});
    collage->viewMain->addSubview(layer);

    // The picker opens for one item, over the collage.
    select(*collage, 1);
    use(*collage, "Change");
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(collage->presentedViewController()
                                                                              ? collage->presentedViewController()
                                                                              : nav_->presentedViewController());
    ASSERT_TRUE(navigation);
    // The picker sits inside a navigation controller of its own, so two casts are needed to reach
    // it.
    auto picker = std::dynamic_pointer_cast<TavorinMediaPickerController>(navigation->topViewController());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->accessibilityValue, "changeImage");
    EXPECT_TRUE(picker->isForEdit);

    // A photo in place of the quieter, trimmed clip: a new cell with the old place.
    auto old = collage->arrayVideoURLs[1];
    old->videoVolume = 0.2;
    auto green = addPhoto("g.jpg", 60, 60, kGreen);
    // The answer goes through the picker's own delegate, which also proves that the collage set
    // itself up to receive it.
    picker->deletage->imageSelectionDidFinishWithImage(PickedMedia(green), picker);
    // The library item arrives later, so the test waits for a new record in the array. Holding the
    // old record keeps its address from being reused, which makes the pointer comparison reliable,
    // and lets its initialIndex be read below.
    ASSERT_TRUE(waitUntil([&] { return collage->arrayVideoURLs[1] != old; }));
    pass(1);
    const auto& fresh = *collage->arrayVideoURLs[1];
    EXPECT_EQ(fresh.type, CollageObject::kPhoto);
    EXPECT_EQ(fresh.asset, green->localIdentifier);
    EXPECT_EQ(fresh.initialIndex, old->initialIndex);
    // With two photo cells there is nothing left to play. The button returns further down, once
    // cell 0 holds a clip.
    EXPECT_TRUE(collage->btnPlayPause->isHidden());
    ASSERT_TRUE(shown(*collage, 1));
    expectColor(*shown(*collage, 1), 0.5, 0.5, kGreen, "the new cell");
    EXPECT_EQ(layer->superview(), collage->viewMain.get());
    EXPECT_FALSE(collage->isPanelShown(collage->viewAdjust));

    // A clip file in place of the photo: a clip cell at full length and volume.
    select(*collage, 0);
    auto movie = pickedFileOf(addMovie("d.mov", 64, 48, 15));
    // This time the media is a file path instead of a library item, and the collage is called
    // directly without opening the picker.
    collage->imageSelectionDidFinishWithImage(PickedMedia(movie));
    pass(1);
    const auto& clipCell = *collage->arrayVideoURLs[0];
    EXPECT_EQ(clipCell.type, CollageObject::kVideo);
    EXPECT_EQ(clipCell.videoVolume, 1.0);
    // Fifteen frames give about half a second; the wider tolerance allows for the length the file
    // itself reports.
    EXPECT_NEAR(clipCell.videoLength, 0.5, 0.05);
    EXPECT_TRUE(collage->cellPlayback[0].player);
    EXPECT_FALSE(collage->btnPlayPause->isHidden());
    EXPECT_EQ(layer->superview(), collage->viewMain.get());

    // A file that is no movie: "Error!" and the cell keeps its record.
    auto bad = videos() / "broken.mov";
    { std::ofstream(bad) << "not a movie"; }
    select(*collage, 0);
    auto kept = collage->arrayVideoURLs[0];
    collage->imageSelectionDidFinishWithImage(PickedMedia(bad));
    pass(1);
    // The same pointer, not merely equal contents: a failed change must not replace the record at
    // all.
    EXPECT_EQ(collage->arrayVideoURLs[0], kept);
    EXPECT_EQ(ui::Toast::text(), "Error!");
}

}  // namespace
}  // namespace velta::videocollagetest
