#pragma once
// A section header or footer of a table: a title, or the delegate's own
// view filling it.

#include <string>

#include "platform/ui/CollectionReusableView.h"

namespace ui {

class TableHeaderFooterView : public CollectionReusableView {
public:
    using CollectionReusableView::CollectionReusableView;
    const char* className() const override { return "TableHeaderFooterView"; }
    std::string title() const override { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    // Replaces what is shown by `view` (nullptr: the title only).
    void setContent(ViewPtr view);
    const ViewPtr& content() const { return content_; }
    void prepareForReuse() override;

private:
    std::string title_;
    ViewPtr content_;
};

}  // namespace ui
