#pragma once
// What a collection view tells (and asks) its delegate: selection, display,
// movement targets, and the sizes a flow layout lets the delegate choose
// (none: the layout's own value). It hears the scroll view's calls too.

#include <optional>

#include "platform/foundation/Geometry.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollViewDelegate.h"

namespace ui {

class CollectionView;
class CollectionViewCell;
class CollectionViewLayout;
class CollectionReusableView;

class CollectionViewDelegate : public ScrollViewDelegate {
public:
    virtual bool shouldSelectItem(CollectionView&, IndexPath) { return true; }
    virtual void didSelectItem(CollectionView&, IndexPath) {}
    virtual bool shouldDeselectItem(CollectionView&, IndexPath) { return true; }
    virtual void didDeselectItem(CollectionView&, IndexPath) {}
    virtual void willDisplayCell(CollectionView&, CollectionViewCell&, IndexPath) {}
    virtual void didEndDisplayingCell(CollectionView&, CollectionViewCell&, IndexPath) {}
    virtual void willDisplaySupplementaryView(CollectionView&, CollectionReusableView&, const std::string& /*kind*/,
                                              IndexPath) {}
    // Where an item picked up at `original` goes when dragged over `proposed`.
    virtual IndexPath targetIndexPathForMove(CollectionView&, IndexPath /*original*/, IndexPath proposed) {
        return proposed;
    }

    // ---- Flow layout
    virtual std::optional<foundation::Size> sizeForItem(CollectionView&, CollectionViewLayout&, IndexPath) {
        return std::nullopt;
    }
    virtual std::optional<foundation::EdgeInsets> insetForSection(CollectionView&, CollectionViewLayout&, int) {
        return std::nullopt;
    }
    virtual std::optional<double> minimumLineSpacingForSection(CollectionView&, CollectionViewLayout&, int) {
        return std::nullopt;
    }
    virtual std::optional<double> minimumInteritemSpacingForSection(CollectionView&, CollectionViewLayout&, int) {
        return std::nullopt;
    }
    virtual std::optional<foundation::Size> referenceSizeForHeader(CollectionView&, CollectionViewLayout&, int) {
        return std::nullopt;
    }
    virtual std::optional<foundation::Size> referenceSizeForFooter(CollectionView&, CollectionViewLayout&, int) {
        return std::nullopt;
    }
};

}  // namespace ui
