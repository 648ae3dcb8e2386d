#pragma once
// Hears the download panel's button: the host installs the bound pack.

#include <memory>

namespace velta {

class StickerClass;

class StoreMatirialDownloadDelegate {
public:
    virtual ~StoreMatirialDownloadDelegate() = default;
    virtual void storeMatirialDownloadClicked(const std::shared_ptr<StickerClass>&) {}
};

}  // namespace velta
