#pragma once
// What a collection view asks for its content. Counts are read once per
// reload (and after each batch of updates); cells only for the items in
// view, each from dequeueReusableCell().

#include <memory>
#include <string>

#include "platform/ui/IndexPath.h"

namespace ui {

class CollectionView;
class CollectionViewCell;
class CollectionReusableView;

class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual int numberOfSections(CollectionView&) { return 1; }
    virtual int numberOfItems(CollectionView&, int section) = 0;
    virtual std::shared_ptr<CollectionViewCell> cellForItem(CollectionView&, IndexPath path) = 0;
    // Headers, footers and a layout's own kinds (nullptr: none shown).
    virtual std::shared_ptr<CollectionReusableView> viewForSupplementaryElement(CollectionView&, const std::string& /*kind*/,
                                                                                IndexPath) {
        return nullptr;
    }
    // Interactive movement: whether the item may be picked up, and the move
    // once it is dropped somewhere else (update the data here).
    virtual bool canMoveItem(CollectionView&, IndexPath) { return true; }
    virtual void moveItem(CollectionView&, IndexPath /*from*/, IndexPath /*to*/) {}
};

}  // namespace ui
