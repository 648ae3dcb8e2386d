/*
 * Checks that a sticker layer survives being saved into a draft and opened again. The fixture
 * writes real picture files, builds sticker views from them, has recordForSticker turn a view into
 * a record, and rebuilds a view from that record; restoreGeometry then puts the view in its place.
 * Saving may also write a picture into the draft folder, and it changes the view: the view takes
 * the new file's path and no longer counts as changed. Later saves of the same view therefore
 * depend on earlier ones. Several tests delete the source picture between saving and rebuilding,
 * to prove that the draft stands on its own.
 */
#include "kit/StickerLayerDraft.h"

#include <fstream>

#include "model/StoragePaths.h"
#include "platform/graphics/ImageCodec.h"
#include "tests/kit/StickerTestSupport.h"

namespace velta::kittest {
namespace {

namespace fs = std::filesystem;
using foundation::AffineTransform;

// Provides one pack picture, one custom picture and an empty draft folder for each test.
class StickerLayerDraftTest : public testsupport::AppTest {
public:
    void SetUp() override {
        AppTest::SetUp();
        // The part below the sticker folder must match the short path that packSticker sets, as
        // that is how a record finds the pack file again.
        packFile_ = StoragePaths::stickerFolder() / "EMOJI" / "Main" / "1.png";
        customFile_ = StoragePaths::documents() / "CUSTOM STICKER" / "mine.png";
        for (const auto& file : {packFile_, customFile_}) {
            fs::create_directories(file.parent_path());
            ASSERT_TRUE(graphics::ImageCodec::writePNG(*quadrantPicture(), file));
        }
        // The folder's name has to be kDraft, because rebuild passes only that name and the draft
        // code works out the folder from it.
        folder_ = StoragePaths::draftsFolder() / kDraft;
        fs::create_directories(folder_);
    }

    // Loads the picture by its full path, then sets the short path from the sticker folder, the
    // form an unchanged pack sticker keeps in its record.
    StickerViewPtr packSticker() {
        auto sticker = StickerView::initWithStickerPath(packFile_, true, {10, 20, 100, 80});
        sticker->setStickerPath("/EMOJI/Main/1.png");
        return sticker;
    }
    // Unlike a pack sticker, this one carries the full path of a file outside the sticker folder,
    // so saving has to copy the picture.
    StickerViewPtr customSticker() {
        auto sticker = StickerView::initWithStickerPath(customFile_, true, {10, 20, 100, 80});
        sticker->setStickerPath(customFile_.string());
        return sticker;
    }
    // The files of the draft folder.
    size_t filesInDraft() const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
    }
    // Reopens a record with no delegate and with default options, so the eraser flag is not
    // carried over.
    StickerViewPtr rebuild(const Sticker& record) {
        return StickerLayerDraft::stickerFromRecord(record, kDraft, std::weak_ptr<StickerViewDelegate>());
    }

    static constexpr const char* kDraft = "1234567";
    fs::path packFile_, customFile_, folder_;
};

// A record may point at the pack file only while the layer still shows it unaltered. Flipped,
// tinted, custom and drawn layers each get a file of their own in the draft.
TEST_F(StickerLayerDraftTest, OnlyUnchangedPackFilesKeepTheirPath) {
    struct Case {
        const char* name;
        // Takes the fixture as an argument, so the lambdas need no capture and each case builds a
        // fresh sticker.
        std::function<StickerViewPtr(StickerLayerDraftTest&)> make;
        bool keepsPath;
        uint32_t firstPixel;  // of the picture the draft reopens
    };
    // firstPixel is the top left pixel as RGB. A flip brings another quadrant there, so red
    // turning blue or green shows that the flip is part of the saved picture. The tinted case
    // stays red although its tint is green: the tint is kept in the record and not painted into
    // the file.
    const Case cases[] = {
        {"pack", [](StickerLayerDraftTest& t) { return t.packSticker(); }, true, 0xFF0000},
        {"pack flipped",
         [](StickerLayerDraftTest& t) {
             auto s = t.packSticker();
             s->flipHorizontal();
             return s;
         },
         false, 0x0000FF},
        {"pack tinted",
         [](StickerLayerDraftTest& t) {
             auto s = t.packSticker();
             s->setIsColorSticker(false);
             s->setStickerTinitColor(graphics::Color::rgba(0, 1, 0, 1));
             return s;
         },
         false, 0xFF0000},
        {"custom", [](StickerLayerDraftTest& t) { return t.customSticker(); }, false, 0xFF0000},
        {"drawing",
         [](StickerLayerDraftTest&) {
             auto s = StickerView::initWithStickerImage(quadrantPicture(), true, {0, 0, 90, 90});
             s->flipVertical();  // mirrored: red ends the top row
             return s;
         },
         false, 0x00FF00},
    };
    for (const auto& c : cases) {
        auto sticker = c.make(*this);
        // Counted anew for each case, because the files of earlier cases stay in the folder.
        size_t before = filesInDraft();
        auto record = StickerLayerDraft::recordForSticker(*sticker, folder_);
        ASSERT_TRUE(record) << c.name;
        ASSERT_TRUE(record->StickerPath) << c.name;
        if (c.keepsPath) {
            EXPECT_EQ(*record->StickerPath, "/EMOJI/Main/1.png");
            EXPECT_EQ(filesInDraft(), before) << c.name;
        } else {
            EXPECT_EQ(filesInDraft(), before + 1) << c.name;
            // The recorded path is relative to the draft folder, which lets the folder be copied
            // or renamed without touching the record.
            EXPECT_TRUE(fs::is_regular_file(folder_ / *record->StickerPath)) << c.name;
            EXPECT_EQ(record->StickerPath->rfind("Sticker-", 0), 0u) << *record->StickerPath;
            // The view now names the written file and counts as unchanged. The second save below
            // relies on both to reuse that file.
            EXPECT_EQ(sticker->stickerPath(), record->StickerPath) << c.name;
            EXPECT_FALSE(sticker->isPictureChanged()) << c.name;
            // A second save of the unchanged layer writes nothing more.
            ASSERT_TRUE(StickerLayerDraft::recordForSticker(*sticker, folder_));
            EXPECT_EQ(filesInDraft(), before + 1) << c.name;
        }
        auto back = rebuild(*record);
        ASSERT_TRUE(back) << c.name;
        EXPECT_EQ(rgbAt(*back->stickerImage(), 0, 0), c.firstPixel) << c.name;
        // A reopened layer must start as unchanged, or the next save would write its picture
        // again.
        EXPECT_FALSE(back->isPictureChanged()) << c.name;
    }
}

TEST_F(StickerLayerDraftTest, ARecordKeepsTheLayersPlaceLookAndTint) {
    auto sticker = packSticker();
    sticker->setIsColorSticker(false);
    sticker->setStickerTinitColor(graphics::Color::rgba(1, 0, 0, 1));
    // The opacity is set on the inner image view, not on the sticker, and StickerAlpha is read
    // from there.
    sticker->stickerImageView->setAlpha(0.5);
    sticker->setBounds({0, 0, 120, 60});
    sticker->setCenter({70, 80});
    // With a turn applied, the frame alone no longer tells the layer's size and angle, so bounds,
    // centre and transform are recorded separately.
    sticker->setTransform(AffineTransform::rotation(M_PI / 2));
    auto record = StickerLayerDraft::recordForSticker(*sticker, folder_);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->StickerBound, (foundation::Rect{0, 0, 120, 60}));
    EXPECT_EQ(record->StickerCenter, (foundation::Point{70, 80}));
    EXPECT_EQ(record->StickerTransform, sticker->transform());
    EXPECT_EQ(record->StickerFrame, sticker->frame());
    EXPECT_FALSE(record->isColor);
    EXPECT_EQ(record->StickerAlpha, 0.5);
    EXPECT_FALSE(record->isBackgroundRemoved);

    auto back = rebuild(*record);
    ASSERT_TRUE(back);
    ui::View canvas({0, 0, 300, 300});
    // Rebuilding and placing are two steps. The record's bounds, centre and transform are checked
    // only after this call has applied them.
    StickerLayerDraft::restoreGeometry(*back, *record);
    EXPECT_EQ(back->bounds(), record->StickerBound);
    EXPECT_EQ(back->center(), record->StickerCenter);
    EXPECT_EQ(back->transform(), record->StickerTransform);
    // A template image is drawn in the view's tint colour, so this and the tint together show that
    // isColor = false was honoured.
    EXPECT_TRUE(back->stickerImage()->isTemplate());
    EXPECT_EQ(back->stickerImageView->tintColor(), graphics::Color::rgba(1, 0, 0, 1));
    EXPECT_EQ(back->stickerImageView->alpha(), 0.5);
    // A reopened layer comes back without its editing handles showing.
    EXPECT_TRUE(back->btnTopLeft->isHidden());
}

TEST_F(StickerLayerDraftTest, CopiesOutliveTheirOriginalsUnderUniqueNames) {
    auto first = customSticker();
    // Both stickers come from the same file, so a name derived from the source alone would make
    // the second copy overwrite the first.
    auto second = customSticker();
    auto a = StickerLayerDraft::recordForSticker(*first, folder_);
    auto b = StickerLayerDraft::recordForSticker(*second, folder_);
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a->StickerPath, *b->StickerPath);
    // With the original gone, the rebuilt pictures can come only from the copies in the draft
    // folder.
    fs::remove(customFile_);
    for (const auto& record : {a, b}) {
        auto back = rebuild(*record);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->stickerImage()->pixelWidth(), 4);
        EXPECT_EQ(back->sourceFile(), folder_ / *record->StickerPath);
    }
}

TEST_F(StickerLayerDraftTest, AnAnimatedStickerReopensAnimated) {
    auto red = graphics::Image::filled(6, 6, graphics::Color::rgba(1, 0, 0, 1));
    auto blue = graphics::Image::filled(6, 6, graphics::Color::rgba(0, 0, 1, 1));
    auto gif = StoragePaths::documents() / "CUSTOM STICKER" / "moving.gif";
    ASSERT_TRUE(graphics::ImageCodec::writeGIF(*graphics::Image::animated({red, blue}, {0.1, 0.1}), gif));
    auto sticker = StickerView::initWithStickerPath(gif, true, {0, 0, 80, 80});
    sticker->setStickerPath(gif.string());
    auto record = StickerLayerDraft::recordForSticker(*sticker, folder_);
    ASSERT_TRUE(record);
    // The extension shows that the copy stayed a GIF; written as a PNG it would keep a single
    // frame.
    EXPECT_EQ(fs::path(*record->StickerPath).extension(), ".gif");
    fs::remove(gif);
    auto back = rebuild(*record);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->stickerImage()->isAnimated());
}

// A draft is saved into a copy of its folder that then takes the folder's
// place: a layer saved before keeps its file and its name in the next copy,
// and in later ones once the copy it was written into is gone; an animated
// sticker is not flattened into a still picture.
TEST_F(StickerLayerDraftTest, ALayerKeepsItsFileThroughCopiesOfTheDraftFolder) {
    auto red = graphics::Image::filled(6, 6, graphics::Color::rgba(1, 0, 0, 1));
    auto blue = graphics::Image::filled(6, 6, graphics::Color::rgba(0, 0, 1, 1));
    auto gif = StoragePaths::documents() / "CUSTOM STICKER" / "moving.gif";
    ASSERT_TRUE(graphics::ImageCodec::writeGIF(*graphics::Image::animated({red, blue}, {0.1, 0.1}), gif));
    auto sticker = StickerView::initWithStickerPath(gif, true, {0, 0, 80, 80});
    sticker->setStickerPath(gif.string());
    auto first = StickerLayerDraft::recordForSticker(*sticker, folder_);
    ASSERT_TRUE(first);
    auto name = *first->StickerPath;
    // From here on the animation exists only in the draft folder and its copies.
    fs::remove(gif);

    fs::path previous = folder_;
    // Round one copies 1234567 to saving-1 and deletes 1234567; round two copies saving-1 to
    // saving-2. By then the file the sticker was first saved to no longer exists, so the save has
    // to recognise its name in the new copy.
    for (const char* copyName : {"1234567.saving-1", "1234567.saving-2"}) {
        SCOPED_TRACE(copyName);
        auto copy = StoragePaths::draftsFolder() / copyName;
        fs::copy(previous, copy, fs::copy_options::recursive);
        // Saves while the previous folder still exists, in the order a real save has: copy,
        // record, then remove the old one.
        auto record = StickerLayerDraft::recordForSticker(*sticker, copy);
        fs::remove_all(previous);  // the file first written goes with its copy
        ASSERT_TRUE(record);
        EXPECT_EQ(record->StickerPath, name);
        // A single file means the copied one was reused; a second would mean the picture had been
        // written again under a new name.
        EXPECT_EQ(std::distance(fs::directory_iterator(copy), fs::directory_iterator()), 1);
        auto decoded = graphics::ImageCodec::decodeFile(copy / name);
        ASSERT_TRUE(decoded);
        EXPECT_TRUE(decoded.image->isAnimated());
        previous = copy;
    }
}

TEST_F(StickerLayerDraftTest, RecordsWithoutAPictureAreLeftOut) {
    auto emptyFile = folder_ / "Sticker-5.jpg";
    // Creates a file of zero bytes: it exists but cannot be decoded, which is a different failure
    // from a missing file.
    std::ofstream(emptyFile).flush();
    struct Case {
        const char* path;
    };
    // Covers a pack file that does not exist, an undecodable draft file, a relative path that
    // climbs out of the draft folder and an absolute path to something that is no sticker. Each
    // gives null, so the caller can leave the layer out.
    for (Case c : {Case{"/EMOJI/Main/99.png"}, Case{"Sticker-5.jpg"}, Case{"../../STICKER/EMOJI/Main/1.png"},
                   Case{"/etc/passwd"}, Case{""}}) {
        Sticker record;
        record.StickerPath = c.path;
        record.StickerFrame = {0, 0, 50, 50};
        EXPECT_EQ(rebuild(record), nullptr) << c.path;
    }
    // Here the path was never set at all, so it must be tested for before it is read.
    Sticker none;
    EXPECT_EQ(rebuild(none), nullptr);
}

// Such a record holds the full path of the custom file instead of a name in the draft folder.
// Reopening keeps that path as it is.
TEST_F(StickerLayerDraftTest, OlderRecordsFindTheirCustomStickerByFullPath) {
    Sticker record;
    record.StickerPath = customFile_.string();
    record.isColor = true;
    auto back = rebuild(record);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->stickerPath(), record.StickerPath);
}

TEST_F(StickerLayerDraftTest, AFailedWriteFailsTheSave) {
    auto sticker = StickerView::initWithStickerImage(quadrantPicture(), true, {0, 0, 90, 90});
    // The folder was never created, so the picture cannot be written. The result is null and the
    // sticker gets no path, since a path would name a file that does not exist.
    EXPECT_EQ(StickerLayerDraft::recordForSticker(*sticker, folder_ / "missing"), nullptr);
    EXPECT_FALSE(sticker->stickerPath());
    // A layer made from an unreadable file has nothing to save.
    auto unreadable = StickerView::initWithStickerPath(tempDir_ / "none.png", true, {0, 0, 90, 90});
    EXPECT_FALSE(unreadable->hasPicture());
    EXPECT_EQ(StickerLayerDraft::recordForSticker(*unreadable, folder_), nullptr);
}

TEST_F(StickerLayerDraftTest, TheEraserFlagTravelsOnlyWhenAsked) {
    // The last argument turns the eraser on for this sticker.
    auto sticker = StickerView::initWithStickerImage(quadrantPicture(), true, {0, 0, 90, 90}, true);
    auto plain = StickerLayerDraft::recordForSticker(*sticker, folder_);
    auto collage = StickerLayerDraft::recordForSticker(*sticker, folder_, {.keepsEraser = true});
    ASSERT_TRUE(plain && collage);
    EXPECT_FALSE(plain->isBackgroundRemoved);
    EXPECT_TRUE(collage->isBackgroundRemoved);
    // The option is needed both when saving and when reopening. The last check reopens the same
    // record without it, and the eraser is gone although the record has the flag.
    auto back = StickerLayerDraft::stickerFromRecord(*collage, kDraft, {}, {.keepsEraser = true});
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->shouldShowErase());
    EXPECT_TRUE(back->btnErase);
    EXPECT_FALSE(rebuild(*collage)->shouldShowErase());
}

}  // namespace
}  // namespace velta::kittest
