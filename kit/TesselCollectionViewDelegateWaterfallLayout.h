/*
 * Declares optional questions as virtual methods whose base answer is nullopt, so an implementer
 * overrides just those it has a value for. Every call passes the asking view and layout, which
 * lets one delegate serve several grids and tell them apart. A filled optional counts as an answer
 * even when it holds zero: a header height of 0.0 is not the same as no answer.
 */
#pragma once
// What the frame-string grid layout may ask the collection view's delegate
// about its waterfall settings. Every answer is optional (nothing: the
// layout's own setting), and none of them moves an item: placement comes
// from the cell strings alone.

#include <optional>

#include "platform/foundation/Geometry.h"
#include "platform/ui/IndexPath.h"

namespace ui {
// Forward declarations are enough for the view and the layout, which are passed by reference. Size
// and EdgeInsets are held by value inside optionals, so their header is included.
class CollectionView;
}

namespace velta {

class TesselCollectionViewWaterfallLayout;

class TesselCollectionViewDelegateWaterfallLayout {
public:
    virtual ~TesselCollectionViewDelegateWaterfallLayout() = default;

    // The one question asked per item; the others are asked per section and take the section index
    // as a long.
    virtual std::optional<foundation::Size> collectionViewLayoutSizeForItemAtIndexPath(
        ui::CollectionView&, TesselCollectionViewWaterfallLayout&, ui::IndexPath) {
        return std::nullopt;
    }
    // The answer has the same type as the layout's own columnCount().
    virtual std::optional<long> collectionViewLayoutColumnCountForSection(ui::CollectionView&,
                                                                          TesselCollectionViewWaterfallLayout&, long) {
        return std::nullopt;
    }
    virtual std::optional<double> collectionViewLayoutHeightForHeaderInSection(ui::CollectionView&,
                                                                               TesselCollectionViewWaterfallLayout&,
                                                                               long) {
        return std::nullopt;
    }
    virtual std::optional<double> collectionViewLayoutHeightForFooterInSection(ui::CollectionView&,
                                                                               TesselCollectionViewWaterfallLayout&,
                                                                               long) {
        return std::nullopt;
    }
    // The three inset questions are independent: answering for the section leaves the header and
    // footer insets at nullopt.
    virtual std::optional<foundation::EdgeInsets> collectionViewLayoutInsetForSectionAtIndex(
        ui::CollectionView&, TesselCollectionViewWaterfallLayout&, long) {
        return std::nullopt;
    }
    virtual std::optional<foundation::EdgeInsets> collectionViewLayoutInsetForHeaderInSection(
        ui::CollectionView&, TesselCollectionViewWaterfallLayout&, long) {
        return std::nullopt;
    }
    virtual std::optional<foundation::EdgeInsets> collectionViewLayoutInsetForFooterInSection(
        ui::CollectionView&, TesselCollectionViewWaterfallLayout&, long) {
        return std::nullopt;
    }
    virtual std::optional<double> collectionViewLayoutMinimumInteritemSpacingForSectionAtIndex(
        ui::CollectionView&, TesselCollectionViewWaterfallLayout&, long) {
        return std::nullopt;
    }
    virtual std::optional<double> collectionViewLayoutMinimumColumnSpacingForSectionAtIndex(
        ui::CollectionView&, TesselCollectionViewWaterfallLayout&, long) {
        return std::nullopt;
    }
};

}  // namespace velta
