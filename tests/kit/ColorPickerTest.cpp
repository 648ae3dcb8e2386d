// The colour sheet driven as a finger would: its geometry, the wheel and
// hexadecimal entry, select, recent colours (checked in the defaults file
// with libplist), dragging, closing, the purpose tag handed back, unreadable
// stored colours kept aside, and showing over a screen the home screen
// already presents.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/ColorPickerViewCointainerController.h"
#include "kit/ColorPickerViewController.h"
#include "kit/PickedColors.h"
#include "platform/foundation/KeyedArchiver.h"
#include "tests/kit/DefaultsFileReader.h"
#include "tests/kit/KitScreenTest.h"

namespace velta {
namespace {

using kittest::Rgba;

// Notes what the sheet hands over at the moment of the callback. The tests look at it only after
// advancing the clock, when the sheet has usually closed, so whatever depends on the sheet being
// up has to be captured here.
class RecordingDelegate : public ColorPickerDelegate {
public:
    struct Delivery {
        graphics::Color color;
        uint64_t usedFor;
        // Sampled inside the callback, because afterwards it could not be told whether the colour
        // came before or after the dismissal.
        bool sheetStillUp;
    };
    void colorPicked(const graphics::Color& color, ColorPickerViewController& sheet) override {
        got.push_back({color, sheet.usedFor, sheet.presentingViewController() != nullptr});
    }
    std::vector<Delivery> got;
};

// Gives the colour the same array type the defaults file reader returns, so that whole colours can
// be compared with == and printed by gtest.
Rgba rgba(const graphics::Color& c) { return {c.r, c.g, c.b, c.a}; }

// Compares channel by channel with a tiny tolerance, for colours that went through arithmetic such
// as 128 / 255.0.
void expectColor(const graphics::Color& actual, Rgba expected) {
    EXPECT_NEAR(actual.r, expected[0], 1e-9);
    EXPECT_NEAR(actual.g, expected[1], 1e-9);
    EXPECT_NEAR(actual.b, expected[2], 1e-9);
    EXPECT_NEAR(actual.a, expected[3], 1e-9);
}

class ColorPickerTest : public kittest::KitScreenTest {
protected:
    // Shows the sheet and lets one second pass, so callers find it at rest. The result may be
    // null, so each caller asserts it before use. A test that needs the position before the rise
    // must call showColorPicker itself.
    std::shared_ptr<ColorPickerViewController> open(uint64_t usedFor = 0) {
        auto sheet = ColorPickerViewController::showColorPicker(delegate_, usedFor);
        driver_->advance(1);
        return sheet;
    }
    // The cast gives null when the top screen is not a colour sheet, which is how the tests
    // recognise that it has closed.
    std::shared_ptr<ColorPickerViewController> onScreen() const {
        return std::dynamic_pointer_cast<ColorPickerViewController>(driver_->topViewController());
    }
    // Types into the hexadecimal field one key at a time.
    void typeHex(ColorPickerViewCointainerController& picker, const std::string& keys) {
        // The tap gives the field the focus. Calling this twice on one sheet continues the entry:
        // the text typed earlier stays.
        driver_->tap(picker.tfHex);
        for (char key : keys) driver_->typeText(std::string(1, key));
    }
    // Opens the sheet, types the colour and selects it.
    void pick(const std::string& hex) {
        // Starts from a fresh sheet each time, so consecutive calls build up the recent list in
        // call order. The sheet must be gone at the end, or the next call would open over it.
        auto sheet = open();
        ASSERT_TRUE(sheet);
        typeHex(*sheet->container, hex);
        driver_->tap(sheet->container->btnSelect);
        driver_->advance(1);
        ASSERT_EQ(onScreen(), nullptr) << "the sheet stayed after select";
    }
    std::filesystem::path defaultsFile() const { return foundation::UserDefaults::standard().file(); }

    std::shared_ptr<RecordingDelegate> delegate_ = std::make_shared<RecordingDelegate>();
};

TEST_F(ColorPickerTest, RisesToRestOnAFirstOpeningWithWhiteAndAnEmptyRecentRow) {
    auto sheet = ColorPickerViewController::showColorPicker(delegate_);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->storyboardName(), "Comman");
    EXPECT_EQ(sheet->usedFor, 0u);
    double height = driver_->window()->bounds().height();
    // The panel's top comes to rest 30 points below the top safe area, and its bottom edge meets
    // the bottom of the window.
    double rest = foundation::Device::current().safeAreaInsets.top + 30;
    // Before it rises the panel sits just below the screen.
    EXPECT_DOUBLE_EQ(sheet->conViewBgTop->constant(), height);
    driver_->advance(1);
    auto panel = sheet->viewBg->convertRectTo(sheet->viewBg->bounds(), nullptr);
    EXPECT_NEAR(panel.minY(), rest, 0.01);
    EXPECT_NEAR(panel.maxY(), height, 0.01);
    ASSERT_TRUE(sheet->view()->presentationBackgroundColor());
    EXPECT_NEAR(sheet->view()->presentationBackgroundColor()->a, 0.8, 0.01);

    auto& picker = *sheet->container;
    expectColor(picker.coloSelected, {1, 1, 1, 1});
    expectColor(picker.colorPicker->color(), {1, 1, 1, 1});
    // The expected height comes from the controller's own function applied to the measured panel,
    // so this checks that the layout uses that function, not what the function returns.
    EXPECT_NEAR(picker.colorPicker->frame().height(), ColorPickerViewCointainerController::wheelHeightFor(panel.height()), 0.01);
    // An unused slot keeps a background colour, but a fully transparent one, and must not take
    // touches, since there is no colour to deliver.
    for (const auto& b : picker.recentButtons()) {
        ASSERT_TRUE(b->backgroundColor());
        EXPECT_EQ(b->backgroundColor()->a, 0);
        EXPECT_FALSE(b->isUserInteractionEnabled());
    }
}

TEST_F(ColorPickerTest, TypedHexAppliesAtTheSixthDigitOrOnReturnAndSelectDeliversIt) {
    struct Case {
        const char* keys;
        Rgba before;  // after all keys but the last
        Rgba after;
    };
    // A leading # is not counted as a digit: after "#00FF0" only five digits are in and the colour
    // is still white. Return applies a shorter entry as a number filled with zeros on the left:
    // ABC is read as 000ABC, so green is 0x0A = 10 and blue is 0xBC = 188, and 12 gives blue 0x12
    // = 18.
    const Case cases[] = {
        {"#00FF00", {1, 1, 1, 1}, {0, 1, 0, 1}},
        {"#ff8000", {1, 1, 1, 1}, {1, 128 / 255.0, 0, 1}},
        {"ABC\n", {1, 1, 1, 1}, {0, 10 / 255.0, 188 / 255.0, 1}},
        {"12\n", {1, 1, 1, 1}, {0, 0, 18 / 255.0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        // The delegate is shared by all the cases, so its list is emptied to let the count of one
        // below hold for each.
        delegate_->got.clear();
        // Without a remembered colour the sheet opens on white, which the "before" column relies
        // on. The recent list is left alone on purpose: it grows by one per case and is counted
        // after the loop.
        foundation::UserDefaults::standard().removeObjectForKey(PickedColors::kColorPicked);
        auto sheet = open(1);
        ASSERT_TRUE(sheet);
        auto& picker = *sheet->container;
        std::string keys = c.keys;
        // All keys but the last go in first, so that the check between the two calls shows the
        // colour changes on the last key and not earlier.
        typeHex(picker, keys.substr(0, keys.size() - 1));
        expectColor(picker.coloSelected, c.before);
        typeHex(picker, keys.substr(keys.size() - 1));
        expectColor(picker.coloSelected, c.after);
        driver_->tap(picker.btnSelect);
        driver_->tap(picker.btnSelect);  // a second tap while it closes takes nothing
        driver_->advance(1);
        ASSERT_EQ(delegate_->got.size(), 1u);
        expectColor(delegate_->got[0].color, c.after);
        EXPECT_EQ(delegate_->got[0].usedFor, 1u);
        EXPECT_TRUE(delegate_->got[0].sheetStillUp) << "the colour came after the sheet closed";
        EXPECT_EQ(onScreen(), nullptr);
        auto stored = kittest::colorsInDefaultsFile(defaultsFile(), PickedColors::kColorPicked);
        ASSERT_TRUE(stored);
        ASSERT_EQ(stored->size(), 1u);
        // An exact comparison: a channel such as 128 / 255.0 has to come back from the file as the
        // very same double.
        EXPECT_EQ((*stored)[0], c.after);
    }
    EXPECT_EQ(PickedColors::recentColors().size(), std::size(cases));
}

TEST_F(ColorPickerTest, SixPicksLeaveTheFiveNewestInTheDefaultsFileOldestFirst) {
    // The sixth pick pushes out the first, FF0000. Green is picked twice and appears twice in the
    // expected list, so a repeated colour is neither merged nor moved.
    for (const char* hex : {"FF0000", "00FF00", "0000FF", "00FF00", "FFFF00", "000000"}) pick(hex);
    auto stored = kittest::colorsInDefaultsFile(defaultsFile(), PickedColors::kRecentPickedColor);
    ASSERT_TRUE(stored) << "no readable RecentPickedColor in " << defaultsFile();
    const std::vector<Rgba> expected = {{0, 1, 0, 1}, {0, 0, 1, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}, {0, 0, 0, 1}};
    EXPECT_EQ(*stored, expected);

    // The row shows them, oldest first, and takes touches.
    auto sheet = open();
    ASSERT_TRUE(sheet);
    auto buttons = sheet->container->recentButtons();
    // The buttons index into the five expected colours, so slot i must hold the i-th oldest
    // colour.
    for (size_t i = 0; i < buttons.size(); ++i) {
        ASSERT_TRUE(buttons[i]->backgroundColor());
        EXPECT_EQ(rgba(*buttons[i]->backgroundColor()), expected[i]);
        EXPECT_TRUE(buttons[i]->isUserInteractionEnabled());
    }
    expectColor(sheet->container->coloSelected, {0, 0, 0, 1});  // the last one delivered
}

TEST_F(ColorPickerTest, ARecentColourIsDeliveredAndRememberedButLeavesTheRowAsItWas) {
    pick("FF0000");
    pick("0000FF");
    // Drops the two deliveries made by pick, leaving only the one from the recent button.
    delegate_->got.clear();
    auto sheet = open();
    ASSERT_TRUE(sheet);
    auto buttons = sheet->container->recentButtons();
    // Two colours fill slots 0 and 1, so slot 2 is the first empty one.
    EXPECT_FALSE(buttons[2]->isUserInteractionEnabled());
    // Slot 0 holds the older colour, red. One tap delivers it and closes the sheet, with no need
    // for the select button.
    driver_->tap(buttons[0]);
    driver_->advance(1);
    ASSERT_EQ(delegate_->got.size(), 1u);
    expectColor(delegate_->got[0].color, {1, 0, 0, 1});
    EXPECT_EQ(onScreen(), nullptr);
    ASSERT_TRUE(PickedColors::colorPicked());
    // Blue was remembered after the second pick, so red here proves that the tap on a recent
    // colour was stored.
    expectColor(*PickedColors::colorPicked(), {1, 0, 0, 1});
    auto recent = PickedColors::recentColors();
    // Adding the tapped colour again would have made three entries.
    ASSERT_EQ(recent.size(), 2u);
    expectColor(recent[0], {1, 0, 0, 1});
    expectColor(recent[1], {0, 0, 1, 1});
}

TEST_F(ColorPickerTest, ClosingWithoutAChoiceDeliversAndStoresNothing) {
    const std::pair<const char*, std::function<void(ColorPickerViewController&)>> ways[] = {
        {"Close", [this](ColorPickerViewController& s) { driver_->tap(s.container->btnClose); }},
        {"tap on the darkened screen", [this](ColorPickerViewController&) { driver_->tap(foundation::Point{195, 20}); }},
        {"pulled down past half", [this](ColorPickerViewController& s) {
             // Grabs the panel 20 points below its top edge and pulls it 400 points down.
             double top = s.conViewBgTop->constant();
             driver_->drag({100, top + 20}, {100, top + 420});
         }},
    };
    for (const auto& [name, close] : ways) {
        SCOPED_TRACE(name);
        auto sheet = open();
        ASSERT_TRUE(sheet);
        // Six digits make the colour take effect in the picker, so each way of closing has a real
        // choice to discard.
        typeHex(*sheet->container, "123456");
        close(*sheet);
        driver_->advance(1);
        EXPECT_EQ(onScreen(), nullptr);
    }
    EXPECT_TRUE(delegate_->got.empty());
    EXPECT_FALSE(foundation::UserDefaults::standard().hasObjectForKey(PickedColors::kColorPicked));
    EXPECT_FALSE(foundation::UserDefaults::standard().hasObjectForKey(PickedColors::kRecentPickedColor));
}

TEST_F(ColorPickerTest, DraggingMovesThePanelButNeverAboveRestAndAShortPullReturnsIt) {
    auto sheet = open();
    ASSERT_TRUE(sheet);
    double rest = ColorPickerViewController::restingTop();
    // Pulled up: it stays at rest.
    auto up = driver_->touchDown({100, rest + 20});
    // The finger goes 80 points above where it landed in two moves, and the panel's top must not
    // follow it past rest.
    driver_->touchMove(up, {100, rest - 30});
    driver_->touchMove(up, {100, rest - 60});
    EXPECT_DOUBLE_EQ(sheet->conViewBgTop->constant(), rest);
    driver_->touchUp(up);
    // Lets any return movement end before the next drag starts from the resting position.
    driver_->advance(0.5);
    // Pulled down a little: it follows, the darkening lightens, and on
    // release it returns.
    auto down = driver_->touchDown({100, rest + 20});
    driver_->touchMove(down, {100, rest + 60});
    driver_->touchMove(down, {100, rest + 220});
    // The travel counts from where the finger landed: from rest + 20 to rest + 220 is 200 points,
    // including the part covered by the first move.
    EXPECT_NEAR(sheet->conViewBgTop->constant(), rest + 200, 1);
    ASSERT_TRUE(sheet->view()->backgroundColor());
    // 0.8 is the darkening at rest, so any smaller alpha means that it fades as the panel goes
    // down.
    EXPECT_LT(sheet->view()->backgroundColor()->a, 0.8);
    driver_->touchUp(down);
    driver_->advance(0.5);
    EXPECT_DOUBLE_EQ(sheet->conViewBgTop->constant(), rest);
    EXPECT_EQ(onScreen(), sheet);
    // A drag on the wheel picks a colour and never moves the panel.
    auto wheel = driver_->centerOf(sheet->container->colorPicker);
    // The 120 points of downward travel would shift the panel if the drag were taken for a pull.
    driver_->drag(wheel, {wheel.x + 60, wheel.y + 120});
    EXPECT_DOUBLE_EQ(sheet->conViewBgTop->constant(), rest);
    EXPECT_NE(rgba(sheet->container->coloSelected), (Rgba{1, 1, 1, 1}));
    // The hexadecimal field has to follow the wheel as well.
    EXPECT_EQ(sheet->container->tfHex->text(), ColorPickerViewCointainerController::hexStringForColor(sheet->container->coloSelected));
}

TEST_F(ColorPickerTest, UnreadableStoredColoursAreKeptAsideBeforeTheNextWrite) {
    auto& defaults = foundation::UserDefaults::standard();
    const foundation::PropertyList::Bytes garbage = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'a', 'r', 'c', 'h', 'i', 'v', 'e'};
    const foundation::PropertyList::Bytes older = {'o', 'l', 'd', 'e', 'r'};
    defaults.setData(PickedColors::kRecentPickedColor, garbage);
    // Occupies the first name used for keeping data aside, so the recent colours have to move on
    // to ".unreadable-2".
    defaults.setData(std::string(PickedColors::kRecentPickedColor) + ".unreadable", older);
    defaults.setData(PickedColors::kColorPicked, garbage);
    defaults.synchronize();

    auto sheet = open();
    ASSERT_TRUE(sheet);
    // Data that cannot be read counts as nothing stored: white is selected and the row is empty.
    expectColor(sheet->container->coloSelected, {1, 1, 1, 1});
    for (const auto& b : sheet->container->recentButtons()) EXPECT_FALSE(b->isUserInteractionEnabled());
    // Opening alone writes nothing.
    EXPECT_EQ(defaults.dataForKey(PickedColors::kRecentPickedColor), garbage);
    driver_->advance(0.1);
    sheet->dismissClicked();
    driver_->advance(1);

    // This selection writes both keys, and each unreadable value must be copied aside before it is
    // replaced.
    pick("00FF00");
    std::string recent = PickedColors::kRecentPickedColor, picked = PickedColors::kColorPicked;
    EXPECT_EQ(defaults.dataForKey(recent + ".unreadable"), older) << "an earlier kept copy was overwritten";
    EXPECT_EQ(defaults.dataForKey(recent + ".unreadable-2"), garbage);
    EXPECT_EQ(defaults.dataForKey(picked + ".unreadable"), garbage);
    auto stored = kittest::colorsInDefaultsFile(defaultsFile(), PickedColors::kRecentPickedColor);
    ASSERT_TRUE(stored);
    // The new list starts from nothing, with only the colour just picked.
    EXPECT_EQ(*stored, (std::vector<Rgba>{{0, 1, 0, 1}}));
}

TEST_F(ColorPickerTest, ShowsOverAScreenTheHomeScreenAlreadyPresents) {
    auto cover = coverWithScreen(*home_);
    auto sheet = open();
    ASSERT_TRUE(sheet);
    // The home screen is already presenting, so the sheet has to go on the screen at the top of
    // the chain.
    EXPECT_EQ(cover->presentedViewController(), sheet);
    typeHex(*sheet->container, "0000FF");
    driver_->tap(sheet->container->btnSelect);
    driver_->advance(1);
    ASSERT_EQ(delegate_->got.size(), 1u);
    expectColor(delegate_->got[0].color, {0, 0, 1, 1});
    // Closing the sheet takes away only the sheet; the screen beneath it stays presented.
    EXPECT_EQ(home_->presentedViewController(), cover);
}

}  // namespace
}  // namespace velta
