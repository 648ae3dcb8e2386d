#pragma once
// The store's page-control footer ("FooterView"): one page control that the
// screens dequeuing it set (page count, current page) or hide.

#include <memory>

#include "platform/ui/CollectionReusableView.h"
#include "platform/ui/PageControl.h"

namespace velta {

class StoreFooterCollectionReusableView : public ui::CollectionReusableView {
public:
    explicit StoreFooterCollectionReusableView(foundation::Rect frame = {});
    const char* className() const override { return "StoreFooterCollectionReusableView"; }

    std::shared_ptr<ui::PageControl> pc;
};

}  // namespace velta
