// The photo editor's tool strip ends with "Manage", which opens the
// tool-order editor for the photo editor's list; an order saved there shows
// in the strip of the editor still open, and an editor opened afterwards
// starts from the default order again.

#include "kit/MenuOrderViewController.h"
#include "tests/editors/photo/PhotoEditorFixture.h"

namespace velta::phototest {
namespace {

std::vector<std::string> titles(const EditFeatures::List& list) {
    std::vector<std::string> out;
    for (const auto& item : list) out.push_back(item->strEditFeatureTitle.value_or(""));
    return out;
}

TEST_F(PhotoEditorTest, TheStripsLastCellOpensTheToolOrderForThisEditor) {
    auto editor = openEditor(gradientPhoto(300, 200));
    ASSERT_TRUE(editor);
    auto defaults = titles(editor->arrayEditFeatures);
    int last = int(defaults.size());
    ASSERT_EQ(editor->collectionVw->numberOfItems(0), last + 1);
    editor->collectionVw->scrollToItem({0, last}, ui::ScrollPositionCenteredHorizontally, false);
    driver_->settle();
    auto entry = editor->collectionVw->cellForItem({0, last});
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->accessibilityLabel(), "Manage");
    driver_->tap(entry);
    driver_->advance(1);

    auto order = std::dynamic_pointer_cast<MenuOrderViewController>(nav_->topViewController());
    ASSERT_TRUE(order) << "the tool-order editor was pushed";
    EXPECT_EQ(order->menu, 0u);
    // "Change" hidden, then saved.
    driver_->tap(order->tblSetting->cellForRow({0, 0})->editingControl());
    driver_->advance(0.5);
    driver_->tap(driver_->findByTitle("Hide"));
    driver_->advance(0.5);
    driver_->tap(order->btnSave);
    driver_->advance(1);
    ASSERT_EQ(nav_->topViewController(), editor);

    std::vector<std::string> expected(defaults.begin() + 1, defaults.end());
    EXPECT_EQ(titles(editor->arrayEditFeatures), expected) << "the open editor shows the saved order";
    EXPECT_EQ(editor->collectionVw->numberOfItems(0), last);

    nav_->popViewController(false);
    driver_->advance(1);
    auto reopened = openEditor(gradientPhoto(300, 200));
    ASSERT_TRUE(reopened);
    EXPECT_EQ(titles(reopened->arrayEditFeatures), defaults) << "a new editor starts from the defaults";
}

}  // namespace
}  // namespace velta::phototest
