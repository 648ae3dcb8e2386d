/*
 * Keeps a SQLite index of the picture and movie files in the two library folders and answers
 * queries from it. rescan compares the disk with the tables and probes only files that are new or
 * changed; addWrittenFile records a single file under the identifier and date its caller chose.
 * Queries read the tables alone, so changes made outside show up only after a rescan. The entry
 * points take mutex_, and some call one another while holding it, so it has to be a mutex that the
 * same thread can lock again.
 */
#include "platform/photos/LibraryIndex.h"

#include <sys/stat.h>

#include <algorithm>
#include <map>

#include "platform/foundation/Log.h"
#include "platform/media/Asset.h"
#include "platform/photos/LocalIdentifier.h"
#include "platform/photos/PictureInfo.h"
#include "platform/storage/Database.h"
#include "platform/storage/Statement.h"

namespace photos {

namespace fs = std::filesystem;

namespace {

// Stored in the root column, so changing these numbers would attach existing rows to the wrong
// folder.
constexpr int kPicturesRoot = 0;
constexpr int kVideosRoot = 1;

// Paths are relative to their root. UNIQUE(root, relpath) is the conflict target upsert names, and
// the UNIQUE folder is what lets addAlbum ignore a repeat. As tables are created only when absent,
// a column added here does not reach an index file that already has them.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS assets(
  uuid TEXT PRIMARY KEY,
  root INTEGER NOT NULL,
  relpath TEXT NOT NULL,
  album TEXT NOT NULL DEFAULT '',
  size INTEGER NOT NULL,
  mtime INTEGER NOT NULL,
  media_type INTEGER NOT NULL,
  width INTEGER NOT NULL DEFAULT 0,
  height INTEGER NOT NULL DEFAULT 0,
  duration REAL NOT NULL DEFAULT 0,
  creation REAL NOT NULL,
  modification REAL NOT NULL,
  favorite INTEGER NOT NULL DEFAULT 0,
  selfie INTEGER NOT NULL DEFAULT 0,
  slowmo INTEGER NOT NULL DEFAULT 0,
  timelapse INTEGER NOT NULL DEFAULT 0,
  not_local INTEGER NOT NULL DEFAULT 0,
  UNIQUE(root, relpath));
CREATE TABLE IF NOT EXISTS albums(
  uuid TEXT PRIMARY KEY,
  folder TEXT NOT NULL UNIQUE);
)";

// assetFromRow reads these columns by position, so the order here and the numbers there must
// change together.
constexpr const char* kAssetColumns =
    "SELECT uuid, root, relpath, album, media_type, width, height, duration, creation, modification, "
    "favorite, selfie, slowmo, timelapse, not_local FROM assets";

// A column name cannot be bound as a parameter, so the SQL text takes it from this fixed set.
const char* markColumn(AssetMark mark) {
    switch (mark) {
        case AssetMark::Favorite: return "favorite";
        case AssetMark::Selfie: return "selfie";
        case AssetMark::SlowMotion: return "slowmo";
        case AssetMark::TimeLapse: return "timelapse";
        case AssetMark::NotLocal: return "not_local";
    }
    return "favorite";
}

std::string lowerExtension(const fs::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

MediaType mediaTypeForName(const fs::path& p) {
    std::string ext = lowerExtension(p);
    if (ext == ".jpg" || ext == ".jpeg" || ext == ".png" || ext == ".gif") return MediaType::Image;
    if (ext == ".mov" || ext == ".mp4" || ext == ".m4v") return MediaType::Video;
    return MediaType::Unknown;
}

// One dotted part is enough: .cache/a.jpg and Trip/.a.jpg are both hidden.
bool isHidden(const fs::path& relative) {
    for (const auto& part : relative)
        if (!part.empty() && part.string().front() == '.') return true;
    return false;
}

// The user album of a file under Pictures: its first folder.
std::string albumOf(int root, const fs::path& relative) {
    // Trip/a.jpg and Trip/day1/a.jpg both belong to Trip; a.jpg directly under Pictures has no
    // album and gives an empty string.
    if (root != kPicturesRoot) return "";
    auto it = relative.begin();
    if (it == relative.end() || std::next(it) == relative.end()) return "";
    return it->string();
}

}  // namespace

// Size and mtime together tell whether a file has changed since it was indexed. A failed stat
// leaves regular false.
struct LibraryIndex::FileState {
    int64_t size = 0;
    int64_t mtimeNs = 0;
    bool regular = false;
};

struct LibraryIndex::Probe {
    MediaType mediaType = MediaType::Unknown;  // Unknown: unreadable, kept out of fetches
    int width = 0, height = 0;
    double duration = 0;
    std::optional<foundation::Date> taken;
};

namespace {

LibraryIndex::FileState statFile(const fs::path& p);

}  // namespace

// Returns null, with the reason in error if given, when the file cannot be opened or the schema
// cannot be applied. Nothing is scanned here, so a new index is empty until rescan or
// addWrittenFile runs.
std::unique_ptr<LibraryIndex> LibraryIndex::open(const fs::path& file, LibraryFolders folders, std::string* error) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    storage::SqlStatus status;
    auto db = storage::Database::open(file, storage::Database::OpenMode::ReadWriteCreate, &status);
    if (db) status = db->exec(kSchema);
    if (!db || !status.ok()) {
        if (error) *error = "The photo library index cannot be opened: " + status.message;
        foundation::logf("Photo library index %s: %s", file.string().c_str(), status.message.c_str());
        return nullptr;
    }
    return std::unique_ptr<LibraryIndex>(new LibraryIndex(std::move(db), std::move(folders)));
}

LibraryIndex::LibraryIndex(std::shared_ptr<storage::Database> db, LibraryFolders folders)
    : db_(std::move(db)), folders_(std::move(folders)) {}

LibraryIndex::~LibraryIndex() = default;

namespace {

LibraryIndex::FileState statFile(const fs::path& p) {
    LibraryIndex::FileState s;
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return s;
    s.regular = S_ISREG(st.st_mode);
    s.size = int64_t(st.st_size);
    s.mtimeNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return s;
}

}  // namespace

// The extension chooses the reader, but mediaType is set only once the file has really been read,
// so a damaged picture or a movie without a video track stays Unknown. Movie sizes are rounded to
// the nearest pixel: 1079.6 becomes 1080.
LibraryIndex::Probe LibraryIndex::probe(const fs::path& file) const {
    Probe p;
    MediaType type = mediaTypeForName(file);
    if (type == MediaType::Image) {
        if (auto info = PictureInfo::fromFile(file)) {
            p.mediaType = type;
            p.width = info->pixelWidth;
            p.height = info->pixelHeight;
            p.taken = info->dateTimeOriginal;
        }
    } else if (type == MediaType::Video) {
        std::string error;
        auto movie = media::Asset::open(file.string(), &error);
        if (movie && movie->hasVideoTrack()) {
            p.mediaType = type;
            auto size = movie->presentationSize();
            p.width = int(size.width + 0.5);
            p.height = int(size.height + 0.5);
            p.duration = movie->duration().seconds();
        }
    }
    if (p.mediaType == MediaType::Unknown) foundation::logf("Photo library: cannot read %s", file.string().c_str());
    return p;
}

// Inserts a row or refreshes the one at the same root and relpath. A refresh leaves the mark
// columns alone, so a favorite survives an edit of its file. It replaces the uuid only when the
// caller passes a creation date, as addWrittenFile does; a rescan keeps the old identifier and the
// fresh one it offers is dropped.
bool LibraryIndex::upsert(int root, const std::string& relpath, const FileState& state, const Probe& p,
                          const std::string& identifier, std::optional<foundation::Date> creation) {
    double modified = foundation::Date::fromUnixTime(double(state.mtimeNs) / 1e9).timeIntervalSinceReferenceDate;
    // The caller's date comes first, then the date the picture was taken, then the file's
    // modification time.
    double created = creation ? creation->timeIntervalSinceReferenceDate
                              : (p.taken ? p.taken->timeIntervalSinceReferenceDate : modified);
    auto st = db_->prepare(
        std::string("INSERT INTO assets(uuid, root, relpath, album, size, mtime, media_type, width, height, duration, "
                    "creation, modification) VALUES(?,?,?,?,?,?,?,?,?,?,?,?) ON CONFLICT(root, relpath) DO UPDATE SET ") +
        (creation ? "uuid=excluded.uuid, " : "") +
        "size=excluded.size, mtime=excluded.mtime, media_type=excluded.media_type, width=excluded.width, "
        "height=excluded.height, duration=excluded.duration, creation=excluded.creation, "
        "modification=excluded.modification");
    if (!st) return false;
    st->bindText(1, identifier);
    st->bindInt(2, root);
    st->bindText(3, relpath);
    st->bindText(4, albumOf(root, relpath));
    st->bindInt64(5, state.size);
    st->bindInt64(6, state.mtimeNs);
    st->bindInt(7, int(p.mediaType));
    st->bindInt(8, p.width);
    st->bindInt(9, p.height);
    st->bindDouble(10, p.duration);
    st->bindDouble(11, created);
    st->bindDouble(12, modified);
    return st->run().ok();
}

void LibraryIndex::scanRoot(int root, const fs::path& folder) {
    // What is on disk now.
    std::map<std::string, FileState> onDisk;
    std::error_code ec;
    if (!folder.empty() && fs::is_directory(folder, ec)) {
        for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec)) {
            fs::path relative = it->path().lexically_relative(folder);
            if (isHidden(relative)) {
                // Keeps the walk out of a hidden folder, whose contents would otherwise each be
                // visited and rejected.
                if (it->is_directory(ec)) it.disable_recursion_pending();
                continue;
            }
            // Pictures' own sub-folders are albums; Videos is one flat collection.
            if (mediaTypeForName(relative) == MediaType::Unknown) continue;
            FileState s = statFile(it->path());
            if (s.regular) onDisk[relative.generic_string()] = s;
        }
    }
    // What the index knows.
    std::map<std::string, FileState> known;
    if (auto st = db_->prepare("SELECT relpath, size, mtime FROM assets WHERE root = ?")) {
        st->bindInt(1, root);
        while (st->step() == storage::Statement::Step::Row)
            known[st->columnText(0)] = FileState{st->columnInt64(1), st->columnInt64(2), true};
    }
    db_->transaction([&] {
        for (const auto& [relpath, state] : onDisk) {
            auto k = known.find(relpath);
            // Same size and mtime means no probe, which spares opening every file on each rescan.
            // Unreadable files are stored too, so they are tried again only after they change.
            if (k != known.end() && k->second.size == state.size && k->second.mtimeNs == state.mtimeNs) continue;
            Probe p = probe(folder / relpath);
            upsert(root, relpath, state, p, newAssetIdentifier(), std::nullopt);
        }
        if (auto del = db_->prepare("DELETE FROM assets WHERE root = ? AND relpath = ?")) {
            // Rows whose file is gone are removed. A renamed file is seen as one removed and one
            // new, so it gets a new identifier and loses its marks.
            for (const auto& [relpath, state] : known) {
                if (onDisk.count(relpath)) continue;
                del->reset();
                del->bindInt(1, root);
                del->bindText(2, relpath);
                del->run();
            }
        }
        return true;
    });
}

void LibraryIndex::scanAlbums() {
    std::vector<std::string> folders;
    std::error_code ec;
    if (!folders_.pictures.empty() && fs::is_directory(folders_.pictures, ec)) {
        for (fs::directory_iterator it(folders_.pictures, ec), end; !ec && it != end; it.increment(ec)) {
            std::string name = it->path().filename().string();
            // Linked folders are left out, in step with the recursive walk in scanRoot, which by
            // default does not follow them.
            if (!name.empty() && name.front() != '.' && it->is_directory(ec) && !it->is_symlink(ec))
                folders.push_back(name);
        }
    }
    // Sorted because albums() lists by rowid, so new folders found in the same scan are listed by
    // name.
    std::sort(folders.begin(), folders.end());
    std::vector<std::string> known;
    if (auto st = db_->prepare("SELECT folder FROM albums")) {
        while (st->step() == storage::Statement::Step::Row) known.push_back(st->columnText(0));
    }
    db_->transaction([&] {
        for (const auto& name : folders)
            if (std::find(known.begin(), known.end(), name) == known.end()) addAlbum(name, newAlbumIdentifier());
        if (auto del = db_->prepare("DELETE FROM albums WHERE folder = ?")) {
            for (const auto& name : known) {
                if (std::find(folders.begin(), folders.end(), name) != folders.end()) continue;
                del->reset();
                del->bindText(1, name);
                del->run();
            }
        }
        return true;
    });
}

void LibraryIndex::rescan() {
    std::lock_guard lock(mutex_);
    scanAlbums();
    scanRoot(kPicturesRoot, folders_.pictures);
    scanRoot(kVideosRoot, folders_.videos);
}

AssetPtr LibraryIndex::assetFromRow(storage::Statement& st) const {
    auto a = std::make_shared<Asset>();
    a->localIdentifier = st.columnText(0);
    int root = st.columnInt(1);
    a->filePath = (root == kPicturesRoot ? folders_.pictures : folders_.videos) / st.columnText(2);
    a->albumTitle = st.columnText(3);
    a->mediaType = MediaType(st.columnInt(4));
    a->pixelWidth = st.columnInt(5);
    a->pixelHeight = st.columnInt(6);
    a->duration = st.columnDouble(7);
    a->creationDate = {st.columnDouble(8)};
    a->modificationDate = {st.columnDouble(9)};
    a->favorite = st.columnInt(10) != 0;
    a->selfie = st.columnInt(11) != 0;
    a->slowMotion = st.columnInt(12) != 0;
    a->timeLapse = st.columnInt(13) != 0;
    // not_local is stored the other way round, so a new row's default of 0 means locally
    // available.
    a->locallyAvailable = st.columnInt(14) == 0;
    return a;
}

std::vector<AssetPtr> LibraryIndex::assets(const AssetQuery& q) {
    std::lock_guard lock(mutex_);
    std::string sql = std::string(kAssetColumns) + " WHERE media_type > 0";
    // The numbered parameters keep their places when a filter is absent, so the album is bound at
    // 2 even if no media type is asked for.
    if (q.mediaType) sql += " AND media_type = ?1";
    if (q.albumFolder) sql += " AND album = ?2";
    if (q.mark) sql += std::string(" AND ") + markColumn(*q.mark) + " != 0";
    // rowid settles ties, so items with the same creation date keep a steady order, reversed with
    // the rest when the newest come first.
    sql += q.sort == SortOrder::CreationDateDescending ? " ORDER BY creation DESC, rowid DESC"
                                                       : " ORDER BY creation ASC, rowid ASC";
    std::vector<AssetPtr> out;
    auto st = db_->prepare(sql);
    if (!st) return out;
    if (q.mediaType) st->bindInt(1, int(*q.mediaType));
    if (q.albumFolder) st->bindText(2, *q.albumFolder);
    while (st->step() == storage::Statement::Step::Row) out.push_back(assetFromRow(*st));
    return out;
}

// Goes through assets, so the number follows the same filters as the list, at the cost of building
// it.
int LibraryIndex::count(const AssetQuery& query) { return int(assets(query).size()); }

AssetPtr LibraryIndex::assetWithIdentifier(const std::string& localIdentifier) {
    std::lock_guard lock(mutex_);
    auto st = db_->prepare(std::string(kAssetColumns) + " WHERE media_type > 0 AND uuid = ?");
    if (!st) return nullptr;
    st->bindText(1, localIdentifier);
    return st->step() == storage::Statement::Step::Row ? assetFromRow(*st) : nullptr;
}

// The folder name serves as the title and as the album filter. count locks mutex_ again while the
// caller holds it, and runs a second query while st is still on its row.
AssetCollectionPtr LibraryIndex::albumFromRow(storage::Statement& st) {
    auto c = std::make_shared<AssetCollection>();
    c->localIdentifier = st.columnText(0);
    c->localizedTitle = st.columnText(1);
    c->type = CollectionType::Album;
    c->subtype = CollectionSubtype::AlbumRegular;
    c->folder = folders_.pictures / c->localizedTitle;
    AssetQuery q;
    q.albumFolder = c->localizedTitle;
    c->estimatedAssetCount = count(q);
    return c;
}

std::vector<AssetCollectionPtr> LibraryIndex::albums() {
    std::lock_guard lock(mutex_);
    std::vector<AssetCollectionPtr> out;
    auto st = db_->prepare("SELECT uuid, folder FROM albums ORDER BY rowid");
    while (st && st->step() == storage::Statement::Step::Row) out.push_back(albumFromRow(*st));
    return out;
}

AssetCollectionPtr LibraryIndex::albumWithIdentifier(const std::string& localIdentifier) {
    std::lock_guard lock(mutex_);
    auto st = db_->prepare("SELECT uuid, folder FROM albums WHERE uuid = ?");
    if (!st) return nullptr;
    st->bindText(1, localIdentifier);
    return st->step() == storage::Statement::Step::Row ? albumFromRow(*st) : nullptr;
}

AssetCollectionPtr LibraryIndex::albumWithFolder(const std::string& folderName) {
    std::lock_guard lock(mutex_);
    auto st = db_->prepare("SELECT uuid, folder FROM albums WHERE folder = ?");
    if (!st) return nullptr;
    st->bindText(1, folderName);
    return st->step() == storage::Statement::Step::Row ? albumFromRow(*st) : nullptr;
}

// A folder already indexed keeps its identifier: the insert is ignored, yet the result is still
// true.
bool LibraryIndex::addAlbum(const std::string& folderName, const std::string& localIdentifier) {
    std::lock_guard lock(mutex_);
    auto st = db_->prepare("INSERT OR IGNORE INTO albums(uuid, folder) VALUES(?, ?)");
    if (!st) return false;
    st->bindText(1, localIdentifier);
    st->bindText(2, folderName);
    return st->run().ok();
}

// Finds the root, reads the file back and only then records it, so a file outside both folders or
// one that cannot be read leaves no row.
bool LibraryIndex::addWrittenFile(const fs::path& file, const std::string& localIdentifier,
                                  foundation::Date creationDate, std::string* error) {
    std::lock_guard lock(mutex_);
    int root = -1;
    fs::path relative;
    for (int r : {kPicturesRoot, kVideosRoot}) {
        const fs::path& base = r == kPicturesRoot ? folders_.pictures : folders_.videos;
        fs::path rel = file.lexically_relative(base);
        // A relative path starting with .. lies outside the base: /m/Videos/a.mov against
        // /m/Pictures is ../Videos/a.mov, so the loop goes on to Videos.
        if (!base.empty() && !rel.empty() && *rel.begin() != "..") {
            root = r;
            relative = rel;
            break;
        }
    }
    FileState state = statFile(file);
    Probe p = root >= 0 && state.regular ? probe(file) : Probe{};
    if (root < 0 || p.mediaType == MediaType::Unknown) {
        if (error) *error = "The saved file cannot be read back: " + file.string();
        return false;
    }
    // The creation date is passed on, so if a rescan got to the file first, its row takes the
    // caller's identifier.
    if (!upsert(root, relative.generic_string(), state, p, localIdentifier, creationDate)) {
        if (error) *error = "The photo library index cannot record " + file.string();
        return false;
    }
    return true;
}

bool LibraryIndex::setMark(const std::string& localIdentifier, AssetMark mark, bool on) {
    std::lock_guard lock(mutex_);
    auto st = db_->prepare(std::string("UPDATE assets SET ") + markColumn(mark) + " = ? WHERE uuid = ?");
    if (!st) return false;
    st->bindInt(1, on ? 1 : 0);
    st->bindText(2, localIdentifier);
    // An UPDATE that matches no row still succeeds, so the change count tells an unknown
    // identifier from a mark that was set.
    return st->run().ok() && db_->changes() > 0;
}

}  // namespace photos
