#pragma once
// Reads colours out of the user-defaults file with libplist alone (not
// through our defaults or archive code): the file is a binary plist whose
// value under a key is the data of a keyed archive, itself a binary plist
// of "$top" -> "root" -> a list ("NS.objects") or one colour object with
// "UIRed", "UIGreen", "UIBlue" and "UIAlpha".

#include <plist/plist.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace velta::kittest {

using Rgba = std::array<double, 4>;

class PlistTree {
public:
    explicit PlistTree(const std::string& bytes) {
        plist_from_bin(bytes.data(), static_cast<uint32_t>(bytes.size()), &root_);
    }
    ~PlistTree() {
        if (root_) plist_free(root_);
    }
    PlistTree(const PlistTree&) = delete;
    PlistTree& operator=(const PlistTree&) = delete;
    plist_t root() const { return root_; }

private:
    plist_t root_ = nullptr;
};

inline std::optional<std::string> dataIn(plist_t dict, const char* key) {
    plist_t item = dict ? plist_dict_get_item(dict, key) : nullptr;
    if (!item || plist_get_node_type(item) != PLIST_DATA) return std::nullopt;
    char* bytes = nullptr;
    uint64_t length = 0;
    plist_get_data_val(item, &bytes, &length);
    std::string out(bytes, length);
    free(bytes);
    return out;
}

inline plist_t archivedObject(plist_t objects, plist_t uidNode) {
    if (!uidNode || plist_get_node_type(uidNode) != PLIST_UID) return nullptr;
    uint64_t uid = 0;
    plist_get_uid_val(uidNode, &uid);
    return plist_array_get_item(objects, static_cast<uint32_t>(uid));
}

inline std::optional<Rgba> colorObject(plist_t object) {
    Rgba c{};
    const char* keys[] = {"UIRed", "UIGreen", "UIBlue", "UIAlpha"};
    for (int i = 0; i < 4; ++i) {
        plist_t v = object ? plist_dict_get_item(object, keys[i]) : nullptr;
        if (!v || plist_get_node_type(v) != PLIST_REAL) return std::nullopt;
        plist_get_real_val(v, &c[static_cast<size_t>(i)]);
    }
    return c;
}

// The colours archived under `key` in the defaults file (one for a single
// colour); nothing when the key or the file is missing or of another shape.
inline std::optional<std::vector<Rgba>> colorsInDefaultsFile(const std::filesystem::path& file, const char* key) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    PlistTree defaults(bytes);
    auto archive = dataIn(defaults.root(), key);
    if (!archive) return std::nullopt;
    PlistTree tree(*archive);
    plist_t objects = plist_dict_get_item(tree.root(), "$objects");
    plist_t top = plist_dict_get_item(tree.root(), "$top");
    plist_t root = archivedObject(objects, top ? plist_dict_get_item(top, "root") : nullptr);
    if (!root) return std::nullopt;
    std::vector<Rgba> colors;
    if (auto single = colorObject(root)) return std::vector<Rgba>{*single};
    plist_t items = plist_dict_get_item(root, "NS.objects");
    if (!items) return std::nullopt;
    for (uint32_t i = 0; i < plist_array_get_size(items); ++i) {
        auto color = colorObject(archivedObject(objects, plist_array_get_item(items, i)));
        if (!color) return std::nullopt;
        colors.push_back(*color);
    }
    return colors;
}

}  // namespace velta::kittest
