#pragma once
// The photo library's index: one SQLite file that gives every picture and
// movie under the library's folders a stable local identifier and keeps
// what fetches need (kind, size, duration, creation date, marks) and the
// user albums (folders directly inside Pictures).
//
// rescan() brings the index up to date with the folders: files are keyed
// by folder and relative path; a file whose size or modification time
// changed is read again (keeping its identifier and marks), new files are
// read and given a new identifier, vanished ones are dropped. Nothing else
// is read, so a rescan of an unchanged library only lists the folders.
// Hidden files and folders (leading dot) are skipped. Every call is safe
// from any thread.

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/photos/Asset.h"
#include "platform/photos/AssetCollection.h"
#include "platform/photos/LibraryFolders.h"

namespace storage {
class Database;
class Statement;
}

namespace photos {

enum class SortOrder { CreationDateAscending, CreationDateDescending };

struct AssetQuery {
    std::optional<MediaType> mediaType;
    std::optional<AssetMark> mark;           // only items with this mark
    std::optional<std::string> albumFolder;  // only items of this user album
    SortOrder sort = SortOrder::CreationDateAscending;
};

class LibraryIndex {
public:
    // Nothing (with `error`) when the index file cannot be opened or made.
    static std::unique_ptr<LibraryIndex> open(const std::filesystem::path& file, LibraryFolders folders,
                                              std::string* error = nullptr);
    ~LibraryIndex();

    const LibraryFolders& folders() const { return folders_; }

    void rescan();

    std::vector<AssetPtr> assets(const AssetQuery& query);
    AssetPtr assetWithIdentifier(const std::string& localIdentifier);
    int count(const AssetQuery& query);

    // User albums in the order they were first seen.
    std::vector<AssetCollectionPtr> albums();
    AssetCollectionPtr albumWithIdentifier(const std::string& localIdentifier);
    AssetCollectionPtr albumWithFolder(const std::string& folderName);

    // Records a file the library itself has just written (keeps the given
    // identifier and creation date). False when it cannot be read.
    bool addWrittenFile(const std::filesystem::path& file, const std::string& localIdentifier,
                        foundation::Date creationDate, std::string* error);
    // Records an album folder the library has just made.
    bool addAlbum(const std::string& folderName, const std::string& localIdentifier);

    bool setMark(const std::string& localIdentifier, AssetMark mark, bool on);

    // Held by a change while it writes, so that no rescan indexes its files
    // before they are recorded under their placeholder identifiers.
    std::unique_lock<std::recursive_mutex> lock() { return std::unique_lock(mutex_); }

    // What the scan reads of a file (defined in the .cpp).
    struct FileState;
    struct Probe;

private:
    LibraryIndex(std::shared_ptr<storage::Database> db, LibraryFolders folders);
    void scanRoot(int root, const std::filesystem::path& folder);
    void scanAlbums();
    Probe probe(const std::filesystem::path& file) const;
    // A known path keeps its identifier unless `creation` is given (a file
    // the library wrote itself, recorded under its placeholder).
    bool upsert(int root, const std::string& relpath, const FileState& state, const Probe& probe,
                const std::string& identifier, std::optional<foundation::Date> creation);
    AssetPtr assetFromRow(storage::Statement& st) const;
    AssetCollectionPtr albumFromRow(storage::Statement& st);

    std::shared_ptr<storage::Database> db_;
    LibraryFolders folders_;
    std::recursive_mutex mutex_;
};

}  // namespace photos
