#pragma once
// The view of one collection item: a content view that fills it (where
// subclasses put their subviews), optional background views, and the
// selected and highlighted states.

#include "platform/ui/CollectionReusableView.h"

namespace ui {

class CollectionViewCell : public CollectionReusableView {
public:
    explicit CollectionViewCell(foundation::Rect frame = {});
    const char* className() const override { return "CollectionViewCell"; }

    const ViewPtr& contentView() const { return contentView_; }
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted) { highlighted_ = highlighted; }

    // Behind the content; the selected one shows over it while selected.
    const ViewPtr& backgroundView() const { return backgroundView_; }
    void setBackgroundView(ViewPtr view);
    const ViewPtr& selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(ViewPtr view);

    void prepareForReuse() override;

private:
    void fill(const ViewPtr& view, size_t index);
    ViewPtr contentView_;
    ViewPtr backgroundView_;
    ViewPtr selectedBackgroundView_;
    bool selected_ = false;
    bool highlighted_ = false;
};

}  // namespace ui
