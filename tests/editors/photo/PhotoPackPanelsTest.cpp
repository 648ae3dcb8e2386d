// The background, overlay and filter panels driven by finger: the canvas's
// backdrop, pattern and colour; the overlay blend; every choice through a
// draft and back; choices found again by name when installs move the
// packs; drafts naming packs or paths that are not there.

#include <algorithm>
#include <fstream>
#include <functional>

#include "editors/photo/PhotoBackdrop.h"
#include "editors/photo/PhotoEditPipeline.h"
#include "kit/PackCategoryStrip.h"
#include "input/SearchUnSplashViewController.h"
#include "input/TavorinMediaPickerController.h"
#include "model/DraftArchive.h"
#include "model/ImageEditor.h"
#include "model/StoragePaths.h"
#include "platform/foundation/Settings.h"
#include "platform/graphics/ImageCodec.h"
#include "tests/editors/photo/PhotoEditorFixture.h"

namespace velta::phototest {
namespace {

namespace fs = std::filesystem;

// Squares of 20 pixels: a blur shows at once.
graphics::ImagePtr checkerPhoto(int width, int height) {
    auto picture = graphics::Image::create(width, height);
    // The sum of the two square numbers picks the colour: pixel (25, 5) gives 1 + 0, odd, the
    // first value; pixel (25, 25) gives 1 + 1, even, the second.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture->row(y)[x] = (x / 20 + y / 20) % 2 ? 0xFF2040C0u : 0xFFF0D020u;
    // The pixels were written straight through row(), so the image has to be told that they
    // changed.
    picture->markDirty();
    return picture;
}

// Adds to the editor fixture what the panel tests share: taps on strip entries found by name,
// packs made by copying built-in ones, and a save that is read back through DraftArchive. The tap
// helpers assert inside void functions, so a failed one ends the helper but not the test that
// called it.
class PhotoPackPanelsTest : public PhotoEditorTest {
protected:
    std::shared_ptr<Draft> saveAndReadBack(ImageEditorViewController& editor) {
        // The draft is loaded again from the archive instead of being taken from the editor, so
        // the checks see what was really stored. Exactly one draft is expected, which is why tests
        // that save in a loop clear the drafts between cases.
        editor.isSave = true;
        EXPECT_TRUE(editor.saveCurrentState());
        auto list = DraftArchive::loadDrafts();
        EXPECT_TRUE(list && list->size() == 1);
        return list && !list->empty() ? list->front() : nullptr;
    }
    // A catalogue pack whose files are a copy of a built-in pack's.
    static std::shared_ptr<StickerClass> copiedPack(const std::string& kind, const std::string& from,
                                                   const std::string& name, uint64_t itemType, float progress) {
        auto documents = StoragePaths::documents() / kind;
        // The target must not exist yet: without an overwrite option the copy throws on a file
        // that is already there.
        fs::copy(documents / from, documents / name, fs::copy_options::recursive);
        // The pack's own picture carries the pack's name, so it is renamed with the folder: FREE
        // copied as YPACK turns YPACK/FREE.png into YPACK/YPACK.png.
        fs::rename(documents / name / (from + ".png"), documents / name / (name + ".png"));
        auto pack = std::make_shared<StickerClass>();
        pack->strName = name;
        pack->itemType = itemType;
        // The files are on disk whatever the progress says; 1 marks the pack as installed and 0 as
        // not yet, so a test can "install" a copy just by raising this value.
        pack->progress = progress;
        return pack;
    }
    // Scrolls a strip to its item and taps it.
    void tapItem(ui::CollectionView& strip, size_t row) {
        strip.scrollToItem({0, int(row)}, ui::ScrollPositionCenteredHorizontally, false);
        // The scroll has to come to rest before the cell is fetched, so that the cell is on screen
        // and the tap lands on it.
        driver_->settle();
        auto cell = strip.cellForItem({0, int(row)});
        ASSERT_TRUE(cell) << row;
        driver_->tap(cell);
        driver_->advance(1);
    }
    void tapCategory(ui::CollectionView& strip, const PackCategoryStrip::List& list, const std::string& name) {
        // Positions shift as packs are installed, so the row is worked out from the list at the
        // time of the tap.
        auto position = PackCategoryStrip::position(list, name);
        ASSERT_TRUE(position) << name;
        tapItem(strip, *position);
    }
    void tapType(ImageEditorViewController& editor, const std::string& name) {
        auto it = std::find(editor.arrayOverlayType.begin(), editor.arrayOverlayType.end(), name);
        ASSERT_NE(it, editor.arrayOverlayType.end()) << name;
        // The distance from the start of the type list is the row in the strip, as both run in the
        // same order.
        tapItem(*editor.collectionVwOverlayType, size_t(it - editor.arrayOverlayType.begin()));
    }
    static graphics::ImagePtr decode(const fs::path& file) {
        auto decoded = graphics::ImageCodec::decodeFile(file);
        return decoded ? decoded.image : nullptr;
    }
};

TEST_F(PhotoPackPanelsTest, BackgroundColourBlurPolkaAndPatternOnTheCanvas) {
    auto photo = checkerPhoto(400, 300);
    auto editor = openEditor(photo);
    ASSERT_TRUE(editor);
    // Taken before the panel opens, as the reference both for "opening changes nothing" and for
    // the change the backdrop makes.
    auto before = editor->getVideoThumbWithScale(1);
    tapTool(*editor, "Background");
    // First opening: COLOR in force, its first palette colour marked, the canvas as it was.
    EXPECT_EQ(PackCategoryStrip::nameAt(editor->arrayBackgroundCategory, editor->selectedBackgroundCategory), "COLOR");
    // Section 2 is the COLOR category and item 1 its first palette colour. Items count from 1 for
    // the colours, so C3 further down is element 2 of getAllColor().
    EXPECT_EQ(editor->indexPathSelectedBackground, (ui::IndexPath{2, 1}));
    EXPECT_FALSE(editor->mainBlurImageView);
    // A difference of one level is let through for rounding; more would mean that opening the
    // panel had altered the canvas.
    EXPECT_LE(comparePictures(*before, *editor->getVideoThumbWithScale(1)).max, 1);

    // BLUR: the photo itself, blurred, fills the canvas under the photo.
    tapIn(editor->viewBackground, "BLUR");
    ASSERT_TRUE(editor->mainBlurImageView);
    // The first subview is drawn beneath its siblings, so the backdrop has to be at the front of
    // this list to lie under the photo.
    EXPECT_EQ(editor->viewMain->subviews().front(), editor->mainBlurImageView);
    EXPECT_FALSE(editor->sliderBackgroundBlur->isHidden());
    EXPECT_TRUE(editor->collectionVwBackgrounds->isHidden());
    auto canvas = editor->viewMain->bounds();
    auto expected = PhotoBackdrop::fillSize(canvas.size, photo->size());
    EXPECT_NEAR(editor->mainBlurImageView->bounds().width(), expected.width, 1e-3);
    EXPECT_NEAR(editor->mainBlurImageView->bounds().height(), expected.height, 1e-3);
    // Kept, so that the picture made after the slider moves can be compared with this one.
    auto blurred = editor->mainBlurImageView->image();
    ASSERT_TRUE(blurred);
    EXPECT_GT(comparePictures(*blurred, *photo).mean, 20) << "the backdrop is not blurred";
    auto withBackdrop = editor->getVideoThumbWithScale(1);
    // The limit is far lower than the 20 above because the photo still covers much of the canvas,
    // and the backdrop shows just in the bars around it.
    EXPECT_GT(comparePictures(*before, *withBackdrop).mean, 1) << "the white bars did not change";

    // Moving the slider re-blurs; the new backdrop differs from the old one.
    dragSlider(*editor->sliderBackgroundBlur, 0.9);
    ASSERT_TRUE(editor->mainBlurImageView->image());
    EXPECT_GT(comparePictures(*blurred, *editor->mainBlurImageView->image()).mean, 0.5);

    // POLKA: dots of the photo instead.
    tapIn(editor->viewBackground, "POLKA");
    ASSERT_TRUE(editor->mainBlurImageView);
    EXPECT_FALSE(editor->sliderPolka->isHidden());
    EXPECT_TRUE(editor->sliderBackgroundBlur->isHidden());

    // A pattern item: item 3 of BASIC tiles Main/4.png; the backdrop goes.
    tapCategory(*editor->collectionVwBackgroundCategory, editor->arrayBackgroundCategory, "BASIC");
    tapIn(editor->viewBackground, "B3");
    EXPECT_FALSE(editor->mainBlurImageView);
    ASSERT_TRUE(editor->patternImage);
    auto main4 = decode(StoragePaths::documents() / "BORDER" / "BASIC" / "Main" / "4.png");
    ASSERT_TRUE(main4);
    // No tolerance at all: the pattern must hold the file's own pixels, with no scaling or
    // filtering applied to the stored picture.
    EXPECT_LE(comparePictures(*editor->patternImage, *main4).max, 0);
    EXPECT_TRUE(editor->viewMain->backgroundPattern());
    EXPECT_FALSE(editor->viewBackgroundSize->isHidden());

    // A palette colour: no pattern, that colour.
    tapIn(editor->viewBackground, "COLOR");
    tapIn(editor->viewBackground, "C3");
    EXPECT_FALSE(editor->viewMain->backgroundPattern());
    EXPECT_EQ(editor->viewMain->backgroundColor(), AppDelegate::shared()->getAllColor()[2]);
    // The size control belongs to patterns, so it leaves together with the pattern.
    EXPECT_TRUE(editor->viewBackgroundSize->isHidden());
}

// The source button opens the picker; the picked picture is blurred into
// the backdrop in place of the photo, and the picker closes.
TEST_F(PhotoPackPanelsTest, AnotherSourcePictureIsBlurredIntoTheBackdrop) {
    auto photo = checkerPhoto(400, 300);
    auto editor = openEditor(photo);
    ASSERT_TRUE(editor);
    tapTool(*editor, "Background");
    tapIn(editor->viewBackground, "BLUR");
    ASSERT_TRUE(editor->mainBlurImageView);
    auto fromPhoto = editor->mainBlurImageView->image();
    tapIn(editor->viewBackground, "Backdrop Picture");
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(nav_->presentedViewController());
    ASSERT_TRUE(navigation);
    auto picker = std::dynamic_pointer_cast<TavorinMediaPickerController>(navigation->topViewController());
    ASSERT_TRUE(picker && picker->deletage);
    EXPECT_EQ(picker->mediaType, 1);
    auto red = graphics::Image::filled(300, 300, graphics::Color::rgba(0.9, 0.1, 0.1));
    // Stands in for a finger picking a picture: the delegate is called as the picker would call
    // it, with the picker itself as the second argument, and the editor is expected to close it.
    picker->deletage->imageSelectionDidFinishWithUIImage(red, picker);
    driver_->advance(1);
    EXPECT_FALSE(nav_->presentedViewController());
    EXPECT_EQ(editor->btnBlurImage->imageForState(ui::StateNormal), red);
    ASSERT_TRUE(editor->mainBlurImageView && editor->mainBlurImageView->image());
    auto shown = editor->mainBlurImageView->image();
    EXPECT_NE(shown, fromPhoto);
    // Blurring a picture of one flat colour leaves it unchanged, so the backdrop can be compared
    // with plain red even though it went through the blur.
    EXPECT_LE(comparePictures(*shown, *graphics::Image::filled(300, 300, graphics::Color::rgba(0.9, 0.1, 0.1))).max, 1);
    // The photo is 400 pixels wide and the picked picture 300, so the width tells which of them
    // the editor is holding.
    EXPECT_EQ(editor->subImage->pixelWidth(), photo->pixelWidth()) << "the photo itself stays";
}

TEST_F(PhotoPackPanelsTest, AFreePhotoBecomesTheUnblurredBackdropAndTheSearchLeaves) {
    // The search lists from a service that does not answer: no outside request.
    foundation::Settings::setForTesting(foundation::Json{{"freePhotoServiceURL", "http://127.0.0.1:1"}});
    auto editor = openEditor(checkerPhoto(400, 300));
    ASSERT_TRUE(editor);
    tapTool(*editor, "Background");
    tapCategory(*editor->collectionVwBackgroundCategory, editor->arrayBackgroundCategory, "UNSPLASH");
    tapItem(*editor->collectionVwBackgrounds, 0);
    // Unlike the media picker, the search is pushed on the editor's own navigation stack, so it is
    // looked for at the top of that stack and not as a presented controller.
    auto* main = editor->navigationController();
    ASSERT_TRUE(main);
    auto search = std::dynamic_pointer_cast<SearchUnSplashViewController>(main->topViewController());
    ASSERT_TRUE(search && search->delegate);

    auto green = graphics::Image::filled(200, 120, graphics::Color::rgba(0.1, 0.8, 0.2));
    search->delegate->searchingDidCompleteWithImage(green, *search);
    driver_->advance(1);
    EXPECT_EQ(main->topViewController(), editor);
    EXPECT_EQ(editor->btnBlurImage->imageForState(ui::StateNormal), green);
    // The panel moves from UNSPLASH to category 0, BLUR, with its slider at 0. That is how a
    // picked photo is shown sharp while using the same backdrop view as a blurred one.
    EXPECT_EQ(editor->selectedBackgroundCategory, 0u);
    EXPECT_EQ(editor->sliderBackgroundBlur->value(), 0);
    ASSERT_TRUE(editor->mainBlurImageView && editor->mainBlurImageView->image());
    EXPECT_LE(comparePictures(*editor->mainBlurImageView->image(), *green).max, 1) << "shown as picked, not blurred";

    // A second search that is cancelled only leaves.
    tapCategory(*editor->collectionVwBackgroundCategory, editor->arrayBackgroundCategory, "UNSPLASH");
    tapItem(*editor->collectionVwBackgrounds, 0);
    search = std::dynamic_pointer_cast<SearchUnSplashViewController>(main->topViewController());
    ASSERT_TRUE(search && search->delegate);
    search->delegate->searchingDidCancelWithController(*search);
    driver_->advance(1);
    EXPECT_EQ(main->topViewController(), editor);
    // Cancelling must leave the earlier pick in place, so the button still shows the green picture
    // from the first search.
    EXPECT_EQ(editor->btnBlurImage->imageForState(ui::StateNormal), green);
    foundation::Settings::setForTesting(nullptr);
}

TEST_F(PhotoPackPanelsTest, OverlayItemAndBlendTypeApplyAndTheTypeOutlivesNone) {
    auto editor = openEditor(gradientPhoto(300, 300));
    ASSERT_TRUE(editor);
    // The picture without an overlay, needed twice: to show that the blend changes it and that
    // None brings it back.
    auto plain = shownPicture(*editor);
    tapTool(*editor, "Overlay");
    EXPECT_EQ(PackCategoryStrip::nameAt(editor->arrayOverlayCategory, editor->selectedOverlayCategory), "FREE");
    EXPECT_TRUE(editor->viewOverlayType->isHidden());
    tapIn(editor->viewOverlay, "F2");
    ASSERT_TRUE(editor->lutImageForOverlay);
    EXPECT_FALSE(editor->viewOverlayType->isHidden());
    tapType(*editor, "Screen");
    // The stored type is a number, and 5 has to lead to the Screen blend in the pipeline; the next
    // line checks the mapping apart from the panel.
    EXPECT_EQ(editor->overlayType, 5);
    EXPECT_EQ(PhotoEditPipeline::blendModeForOverlayType(editor->overlayType), imaging::BlendMode::Screen);
    auto screened = shownPicture(*editor);
    ASSERT_TRUE(plain && screened);
    EXPECT_GT(comparePictures(*plain, *screened).mean, 2);

    tapIn(editor->viewOverlay, "None FREE");
    EXPECT_FALSE(editor->lutImageForOverlay);
    EXPECT_TRUE(editor->viewOverlayType->isHidden());
    // None removes the overlay picture and hides the type strip but keeps the number, so F2 tapped
    // again below must give the screened picture without another tap on a type.
    EXPECT_EQ(editor->overlayType, 5);
    EXPECT_LE(comparePictures(*plain, *shownPicture(*editor)).max, 1);
    tapIn(editor->viewOverlay, "F2");
    EXPECT_LE(comparePictures(*screened, *shownPicture(*editor)).max, 1) << "the next overlay is screen-blended at once";
}

// Every background kind, the overlay and its type are written into the
// draft and come back on reopening.
TEST_F(PhotoPackPanelsTest, BackgroundAndOverlayChoicesComeBackFromTheDraft) {
    // Each case makes its choice in the open panel and states what the draft must record and what
    // the reopened editor must show: the saved type, the marked item, and whether a backdrop view
    // or a pattern is present.
    struct Case {
        const char* name;
        std::function<void(ImageEditorViewController&)> choose;
        uint64_t backgroundType;
        ui::IndexPath chosen;
        bool backdrop;
        bool pattern;
    };
    // The saved type and the category's place in the strip are numbered separately: blur is type 2
    // in section 0, polka 3 in section 1, a pattern 1 in section 4 and a colour 0 in section 2.
    // Mixing up the two would reopen a draft with another background.
    const Case cases[] = {
        {"blur",
         [this](ImageEditorViewController& e) {
             tapIn(e.viewBackground, "BLUR");
             dragSlider(*e.sliderBackgroundBlur, 0.5);
         },
         2, {0, 0}, true, false},
        {"polka", [this](ImageEditorViewController& e) { tapIn(e.viewBackground, "POLKA"); },
         3, {1, 0}, true, false},
        {"pattern",
         [this](ImageEditorViewController& e) {
             tapCategory(*e.collectionVwBackgroundCategory, e.arrayBackgroundCategory, "BASIC");
             tapIn(e.viewBackground, "B2");
             dragSlider(*e.sliderBackgroundSize, 0.2);
         },
         1, {4, 2}, false, true},
        {"colour", [this](ImageEditorViewController& e) { tapIn(e.viewBackground, "C5"); },
         // A colour comes back as the canvas's colour; the panel marks its start colour.
         0, {2, 1}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // Clears the folder and the "Draft" key left by the previous case, since saveAndReadBack
        // expects a list of exactly one.
        fs::remove_all(StoragePaths::draftsFolder(), ec);
        foundation::UserDefaults::standard().removeObjectForKey("Draft");
        auto editor = openEditor(gradientPhoto(400, 300));
        ASSERT_TRUE(editor);
        tapTool(*editor, "Background");
        c.choose(*editor);
        tapIn(editor->viewBackground, "Done");
        tapTool(*editor, "Overlay");
        tapIn(editor->viewOverlay, "F3");
        tapType(*editor, "SoftLight");
        tapIn(editor->viewOverlay, "Done");
        // The picture, canvas colour and slider values are read after both panels are done and
        // before the save, so they describe the state the draft has to bring back.
        auto render = editor->getVideoThumbWithScale(1);
        auto colour = editor->viewMain->backgroundColor();
        double size = editor->sliderBackgroundSize->value(), blur = editor->sliderBackgroundBlur->value();

        auto saved = saveAndReadBack(*editor);
        ASSERT_TRUE(saved && saved->draftImage);
        const auto& record = *saved->draftImage;
        EXPECT_EQ(record.backgroundType, c.backgroundType);
        // The path starts below the OVERLAY folder and names the pack, so it does not depend on
        // the pack's place in the strip. F3 is Main/3.png, and SoftLight is stored as 8.
        EXPECT_EQ(record.strOverlayPath, "/FREE/Main/3.png");
        EXPECT_EQ(record.overlayType, 8u);
        nav_->popToRootViewController(false);
        driver_->advance(1);

        // No photo is passed, so what the editor shows has to come from the draft alone.
        auto reopened = openEditor(nullptr, saved);
        ASSERT_TRUE(reopened);
        EXPECT_EQ(reopened->indexPathSelectedBackground, c.chosen);
        EXPECT_EQ(reopened->selectedBackgroundCategory, size_t(c.chosen.section));
        EXPECT_EQ(bool(reopened->mainBlurImageView), c.backdrop);
        EXPECT_EQ(bool(reopened->patternImage), c.pattern);
        EXPECT_EQ(reopened->viewMain->backgroundColor(), colour);
        // The slider values are compared just where they shape the background: the size for a
        // pattern, the blur for type 2.
        if (c.pattern) {
            EXPECT_NEAR(reopened->sliderBackgroundSize->value(), size, 1e-6);
        }
        if (c.backgroundType == 2) {
            EXPECT_NEAR(reopened->sliderBackgroundBlur->value(), blur, 1e-6);
        }
        // Row 0 is the None item, so F3 comes back as row 3.
        EXPECT_EQ(reopened->indexPathSelectedOverlay, (ui::IndexPath{0, 3}));
        EXPECT_EQ(reopened->overlayType, 8);
        EXPECT_TRUE(reopened->lutImageForOverlay);
        auto again = reopened->getVideoThumbWithScale(1);
        ASSERT_TRUE(render && again);
        // The mean is limited here, not the maximum, so single pixels may differ more as long as
        // the whole picture matches closely.
        EXPECT_LE(comparePictures(*render, *again).mean, 1.0);
        nav_->popToRootViewController(false);
        driver_->advance(1);
    }
}

// A pack installed elsewhere moves the packs behind it; each panel finds
// the chosen pack again by its name, so the strip, the picture and the
// draft keep it.
TEST_F(PhotoPackPanelsTest, ChoicesAreFoundAgainByNameWhenAnInstallMovesThePacks) {
    // Pointers to members name the catalogue list, panel, strip and categories of each tool, so
    // one loop body can drive all three panels in the same way.
    struct Case {
        const char* tool;
        const char* kind;
        const char* builtIn;
        uint64_t itemType;
        std::optional<std::vector<std::shared_ptr<StickerClass>>> AppDelegate::*list;
        ui::ViewPtr ImageEditorViewController::*panel;
        std::shared_ptr<ui::CollectionView> ImageEditorViewController::*strip;
        PackCategoryStrip::List ImageEditorViewController::*categories;
        const char* item;  // the item tapped in the moved pack "YPACK"
        std::function<std::optional<std::string>(const ImageEditor&)> draftPath;
        const char* expectedPath;
    };
    // The overlay's Y2 is Main/2.png while the background's Y2 is Main/3.png: background items
    // start one file later, just as B3 of BASIC is Main/4.png.
    const Case cases[] = {
        {"Filter", "FILTER", "COLOR", 2, &AppDelegate::arrFilters, &ImageEditorViewController::viewFilter,
         &ImageEditorViewController::collectionVwFilterCategory, &ImageEditorViewController::arrayFilterCategory, "Y2",
         [](const ImageEditor& e) { return e.strFilterLUTPath; }, "/YPACK/LUT/2.png"},
        {"Overlay", "OVERLAY", "FREE", 5, &AppDelegate::arrOverlay, &ImageEditorViewController::viewOverlay,
         &ImageEditorViewController::collectionVwOverlayCategory, &ImageEditorViewController::arrayOverlayCategory, "Y2",
         [](const ImageEditor& e) { return e.strOverlayPath; }, "/YPACK/Main/2.png"},
        {"Background", "BORDER", "BASIC", 3, &AppDelegate::arrBorders, &ImageEditorViewController::viewBackground,
         &ImageEditorViewController::collectionVwBackgroundCategory, &ImageEditorViewController::arrayBackgroundCategory,
         "Y2",
         [](const ImageEditor& e) { return e.strPatternImagePath; }, "/YPACK/Main/3.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        // Both copies are on disk and in the list from the start, but XPACK has progress 0.
        // Raising it later is the whole "install", and the panel takes it up when its tool is
        // tapped again.
        auto y = copiedPack(c.kind, c.builtIn, "YPACK", c.itemType, 1);
        auto x = copiedPack(c.kind, c.builtIn, "XPACK", c.itemType, 0);
        auto app = AppDelegate::shared();
        (*app).*c.list = std::vector<std::shared_ptr<StickerClass>>{y, x};
        auto editor = openEditor(gradientPhoto(300, 300));
        ASSERT_TRUE(editor);
        tapTool(*editor, c.tool);
        ui::ViewPtr panel = (*editor).*c.panel;
        tapCategory(*((*editor).*c.strip), (*editor).*c.categories, "YPACK");
        tapIn(panel, c.item);
        tapIn(panel, "Done");
        // The reference picture, taken while YPACK still has its first position.
        auto picture = editor->getVideoThumbWithScale(1);

        x->progress = 1;  // installed meanwhile: XPACK now stands before YPACK
        tapTool(*editor, c.tool);
        auto cell = driver_->findAll([&](const ui::View& v) { return v.accessibilityLabel() == c.item; });
        ASSERT_FALSE(cell.empty());
        EXPECT_EQ(cell.back()->backgroundColor(), graphics::Color::black()) << "the chosen item is marked";
        tapIn(panel, "Done");
        EXPECT_LE(comparePictures(*picture, *editor->getVideoThumbWithScale(1)).max, 1);
        auto saved = saveAndReadBack(*editor);
        ASSERT_TRUE(saved && saved->draftImage);
        // The two packs are copies of the same built-in one, so a slip to XPACK would give the
        // same picture. The pack name in the saved path is what tells them apart.
        EXPECT_EQ(c.draftPath(*saved->draftImage), c.expectedPath);

        nav_->popToRootViewController(false);
        driver_->advance(1);
        (*app).*c.list = std::nullopt;
        std::error_code ec;
        fs::remove_all(StoragePaths::draftsFolder(), ec);
        // Removed with the draft files, so that the next case again starts with no drafts and
        // reads back just its own.
        foundation::UserDefaults::standard().removeObjectForKey("Draft");
        for (const char* name : {"XPACK", "YPACK"}) fs::remove_all(StoragePaths::documents() / c.kind / name, ec);
    }
}

// Drafts written elsewhere: a pack that is gone falls back to a listed
// category, a path that names no row is no choice, and a path that leaves
// its folder reads nothing.
TEST_F(PhotoPackPanelsTest, DraftPathsThatNameNothingOrLeaveTheirFolderAreAbsent) {
    auto outside = StoragePaths::documents() / "outside";
    fs::create_directories(outside / "Main");
    // A real picture is placed where the climbing path leads: from OVERLAY, /../outside/Main/1.png
    // is Documents/outside/Main/1.png. The overlay's absence then comes from the path being
    // refused, not from a missing file.
    fs::copy_file(StoragePaths::documents() / "OVERLAY" / "FREE" / "Main" / "1.png", outside / "Main" / "1.png");
    struct Case {
        const char* overlayPath;
        const char* patternPath;
        bool overlay;
        ui::IndexPath overlayChoice;
        bool pattern;
        size_t backgroundCategory;
    };
    // In the first case the pack falls back to section 0 while row 2 is still read from "2.png",
    // though no picture is loaded. "abc" gives no number, hence row 0. A pattern that is not found
    // leaves the background at category 3. The last case has good paths and shows that the same
    // steps do load both pictures, with BASIC at 4.
    const Case cases[] = {
        {"/GONE/Main/2.png", "/GONE/Main/2.png", false, {0, 2}, false, 3},
        {"/FREE/Main/abc.png", "/BASIC/Main/abc.png", false, {0, 0}, false, 3},
        {"/../outside/Main/1.png", "/../outside/Main/1.png", false, {0, 0}, false, 3},
        {"/FREE/Main/2.png", "/BASIC/Main/2.png", true, {0, 2}, true, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.overlayPath);
        std::error_code ec;
        fs::remove_all(StoragePaths::draftsFolder(), ec);
        foundation::UserDefaults::standard().removeObjectForKey("Draft");
        auto editor = openEditor(gradientPhoto(200, 200));
        ASSERT_TRUE(editor);
        auto saved = saveAndReadBack(*editor);
        ASSERT_TRUE(saved && saved->draftImage);
        nav_->popToRootViewController(false);
        driver_->advance(1);
        // The draft is altered in memory and handed to the editor as that object, so it need not
        // be written out again.
        saved->draftImage->strOverlayPath = c.overlayPath;
        // Type 1 is what a chosen pattern saves, so the pattern path set next belongs to it.
        saved->draftImage->backgroundType = 1;
        saved->draftImage->strPatternImagePath = c.patternPath;

        auto reopened = openEditor(nullptr, saved);
        ASSERT_TRUE(reopened);
        // A missing or refused path costs the draft that one choice; it must not make the whole
        // draft count as failed.
        EXPECT_FALSE(reopened->draftFailedToOpen());
        EXPECT_EQ(bool(reopened->lutImageForOverlay), c.overlay);
        EXPECT_EQ(reopened->indexPathSelectedOverlay, c.overlayChoice);
        // The fallback has to be a category that exists, as an index past the end would break
        // later lookups in the list.
        EXPECT_LT(size_t(reopened->indexPathSelectedOverlay.section), reopened->arrayOverlayCategory.size());
        EXPECT_EQ(bool(reopened->patternImage), c.pattern);
        EXPECT_EQ(reopened->selectedBackgroundCategory, c.backgroundCategory);
        EXPECT_LT(reopened->selectedBackgroundCategory, reopened->arrayBackgroundCategory.size());
        nav_->popToRootViewController(false);
        driver_->advance(1);
    }
}

}  // namespace
}  // namespace velta::phototest
