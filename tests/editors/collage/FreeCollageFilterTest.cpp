// The free collage's colour filter as the person meets it: a filter goes
// into the selected photo only, always from its source (a second filter
// replaces the first, row 0 gives the source back), the intensity slider
// acts live on that photo alone, one choice serves every photo, the choice
// is found again by name when the pack list changes, a filtered photo stays
// filtered through a draft, "BW" filters go in at full intensity, "STORE"
// opens the store, a lookup picture that does not decode leaves the photo
// alone, and a listed pack downloads from the panel's card through the
// store's installer (a hostile pack writes nothing and says so).

#include <algorithm>
#include <cmath>
#include <functional>

#include "kit/FilterPackFiles.h"
#include "kit/LookupIntensityFilter.h"
#include "kit/PackInstaller.h"
#include "kit/StoreItem.h"
#include "kit/StoreMatirialDownloadView.h"
#include "model/DraftArchive.h"
#include "model/StoragePaths.h"
#include "platform/foundation/FileUtil.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/net/Reachability.h"
#include "store/StoreListViewController.h"
#include "tests/editors/collage/FreeCollageFixture.h"
#include "tests/platform/storage/ZipFixture.h"
#include "tests/support/TestHttpServer.h"

namespace velta::collagetest {
namespace {

namespace fs = std::filesystem;
using graphics::Color;
using ziptest::ZipEntry;

// Both photos are one flat colour, so a single sampled pixel speaks for the whole picture. Red and
// blue each differ by 0.5 between the two, far beyond the tolerances used below, so one photo
// cannot pass for the other.
const Color kPhotoColour = Color::rgba(0.2, 0.5, 0.8);
const Color kOtherColour = Color::rgba(0.7, 0.45, 0.3);

// The largest difference in one channel, with alpha left out: for the two photo colours, max(0.5,
// 0.05, 0.5) = 0.5. The usual limit of 0.02 is about five steps of an 8-bit channel, which leaves
// room for rounding.
double distance(Color a, Color b) { return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)}); }

// Samples the centre pixel, which is enough because the test photos are plain. A view without a
// picture gives the clear colour, so the comparison fails instead of a null image being read.
Color shown(const ui::ImageView& photo) {
    auto picture = photo.image();
    return picture ? picture->colorAt(picture->pixelWidth() / 2, picture->pixelHeight() / 2) : Color::clear();
}

fs::path packFolder(const std::string& pack) { return StoragePaths::documents() / "FILTER" / pack; }

// `colour` through filter `row` of `pack` at `intensity`.
Color looked(const std::string& pack, size_t row, double intensity, Color colour = kPhotoColour) {
    // Row n is the file LUT/n.png, counted from 1. Row 0 has no lookup picture, so tests compare
    // it with the plain photo colour instead. Expected colours come from the pack's own files, not
    // from constants, and so follow the pack if its pictures change.
    auto lut = graphics::ImageCodec::decodeFile(packFolder(pack) / "LUT" / (std::to_string(row) + ".png")).image;
    auto filter = LookupIntensityFilter::initWithImage(lut, intensity);
    // EXPECT, not ASSERT: a fatal assertion can only stand in a function returning void. The null
    // check on the next line therefore has to guard the filter itself.
    EXPECT_TRUE(filter) << pack << " " << row;
    auto out = filter ? filter->imageByFilteringImage(graphics::Image::filled(16, 16, colour)) : nullptr;
    return out ? out->colorAt(8, 8) : Color::clear();
}

// Only makes the list entry; no files are written. The tests pass progress 1 for a pack whose
// folder they have filled, and 0 for one that is merely on offer.
std::shared_ptr<StickerClass> listedPack(const std::string& name, float progress) {
    auto pack = std::make_shared<StickerClass>();
    pack->strName = name;
    pack->itemType = 2;
    pack->progress = progress;
    pack->strCount = "1";
    return pack;
}

// A pack of COLOR's first `count` filters under another name.
void copyColourPack(const std::string& name, size_t count) {
    // The folders come first because copy_file does not make them. It also throws when the target
    // exists, so a name can be copied only once per container.
    fs::create_directories(packFolder(name) / "THUMB");
    fs::create_directories(packFolder(name) / "LUT");
    fs::copy_file(packFolder("COLOR") / "COLOR.png", packFolder(name) / (name + ".png"));
    // Files are numbered from 1, so a count of 2 copies 1 and 2. The panel puts the "no filter"
    // row 0 in front, which makes three cells for such a pack.
    for (size_t n = 1; n <= count; ++n) {
        auto file = std::to_string(n);
        fs::copy_file(packFolder("COLOR") / "THUMB" / (file + ".JPG"), packFolder(name) / "THUMB" / (file + ".JPG"));
        fs::copy_file(packFolder("COLOR") / "LUT" / (file + ".png"), packFolder(name) / "LUT" / (file + ".png"));
    }
}

// Drives the filter panel mostly through cell taps and compares the pixels shown with what
// looked() computes from the same lookup pictures. The container, navigation and driver come from
// the base fixture; this class adds the pack server and a fixed network state.
class FreeCollageFilterTest : public FreeCollageTest {
protected:
    void SetUp() override {
        FreeCollageTest::SetUp();
        // The network state is fixed so that download tests do not depend on the machine they run
        // on.
        net::Reachability::setOverride(net::ReachabilityStatus::ReachableViaWiFi);
    }
    void TearDown() override {
        // Waits before anything is taken down: the installer is shared by the whole process, and a
        // job still running would outlive this fixture's container and server.
        EXPECT_TRUE(PackInstaller::shared().waitUntilIdle());
        // The override is static, so leaving it set would carry over into whatever test runs next.
        net::Reachability::setOverride(std::nullopt);
        FreeCollageTest::TearDown();
    }

    std::shared_ptr<FreeCollageViewController> openTwo() {
        return openEditor({plainPhoto(400, 300, kPhotoColour), plainPhoto(400, 300, kOtherColour)});
    }
    // Selects `photo` and opens the filter panel from its photo panel.
    void openFilter(FreeCollageViewController& editor, const ui::ImageViewPtr& photo) {
        // The order matters: the "Filter" cell is in the photo panel, which is reached by
        // selecting a photo.
        selectPhoto(editor, photo);
        tapCell(editor, *editor.collectionVwAdjust, "Filter");
        // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
        ASSERT_TRUE(editor.isPanelShown(editor.viewFilter));
    }
    // Back to the canvas with nothing selected.
    void closeFilter(FreeCollageViewController& editor) {
        // Panels close from the inside out, filter panel first and photo panel second. Tests that
        // want to reopen the filter for the same photo call doneFilterClick alone, which leaves
        // the "Filter" cell within reach.
        editor.doneFilterClick();
        driver_->advance(1);
        editor.doneAdjustClick();
        driver_->advance(1);
    }
    void showPack(FreeCollageViewController& editor, const std::string& name) {
        tapCell(editor, *editor.collectionVwFilterCategory, name);
    }
    // Taps filter `row` of `pack` ("C2": COLOR's second).
    void chooseFilter(FreeCollageViewController& editor, const std::string& pack, size_t row) {
        // The pack must be shown first, because cell titles carry only its first letter: row 2 of
        // both BRIGHT and BW is "B2".
        showPack(editor, pack);
        tapCell(editor, *editor.collectionVwFilters, pack.substr(0, 1) + std::to_string(row));
    }
    // Whether filter cell `row` of the shown pack is drawn chosen.
    bool drawnChosen(FreeCollageViewController& editor, size_t row) {
        // Scrolls without animation and settles first, so that the cell has been built by the time
        // it is asked for. A missing cell is reported as a failure and also counts as not chosen.
        editor.collectionVwFilters->scrollToItem({0, int(row)}, ui::ScrollPositionCenteredHorizontally, false);
        driver_->settle();
        auto cell = editor.collectionVwFilters->cellForItem({0, int(row)});
        EXPECT_TRUE(cell);
        return cell && cell->backgroundColor() == Color::black();
    }
    // Zips the entries, serves the bytes as name.zip and returns a pack with progress 0 whose
    // address points at the test server, so the panel offers it for download.
    std::shared_ptr<StickerClass> servedPack(const std::string& name, const std::vector<ZipEntry>& entries) {
        EXPECT_TRUE(ziptest::writeZip(container().root() / "pack.zip", entries));
        server_.setFile(name + ".zip", foundation::readFile(container().root() / "pack.zip").value_or(""));
        auto pack = listedPack(name, 0);
        pack->strUrl = server_.url("/files/") + name + ".zip";
        return pack;
    }

    testsupport::TestHttpServer server_;
};

TEST_F(FreeCollageFilterTest, AFilterGoesIntoTheSelectedPhotoFromItsSource) {
    auto editor = openTwo();
    ASSERT_TRUE(editor);
    auto a = editor->arrayImagesOnMainView[0], b = editor->arrayImagesOnMainView[1];
    // Kept as a pointer: the later comparisons ask whether B still holds the very same image
    // object, which is stricter than equal pixels.
    auto bPicture = b->image();
    openFilter(*editor, a);
    EXPECT_EQ(PackCategoryStrip::nameAt(editor->arrayFilterCategory, editor->selectedFilterCategory), "BRIGHT");
    EXPECT_TRUE(editor->viewFilterIntensity->isHidden());
    EXPECT_TRUE(editor->sliderFilterIntensity->isHidden());
    // With results more than 0.05 apart, a colour within 0.02 of one is at least 0.03 from the
    // other, so the steps below cannot pass on the wrong filter.
    ASSERT_GT(distance(looked("COLOR", 5, 0.75), looked("COLOR", 2, 0.75)), 0.05) << "two filters that differ";

    struct Step {
        size_t row;
        Color expected;
    };
    // The order carries the test: 5 straight after 2 shows a result built on the already filtered
    // picture, 0 must bring back the plain colour, and ending on 3 leaves a filter active for the
    // slider part.
    const Step steps[] = {
        {2, looked("COLOR", 2, 0.75)},
        {5, looked("COLOR", 5, 0.75)},  // replaces filter 2, does not go over it
        {0, kPhotoColour},
        {3, looked("COLOR", 3, 0.75)},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.row);
        chooseFilter(*editor, "COLOR", step.row);
        EXPECT_LT(distance(shown(*a), step.expected), 0.02);
        EXPECT_EQ(editor->viewFilterIntensity->isHidden(), step.row == 0);
        EXPECT_EQ(editor->sliderFilterIntensity->isHidden(), step.row == 0);
        EXPECT_EQ(bool(editor->lutImageForFilter), step.row > 0);
        EXPECT_EQ(b->image(), bPicture);
    }
    // `images` is indexed by the photo's tag, and choosing a filter puts the new picture there as
    // well as in the view.
    EXPECT_EQ(editor->images[size_t(a->tag())], a->image());

    // The slider: the selected photo only, live, and the photo list stays.
    auto listed = editor->images[size_t(a->tag())];
    editor->filterIntensityClick();
    driver_->advance(1);
    ASSERT_TRUE(editor->isPanelShown(editor->viewFilterIntensityPanel));
    // The value is set and the change handler is then called directly, standing in for a drag.
    editor->sliderFilterIntensity->setValue(1);
    editor->sliderFilterIntenstyChanged();
    EXPECT_LT(distance(shown(*a), looked("COLOR", 3, 1)), 0.02);
    EXPECT_EQ(b->image(), bPicture);
    // The view now shows full intensity while the list still holds the picture made at 0.75: a
    // slider move does not touch the list.
    EXPECT_EQ(editor->images[size_t(a->tag())], listed);
    driver_->tap(editor->btnDoneFilterIntensity);
    driver_->advance(1);
    EXPECT_FALSE(editor->isPanelShown(editor->viewFilterIntensityPanel));

    // One choice for every photo: B opens on filter 3, unfiltered, and takes it when tapped.
    closeFilter(*editor);
    openFilter(*editor, b);
    EXPECT_EQ(PackCategoryStrip::nameAt(editor->arrayFilterCategory, editor->selectedFilterCategory), "COLOR");
    // The panel remembers the last choice rather than what this photo wears, so row 3 is drawn
    // chosen although B is still unfiltered.
    EXPECT_TRUE(drawnChosen(*editor, 3));
    EXPECT_FALSE(drawnChosen(*editor, 0));
    EXPECT_EQ(b->image(), bPicture);
    chooseFilter(*editor, "COLOR", 3);
    // The intensity is shared as well: the slider was left at 1 on photo A, so B takes filter 3 at
    // 1 and not at the starting 0.75.
    EXPECT_LT(distance(shown(*b), looked("COLOR", 3, 1, kOtherColour)), 0.02);
    EXPECT_LT(distance(shown(*a), looked("COLOR", 3, 1)), 0.02) << "A keeps its own picture";

    // Without a selected photo the panel's taps change nothing.
    auto aPicture = a->image();
    // The selection is cleared by hand and the handlers are called directly, since the panel is
    // normally reached only with a photo selected.
    editor->selectedImageView = nullptr;
    editor->didSelectItem(*editor->collectionVwFilters, {0, 1});
    editor->sliderFilterIntenstyChanged();
    EXPECT_EQ(a->image(), aPicture);
}

TEST_F(FreeCollageFilterTest, PacksThatAreNotPlainFilterPacks) {
    copyColourPack("BW", 2);
    auto offered = listedPack("FILM", 0), artistic = listedPack(FilterPackFiles::kArtistic, 0);
    // Set before the editor opens, because the strip is made from this list. The built-in packs
    // come first and "STORE" closes the strip.
    AppDelegate::shared()->arrFilters = PackCategoryStrip::List{listedPack("BW", 1), offered, artistic};
    auto editor = openTwo();
    ASSERT_TRUE(editor);
    openFilter(*editor, editor->arrayImagesOnMainView[0]);
    EXPECT_EQ(stripTitles(*editor, *editor->collectionVwFilterCategory),
              (std::vector<std::string>{"BRIGHT", "COLOR", "BW", "FILM", "ARTISTIC", "STORE"}));

    struct Case {
        const char* pack;
        int filters;
        std::shared_ptr<StickerClass> offeredOnCard;  // nullptr: the card is hidden
    };
    // BW has two filters plus row 0, hence 3. FILM and ARTISTIC have no files and show no cells;
    // both have progress 0, yet only FILM gets a download card.
    const Case cases[] = {{"BW", 3, nullptr}, {"FILM", 0, offered}, {"ARTISTIC", 0, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pack);
        showPack(*editor, c.pack);
        EXPECT_EQ(editor->collectionVwFilters->numberOfItems(0), c.filters);
        EXPECT_EQ(editor->btnFilterDownload->isHidden(), c.offeredOnCard == nullptr);
        // Compares the object, not the name: the card must hold the very entry that was listed.
        if (c.offeredOnCard) EXPECT_EQ(editor->btnFilterDownload->sticker(), c.offeredOnCard);
    }

    // "BW" filters go in at full intensity.
    ASSERT_NE(editor->sliderFilterIntensity->value(), 1);
    chooseFilter(*editor, "BW", 2);
    EXPECT_EQ(editor->sliderFilterIntensity->value(), 1);
    EXPECT_LT(distance(shown(*editor->arrayImagesOnMainView[0]), looked("BW", 2, 1)), 0.02);

    // "STORE" opens the store at its filter packs; the shown pack stays.
    auto section = std::make_shared<StoreItem>();
    // The store list is filled only now, with the editor already open, so the "STORE" tap has to
    // look it up at that moment.
    section->sectionType = 2;
    AppDelegate::shared()->arrayStore = std::vector<std::shared_ptr<StoreItem>>{section};
    // "STORE" sits in the strip like a pack but must not become the selected one, or the panel
    // would show a pack that has no filters.
    const size_t shownBefore = editor->selectedFilterCategory;
    showPack(*editor, "STORE");
    auto store = std::dynamic_pointer_cast<StoreListViewController>(AppDelegate::shared()->storeListViewController);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->item, section);
    EXPECT_EQ(nav_->topViewController(), store);
    EXPECT_EQ(editor->selectedFilterCategory, shownBefore);
}

TEST_F(FreeCollageFilterTest, ALookupPictureThatCannotServeLeavesThePhotoAlone) {
    struct Case {
        const char* name;
        std::function<bool(const fs::path&)> spoil;
    };
    // Two ways to fail: the first file does not decode at all, while the second decodes to a valid
    // 8 by 8 picture that is too small to be a lookup table.
    const Case cases[] = {
        {"not a picture", [](const fs::path& lut) { return foundation::writeFileAtomically(lut, "not a picture"); }},
        {"a picture too small for a table",
         [](const fs::path& lut) {
             return graphics::ImageCodec::writePNG(*graphics::Image::filled(8, 8, Color::whiteColor()), lut);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is spoiled before the editor opens, and each round overwrites the same 1.png,
        // so the cases do not depend on each other.
        ASSERT_TRUE(c.spoil(packFolder("BRIGHT") / "LUT" / "1.png"));
        auto editor = openTwo();
        ASSERT_TRUE(editor);
        auto photo = editor->arrayImagesOnMainView[0];
        openFilter(*editor, photo);
        // A working filter goes in first. The photo then has a filtered picture to keep, and the
        // editor has a lookup picture and a visible slider to drop; on a fresh photo the checks
        // below would pass without anything happening.
        chooseFilter(*editor, "COLOR", 2);
        auto before = photo->image();
        chooseFilter(*editor, "BRIGHT", 1);
        EXPECT_EQ(photo->image(), before);
        EXPECT_FALSE(editor->lutImageForFilter);
        EXPECT_TRUE(editor->viewFilterIntensity->isHidden());
        EXPECT_TRUE(editor->sliderFilterIntensity->isHidden());
        // With no lookup picture held, a slider change must leave the photo as it is too.
        editor->sliderFilterIntenstyChanged();
        EXPECT_EQ(photo->image(), before);
        nav_->popToRootViewController(false);
        driver_->advance(1);
    }
}

// The pack list is made again on every opening: the choice follows its
// pack by name, and is dropped when that pack is no longer listed.
TEST_F(FreeCollageFilterTest, TheChoiceFollowsItsPackByName) {
    copyColourPack("X", 2);
    auto later = listedPack("Y", 0);
    AppDelegate::shared()->arrFilters = PackCategoryStrip::List{listedPack("X", 1), later};
    auto editor = openTwo();
    ASSERT_TRUE(editor);
    auto photo = editor->arrayImagesOnMainView[0];
    openFilter(*editor, photo);
    chooseFilter(*editor, "X", 2);
    ASSERT_EQ(editor->indexPathSelectedFilter.section, 2);

    // Y installed meanwhile comes before X.
    copyColourPack("Y", 1);
    // The editor's list shares this entry, so raising its progress marks Y as installed without
    // replacing the list. Once Y stands before X, the stored section 2 no longer means X and has
    // to be found again by name.
    later->progress = 1;
    editor->doneFilterClick();
    driver_->advance(1);
    tapCell(*editor, *editor->collectionVwAdjust, "Filter");
    EXPECT_EQ(PackCategoryStrip::nameAt(editor->arrayFilterCategory, editor->selectedFilterCategory), "X");
    EXPECT_EQ(PackCategoryStrip::nameAt(editor->arrayFilterCategory, size_t(editor->indexPathSelectedFilter.section)), "X");
    EXPECT_TRUE(drawnChosen(*editor, 2));
    EXPECT_FALSE(editor->viewFilterIntensity->isHidden());

    // X gone from the list: the panel starts again at the first pack with no filter chosen.
    AppDelegate::shared()->arrFilters = PackCategoryStrip::List{later};
    // X's folder is still on disk; it is the listing that decides whether the choice survives.
    editor->doneFilterClick();
    driver_->advance(1);
    tapCell(*editor, *editor->collectionVwAdjust, "Filter");
    EXPECT_EQ(editor->selectedFilterCategory, 0u);
    EXPECT_EQ(editor->indexPathSelectedFilter.item, 0);
    EXPECT_FALSE(editor->lutImageForFilter);
    EXPECT_TRUE(editor->viewFilterIntensity->isHidden());
}

TEST_F(FreeCollageFilterTest, AFilteredPhotoStaysFilteredThroughADraft) {
    auto editor = openTwo();
    ASSERT_TRUE(editor);
    openFilter(*editor, editor->arrayImagesOnMainView[0]);
    chooseFilter(*editor, "COLOR", 2);
    closeFilter(*editor);
    ASSERT_TRUE(editor->saveCurrentState());
    driver_->advance(1);
    auto drafts = DraftArchive::loadDrafts().value_or(DraftArchive::DraftList{});
    ASSERT_EQ(drafts.size(), 1u);

    auto reopened = makeEditor();
    ASSERT_TRUE(reopened);
    // Mode and draft are set before the push, because the editor builds its canvas from them as it
    // opens.
    reopened->setIsFreeCollage(true);
    reopened->setDraft(drafts[0]);
    push(reopened);
    ASSERT_EQ(reopened->arrayImagesOnMainView.size(), 2u);
    // The photo is found by its unfiltered source, kept in highlightedImage, so the test does not
    // rely on the order in which a draft restores its photos.
    ui::ImageViewPtr photo;  // the one whose source is A's
    for (const auto& p : reopened->arrayImagesOnMainView)
        if (p->highlightedImage() && distance(p->highlightedImage()->colorAt(8, 8), kPhotoColour) < 0.01) photo = p;
    ASSERT_TRUE(photo);
    EXPECT_LT(distance(shown(*photo), looked("COLOR", 2, 0.75)), 0.02);
    openFilter(*reopened, photo);
    // The draft brings back the filtered picture but not the panel's choice: the panel starts at
    // the first pack, row 0, with the slider at 0.75.
    EXPECT_EQ(reopened->selectedFilterCategory, 0u);
    EXPECT_EQ(reopened->indexPathSelectedFilter.item, 0);
    EXPECT_EQ(reopened->sliderFilterIntensity->value(), 0.75);
    // Row 0 already counts as chosen here, yet tapping it must still act and give the source back.
    chooseFilter(*reopened, "BRIGHT", 0);
    EXPECT_LT(distance(shown(*photo), kPhotoColour), 0.01);
}

TEST_F(FreeCollageFilterTest, AListedPackDownloadsFromTheCard) {
    auto colour = packFolder("COLOR");
    auto read = [](const fs::path& file) { return foundation::readFile(file).value_or(""); };
    struct Case {
        const char* pack;
        std::vector<ZipEntry> entries;
        bool installs;
    };
    // FILM is a complete pack with one filter. GRAIN holds a good lookup picture, but another
    // entry climbs out: from FILTER, "GRAIN/../../escaped.png" resolves to escaped.png in the
    // documents folder. One such entry must refuse the whole pack, the good file included.
    const Case cases[] = {
        {"FILM",
         {{"FILM/", ""},
          {"FILM/FILM.png", read(colour / "COLOR.png")},
          {"FILM/THUMB/1.JPG", read(colour / "THUMB" / "1.JPG")},
          {"FILM/LUT/1.png", read(colour / "LUT" / "1.png")}},
         true},
        {"GRAIN", {{"GRAIN/", ""}, {"GRAIN/LUT/1.png", read(colour / "LUT" / "1.png")}, {"GRAIN/../../escaped.png", "x"}},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pack);
        auto pack = servedPack(c.pack, c.entries);
        AppDelegate::shared()->arrFilters = PackCategoryStrip::List{pack};
        auto editor = openTwo();
        ASSERT_TRUE(editor);
        openFilter(*editor, editor->arrayImagesOnMainView[0]);
        showPack(*editor, c.pack);
        ASSERT_FALSE(editor->btnFilterDownload->isHidden());
        driver_->tap(editor->btnFilterDownload->btnDownload);
        // Waits for the installer first and only then advances the driver, so that the editor has
        // handled the result before it is checked.
        EXPECT_TRUE(PackInstaller::shared().waitUntilIdle());
        driver_->advance(1);

        // An installed pack is recorded exactly once in the database, and a refused one leaves no
        // row there.
        auto rows = DBController::getCategoryFilter();
        EXPECT_EQ(std::count(rows.begin(), rows.end(), c.pack), c.installs ? 1 : 0);
        EXPECT_EQ(fs::is_regular_file(packFolder(c.pack) / "LUT" / "1.png"), c.installs);
        EXPECT_FALSE(fs::exists(StoragePaths::documents() / "escaped.png"));
        EXPECT_TRUE(editor->processingView->isHidden());
        EXPECT_EQ(PackCategoryStrip::nameAt(editor->arrayFilterCategory, editor->selectedFilterCategory), c.pack);
        // One installed filter plus row 0 makes 2 cells. The list object is the same as before the
        // download, so the panel has to refresh itself in place.
        EXPECT_EQ(editor->collectionVwFilters->numberOfItems(0), c.installs ? 2 : 0);
        EXPECT_EQ(editor->btnFilterDownload->isHidden(), c.installs) << "a pack not installed is offered again";
        if (!c.installs) EXPECT_EQ(ui::Toast::text(), "Fail to download.");
        // Clears the message so that the next case cannot read this one's text.
        ui::Toast::dismiss();
        nav_->popToRootViewController(false);
        driver_->advance(1);
    }
}

}  // namespace
}  // namespace velta::collagetest
