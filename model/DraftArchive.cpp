#include "model/DraftArchive.h"

#include <algorithm>
#include <cstdio>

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

}  // namespace

std::optional<DraftArchive::DraftList> DraftArchive::loadDrafts(std::string* error) {
    auto bytes = foundation::UserDefaults::standard().objectForKey(kDefaultsKey);
    if (!bytes) return DraftList{};
    const auto* data = bytes->data();
    if (!data) {
        setError(error, "the stored draft list is not data");
        return std::nullopt;
    }
    return draftsFromData(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()), error);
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
    std::stable_sort(drafts->begin(), drafts->end(), [](const auto& a, const auto& b) {
        return a->draftDate.value_or(foundation::Date{}) > b->draftDate.value_or(foundation::Date{});
    });
    return drafts;
}

bool DraftArchive::storeDrafts(const DraftList& drafts, std::string* error) {
    std::string why;
    auto data = foundation::KeyedArchiver::archivedData(foundation::ArchiveValue::Array(drafts.begin(), drafts.end()),
                                                        &why);
    if (!data) {
        setError(error, "cannot archive the draft list: " + why);
        return false;
    }
    auto& defaults = foundation::UserDefaults::standard();
    if (!defaults.setData(kDefaultsKey, foundation::PropertyList::Bytes(data->begin(), data->end())) ||
        !defaults.synchronize()) {
        setError(error, "cannot store the draft list");
        return false;
    }
    return true;
}

std::shared_ptr<Draft> DraftArchive::saveDraft(const std::shared_ptr<Draft>& openedDraft, uint64_t draftType,
                                               const FillDraft& fill, const graphics::ImagePtr& thumbnail,
                                               std::string* error) {
    if (!createFolder(StoragePaths::draftsFolder())) {
        setError(error, "cannot create the drafts folder");
        return nullptr;
    }
    std::string why;
    auto drafts = loadDrafts(&why);
    if (!drafts) {
        if (!setAsideUnreadable(error)) return nullptr;
        drafts = DraftList{};
    }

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
    bool existed = folder && std::filesystem::is_directory(*folder);
    if (!folder || !createFolder(*folder)) {
        setError(error, "cannot create the folder of draft " + name);
        return nullptr;
    }

    auto draft = std::make_shared<Draft>();
    draft->draftDate = now;
    draft->draftName = name;
    draft->draftThumbPath = Draft::kThumbName;
    draft->draftType = draftType;
    bool written = !fill || fill(*folder, *draft);
    if (written && thumbnail) {
        written = graphics::ImageCodec::writePNG(*thumbnail, *folder / Draft::kThumbName, &why);
        if (!written) why = "cannot write the thumbnail: " + why;
    } else if (!written) {
        why = "the editor's files were not written";
    }
    if (written) {
        if (matchIndex < drafts->size()) {
            (*drafts)[matchIndex] = draft;
        } else {
            drafts->push_back(draft);
        }
        written = storeDrafts(*drafts, &why);
    }
    if (!written) {
        if (!existed) {
            std::error_code ec;
            std::filesystem::remove_all(*folder, ec);
        }
        setError(error, "draft " + name + " was not saved: " + why);
        return nullptr;
    }
    return draft;
}

// The list is read and rewritten first: a list that cannot be read or
// stored leaves the folder, so no listed draft ever loses its files.
bool DraftArchive::deleteDraft(const Draft& draft, std::string* error) {
    auto drafts = loadDrafts(error);
    if (!drafts) return false;
    // The record with both the date and the folder name: two drafts saved
    // within the same instant stay apart.
    if (draft.draftDate) {
        auto it = std::find_if(drafts->begin(), drafts->end(), [&](const auto& d) {
            return d && sameDate(*d, *draft.draftDate) && d->draftName == draft.draftName;
        });
        if (it != drafts->end()) drafts->erase(it);
    }
    if (!storeDrafts(*drafts, error)) return false;
    if (auto folder = StoragePaths::draftFolder(draft.draftName.value_or(""))) {
        std::error_code ec;
        std::filesystem::remove_all(*folder, ec);
    } else {
        foundation::logLine("Draft archive: a draft without a usable folder name is removed from the list only");
    }
    return true;
}

std::optional<std::set<std::filesystem::path>> DraftArchive::clipFilesInUse(std::string* error) {
    auto drafts = loadDrafts(error);
    if (!drafts) return std::nullopt;
    std::set<std::filesystem::path> files;
    for (const auto& draft : *drafts) {
        if (draft->draftType != Draft::kTypeVideo || !draft->draftVideo) continue;
        for (const auto& clip : draft->draftVideo->arrayVideos) {
            if (!clip) continue;
            for (const auto& url : {clip->mainURL, clip->originalURL})
                if (url) files.insert(url->lexically_normal());
        }
    }
    return files;
}

std::optional<std::filesystem::path> DraftArchive::thumbnailPath(const Draft& draft) {
    auto folder = StoragePaths::draftFolder(draft.draftName.value_or(""));
    if (!folder) return std::nullopt;
    return *folder / Draft::kThumbName;
}

}  // namespace velta
