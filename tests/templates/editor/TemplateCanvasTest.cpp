// The canvas: every component type built from the package, the view count
// sent to the back end, templates that cannot be opened, the masked shape's
// hit test, the package's names and the editor's arithmetic.

#include <atomic>

#include "kit/BlendingView.h"
#include "kit/FeaturedLabel.h"
#include "platform/foundation/Settings.h"
#include "platform/graphics/BlendMode.h"
#include "templates/editor/BPShapedImageView.h"
#include "templates/editor/TemplateEditorRules.h"
#include "templates/catalogue/TemplateFolders.h"
#include "templates/editor/TemplatePackageFiles.h"
#include "tests/support/TestHttpServer.h"
#include "tests/templates/editor/TemplateEditorFixture.h"

namespace velta::templatetest {

namespace {

template <typename T>
std::shared_ptr<T> viewOf(TemplateEditorViewController& editor, int32_t id) {
    auto c = editor.componentWithId(id);
    return c ? std::dynamic_pointer_cast<T>(c->viewObjcet.lock()) : nullptr;
}

}  // namespace

TEST_F(TemplateEditorTest, BuildsEveryComponentTypeFromThePackage) {
    auto editor = openEditor();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->isSetUp());
    auto canvas = editor->viewTemplate;
    EXPECT_NEAR(canvas->bounds().width() / canvas->bounds().height(), 1080.0 / 1350.0, 1e-3);
    double sx = float(canvas->bounds().width() / 1080);

    // Backdrop, empty until a photo is placed.
    auto backdrop = viewOf<ui::ImageView>(*editor, 10);
    ASSERT_TRUE(backdrop);
    EXPECT_EQ(backdrop->superview(), canvas.get());
    EXPECT_EQ(backdrop->image(), nullptr);

    // Photo slots: the photo view inside a tagged scroll view, over the placeholder.
    auto photo = viewOf<ui::ImageView>(*editor, 11);
    ASSERT_TRUE(photo);
    auto scroll = editor->scrollViewOf(*editor->componentWithId(11));
    ASSERT_TRUE(scroll);
    EXPECT_EQ(scroll->tag(), 11);
    EXPECT_NEAR(scroll->frame().origin.x, 90 * sx, 0.01);
    EXPECT_NEAR(scroll->borderWidth(), 4 * sx, 0.01);
    EXPECT_TRUE(scroll->clipsToBounds());
    EXPECT_GT(scroll->cornerRadius(), 0);
    auto placeholder = TemplateEditorViewController::findViewWithTag(TemplateEditorViewController::kPlaceholderTag, *scroll);
    EXPECT_EQ(placeholder->superview(), scroll.get());
    EXPECT_FALSE(placeholder->isHidden());
    EXPECT_TRUE(photo->isUserInteractionEnabled());

    // The design's default picture: shown, not tappable.
    auto fixed = viewOf<ui::ImageView>(*editor, 13);
    ASSERT_TRUE(fixed);
    ASSERT_TRUE(fixed->image());
    EXPECT_EQ(fixed->image()->pixelWidth(), 90);
    EXPECT_FALSE(fixed->isUserInteractionEnabled());

    // Overlay with its unfiltered copy.
    auto overlay = viewOf<ui::ImageView>(*editor, 14);
    ASSERT_TRUE(overlay && overlay->image() && overlay->highlightedImage());
    EXPECT_NE(overlay->image(), overlay->highlightedImage());
    EXPECT_FALSE(overlay->isUserInteractionEnabled());

    // Masked shape holding its child box.
    auto masked = viewOf<BPShapedImageView>(*editor, 15);
    ASSERT_TRUE(masked);
    ASSERT_TRUE(masked->ImageMasking);
    EXPECT_EQ(masked->buttonImage, masked->ImageMasking);
    ASSERT_TRUE(masked->mask());
    auto child = viewOf<ui::View>(*editor, 16);
    ASSERT_TRUE(child);
    EXPECT_EQ(child->superview(), masked.get());

    // Box: unscaled corners and a shadow, so it does not clip.
    auto box = viewOf<ui::View>(*editor, 17);
    ASSERT_TRUE(box);
    EXPECT_DOUBLE_EQ(box->cornerRadius(), 8);
    EXPECT_GT(box->shadow().opacity, 0);
    EXPECT_FALSE(box->clipsToBounds());

    // Blend overlay in screen mode at 0.9.
    auto blend = viewOf<BlendingView>(*editor, 18);
    ASSERT_TRUE(blend);
    EXPECT_EQ(blend, editor->blendingView);
    EXPECT_EQ(blend->blendMode, int32_t(graphics::BlendMode::Screen));
    EXPECT_DOUBLE_EQ(blend->alphaBlend, 0.9);

    // Text: its label is a canvas layer; the unknown font is drawn with a real face.
    auto label = viewOf<FeaturedLabel>(*editor, 19);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->superview(), canvas.get());
    EXPECT_EQ(label->text(), "Happy Birthday");
    EXPECT_TRUE(label->TextFont().isAvailable()) << label->TextFont().name();
    ASSERT_EQ(editor->arrayStickers.size(), 1u);
    EXPECT_EQ(editor->arrayStickers[0], label);

    // A component whose parent does not exist is not on the canvas.
    auto orphan = editor->componentWithId(20)->viewObjcet.lock();
    EXPECT_TRUE(!orphan || !orphan->isDescendantOf(canvas.get()));

    // The front views stay on top.
    EXPECT_EQ(canvas->subviews().back(), editor->viewAlignHorizontal);
}

TEST_F(TemplateEditorTest, ReportsOneViewOfTheTemplate) {
    testsupport::TestHttpServer server;
    std::atomic<int> views{0};
    std::string templateId;
    server.onPost("/post/velta/api/viewTemplate", [&](const testsupport::TestHttpServer::Request& request) {
        for (const auto& part : request.parts)
            if (part.name == "template_id") templateId = part.content;
        ++views;
        return testsupport::TestHttpServer::Answer{200, "application/json", "{}"};
    });
    foundation::Settings::setForTesting(foundation::Json{{"backEnd", server.url("/post")}});
    auto editor = openEditor();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(loop().runUntil([&] { return views.load() > 0; }, 10));
    loop().runUntil([] { return false; }, 0.2);
    foundation::Settings::setForTesting(nullptr);
    EXPECT_EQ(views.load(), 1);
    EXPECT_EQ(templateId, "7");
}

TEST_F(TemplateEditorTest, TemplatesItCannotShowCloseWithAToast) {
    struct Case {
        const char* name;
        foundation::Size size;
        bool video;
        const char* toast;
    };
    const Case cases[] = {
        {"no width", {0, 1350}, false, TemplateEditorViewController::kCannotOpenText},
        {"negative height", {1080, -5}, false, TemplateEditorViewController::kCannotOpenText},
        {"video template", {1080, 1350}, true, TemplateEditorViewController::kVideoTemplateText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = sampleTemplate();
        t->size = c.size;
        t->isVideoSupported = c.video;
        auto editor = openEditor(t);
        ASSERT_TRUE(editor);
        EXPECT_TRUE(ui::Toast::isVisible());
        EXPECT_EQ(ui::Toast::text(), c.toast);
        EXPECT_EQ(nav_->topViewController(), home_);
        // Nothing was built, and a late save stores nothing.
        EXPECT_TRUE(editor->componentWithId(11)->viewObjcet.expired());
        EXPECT_FALSE(editor->saveCurrentState());
        ui::Toast::dismiss();
    }
}

TEST_F(TemplateEditorTest, PackageNamesStayInsideTheirFolders) {
    auto templates = TemplateFolders::root();
    EXPECT_EQ(TemplateFolders::packageFolder(kCategory, kTemplate), templates / kCategory / kTemplate);
    for (auto [category, name] : {std::pair{"..", "x"}, {"Cards", ".."}, {"a/b", "x"}, {"Cards", ""}, {"", "x"}})
        EXPECT_FALSE(TemplateFolders::packageFolder(category, name)) << category << " / " << name;
    auto package = packageFolder();
    // A secret next to the package must not be reachable by a picture name.
    ASSERT_TRUE(graphics::ImageCodec::writePNG(*graphics::Image::filled(4, 4, Color::black()),
                                               package.parent_path() / "secret.png"));
    EXPECT_TRUE(TemplatePackageFiles::picture(package, std::string("overlay.png")));
    for (const char* name : {"../secret.png", "/etc/passwd", "missing.png", ""})
        EXPECT_FALSE(TemplatePackageFiles::picture(package, std::string(name))) << name;

    // A component naming such a file is built empty.
    auto t = sampleTemplate();
    t->components[4]->overlayImage = "../secret.png";
    auto editor = openEditor(t);
    ASSERT_TRUE(editor);
    auto overlay = std::dynamic_pointer_cast<ui::ImageView>(editor->componentWithId(14)->viewObjcet.lock());
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->image(), nullptr);
}

TEST(BPShapedImageViewTest, HitsOnlyWhereTheMaskShows) {
    // Left half opaque, right half transparent, on a view twice the mask's size.
    auto mask = graphics::Image::create(20, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) mask->row(y)[x] = x < 10 ? 0xFF000000u : 0x10000000u;
    BPShapedImageView view({0, 0, 40, 20});
    EXPECT_TRUE(view.pointInside({30, 10}));  // no picture: every point inside the bounds
    view.ImageMasking = mask;
    view.setup();
    EXPECT_TRUE(view.pointInside({5, 5}));
    EXPECT_FALSE(view.pointInside({35, 5}));     // alpha 16/255, below 0.1
    EXPECT_FALSE(view.pointInside({50, 5}));     // outside the bounds
    EXPECT_TRUE(view.pointInside({19.9, 19.9}));
    // The same point answers from the cache, even after the picture changed.
    view.buttonImage = graphics::Image::filled(20, 10, Color::clear());
    EXPECT_TRUE(view.pointInside({19.9, 19.9}));
    EXPECT_FALSE(view.pointInside({19.8, 19.9}));

    EXPECT_FALSE(colorAtPixel(*mask, {20, 0}));
    EXPECT_FALSE(colorAtPixel(*mask, {-1, 0}));
    ASSERT_TRUE(colorAtPixel(*mask, {9.5, 9.5}));
    EXPECT_DOUBLE_EQ(colorAtPixel(*mask, {9.5, 9.5})->a, 1.0);
}

TEST(TemplateEditorRulesTest, BlendModesCycleThroughNineteen) {
    using graphics::BlendMode;
    const std::pair<uint64_t, BlendMode> cases[] = {
        {0, BlendMode::Normal},    {2, BlendMode::Screen},      {15, BlendMode::Luminosity},
        {16, BlendMode::XOR},      {17, BlendMode::PlusDarker}, {18, BlendMode::PlusLighter},
        {19, BlendMode::Normal},   {20, BlendMode::Multiply},   {21, BlendMode::Screen},
    };
    for (auto [counter, mode] : cases) EXPECT_EQ(TemplateEditorRules::blendModeFor(counter), int32_t(mode)) << counter;
}

TEST(TemplateEditorRulesTest, SliderTextMeasuresFromTheDefaultTowardsItsEnd) {
    struct Case {
        double value, defaultValue, minimum, maximum;
        const char* text;
    };
    const Case cases[] = {
        {0.5, 0.5, 0, 1, "0"},     {1, 0.5, 0, 1, "100"},   {0, 0.5, 0, 1, "100"}, {0.25, 0.5, 0, 1, "50"},
        {10, 0, 0, 10, "100"},     {2.5, 0, 0, 10, "25"},   {0, 0, 0, 0, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TemplateEditorRules::sliderText(c.value, c.defaultValue, c.minimum, c.maximum), c.text)
            << c.value << " from " << c.defaultValue;
}

TEST(TemplateEditorRulesTest, MenusCentreWhenTheyFitAndQualityIsClamped) {
    EXPECT_DOUBLE_EQ(TemplateEditorRules::menuSideInset(5, 375, 8), (375 - 58 * 5 - 8 * 4) / 2.0);
    EXPECT_DOUBLE_EQ(TemplateEditorRules::menuSideInset(9, 375, 8), 8);
    EXPECT_EQ(TemplateEditorRules::zoomInsets({100, 100}, {60, 150}), (foundation::EdgeInsets{0, 40, 0, 40}));
    EXPECT_DOUBLE_EQ(TemplateEditorRules::renderScale(2, {375, 468.75}) * 468.75, 2048);
    for (auto [quality, used] : {std::pair<int64_t, int64_t>{0, 2}, {1, 1}, {3, 3}, {4, 2}, {-1, 2}})
        EXPECT_EQ(TemplateEditorRules::clampedQuality(quality), used) << quality;
}

}  // namespace velta::templatetest
