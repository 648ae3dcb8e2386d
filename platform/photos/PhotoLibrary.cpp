/*
 * Answers fetches from a LibraryIndex, builds smart albums from a fixed table and hands changes to
 * a ChangeWriter. A fetch first rescans the index, then turns the request into an AssetQuery or an
 * identifier lookup and returns what the index finds. Smart albums are put together on demand from
 * a table row, a query and an identifier computed from the subtype. One shared library is kept
 * behind a mutex and replaced when its folders or index file change; libraries made directly with
 * open() are independent of it.
 */
#include "platform/photos/PhotoLibrary.h"

#include <mutex>

#include "platform/foundation/Container.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/photos/ChangeWriter.h"
#include "platform/photos/ImageManager.h"
#include "platform/photos/LocalIdentifier.h"

namespace photos {

namespace {

// Guards the four globals below. shared() also holds it while opening, so two threads cannot both
// open the shared index.
std::mutex gSharedMutex;
std::shared_ptr<PhotoLibrary> gShared;
std::filesystem::path gSharedIndex;
std::optional<LibraryFolders> gSharedFolders;
// The folders gShared was opened with. gSharedFolders is only the requested setting, where nothing
// means the user's folders, so shared() needs this copy to notice a difference.
LibraryFolders gSharedUsing;

struct SmartAlbumInfo {
    CollectionSubtype subtype;
    const char* title;
};

// Row order is the order in which smart albums are listed. A subtype without a row has no smart
// album, and smartAlbum() gives null for it.
constexpr SmartAlbumInfo kSmartAlbums[] = {
    {CollectionSubtype::SmartAlbumUserLibrary, "Recents"},
    {CollectionSubtype::SmartAlbumVideos, "Videos"},
    {CollectionSubtype::SmartAlbumFavorites, "Favorites"},
    {CollectionSubtype::SmartAlbumSelfPortraits, "Selfies"},
    {CollectionSubtype::SmartAlbumSlomoVideos, "Slo-mo"},
    {CollectionSubtype::SmartAlbumTimelapses, "Time-lapse"},
};

// Narrows an album's query by the caller's options, leaving its mark and folder as they are. A
// query holds a single media type, so two conflicting ones cannot both be stored: asking the
// Videos album for Image sets Audio, a kind the index of pictures and movies does not hold, and
// the result is empty rather than wrongly widened. The sort order is taken from the options in
// every case.
AssetQuery withOptions(AssetQuery q, const FetchOptions& options) {
    if (options.mediaType) {
        if (q.mediaType && *q.mediaType != *options.mediaType) q.mediaType = MediaType::Audio;  // matches nothing
        else q.mediaType = options.mediaType;
    }
    q.sort = options.sort;
    return q;
}

}  // namespace

std::filesystem::path PhotoLibrary::defaultIndexFile() {
    return foundation::Container::current().library() / "PhotoLibrary" / "Index.sqlite";
}

std::shared_ptr<PhotoLibrary> PhotoLibrary::open(const LibraryFolders& folders, const std::filesystem::path& indexFile) {
    std::string error;
    auto index = LibraryIndex::open(indexFile, folders, &error);
    if (!index) {
        foundation::logf("Photo library: %s; using an index in memory", error.c_str());
        index = LibraryIndex::open(":memory:", folders, &error);
    }
    // The constructor is private, so make_shared cannot reach it. A shared_ptr must own the
    // library because performChanges calls shared_from_this().
    return std::shared_ptr<PhotoLibrary>(new PhotoLibrary(std::move(index)));
}

std::shared_ptr<PhotoLibrary> PhotoLibrary::shared() {
    std::lock_guard lock(gSharedMutex);
    // Worked out on each call, since the current container may have changed since the last one. A
    // library replaced below lives on for callers that still hold it.
    auto indexFile = defaultIndexFile();
    LibraryFolders folders = gSharedFolders ? *gSharedFolders : LibraryFolders::userFolders();
    if (!gShared || gSharedIndex != indexFile || !(gSharedUsing == folders)) {
        gShared = open(folders, indexFile);
        gSharedIndex = indexFile;
        gSharedUsing = folders;
    }
    return gShared;
}

void PhotoLibrary::setSharedFolders(std::optional<LibraryFolders> folders) {
    std::lock_guard lock(gSharedMutex);
    gSharedFolders = std::move(folders);
    // Makes the next shared() open a library afresh, even if the folders turn out to be the same.
    gShared.reset();
}

std::vector<AssetPtr> PhotoLibrary::fetchAssets(const FetchOptions& options) {
    index_->rescan();
    return index_->assets(withOptions({}, options));
}

std::vector<AssetPtr> PhotoLibrary::fetchAssetsWithMediaType(MediaType type, FetchOptions options) {
    options.mediaType = type;
    return fetchAssets(options);
}

std::vector<AssetPtr> PhotoLibrary::fetchAssetsWithLocalIdentifiers(const std::vector<std::string>& identifiers) {
    index_->rescan();
    std::vector<AssetPtr> out;
    // Each identifier is looked up separately, so one given twice yields its item twice.
    for (const auto& id : identifiers)
        if (auto a = index_->assetWithIdentifier(id)) out.push_back(std::move(a));
    return out;
}

AssetQuery PhotoLibrary::smartQuery(CollectionSubtype subtype) {
    AssetQuery q;
    switch (subtype) {
        case CollectionSubtype::SmartAlbumVideos: q.mediaType = MediaType::Video; break;
        case CollectionSubtype::SmartAlbumFavorites: q.mark = AssetMark::Favorite; break;
        case CollectionSubtype::SmartAlbumSelfPortraits: q.mark = AssetMark::Selfie; break;
        case CollectionSubtype::SmartAlbumSlomoVideos:
            q.mark = AssetMark::SlowMotion;
            q.mediaType = MediaType::Video;
            break;
        case CollectionSubtype::SmartAlbumTimelapses:
            q.mark = AssetMark::TimeLapse;
            q.mediaType = MediaType::Video;
            break;
        // SmartAlbumUserLibrary ends up here: a query without conditions takes in the whole
        // library.
        default: break;
    }
    return q;
}

std::vector<AssetPtr> PhotoLibrary::fetchAssetsInAssetCollection(const AssetCollection& album,
                                                                 const FetchOptions& options) {
    index_->rescan();
    if (album.isSmartAlbum()) return index_->assets(withOptions(smartQuery(album.subtype), options));
    AssetQuery q;
    // A user album's title doubles as its folder name, as in fetchAlbumWithTitle, so the album
    // must be passed in with its title unaltered.
    q.albumFolder = album.localizedTitle;
    return index_->assets(withOptions(q, options));
}

AssetCollectionPtr PhotoLibrary::smartAlbum(CollectionSubtype subtype) {
    for (const auto& info : kSmartAlbums) {
        if (info.subtype != subtype) continue;
        auto c = std::make_shared<AssetCollection>();
        c->localIdentifier = smartAlbumIdentifier(int(subtype));
        c->localizedTitle = info.title;
        c->type = CollectionType::SmartAlbum;
        c->subtype = subtype;
        // Counts the index as it stands. The fetches that call this have already rescanned, once
        // for the whole list instead of once per album.
        c->estimatedAssetCount = index_->count(smartQuery(subtype));
        return c;
    }
    return nullptr;
}

std::vector<AssetCollectionPtr> PhotoLibrary::fetchAssetCollectionsWithType(CollectionType type,
                                                                           CollectionSubtype subtype) {
    index_->rescan();
    std::vector<AssetCollectionPtr> out;
    if (type == CollectionType::SmartAlbum) {
        for (const auto& info : kSmartAlbums)
            if (subtype == CollectionSubtype::Any || subtype == info.subtype) out.push_back(smartAlbum(info.subtype));
        return out;
    }
    // User albums come in one kind only, so any other subtype gives an empty list.
    if (subtype == CollectionSubtype::Any || subtype == CollectionSubtype::AlbumRegular) out = index_->albums();
    return out;
}

std::vector<AssetCollectionPtr> PhotoLibrary::fetchAssetCollectionsWithLocalIdentifiers(
    const std::vector<std::string>& ids) {
    index_->rescan();
    std::vector<AssetCollectionPtr> out;
    for (const auto& id : ids) {
        AssetCollectionPtr found = index_->albumWithIdentifier(id);
        // Smart albums are recognised by rebuilding each row's identifier and comparing. This
        // works across runs because the identifier depends on nothing but the subtype.
        for (const auto& info : kSmartAlbums)
            if (!found && id == smartAlbumIdentifier(int(info.subtype))) found = smartAlbum(info.subtype);
        if (found) out.push_back(std::move(found));
    }
    return out;
}

AssetCollectionPtr PhotoLibrary::fetchAlbumWithTitle(const std::string& title) {
    index_->rescan();
    return index_->albumWithFolder(title);
}

bool PhotoLibrary::setMark(const std::string& localIdentifier, AssetMark mark, bool on) {
    // Does not rescan, unlike the fetches: the caller's identifier comes from an item already
    // indexed.
    return index_->setMark(localIdentifier, mark, on);
}

bool PhotoLibrary::performChangesAndWait(const ChangeBlock& block, std::string* error) {
    LibraryChanges changes(*index_);
    // The block runs to its end before the writer sees the changes. With an empty block, commit
    // gets a change set with nothing in it.
    if (block) block(changes);
    ChangeWriter writer(*index_);
    return writer.commit(changes, error);
}

// Returns at once. The block and completion move into the queued task, so whatever they capture by
// reference must outlive it.
void PhotoLibrary::performChanges(ChangeBlock block, ChangeCompletion completion) {
    // The library stays alive until the change has completed.
    foundation::dispatchBackground([self = shared_from_this(), block = std::move(block), completion = std::move(completion)] {
        std::string error;
        bool ok = self->performChangesAndWait(block, &error);
        if (completion) completion(ok, error);
    });
}

void PhotoLibrary::requestContentEditingInput(const Asset& asset, EditingInputHandler handler) {
    // Looks the item up again by identifier, because the caller's Asset may date from before its
    // file moved, changed or vanished. This rescan, and opening a movie below, run on the calling
    // thread; only the handler is dispatched.
    auto current = fetchAssetsWithLocalIdentifiers({asset.localIdentifier});
    foundation::UserInfo info;
    std::optional<ContentEditingInput> input;
    if (current.empty()) {
        info[kImageErrorKey] = std::string("The item is no longer in the library");
    } else if (!current[0]->locallyAvailable) {
        info[kImageErrorKey] = std::string("The item is not stored on this device");
        info[kImageResultIsInCloudKey] = true;
    } else {
        const Asset& a = *current[0];
        input = ContentEditingInput{a.mediaType, {}, nullptr, a.creationDate};
        if (a.isImage()) input->fullSizeImageURL = a.filePath;
        else input->audiovisualAsset = media::Asset::open(a.filePath.string());
        if (a.isVideo() && !input->audiovisualAsset) {
            // Withdraws the half-filled input, so that the handler gets either an input or an
            // error and not both.
            input.reset();
            info[kImageErrorKey] = std::string("The movie cannot be read");
        }
    }
    if (!handler) return;
    foundation::dispatchMain([handler = std::move(handler), input = std::move(input), info = std::move(info)] {
        handler(input, info);
    });
}

}  // namespace photos
