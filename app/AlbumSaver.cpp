/*
 * Saves a picture or movie through a chain of asynchronous library steps: find or create the
 * album, add the item to it, fetch the new item, then ask for its file. Each step starts in the
 * callback of the one before, and identifiers cross from a change block to its completion block in
 * shared strings. The failure paths of saveMedia all end in one helper that reports three empty
 * values.
 */
#include "app/AlbumSaver.h"

#include <memory>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/photos/PhotoLibrary.h"

namespace velta {

namespace fs = std::filesystem;

namespace {

// Reached both directly from saveMedia and from library callbacks, so it goes through the main
// queue in either case. An unset completion is allowed.
void failed(const AlbumSaver::Completion& completion) {
    foundation::dispatchMain([completion] {
        if (completion) completion(std::nullopt, "", nullptr);
    });
}

// The variant has two alternatives, so once the image is ruled out the path can be taken without a
// further test. A path is checked for being empty, not for existing.
bool isUsable(const AlbumSaver::Media& media) {
    if (auto image = std::get_if<graphics::ImagePtr>(&media)) return *image != nullptr;
    return !std::get<fs::path>(media).empty();
}

}  // namespace

void AlbumSaver::createAlbumIfNotAvailable(const std::string& title,
                                           std::function<void(const std::string&)> completion) {
    auto library = photos::PhotoLibrary::shared();
    for (const auto& album : library->fetchAssetCollectionsWithType(photos::CollectionType::Album)) {
        // With several albums of the same title the first one fetched wins. The completion is
        // called without a check here, so it must be set.
        if (album->localizedTitle == title) {
            completion(album->localIdentifier);
            return;
        }
    }
    // Shared because the identifier is written in the change block and read in the completion
    // block, both of which may run after this function has returned.
    auto placeholder = std::make_shared<std::string>();
    library->performChanges(
        [title, placeholder](photos::LibraryChanges& changes) {
            *placeholder = changes.creationRequestForAssetCollectionWithTitle(title)
                               .placeholderForCreatedAssetCollection()
                               .localIdentifier;
        },
        [placeholder, completion](bool success, const std::string& error) {
            // The library answers on its own queue; the answer goes to the main one.
            if (!success) foundation::logf("Album not created: %s", error.c_str());
            // The empty identifier is the failure signal that saveMedia tests for.
            std::string albumId = success ? *placeholder : std::string();
            foundation::dispatchMain([completion, albumId] { completion(albumId); });
        });
}

void AlbumSaver::saveMedia(const Media& media, const std::string& album, Completion completion) {
    if (!isUsable(media) || album.empty()) {
        failed(completion);
        return;
    }
    createAlbumIfNotAvailable(album, [media, completion](const std::string& albumId) {
        auto library = photos::PhotoLibrary::shared();
        // The identifier is turned back into an album record here, whether the album was found or
        // just made.
        auto found = albumId.empty() ? std::vector<photos::AssetCollectionPtr>{}
                                     : library->fetchAssetCollectionsWithLocalIdentifiers({albumId});
        if (found.empty()) {
            failed(completion);
            return;
        }
        auto albumRecord = found.front();
        auto assetId = std::make_shared<std::string>();
        library->performChanges(
            [media, albumRecord, assetId](photos::LibraryChanges& changes) {
                auto& request = std::holds_alternative<graphics::ImagePtr>(media)
                                    ? changes.creationRequestForAssetFromImage(std::get<graphics::ImagePtr>(media))
                                    : changes.creationRequestForAssetFromVideo(std::get<fs::path>(media));
                auto placeholder = request.placeholderForCreatedAsset();
                *assetId = placeholder.localIdentifier;
                // The item does not exist until the change is performed, so its placeholder is
                // what joins the album within the same change.
                if (auto change = changes.changeRequestForAssetCollection(*albumRecord))
                    change->addAssets({placeholder});
            },
            [media, assetId, completion](bool success, const std::string& error) {
                auto library = photos::PhotoLibrary::shared();
                // A failed change and an item that cannot be fetched afterwards both leave this
                // list empty and share one failure path.
                auto assets = success ? library->fetchAssetsWithLocalIdentifiers({*assetId})
                                      : std::vector<photos::AssetPtr>{};
                if (assets.empty()) {
                    foundation::logf("Saving to the album failed: %s", error.c_str());
                    failed(completion);
                    return;
                }
                auto asset = assets.front();
                library->requestContentEditingInput(
                    *asset, [media, asset, completion](std::optional<photos::ContentEditingInput> input,
                                                       const foundation::UserInfo&) {
                        std::optional<fs::path> file;
                        // A movie reports the path the caller passed in, a picture the library's
                        // full-size file. Without editing input a picture has no file to report,
                        // yet its identifier and item are still delivered, so success is told by
                        // the item and not by the file.
                        if (auto movie = std::get_if<fs::path>(&media)) file = *movie;
                        else if (input) file = input->fullSizeImageURL;
                        if (completion) completion(file, asset->localIdentifier, asset);
                    });
            });
    });
}

}  // namespace velta
