#pragma once
// The frame-string grid's section header view (red). The grid layout makes
// no header attributes, so it is registered but never shown.

#include "platform/ui/CollectionReusableView.h"

namespace velta {

class TesselCollectionViewWaterfallHeader : public ui::CollectionReusableView {
public:
    explicit TesselCollectionViewWaterfallHeader(foundation::Rect frame = {});
    const char* className() const override { return "TesselCollectionViewWaterfallHeader"; }
};

}  // namespace velta
