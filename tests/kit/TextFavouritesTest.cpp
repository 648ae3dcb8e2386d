/*
 * Exercises the stored list of favourite text styles: adding a label, loading the list, applying
 * an entry to a canvas and removing one by index. The tests share the standard user defaults with
 * the code under test, under the key "FavouriteText", and write raw values there to imitate
 * damaged data. Their expected counts hold only if that key starts out with no favourites. Labels
 * come from the canvas fixture, and results are checked both in the returned lists and by loading
 * again.
 */
#include "kit/TextFavourites.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/foundation/Device.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Toast.h"
#include "tests/kit/TextLayerTestSupport.h"

namespace {

using foundation::Rect;
using velta::FeaturedLabel;
using velta::TextFavourites;

class TextFavouritesTest : public kittest::CanvasTest {
protected:
    foundation::UserDefaults& defaults() { return foundation::UserDefaults::standard(); }

    // A right-aligned, feathered two-line text with every style field set.
    velta::FeaturedLabelPtr styled(const std::string& text) {
        // The styled values differ from one another where they can, so a field restored from the
        // wrong place shows up in the comparisons after applying.
        auto label = place(text, {195, 300});
        label->setFinalWidth(220);
        label->setFont(graphics::Font("CircularStd-Bold", 28));
        label->setTextColor(graphics::Color::rgba(0.9, 0.1, 0.2));
        label->setTextOpacity(0.8);
        label->setCharacterSpacing(1.5);
        label->setTextLineSpacing(6);
        label->setShadowColor(graphics::Color::rgba(0, 0, 1));
        label->setShadowOffset({2, 2});
        label->setFeatherEnable(true);
        label->setTextOutlineColor(graphics::Color::rgba(1, 1, 0));
        label->setTextOutlineWidth(3);
        label->setTextBackgroundColor(graphics::Color::rgba(0, 1, 0));
        label->setTextBackgroundOpacity(0.25);
        label->setTextAlignment(2);
        return label;
    }
};

TEST_F(TextFavouritesTest, FavouriteHandleKeepsTheStyleAndApplyingItMakesANewLayer) {
    // A failed ASSERT inside the lambda leaves only the lambda, so the test goes on and the later
    // checks on the list report it too.
    delegate->onFavourite = [](FeaturedLabel& l) { ASSERT_TRUE(TextFavourites::add(l)); };
    auto first = styled("Saved\nstyle");
    // The point lies 12.5 in from the left and bottom edges, in the label's own coordinates: a
    // label 100 high is tapped at (12.5, 87.5). inWindow converts it for the tap.
    ui->tap(inWindow(*first, {12.5, first->bounds().height() - 12.5}));
    EXPECT_TRUE(ui::Toast::isVisible());
    EXPECT_EQ(ui::Toast::text(), "Added to Favourite \u2764\uFE0F");
    EXPECT_FALSE(first->btnTopLeft()->isHidden());  // handles back after the thumbnail

    auto list = TextFavourites::load();
    ASSERT_EQ(list.size(), 1u);
    // Refers to a record reached through list, so it must not be used once list is assigned again
    // below.
    const auto& f = *list[0];
    EXPECT_EQ(f.text, "Saved\nstyle");
    ASSERT_TRUE(f.thumb);
    const double scale = foundation::Device::current().scale;
    // The thumbnail is measured in pixels, the label in points: a width of 150.4 at scale 3 gives
    // 451.2, rounded to 451.
    EXPECT_EQ(f.thumb->pixelWidth(), static_cast<int>(std::lround(first->bounds().width() * scale)));

    // The same text again goes first; the older one follows.
    auto second = place("Second", {195, 500});
    ASSERT_TRUE(TextFavourites::add(*second));
    list = TextFavourites::load();
    ASSERT_EQ(list.size(), 2u);
    // New entries go to the front, so the styled text moves to index 1, the one applied below.
    EXPECT_EQ(list[0]->text, "Second");
    EXPECT_EQ(list[1]->text, "Saved\nstyle");

    // Applied on another canvas.
    auto other = std::make_shared<ui::View>(Rect{0, 0, 300, 400});
    for (bool keepsWidth : {true, false}) {
        SCOPED_TRACE(keepsWidth);
        auto applied = TextFavourites::apply(*list[1], *other, delegate, nullptr, keepsWidth);
        EXPECT_EQ(applied->superview(), other.get());
        // The new layer is centred on its canvas: 300 by 400 gives (150, 200), wherever the
        // original stood.
        EXPECT_EQ(applied->center(), (foundation::Point{150, 200}));
        EXPECT_EQ(applied->text(), first->text());
        EXPECT_EQ(applied->TextFont(), first->TextFont());
        EXPECT_EQ(applied->TextAlignment(), 2);
        EXPECT_TRUE(applied->isFeatherEnable());
        EXPECT_EQ(applied->TextLineSpacing(), 6);
        EXPECT_NEAR(applied->TextOpacity(), 0.8, 1e-6);
        EXPECT_NEAR(applied->TextColor().r, 0.9, 1e-6);
        EXPECT_EQ(applied->TextShadowOffset(), first->TextShadowOffset());
        EXPECT_EQ(applied->TextOutlineWidth(), 3);
        EXPECT_EQ(applied->TextOutlineColor(), first->TextOutlineColor());
        EXPECT_EQ(applied->TextBackgroundOpacity(), 0.25);
        EXPECT_EQ(applied->TextBackgroundColor(), first->TextBackgroundColor());
        // Without keepsWidth the stored 220 is dropped and the final width is 0, so the size is
        // compared only in the other case.
        EXPECT_EQ(applied->finalWidth(), keepsWidth ? 220 : 0);
        EXPECT_FALSE(applied->isMeme());
        EXPECT_TRUE(applied->btnTopLeft()->isHidden());
        if (keepsWidth) {
            EXPECT_EQ(applied->bounds().size, first->bounds().size);  // the same look
        }
    }
}

TEST_F(TextFavouritesTest, UnreadableDataIsKeptAsideBeforeTheNextWrite) {
    const foundation::PropertyList::Bytes junk{'n', 'o', 't', ' ', 'a', 'n', ' ', 'a', 'r', 'c', 'h', 'i', 'v', 'e'};
    ASSERT_TRUE(defaults().setData("FavouriteText", junk));
    auto label = place("Fresh", {195, 300});
    auto list = TextFavourites::add(*label);
    ASSERT_TRUE(list);
    // The junk counts as no favourites, so the list holds just the new one.
    EXPECT_EQ(list->size(), 1u);
    EXPECT_EQ(defaults().dataForKey("FavouriteText.unreadable"), junk);
    EXPECT_EQ(TextFavourites::load().size(), 1u);

    // Another unreadable list later keeps the first one kept aside intact.
    ASSERT_TRUE(defaults().setString("FavouriteText", "also not an archive"));
    // Loading alone moves the bad value aside; nothing is added between storing it and the checks
    // below.
    EXPECT_TRUE(TextFavourites::load().empty());
    EXPECT_EQ(defaults().dataForKey("FavouriteText.unreadable"), junk);
    // The plain name is taken, so the next free one gets the suffix -2. The value is kept as the
    // string it was, not turned into data.
    EXPECT_EQ(defaults().stringForKey("FavouriteText.unreadable-2"), "also not an archive");

    // An archive of something else is not a list of styles either.
    std::string error;
    // The bytes are a valid archive, but its root is a string, so decoding succeeds and only the
    // check of the content can reject it.
    auto bytes = foundation::KeyedArchiver::archivedData(foundation::ArchiveValue(std::string("a string")), &error);
    ASSERT_TRUE(bytes) << error;
    const foundation::PropertyList::Bytes other(bytes->begin(), bytes->end());
    ASSERT_TRUE(defaults().setData("FavouriteText", other));
    ASSERT_TRUE(TextFavourites::add(*label));
    EXPECT_EQ(defaults().dataForKey("FavouriteText.unreadable-3"), other);
}

TEST_F(TextFavouritesTest, DeleteChecksTheIndexAgainstTheCurrentList) {
    auto label = place("One", {195, 300});
    ASSERT_TRUE(TextFavourites::add(*label));
    // The same label is reused with new text. The first favourite must still read "One" further
    // down, so an entry may not follow later changes to its label.
    label->setText("Two");
    ASSERT_TRUE(TextFavourites::add(*label));
    auto list = TextFavourites::load();
    ASSERT_EQ(list.size(), 2u);

    // With two entries the valid indexes are 0 and 1, so 2 is the first one past the end. A
    // refused index leaves both the caller's list and the stored one as they were.
    for (int64_t bad : {int64_t{2}, int64_t{-1}, int64_t{99}}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(TextFavourites::remove(list, bad));
        EXPECT_EQ(list.size(), 2u);
        EXPECT_EQ(TextFavourites::load().size(), 2u);
    }
    EXPECT_TRUE(TextFavourites::remove(list, 0));
    ASSERT_EQ(TextFavourites::load().size(), 1u);
    EXPECT_EQ(TextFavourites::load()[0]->text, "One");
    // The call above also shortened the caller's list, so index 0 now means "One", the last entry.
    EXPECT_TRUE(TextFavourites::remove(list, 0));
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(TextFavourites::load().empty());
    EXPECT_TRUE(defaults().hasStoredValueForKey("FavouriteText"));  // an empty list, stored
}

}  // namespace
