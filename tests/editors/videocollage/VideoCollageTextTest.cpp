// The video collage's text and sticker layers: a text from the menu and
// its styling, the layers in the project draft (a custom and an animated
// sticker copied into it, alignment and line spacing kept), the layers
// through Change and Trim, and the text in the exported movie and picture.

#include <algorithm>
#include <fstream>

#include "editors/videocollage/VideoCollageLayers.h"
#include "kit/FeaturedLabel.h"
#include "kit/NewStickerViewController.h"
#include "kit/StickerView.h"
#include "kit/TextToolStrips.h"
#include "model/Collage.h"
#include "model/DraftArchive.h"
#include "model/StickerClass.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/graphics/ImageCodec.h"
#include "share/ShareViewController.h"
#include "tests/editors/videocollage/VideoCollageFixture.h"
#include "tests/share/ExportMovies.h"

namespace velta::videocollagetest {
namespace {

using graphics::Color;

// The tests drive the layers through the collage's menu and the `canvasLayers` object, and often
// call the handlers behind sliders and pickers directly instead of touching the controls.
// `canvasLayers` lists texts and stickers together in `arrayStickers`, while their views are
// subviews of the same canvas as the cells. Much of the checking is therefore that list and view
// order stay in step when cells are rebuilt or a draft is reopened. The last test goes on to
// pixels and looks for the text in the finished movie and picture.
const std::vector<std::string> kTextCells = {"7_7_150_306", "164_7_150_306"};

// Adds to the screen fixture the steps these tests share: choosing a menu entry by title, adding a
// text, sorting the mixed layer list by type and checking the view order.
class VideoCollageTextTest : public VideoCollageTest {
protected:
    // Finds the entry by title and passes on its index, so tests don't depend on the menu's order,
    // which varies with the picks. The `ASSERT` returns from this helper and not from the test, so
    // callers must check what they needed from it.
    void useMenu(VideoCollageViewController& collage, const std::string& title) {
        const auto& items = collage.arrayEditFeatures;
        auto at = std::find_if(items.begin(), items.end(),
                               [&](const auto& item) { return item->strEditFeatureTitle.value_or("") == title; });
        ASSERT_NE(at, items.end()) << title;
        collage.selectMenuItem(size_t(at - items.begin()));
        pass(0.5);
    }
    // A text from the menu, typed and put down at `center`.
    std::shared_ptr<FeaturedLabel> addText(VideoCollageViewController& collage, const std::string& text,
                                           foundation::Point center) {
        useMenu(collage, "Text");
        // The text just added is the selected layer. It is null if the menu step failed, and since
        // `ASSERT` can't be used in a function that returns a value, the check is an `EXPECT` with
        // an early return. Callers have to test for null.
        auto label = collage.canvasLayers->selectedLabel();
        EXPECT_TRUE(label);
        if (!label) return nullptr;
        label->setText(text);
        collage.canvasLayers->doneTextEdititngClick();
        pass(0.5);
        // The centre is set last, after the typing and the Done step, so neither can move the text
        // away from the position asked for.
        label->setCenter(center);
        return label;
    }
    // Builds what the sticker picker would hand back for a file. The flags are strings, "1" or
    // "0", not booleans.
    std::shared_ptr<StickerClass> stickerItem(const fs::path& file, bool gif) {
        auto item = std::make_shared<StickerClass>();
        item->strUrl = file.string();
        item->strColor = "1";
        item->strIsGif = gif ? "1" : "0";
        return item;
    }
    // Picks the texts out of the mixed list in their stacking order, so index 0 is the lowest
    // text. The pointers are shared, so changing a result changes the layer on the canvas.
    static std::vector<std::shared_ptr<FeaturedLabel>> texts(const VideoCollageLayers& layers) {
        std::vector<std::shared_ptr<FeaturedLabel>> out;
        for (const auto& layer : layers.arrayStickers)
            if (auto label = std::dynamic_pointer_cast<FeaturedLabel>(layer)) out.push_back(label);
        return out;
    }
    // The same for stickers; texts are skipped, so an index here is not an index into
    // `arrayStickers`.
    static std::vector<std::shared_ptr<StickerView>> stickers(const VideoCollageLayers& layers) {
        std::vector<std::shared_ptr<StickerView>> out;
        for (const auto& layer : layers.arrayStickers)
            if (auto sticker = std::dynamic_pointer_cast<StickerView>(layer)) out.push_back(sticker);
        return out;
    }
    // Every layer lies above every cell container.
    static void expectLayersAboveCells(const VideoCollageViewController& collage) {
        const auto& views = collage.viewMain->subviews();
        // Later subviews lie on top. With two cells and then a text, `lastCell` ends at 1 and
        // `firstLayer` at 2, which passes. Starting `firstLayer` at the number of views means a
        // canvas without layers passes as well.
        size_t lastCell = 0, firstLayer = views.size();
        for (size_t i = 0; i < views.size(); ++i) {
            // Cells are known by tags from 1000 up, so a layer must not carry a tag in that range
            // or it would be counted as a cell.
            if (views[i]->tag() >= 1000) lastCell = i;
            if (std::find(collage.canvasLayers->arrayStickers.begin(), collage.canvasLayers->arrayStickers.end(),
                          views[i]) != collage.canvasLayers->arrayStickers.end())
                firstLayer = std::min(firstLayer, i);
        }
        EXPECT_LT(lastCell, firstLayer);
    }
};

TEST_F(VideoCollageTextTest, TheTextMenuAddsAStyledTextAndTheToolsStyleIt) {
    auto collage = open({addPhoto("a.jpg", 80, 60), addMovie("c.mov", 64, 48, 6)}, kTextCells);
    ASSERT_TRUE(collage && collage->isLoaded());
    auto& layers = *collage->canvasLayers;
    useMenu(*collage, "Text");
    auto label = layers.selectedLabel();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->superview(), collage->viewMain.get());
    // A new layer is appended, and the end of the list is the top of the stack.
    EXPECT_EQ(layers.arrayStickers.back(), label);
    EXPECT_TRUE(layers.isLayerPanelOpen(layers.viewKeyboardMenu));
    EXPECT_FALSE(collage->btnSave->isHidden()) << "Save stays while the text menu shows";
    EXPECT_DOUBLE_EQ(label->TextFont().pointSize(), 36);
    EXPECT_EQ(label->TextOutlineColor(), Color::black());
    EXPECT_EQ(label->TextBackgroundOpacity(), 0);
    label->setText("Hi");

    // Opening the Outline tab outlines the text at once; the slider acts only while moving.
    layers.selectKeyboardMenuRow(texttool::kOutline);
    EXPECT_DOUBLE_EQ(label->TextOutlineWidth(), 2.5);
    // An `Ended` event carrying 4 must leave the width at the 2.5 that opening the tab set; the
    // same value sent as `Moved` is taken.
    layers.sliderShadowOutlineBgValueChanged(4, ui::TouchPhase::Ended);
    EXPECT_DOUBLE_EQ(label->TextOutlineWidth(), 2.5);
    layers.sliderShadowOutlineBgValueChanged(4, ui::TouchPhase::Moved);
    EXPECT_DOUBLE_EQ(label->TextOutlineWidth(), 4);

    layers.selectKeyboardMenuRow(texttool::kAlignment);
    layers.textAlignRight();
    // Right alignment is stored as 2, the same number the draft test sets and reads back.
    EXPECT_EQ(label->TextAlignment(), 2);
    struct Move {
        ui::TouchPhase phase;
        double value, expected;
    };
    // Line spacing follows the same rule as the outline: 9 on `Began` is ignored and leaves 0, 6
    // on `Moved` is taken, and 12 on `Ended` is ignored and leaves 6.
    for (const Move& m : {Move{ui::TouchPhase::Began, 9, 0}, Move{ui::TouchPhase::Moved, 6, 6},
                          Move{ui::TouchPhase::Ended, 12, 6}}) {
        layers.slideLineSpacing->onValueChange(m.value, m.phase);
        EXPECT_DOUBLE_EQ(label->TextLineSpacing(), m.expected);
    }

    // Closing the menu keeps a typed text and drops a blank one.
    layers.doneKeyboardMenuClick();
    pass(1);
    EXPECT_FALSE(layers.selectedText);
    EXPECT_EQ(label->superview(), collage->viewMain.get());
    useMenu(*collage, "Text");
    auto blank = layers.selectedLabel();
    // It must be a new label, or the check that the blank one is dropped would be looking at the
    // typed text.
    ASSERT_TRUE(blank && blank != label);
    collage->hideAllOption();  // another tool opens
    EXPECT_FALSE(blank->superview());
    // The blank text has to leave both the canvas and the list. If it stayed in the list it would
    // still count as a layer without being visible.
    EXPECT_EQ(layers.arrayStickers, (std::vector<ui::ViewPtr>{label}));
    EXPECT_FALSE(layers.isLayerPanelOpen(layers.viewKeyboardMenu));
}

// Takes the layers through a full round: add, save by way of the back button, load the archive and
// open the draft on a new screen.
TEST_F(VideoCollageTextTest, TextsAndStickersComeBackFromTheDraftAsTheyWere) {
    auto collage = open({addPhoto("a.jpg", 80, 60), addMovie("c.mov", 64, 48, 6)}, kTextCells);
    ASSERT_TRUE(collage && collage->isLoaded());
    auto& layers = *collage->canvasLayers;

    // A custom sticker, an animated one and an empty file, from outside the packs.
    auto custom = tempDir_.path() / "custom.png";
    // The width of 40 is how this sticker is recognised after reopening, as the animated one is 20
    // wide.
    ASSERT_TRUE(graphics::ImageCodec::writePNG(*graphics::Image::filled(40, 20, Color::rgba(0, 0, 1)), custom));
    auto gif = tempDir_.path() / "moving.gif";
    // Two frames of different colour, 0.1 s each, so the file holds a real animation.
    auto moving = graphics::Image::animated(
        {graphics::Image::filled(20, 20, Color::rgba(1, 0, 0)), graphics::Image::filled(20, 20, Color::rgba(0, 1, 0))},
        {0.1, 0.1});
    ASSERT_TRUE(graphics::ImageCodec::writeGIF(*moving, gif));
    auto empty = tempDir_.path() / "empty.png";
    { std::ofstream(empty, std::ios::binary); }
    useMenu(*collage, "Sticker");
    // Calls the picker's callback directly. The empty file sits between the two good ones, so
    // skipping it must not stop the one after it; the result is the custom sticker at index 0 and
    // the animated one at 1.
    layers.stickerViewControllerDidFinishPickingStickersWithArray(
        {stickerItem(custom, false), stickerItem(empty, false), stickerItem(gif, true)});
    pass(0.5);
    ASSERT_EQ(stickers(layers).size(), 2u) << "the empty picture is skipped";
    EXPECT_TRUE(stickers(layers)[1]->stickerImage()->isAnimated()) << "a clip is in the collage: GIFs move";

    auto label = addText(*collage, "Hi", {100, 120});
    ASSERT_TRUE(label);
    label->setTextAlignment(2);
    label->setTextLineSpacing(7);
    label->setTextOutlineWidth(2.5);
    // Read after the styling, so it holds the box the text ended up with and can be compared
    // exactly later.
    auto frame = label->frame();
    collage->hideAllOption();

    collage->backClick();
    pass(1);
    // Going back doesn't leave at once but offers to save, and the draft is written when this
    // button is tapped.
    auto button = driver_->findByTitle("Save Project");
    ASSERT_TRUE(button);
    driver_->tap(button);
    pass(1);
    // With the source files gone, a draft that had stored their paths could not bring the stickers
    // back.
    fs::remove(custom);
    fs::remove(gif);  // the draft keeps its own copies

    auto drafts = DraftArchive::loadDrafts();
    // Exactly one draft must exist, since `front()` is taken to be the one just saved.
    ASSERT_TRUE(drafts && drafts->size() == 1);
    const auto& record = *drafts->front()->draftCollage;
    // Texts and stickers are stored in two separate lists, and the empty file left no third
    // sticker record.
    EXPECT_EQ(record.arrayText.size(), 1u);
    EXPECT_EQ(record.arraySticker.size(), 2u);

    auto reopened = openDraft(drafts->front());
    ASSERT_TRUE(reopened && reopened->isLoaded());
    auto& back = *reopened->canvasLayers;
    ASSERT_EQ(back.arrayStickers.size(), 3u);
    // The reopened screen has its own layer objects, so the comparison goes by content and not by
    // pointer.
    auto again = texts(back);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(back.arrayStickers.back(), again[0]) << "stickers below texts";
    EXPECT_EQ(again[0]->text(), "Hi");
    EXPECT_EQ(again[0]->TextAlignment(), 2);
    EXPECT_DOUBLE_EQ(again[0]->TextLineSpacing(), 7);
    EXPECT_DOUBLE_EQ(again[0]->TextOutlineWidth(), 2.5);
    EXPECT_EQ(again[0]->frame(), frame);
    auto restored = stickers(back);
    ASSERT_EQ(restored.size(), 2u);
    EXPECT_EQ(restored[0]->stickerImage()->pixelWidth(), 40);
    // The animation has to survive the copy into the draft, not just the first frame.
    EXPECT_TRUE(restored[1]->stickerImage()->isAnimated());
    // Counts the stickers that could not be restored; zero here shows that both copies were found.
    EXPECT_EQ(back.stickersLeftOut(), 0u);
    expectLayersAboveCells(*reopened);
}

// A collage with a clip becomes a movie, which keeps animated stickers
// moving; an all-photo collage becomes one picture.
TEST_F(VideoCollageTextTest, ThePickerOffersAnimatedStickersOnlyWithAClip) {
    struct Case {
        bool withClip;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.withClip ? "with a clip" : "photos only");
        // The second pick alone decides the outcome: a clip makes the collage a movie, a photo
        // keeps it a picture.
        auto second = c.withClip ? addMovie("s.mov", 64, 48, 6) : addPhoto("s.jpg", 60, 80);
        auto collage = open({addPhoto(c.withClip ? "p1.jpg" : "p2.jpg", 80, 60), second}, kTextCells);
        ASSERT_TRUE(collage && collage->isLoaded());
        useMenu(*collage, "Sticker");
        // The picker may be presented by the collage or by the navigation controller around it, so
        // both are tried.
        auto shown = collage->presentedViewController() ? collage->presentedViewController()
                                                        : nav_->presentedViewController();
        auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(shown);
        ASSERT_TRUE(navigation);
        auto picker = std::dynamic_pointer_cast<NewStickerViewController>(navigation->topViewController());
        ASSERT_TRUE(picker);
        // The flag must be set on the picker before the user chooses, as it settles whether
        // animated stickers are on offer.
        EXPECT_EQ(picker->isGifSupported, c.withClip);
        // The picker goes before the collage beneath it is popped, which leaves a plain root for
        // the next round.
        navigation->dismiss(false);
        pass(0.5);
        nav_->popToRootViewController(false);
        pass(0.5);
    }
}

// Trim and Change both touch a cell that already has a text above it. A cell added back at the end
// of the subviews would cover the text, which is what the order check would catch.
TEST_F(VideoCollageTextTest, ChangeAndTrimKeepTheLayersAboveTheCells) {
    auto collage = open({addPhoto("a.jpg", 80, 60), addMovie("c.mov", 64, 48, 30)}, kTextCells);
    ASSERT_TRUE(collage && collage->isLoaded());
    auto label = addText(*collage, "Hi", {80, 80});
    ASSERT_TRUE(label);
    collage->hideAllOption();
    // A copy of the list of shared pointers, so the later comparisons ask for the same layer
    // objects in the same order and not just equal ones.
    auto before = collage->canvasLayers->arrayStickers;

    // Trim the clip, then change the photo for a clip file.
    auto clip = collage->arrayVideoURLs[1];
    // Sets the range by hand and then calls the completion handler, as if the trim screen had
    // returned. The clip has 30 frames, about 1 s, so 0.2 to 0.6 s lies inside it.
    clip->videoStartTime = media::Time::makeWithSeconds(0.2, 600);
    clip->videoEndTime = media::Time::makeWithSeconds(0.6, 600);
    collage->trimCompletedForCollageobject(clip);
    pass(1);
    EXPECT_EQ(collage->canvasLayers->arrayStickers, before);
    EXPECT_EQ(label->superview(), collage->viewMain.get());
    expectLayersAboveCells(*collage);

    // The picked media goes to the selected cell, so the cell must be tapped before the picker's
    // callback is called.
    driver_->tap(collage->viewMain->viewWithTag(1000));
    pass(0.5);
    // Holding the old object lets the wait below see the swap. It also keeps that object alive, so
    // the new one can't turn up at the same address and look unchanged.
    auto photo = collage->arrayVideoURLs[0];
    collage->imageSelectionDidFinishWithImage(PickedMedia(addMovie("d.mov", 64, 48, 15)->filePath));
    // The new clip is loaded in the background, so the entry is replaced some time after the
    // callback returns.
    ASSERT_TRUE(waitUntil([&] { return collage->arrayVideoURLs[0] != photo; }));
    pass(1);
    EXPECT_EQ(collage->canvasLayers->arrayStickers, before);
    EXPECT_EQ(label->superview(), collage->viewMain.get());
    expectLayersAboveCells(*collage);
}

// A white text with a dark outline over a white photo: the outline's dark
// pixels show in the text's box of the movie and of the picture.
TEST_F(VideoCollageTextTest, TheSavedMovieAndPictureShowTheText) {
    foundation::UserDefaults::standard().setInteger("ImageQuality", 1);
    struct Case {
        bool withClip;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.withClip ? "movie" : "picture");
        auto white = addPhoto(c.withClip ? "w1.jpg" : "w2.jpg", 80, 80, Color::whiteColor());
        auto other = c.withClip ? addMovie("m.mov", 64, 48, 15) : addPhoto("w3.jpg", 80, 80, Color::whiteColor());
        auto collage = open({white, other}, kTextCells);
        ASSERT_TRUE(collage && collage->isLoaded());
        auto cell = collage->viewMain->viewWithTag(1000)->frame();
        // The text goes in the middle of the white photo cell, away from the second cell, whose
        // clip could have dark pixels of its own.
        auto label = addText(*collage, "Hi", {cell.midX(), cell.midY()});
        ASSERT_TRUE(label);
        label->setTextColor(Color::whiteColor());
        label->setTextOutlineColor(Color::black());
        label->setTextOutlineWidth(5);
        auto box = label->frame();
        // The box must lie wholly inside the photo cell, or dark pixels from beyond the cell could
        // be taken for the outline. The far corner is moved in by 1 so that it isn't tested right
        // on the edge.
        ASSERT_TRUE(cell.contains({box.minX(), box.minY()}) && cell.contains({box.maxX() - 1, box.maxY() - 1}));
        collage->saveClick();
        auto share = std::dynamic_pointer_cast<ShareViewController>(nav_->topViewController());
        ASSERT_TRUE(share);
        // For a collage of photos this is already the finished picture. With a clip it is replaced
        // below by a frame of the exported movie.
        graphics::ImagePtr picture = share->videoThumbImage;
        if (c.withClip) {
            // The export runs on after the share screen appears, so it is waited for, with a
            // generous limit of 120.
            ASSERT_TRUE(waitUntil([&] { return !share->isExporting(); }, 120));
            ASSERT_TRUE(share->finalVideoURL);
            // The clip has 15 frames, about 0.5 s, so 0.2 s is well inside the movie.
            picture = sharetest::uprightFrame(*share->finalVideoURL, 0.2);
        }
        ASSERT_TRUE(picture);
        auto canvas = collage->viewMain->bounds().size;
        // Turns canvas points into picture pixels. If the canvas were 320 wide and the picture
        // 1280, `k` would be 4 and a box edge at 100 would be read at 400. One factor serves both
        // axes because the output has the canvas's proportions.
        double k = picture->pixelWidth() / canvas.width;
        int dark = 0;
        for (int y = int(box.minY() * k); y < int(box.maxY() * k); ++y)
            for (int x = int(box.minX() * k); x < int(box.maxX() * k); ++x) {
                auto color = picture->colorAt(x, y);
                // The channels run from 0 to 1, so white adds up to 3 and black to 0. A limit of
                // 0.6 accepts outline pixels lightened by smoothing or compression but not the
                // white around them.
                dark += color.r + color.g + color.b < 0.6 ? 1 : 0;
            }
        EXPECT_GT(dark, 0) << "the outline in the text's box";
        // Away from the text the photo cell is white.
        auto clear = picture->colorAt(int((cell.minX() + 4) * k), int((cell.maxY() - 4) * k));
        // The sample lies 4 points in from the cell's lower left corner. A sum above 2.4 means an
        // average above 0.8, so this guards against a picture that is dark all over and would pass
        // the outline check by accident.
        EXPECT_GT(clear.r + clear.g + clear.b, 2.4);
        nav_->popToRootViewController(false);
        pass(0.5);
    }
}

}  // namespace
}  // namespace velta::videocollagetest
