// The video editor's stickers, texts and meme caption, driven through the
// screen: the tool menu's "Sticker", "Text" and "QuickText" place them
// under the watermark; duplicate and delete keep `arrayStickers` in step
// with the canvas; Save hands the layers and the shown caption to the
// share screen; a draft brings every layer back with its style, alignment
// and line spacing, an animated sticker still animated, the caption where
// it was, and a second save of the reopened draft keeps the sticker files
// the layers name. The export test renders a text and an animated sticker
// into a real movie.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>

#include "editors/video/VideoEditorViewController.h"
#include "kit/FeaturedLabel.h"
#include "kit/NewStickerViewController.h"
#include "kit/StickerView.h"
#include "model/DraftArchive.h"
#include "model/StickerClass.h"
#include "model/StoragePaths.h"
#include "model/VideoEditor.h"
#include "platform/foundation/Container.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/system/EventRecorder.h"
#include "platform/ui/ScreenFactory.h"
#include "tests/editors/video/VideoScreenFixture.h"
#include "tests/share/ChainMovies.h"

namespace velta {
namespace {

namespace fs = std::filesystem;
using graphics::Color;

// Pure red and pure green are told apart easily after video compression, so a sampled pixel shows
// which frame of the animated sticker is on screen. kRedFrame also fills the still stickers.
const Color kRedFrame = Color::rgba(1, 0, 0, 1), kGreenFrame = Color::rgba(0, 1, 0, 1);
// The tab tool() opens before it looks up a title; the titles are searched in what
// arrayEditFeatures holds after that tap.
constexpr size_t kLayersTab = 2;

// Opens the editor on a one-clip project or a draft, adds layers through the calls that the tools
// and the sticker picker make, and compares the editor's list of layers with the canvas's
// subviews. The helpers advance the driver after each push, tool tap or save, before anything is
// read back. Those that can fail record the failure and return null, so a test must check the
// result before using it.
class VideoEditorLayersTest : public videotest::VideoScreenTest {
protected:
    // The project is set before the push, so the screen already has its clip or its draft when it
    // comes up. Without a draft it is a single white clip of 320 by 180, against which red, green
    // and blue layers stand out.
    std::shared_ptr<VideoEditorViewController> open(std::shared_ptr<Draft> draft = nullptr) {
        auto editor = std::dynamic_pointer_cast<VideoEditorViewController>(
            ui::ScreenFactory::instantiate("Video", "VideoEditorViewController"));
        // An EXPECT and a null return are used because gtest's ASSERT macros return without a
        // value, which does not compile in a function that returns one.
        EXPECT_TRUE(editor);
        if (!editor) return nullptr;
        if (draft) editor->setDraft(draft);
        else editor->setArrayVideo({movie("clip", 1, 320, 180, {Color::whiteColor()})}, 0);
        nav_->pushViewController(editor, true);
        driver_->advance(1);
        return editor;
    }
    // Taps a tool of the layers tab.
    void tool(VideoEditorViewController& editor, const std::string& title) {
        // The tab is opened first, and the tool is then found by its title, so the tests do not
        // depend on the order of the tools.
        editor.tapOnBar(int(kLayersTab));
        driver_->advance(1);
        for (size_t i = 0; i < editor.arrayEditFeatures.size(); ++i)
            if (editor.arrayEditFeatures[i]->strEditFeatureTitle == title) {
                // The index is used at once and the search ends here; reaching the end of the loop
                // means that no tool had the title.
                editor.showOptionsForFeatureAtIndexPath(i);
                driver_->advance(1);
                return;
            }
        ADD_FAILURE() << "no tool " << title;
    }
    // A sticker file of the user's own (Documents/CUSTOM STICKER) as the picker returns it.
    std::shared_ptr<StickerClass> customSticker(const std::string& name, const graphics::Image* picture) {
        // The extension of the name decides the format and the GIF flag. A null picture writes no
        // file but still returns an item naming the path, which lets a test leave the file missing
        // or put damaged bytes there.
        auto folder = StoragePaths::documents() / "CUSTOM STICKER";
        fs::create_directories(folder);
        auto file = folder / name;
        if (picture && fs::path(name).extension() == ".gif") {
            EXPECT_TRUE(graphics::ImageCodec::writeGIF(*picture, file));
        } else if (picture) {
            EXPECT_TRUE(graphics::ImageCodec::writePNG(*picture, file));
        }
        auto item = std::make_shared<StickerClass>();
        item->strUrl = file.string();
        item->strColor = "1";
        // The flag is the text "1" or "0" and follows the name, not the content, so "broken.gif"
        // is still announced as a GIF.
        item->strIsGif = fs::path(name).extension() == ".gif" ? "1" : "0";
        return item;
    }
    static graphics::ImagePtr redThenGreen() {
        // Each frame lasts half a second: red from 0 to 0.5, green from 0.5 to 1. The export test
        // picks its sampling times, 0.2 and 0.7, from these durations.
        return graphics::Image::animated({graphics::Image::filled(40, 40, kRedFrame),
                                          graphics::Image::filled(40, 40, kGreenFrame)},
                                         {0.5, 0.5});
    }
    // A text typed into a new text layer, its menu then closed.
    FeaturedLabelPtr addText(VideoEditorViewController& editor, const std::string& text) {
        tool(editor, "Text");
        auto label = editor.selectedLabel();
        EXPECT_TRUE(label);
        if (!label) return nullptr;
        // The keys go to the new label without a tap on it, so this works only while the "Text"
        // tool gives its layer the keyboard.
        driver_->typeText(text);
        // This ends the typing but leaves viewKeyboardMenu open; a test closes that panel itself
        // with doneKeyboardMenuClick().
        label->textView()->resignFirstResponder();
        driver_->advance(1);
        return label;
    }
    template <class T>
    static std::vector<std::shared_ptr<T>> layersOf(const VideoEditorViewController& editor) {
        // arrayStickers mixes stickers and texts, so the cast picks one kind and keeps the list's
        // order.
        std::vector<std::shared_ptr<T>> found;
        for (const auto& layer : editor.arrayStickers)
            if (auto l = std::dynamic_pointer_cast<T>(layer)) found.push_back(l);
        return found;
    }
    // The canvas's views in order, for stacking checks.
    static ptrdiff_t depthOf(const VideoEditorViewController& editor, const ui::View* view) {
        // Later subviews are drawn over earlier ones, so a greater index means nearer to the
        // viewer.
        const auto& views = editor.viewMain->subviews();
        for (size_t i = 0; i < views.size(); ++i)
            if (views[i].get() == view) return ptrdiff_t(i);
        // A view that is not on the canvas ranks below every real index, so it fails a check that
        // expects it to be on top.
        return -1;
    }
    static void expectInStepWithCanvas(const VideoEditorViewController& editor, const char* step) {
        // The check runs both ways: each listed layer must sit on the canvas, and the canvas must
        // hold no more layers than the list. The first half finds a listed layer that was taken
        // off, the second a removed layer still showing.
        for (const auto& layer : editor.arrayStickers)
            EXPECT_EQ(layer->superview(), editor.viewMain.get()) << step;
        size_t onCanvas = 0;
        // The watermark and the caption share the canvas but are not in arrayStickers, so only the
        // two layer types are counted.
        for (const auto& view : editor.viewMain->subviews())
            if (std::dynamic_pointer_cast<StickerView>(view) || std::dynamic_pointer_cast<FeaturedLabel>(view))
                ++onCanvas;
        EXPECT_EQ(onCanvas, editor.arrayStickers.size()) << step;
    }
    std::shared_ptr<Draft> saveAndReload(VideoEditorViewController& editor) {
        // Exactly one draft is expected after each save, so saving a reopened draft has to replace
        // it and not add a second one.
        EXPECT_TRUE(editor.saveCurrentState());
        driver_->advance(1);
        auto drafts = DraftArchive::loadDrafts();
        EXPECT_TRUE(drafts && drafts->size() == 1);
        return drafts && !drafts->empty() ? drafts->front() : nullptr;
    }
};

TEST_F(VideoEditorLayersTest, TheLayerToolsPlaceTheirLayersUnderTheWatermark) {
    auto editor = open();
    ASSERT_TRUE(editor);

    // "Text": a selected text layer, its menu open, the keyboard taking the typing.
    auto label = addText(*editor, "Hello");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "Hello");
    EXPECT_TRUE(editor->isPanelShown(editor->viewKeyboardMenu));
    EXPECT_EQ(editor->lblTitle->text(), "Text");
    // Save is out of reach while the text menu is open and comes back once the menu is closed.
    EXPECT_TRUE(editor->btnSave->isHidden());
    editor->doneKeyboardMenuClick();
    driver_->advance(1);
    EXPECT_FALSE(editor->isPanelShown(editor->viewKeyboardMenu));
    EXPECT_FALSE(editor->btnSave->isHidden());
    // Comparing the whole vector checks both that there is one layer and that it is this very
    // label.
    EXPECT_EQ(editor->arrayStickers, std::vector<ui::ViewPtr>{label});

    // A text left blank goes when its menu is closed.
    tool(*editor, "Text");
    editor->doneKeyboardMenuClick();
    driver_->advance(1);
    EXPECT_EQ(editor->arrayStickers.size(), 1u);

    // "Sticker": the picker with animated stickers, from the navigation stack.
    tool(*editor, "Sticker");
    // The picker is presented inside a navigation controller of its own, so it is reached in two
    // steps.
    auto presented = std::dynamic_pointer_cast<ui::NavigationController>(nav_->presentedViewController());
    ASSERT_TRUE(presented);
    auto picker = std::dynamic_pointer_cast<NewStickerViewController>(presented->topViewController());
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->isGifSupported);
    // The picker is dismissed by hand and its answer is then given by calling the delegate method
    // directly; no sticker cell is tapped.
    nav_->dismiss(false);
    driver_->advance(1);
    auto gif = redThenGreen();
    editor->stickerViewControllerDidFinishPickingSticker(customSticker("moving.gif", gif.get()));
    driver_->advance(1);
    auto stickers = layersOf<StickerView>(*editor);
    ASSERT_EQ(stickers.size(), 1u);
    EXPECT_TRUE(stickers[0]->stickerImage()->isAnimated()) << "a picked GIF plays on the canvas";
    EXPECT_EQ(editor->selectedSticker, stickers[0]);
    EXPECT_TRUE(editor->isPanelShown(editor->viewSticker));
    editor->doneStickerClick();
    driver_->advance(1);

    // "QuickText": the caption across the canvas, above the layers, under the watermark.
    tool(*editor, "QuickText");
    ASSERT_TRUE(editor->isMemeShown());
    EXPECT_EQ(editor->textFieldMeme->frame().width(), editor->viewMain->bounds().width());
    // Typing without a tap on the field shows that the tool gives the caption the keyboard.
    driver_->typeText("Caption");
    EXPECT_EQ(editor->textFieldMeme->text(), "Caption");
    EXPECT_GT(depthOf(*editor, editor->textFieldMeme.get()), depthOf(*editor, stickers[0].get()));
    EXPECT_GT(depthOf(*editor, editor->textFieldMeme.get()), depthOf(*editor, label.get()));
    EXPECT_EQ(editor->viewMain->subviews().back(), editor->btnWaterMark);

    // Dragging the caption past the canvas's top or bottom stops at the edge.
    double height = editor->viewMain->bounds().height(), half = editor->textFieldMeme->bounds().height() / 2;
    // Twice the canvas's height overshoots the edge from wherever the drag starts.
    for (double by : {-2 * height, 2 * height}) {
        // The start is read again on each pass, because the first drag has moved the caption to
        // the top.
        auto from = driver_->centerOf(editor->textFieldMeme);
        driver_->drag(from, {from.x, from.y + by});
        driver_->advance(0.5);
        EXPECT_DOUBLE_EQ(editor->textFieldMeme->center().y, by < 0 ? half : height - half) << by;
    }
    // Return with an empty caption takes it off the canvas.
    editor->textFieldMeme->setText("");
    // Return is what removes the empty caption; the export test makes the same call with text in
    // the field and the caption stays.
    editor->textFieldShouldReturn(*editor->textFieldMeme);
    EXPECT_FALSE(editor->isMemeShown());
}

TEST_F(VideoEditorLayersTest, DuplicateAndDeleteKeepTheLayerListInStepWithTheCanvas) {
    auto editor = open();
    ASSERT_TRUE(editor);
    auto label = addText(*editor, "Twice");
    ASSERT_TRUE(label);
    editor->doneKeyboardMenuClick();
    auto still = graphics::Image::filled(30, 20, kRedFrame);
    editor->stickerViewControllerDidFinishPickingSticker(customSticker("still.png", still.get()));
    driver_->advance(1);
    // The test keeps its own pointers to the first sticker and the first text, so that their
    // superviews can still be read after they are deleted.
    auto sticker = layersOf<StickerView>(*editor).at(0);

    // The counts are the totals after the step, not changes, and the steps share one editor, so
    // their order matters. From one text and one sticker they run 1 and 2, 2 and 2, 2 and 1, then
    // 1 and 1.
    struct Step {
        const char* name;
        std::function<void()> act;
        size_t texts, stickers;
    };
    const Step steps[] = {
        {"duplicate the sticker", [&] { editor->stickerDuplicating(*sticker); }, 1, 2},
        {"duplicate the text", [&] { editor->featuredLabelDuplicating(*label); }, 2, 2},
        {"delete the first sticker",
         [&] {
             // The duplicating steps left a copy selected, so the original is tapped first to make
             // it the selected sticker again.
             editor->stickerTapped(*sticker);
             editor->stickerDeleting(*sticker);
         },
         2, 1},
        {"delete the first text", [&] { editor->featuredLabelWillDelete(*label); }, 1, 1},
    };
    for (const auto& step : steps) {
        size_t before = editor->arrayStickers.size();
        step.act();
        driver_->advance(1);
        EXPECT_EQ(layersOf<FeaturedLabel>(*editor).size(), step.texts) << step.name;
        EXPECT_EQ(layersOf<StickerView>(*editor).size(), step.stickers) << step.name;
        // A longer list marks a duplicating step; the checks on the copy do not apply to the
        // deletions.
        bool duplicated = editor->arrayStickers.size() > before;
        if (duplicated) {
            // A copy is added at the end of the list and becomes the selection, as a sticker or a
            // text according to its kind. The watermark must still be on top of it.
            auto copy = editor->arrayStickers.back();
            EXPECT_TRUE(copy == editor->selectedSticker || copy == editor->selectedText) << step.name;
            EXPECT_EQ(editor->viewMain->subviews().back(), editor->btnWaterMark) << step.name;
        }
        expectInStepWithCanvas(*editor, step.name);
    }
    // The originals are the layers that left the canvas; the remaining sticker and text are the
    // copies.
    EXPECT_EQ(sticker->superview(), nullptr);
    EXPECT_EQ(label->superview(), nullptr);

    // Save hands over exactly the canvas's layers, and the caption only while shown.
    sys::EventRecorder::shared().clear();
    // The same editor is saved twice, first without a caption and then with one, so the share
    // screen gets null on the first pass and the field itself on the second.
    for (bool caption : {false, true}) {
        if (caption) {
            tool(*editor, "QuickText");
            driver_->typeText("Shown");
        }
        driver_->tap(editor->btnSave);
        driver_->advance(1);
        auto share = pushedShare();
        ASSERT_TRUE(share);
        // The elements are pointers, so this asks for the same view objects in the same order, not
        // for equal copies.
        EXPECT_EQ(share->arrayStickers, editor->arrayStickers);
        EXPECT_EQ(share->textFieldMeme, caption ? editor->textFieldMeme : nullptr);
        // The editor has to be the top screen again before the next pass can use its tools.
        nav_->popViewController(false);
        driver_->advance(1);
    }
    std::vector<std::string> events;
    for (const auto& e : sys::EventRecorder::shared().eventsOfKind("analytics"))
        events.push_back(e.detail["name"].get<std::string>());
    // Only the presence of each event is checked; their order and number are left open.
    EXPECT_NE(std::find(events.begin(), events.end(), "Video Created With Text"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "Video Created With Sticker"), events.end());
}

TEST_F(VideoEditorLayersTest, ADraftBringsTheLayersBackAsTheyWereMade) {
    auto editor = open();
    ASSERT_TRUE(editor);
    auto gif = redThenGreen();
    auto picked = customSticker("moving.gif", gif.get());
    editor->stickerViewControllerDidFinishPickingSticker(picked);
    driver_->advance(1);
    editor->doneStickerClick();
    // Two lines give the alignment and the line spacing something to act on.
    auto label = addText(*editor, "Styled\nlines");
    ASSERT_TRUE(label);
    // The numbers 2, 12 and 3 all differ, so a value restored into the wrong property shows up
    // below.
    label->setTextAlignment(2);
    label->setTextLineSpacing(12);
    label->setTextColor(Color::rgba(0, 0, 1, 1));
    label->setTextSpacing(3);
    editor->doneKeyboardMenuClick();
    tool(*editor, "QuickText");
    driver_->typeText("Top caption");
    auto from = driver_->centerOf(editor->textFieldMeme);
    driver_->drag(from, {from.x, from.y - 40});
    driver_->advance(0.5);
    // The position is read back and not worked out as 40 points higher, because the drag may have
    // been stopped at the canvas's edge.
    double captionY = editor->textFieldMeme->frame().origin.y;
    auto stickerCenter = layersOf<StickerView>(*editor).at(0)->center();
    auto textCenter = label->center();

    auto saved = saveAndReload(*editor);
    ASSERT_TRUE(saved && saved->draftVideo);
    fs::remove(*picked->strUrl);  // the draft keeps its own copy

    // The first round opens the draft and saves it again; the second opens the result of that
    // save. Both are compared with values measured before the first save, so a shift that builds
    // up from save to save is caught.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "reopened" : "reopened after a second save");
        auto reopened = open(saved);
        ASSERT_TRUE(reopened);
        auto stickers = layersOf<StickerView>(*reopened);
        auto texts = layersOf<FeaturedLabel>(*reopened);
        ASSERT_EQ(stickers.size(), 1u);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_TRUE(stickers[0]->stickerImage()->isAnimated()) << "the GIF still animates";
        EXPECT_EQ(stickers[0]->center(), stickerCenter);
        // Although the sticker was selected when it was made, its editing handles are not showing
        // after a reopen.
        EXPECT_FALSE(stickers[0]->isShowingOptions());
        const auto& text = *texts[0];
        EXPECT_EQ(text.text(), "Styled\nlines");
        EXPECT_EQ(text.TextAlignment(), 2);
        EXPECT_DOUBLE_EQ(text.TextLineSpacing(), 12);
        EXPECT_DOUBLE_EQ(text.TextSpacing(), 3);
        EXPECT_EQ(text.TextColor(), Color::rgba(0, 0, 1, 1));
        EXPECT_EQ(text.center(), textCenter);
        // The sticker was added before the text, so the text has to come back above it.
        EXPECT_GT(depthOf(*reopened, texts[0].get()), depthOf(*reopened, stickers[0].get()));
        ASSERT_TRUE(reopened->isMemeShown());
        EXPECT_EQ(reopened->textFieldMeme->text(), "Top caption");
        EXPECT_DOUBLE_EQ(reopened->textFieldMeme->frame().origin.y, captionY);
        EXPECT_EQ(reopened->viewMain->subviews().back(), reopened->btnWaterMark);
        // Every file the layers name is in the draft's folder.
        auto folder = *StoragePaths::draftFolder(*saved->draftName);
        for (const auto& record : saved->draftVideo->arraySticker)
            EXPECT_TRUE(fs::is_regular_file(folder / record->StickerPath.value_or("?"))) << *record->StickerPath;
        // The reopened layers answer the editor.
        reopened->stickerTapped(*stickers[0]);
        EXPECT_EQ(reopened->selectedSticker, stickers[0]);
        // The last round needs no further save, so saved then still holds the draft just checked.
        if (round == 0) saved = saveAndReload(*reopened);
        ASSERT_TRUE(saved && saved->draftVideo);
    }
}

TEST_F(VideoEditorLayersTest, UnreadableAndEmptyStickersAreLeftOut) {
    auto editor = open();
    ASSERT_TRUE(editor);
    auto good = graphics::Image::filled(20, 20, kRedFrame);
    auto missing = customSticker("missing.png", nullptr);
    auto empty = customSticker("empty.png", nullptr);
    // Opening the stream is enough to create a file of zero bytes, as opposed to "missing.png",
    // which has no file at all.
    std::ofstream(*empty->strUrl).flush();
    auto broken = customSticker("broken.gif", nullptr);
    // The file begins like a GIF but holds no image, so it can only be turned down by trying to
    // decode it.
    std::ofstream(*broken->strUrl) << "GIF89a but no picture";
    // The good sticker stands between bad ones, so a failure must neither end the batch nor drop
    // what was already placed.
    editor->stickerViewControllerDidFinishPickingStickersWithArray(
        {missing, customSticker("good.png", good.get()), empty, broken});
    driver_->advance(1);
    ASSERT_EQ(layersOf<StickerView>(*editor).size(), 1u);
    editor->doneStickerClick();

    // A draft whose sticker file went missing reopens with its other layers.
    auto saved = saveAndReload(*editor);
    ASSERT_TRUE(saved && saved->draftVideo);
    auto folder = *StoragePaths::draftFolder(*saved->draftName);
    // A copy of a valid record with only its path changed makes the missing file the one reason
    // for leaving it out.
    auto gone = std::make_shared<Sticker>(*saved->draftVideo->arraySticker.at(0));
    gone->StickerPath = "Sticker-gone.jpg";
    // The record is added to the draft in memory, which open() passes straight to the editor;
    // nothing is written to disk.
    saved->draftVideo->arraySticker.push_back(gone);
    auto reopened = open(saved);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(layersOf<StickerView>(*reopened).size(), 1u);
    expectInStepWithCanvas(*reopened, "reopened");
    EXPECT_TRUE(fs::is_directory(folder));
}

// A text, an animated sticker and the caption on a white clip, through
// Save and the real share screen's export: the movie shows the text's ink
// in its box, the sticker's frames one after the other and the caption's
// dark band.
TEST_F(VideoEditorLayersTest, TheExportedMovieShowsTheTextAndTheStickersFrames) {
    // The real screen has to be registered before Save is tapped, since that tap brings up the
    // share screen.
    ui::ScreenFactory::registerScreen("Comman", "ShareViewController",
                                      [] { return std::make_shared<ShareViewController>(); });
    foundation::UserDefaults::standard().setBool("AutoSave", false);  // the movie only, no album copy
    auto editor = open();
    ASSERT_TRUE(editor);
    // Wide letters at size 60 in pure blue leave enough ink for the coarse sampling grid below.
    auto label = addText(*editor, "WWW");
    ASSERT_TRUE(label);
    label->setTextColor(Color::rgba(0, 0, 1, 1));
    label->setFontSize(60);
    editor->doneKeyboardMenuClick();
    auto gif = redThenGreen();
    editor->stickerViewControllerDidFinishPickingSticker(customSticker("moving.gif", gif.get()));
    driver_->advance(1);
    auto sticker = layersOf<StickerView>(*editor).at(0);
    editor->doneStickerClick();
    // The sticker in the top-left quarter, the text in the lower half.
    auto canvas = editor->viewMain->bounds().size;
    sticker->setCenter({canvas.width / 4, canvas.height / 4});
    label->setCenter({canvas.width / 2, canvas.height * 0.7});
    // The box is read after the colour, size and centre are set, so it is where the text should
    // appear in the movie.
    auto textBox = label->frame();
    // The caption across the top of the canvas.
    tool(*editor, "QuickText");
    driver_->typeText("Hi");
    // Return with text in the field ends the typing and keeps the caption on the canvas.
    editor->textFieldShouldReturn(*editor->textFieldMeme);
    editor->textFieldMeme->setFrame({0, 0, canvas.width, editor->textFieldMeme->frame().height()});
    // Two points in from the left edge, at half height, the sample aims at the band and not at the
    // letters.
    auto captionEdge = foundation::Point{2, editor->textFieldMeme->frame().midY()};

    driver_->tap(editor->btnSave);
    driver_->advance(0.5);
    auto share = pushedShare();
    ASSERT_TRUE(share);
    // The export really runs, so the loop turns until there is a movie or the screen has stopped;
    // a stop ends the wait early, and the assertion then prints the toast.
    loop().runUntil([&] { return share->finalVideoURL.has_value() || share->isStopped(); }, 240);
    ASSERT_TRUE(share->finalVideoURL) << ui::Toast::text();
    auto file = *share->finalVideoURL;
    EXPECT_EQ(chaintest::probe(file, "v:0", "codec_name"), "h264");

    auto frameAt = [&](double t) {
        auto frame = chaintest::frameAt(file, t);
        EXPECT_TRUE(frame) << t;
        return frame;
    };
    auto first = frameAt(0.2), later = frameAt(0.7);
    ASSERT_TRUE(first && later);
    auto at = [&](const graphics::Image& f, foundation::Point p) {
        // Canvas points become fractions of the picture, so the checks hold whatever the movie's
        // size. On a canvas of 320 by 180 the sticker's centre, 80 by 45, is looked up at 0.25 by
        // 0.25.
        return chaintest::colorAt(f, p.x / canvas.width, p.y / canvas.height);
    };
    EXPECT_TRUE(chaintest::near(at(*first, sticker->center()), kRedFrame)) << "the GIF's first frame";
    EXPECT_TRUE(chaintest::near(at(*later, sticker->center()), kGreenFrame)) << "the GIF's second frame";
    // The text's ink: blue pixels inside its box on the white clip.
    size_t ink = 0;
    // The grid leaves out the box's margins and takes about 16 rows of 45 points, some 720
    // samples.
    for (double fy = 0.1; fy < 0.9; fy += 0.05)
        for (double fx = 0.05; fx < 0.95; fx += 0.02) {
            // White has full red and green and is rejected; the loose limits let through blue that
            // smoothing and compression have softened.
            auto c = at(*first, {textBox.minX() + fx * textBox.width(), textBox.minY() + fy * textBox.height()});
            if (c.b > 0.5 && c.r < 0.4 && c.g < 0.4) ++ink;
        }
    // Four hits are enough, which keeps the check independent of the font's exact shapes.
    EXPECT_GT(ink, 3u) << "the text shows in its box";
    auto band = at(*first, captionEdge);
    // The brightest channel is tested, so all three have to be dark; the bare white clip would
    // give about 1.
    EXPECT_LT(std::max({band.r, band.g, band.b}), 0.35) << "the caption's dark band over the white clip";
    // This point is right of the sticker, above the text and below the caption, so it shows that
    // the layers leave the rest of the clip unchanged.
    auto outside = at(*first, {canvas.width * 0.75, canvas.height * 0.25});
    EXPECT_TRUE(chaintest::near(outside, Color::whiteColor())) << "the clip elsewhere";
}

}  // namespace
}  // namespace velta
