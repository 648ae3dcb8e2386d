#pragma once
// The photo library: the pictures and movies in the library's folders
// (by default the user's Pictures and Videos folders), their albums, and
// changes that add to them.
//
// Every fetch first brings the index up to date with the folders (see
// LibraryIndex), so files that appeared, changed or vanished are seen. The
// smart albums (all items, videos, favourites, selfies, slow motion,
// time-lapse) always exist, also when empty; user albums are the folders
// directly inside Pictures.
//
// performChanges runs the block and the writes on a background queue and
// calls the completion there (callers hand over to the main queue). It
// reports success only when every file was written and indexed.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/media/Asset.h"
#include "platform/photos/Asset.h"
#include "platform/photos/AssetCollection.h"
#include "platform/photos/FetchOptions.h"
#include "platform/photos/LibraryChanges.h"
#include "platform/photos/LibraryFolders.h"
#include "platform/photos/LibraryIndex.h"

namespace photos {

// What editing a saved item starts from.
struct ContentEditingInput {
    MediaType mediaType = MediaType::Unknown;
    std::filesystem::path fullSizeImageURL;  // pictures: the item's file
    media::AssetPtr audiovisualAsset;        // movies
    foundation::Date creationDate;
};

class PhotoLibrary : public std::enable_shared_from_this<PhotoLibrary> {
public:
    using ChangeBlock = std::function<void(LibraryChanges&)>;
    using ChangeCompletion = std::function<void(bool success, const std::string& error)>;
    using EditingInputHandler = std::function<void(std::optional<ContentEditingInput>, const foundation::UserInfo& info)>;

    // The library over the user's folders (or those set below), indexed in
    // the current container's Library/PhotoLibrary/Index.sqlite.
    static std::shared_ptr<PhotoLibrary> shared();
    // Points the shared library at other folders (tests, a setting);
    // nothing: back to the user's folders.
    static void setSharedFolders(std::optional<LibraryFolders> folders);
    // A library over `folders` with its index at `indexFile` (an in-memory
    // index, with a log line, when the file cannot be opened).
    static std::shared_ptr<PhotoLibrary> open(const LibraryFolders& folders, const std::filesystem::path& indexFile);
    static std::filesystem::path defaultIndexFile();

    const LibraryFolders& folders() const { return index_->folders(); }

    // ---- Items.
    std::vector<AssetPtr> fetchAssets(const FetchOptions& options = {});
    std::vector<AssetPtr> fetchAssetsWithMediaType(MediaType type, FetchOptions options = {});
    // In the order of `identifiers`; unknown identifiers are left out.
    std::vector<AssetPtr> fetchAssetsWithLocalIdentifiers(const std::vector<std::string>& identifiers);
    std::vector<AssetPtr> fetchAssetsInAssetCollection(const AssetCollection& album, const FetchOptions& options = {});

    // ---- Albums. Smart albums in the order 209, 202, 203, 210, 208, 204;
    // user albums in the order they were first seen.
    std::vector<AssetCollectionPtr> fetchAssetCollectionsWithType(CollectionType type,
                                                                  CollectionSubtype subtype = CollectionSubtype::Any);
    std::vector<AssetCollectionPtr> fetchAssetCollectionsWithLocalIdentifiers(const std::vector<std::string>& ids);
    // The user album of that title, if any.
    AssetCollectionPtr fetchAlbumWithTitle(const std::string& title);

    // ---- Marks kept in the index (favourite, selfie, slow motion,
    // time-lapse, not stored locally). False for an unknown identifier.
    bool setMark(const std::string& localIdentifier, AssetMark mark, bool on = true);

    // ---- Changes.
    void performChanges(ChangeBlock block, ChangeCompletion completion);
    // The same on the calling thread. False with `error` on failure.
    bool performChangesAndWait(const ChangeBlock& block, std::string* error = nullptr);

    // The full-size file of a picture (or the movie) to edit from. The
    // handler runs on the main queue; on failure the input is nothing and
    // the info holds "PHImageErrorKey".
    void requestContentEditingInput(const Asset& asset, EditingInputHandler handler);

private:
    explicit PhotoLibrary(std::unique_ptr<LibraryIndex> index) : index_(std::move(index)) {}
    AssetCollectionPtr smartAlbum(CollectionSubtype subtype);
    static AssetQuery smartQuery(CollectionSubtype subtype);

    std::unique_ptr<LibraryIndex> index_;
};

}  // namespace photos
