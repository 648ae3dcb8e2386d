// The collage picker driven by a finger over a real temporary photo
// library (JPEG pictures and H.264 movies) and the shipped layout
// catalogue: its albums, picks in tap order up to nine, the layout strip
// for the number of picks, the editors its tiles and drafts open (stand-ins
// registered under their names, or nothing registered), pictures that
// cannot be read, and items stored elsewhere.

#include <algorithm>
#include <fstream>

#include "editors/collage/CollageCollectionViewCell.h"
#include "editors/collage/CollageImageSelectionViewController.h"
#include "editors/collage/CollageLayoutList.h"
#include "editors/collage/HorizontalViewCell.h"
#include "input/AlbumTableViewCell.h"
#include "input/VideoCollectionViewCell.h"
#include "kit/CollageEditorEntry.h"
#include "kit/DraftReopening.h"
#include "kit/ToolScreenInput.h"
#include "kit/VideoCollageInput.h"
#include "model/DBController.h"
#include "model/DraftArchive.h"
#include "model/FrameString.h"
#include "model/StoragePaths.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"
#include "tests/input/PickerFixture.h"

namespace collagetest {
namespace {

namespace fs = std::filesystem;
using velta::CollageEditorEntry;
using velta::CollageImageSelectionViewController;
using velta::CollageLayoutList;
using velta::Draft;

// A collage editor as far as the picker reaches it: what it was handed.
class FakeCollageEditor : public ui::ViewController,
                          public velta::ToolScreenInput,
                          public velta::VideoCollageInput,
                          public velta::DraftReopening {
public:
    const char* className() const override { return "FakeCollageEditor"; }
    void setImages(const std::vector<graphics::ImagePtr>& list, bool freeCollage) override {
        images = list;
        isFreeCollage = freeCollage;
    }
    void setAssets(const std::vector<photos::AssetPtr>& list) override { assets = list; }
    void setArrSelectedFrames(const std::vector<std::string>& list) override { frames = list; }
    void setDraft(const std::shared_ptr<Draft>& d) override { draft = d; }
    // Writes the same field as setImages, so the later of the two calls decides the recorded mode.
    void setIsFreeCollage(bool on) override { isFreeCollage = on; }

    // What the picker handed over, kept exactly as received. A list stays empty when its setter
    // was not called, which is how a test sees that the wrong hand-over took place.
    std::vector<graphics::ImagePtr> images;
    std::vector<photos::AssetPtr> assets;
    std::vector<std::string> frames;
    std::shared_ptr<Draft> draft;
    // Empty until a setter gives the mode. Comparing it with true or false therefore fails when
    // the picker never passed a mode, which a plain bool would hide.
    std::optional<bool> isFreeCollage;
};

// Each test starts with three pictures, one movie and no collage editor registered. Tests that
// want an editor to open call registerEditors before they tap, and the helpers act on the picker
// last shown by showCollagePicker.
class CollagePickerTest : public pickertest::PickerTest {
protected:
    // The base comes first because the pictures are written into folders it provides. The database
    // is opened here because storedLayouts reads the layout catalogue from it.
    void SetUp() override {
        PickerTest::SetUp();
        velta::DBController::initWithDatabase();
        // The registered makers are saved before the next loop replaces them with null. In one
        // order only: clearing first would save the nulls and TearDown would have nothing to
        // restore.
        for (const char* identifier : kEditors) previous_.push_back(ui::ScreenFactory::makerFor("FreeCollage", identifier));
        for (const char* identifier : kEditors) ui::ScreenFactory::registerScreen("FreeCollage", identifier, nullptr);
        // The third argument orders the library: 1000 to 4000 makes the newest-first order movie,
        // t, b, a. The sizes matter as well, since a is landscape (60 by 40) and b portrait (40 by
        // 60), so a test can tell from a picture's shape which file it came from.
        photoA = writeJpeg(pictures() / "a.jpg", 1000, 60, 40);
        photoB = writeJpeg(pictures() / "b.jpg", 2000, 40, 60);
        // The subfolder turns into the user album "Trips", with this picture as its single item.
        photoT = writeJpeg(pictures() / "Trips" / "t.jpg", 3000);
        movie = writeMovie(videos() / "v.mov", 4000);
    }
    // The makers from registerEditors capture this fixture, so they have to be replaced before it
    // is destroyed. The indicator is reached through static calls and would otherwise stay up for
    // the next test. The screens are released before the base takes down what they were shown on.
    void TearDown() override {
        for (size_t i = 0; i < std::size(kEditors); ++i)
            ui::ScreenFactory::registerScreen("FreeCollage", kEditors[i], previous_[i]);
        ui::ProgressHUD::dismiss();
        screen_.reset();
        nav_.reset();
        PickerTest::TearDown();
    }

    // Both editors stand in by fakes, each recorded as it is made.
    void registerEditors() {
        // Both names get the same kind of fake. The captured identifier is what later tells which
        // of the two editors the picker asked for.
        for (const char* identifier : kEditors)
            ui::ScreenFactory::registerScreen("FreeCollage", identifier, [this, identifier] {
                auto editor = std::make_shared<FakeCollageEditor>();
                // Holding a shared pointer here keeps the editor readable after the navigation
                // controller has popped it.
                made_.push_back({identifier, editor});
                return std::static_pointer_cast<ui::ViewController>(editor);
            });
    }
    // Makes the picker through the factory and puts it at the root of a new navigation controller,
    // so an opened editor can be popped to get back to it. A second call replaces screen_ and
    // nav_, which gives a picker without the earlier picks.
    std::shared_ptr<CollageImageSelectionViewController> showCollagePicker() {
        screen_ = std::dynamic_pointer_cast<CollageImageSelectionViewController>(
            ui::ScreenFactory::instantiate("FreeCollage", "CollageImageSelectionViewController"));
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        // The null return lets the caller stop with its own ASSERT_TRUE.
        EXPECT_TRUE(screen_);
        if (!screen_) return nullptr;
        nav_ = std::make_shared<ui::NavigationController>(screen_);
        driver_->show(nav_);
        pass(0.5);
        return screen_;
    }
    // Taps the file's grid cell the given number of times. Tapping a picked item again adds it
    // once more, so times is also the number of picks wanted, as far as the limit of nine allows.
    void pick(const fs::path& file, int times = 1) {
        for (int i = 0; i < times; ++i) {
            // Looked up again for each tap, so that a cell replaced after the previous pick is not
            // tapped. A failed ASSERT leaves just this helper; the calling test goes on.
            auto cell = screen_->viewForPickingFile(file);
            ASSERT_TRUE(cell) << file << " is not in the grid";
            driver_->tap(cell);
            pass(0.2);
        }
    }
    // The picks in tap order, with repeats. Folders are dropped, so t.jpg stands for the file in
    // "Trips".
    std::vector<std::string> pickedNames() const {
        std::vector<std::string> names;
        for (const auto& asset : screen_->arraySelected) names.push_back(asset->filePath.filename().string());
        return names;
    }
    // Null when the file has no cell in the grid or the cell is of another class.
    std::shared_ptr<velta::VideoCollectionViewCell> gridCellOf(const fs::path& file) {
        return std::dynamic_pointer_cast<velta::VideoCollectionViewCell>(screen_->viewForPickingFile(file));
    }
    // The index counts from the start of the strip. What tile 0 is depends on the picks: the
    // free-collage tile without a video, the first frame layout with one.
    void tapTile(int tile) {
        auto cell = screen_->stripTile(tile);
        ASSERT_TRUE(cell) << "no tile " << tile;
        driver_->tap(cell);
        pass(0.5);
    }
    ui::ViewPtr findByLabel(const std::string& label) {
        auto found = driver_->findAll([&](const ui::View& v) { return v.accessibilityLabel() == label; });
        // Several views can carry the same label; the last one found is taken.
        return found.empty() ? nullptr : found.back();
    }
    // Layouts for n pictures come from two queries, and the strip shows both kinds. Their sum is
    // the expected number of tiles, plus one where the free-collage tile is offered.
    static size_t storedLayouts(size_t n) {
        return velta::DBController::selectAllDecks(std::to_string(n)).size() +
               velta::DBController::selectAllDecksPrem(std::to_string(n)).size();
    }
    // Adds one draft to the stored list, with the folder and thumbnail the draft sheet can show.
    // Calling it before the picker opens is what gets the draft listed.
    std::shared_ptr<Draft> storeDraft(uint64_t type, double date, const std::string& name, bool freeMode = true) {
        auto draft = std::make_shared<Draft>();
        draft->draftType = type;
        draft->draftName = name;
        draft->draftDate = foundation::Date{date};
        draft->draftThumbPath = Draft::kThumbName;
        draft->draftCollage = std::make_shared<velta::Collage>();
        draft->draftCollage->isFreeCollage = freeMode;
        // Without a folder for the name no thumbnail is written, but the draft is still added to
        // the list.
        if (auto folder = velta::StoragePaths::draftFolder(name)) {
            fs::create_directories(*folder);
            EXPECT_TRUE(graphics::ImageCodec::writePNG(*graphics::Image::filled(20, 20, graphics::Color::rgba(0, 0, 1)),
                                                       *folder / Draft::kThumbName));
        }
        // The stored list is written as a whole, so the drafts already there are loaded and kept
        // in front. With nothing to load the list starts empty.
        auto list = velta::DraftArchive::loadDrafts().value_or(velta::DraftArchive::DraftList{});
        list.push_back(draft);
        EXPECT_TRUE(velta::DraftArchive::storeDrafts(list));
        return draft;
    }

    // previous_ holds the saved makers in this same order, and TearDown pairs the two by index.
    static constexpr const char* kEditors[] = {CollageEditorEntry::kFreeCollage, CollageEditorEntry::kVideoCollage};
    std::vector<ui::ScreenFactory::Maker> previous_;
    // One entry for each editor created, oldest first: the name it was asked for under and the
    // fake itself. Tests check its size to prove how many editors opened.
    std::vector<std::pair<std::string, std::shared_ptr<FakeCollageEditor>>> made_;
    std::shared_ptr<CollageImageSelectionViewController> screen_;
    std::shared_ptr<ui::NavigationController> nav_;
    fs::path photoA, photoB, photoT, movie;
};

TEST_F(CollagePickerTest, ListsTheSmartAlbumsThenTheUserAlbumsHoldingItemsNewestFirst) {
    // Created before the picker opens, so that leaving it out is a decision of the picker and not
    // a matter of timing.
    fs::create_directories(pictures() / "Empty");
    auto screen = showCollagePicker();
    ASSERT_TRUE(screen);
    std::vector<std::string> expected;
    auto library = photos::PhotoLibrary::shared();
    // The order of these numbers is the order in which the picker has to list the albums, and it
    // is not the numeric one. Titles are taken from the library, so the test does not depend on
    // their wording.
    for (int subtype : {209, 202, 203, 210, 208, 204})
        for (auto& album : library->fetchAssetCollectionsWithType(photos::CollectionType::SmartAlbum,
                                                                  photos::CollectionSubtype(subtype)))
            expected.push_back(album->localizedTitle);
    ASSERT_EQ(expected.size(), 6u);  // listed whether they hold items or not
    expected.push_back("Trips");     // the empty user album is left out
    std::vector<std::string> titles;
    for (auto& album : screen->arrayAlbums) titles.push_back(album->localizedTitle);
    EXPECT_EQ(titles, expected);

    // Reads the grid's list at each call, so the same lambda serves before and after the album
    // changes.
    auto names = [&] {
        std::vector<std::string> list;
        for (const auto& asset : screen->arrayVideos) list.push_back(asset->filePath.filename().string());
        return list;
    };
    // The times 4000, 3000, 2000 and 1000 in falling order. The picture in the "Trips" folder is
    // here too, because the first album is not limited to one folder.
    EXPECT_EQ(names(), (std::vector<std::string>{"v.mov", "t.jpg", "b.jpg", "a.jpg"}));
    EXPECT_EQ(screen->itemAlbumTitle->title(), expected.front());
    auto movieCell = gridCellOf(movie);
    ASSERT_TRUE(movieCell);
    EXPECT_FALSE(movieCell->lblTime->isHidden());
    EXPECT_EQ(movieCell->lblTime->text(), "00:00");
    EXPECT_NE(movieCell->imgView->image(), nullptr);
    auto photoCell = gridCellOf(photoA);
    ASSERT_TRUE(photoCell);
    EXPECT_TRUE(photoCell->lblTime->isHidden());
    ASSERT_NE(photoCell->imgView->image(), nullptr);
    EXPECT_EQ(photoCell->imgView->image()->pixelWidth(), 60);  // a's own picture, never enlarged
    EXPECT_EQ(photoCell->imgView->image()->pixelHeight(), 40);
    auto portraitCell = gridCellOf(photoB);
    ASSERT_TRUE(portraitCell && portraitCell->imgView->image());
    // The width of 40 against 60 for a.jpg shows that neither cell has kept the other's picture.
    EXPECT_EQ(portraitCell->imgView->image()->pixelWidth(), 40);  // each cell its own item's picture

    driver_->tap(screen->itemAlbumTitle);
    pass(0.5);
    ASSERT_TRUE(screen->isAlbumPanelOpen());
    // The rows are laid out now, as the search by label below can find only views that exist.
    screen->tblView->layoutIfNeeded();
    auto tripsRow = std::dynamic_pointer_cast<velta::AlbumTableViewCell>(findByLabel("Trips"));
    ASSERT_TRUE(tripsRow);
    // The row's second label is the number of items in the album, as text.
    EXPECT_EQ(tripsRow->detailTextLabel->text(), "1");
    driver_->tap(tripsRow);
    pass(0.5);
    EXPECT_FALSE(screen->isAlbumPanelOpen());
    EXPECT_EQ(screen->itemAlbumTitle->title(), "Trips");
    EXPECT_EQ(names(), std::vector<std::string>{"t.jpg"});
}

TEST_F(CollagePickerTest, PicksKeepTapOrderRepeatsAndStopAtNine) {
    auto screen = showCollagePicker();
    ASSERT_TRUE(screen);
    // With nothing picked the button is off and the instruction, held by sv, is showing. Both
    // change with the first pick.
    EXPECT_FALSE(screen->btnFreeCollage->isEnabled());
    EXPECT_FALSE(screen->sv->isHidden());
    EXPECT_EQ(screen->lblInstruction->text(), "Please select upto 9 photos to create Layout/Grid.");

    pick(photoB);
    pick(photoA, 2);
    EXPECT_EQ(pickedNames(), (std::vector<std::string>{"b.jpg", "a.jpg", "a.jpg"}));
    EXPECT_TRUE(screen->btnFreeCollage->isEnabled());
    auto cellA = gridCellOf(photoA);
    ASSERT_TRUE(cellA);
    EXPECT_FALSE(cellA->viewSelected->isHidden());
    // The badge counts this file's own picks. It is 2 here although three items are picked in all.
    EXPECT_EQ(cellA->lblCount->text(), "2");  // how often it is picked

    pick(photoT, 7);  // two of them go beyond nine
    EXPECT_EQ(screen->arraySelected.size(), CollageImageSelectionViewController::kMaximumSelection);
    // Three picks came before, b, a and a, so six of the seven taps on t.jpg fill the places up to
    // nine and the seventh adds nothing.
    EXPECT_EQ(gridCellOf(photoT)->lblCount->text(), "6");

    // The delete button takes the item out once, at its first place.
    cellA = gridCellOf(photoA);
    // The button shows on a cell whose item is picked; the cell is fetched again because the taps
    // in between may have changed it.
    ASSERT_FALSE(cellA->btnDelete->isHidden());
    driver_->tap(cellA->btnDelete);
    pass(0.2);
    // The picks were b, a, a and six times t. Taking out one a leaves b, a and six times t, eight
    // in all, with the order of the rest unchanged.
    EXPECT_EQ(pickedNames()[0], "b.jpg");
    EXPECT_EQ(pickedNames()[1], "a.jpg");
    EXPECT_EQ(pickedNames()[2], "t.jpg");
    EXPECT_EQ(screen->arraySelected.size(), 8u);
    // An item not picked removes nothing.
    screen->deSelectImage(0);  // the movie
    // deSelectImage takes a row of the grid and not a place among the picks. Row 0 is the newest
    // item, the movie, while place 0 of the picks is b.jpg.
    EXPECT_EQ(screen->arraySelected.size(), 8u);
}

// For each number of picks the strip offers the catalogue's layouts of that
// many cells, the free-collage tile first, each tile drawing cell i of its
// layout at the scaled frame with pick i.
TEST_F(CollagePickerTest, TheStripOffersTheLayoutsForTheNumberOfPicksDrawnWithThePictures) {
    auto screen = showCollagePicker();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->collectionViewLayout->numberOfItems(0), 0);
    // Picks pile up from round to round, one more each time, so in round n exactly n items are
    // picked. Odd rounds add a and even rounds add b, which puts a at the even places counted from
    // zero.
    for (size_t n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        pick(n % 2 ? photoA : photoB);
        // Were the catalogue empty for some n, the next check would pass with the free-collage
        // tile alone and tile 1 would not exist.
        ASSERT_GT(storedLayouts(n), 0u);
        ASSERT_EQ(screen->arr.size(), storedLayouts(n) + 1);
        EXPECT_EQ(screen->arr[0], std::vector<std::string>{CollageLayoutList::kFreeCollageCell});
        EXPECT_TRUE(screen->sv->isHidden());
        EXPECT_EQ(screen->collectionViewLayout->numberOfItems(0), int(screen->arr.size()));
        // Starts at 1 because entry 0 is the free-collage marker, a single string that is not a
        // cell's frame.
        for (size_t t = 1; t < screen->arr.size(); ++t) ASSERT_EQ(screen->arr[t].size(), n);

        auto tile = std::dynamic_pointer_cast<velta::CollageCollectionViewCell>(screen->stripTile(1));
        ASSERT_TRUE(tile);
        // The inner collection's tag is the tile's index in arr, which ties it to the layout it
        // draws.
        EXPECT_EQ(tile->cvSub->tag(), 1);
        // Makes the inner cells exist before cellForItem asks for them.
        tile->cvSub->layoutIfNeeded();
        ASSERT_EQ(tile->cvSub->numberOfItems(0), int(n));
        double width = tile->cvSub->bounds().width();
        for (size_t i = 0; i < n; ++i) {
            auto cell = std::dynamic_pointer_cast<velta::HorizontalViewCell>(tile->cvSub->cellForItem({0, int(i)}));
            ASSERT_TRUE(cell) << i;
            auto design = velta::FrameString::parseCell(screen->arr[1][i]);
            ASSERT_TRUE(design);
            // The expected frame comes from the same FrameString functions, so what is tested is
            // that cell i uses the design's frame i at the width of this tile, not the scaling
            // itself.
            auto expected = velta::FrameString::thumbnailRect(*design, width);
            EXPECT_NEAR(cell->frame().origin.x, expected.origin.x, 1e-3);
            EXPECT_NEAR(cell->frame().size.height, expected.size.height, 1e-3);
            auto picture = cell->imageView->image();
            ASSERT_NE(picture, nullptr) << i;
            // Pick i's picture: a is landscape, b is portrait.
            EXPECT_EQ(picture->pixelWidth() > picture->pixelHeight(), i % 2 == 0) << i;
        }
    }
    // The last pick goes; without picks there is no layout and the instruction shows.
    auto rowOf = [&](const fs::path& file) {
        // Finds the row by file, since deSelectImage wants a grid row. A file that is not listed
        // would give the row just past the end.
        auto at = std::find_if(screen->arrayVideos.begin(), screen->arrayVideos.end(),
                               [&](const photos::AssetPtr& a) { return a->filePath == file; });
        return int(at - screen->arrayVideos.begin());
    };
    // Of the nine picks, a was added in rounds 1, 3, 5, 7 and 9 and b in the other four. Each call
    // takes out one pick, so five and four calls empty the selection.
    for (int i = 0; i < 5; ++i) screen->deSelectImage(rowOf(photoA));
    for (int i = 0; i < 4; ++i) screen->deSelectImage(rowOf(photoB));
    EXPECT_TRUE(screen->arraySelected.empty());
    // The free-collage tile goes as well, so the strip is empty and not left with one tile.
    EXPECT_TRUE(screen->arr.empty());
    EXPECT_FALSE(screen->sv->isHidden());
    EXPECT_FALSE(screen->btnFreeCollage->isEnabled());
}

TEST_F(CollagePickerTest, TheFreeCollageTileIsOfferedOnlyWithoutVideos) {
    registerEditors();
    auto screen = showCollagePicker();
    ASSERT_TRUE(screen);
    pick(photoA);
    pick(photoB);
    tapTile(0);
    ASSERT_EQ(made_.size(), 1u);
    EXPECT_EQ(made_[0].first, CollageEditorEntry::kFreeCollage);
    auto free = made_[0].second;
    // The free collage receives decoded pictures and the mode, while the video collage further
    // down receives assets and frame strings.
    EXPECT_EQ(free->isFreeCollage, true);
    ASSERT_EQ(free->images.size(), 2u);
    EXPECT_GT(free->images[0]->pixelWidth(), free->images[0]->pixelHeight());  // a, then b
    EXPECT_LT(free->images[1]->pixelWidth(), free->images[1]->pixelHeight());
    EXPECT_EQ(nav_->topViewController(), free);
    EXPECT_FALSE(ui::ProgressHUD::isVisible());

    nav_->popViewController(false);
    pass(0.5);
    EXPECT_EQ(pickedNames(), (std::vector<std::string>{"a.jpg", "b.jpg"}));  // kept under the editor
    // A copy, because picking the movie later changes arr.
    auto second = screen->arr[1];
    tapTile(1);
    ASSERT_EQ(made_.size(), 2u);
    EXPECT_EQ(made_[1].first, CollageEditorEntry::kVideoCollage);
    EXPECT_EQ(made_[1].second->frames, second);
    ASSERT_EQ(made_[1].second->assets.size(), 2u);
    // The fake never hides the indicator, so the test has to do it before going on.
    EXPECT_TRUE(ui::ProgressHUD::isVisible());  // the video collage hides it
    ui::ProgressHUD::dismiss();
    nav_->popViewController(false);
    pass(0.5);

    // With a video picked, tile 0 is the first frame layout and opens the video collage.
    pick(movie);
    EXPECT_TRUE(screen->isVideoAssetSelected);
    // No extra tile this time: with a video among the picks the free-collage entry is missing, and
    // each index moves down by one.
    ASSERT_EQ(screen->arr.size(), storedLayouts(3));
    EXPECT_EQ(screen->arr[0].size(), 3u);
    auto first = screen->arr[0];
    tapTile(0);
    ASSERT_EQ(made_.size(), 3u);
    EXPECT_EQ(made_[2].first, CollageEditorEntry::kVideoCollage);
    EXPECT_EQ(made_[2].second->frames, first);
    std::vector<std::string> handed;
    for (const auto& asset : made_[2].second->assets) handed.push_back(asset->filePath.filename().string());
    // Tap order again. The grid's own order would put v.mov first.
    EXPECT_EQ(handed, (std::vector<std::string>{"a.jpg", "b.jpg", "v.mov"}));
}

// Editors not in this build: a tile says so, nothing stays up, and the
// picker keeps its picks.
TEST_F(CollagePickerTest, AnEditorThatIsNotThereIsNamedAndThePickerStaysUsable) {
    // registerEditors is not called, so the null makers from SetUp are still in force.
    auto screen = showCollagePicker();
    ASSERT_TRUE(screen);
    pick(photoA);
    pick(photoB);
    pick(photoT);
    struct Case {
        int tile;
        const char* toast;
    } cases[] = {{0, CollageEditorEntry::kFreeCollageUnavailable}, {1, CollageEditorEntry::kVideoCollageUnavailable}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tile);
        // Takes away the toast of the round before, so that the text read below belongs to this
        // tap.
        ui::Toast::dismiss();
        tapTile(c.tile);
        EXPECT_TRUE(ui::Toast::isVisible());
        EXPECT_EQ(ui::Toast::text(), c.toast);
        EXPECT_FALSE(ui::ProgressHUD::isVisible());
        EXPECT_EQ(nav_->topViewController(), screen);
        EXPECT_EQ(screen->arraySelected.size(), 3u);
    }
    pass(3);
    pick(photoA);  // still answers
    EXPECT_EQ(screen->arraySelected.size(), 4u);
}

// A picked picture that cannot be read by the time the free collage opens:
// the editor gets only the pictures that arrived, or nothing opens; the
// indicator never stays and the toast tells what happened.
TEST_F(CollagePickerTest, PicturesThatCannotBeReadAreLeftOutAndNeverLeaveTheIndicatorUp) {
    registerEditors();
    struct Case {
        const char* name;
        // Pointers to the fixture's members, because the paths are assigned anew in each round and
        // the table is built before that.
        std::vector<fs::path*> spoiled;
        size_t handed;
        std::string toast;
    };
    const Case cases[] = {
        {"one of three", {&photoB}, 2, "The picture \"b.jpg\" could not be read."},
        {"all", {&photoA, &photoB, &photoT}, 0, "3 pictures could not be read: \"a.jpg\", \"b.jpg\", \"t.jpg\"."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        made_.clear();
        ui::Toast::dismiss();
        // The round before may have overwritten these files. They get the same times and sizes
        // again, so grid order and shapes do not differ between the rounds.
        photoA = writeJpeg(pictures() / "a.jpg", 1000, 60, 40);
        photoB = writeJpeg(pictures() / "b.jpg", 2000, 40, 60);
        photoT = writeJpeg(pictures() / "Trips" / "t.jpg", 3000);
        auto screen = showCollagePicker();
        ASSERT_TRUE(screen);
        pick(photoA);
        pick(photoB);
        pick(photoT);
        // The files are spoiled after they were picked, so the failure comes when the editor needs
        // the full pictures. The stream is a temporary that closes at the end of the statement, so
        // the text is on disk before the tap.
        for (auto* file : c.spoiled) std::ofstream(*file, std::ios::trunc) << "not a picture";
        tapTile(0);
        EXPECT_FALSE(ui::ProgressHUD::isVisible());
        EXPECT_EQ(ui::Toast::text(), c.toast);
        if (c.handed == 0) {
            EXPECT_TRUE(made_.empty());
            EXPECT_EQ(nav_->topViewController(), screen);
            continue;
        }
        ASSERT_EQ(made_.size(), 1u);
        // The unreadable picture leaves no gap: the list is two long, without a null in the place
        // of b.
        const auto& images = made_[0].second->images;
        ASSERT_EQ(images.size(), c.handed);
        for (const auto& image : images) EXPECT_NE(image, nullptr);
        EXPECT_GT(images[0]->pixelWidth(), images[0]->pixelHeight());  // a and t arrived, in pick order
    }
}

TEST_F(CollagePickerTest, ListsTheCollageDraftsAndReopensThemInTheirEditor) {
    // A draft of another kind, stored first, to show that the picker filters by type.
    storeDraft(Draft::kTypeImage, 100, "photo");
    {
        auto screen = showCollagePicker();
        ASSERT_TRUE(screen);
        EXPECT_TRUE(screen->arrayDraft.empty());
        EXPECT_TRUE(screen->btnDraft->isHidden());
    }
    storeDraft(Draft::kTypeFreeCollage, 300, "free", false);  // saved in the frame-layout mode
    storeDraft(Draft::kTypeGridCollage, 200, "grid");
    registerEditors();
    auto screen = showCollagePicker();
    ASSERT_TRUE(screen);
    std::vector<std::string> names;
    for (const auto& d : screen->arrayDraft) names.push_back(d->draftName.value_or(""));
    EXPECT_EQ(names, (std::vector<std::string>{"free", "grid"}));  // stored order
    EXPECT_FALSE(screen->btnDraft->isHidden());
    EXPECT_EQ(screen->btnDraft->title(), "Project");

    struct Case {
        const char* cell;
        const char* editor;
        const char* draft;
        // Whether the indicator is still up once the editor has opened. For the grid draft it is
        // left for the editor to hide.
        bool processing;
    } cases[] = {{"Draft 1", CollageEditorEntry::kFreeCollage, "free", false},
                 {"Draft 2", CollageEditorEntry::kVideoCollage, "grid", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        made_.clear();
        driver_->tap(screen->btnDraft);
        pass(1);
        auto sheet = nav_->presentedViewController();
        ASSERT_TRUE(sheet);
        // className returns a C string, so the characters are compared and not the pointers.
        EXPECT_STREQ(sheet->className(), "TavorinDraftViewController");
        auto cell = findByLabel(c.cell);
        ASSERT_TRUE(cell);
        driver_->tap(cell);
        pass(1);
        ASSERT_EQ(made_.size(), 1u);
        EXPECT_EQ(made_[0].first, c.editor);
        ASSERT_TRUE(made_[0].second->draft);
        EXPECT_EQ(made_[0].second->draft->draftName, c.draft);
        if (!c.processing) { EXPECT_EQ(made_[0].second->isFreeCollage, false); }  // the draft's own mode
        // A grid draft leaves the indicator showing because the fake does nothing to end it; it is
        // dismissed by hand below before the next round.
        EXPECT_EQ(ui::ProgressHUD::isVisible(), c.processing);
        EXPECT_EQ(nav_->presentedViewController(), nullptr);  // the sheet went
        EXPECT_EQ(nav_->topViewController(), made_[0].second);
        ui::ProgressHUD::dismiss();
        nav_->popViewController(false);
        pass(0.5);
    }
    screen->draftClicked();  // the last listed draft
    // The last round of the loop cleared made_ and left one editor in it, so this call brings the
    // count to two.
    ASSERT_EQ(made_.size(), 2u);
    EXPECT_EQ(made_[1].second->draft->draftName, "grid");
}

TEST_F(CollagePickerTest, AnItemStoredElsewhereIsDownloadedBeforeItIsPicked) {
    auto library = photos::PhotoLibrary::shared();
    // One picture and one movie, since both have to be fetched before they count as picked.
    for (const auto& file : {photoA, movie}) {
        SCOPED_TRACE(file);
        auto assets = library->fetchAssets();
        auto remote = std::find_if(assets.begin(), assets.end(), [&](auto& a) { return a->filePath == file; });
        ASSERT_NE(remote, assets.end());
        // Marked before the picker opens, so the grid meets the item as one that is not on the
        // device.
        ASSERT_TRUE(library->setMark((*remote)->localIdentifier, photos::AssetMark::NotLocal));
        auto screen = showCollagePicker();
        ASSERT_TRUE(screen);
        auto cell = screen->viewForPickingFile(file);
        ASSERT_TRUE(cell);
        driver_->tap(cell);
        // A download has no fixed length, so the test waits for the picker to be done instead of
        // using pick with its short pause.
        ASSERT_TRUE(waitUntil([&] { return !screen->isBusyPicking(); }));
        pass(0.2);
        EXPECT_EQ(pickedNames(), std::vector<std::string>{file.filename().string()});
        EXPECT_NEAR(screen->circleProgress->value(), 100, 1e-6);  // the download's reports reached the ring
        EXPECT_TRUE(screen->processingView->isHidden());
    }
}

}  // namespace
}  // namespace collagetest
