#pragma once
// The frame-string grid's section footer view (blue). The grid layout makes
// no footer attributes, so it is registered but never shown.

#include "platform/ui/CollectionReusableView.h"

namespace velta {

class TesselCollectionViewWaterfallFooter : public ui::CollectionReusableView {
public:
    explicit TesselCollectionViewWaterfallFooter(foundation::Rect frame = {});
    const char* className() const override { return "TesselCollectionViewWaterfallFooter"; }
};

}  // namespace velta
