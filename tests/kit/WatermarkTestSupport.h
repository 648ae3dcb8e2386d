#pragma once
// What the watermark tests of every screen share: a finger on a row of the
// picker's strip, the name alert a screen presented, and the ink a
// watermark picture is painted in.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include "kit/FilterCollectionViewCell.h"
#include "kit/WatermarkPicker.h"
#include "kit/WatermarkPictures.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/ViewController.h"

namespace velta::watermarktest {

// Scrolls row `row` into the middle of the strip and taps it.
inline void tapRow(ui::TestDriver& driver, ui::CollectionView& strip, size_t row) {
    strip.scrollToItem({0, int(row)}, ui::ScrollPositionCenteredHorizontally, false);
    driver.settle();
    auto cell = strip.cellForItem({0, int(row)});
    ASSERT_TRUE(cell) << "row " << row;
    driver.tap(cell);
    driver.advance(0.5);
}

// Holds row `row` (a custom row) until the long press fires.
inline void longPressRow(ui::TestDriver& driver, ui::CollectionView& strip, size_t row) {
    strip.scrollToItem({0, int(row)}, ui::ScrollPositionCenteredHorizontally, false);
    driver.settle();
    auto cell = strip.cellForItem({0, int(row)});
    ASSERT_TRUE(cell) << "row " << row;
    driver.longPress(driver.centerOf(cell), 0.5);
    driver.advance(1);
}

// The alert `screen` presented (over its navigation stack).
inline std::shared_ptr<ui::AlertController> alertShown(ui::ViewController& screen, ui::NavigationController& nav) {
    auto shown = screen.presentedViewController() ? screen.presentedViewController() : nav.presentedViewController();
    return std::dynamic_pointer_cast<ui::AlertController>(shown);
}

// The mean colour of a picture's opaque pixels (clear when it has none).
inline graphics::Color inkOf(const graphics::ImagePtr& picture) {
    double r = 0, g = 0, b = 0, n = 0;
    for (int y = 0; picture && y < picture->pixelHeight(); ++y)
        for (int x = 0; x < picture->pixelWidth(); ++x) {
            auto c = picture->colorAt(x, y);
            if (c.a < 0.9) continue;
            r += c.r, g += c.g, b += c.b, ++n;
        }
    return n > 0 ? graphics::Color::rgba(r / n, g / n, b / n) : graphics::Color::clear();
}

inline bool isWhiteInk(const graphics::ImagePtr& picture) { return inkOf(picture).r > 0.9 && inkOf(picture).a > 0; }
inline bool isBlackInk(const graphics::ImagePtr& picture) {
    auto ink = inkOf(picture);
    return ink.a > 0 && ink.r < 0.1 && ink.g < 0.1 && ink.b < 0.1;
}

// Both pictures hold the same pixels (alpha too).
inline bool samePixels(const graphics::ImagePtr& a, const graphics::ImagePtr& b) {
    if (!a || !b || a->pixelWidth() != b->pixelWidth() || a->pixelHeight() != b->pixelHeight()) return false;
    for (int y = 0; y < a->pixelHeight(); ++y)
        for (int x = 0; x < a->pixelWidth(); ++x)
            if (a->row(y)[x] != b->row(y)[x]) return false;
    return true;
}

// A point (in points) of `picture` around which every pixel within
// `radius` points is opaque; none when it has no such part.
inline std::optional<foundation::Point> deepInkPoint(const graphics::Image& picture, double radius) {
    int r = int(std::ceil(radius * picture.scale()));
    for (int y = r; y + r < picture.pixelHeight(); ++y)
        for (int x = r; x + r < picture.pixelWidth(); ++x) {
            bool solid = true;
            for (int dy = -r; solid && dy <= r; ++dy)
                for (int dx = -r; solid && dx <= r; ++dx) solid = picture.colorAt(x + dx, y + dy).a > 0.95;
            if (solid) return foundation::Point{(x + 0.5) / picture.scale(), (y + 0.5) / picture.scale()};
        }
    return std::nullopt;
}

// The custom rows on a fresh installation, on any screen with the picker
// (`shown` answers the watermark the screen shows): row 2 asks for the name
// and keeps the screen's watermark meanwhile; Done stores the name and its
// three pictures, the screen shows the name over the album name in the
// ink, and every custom cell previews the name. A long press on row 3
// opens the alert with the name, whose Done is disabled while the field is
// empty; its Done shows row 3's picture without choosing the row.
template <class Screen>
void checkCustomRows(ui::TestDriver& driver, Screen& screen, ui::NavigationController& nav,
                     const std::function<graphics::ImagePtr()>& shown) {
    auto& defaults = foundation::UserDefaults::standard();
    ASSERT_FALSE(defaults.hasObjectForKey(WatermarkPictures::kTextKey)) << "a fresh installation";
    auto& strip = *screen.collectionVwWatermark;
    auto before = shown();
    tapRow(driver, strip, 2);
    auto alert = alertShown(screen, nav);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertTitle(), "Custom Watermark");
    EXPECT_EQ(alert->message(), "Enter your name for custom watermark.");
    ASSERT_EQ(alert->actions().size(), 2u);
    EXPECT_EQ(alert->actions()[0]->title(), "Cancel");
    auto done = alert->actions()[1];
    EXPECT_EQ(done->title(), "Done");
    EXPECT_FALSE(done->isEnabled());
    ASSERT_EQ(alert->textFields().size(), 1u);
    auto field = alert->textFields()[0];
    EXPECT_EQ(field->placeholder(), "Enter text for watermark");
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(shown(), before) << "the screen keeps its watermark until Done";
    EXPECT_EQ(screen.selectedIndexWatermark, 2u) << "the new row is marked";

    field->becomeFirstResponder();
    driver.typeText("Ann");
    EXPECT_TRUE(done->isEnabled());
    driver.tap(alert->buttonFor(*done));
    driver.advance(1);
    EXPECT_FALSE(alertShown(screen, nav));
    EXPECT_EQ(defaults.stringForKey(WatermarkPictures::kTextKey), "Ann");
    for (size_t row = 1; row <= 3; ++row) {
        auto stored = WatermarkPictures::storedCustomWatermark(row);
        EXPECT_TRUE(samePixels(stored, WatermarkPicker::generateWatermarkFromText(WatermarkPictures::customText(row, "Ann"))))
            << WatermarkPictures::customKey(row);
    }
    EXPECT_TRUE(samePixels(shown(), WatermarkPicker::imageWithTint(screen.waterMarkColor,
                                                                   WatermarkPictures::storedCustomWatermark(2))))
        << "the name over the album name, in the ink";
    for (size_t row = 1; row <= 3; ++row) {
        auto cell = std::dynamic_pointer_cast<FilterCollectionViewCell>(strip.cellForItem({0, int(row)}));
        ASSERT_TRUE(cell) << row;
        EXPECT_TRUE(samePixels(cell->imageVw->image(), WatermarkPictures::storedCustomWatermark(row)))
            << "row " << row << " previews the name";
    }

    longPressRow(driver, strip, 3);
    alert = alertShown(screen, nav);
    ASSERT_TRUE(alert);
    field = alert->textFields()[0];
    done = alert->actions()[1];
    EXPECT_EQ(field->text(), "Ann");
    EXPECT_TRUE(done->isEnabled());
    field->becomeFirstResponder();
    driver.typeText("\b\b\b");
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(done->isEnabled()) << "no empty name";
    driver.typeText("Bo");
    EXPECT_TRUE(done->isEnabled());
    driver.tap(alert->buttonFor(*done));
    driver.advance(1);
    EXPECT_EQ(defaults.stringForKey(WatermarkPictures::kTextKey), "Bo");
    EXPECT_TRUE(samePixels(shown(), WatermarkPicker::imageWithTint(screen.waterMarkColor,
                                                                   WatermarkPictures::storedCustomWatermark(3))));
    EXPECT_EQ(screen.selectedIndexWatermark, 2u) << "a long press chooses no row";
}

}  // namespace velta::watermarktest
