#include "model/DraftArchive.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "model/ArchivedRecords.h"
#include "model/StoragePaths.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/ImageCodec.h"

namespace velta {

namespace {

void setError(std::string* error, const std::string& why) {
    foundation::logf("Draft archive: %s", why.c_str());
    if (error) *error = why;
}

std::string secondsName(const foundation::Date& date) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", date.unixTime());
    return buffer;
}

bool sameDate(const Draft& draft, const foundation::Date& date) {
    return draft.draftDate && *draft.draftDate == date;
}

bool createFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return std::filesystem::is_directory(folder, ec);
}

// Keeps unreadable stored data in a file of its own before a new list is
// stored in its place.
bool setAsideUnreadable(std::string* error) {
    auto bytes = foundation::UserDefaults::standard().dataForKey(DraftArchive::kDefaultsKey);
    if (!bytes) return true;
    char name[96];
    std::snprintf(name, sizeof name, "Draft-unreadable-%.0f.archive", foundation::Date::now().unixTime());
    auto path = foundation::uniqueFilePath(foundation::Container::current().library(), [&] { return std::string(name); });
    std::string why;
    if (!path || !foundation::writeFileAtomically(
                     *path, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), &why)) {
        setError(error, "cannot keep the unreadable draft list aside: " + why);
        return false;
    }
    foundation::logf("Draft archive: the unreadable draft list was kept as %s", path->c_str());
    return true;
}

std::atomic<bool>& rebuiltNoticePending() {
    static std::atomic<bool> pending{false};
    return pending;
}

std::optional<std::string> archivedList(const DraftArchive::DraftList& drafts, std::string* why) {
    return foundation::KeyedArchiver::archivedData(foundation::ArchiveValue::Array(drafts.begin(), drafts.end()), why);
}

// The folder's own record of its draft, written beside its files.
bool writeRecord(const std::filesystem::path& folder, const std::shared_ptr<Draft>& draft, std::string* why) {
    auto data = archivedList({draft}, why);
    return data && foundation::writeFileAtomically(folder / DraftArchive::kRecordFileName, *data, why);
}

// What a draft folder's record says: its draft (named after the folder),
// no record at all, or a record that cannot be read (damaged, or larger
// than a record ever is).
struct FolderRecord {
    std::shared_ptr<Draft> draft;
    bool unreadable = false;
};

FolderRecord recordInFolder(const std::filesystem::path& folder) {
    const auto file = folder / DraftArchive::kRecordFileName;
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return {};
    auto bytes = foundation::readFile(file, DraftArchive::kMaxRecordBytes);
    std::optional<DraftArchive::DraftList> list;
    std::string why = "it is larger than " + std::to_string(DraftArchive::kMaxRecordBytes) + " bytes or not a file";
    if (bytes) list = DraftArchive::draftsFromData(*bytes, &why);
    if (!list || list->size() != 1) {
        foundation::logf("Draft archive: the record in %s cannot be read: %s", folder.c_str(), why.c_str());
        return {nullptr, true};
    }
    auto draft = list->front();
    draft->draftName = folder.filename().string();
    return {draft, false};
}

// A draft whose record cannot be read: listed as a damaged video draft
// (its state unknown), so that it reopens as damaged and can be deleted.
// Its date is the folder's name when that is a save's seconds, else the
// record's last change.
std::shared_ptr<Draft> damagedDraftInFolder(const std::filesystem::path& folder) {
    auto draft = std::make_shared<Draft>();
    draft->draftName = folder.filename().string();
    draft->draftType = Draft::kTypeVideo;
    draft->draftThumbPath = Draft::kThumbName;
    const std::string name = *draft->draftName;
    char* end = nullptr;
    double seconds = std::strtod(name.c_str(), &end);
    if (end == name.c_str() || *end != '\0' || !std::isfinite(seconds)) {
        struct stat st {};
        auto record = folder / DraftArchive::kRecordFileName;
        seconds = ::stat(record.c_str(), &st) == 0 ? static_cast<double>(st.st_mtim.tv_sec) : 0;
    }
    draft->draftDate = foundation::Date::fromUnixTime(seconds);
    return draft;
}

// A save in progress writes into "<name>.saving-<n>"; a swap may leave
// "<name>.swap-<n>" for a moment. Neither is a draft.
bool isDraftFolderName(const std::string& name) {
    return name.find(".saving-") == std::string::npos && name.find(".swap-") == std::string::npos &&
           StoragePaths::draftFolder(name).has_value();
}

void sortNewestFirst(DraftArchive::DraftList& drafts) {
    std::stable_sort(drafts.begin(), drafts.end(), [](const auto& a, const auto& b) {
        return a->draftDate.value_or(foundation::Date{}) > b->draftDate.value_or(foundation::Date{});
    });
}

// Every draft folder's record, newest first.
DraftArchive::DraftList draftsFromFolders() {
    DraftArchive::DraftList drafts;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(StoragePaths::draftsFolder(), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (!isDraftFolderName(name) || !it->is_directory(ec)) continue;
        auto record = recordInFolder(it->path());
        if (record.draft) drafts.push_back(std::move(record.draft));
        else if (record.unreadable) drafts.push_back(damagedDraftInFolder(it->path()));
    }
    sortNewestFirst(drafts);
    return drafts;
}

// The first draft folder whose record cannot be read.
std::optional<std::filesystem::path> folderWithUnreadableRecord() {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(StoragePaths::draftsFolder(), ec), end; !ec && it != end;
         it.increment(ec)) {
        if (!isDraftFolderName(it->path().filename().string()) || !it->is_directory(ec)) continue;
        if (recordInFolder(it->path()).unreadable) return it->path();
    }
    return std::nullopt;
}

// A list made again from the folders' records, stored in place of one that
// is missing or unreadable. Unreadable data is kept aside first; when that
// fails nothing is replaced.
std::optional<DraftArchive::DraftList> rebuildFromFolders(bool unreadable, std::string* error) {
    auto drafts = draftsFromFolders();
    if (!unreadable && drafts.empty()) return drafts;
    if (unreadable && !setAsideUnreadable(error)) return std::nullopt;
    std::string why;
    if (!DraftArchive::storeDrafts(drafts, &why))
        foundation::logf("Draft archive: the rebuilt list was not stored: %s", why.c_str());
    foundation::logf("Draft archive: the draft list was %s; rebuilt from %zu draft folders",
                     unreadable ? "unreadable" : "missing", drafts.size());
    rebuiltNoticePending() = true;
    return drafts;
}

}  // namespace

std::optional<DraftArchive::DraftList> DraftArchive::loadDrafts(std::string* error) {
    auto bytes = foundation::UserDefaults::standard().objectForKey(kDefaultsKey);
    if (!bytes) return rebuildFromFolders(false, error);
    const auto* data = bytes->data();
    std::string why = "the stored draft list is not data";
    std::optional<DraftList> drafts;
    if (data) drafts = draftsFromData(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()), &why);
    if (drafts) return drafts;
    foundation::logf("Draft archive: %s", why.c_str());
    return rebuildFromFolders(true, error);
}

bool DraftArchive::takeRebuiltNotice() { return rebuiltNoticePending().exchange(false); }

bool DraftArchive::folderIsMissing(const Draft& draft) {
    // Video drafts keep only their thumbnail there; their clips live elsewhere.
    if (draft.draftType == Draft::kTypeVideo || draft.draftType == Draft::kTypeGridCollage) return false;
    auto folder = StoragePaths::draftFolder(draft.draftName.value_or(""));
    std::error_code ec;
    return !folder || !std::filesystem::is_directory(*folder, ec);
}

void DraftArchive::writeMissingRecords() {
    auto drafts = loadDrafts();
    if (!drafts) return;
    for (const auto& draft : *drafts) {
        auto folder = StoragePaths::draftFolder(draft->draftName.value_or(""));
        std::error_code ec;
        if (!folder || !std::filesystem::is_directory(*folder, ec) ||
            std::filesystem::exists(*folder / kRecordFileName, ec))
            continue;
        std::string why;
        if (!writeRecord(*folder, draft, &why))
            foundation::logf("Draft archive: cannot write the record of %s: %s", folder->c_str(), why.c_str());
    }
}

std::optional<DraftArchive::DraftList> DraftArchive::draftsFromData(std::string_view bytes, std::string* error) {
    ArchivedRecords::registerClasses();
    std::string why;
    auto root = foundation::KeyedUnarchiver::unarchivedValue(bytes, &why);
    if (!root) {
        setError(error, "the stored draft list cannot be read: " + why);
        return std::nullopt;
    }
    const auto* items = root->get<foundation::ArchiveValue::Array>();
    if (!items) {
        setError(error, "the stored draft archive does not hold a list");
        return std::nullopt;
    }
    DraftList drafts;
    for (const auto& item : *items) {
        if (auto draft = item.object<Draft>()) {
            drafts.push_back(std::move(draft));
        } else {
            foundation::logLine("Draft archive: an entry that is not a draft was left out");
        }
    }
    return drafts;
}

std::shared_ptr<Draft> DraftArchive::findDraft(const DraftList& drafts, const foundation::Date& date) {
    auto it = std::find_if(drafts.begin(), drafts.end(), [&](const auto& d) { return d && sameDate(*d, date); });
    return it == drafts.end() ? nullptr : *it;
}

std::optional<DraftArchive::DraftList> DraftArchive::draftsNewestFirst(const std::vector<uint64_t>& types,
                                                                       std::string* error) {
    auto drafts = loadDrafts(error);
    if (!drafts) return std::nullopt;
    if (!types.empty()) {
        std::erase_if(*drafts, [&](const auto& d) {
            return std::find(types.begin(), types.end(), d->draftType) == types.end();
        });
    }
    sortNewestFirst(*drafts);
    return drafts;
}

bool DraftArchive::storeDrafts(const DraftList& drafts, std::string* error) {
    std::string why;
    auto data = archivedList(drafts, &why);
    if (!data) {
        setError(error, "cannot archive the draft list: " + why);
        return false;
    }
    auto& defaults = foundation::UserDefaults::standard();
    auto previous = defaults.objectForKey(kDefaultsKey);
    if (!defaults.setData(kDefaultsKey, foundation::PropertyList::Bytes(data->begin(), data->end())) ||
        !defaults.synchronize()) {
        // The defaults go back to the list the files match: a later write of
        // the defaults must not store this one.
        if (previous) defaults.setObject(kDefaultsKey, *previous);
        else defaults.removeObjectForKey(kDefaultsKey);
        setError(error, "cannot store the draft list");
        return false;
    }
    return true;
}

namespace {

// Where a save writes its files: the draft's folder itself when it is new;
// for a draft saved before, a copy of its folder beside it ("<name>.saving-
// <n>"), which takes the folder's place in one exchange once everything is
// written. The old files stay whole until then.
struct SaveTarget {
    std::filesystem::path folder;   // Documents/DRAFT/<name>
    std::filesystem::path writing;  // where the files go
    bool existed = false;

    bool prepare(std::string* why) {
        std::error_code ec;
        existed = std::filesystem::is_directory(folder, ec);
        if (!existed) {
            writing = folder;
            if (!createFolder(folder)) return *why = "cannot create the folder", false;
            return true;
        }
        auto staging = foundation::uniqueRandomFilePath(folder.parent_path(),
                                                        folder.filename().string() + ".saving-", "");
        if (!staging) return *why = "no name for the new files", false;
        writing = *staging;
        std::filesystem::copy(folder, writing, std::filesystem::copy_options::recursive, ec);
        if (ec) {
            *why = "cannot copy the draft folder: " + ec.message();
            discard();
            return false;
        }
        return true;
    }
    // Puts the written files in place; the old ones are then at `writing`.
    bool commit(std::string* why) { return !existed || foundation::exchangePaths(folder, writing, why); }
    // Puts the old files back after a commit.
    void undo() {
        if (existed) foundation::exchangePaths(folder, writing);
    }
    // Removes what the save leaves over: the old files after a re-save, the
    // new folder after a failed first save.
    void discard() {
        std::error_code ec;
        std::filesystem::remove_all(writing, ec);
    }
};

}  // namespace

std::shared_ptr<Draft> DraftArchive::saveDraft(const std::shared_ptr<Draft>& openedDraft, uint64_t draftType,
                                               const FillDraft& fill, const graphics::ImagePtr& thumbnail,
                                               std::string* error) {
    if (!createFolder(StoragePaths::draftsFolder())) {
        setError(error, "cannot create the drafts folder");
        return nullptr;
    }
    auto drafts = loadDrafts(error);
    if (!drafts) return nullptr;

    foundation::Date now = foundation::Date::now();
    // The opened draft's place in the list; the list's size when it has none.
    size_t matchIndex = drafts->size();
    std::string name;
    if (openedDraft && openedDraft->draftDate) {
        for (size_t i = 0; i < drafts->size(); ++i) {
            if (sameDate(*(*drafts)[i], *openedDraft->draftDate)) {
                matchIndex = i;
                break;
            }
        }
        if (matchIndex < drafts->size()) {
            // A name that is no single folder gets a folder of its own.
            if (StoragePaths::draftFolder(openedDraft->draftName.value_or(""))) name = *openedDraft->draftName;
            else matchIndex = drafts->size();
        }
    }
    if (name.empty()) name = secondsName(now);
    auto folder = StoragePaths::draftFolder(name);
    SaveTarget target;
    target.folder = folder.value_or(std::filesystem::path());
    std::string why;
    if (!folder || !target.prepare(&why)) {
        setError(error, "cannot create the folder of draft " + name + (why.empty() ? "" : ": " + why));
        return nullptr;
    }

    auto draft = std::make_shared<Draft>();
    draft->draftDate = now;
    draft->draftName = name;
    draft->draftThumbPath = Draft::kThumbName;
    draft->draftType = draftType;
    bool written = !fill || fill(target.writing, *draft);
    if (!written) why = "the editor's files were not written";
    if (written && thumbnail) {
        written = graphics::ImageCodec::writePNG(*thumbnail, target.writing / Draft::kThumbName, &why);
        if (!written) why = "cannot write the thumbnail: " + why;
    }
    if (written) written = writeRecord(target.writing, draft, &why);
    if (written) {
        if (matchIndex < drafts->size()) {
            (*drafts)[matchIndex] = draft;
        } else {
            drafts->push_back(draft);
        }
        written = target.commit(&why);
        if (written && !storeDrafts(*drafts, &why)) {
            target.undo();
            written = false;
        }
    }
    // After a re-save `writing` holds the old files; after a failed one the
    // new files, the old ones never having left their folder.
    if (!written || target.existed) target.discard();
    if (!written) {
        setError(error, "draft " + name + " was not saved: " + why);
        return nullptr;
    }
    return draft;
}

// The list is read and rewritten first: a list that cannot be read or
// stored leaves the folder, so no listed draft ever loses its files. Only a
// listed draft's folder goes: a record that matches none (a stale copy, a
// list rebuilt meanwhile) removes nothing.
bool DraftArchive::deleteDraft(const Draft& draft, std::string* error) {
    auto drafts = loadDrafts(error);
    if (!drafts) return false;
    // The record with both the date and the folder name: two drafts saved
    // within the same instant stay apart.
    auto it = std::find_if(drafts->begin(), drafts->end(), [&](const auto& d) {
        return d && draft.draftDate && sameDate(*d, *draft.draftDate) && d->draftName == draft.draftName;
    });
    if (it == drafts->end()) {
        foundation::logLine("Draft archive: no listed draft matches the one to delete; its folder is kept");
        return true;
    }
    drafts->erase(it);
    if (!storeDrafts(*drafts, error)) return false;
    if (auto folder = StoragePaths::draftFolder(draft.draftName.value_or(""))) {
        std::error_code ec;
        std::filesystem::remove_all(*folder, ec);
    } else {
        foundation::logLine("Draft archive: a draft without a usable folder name is removed from the list only");
    }
    return true;
}

namespace {

void addClipFiles(const DraftArchive::DraftList& drafts, std::set<std::filesystem::path>& files) {
    for (const auto& draft : drafts) {
        if (draft->draftType != Draft::kTypeVideo || !draft->draftVideo) continue;
        for (const auto& clip : draft->draftVideo->arrayVideos) {
            if (!clip) continue;
            for (const auto& url : {clip->mainURL, clip->originalURL})
                if (url) files.insert(url->lexically_normal());
        }
    }
}

}  // namespace

// A list kept aside, or a draft's record that cannot be read, may name any
// clip, and what it names cannot be read: while one is there, nothing
// counts as unused.
std::optional<std::set<std::filesystem::path>> DraftArchive::clipFilesInUse(std::string* error) {
    auto drafts = loadDrafts(error);
    if (!drafts) return std::nullopt;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(foundation::Container::current().library(), ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->path().filename().string().starts_with("Draft-unreadable-")) {
            setError(error, "a draft list is kept aside as " + it->path().filename().string());
            return std::nullopt;
        }
    }
    if (auto folder = folderWithUnreadableRecord()) {
        setError(error, "the record of draft " + folder->filename().string() + " cannot be read");
        return std::nullopt;
    }
    std::set<std::filesystem::path> files;
    addClipFiles(*drafts, files);
    return files;
}

std::optional<std::filesystem::path> DraftArchive::thumbnailPath(const Draft& draft) {
    auto folder = StoragePaths::draftFolder(draft.draftName.value_or(""));
    if (!folder) return std::nullopt;
    return *folder / Draft::kThumbName;
}

}  // namespace velta
