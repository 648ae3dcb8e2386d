#pragma once
// Columns of equal width w with items of their own heights, for grids of
// pictures that keep their aspect ratio. With W the width between the
// left and right section insets:
//   columns n = floor(W / w) (at least 1), margin m = (W - n w) / (n + 1),
//   left of the first column, between columns and right of the last;
//   each item goes under the currently shortest column (the leftmost of
//   equally short ones), m below the item above it (or below the top inset);
//   a section ends m under its tallest column, plus the bottom inset.
// Sections follow each other downwards. Heights come from the delegate.

#include <memory>

#include "platform/ui/CollectionViewLayout.h"

namespace ui {

class WaterfallLayout;

class WaterfallLayoutDelegate {
public:
    virtual ~WaterfallLayoutDelegate() = default;
    virtual double heightForItem(CollectionView&, WaterfallLayout&, IndexPath) = 0;
};

class WaterfallLayout : public CollectionViewLayout {
public:
    double itemWidth() const { return itemWidth_; }
    void setItemWidth(double w) { itemWidth_ = w; invalidateLayout(); }
    foundation::EdgeInsets sectionInset() const { return sectionInset_; }
    void setSectionInset(foundation::EdgeInsets v) { sectionInset_ = v; invalidateLayout(); }
    std::shared_ptr<WaterfallLayoutDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<WaterfallLayoutDelegate> d) { delegate_ = std::move(d); invalidateLayout(); }

    // The column count and margin for a width (what prepare() uses).
    struct Columns { int count; double margin; };
    Columns columnsFor(double width) const;

    void prepare() override;

private:
    double itemWidth_ = 100;
    foundation::EdgeInsets sectionInset_;
    std::weak_ptr<WaterfallLayoutDelegate> delegate_;
};

}  // namespace ui
