#pragma once
// A collection-view layout that puts every item at a rectangle given as a
// cell string ("x_y_w_h", see model/FrameString) instead of flowing items
// into columns. The free collage's grid mode uses it: one section whose
// items are the chosen layout's cells, already scaled to the canvas, with
// `scale_ratio` 1.
//
// The pass, with k = scale_ratio, the x cursor starting at 20 and the y
// cursor at 0 (both 32-bit floats):
//   vertical:   frame = (k x, k y + ycursor, k w, k h)
//   horizontal: frame = (k (x - 7) + xcursor, k (y - 7), k (w + 14), k (h + 14))
// worked out in double and each of the four numbers then rounded to a
// 32-bit float. After a section's last item, the item that starts furthest
// along the flow (the first of equals) moves the cursor:
//   vertical:   ycursor = its y + its height
//   horizontal: xcursor = its x + its width + 20
// (sums in float). The cursor follows the item that starts last, not the
// one that ends last. A section with no placed items leaves the cursors
// where they were.
//
// Items without a usable cell string (more items than strings, a section
// beyond `arrFrames`, a string without four parts) get no attributes: they
// are not shown and layoutAttributesForItem() answers nothing for them.
//
// Content size: zero with no sections; vertical (view width, ycursor),
// horizontal (xcursor, view height). Queries by rectangle skip runs of 20
// items (in item order) whose union misses the rectangle.
//
// The waterfall settings (columnCount ... itemRenderDirection) are kept for
// callers that set them and never move an item; a setter given a different
// value invalidates the layout. The frame-string fields are plain members:
// changing them does not invalidate (call invalidateLayout()).

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/ui/CollectionViewLayout.h"

namespace velta {

inline constexpr const char* TesselCollectionElementKindSectionHeader = "TesselCollectionElementKindSectionHeader";
inline constexpr const char* TesselCollectionElementKindSectionFooter = "TesselCollectionElementKindSectionFooter";

enum class TesselCollectionViewWaterfallLayoutItemRenderDirection : unsigned {
    ShortestFirst = 0,
    LeftToRight = 1,
    RightToLeft = 2,
};

// One layout pass, free of any collection view.
struct TesselLayoutPass {
    // By section and item; nothing for items with no usable cell string.
    std::vector<std::vector<std::optional<ui::LayoutAttributes>>> sections;
    std::vector<ui::LayoutAttributes> all;  // placed items, in item order
    std::vector<foundation::Rect> groups;   // union of each run of 20 of `all`
    float xCursor = 20, yCursor = 0;
};

class TesselCollectionViewWaterfallLayout : public ui::CollectionViewLayout {
public:
    static constexpr float kStartX = 20;      // the x cursor's start, and the gap after a section
    static constexpr double kGrowth = 7;      // horizontal mode: growth on every side
    static constexpr size_t kGroupLength = 20;

    // ---- Frame-string fields (stored only)
    // One list of cell strings per section, one string per item; the layout
    // keeps its own copy, read at every pass.
    std::vector<std::vector<std::string>> arrFrames;
    double scale_ratio = 0;
    bool isVertical = false;
    bool isFullView = false;     // not read here
    double app_mode = 0;         // not read here
    double minimumContentHeight = 0;  // not read here

    // ---- Waterfall settings (never move an item)
    long columnCount() const { return columnCount_; }
    void setColumnCount(long v);
    double minimumColumnSpacing() const { return minimumColumnSpacing_; }
    void setMinimumColumnSpacing(double v);
    double minimumInteritemSpacing() const { return minimumInteritemSpacing_; }
    void setMinimumInteritemSpacing(double v);
    double headerHeight() const { return headerHeight_; }
    void setHeaderHeight(double v);
    double footerHeight() const { return footerHeight_; }
    void setFooterHeight(double v);
    foundation::EdgeInsets headerInset() const { return headerInset_; }
    void setHeaderInset(foundation::EdgeInsets v);
    foundation::EdgeInsets footerInset() const { return footerInset_; }
    void setFooterInset(foundation::EdgeInsets v);
    foundation::EdgeInsets sectionInset() const { return sectionInset_; }
    void setSectionInset(foundation::EdgeInsets v);
    TesselCollectionViewWaterfallLayoutItemRenderDirection itemRenderDirection() const { return itemRenderDirection_; }
    void setItemRenderDirection(TesselCollectionViewWaterfallLayoutItemRenderDirection v);

    // Invalidates, puts the y cursor back to 0 and the waterfall settings
    // back to their defaults.
    void reloadLayout();

    // The pass for `itemCounts[s]` items in section s.
    static TesselLayoutPass layOut(const std::vector<std::vector<std::string>>& frames,
                                   const std::vector<int>& itemCounts, double scale, bool vertical);
    // The frame of one cell string with the cursors as they are, or nothing
    // when the string has no four parts.
    static std::optional<foundation::Rect> itemFrame(const std::string& cell, double scale, bool vertical,
                                                     float xCursor, float yCursor);

    // The last pass.
    const TesselLayoutPass& lastPass() const { return pass_; }

    void prepare() override;
    foundation::Size collectionViewContentSize() const override;
    std::vector<ui::LayoutAttributes> layoutAttributesForElements(const foundation::Rect& rect) const override;
    std::optional<ui::LayoutAttributes> layoutAttributesForItem(ui::IndexPath path) const override;
    std::optional<ui::LayoutAttributes> layoutAttributesForSupplementaryView(const std::string& kind,
                                                                             ui::IndexPath path) const override;
    // Only when the width changes.
    bool shouldInvalidateLayoutForBoundsChange(const foundation::Rect& oldBounds,
                                               const foundation::Rect& newBounds) const override;

private:
    template <class T>
    void change(T& field, const T& value);
    void applyDefaults();

    long columnCount_ = 2;
    double minimumColumnSpacing_ = 10;
    double minimumInteritemSpacing_ = 10;
    double headerHeight_ = 0;
    double footerHeight_ = 0;
    foundation::EdgeInsets headerInset_, footerInset_, sectionInset_;
    TesselCollectionViewWaterfallLayoutItemRenderDirection itemRenderDirection_ =
        TesselCollectionViewWaterfallLayoutItemRenderDirection::ShortestFirst;

    TesselLayoutPass pass_;
    bool hasSections_ = false;
};

}  // namespace velta
