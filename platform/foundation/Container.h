#pragma once
// The app's container folder (its sandbox) and the read-only bundle facts.
//
// Layout under the root: Documents/, Library/Preferences/, Library/Caches/, tmp/.
// The root is chosen by --container DIR, else $VELTA_CONTAINER, else
// $XDG_DATA_HOME/velta, else ~/.local/share/velta.

#include <filesystem>
#include <optional>
#include <string>

namespace foundation {

class Container {
public:
    // Uses `root` as the container from now on and creates its folders.
    // Returns false (and logs) when the folders cannot be created.
    static bool configure(const std::filesystem::path& root);
    // The configured container; configures the default one on first use.
    static const Container& current();
    // The default root from the environment (see above).
    static std::filesystem::path defaultRoot();

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path documents() const { return root_ / "Documents"; }
    std::filesystem::path library() const { return root_ / "Library"; }
    std::filesystem::path preferences() const { return root_ / "Library" / "Preferences"; }
    std::filesystem::path caches() const { return root_ / "Library" / "Caches"; }
    std::filesystem::path tmp() const { return root_ / "tmp"; }

private:
    explicit Container(std::filesystem::path root) : root_(std::move(root)) {}
    std::filesystem::path root_;
};

// What the app's bundle says of itself.
class Bundle {
public:
    // The resources folder: $VELTA_RESOURCES if set, else the build's
    // generated resources when present, else the source tree's resources/.
    static std::filesystem::path resources();
    static std::string shortVersion();   // "3.3.2"
    static std::string identifier();     // "com.velta.app"
    static std::string displayName();    // "Velta"
};

}  // namespace foundation
