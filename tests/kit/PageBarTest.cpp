// A view filling a white page below its bar takes its frame at once and
// keeps to the page's width and bottom on every layout, never with a
// negative height.

#include <gtest/gtest.h>

#include <memory>

#include "kit/PageBar.h"
#include "platform/ui/View.h"
#include "tests/support/AppTest.h"

namespace velta {
namespace {

using foundation::Rect;

class PageBarTest : public testsupport::AppTest {};

TEST_F(PageBarTest, FillBelowPlacesTheViewAtOnceAndFollowsThePage) {
    auto page = std::make_shared<ui::View>(Rect{0, 0, 400, 800});
    auto filler = std::make_shared<ui::View>();
    fillBelow(*page, filler, 100);
    ASSERT_EQ(filler->superview(), page.get());
    EXPECT_EQ(filler->frame(), (Rect{0, 100, 400, 700})) << "placed before any layout";

    struct Case { Rect page, expected; };
    const Case cases[] = {
        {{0, 0, 600, 1000}, {0, 100, 600, 900}},
        {{0, 0, 300, 100}, {0, 100, 300, 0}},
        {{0, 0, 300, 40}, {0, 100, 300, 0}},  // shorter than the bar: no negative height
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page.width() << " x " << c.page.height());
        page->setFrame(c.page);
        page->layoutIfNeeded();
        EXPECT_EQ(filler->frame(), c.expected);
    }
}

}  // namespace
}  // namespace velta
