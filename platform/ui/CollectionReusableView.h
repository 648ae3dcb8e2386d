#pragma once
// A view a collection view shows for an element (a cell or a header,
// footer or other supplementary view) and keeps for reuse once it scrolls
// away. A reused view keeps what it showed last: prepareForReuse() is the
// place to clear it, and the data source sets everything it shows.

#include <string>

#include "platform/ui/LayoutAttributes.h"
#include "platform/ui/View.h"

namespace ui {

class CollectionReusableView : public View {
public:
    using View::View;
    const char* className() const override { return "CollectionReusableView"; }

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    // Called when the view is handed out again by a dequeue.
    virtual void prepareForReuse() {}
    // Called after the collection view placed the view for `attributes`.
    virtual void applyLayoutAttributes(const LayoutAttributes&) {}

private:
    friend class CollectionView;
    std::string reuseIdentifier_;
    std::string poolKey_;  // where it waits for reuse (empty: not reused)
};

}  // namespace ui
