#pragma once
// A collection section header with a title, a line and two buttons
// (settings and store); the owning screen reads and sets them, including
// the top spacing and the store button's right margin.

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/CollectionReusableView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstant.h"

namespace velta {

class StoreHeaerCollectionReusableView : public ui::CollectionReusableView {
public:
    explicit StoreHeaerCollectionReusableView(foundation::Rect frame = {0, 0, 390, 60});
    const char* className() const override { return "StoreHeaerCollectionReusableView"; }

    std::shared_ptr<ui::LayoutConstant> topSpacing, btnStoreMarginRight;
    std::shared_ptr<ui::Label> lblTitle;
    std::shared_ptr<ui::View> viewLine;
    std::shared_ptr<ui::Button> btnSettings, btnStore;
};

}  // namespace velta
