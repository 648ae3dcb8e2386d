// The kit's layer tools on a bare editor of their own: what the editor
// policy decides, one row per difference, each row run with the field set
// and unset so that the field alone turns the outcome.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "kit/EditorLayers.h"
#include "kit/EditorStickerLayers.h"
#include "kit/EditorTextLayers.h"
#include "kit/EditorWatermark.h"
#include "kit/FeaturedLabel.h"
#include "kit/TextFavourite.h"
#include "kit/TextPanelPolicies.h"
#include "model/DBController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Image.h"
#include "platform/ui/FlowLayout.h"
#include "tests/kit/KitScreenTest.h"

namespace velta {
namespace {

using foundation::Rect;

// An editor reduced to what the layer tools ask: a 300 x 400 canvas, panels
// that open and close at once, and a bar whose state is a flag.
class BareEditor : public ui::ViewController,
                   public ui::ValueTrackingSliderDataSource,
                   public EditorLayers,
                   public EditorStickerLayers,
                   public EditorTextLayers,
                   public EditorWatermark {
public:
    const char* className() const override { return "BareEditor"; }
    // The expected positions in the cases follow from this size: the centre is (150, 200), and
    // half the width, the watermark's limit, is 150.
    ui::ViewPtr canvas = std::make_shared<ui::View>(Rect{0, 0, 300, 400});
    ui::ViewPtr menu = std::make_shared<ui::View>(Rect{0, 500, 300, 100});
    Guides guides{std::make_shared<ui::View>(), std::make_shared<ui::View>(), std::make_shared<ui::View>()};
    // Keyed by the panel's address. A panel that was never opened has no entry and counts as
    // closed.
    std::map<ui::View*, bool> open;
    bool barHidden = false;
    int panelsClosed = 0;  // calls of hideAllOption
    ui::TestDriver* driver = nullptr;

    // Called after the editor is shown, as it adds to its view. The canvas and the watermark
    // button come first, because raising the front views needs both; the panels are built before
    // the setup calls.
    void build() {
        view()->addSubview(canvas);
        btnWaterMark = std::make_shared<ui::Button>();
        canvas->addSubview(btnWaterMark);
        buildTextPanels();
        buildStickerPanel();
        buildWatermarkPanel();
        viewTextSetup();
        viewStickerSetup();
        viewWatermarkSetup();
    }

    EditorLayers& layers() override { return *this; }
    std::shared_ptr<ui::ViewController> layerController() override { return shared_from_this(); }
    ui::View& layerCanvas() override { return *canvas; }
    // The watermark has to stay above layers that are added to the canvas later.
    void raiseFrontViews() override { canvas->bringSubviewToFront(btnWaterMark.get()); }
    Guides layerGuides() override { return guides; }
    std::shared_ptr<ui::CollectionView> makeLayerStrip(Rect frame, foundation::Size) override {
        return std::make_shared<ui::CollectionView>(frame, std::make_shared<ui::FlowLayout>());
    }
    // Panels are real views of the asked height, all at the same place, because the tests ask only
    // whether a panel is open and never where it stands.
    ui::ViewPtr addLayerPanel(double height, const std::string&) override {
        auto panel = std::make_shared<ui::View>(Rect{0, 0, 300, height});
        view()->addSubview(panel);
        return panel;
    }
    bool isLayerPanelOpen(const ui::ViewPtr& panel) const override {
        auto found = open.find(panel.get());
        return found != open.end() && found->second;
    }
    // The flag changes at once, so a case can read it without advancing the clock. The panel is
    // the first argument here, but the second when hiding.
    void showOptionViewWithAnimation(const ui::ViewPtr& panel, const ui::ViewPtr&) override {
        open[panel.get()] = true;
    }
    void hideOptionViewWithAnimation(const ui::ViewPtr&, const ui::ViewPtr& panel) override {
        open[panel.get()] = false;
    }
    // Parking and hiding leave the same mark, so a case sees that a panel is closed but not which
    // way it went.
    void parkLayerPanel(const ui::ViewPtr& panel) override { open[panel.get()] = false; }
    void resizeLayerPanel(const ui::ViewPtr& panel, double height) override {
        panel->setFrame({0, 0, 300, height});
    }
    ui::ViewPtr layerToolMenu() override { return menu; }
    // Only counts. The flags in the map stay as they are, so a panel opened earlier still reads as
    // open afterwards.
    void hideAllOption() override { ++panelsClosed; }
    void setLayerBarHidden(bool hidden) override { barHidden = hidden; }
    void openFontStore() override {}
};

// One row of the table. Its check runs against two fresh editors, one with the default policy and
// one with the row's change, and states both outcomes through `on`.
struct PolicyCase {
    const char* name;
    std::function<void(EditorLayerPolicy&)> set;  // turns the difference on
    // The outcome on the editor after the case's steps; `on` says whether
    // the difference was turned on.
    std::function<void(BareEditor&, bool on)> check;
};

class EditorLayerToolsTest : public kittest::KitScreenTest {
protected:
    // The policy is in place before the view is shown and the panels are built, so anything that
    // reads it while building sees the case's settings.
    std::shared_ptr<BareEditor> open(const EditorLayerPolicy& policy) {
        auto editor = std::make_shared<BareEditor>();
        editor->layerPolicy = policy;
        // A check receives only the editor, so the editor carries the driver for cases that must
        // let an animation run.
        editor->driver = driver_.get();
        driver_->show(editor);
        editor->build();
        return editor;
    }
};

// Some fields are on by default, so turning a difference on can mean setting its field to false.
// `on` always refers to the difference, not to the field's value.
std::vector<PolicyCase> policyCases() {
    return {
        {"a text that still shows its placeholder goes with the menu's Done",
         [](EditorLayerPolicy& p) { p.placeholderCountsAsBlank = true; },
         [](BareEditor& e, bool on) {
             e.addTextAndShowTextOption();
             auto label = e.selectedLabel();
             // Default text and text are made equal, so the label still shows its placeholder when
             // Done is pressed.
             label->setDefaultText("Tap to type");
             label->setText("Tap to type");
             e.doneKeyboardMenuClick();
             // A removed text must leave both the canvas and the layer list. The selection is
             // cleared in either run.
             EXPECT_EQ(label->superview() == nullptr, on);
             EXPECT_EQ(e.arrayStickers.empty(), on);
             EXPECT_FALSE(e.selectedText);
         }},
        {"the menu's Done parks the open tool panel",
         [](EditorLayerPolicy& p) { p.menuDoneParksToolPanel = true; },
         [](BareEditor& e, bool on) {
             e.addTextAndShowTextOption();
             e.selectKeyboardMenuRow(1);
             // Checked first, since a panel that never opened would also pass as parked.
             ASSERT_TRUE(e.isLayerPanelOpen(e.viewKeyboard));
             e.doneKeyboardMenuClick();
             EXPECT_EQ(e.isLayerPanelOpen(e.viewKeyboard), !on);
             EXPECT_FALSE(e.isLayerPanelOpen(e.viewKeyboardMenu));
         }},
        {"a tapped meme caption takes the keyboard instead of the menu",
         [](EditorLayerPolicy& p) { p.memeCaptions = true; },
         [](BareEditor& e, bool on) {
             // The caption is put on the canvas and the list by hand, so the tap is the first
             // thing that could open the menu.
             auto caption = FeaturedLabel::initWithFrame({0, 0, 300, 60});
             caption->setIsMeme(true);
             e.canvas->addSubview(caption);
             e.arrayStickers.push_back(caption);
             e.featuredLabelTapped(*caption);
             EXPECT_EQ(e.selectedText, caption);
             EXPECT_EQ(e.isLayerPanelOpen(e.viewKeyboardMenu), !on);
             EXPECT_EQ(caption->textView()->isFirstResponder(), on);
         }},
        {"the watermark keeps a fixed height, its width following the picture",
         [](EditorLayerPolicy& p) { p.watermarkHeight = 30; },
         [](BareEditor& e, bool on) {
             // With the fixed height the width is 30 * 60 / 20 = 90 and the corner 300 - 8 - 90 =
             // 202 by 400 - 8 - 30 = 362.
             e.placeWatermark(graphics::Image::create(60, 20));
             // 30 high and 90 wide, or the picture's own 60 x 20; 8 points in from the corner.
             Rect expected = on ? Rect{202, 362, 90, 30} : Rect{232, 372, 60, 20};
             EXPECT_EQ(e.btnWaterMark->frame(), expected);
             // A fixed height of 30 would make this one 900 wide, cut to 150 with the height kept.
             // At its own size it goes from 600 to 150, a quarter, so 20 becomes 5 and the top 400
             // - 8 - 5 = 387.
             e.placeWatermark(graphics::Image::create(600, 20));
             // Never wider than half the canvas: a fixed height stays, a picture's own size shrinks whole.
             expected = on ? Rect{142, 362, 150, 30} : Rect{142, 387, 150, 5};
             EXPECT_EQ(e.btnWaterMark->frame(), expected);
         }},
        {"a chosen watermark row goes under the policy's key",
         [](EditorLayerPolicy& p) { p.watermarkRowKey = "WatermarkIndex"; },
         [](BareEditor& e, bool on) {
             auto& defaults = foundation::UserDefaults::standard();
             // Both keys are cleared, so a row stored by the other run cannot pass for this one; a
             // missing key reads as 0.
             defaults.removeObjectForKey("WatermarkIndex");
             defaults.removeObjectForKey("WatermarkPhotoIndex");
             e.selectWatermark(5);
             EXPECT_EQ(defaults.integerForKey(on ? "WatermarkIndex" : "WatermarkPhotoIndex"), 5);
             EXPECT_EQ(defaults.integerForKey(on ? "WatermarkPhotoIndex" : "WatermarkIndex"), 0);
         }},
        {"Save and Back stay hidden while the picker shows and return when it closes empty",
         [](EditorLayerPolicy& p) { p.barHiddenWhilePicking = true; },
         [](BareEditor& e, bool on) {
             // Each run starts from the opposite of what it expects, so the picker has to change
             // the bar for the check to hold.
             e.setLayerBarHidden(!on);
             e.showStickerPicker();
             EXPECT_EQ(e.barHidden, on);
             // Hidden by hand before the picker closes: with the difference on the bar must come
             // back, without it nothing may touch it.
             e.setLayerBarHidden(true);
             e.stickerViewControllerDidFinishPickingStickersWithArray({});
             EXPECT_EQ(e.barHidden, !on);
         }},
        {"adding a text leaves the open panels as they are",
         [](EditorLayerPolicy& p) { p.closePanelsBeforeNewText = false; },
         [](BareEditor& e, bool on) {
             e.addTextAndShowTextOption();
             // The default closes the open panels first. The text menu opens in both runs.
             EXPECT_EQ(e.panelsClosed > 0, !on);
             EXPECT_TRUE(e.isLayerPanelOpen(e.viewKeyboardMenu));
         }},
        {"tapping a text leaves the open panels as they are",
         [](EditorLayerPolicy& p) { p.closePanelsOnTextTap = false; },
         [](BareEditor& e, bool on) {
             // Made by hand, because adding a text through the editor closes panels by itself and
             // would raise the count before the tap.
             auto label = FeaturedLabel::initWithFrame({0, 0, 100, 60});
             label->setText("kept");
             e.canvas->addSubview(label);
             e.featuredLabelTapped(*label);
             EXPECT_EQ(e.panelsClosed > 0, !on);
             EXPECT_EQ(e.selectedText, label);
         }},
        {"a new text stands at the centre of what a scrolled canvas shows",
         [](EditorLayerPolicy& p) { p.newTextAtVisibleCentre = true; },
         [](BareEditor& e, bool on) {
             // Moving the bounds' origin is what scrolling does. The visible centre becomes 40 +
             // 150 = 190 by 60 + 200 = 260, while the unscrolled one stays (150, 200).
             e.canvas->setBounds({40, 60, 300, 400});
             e.addTextAndShowTextOption();
             foundation::Point expected = on ? foundation::Point{190, 260} : foundation::Point{150, 200};
             // Where it stands once typing ends.
             EXPECT_EQ(e.selectedTextCenter, expected);
         }},
        {"a text being typed stays where it stands",
         [](EditorLayerPolicy& p) { p.liftTextForTyping = false; },
         [](BareEditor& e, bool on) {
             auto label = FeaturedLabel::initWithFrame({0, 0, 100, 60});
             e.canvas->addSubview(label);
             label->setCenter({80, 300});
             // Turned as well as moved, so the case also shows that a lifted text stands upright
             // while it is typed.
             label->setTransform(foundation::AffineTransform::rotation(0.5));
             e.featuredLabelDidBeginEditing(*label);
             // Lets the lift finish; the centre is read only after the animation.
             e.driver->advance(0.5);
             foundation::Point expected = on ? foundation::Point{80, 300} : foundation::Point{150, 100};
             EXPECT_EQ(label->center(), expected);
             EXPECT_EQ(label->transform() == foundation::AffineTransform::identity(), !on);
             e.featuredLabelDidEndEditing(*label);
             e.driver->advance(0.5);
             // Both runs end where the text began, so a lift must remember the old place and give
             // it back.
             EXPECT_EQ(label->center(), (foundation::Point{80, 300}));
         }},
        {"the title bar stays while the text menu shows",
         [](EditorLayerPolicy& p) { p.textMenuHidesBar = false; },
         [](BareEditor& e, bool on) {
             e.addTextAndShowTextOption();
             EXPECT_EQ(e.barHidden, !on);
             e.selectedLabel()->setText("x");
             // Set by hand in both runs, so the check after Done shows whether Done writes the bar
             // at all.
             e.barHidden = true;
             e.doneKeyboardMenuClick();
             EXPECT_EQ(e.barHidden, on);  // left alone, or given back
         }},
        {"a chosen favourite leaves its text at free width",
         [](EditorLayerPolicy& p) { p.favouriteKeepsFinalWidth = false; },
         [](BareEditor& e, bool on) {
             auto favourite = std::make_shared<TextFavourite>();
             favourite->text = "Fav";
             favourite->finalWidth = 240;
             // Fills the list directly, so the case does not depend on stored favourites.
             e.arrayFavourite = {favourite};
             e.selectFavourite(0);
             ASSERT_TRUE(e.selectedLabel());
             // Width 0 is the free width; otherwise the favourite's 240 is carried over to the new
             // label.
             EXPECT_EQ(e.selectedLabel()->finalWidth(), on ? 0 : 240);
         }},
        {"texts stay off the layer list, stickers stay on it",
         [](EditorLayerPolicy& p) { p.listsTexts = false; },
         [](BareEditor& e, bool on) {
             e.addTextAndShowTextOption();
             auto label = e.selectedLabel();
             label->setText("x");
             // Adding, tapping and duplicating are all tried, as each could put a text on the
             // list. Without the difference the original and its copy make 2, which also shows
             // that the tap adds no second entry.
             e.featuredLabelTapped(*label);
             e.featuredLabelDuplicating(*label);
             size_t texts = 0;
             for (const auto& layer : e.arrayStickers) texts += std::dynamic_pointer_cast<FeaturedLabel>(layer) != nullptr;
             EXPECT_EQ(texts, on ? 0u : 2u);
             // Staying off the list does not take the text off the canvas.
             EXPECT_EQ(label->superview(), e.canvas.get());
         }},
    };
}

// Every row gets a new editor for each run, so no state passes between them except what is stored
// outside the editor. The trace names the row and the run in any failure.
TEST_F(EditorLayerToolsTest, EachPolicyFieldDecidesItsBehaviourAlone) {
    for (const auto& row : policyCases()) {
        for (bool on : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (on ? " (on)" : " (off)"));
            EditorLayerPolicy policy;
            policy.logName = "test editor";
            // The two runs differ only by this call, so a different outcome can come only from the
            // row's field.
            if (on) row.set(policy);
            auto editor = open(policy);
            row.check(*editor, on);
        }
    }
}

// The three editors sharing the text panel, each from its own row of
// settings: what adding, typing, tapping and a favourite do there.
TEST_F(EditorLayerToolsTest, EachTextPanelScreenBehavesAsItsRowSays) {
    // The expected outcomes are written out here and not read from the policy, so a changed
    // setting in textPanelPolicy shows up as a failure.
    struct Row {
        TextPanelScreen screen;
        bool closesPanels, hidesBar, lifts, listed;
        double favouriteWidth;
    };
    const Row rows[] = {
        {TextPanelScreen::VideoCollage, true, false, true, true, 0},
        {TextPanelScreen::Slideshow, false, true, false, true, 0},
        {TextPanelScreen::GridSplit, true, false, true, false, 240},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("screen " + std::to_string(int(row.screen)));
        auto e = open(textPanelPolicy(row.screen));
        e->addTextAndShowTextOption();
        auto label = e->selectedLabel();
        ASSERT_TRUE(label);
        EXPECT_EQ(e->panelsClosed > 0, row.closesPanels);
        EXPECT_EQ(e->barHidden, row.hidesBar);
        EXPECT_EQ(e->arrayStickers.size(), row.listed ? 1u : 0u);
        // Moved away from the lifted place (150, 100), so that standing there during typing can
        // only come from the lift.
        label->setCenter({70, 320});
        e->featuredLabelDidBeginEditing(*label);
        driver_->advance(0.5);
        EXPECT_EQ(label->center() == (foundation::Point{150, 100}), row.lifts);
        e->featuredLabelDidEndEditing(*label);
        driver_->advance(0.5);
        label->setText("kept");
        // Adding the text may already have closed panels; the count starts again so that it speaks
        // for the tap alone.
        e->panelsClosed = 0;
        e->featuredLabelTapped(*label);
        EXPECT_EQ(e->panelsClosed > 0, row.closesPanels);
        auto favourite = std::make_shared<TextFavourite>();
        favourite->text = "Fav";
        favourite->finalWidth = 240;
        e->arrayFavourite = {favourite};
        e->selectFavourite(0);
        EXPECT_EQ(e->selectedLabel()->finalWidth(), row.favouriteWidth);
    }
}

// The font lists read afresh (a pack installed or gone meanwhile) keep the
// chosen pack and the highlighted font by name, not by their old places.
TEST_F(EditorLayerToolsTest, TheChosenPackAndFontAreFoundAgainByName) {
    // Two packs with three fonts. Comic holds two, so the highlighted font must be found within
    // its pack as well as the pack within the list.
    DBController::initWithDatabase();
    DBController::addFontCategoryWithName("Anton", "DEFAULT", "Anton.ttf");
    DBController::addFontCategoryWithName("Bangers", "Comic", "Bangers.ttf");
    DBController::addFontCategoryWithName("Lobster", "Comic", "Lobster.otf");
    auto e = open(EditorLayerPolicy{});
    auto packs = DBController::getCategoryFonts();
    auto comic = std::find(packs.begin(), packs.end(), "Comic");
    ASSERT_NE(comic, packs.end());
    // The pack's place is looked up, so the test does not rest on the order in which the database
    // returns packs.
    const int at = int(comic - packs.begin());
    // The lists as they stood with one more pack in front, "Lobster" highlighted.
    e->arrayFontCategory = packs;
    // Moves every pack back by one, so Comic stands at `at + 1` until the lists are read again.
    e->arrayFontCategory.insert(e->arrayFontCategory.begin(), "Removed");
    e->arrayFontCategory.push_back("STORE");
    e->selectFontCategory(size_t(at + 1));
    auto lobster = std::find(e->arrayFontName.begin(), e->arrayFontName.end(), "Lobster");
    ASSERT_NE(lobster, e->arrayFontName.end());
    // Choosing a font applies it to the selected text, so there has to be one.
    e->addTextAndShowTextOption();
    e->selectFont(size_t(lobster - e->arrayFontName.begin()));
    // "Removed" is not in the database, so the fresh list lacks it and Comic returns to `at`. An
    // index kept by place would now point one entry too far.
    e->reloadFontLists();
    EXPECT_EQ(e->arrayFontCategory[e->selectedIndexFontCategory], "Comic");
    EXPECT_EQ(e->indexPathSelectedFont.section, at);
    // Checked before the cast below: a negative item would turn into a huge index.
    ASSERT_GE(e->indexPathSelectedFont.item, 0);
    EXPECT_EQ(e->arrayFontName[size_t(e->indexPathSelectedFont.item)], "Lobster");
    // The text keeps its font through the reload.
    EXPECT_EQ(e->selectedLabel()->TextFont().name(), "Lobster");
}

}  // namespace
}  // namespace velta
