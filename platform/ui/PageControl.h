#pragma once
// A row of page dots: a tap on the right of the current dot moves one page
// on, on the left one page back, and sends ValueChanged.

#include "platform/ui/Control.h"

namespace ui {

class PageControl : public Control {
public:
    explicit PageControl(foundation::Rect frame = {}) : Control(frame) {}
    const char* className() const override { return "PageControl"; }

    int numberOfPages() const { return pages_; }
    void setNumberOfPages(int pages);
    int currentPage() const { return current_; }
    // Clamped to the pages there are. Sends nothing.
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return hidesForSingle_; }
    void setHidesForSinglePage(bool on) { hidesForSingle_ = on; setNeedsDisplay(); }

    graphics::Color pageIndicatorTintColor = graphics::Color::white(1, 0.35);
    graphics::Color currentPageIndicatorTintColor = graphics::Color::whiteColor();
    static constexpr double kDot = 7, kSpacing = 9;

    // The dot of a page, and the size the dots of `pages` pages take.
    foundation::Rect dotFrame(int page) const;
    static foundation::Size sizeForNumberOfPages(int pages);
    foundation::Size sizeThatFits(foundation::Size) const override { return sizeForNumberOfPages(pages_); }

    bool drawsContent() const override { return true; }
    void draw(graphics::Context& context, const foundation::Rect& rect) override;

protected:
    void endTracking(const Touch& touch) override;

private:
    int pages_ = 0;
    int current_ = 0;
    bool hidesForSingle_ = false;
};

}  // namespace ui
