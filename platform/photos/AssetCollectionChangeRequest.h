#pragma once
// A user album made or added to inside a change block. New items added to
// it are written into its folder.

#include <string>
#include <vector>

#include "platform/photos/ObjectPlaceholder.h"

namespace photos {

class AssetCollectionChangeRequest {
public:
    AssetCollectionChangeRequest(std::string title, std::string identifier, bool creates)
        : title_(std::move(title)), identifier_(std::move(identifier)), creates_(creates) {}

    ObjectPlaceholder placeholderForCreatedAssetCollection() const { return {identifier_}; }
    // Items created in the same change block (by their placeholders).
    void addAssets(const std::vector<ObjectPlaceholder>& placeholders) {
        added_.insert(added_.end(), placeholders.begin(), placeholders.end());
    }

    const std::string& title() const { return title_; }
    bool createsAlbum() const { return creates_; }
    const std::vector<ObjectPlaceholder>& addedAssets() const { return added_; }

private:
    std::string title_;
    std::string identifier_;
    bool creates_;
    std::vector<ObjectPlaceholder> added_;
};

}  // namespace photos
