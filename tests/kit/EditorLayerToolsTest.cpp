// The kit's layer tools on a bare editor of their own: what the editor
// policy decides, one row per difference, each row run with the field set
// and unset so that the field alone turns the outcome.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "kit/EditorLayers.h"
#include "kit/EditorStickerLayers.h"
#include "kit/EditorTextLayers.h"
#include "kit/EditorWatermark.h"
#include "kit/FeaturedLabel.h"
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
    ui::ViewPtr canvas = std::make_shared<ui::View>(Rect{0, 0, 300, 400});
    ui::ViewPtr menu = std::make_shared<ui::View>(Rect{0, 500, 300, 100});
    Guides guides{std::make_shared<ui::View>(), std::make_shared<ui::View>(), std::make_shared<ui::View>()};
    std::map<ui::View*, bool> open;
    bool barHidden = false;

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
    void raiseFrontViews() override { canvas->bringSubviewToFront(btnWaterMark.get()); }
    Guides layerGuides() override { return guides; }
    std::shared_ptr<ui::CollectionView> makeLayerStrip(Rect frame, foundation::Size) override {
        return std::make_shared<ui::CollectionView>(frame, std::make_shared<ui::FlowLayout>());
    }
    ui::ViewPtr addLayerPanel(double height, const std::string&) override {
        auto panel = std::make_shared<ui::View>(Rect{0, 0, 300, height});
        view()->addSubview(panel);
        return panel;
    }
    bool isLayerPanelOpen(const ui::ViewPtr& panel) const override {
        auto found = open.find(panel.get());
        return found != open.end() && found->second;
    }
    void showOptionViewWithAnimation(const ui::ViewPtr& panel, const ui::ViewPtr&) override {
        open[panel.get()] = true;
    }
    void hideOptionViewWithAnimation(const ui::ViewPtr&, const ui::ViewPtr& panel) override {
        open[panel.get()] = false;
    }
    void parkLayerPanel(const ui::ViewPtr& panel) override { open[panel.get()] = false; }
    void resizeLayerPanel(const ui::ViewPtr& panel, double height) override {
        panel->setFrame({0, 0, 300, height});
    }
    ui::ViewPtr layerToolMenu() override { return menu; }
    void hideAllOption() override {}
    void setLayerBarHidden(bool hidden) override { barHidden = hidden; }
    void openFontStore() override {}
};

struct PolicyCase {
    const char* name;
    std::function<void(EditorLayerPolicy&)> set;  // turns the difference on
    // The outcome on the editor after the case's steps; `on` says whether
    // the difference was turned on.
    std::function<void(BareEditor&, bool on)> check;
};

class EditorLayerToolsTest : public kittest::KitScreenTest {
protected:
    std::shared_ptr<BareEditor> open(const EditorLayerPolicy& policy) {
        auto editor = std::make_shared<BareEditor>();
        editor->layerPolicy = policy;
        driver_->show(editor);
        editor->build();
        return editor;
    }
};

std::vector<PolicyCase> policyCases() {
    return {
        {"a text that still shows its placeholder goes with the menu's Done",
         [](EditorLayerPolicy& p) { p.placeholderCountsAsBlank = true; },
         [](BareEditor& e, bool on) {
             e.addTextAndShowTextOption();
             auto label = e.selectedLabel();
             label->setDefaultText("Tap to type");
             label->setText("Tap to type");
             e.doneKeyboardMenuClick();
             EXPECT_EQ(label->superview() == nullptr, on);
             EXPECT_EQ(e.arrayStickers.empty(), on);
             EXPECT_FALSE(e.selectedText);
         }},
        {"the menu's Done parks the open tool panel",
         [](EditorLayerPolicy& p) { p.menuDoneParksToolPanel = true; },
         [](BareEditor& e, bool on) {
             e.addTextAndShowTextOption();
             e.selectKeyboardMenuRow(1);
             ASSERT_TRUE(e.isLayerPanelOpen(e.viewKeyboard));
             e.doneKeyboardMenuClick();
             EXPECT_EQ(e.isLayerPanelOpen(e.viewKeyboard), !on);
             EXPECT_FALSE(e.isLayerPanelOpen(e.viewKeyboardMenu));
         }},
        {"a tapped meme caption takes the keyboard instead of the menu",
         [](EditorLayerPolicy& p) { p.memeCaptions = true; },
         [](BareEditor& e, bool on) {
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
             e.placeWatermark(graphics::Image::create(60, 20));
             // 30 high and 90 wide, or the picture's own 60 x 20; 8 points in from the corner.
             Rect expected = on ? Rect{202, 362, 90, 30} : Rect{232, 372, 60, 20};
             EXPECT_EQ(e.btnWaterMark->frame(), expected);
             e.placeWatermark(graphics::Image::create(600, 20));
             // Never wider than half the canvas: a fixed height stays, a picture's own size shrinks whole.
             expected = on ? Rect{142, 362, 150, 30} : Rect{142, 387, 150, 5};
             EXPECT_EQ(e.btnWaterMark->frame(), expected);
         }},
        {"a chosen watermark row goes under the policy's key",
         [](EditorLayerPolicy& p) { p.watermarkRowKey = "WatermarkIndex"; },
         [](BareEditor& e, bool on) {
             auto& defaults = foundation::UserDefaults::standard();
             defaults.removeObjectForKey("WatermarkIndex");
             defaults.removeObjectForKey("WatermarkPhotoIndex");
             e.selectWatermark(5);
             EXPECT_EQ(defaults.integerForKey(on ? "WatermarkIndex" : "WatermarkPhotoIndex"), 5);
             EXPECT_EQ(defaults.integerForKey(on ? "WatermarkPhotoIndex" : "WatermarkIndex"), 0);
         }},
        {"Save and Back stay hidden while the picker shows and return when it closes empty",
         [](EditorLayerPolicy& p) { p.barHiddenWhilePicking = true; },
         [](BareEditor& e, bool on) {
             e.setLayerBarHidden(!on);
             e.showStickerPicker();
             EXPECT_EQ(e.barHidden, on);
             e.setLayerBarHidden(true);
             e.stickerViewControllerDidFinishPickingStickersWithArray({});
             EXPECT_EQ(e.barHidden, !on);
         }},
    };
}

TEST_F(EditorLayerToolsTest, EachPolicyFieldDecidesItsBehaviourAlone) {
    for (const auto& row : policyCases()) {
        for (bool on : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (on ? " (on)" : " (off)"));
            EditorLayerPolicy policy;
            policy.logName = "test editor";
            if (on) row.set(policy);
            auto editor = open(policy);
            row.check(*editor, on);
        }
    }
}

}  // namespace
}  // namespace velta
