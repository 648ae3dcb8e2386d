// Layer pictures in drafts, clips made from real movie files, and the
// template copies an editor works on.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "model/Sticker.h"
#include "model/StoragePaths.h"
#include "model/Template.h"
#include "model/TemplateCategory.h"
#include "model/TemplateEditor.h"
#include "model/VideoObject.h"
#include "platform/foundation/Random.h"
#include "platform/graphics/ImageCodec.h"
#include "tests/support/AppTest.h"

using namespace velta;

namespace {

// Runs a command through the system shell, discards its output and reports whether it exited with
// 0. The text reaches the shell as it is, so callers put quotes around paths.
bool shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// Gives each test the application folders set up by AppTest, plus helpers that put draft folders
// and small pictures where the models look for them.
class LayerAndClipTest : public testsupport::AppTest {
protected:
    std::filesystem::path draftFolder(const std::string& name) {
        auto folder = StoragePaths::draftsFolder() / name;
        std::filesystem::create_directories(folder);
        return folder;
    }
    // Writes PNG data whatever the extension says, so a file named .jpg here still holds a PNG.
    // The width tells later which file was loaded. The function returns void because ASSERT_TRUE
    // needs that, and a failure leaves only this helper, not the calling test.
    static void writePng(const std::filesystem::path& path, graphics::Color color, int width = 3) {
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(graphics::ImageCodec::writePNG(*graphics::Image::filled(width, 2, color), path));
    }
};

// ---- Sticker pictures.

TEST_F(LayerAndClipTest, AStickerPictureIsFoundInItsPackFirstThenInTheDraftFolder) {
    // The three files are 3, 5 and 7 pixels wide, so the loaded width shows which one was picked;
    // 7 would mean that the draft folder won over the pack.
    auto packFile = StoragePaths::stickerFolder() / "EMOJI" / "Main" / "3.png";
    writePng(packFile, graphics::Color::rgba(1, 0, 0), 3);
    auto folder = draftFolder("1700000000.000000");
    writePng(folder / "Sticker-42.jpg", graphics::Color::rgba(0, 0, 1), 5);
    // Same relative name in both places: the pack wins.
    writePng(folder / "EMOJI" / "Main" / "3.png", graphics::Color::rgba(0, 1, 0), 7);

    struct Case {
        const char* path;
        int width;  // 0: no picture
    };
    // A leading slash is accepted, but a path with ".." gives no picture, even the one that would
    // lead back to the existing EMOJI/Main/3.png.
    const Case cases[] = {
        {"EMOJI/Main/3.png", 3},
        {"/EMOJI/Main/3.png", 3},
        {"Sticker-42.jpg", 5},
        {"REMOVED/Main/1.png", 0},  // a pack removed since the save
        {"../DRAFT/1700000000.000000/Sticker-42.jpg", 0},
        {"EMOJI/../EMOJI/Main/3.png", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Sticker sticker;
        sticker.StickerPath = c.path;
        auto picture = sticker.loadPicture("1700000000.000000");
        EXPECT_EQ(picture ? picture->pixelWidth() : 0, c.width);
    }
    Sticker inDraft;
    inDraft.StickerPath = "Sticker-42.jpg";
    // The draft name is held to the same rule as the path: with ".." in it or with no name at all,
    // a picture that exists in the draft is not loaded.
    EXPECT_FALSE(inDraft.loadPicture("../DRAFT/1700000000.000000"));
    EXPECT_FALSE(inDraft.loadPicture(""));
}

// The scripted numbers are used up in order: the first picture takes 7, the second draws 7 again,
// finds it taken and moves on to 9, and the copied file gets 11. An additional draw anywhere in
// between would shift the expected names.
TEST_F(LayerAndClipTest, StickerPicturesGetUniqueNamesAndKeepTransparency) {
    auto folder = draftFolder("d");
    // The first two draws name the same file: the second picture must not
    // overwrite the first.
    foundation::ScopedRandomSource random(std::make_shared<foundation::ScriptedRandomSource>(
        std::vector<uint32_t>{7, 7, 9, 11}));
    // Red with alpha 0: only the alpha can show whether transparency was kept.
    auto cutOut = graphics::Image::filled(4, 4, graphics::Color::rgba(1, 0, 0, 0));
    auto first = Sticker::writePicture(*cutOut, folder);
    auto second = Sticker::writePicture(*graphics::Image::filled(6, 6, graphics::Color::black()), folder);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, "Sticker-7.jpg");
    EXPECT_EQ(*second, "Sticker-9.jpg");

    auto back = graphics::ImageCodec::decodeFile(folder / *first);
    ASSERT_TRUE(back);
    EXPECT_EQ(back.image->pixelWidth(), 4);
    // JPEG has no alpha channel, so a zero here means the data was stored in another format in
    // spite of the .jpg name.
    EXPECT_EQ(graphics::Color::fromPremultipliedPixel(back.image->row(0)[0]).a, 0);

    // A copied file keeps its bytes (an animated picture stays animated, and
    // a GIF keeps the extension that marks animated stickers).
    std::ofstream(folder / "source.gif") << "GIF89a-bytes";
    // The temporary stream above is closed at the end of its own statement, so the source is
    // complete on disk before it is copied.
    auto copied = Sticker::copyPictureFile(folder / "source.gif", folder);
    ASSERT_TRUE(copied);
    EXPECT_EQ(*copied, "Sticker-11.gif");
    std::ifstream in(folder / *copied);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes, "GIF89a-bytes");
    EXPECT_FALSE(Sticker::copyPictureFile(folder / "missing.gif", folder));
}

// ---- Clips from movie files.

TEST_F(LayerAndClipTest, AClipCoversTheFirstVideoTracksRange) {
    auto movie = tempDir_ / "clip.mp4";
    auto sound = tempDir_ / "sound.m4a";
    // Needs ffmpeg on the path. The test source gives 10 frames a second for 12.5 seconds, which
    // is 125 whole frames, so the clip's end can be compared exactly. The sides are even numbers,
    // as yuv420p with libx264 requires.
    ASSERT_TRUE(shell("ffmpeg -nostdin -y -f lavfi -i testsrc=size=64x48:rate=10 -t 12.5 -c:v libx264 "
                      "-pix_fmt yuv420p '" + movie.string() + "'"));
    ASSERT_TRUE(shell("ffmpeg -nostdin -y -f lavfi -i sine=frequency=440 -t 2 -c:a aac '" + sound.string() + "'"));

    auto clip = VideoObject::videoWithURL(movie);
    EXPECT_EQ(clip->originalURL, movie);
    EXPECT_FALSE(clip->mainURL);
    EXPECT_EQ(clip->speed, 1.0);
    EXPECT_EQ(clip->zoomLevel, 1.0);
    EXPECT_TRUE(clip->transform.isIdentity());
    EXPECT_FALSE(clip->isCut || clip->isStartImage || clip->isEndImage);
    ASSERT_TRUE(clip->videoStartTime.isValid());
    EXPECT_EQ(clip->videoStartTime.seconds(), 0);
    EXPECT_EQ(clip->videoEndTime.seconds(), 12.5);
    // Start and end share one timescale, so their values can be compared or subtracted directly.
    EXPECT_EQ(clip->videoEndTime.timescale, clip->videoStartTime.timescale);

    // A file with sound only and a file that does not exist behave alike: a clip still comes back
    // with its URL and speed, but both times are invalid. Callers have to test the times, not the
    // pointer.
    for (const auto& path : {sound, tempDir_ / "missing.mov"}) {
        SCOPED_TRACE(path);
        auto none = VideoObject::videoWithURL(path);
        EXPECT_EQ(none->originalURL, path);
        EXPECT_EQ(none->speed, 1.0);
        EXPECT_FALSE(none->videoStartTime.isValid());
        EXPECT_FALSE(none->videoEndTime.isValid());
    }
}

// ---- Templates.

std::shared_ptr<Template> catalogueTemplate() {
    auto t = std::make_shared<Template>();
    t->templateId = 9;
    t->name = "Spring";
    t->categoryId = 2;
    t->categoryName = "Sale";
    t->categoryValue = 4;
    t->value = 6;
    t->zipPath = "https://files.example/Spring.zip";
    t->size = {1080, 1080};
    t->backgroundColor = graphics::Color::whiteColor();
    // Element 2 names element 12 as its parent and stands before it in the list, while 1 and 12
    // carry -1. The order of the list therefore does not promise that a parent comes first.
    for (int32_t id : {1, 2, 12}) {
        auto c = std::make_shared<TemplateComponent>();
        c->templateComponentId = id;
        c->type = id == 12 ? 4 : 2;
        c->parentTemplateId = id == 2 ? 12 : -1;
        c->defaultImage = "default.png";
        t->components.push_back(c);
    }
    return t;
}

TEST_F(LayerAndClipTest, AnEditorsTemplateCopySharesNoElementsWithTheCatalogue) {
    auto original = catalogueTemplate();
    // mutableCopy duplicates the elements as well as the list, so edits to a slot stay in this
    // copy.
    auto first = original->mutableCopy();
    ASSERT_EQ(first->components.size(), 3u);
    EXPECT_EQ(first->name, "Spring");
    EXPECT_EQ(first->backgroundColor, graphics::Color::whiteColor());

    // The first editor fills a slot and keeps its view.
    auto slot = first->components[0];
    slot->assetIdentifier = "LIB-1";
    slot->zoomScale = 2;
    auto item = std::make_shared<photos::Asset>();
    item->localIdentifier = "LIB-1";
    slot->asset = item;
    // Any live object stands for the editor's view here.
    auto view = std::shared_ptr<ui::View>(reinterpret_cast<ui::View*>(new int(2)),
                                          [](ui::View* p) { delete reinterpret_cast<int*>(p); });
    // The slot refers to the view weakly. The local pointer keeps the object alive to the end of
    // the test, so an empty reference in a copy means it was not carried over, not that it
    // expired.
    slot->viewObjcet = view;

    for (size_t i = 0; i < 3; ++i) EXPECT_NE(first->components[i], original->components[i]);
    EXPECT_FALSE(original->components[0]->assetIdentifier);
    EXPECT_EQ(original->components[0]->zoomScale, 0);

    // Opened again: nothing of the first editor's slot state.
    auto second = original->mutableCopy();
    EXPECT_FALSE(second->components[0]->asset);
    EXPECT_FALSE(second->components[0]->viewObjcet.lock());
    EXPECT_FALSE(second->components[0]->assetIdentifier);
    // Links between elements are stored as ids, so they stay valid in a copy without any pointer
    // being redirected.
    EXPECT_EQ(second->components[1]->parentTemplateId, 12);

    // An element's own copy keeps every archived field but no live objects.
    auto element = slot->mutableCopy();
    EXPECT_EQ(element->assetIdentifier, "LIB-1");
    EXPECT_EQ(element->zoomScale, 2);
    EXPECT_FALSE(element->asset);
    EXPECT_FALSE(element->viewObjcet.lock());

    TemplateCategory category;
    category.name = "Sale";
    category.templates = {original};
    auto categoryCopy = category.mutableCopy();
    // Unlike a template, a category copies only its list: the templates in it are the same
    // objects, and clearing one list leaves the other as it was.
    EXPECT_EQ(categoryCopy->templates[0], original);
    categoryCopy->templates.clear();
    EXPECT_EQ(category.templates.size(), 1u);
}

TEST_F(LayerAndClipTest, ATemplateDraftReopensWithTheEditorsBackgroundAndCategory) {
    auto t = catalogueTemplate()->mutableCopy();
    t->widthScale = 0.5f;
    t->position = {3, 4};
    TemplateCategory category;
    category.categoryId = 2;
    category.name = "Sale";

    struct Case {
        const char* what;
        uint64_t backgroundType;
        std::optional<graphics::Color> chosen;
    };
    const Case cases[] = {
        {"pattern", 1, std::nullopt},
        {"colour", 0, graphics::Color::rgba(0, 0, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TemplateEditor record;
        // The record takes the template's fields and its category first; the background is then
        // set apart from them, as the editor's own choice.
        record.setTemplateFields(*t, category);
        record.backgroundType = c.backgroundType;
        record.backgroundColor = c.chosen;
        auto reopened = record.reopenedTemplate();
        EXPECT_EQ(reopened->name, "Spring");
        EXPECT_EQ(reopened->categoryValue, 4);
        EXPECT_EQ(reopened->value, 6);
        EXPECT_EQ(reopened->zipPath, "https://files.example/Spring.zip");
        EXPECT_EQ(reopened->size, (foundation::Size{1080, 1080}));
        EXPECT_EQ(reopened->widthScale, 0.5f);
        EXPECT_EQ(reopened->position, (foundation::Point{3, 4}));
        // Compares pointers, so the reopened template must hold the very same elements, not equal
        // copies.
        EXPECT_EQ(reopened->components, t->components);
        EXPECT_EQ(reopened->backgroundColor, c.chosen);  // never the template's own white
        auto reopenedCategory = record.reopenedCategory();
        EXPECT_EQ(reopenedCategory->categoryId, 2);
        EXPECT_EQ(reopenedCategory->name, "Sale");
    }
}

}  // namespace
