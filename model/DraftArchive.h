#pragma once
// The draft archive: every saved project as one list of Draft records,
// stored as a keyed archive under the user-defaults key "Draft", and each
// draft's folder Documents/DRAFT/<draftName>/.
//
// A draft's identity is the date of its last save: saving again replaces
// the draft with that date in its place (and keeps its folder), deleting
// removes the first draft with that date and folder name, and its folder.
// Lists are shown newest first.
//
// Each folder also keeps its own record ("DraftRecord.archive", the same
// keyed archive holding a list of that one draft), so the drafts outlive
// the list: a list that is missing while folders hold records, or that
// cannot be read, is made again from the folders' records, newest first,
// and stored; unreadable data is first copied aside into Library/
// ("Draft-unreadable-<time>.archive"), and when that copy fails the data
// stays and loading fails. A folder whose record cannot be read (damaged,
// or over kMaxRecordBytes) is rebuilt as a damaged video draft without
// state, which reopens as damaged and can be deleted. A rebuilt list leaves
// a notice for the drafts screens. Folder names read from the archive are used only when they are
// one safe path component.
//
// A save of a draft saved before never touches its folder until all is
// written: the folder is copied beside itself ("<draftName>.saving-<n>",
// never taken for a draft), the editor writes into the
// copy, and the copy takes the folder's place in one exchange before the
// list is stored (exchanged back when storing fails).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "model/Draft.h"
#include "platform/foundation/Date.h"
#include "platform/graphics/Image.h"

namespace velta {

class DraftArchive {
public:
    static constexpr const char* kDefaultsKey = "Draft";
    static constexpr const char* kRecordFileName = "DraftRecord.archive";
    // A record holds one draft and its small pictures; a larger one is
    // taken for damaged and never read whole.
    static constexpr size_t kMaxRecordBytes = size_t{32} << 20;
    using DraftList = std::vector<std::shared_ptr<Draft>>;

    // The list in storage order; empty when nothing is stored and no folder
    // holds a record. A missing or unreadable list is rebuilt from the
    // folders (see above). Nothing (with the reason) when unreadable data
    // could not be kept aside.
    static std::optional<DraftList> loadDrafts(std::string* error = nullptr);
    // The list a stored draft archive holds (what loadDrafts reads); entries
    // that are not drafts are left out. Nothing (with the reason) when the
    // bytes are not a keyed archive of a list.
    static std::optional<DraftList> draftsFromData(std::string_view bytes, std::string* error = nullptr);
    // The first draft whose draftDate equals `date`.
    static std::shared_ptr<Draft> findDraft(const DraftList& drafts, const foundation::Date& date);
    // The list sorted by draftDate, newest first; with `types`, only drafts
    // of those types. Nothing when the stored data cannot be read.
    static std::optional<DraftList> draftsNewestFirst(const std::vector<uint64_t>& types = {},
                                                      std::string* error = nullptr);
    // Archives `drafts` and stores them under "Draft".
    static bool storeDrafts(const DraftList& drafts, std::string* error = nullptr);

    // Saves an editor's current state. `fill` writes the editor's files into
    // the draft's folder (existing) and sets the state field of `draft`,
    // whose name, date, type and thumbnail name are already set; it returns
    // false when it failed. With an `openedDraft` still in the list, the new
    // record replaces it and reuses its folder; otherwise it gets a new
    // folder and is appended. `thumbnail`, when given, is written as
    // "DraftThumb.png" after `fill`. Returns the stored record, which the
    // editor keeps as its draft, or nullptr (with the reason) when nothing
    // was stored.
    using FillDraft = std::function<bool(const std::filesystem::path& folder, Draft& draft)>;
    static std::shared_ptr<Draft> saveDraft(const std::shared_ptr<Draft>& openedDraft, uint64_t draftType,
                                            const FillDraft& fill, const graphics::ImagePtr& thumbnail = nullptr,
                                            std::string* error = nullptr);

    // Removes the first draft with its draftDate and draftName from the list
    // and then its folder (when its name is a safe component). A draft the
    // list does not hold removes nothing (true). False when the list could
    // not be read or stored; then nothing is removed.
    static bool deleteDraft(const Draft& draft, std::string* error = nullptr);

    // The files the clips of the video drafts use: each clip's source
    // (mainURL) and the file it plays (originalURL). Nothing when the stored
    // list cannot be read, a list was kept aside as unreadable, or a draft
    // folder's record cannot be read (each may name any file): then no file
    // may be taken for unused.
    static std::optional<std::set<std::filesystem::path>> clipFilesInUse(std::string* error = nullptr);

    // True once after the list was rebuilt from the folders.
    static bool takeRebuiltNotice();
    // True when the draft keeps its pictures in its folder (photo, free
    // collage, template) and Documents/DRAFT/<draftName> is no folder: such
    // a draft cannot be reopened, only deleted.
    static bool folderIsMissing(const Draft& draft);
    // Writes the record of every listed draft whose folder has none (drafts
    // saved before folders kept records).
    static void writeMissingRecords();

    // Documents/DRAFT/<draftName>/DraftThumb.png, when the name is safe.
    static std::optional<std::filesystem::path> thumbnailPath(const Draft& draft);
};

}  // namespace velta
