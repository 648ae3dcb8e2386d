#pragma once
// Items in lines across the scrolling direction: each line takes as many
// items as fit between the section insets, items of a line are centred on
// it and spread so that every line but the last fills the width (the last
// keeps the minimum spacing). Lines follow each other at the line spacing.
// A section is: header, top inset, lines, bottom inset, footer. Sizes,
// insets and spacings come from the collection view's delegate where it
// answers, else from the properties here.

#include <memory>

#include "platform/ui/CollectionViewLayout.h"

namespace ui {

class CollectionViewDelegate;

enum class ScrollDirection { Vertical, Horizontal };

class FlowLayout : public CollectionViewLayout {
public:
    ScrollDirection scrollDirection() const { return direction_; }
    void setScrollDirection(ScrollDirection d) { direction_ = d; invalidateLayout(); }
    foundation::Size itemSize() const { return itemSize_; }
    void setItemSize(foundation::Size s) { itemSize_ = s; invalidateLayout(); }
    double minimumLineSpacing() const { return lineSpacing_; }
    void setMinimumLineSpacing(double v) { lineSpacing_ = v; invalidateLayout(); }
    double minimumInteritemSpacing() const { return interitemSpacing_; }
    void setMinimumInteritemSpacing(double v) { interitemSpacing_ = v; invalidateLayout(); }
    foundation::EdgeInsets sectionInset() const { return sectionInset_; }
    void setSectionInset(foundation::EdgeInsets v) { sectionInset_ = v; invalidateLayout(); }
    // Only the length along the scrolling direction counts; headers and
    // footers span the width.
    foundation::Size headerReferenceSize() const { return headerSize_; }
    void setHeaderReferenceSize(foundation::Size s) { headerSize_ = s; invalidateLayout(); }
    foundation::Size footerReferenceSize() const { return footerSize_; }
    void setFooterReferenceSize(foundation::Size s) { footerSize_ = s; invalidateLayout(); }

    void prepare() override;

protected:
    // What the delegate answers, else the properties.
    foundation::Size sizeForItem(IndexPath path) const;
    foundation::EdgeInsets insetForSection(int section) const;
    double lineSpacingForSection(int section) const;
    double interitemSpacingForSection(int section) const;

private:
    std::shared_ptr<CollectionViewDelegate> delegate() const;

    ScrollDirection direction_ = ScrollDirection::Vertical;
    foundation::Size itemSize_{50, 50};
    double lineSpacing_ = 10;
    double interitemSpacing_ = 10;
    foundation::EdgeInsets sectionInset_;
    foundation::Size headerSize_, footerSize_;
};

}  // namespace ui
