/*
 * Builds the folder tree under Documents and clears out leftover video work files. The clean-up
 * asks the draft archive which clip files are still named before it touches VIDEOS; without that
 * answer it stops there, with TRIM already removed. File-system errors go into an error code
 * instead of being thrown.
 */
#include "app/DocumentFolders.h"

#include "model/DraftArchive.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/Log.h"

namespace velta {

namespace fs = std::filesystem;

const std::vector<std::string>& DocumentFolders::folders() {
    static const std::vector<std::string> names = {
        "VIDEOS", "TRIM",          "SLOMO",         "FILTER",         "OVERLAY", "BORDER",
        "STICKER", "FONT",         "TEMPLATE",      "CUSTOM STICKER", "TEMPLATE/TEMPLATE_FONT",
        "SELFIE_STICKER", "MUSIC", "MUSIC/TRENDING", "STICKER/GIPHY", "UNSPLASH", "MUSIC/RECORDING",
    };
    return names;
}

void DocumentFolders::appDocumentDirectoryManagement() {
    auto documents = foundation::Container::current().documents();
    for (const auto& name : folders()) {
        auto folder = documents / name;
        std::error_code ec;
        // The link itself is examined, not its target, so a dangling link or a plain file with
        // this name counts as present and is left alone.
        if (fs::exists(fs::symlink_status(folder, ec))) continue;
        fs::create_directory(folder, ec);  // parents come first in the list
    }
}

std::optional<std::set<std::string>> DocumentFolders::videoFilesInUse(std::string* error) {
    auto files = DraftArchive::clipFilesInUse(error);
    if (!files) return std::nullopt;
    std::set<std::string> names;
    for (const auto& file : *files)
        if (file.generic_string().find("/VIDEOS/") != std::string::npos) names.insert(file.filename().string());
    return names;
}

void DocumentFolders::deleteExtraResources() {
    auto documents = foundation::Container::current().documents();
    std::error_code ec;
    // The folder goes along with its contents; appDocumentDirectoryManagement makes it again.
    fs::remove_all(documents / "TRIM", ec);

    std::string why;
    auto inUse = videoFilesInUse(&why);
    if (!inUse) {
        foundation::logLine("Drafts cannot all be read (" + why + "): the VIDEOS folder is left as it is");
        return;
    }
    auto videos = documents / "VIDEOS";
    // Collected first and removed after the loop, because deleting entries during a directory walk
    // makes it unspecified what the iterator still sees.
    std::vector<fs::path> unused;
    for (fs::directory_iterator it(videos, ec), end; !ec && it != end; it.increment(ec)) {
        if (!inUse->count(it->path().filename().string())) unused.push_back(it->path());
    }
    for (const auto& path : unused) fs::remove_all(path, ec);
}

}  // namespace velta
