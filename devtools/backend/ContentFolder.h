#pragma once
// The folder the local back end serves its packs from.
//
// Layout (every name below is a single path component):
//   <root>/<folder>.json     the manifest of one pack kind ("stickers",
//                            "filters", "backgrounds", "fonts", "overlays")
//   <root>/<folder>/<file>   the files the answers name: "<N>.zip" (the
//                            pack), "<N>.jpeg" (list picture), "<N>.png"
//                            (trending picture), "<N>_Full.jpeg" or
//                            "<N>_Full_GIF.gif" (preview), "<N>_Small.jpeg"
//                            (the preview's small variant)
//
// A manifest is {"packs": [ {...}, ... ]}. Each pack object is answered as
// it stands ("id", "categoryName", "displayName", "description", "count",
// "date", "isColor", "isGIF", and anything else a test wants to send), except
// for "zip": when given, it names the file in <folder> that is served for
// "<categoryName>.zip" instead of the file of that name. That is how a test
// serves a hostile archive under a pack's ordinary name. A missing manifest
// is an empty list; a manifest that is not JSON of that shape is an error.
//
// Manifests are read on every request, so a test may rewrite them while the
// back end runs. Files are only ever looked up by single, already decoded
// path components, and the resolved file must lie inside the root.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Json.h"

namespace backend {

class ContentFolder {
public:
    explicit ContentFolder(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }

    // The JSON object of <root>/<name>.json; null when there is no such
    // file; nothing (with `error`) when the name is not plain or the file is
    // not a JSON object.
    std::optional<foundation::Json> manifest(std::string_view name, std::string* error) const;

    // The packs of <folder>.json; nothing (with `error`) when the manifest
    // cannot be read or has the wrong shape.
    std::optional<std::vector<foundation::Json>> packs(std::string_view folder, std::string* error) const;

    // The regular file <root>/<folder>/<name>, or the manifest's "zip" file
    // of the pack whose "<categoryName>.zip" is `name`; nothing when a name
    // is not a plain name, the file is absent, or it resolves outside the root.
    std::optional<std::filesystem::path> file(std::string_view folder, std::string_view name) const;

    // Not empty, not "." or "..", no "/", "\\" or NUL, no leading dot, at
    // most 255 bytes.
    static bool isPlainName(std::string_view name);

private:
    std::optional<std::filesystem::path> inside(const std::filesystem::path& candidate) const;

    std::filesystem::path root_;
};

}  // namespace backend
