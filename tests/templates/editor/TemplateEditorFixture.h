/*
 * Builds a complete small app around the template editor for each test and takes it down again.
 * SetUp prepares settings, the photo folders and the package on disk before it shows the
 * navigation stack, because an editor opened later reads all of them. openEditor pairs a fresh
 * sampleTemplate with that package: the template's category, name and picture names have to match
 * the folder and files that writePackage makes. Time moves only through driver_, so a push or a
 * tap is followed by advance before its outcome is read. The remaining helpers find slots, tools
 * and grid photos, so that tests can act by id or title.
 */
#pragma once
// A window on the virtual clock with a navigation stack, a container with
// an unzipped template package drawn by code (overlay, mask and default
// picture), a photo library folder of real JPEGs, and helpers that open the
// template editor and drive it with a finger.
//
// The sample template ("Cards"/"Birthday", 1080 x 1350) holds one of each
// component type:
//   10 backdrop, 11 and 12 photo slots, 13 a slot with the default picture,
//   14 overlay, 15 masked shape with 16 a box inside it, 17 box, 18 blend
//   overlay, a text (parent -1) in an unknown font, 20 a box whose parent
//   does not exist.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "app/DocumentFolders.h"
#include "model/DBController.h"
#include "model/Template.h"
#include "model/TemplateCategory.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/photos/Authorization.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Toast.h"
#include "templates/editor/TemplateEditorViewController.h"
#include "tests/kit/LibraryScreenTest.h"
#include "tests/support/AppTest.h"

namespace velta::templatetest {

namespace fs = std::filesystem;
using graphics::Color;

// The root of the stack. Tests compare the top screen with it to see that the editor has closed.
class HomeScreen : public ui::ViewController {
public:
    const char* className() const override { return "HomeScreen"; }
};

// Mean and largest channel difference of two pictures of one size.
struct Difference {
    // Both start at the largest difference a channel can have, so an unfilled result fails any
    // upper limit.
    double mean = 255;
    int max = 255;
};
// Pictures of different sizes are not compared pixel by pixel; they return the worst values at
// once.
inline Difference compare(const graphics::Image& a, const graphics::Image& b) {
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return {};
    Difference d{0, 0};
    double sum = 0;
    for (int y = 0; y < a.pixelHeight(); ++y)
        for (int x = 0; x < a.pixelWidth(); ++x)
            for (int shift : {0, 8, 16}) {
                // The shift binds tighter than the mask, so each channel is moved down and then
                // cut to 8 bits: 0xFFC02030 at shift 8 gives 0x20, or 32. Alpha, in the top byte,
                // is not compared.
                int diff = std::abs(int(a.row(y)[x] >> shift & 255) - int(b.row(y)[x] >> shift & 255));
                sum += diff;
                d.max = std::max(d.max, diff);
            }
    // Averaged over three channels per pixel, so a picture that is off by 30 in one channel
    // everywhere scores 10. The 3.0 keeps the product and the division in floating point.
    d.mean = sum / (3.0 * a.pixelWidth() * a.pixelHeight());
    return d;
}

// A photo with colour in both directions, so zoom and offset show.
inline graphics::ImagePtr gradientPhoto(int width, int height, int blue) {
    auto picture = graphics::Image::create(width, height);
    for (int y = 0; y < height; ++y) {
        // Multiplying before dividing keeps the integer steps: at width 1200, x = 0 gives 30 and x
        // = 1199 gives 229. Red and green therefore stay within a byte; blue is used as passed and
        // must be 0 to 255, or it would spill into green.
        uint32_t* row = picture->row(y);
        for (int x = 0; x < width; ++x)
            row[x] = 0xFF000000u | uint32_t(30 + 200 * x / width) << 16 | uint32_t(30 + 200 * y / height) << 8 |
                     uint32_t(blue);
    }
    return picture;
}

// One row of the sample template. A parent of -1 means the canvas, otherwise it is another
// component's id; index starts again at 0 inside a parent, as for box 16.
struct ComponentSpec {
    int32_t id, type, parent, index;
    foundation::Rect frame;
    const char* picture = nullptr;  // overlay, mask or default picture
};

class TemplateEditorTest : public testsupport::AppTest {
protected:
    static constexpr const char* kCategory = "Cards";
    static constexpr const char* kTemplate = "Birthday";

    void SetUp() override {
        AppTest::SetUp();
        kittest::freshApp();
        // The draft test's check for a 2048-pixel picture depends on this value.
        foundation::UserDefaults::standard().setInteger("ImageQuality", 2);
        fs::create_directories(pictures());
        fs::create_directories(tempDir_.path() / "Videos");
        photos::PhotoLibrary::setSharedFolders(photos::LibraryFolders{pictures(), tempDir_.path() / "Videos"});
        // A fatal failure here leaves SetUp early, and GoogleTest then skips the test body but
        // still runs TearDown, which copes with a driver that was never made.
        ASSERT_TRUE(photos::Authorization::setStatus(photos::AuthorizationStatus::Authorized));
        writePackage();
        driver_ = std::make_unique<ui::TestDriver>();
        home_ = std::make_shared<HomeScreen>();
        nav_ = std::make_shared<ui::NavigationController>(home_);
        driver_->show(nav_);
        // Code that finds the screens through the delegate has to reach the same stack the driver
        // shows.
        AppDelegate::shared()->tabBarController = nav_;
    }
    // Undoes the process-wide state, which would otherwise leak into the next test. The base class
    // goes last, after the photo library has let go of the folders under tempDir_.
    void TearDown() override {
        ui::Toast::dismiss();
        ui::ProgressHUD::dismiss();
        driver_.reset();
        photos::PhotoLibrary::setSharedFolders(std::nullopt);
        AppDelegate::resetShared();
        foundation::UserDefaults::resetStandard();
        AppTest::TearDown();
    }

    fs::path pictures() const { return tempDir_.path() / "Pictures"; }
    // The editor looks the package up by category and template name, so these two parts must equal
    // the names set in sampleTemplate.
    fs::path packageFolder() {
        return container().documents() / "TEMPLATE" / kCategory / kTemplate;
    }

    // The package's pictures, drawn here: an overlay with a transparent
    // top half, a round mask, a plain blue default picture.
    void writePackage() {
        fs::create_directories(packageFolder());
        auto overlay = graphics::Image::create(200, 100);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) overlay->row(y)[x] = y < 50 ? 0u : 0xFFC02030u;
        auto mask = graphics::Image::create(100, 100);
        // Squares are compared, so no root is needed. On the row y = 50, x = 5 gives 2025, which
        // is not below 45 * 45 and stays clear, while x = 6 gives 1936 and is opaque.
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                mask->row(y)[x] = (x - 50) * (x - 50) + (y - 50) * (y - 50) < 45 * 45 ? 0xFFFFFFFFu : 0u;
        ASSERT_TRUE(graphics::ImageCodec::writePNG(*overlay, packageFolder() / "overlay.png"));
        ASSERT_TRUE(graphics::ImageCodec::writePNG(*mask, packageFolder() / "mask.png"));
        ASSERT_TRUE(graphics::ImageCodec::writePNG(*graphics::Image::filled(90, 20, Color::rgba(0, 0, 1)),
                                                   packageFolder() / "default.png"));
    }

    static std::shared_ptr<TemplateComponent> component(const ComponentSpec& spec) {
        auto c = std::make_shared<TemplateComponent>();
        c->templateComponentId = spec.id;
        c->templateId = 7;
        c->type = spec.type;
        c->parentTemplateId = spec.parent;
        c->indexOfComponent = spec.index;
        c->frame = spec.frame;
        // Set for every component, so the default picture and the overlay being untappable is the
        // editor's own decision, which the canvas test checks.
        c->userInteraction = true;
        if (spec.picture) {
            // The type decides which field gets the name: slot 13 a default picture, shape 15 a
            // mask, 14 and 18 an overlay. Without a picture all three stay unset, which is what
            // makes 11 and 12 free slots.
            if (spec.type == 2) c->defaultImage = spec.picture;
            else if (spec.type == 4) c->maskImage = spec.picture;
            else c->overlayImage = spec.picture;
        }
        return c;
    }

    // Each call makes a new template with new components, so a test may change its copy freely;
    // only the table of rows is shared.
    static std::shared_ptr<Template> sampleTemplate() {
        static const ComponentSpec kSpecs[] = {
            {10, 5, -1, 0, {0, 0, 1080, 1350}},
            {11, 2, -1, 1, {90, 90, 450, 600}},
            {12, 2, -1, 2, {560, 90, 430, 600}},
            {13, 2, -1, 3, {90, 760, 900, 200}, "default.png"},
            {14, 3, -1, 4, {0, 1000, 1080, 350}, "overlay.png"},
            {15, 4, -1, 5, {700, 1000, 300, 300}, "mask.png"},
            {16, 6, 15, 0, {50, 50, 200, 200}},
            {17, 6, -1, 6, {40, 40, 100, 40}},
            {18, 7, -1, 7, {0, 0, 1080, 300}, "overlay.png"},
            {19, 1, -1, 8, {100, 1100, 600, 120}},
            {20, 6, 99, 0, {0, 0, 100, 100}},
        };
        auto t = std::make_shared<Template>();
        t->templateId = 7;
        t->name = kTemplate;
        t->categoryId = 3;
        t->categoryName = kCategory;
        t->size = {1080, 1350};
        t->backgroundColor = Color::rgba(1, 1, 0.9);
        for (const auto& spec : kSpecs) t->components.push_back(component(spec));
        // Rows are reached by position, here id minus 10: 9 is text 19, 7 is box 17 and 1 is slot
        // 11. Tests index the same way, so a new row belongs at the end.
        auto& text = *t->components[9];
        text.textDefault = "Happy Birthday";
        text.textFontName = "NoSuchFont-Regular";
        text.textFontSize = 40;
        text.textColor = Color::rgba(0.2, 0.1, 0.6);
        text.textAlignment = 1;
        auto& box = *t->components[7];
        box.backgroundColor = Color::rgba(0, 0.6, 0);
        // Box corners are not scaled with the canvas: the canvas test expects exactly 8, whereas
        // the slot's border of 4 is multiplied by the canvas scale.
        box.cornerRadius = 8;
        box.shadowSize = {2, 2};
        auto& slot = *t->components[1];
        slot.cornerRadius = 20;
        slot.borderWidth = 4;
        slot.borderColor = Color::black();
        return t;
    }
    // Id and name repeat those in sampleTemplate, so the two agree when handed to the editor
    // together.
    static std::shared_ptr<TemplateCategory> sampleCategory() {
        auto c = std::make_shared<TemplateCategory>();
        c->categoryId = 3;
        c->name = kCategory;
        return c;
    }

    // Opens the editor as a catalogue screen does and lets setupView run.
    std::shared_ptr<TemplateEditorViewController> openEditor(std::shared_ptr<Template> t = sampleTemplate(),
                                                            std::vector<photos::AssetPtr> images = {}) {
        auto editor = std::dynamic_pointer_cast<TemplateEditorViewController>(
            ui::ScreenFactory::instantiate("Template", "TemplateEditorViewController"));
        EXPECT_TRUE(editor);
        if (!editor) return nullptr;
        // Everything is handed over before the push, because the editor builds its canvas from it
        // while the clock advances. A template it cannot show closes the editor again, so the one
        // returned may already be off the stack.
        editor->setTemplete(t);
        editor->setCategory(sampleCategory());
        editor->setArrayImages(std::move(images));
        nav_->pushViewController(editor, true);
        driver_->advance(1);
        return editor;
    }

    // A JPEG in the library folder, and its library item.
    photos::AssetPtr libraryPhoto(const std::string& name, int blue, int width = 1200, int height = 900) {
        auto path = pictures() / name;
        EXPECT_TRUE(graphics::ImageCodec::writeJPEG(*gradientPhoto(width, height, blue), path, 0.92));
        // The list is fetched after the file is written, so the new photo can be in it, and is
        // matched by path. If it is absent the failure is recorded and null is returned, but the
        // test carries on.
        for (const auto& asset : photos::PhotoLibrary::shared()->fetchAssets())
            if (asset && asset->filePath == path) return asset;
        ADD_FAILURE() << "the library does not list " << name;
        return nullptr;
    }

    std::shared_ptr<TemplateComponent> slot(TemplateEditorViewController& editor, int32_t id) {
        return editor.componentWithId(id);
    }
    // Null can mean an unknown id, a slot without a photo view or an empty slot, so a check for
    // null does not tell these apart.
    graphics::ImagePtr slotPicture(TemplateEditorViewController& editor, int32_t id) {
        auto c = slot(editor, id);
        auto photo = c ? editor.photoViewOf(*c) : nullptr;
        return photo ? photo->image() : nullptr;
    }

    void tapTool(TemplateEditorViewController& editor, const std::string& title) {
        int index = -1;
        for (size_t i = 0; i < editor.arrayEditFeatures.size(); ++i)
            if (editor.arrayEditFeatures[i]->strEditFeatureTitle == title) index = int(i);
        ASSERT_GE(index, 0) << title;
        // Layout comes first so that the cell for this index exists when it is asked for. The
        // assertions only leave this helper; the calling test continues with the failure recorded.
        editor.collectionVw->layoutIfNeeded();
        auto cell = editor.collectionVw->cellForItem({0, index});
        ASSERT_TRUE(cell) << title;
        driver_->tap(cell);
        driver_->advance(1);
    }
    // Opens "Images" and taps the grid photo of that library item.
    void tapGridPhoto(TemplateEditorViewController& editor, const photos::AssetPtr& asset) {
        if (!editor.isPanelOpen(editor.viewImagePicer)) tapTool(editor, "Images");
        int index = -1;
        // Matched by identifier, not by pointer, since the editor's list may hold other objects
        // for the same photo. The asset passed in must not be null.
        for (size_t i = 0; i < editor.arrayVideos.size(); ++i)
            if (editor.arrayVideos[i]->localIdentifier == asset->localIdentifier) index = int(i);
        ASSERT_GE(index, 0);
        editor.cv->layoutIfNeeded();
        auto cell = editor.cv->cellForItem({0, index});
        ASSERT_TRUE(cell);
        driver_->tap(cell);
        driver_->advance(1);
    }

    // TearDown releases this by hand. Left to the destructor it would go last of the three, after
    // the base class had already cleaned up.
    std::unique_ptr<ui::TestDriver> driver_;
    std::shared_ptr<HomeScreen> home_;
    std::shared_ptr<ui::NavigationController> nav_;
};

}  // namespace velta::templatetest
