// The caption and hashtag groups of the share screen, its colour utilities
// and the picture handed to the editor.

#include "platform/graphics/ImageOps.h"
#include "platform/ui/TextView.h"
#include "share/ShareCaption.h"
#include "share/ShareColors.h"
#include "tests/share/ShareScreenTest.h"

namespace velta::sharetest {
namespace {

using foundation::PropertyList;

// Hashtag groups are kept in the user defaults as an array of dictionaries, and these tests store
// such arrays, then read them through ShareCaption or through the share screen's caption box. The
// screen tests store groups before pushing the screen, then tap, type and compare the visible text
// with captionText(). The colour and resize tests further down call static functions only and need
// no screen, so they do without the fixture.
class ShareCaptionTest : public ShareScreenTest {
protected:
    void storeGroups(PropertyList::Array groups) {
        foundation::UserDefaults::standard().setObject("HashTagArray", PropertyList(std::move(groups)));
    }
    static PropertyList group(const std::string& title, const std::string& tags) {
        return PropertyList(PropertyList::Dictionary{{"Title", title}, {"Tags", tags}});
    }
};

TEST_F(ShareCaptionTest, GroupsComeFromTheDefaultsLeavingOutBadEntries) {
    // Two of the four entries are bad: a string where a dictionary is due, and a dictionary
    // without "Tags". Each is skipped by itself, and the good ones keep their order.
    storeGroups({group("Travel", "#travel #trip"), PropertyList("not a group"),
                 PropertyList(PropertyList::Dictionary{{"Title", std::string("No tags")}}), group("Food", "#food")});
    EXPECT_EQ(ShareCaption::loadGroups(),
              (std::vector<HashTagGroup>{{"Travel", "#travel #trip"}, {"Food", "#food"}}));
    // A value that is not an array at all counts as no groups.
    foundation::UserDefaults::standard().setString("HashTagArray", "broken");
    EXPECT_TRUE(ShareCaption::loadGroups().empty());
}

TEST_F(ShareCaptionTest, TappingAGroupPutsItsTagsInTheCaption) {
    storeGroups({group("Travel", "#travel #trip"), group("Food", "#food")});
    auto screen = pushPicture();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->collectionHashTag->numberOfItems(0), 3) << "the add item and two groups";
    EXPECT_EQ(screen->txtCaption->text(), ShareViewController::kCaptionPlaceholder);

    driver_->tap(driver_->findByTitle("Travel"));
    EXPECT_EQ(screen->txtCaption->text(), "#travel #trip") << "the tags replace the placeholder";
    // Item 0 is the add item, so "Food" is item 2. It is scrolled to the centre first, so that the
    // tap can reach it even if the strip is too narrow for every group.
    screen->collectionHashTag->scrollToItem({0, 2}, ui::ScrollPositionCenteredHorizontally, false);
    driver_->settle();
    driver_->tap(driver_->findByTitle("Food"));
    // A second group is appended after a space, whereas the first one replaced the placeholder.
    EXPECT_EQ(screen->txtCaption->text(), "#travel #trip #food");
    EXPECT_EQ(screen->captionText(), "#travel #trip #food");
}

TEST_F(ShareCaptionTest, EditingEmptiesThePlaceholderAndRestoresIt) {
    auto screen = pushPicture();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->txtCaption->becomeFirstResponder());
    driver_->advance(0.5);
    EXPECT_EQ(screen->txtCaption->text(), "");
    EXPECT_EQ(screen->lblTitle->text(), "Caption");
    EXPECT_TRUE(screen->viewPreviewContainer->isHidden());

    // Home while typing only ends editing.
    screen->homeClicked();
    driver_->advance(0.5);
    EXPECT_EQ(nav_->topViewController(), screen);
    EXPECT_FALSE(screen->txtCaption->isFirstResponder());
    EXPECT_EQ(screen->txtCaption->text(), ShareViewController::kCaptionPlaceholder);
    EXPECT_EQ(screen->lblTitle->text(), "Share");
    EXPECT_FALSE(screen->viewPreviewContainer->isHidden());
    // The box shows the placeholder again, yet captionText() is empty: the prompt must not pass
    // for a caption the user wrote.
    EXPECT_EQ(screen->captionText(), "");

    // Typed text stays; the return key ends editing and is not inserted.
    ASSERT_TRUE(screen->txtCaption->becomeFirstResponder());
    driver_->typeText("hello");
    driver_->typeText("\n");
    driver_->advance(0.5);
    EXPECT_EQ(screen->txtCaption->text(), "hello");
    EXPECT_FALSE(screen->txtCaption->isFirstResponder());
}

TEST_F(ShareCaptionTest, CopyPutsTheCreditLineAloneOnThePasteboard) {
    auto screen = pushPicture();
    ASSERT_TRUE(screen);
    // A caption is set so that the next check can tell the two apart: only the credit line may
    // reach the pasteboard.
    screen->txtCaption->setText("my caption");
    driver_->tap(driver_->findByTitle("Copy"));
    EXPECT_EQ(sys::Pasteboard::general().string().value_or(""), ShareCaption::creditLine());
    EXPECT_EQ(ui::Toast::text(), "Text Copied to Clipboard! You can paste while sharing.");
    EXPECT_EQ(analyticsNames(), std::vector<std::string>{"Hashtag copied for Sharing"});
}

TEST(ShareColorsTest, HexStringsByLength) {
    using graphics::Color;
    // Three and four digit forms double each digit, so A becomes AA = 170 and 8 becomes 88 = 136.
    // With four or eight digits the alpha comes first: 80FF0000 is red at 128/255. A leading #
    // changes nothing.
    const std::pair<const char*, Color> cases[] = {
        {"F0A", Color::rgba(1, 0, 170 / 255.0, 1)},
        {"#F0A", Color::rgba(1, 0, 170 / 255.0, 1)},
        {"ff00aa", Color::rgba(1, 0, 170 / 255.0, 1)},
        {"80FF0000", Color::rgba(1, 0, 0, 128 / 255.0)},
        {"8F00", Color::rgba(1, 0, 0, 136 / 255.0)},
        {"#48c6ef", Color::rgba(0x48 / 255.0, 0xc6 / 255.0, 0xef / 255.0, 1)},
    };
    for (const auto& [text, expected] : cases) {
        auto color = ShareColors::colorWithHexString(text);
        EXPECT_NEAR(color.r, expected.r, 1e-9) << text;
        EXPECT_NEAR(color.g, expected.g, 1e-9) << text;
        EXPECT_NEAR(color.b, expected.b, 1e-9) << text;
        EXPECT_NEAR(color.a, expected.a, 1e-9) << text;
    }
}

TEST(ShareColorsTest, OtherLengthsRaiseInvalidColorValue) {
    // Covers lengths of five, seven and none, a # with nothing after it, and "GG0000", which has a
    // valid length but digits that are not hexadecimal.
    for (const char* text : {"12345", "", "#", "GG0000", "1234567"}) {
        try {
            ShareColors::colorWithHexString(text);
            // Reached only when no exception was thrown. ADD_FAILURE does not end the test, so the
            // remaining texts are still tried.
            ADD_FAILURE() << text << " was accepted";
        } catch (const InvalidColorValue& e) {
            EXPECT_STREQ(e.name(), "Invalid color value");
            EXPECT_EQ(std::string(e.what()), "Color value " + std::string(text) +
                                                 " is invalid.  It should be a hex value of the form #RBG, "
                                                 "#ARGB, #RRGGBB, or #AARRGGBB");
        }
    }
}

TEST(ShareColorsTest, GradientPairIsPickedModuloEleven) {
    auto first = ShareColors::gradientPair(0);
    // 11 modulo 11 is 0, so this must be the first pair again; index 10 is the last one before the
    // list wraps.
    auto again = ShareColors::gradientPair(11);
    EXPECT_EQ(first, again);
    EXPECT_EQ(first.first, ShareColors::colorWithHexString("ff9a9e"));
    EXPECT_EQ(ShareColors::gradientPair(10).second, ShareColors::colorWithHexString("dc2430"));
}

TEST(ShareResizeTest, PicturesForTheEditorAreAtMost1024OnTheLongerSide) {
    struct Case {
        int width, height;
        double outWidth, outHeight;
        bool same;
    };
    // The longer side comes down to 1024 and the other follows, rounded to whole pixels: 2000 *
    // 1024/3000 = 682.67 gives 683. A longer side of exactly 1024 is within the limit.
    const Case cases[] = {
        {3000, 2000, 1024, 683, false},
        {2000, 3000, 683, 1024, false},
        {2048, 2048, 1024, 1024, false},
        {800, 600, 800, 600, true},
        {1024, 500, 1024, 500, true},
    };
    for (const auto& c : cases) {
        auto picture = graphics::Image::filled(c.width, c.height, graphics::Color::rgba(0, 0.5, 1));
        auto resized = ShareViewController::resizeImageIfNeeded(picture);
        ASSERT_TRUE(resized);
        // Compares pointers, not pixels: a picture within the limit must come back as the very
        // same object, and a larger one as a new object.
        EXPECT_EQ(resized == picture, c.same) << c.width << "x" << c.height;
        EXPECT_DOUBLE_EQ(resized->size().width, c.outWidth);
        EXPECT_DOUBLE_EQ(resized->size().height, c.outHeight);
    }
}

}  // namespace
}  // namespace velta::sharetest
