#pragma once
// The Documents folder tree and the start-up clean-up of video
// intermediates.

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace velta {

class DocumentFolders {
public:
    // The folders made when missing, parents before their children.
    static const std::vector<std::string>& folders();

    // Creates each missing folder (errors ignored). Safe to call whenever a
    // screen needs the tree; it deletes nothing.
    static void appDocumentDirectoryManagement();

    // Start-up only (a screen calling it could delete the clips of an
    // editor still open): TRIM is emptied, and every VIDEOS entry that no
    // clip of a video draft names is removed. A clip's source (mainURL) and
    // its played file (originalURL) both count. When the stored draft list
    // or any draft's record cannot be read, VIDEOS is left as it is.
    static void deleteExtraResources();

    // The VIDEOS file names the video drafts' clips name; nothing (with the
    // reason) when the draft list or a draft's record cannot be read.
    static std::optional<std::set<std::string>> videoFilesInUse(std::string* error = nullptr);
};

}  // namespace velta
