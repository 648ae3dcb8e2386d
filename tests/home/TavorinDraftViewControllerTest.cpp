// The picker's drafts sheet: a tap hands the draft to the delegate with the
// picker below it (or the sheet itself when it was presented alone); Edit
// mode deletes with a tap and never resumes; back pops or asks the delegate.

#include "home/DraftGrid.h"
#include "home/TavorinDraftViewController.h"
#include "input/TavorinMediaPickerController.h"
#include "store/StoreCollectionViewCell.h"
#include "tests/home/HomeTest.h"

namespace velta::hometest {
namespace {

// Keeps the picker's calls in the order they arrive. Each entry of resumed holds strong references
// to the draft and the sending controller, so a test can compare identities after the tap has been
// handled.
class RecordingDelegate : public TavorinMediaPickerDelegate {
public:
    void editingResumeForDraft(const std::shared_ptr<Draft>& draft,
                               const std::shared_ptr<ui::ViewController>& controller) override {
        resumed.emplace_back(draft, controller);
    }
    void imageSelectionDidCancelByController(const Picker&) override { ++cancels; }
    std::vector<std::pair<std::shared_ptr<Draft>, std::shared_ptr<ui::ViewController>>> resumed;
    int cancels = 0;
};

// Stores three drafts but shows only two. video_ stays in the store unseen, so a test can tell
// deleting a shown draft from emptying the store.
class DraftSheetTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        // The last two arguments give a 100 by 200 picture, twice as tall as wide. older_ has no
        // thumbnail file, which gives the grid its fallback case.
        newer_ = storeDraft(Draft::kTypeImage, 200, "newer", Thumb::Picture, 100, 200);
        older_ = storeDraft(Draft::kTypeImage, 100, "older", Thumb::Missing);
        video_ = storeDraft(Draft::kTypeVideo, 300, "video");
        delegate_ = std::make_shared<RecordingDelegate>();
    }
    // gtest's ASSERT macros need a function returning void, so the null check here is an EXPECT.
    // Data and delegate are set before the sheet goes on screen.
    std::shared_ptr<TavorinDraftViewController> makeSheet() {
        auto sheet = std::dynamic_pointer_cast<TavorinDraftViewController>(
            ui::ScreenFactory::instantiate("TavorinMediaPicker", "TavorinDraftViewController"));
        EXPECT_NE(sheet, nullptr);
        // This order fixes the item numbers the tests use: item 0 is newer_, item 1 is older_.
        sheet->setArrayDraft({newer_, older_});
        sheet->setDeletage(delegate_);
        return sheet;
    }
    // The real picker's stack with the sheet pushed on it.
    std::shared_ptr<TavorinDraftViewController> pushOnPicker() {
        pickerStack_ = std::dynamic_pointer_cast<ui::NavigationController>(
            ui::ScreenFactory::instantiateInitial("TavorinMediaPicker"));
        EXPECT_NE(pickerStack_, nullptr);
        driver_->show(pickerStack_);
        auto sheet = makeSheet();
        pickerStack_->pushViewController(sheet, false);
        driver_->advance(1);
        return sheet;
    }
    // Layout runs first so that the grid has a cell to return. A failed ASSERT leaves only this
    // helper, not the calling test.
    void tapItem(TavorinDraftViewController& sheet, int item) {
        sheet.cvDraft->layoutIfNeeded();
        auto cell = sheet.cvDraft->cellForItem({0, item});
        ASSERT_NE(cell, nullptr);
        driver_->tap(driver_->centerOf(cell));
        driver_->advance(1);
    }
    std::shared_ptr<Draft> newer_, older_, video_;
    std::shared_ptr<RecordingDelegate> delegate_;
    std::shared_ptr<ui::NavigationController> pickerStack_;
};

TEST_F(DraftSheetTest, InThePickersStackATapHandsTheDraftOnWithThePicker) {
    auto sheet = pushOnPicker();
    EXPECT_EQ(sheet->lblTitle->text(), "Project");
    EXPECT_EQ(sheet->btnDelete->title(), "Edit");
    EXPECT_FALSE(sheet->isEditing);
    // The missing thumbnail still gets an item, a square one.
    const double w = DraftGrid::sheetItemWidth(sheet->cvDraft->bounds().width(), 2);
    auto square = sheet->cvDraft->layoutAttributesForItem({0, 1});
    ASSERT_TRUE(square);
    EXPECT_NEAR(square->frame.height(), w, 1e-9);
    // Item 0 keeps its picture's proportions: w * 200 / 100 = 2 * w.
    EXPECT_NEAR(sheet->cvDraft->layoutAttributesForItem({0, 0})->frame.height(), 2 * w, 1e-9);

    tapItem(*sheet, 1);
    ASSERT_EQ(delegate_->resumed.size(), 1u);
    EXPECT_EQ(delegate_->resumed[0].first, older_);
    auto picker = std::dynamic_pointer_cast<TavorinMediaPickerController>(delegate_->resumed[0].second);
    EXPECT_NE(picker, nullptr);
    // The same object is required, not just the same class: front() is the bottom of the stack,
    // directly below the sheet.
    EXPECT_EQ(picker, pickerStack_->viewControllers().front());

    // Back pops the sheet; the delegate hears nothing.
    driver_->tap(sheet->btnBack);
    driver_->advance(1);
    // The recording delegate does nothing with the draft, so the sheet was still on top when its
    // back button was tapped. The one controller left is the picker.
    EXPECT_EQ(pickerStack_->viewControllers().size(), 1u);
    EXPECT_EQ(delegate_->cancels, 0);
}

// The picture shows in both modes; only the delete mark comes and goes.
TEST_F(DraftSheetTest, TheThumbnailShowsWhetherOrNotTheDeleteMarkDoes) {
    auto sheet = pushOnPicker();
    // The order matters because btnDelete toggles: the first pass looks at the sheet as opened,
    // and only the second taps.
    for (bool editing : {false, true}) {
        if (editing) driver_->tap(sheet->btnDelete);
        sheet->cvDraft->layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<StoreCollectionViewCell>(sheet->cvDraft->cellForItem({0, 0}));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->viewBg->isHidden(), !editing);
        // A hidden ancestor would hide the picture even with its own flag clear, so the walk
        // checks the views from the image up to, but not including, the cell.
        for (ui::View* v = cell->imgViewMain.get(); v && v != cell.get(); v = v->superview())
            EXPECT_FALSE(v->isHidden()) << "editing " << editing;
    }
}

TEST_F(DraftSheetTest, EditModeDeletesWithATapAndNeverResumes) {
    auto sheet = pushOnPicker();
    driver_->tap(sheet->btnDelete);
    EXPECT_TRUE(sheet->isEditing);
    EXPECT_EQ(sheet->btnDelete->title(), "Done");
    sheet->cvDraft->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<StoreCollectionViewCell>(sheet->cvDraft->cellForItem({0, 0}));
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->viewBg->isHidden());

    tapItem(*sheet, 0);
    EXPECT_TRUE(delegate_->resumed.empty());
    ASSERT_EQ(sheet->arrayDraft.size(), 1u);
    EXPECT_EQ(sheet->arrayDraft[0], older_);
    // The draft must leave three places: the sheet's array, the store's list and its folder on
    // disk.
    EXPECT_EQ(storedNames(), (std::vector<std::string>{"older", "video"}));
    EXPECT_FALSE(fs::exists(*StoragePaths::draftFolder("newer")));

    // Deleting the last shown one leaves an empty grid and the other kinds.
    tapItem(*sheet, 0);
    // The first deletion moved older_ from item 1 to item 0, so the second tap at item 0 removes
    // it.
    EXPECT_TRUE(sheet->arrayDraft.empty());
    EXPECT_EQ(sheet->cvDraft->numberOfItems(0), 0);
    EXPECT_EQ(storedNames(), (std::vector<std::string>{"video"}));

    // Out of Edit mode a tap resumes again.
    sheet->setArrayDraft({video_});
    // The grid last held no items, so it is reloaded to take up the new array before an item is
    // tapped.
    sheet->cvDraft->reloadData();
    driver_->tap(sheet->btnDelete);
    EXPECT_EQ(sheet->btnDelete->title(), "Edit");
    tapItem(*sheet, 0);
    // A count of one also proves that the two deleting taps added nothing.
    ASSERT_EQ(delegate_->resumed.size(), 1u);
    EXPECT_EQ(delegate_->resumed[0].first, video_);
}

TEST_F(DraftSheetTest, PresentedAloneTheSheetIsTheSenderAndBackGoesToTheDelegate) {
    auto root = std::make_shared<ui::ViewController>();
    driver_->show(root);
    auto sheet = makeSheet();
    // A plain root presents the sheet directly, so there is no navigation stack and no picker to
    // name as the sender.
    root->present(sheet, false);
    driver_->advance(1);

    tapItem(*sheet, 0);
    ASSERT_EQ(delegate_->resumed.size(), 1u);
    EXPECT_EQ(delegate_->resumed[0].first, newer_);
    EXPECT_EQ(delegate_->resumed[0].second, sheet);

    driver_->tap(sheet->btnBack);
    driver_->advance(1);
    EXPECT_EQ(delegate_->cancels, 1);
    // RecordingDelegate only counts the cancel, so the sheet's disappearance is not the delegate's
    // doing.
    EXPECT_EQ(root->presentedViewController(), nullptr);

    // Without a delegate a tap does nothing.
    auto orphan = makeSheet();
    // makeSheet() has already set delegate_, so it is replaced with an empty one before the sheet
    // is shown.
    orphan->setDeletage({});
    root->present(orphan, false);
    driver_->advance(1);
    tapItem(*orphan, 0);
    // The one entry is left from the first sheet. Three stored names show that the tap did not
    // delete the draft either.
    EXPECT_EQ(delegate_->resumed.size(), 1u);
    EXPECT_EQ(storedNames().size(), 3u);
}

}  // namespace
}  // namespace velta::hometest
