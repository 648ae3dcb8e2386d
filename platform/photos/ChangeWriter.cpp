/*
 * Carries a change out in two stages under one index lock: first the folders and files on disk,
 * then their index entries. commit() stops at the first failure, and the helpers hand it a reason
 * to log and pass on. Along the way they note what they make: createdFolders_ and createdFiles_
 * tell rollBack() what to remove, and written_ tells commit() what to index. These lists are not
 * cleared, so a writer serves a single commit.
 */
#include "platform/photos/ChangeWriter.h"

#include <algorithm>
#include <cstdio>

#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PathComponent.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/media/Asset.h"
#include "platform/photos/LibraryIndex.h"

namespace photos {

namespace fs = std::filesystem;

namespace {

constexpr double kJpegQuality = 0.92;

// The top byte of a pixel is its alpha. One pixel below 0xFF settles the answer; an opaque picture
// is scanned to the end.
bool hasTransparency(const graphics::Image& image) {
    for (int y = 0; y < image.pixelHeight(); ++y) {
        const uint32_t* row = image.row(y);
        for (int x = 0; x < image.pixelWidth(); ++x)
            if ((row[x] >> 24) != 0xFF) return true;
    }
    return false;
}

// The source's own spelling is kept, so ".MOV" stays ".MOV"; an extension outside these three, or
// none, becomes ".mov".
std::string movieExtension(const fs::path& source) {
    std::string ext = source.extension().string();
    std::string lower = ext;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower == ".mov" || lower == ".mp4" || lower == ".m4v" ? ext : ".mov";
}

}  // namespace

// Makes the folder with any missing parents, one level at a time, so that each new level can be
// undone. A folder that already exists is not recorded, and rollBack() therefore leaves it alone.
bool ChangeWriter::ensureFolder(const fs::path& folder, std::string* error) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return true;
    // Remember each level this change makes, outermost first.
    std::vector<fs::path> missing;
    // Walks up until a level exists. If only /a exists, asking for /a/b/c gives the list /a/b,
    // /a/b/c. The break is for a root, which is its own parent and would keep the loop going.
    for (fs::path p = folder; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
        missing.insert(missing.begin(), p);
        if (p == p.parent_path()) break;
    }
    for (const auto& p : missing) {
        // create_directory returns false without an error when the directory is already there.
        // That counts as a failure too, so createdFolders_ holds only folders this change made
        // itself.
        if (!fs::create_directory(p, ec) || ec) {
            *error = "The folder " + p.string() + " cannot be made: " + (ec ? ec.message() : "it is in the way");
            return false;
        }
        createdFolders_.push_back(p);
    }
    // When a plain file has the folder's name, the walk above finds nothing missing and no level
    // is made; this check catches that case.
    if (!fs::is_directory(folder, ec)) {
        *error = "The folder " + folder.string() + " cannot be made: a file is in the way";
        return false;
    }
    return true;
}

bool ChangeWriter::makeAlbumFolders(LibraryChanges& changes, std::string* error) {
    for (auto& request : changes.albumRequests()) {
        // The title becomes a folder name under Pictures, so it has to be a single path component
        // before it is joined to the path.
        if (!foundation::isSafePathComponent(request.title())) {
            *error = "\"" + request.title() + "\" cannot be an album title";
            return false;
        }
        fs::path folder = index_.folders().pictures / request.title();
        if (request.createsAlbum()) {
            if (!ensureFolder(folder, error)) return false;
        } else {
            // An album that is only added to is not made again: its folder may have gone since the
            // album was fetched, and then the whole change fails.
            std::error_code ec;
            if (!fs::is_directory(folder, ec)) {
                *error = "The album \"" + request.title() + "\" no longer exists";
                return false;
            }
        }
    }
    return true;
}

// Picks the folder for one item by looking for its placeholder in the album requests. Without an
// album, movies go to the videos folder and pictures to the pictures folder.
bool ChangeWriter::folderFor(LibraryChanges& changes, const AssetCreationRequest& request, fs::path* folder,
                             std::string* error) {
    const std::string& id = request.placeholderForCreatedAsset().localIdentifier;
    const AssetCollectionChangeRequest* album = nullptr;
    for (const auto& a : changes.albumRequests()) {
        const auto& added = a.addedAssets();
        if (std::find(added.begin(), added.end(), ObjectPlaceholder{id}) == added.end()) continue;
        // An item is one file in one folder, so a second album request that lists it is an error.
        // The same placeholder twice within one request does no harm, as each request is searched
        // once.
        if (album) {
            *error = "An item can be added to one album only";
            return false;
        }
        album = &a;
    }
    if (album) *folder = index_.folders().pictures / album->title();
    else *folder = request.isMovie() ? index_.folders().videos : index_.folders().pictures;
    return ensureFolder(*folder, error);
}

std::optional<fs::path> ChangeWriter::reserveName(const fs::path& folder, const std::string& prefix,
                                                  const std::string& extension, std::string* error) {
    // Numbering starts after the count of all entries in the folder, whatever their names. With 41
    // entries the first name tried is IMG_0042.JPG, and each further call of the generator moves
    // on by one.
    int counter = 0;
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        ++counter;
    auto path = foundation::uniqueFilePath(folder, [&] {
        char name[64];
        std::snprintf(name, sizeof name, "%s%04d%s", prefix.c_str(), ++counter, extension.c_str());
        return std::string(name);
    }, true);
    if (!path) {
        *error = "No new file can be made in " + folder.string();
        return std::nullopt;
    }
    // Recorded before anything is written to the path, so a failed encode or copy is also cleaned
    // up by rollBack().
    createdFiles_.push_back(*path);
    return path;
}

bool ChangeWriter::writePicture(const AssetCreationRequest& request, const fs::path& folder, std::string* error) {
    const auto& image = request.image();
    if (!image || image->pixelWidth() <= 0 || image->pixelHeight() <= 0) {
        *error = "There is no picture to save";
        return false;
    }
    // JPEG has no alpha channel, so a picture with any transparency is written as PNG.
    bool png = hasTransparency(*image);
    auto path = reserveName(folder, "IMG_", png ? ".PNG" : ".JPG", error);
    if (!path) return false;
    bool ok = png ? graphics::ImageCodec::writePNG(*image, *path, error)
                  : graphics::ImageCodec::writeJPEG(*image, *path, kJpegQuality, error);
    if (!ok) return false;
    written_.push_back({*path, request.placeholderForCreatedAsset().localIdentifier});
    return true;
}

bool ChangeWriter::copyMovie(const AssetCreationRequest& request, const fs::path& folder, std::string* error) {
    std::string why;
    auto movie = media::Asset::open(request.movieFile().string(), &why);
    if (!movie || !movie->hasVideoTrack()) {
        *error = "\"" + request.movieFile().string() + "\" is not a movie that can be saved" +
                 (why.empty() ? "" : ": " + why);
        return false;
    }
    auto path = reserveName(folder, "VID_", movieExtension(request.movieFile()), error);
    if (!path) return false;
    // The copy goes to a hidden name in the same folder, such as .VID_0003.mov.part, and is then
    // renamed. The final name thus never shows a half-copied movie, and the rename stays within
    // one folder. A leftover .part file of the same name is overwritten.
    fs::path temporary = folder / ("." + path->filename().string() + ".part");
    std::error_code ec;
    fs::copy_file(request.movieFile(), temporary, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(temporary, *path, ec);
    if (ec) {
        fs::remove(temporary, ec);
        *error = "The movie cannot be copied into " + folder.string() + ": " + ec.message();
        return false;
    }
    written_.push_back({*path, request.placeholderForCreatedAsset().localIdentifier});
    return true;
}

bool ChangeWriter::commit(LibraryChanges& changes, std::string* error) {
    // Held until commit returns, so it covers the disk work, the index updates and any rollback.
    auto indexLock = index_.lock();
    // The helpers write through their error pointer without testing it. They get this local
    // string, which lets the caller of commit pass null.
    std::string reason;
    bool ok = makeAlbumFolders(changes, &reason);
    for (auto it = changes.assetRequests().begin(); ok && it != changes.assetRequests().end(); ++it) {
        fs::path folder;
        ok = folderFor(changes, *it, &folder, &reason) &&
             (it->isMovie() ? copyMovie(*it, folder, &reason) : writePicture(*it, folder, &reason));
    }
    // The index is touched only once every file is in place. Albums are added before the files,
    // and all items of the change share one time.
    if (ok) {
        for (const auto& album : changes.albumRequests())
            if (album.createsAlbum())
                ok = ok && index_.addAlbum(album.title(), album.placeholderForCreatedAssetCollection().localIdentifier);
        foundation::Date now = foundation::Date::now();
        for (const auto& w : written_)
            ok = ok && index_.addWrittenFile(w.file, w.identifier, now, &reason);
        // addAlbum gives no reason of its own, so its failure gets this general one.
        if (!ok && reason.empty()) reason = "The photo library index cannot be updated";
    }
    if (!ok) {
        foundation::logf("Photo library change failed: %s", reason.c_str());
        rollBack();
        if (error) *error = reason;
    }
    return ok;
}

void ChangeWriter::rollBack() {
    std::error_code ec;
    // Files go first because fs::remove deletes a directory only when it is empty. Folders were
    // recorded outermost first, so the reverse order takes /a/b/c before /a/b. Errors are passed
    // over so that one failed removal does not stop the rest, and the rescan comes last to see
    // what is left on disk.
    for (auto it = createdFiles_.rbegin(); it != createdFiles_.rend(); ++it) fs::remove(*it, ec);
    for (auto it = createdFolders_.rbegin(); it != createdFolders_.rend(); ++it) fs::remove(*it, ec);  // only when empty
    index_.rescan();
}

}  // namespace photos
