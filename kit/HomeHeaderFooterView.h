#pragma once
// The section header of the sectioned home-style screens ("Header"): a
// separator line, a title and one button. The owner sets `section` and
// `delegate` each time it dequeues the header and decides what the button
// says; a tap (toggleOpen) reports the header and its current section to a
// delegate that is still there.

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableHeaderFooterView.h"

namespace velta {

class HomeHeaderFooterView;

class HomeHeaderFooterViewDelegate {
public:
    virtual ~HomeHeaderFooterViewDelegate() = default;
    virtual void sectionHeaderView(HomeHeaderFooterView& header, long section) = 0;
};

class HomeHeaderFooterView : public ui::TableHeaderFooterView {
public:
    static constexpr const char* kIdentifier = "Header";
    // The grey of the "See All" titles: quieter than the section's title,
    // still 4.5:1 on white.
    static constexpr double kMoreTitleGrey = 0.45;
    explicit HomeHeaderFooterView(foundation::Rect frame = {0, 0, 390, 50});
    const char* className() const override { return "HomeHeaderFooterView"; }

    std::shared_ptr<ui::View> seperatorLine;
    std::shared_ptr<ui::Label> lblTitle;
    std::shared_ptr<ui::Button> btnSettings;
    std::weak_ptr<HomeHeaderFooterViewDelegate> delegate;
    long section = 0;

    void toggleOpen();
};

}  // namespace velta
