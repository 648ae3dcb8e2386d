#pragma once
// What the pack detail sheet asks of the screen that presented it.

namespace velta {

class StoreDetailDelegate {
public:
    virtual ~StoreDetailDelegate() = default;
    // `download` true: the sheet's download button was tapped.
    virtual void storeDetailDownloadClick(bool /*download*/) {}
};

}  // namespace velta
