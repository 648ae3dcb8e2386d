/*
 * Finds the user's Pictures and Videos folders from the environment and the user-dirs file.
 * userFolders calls userDir for each folder, which parses the file through userDirFromText and
 * falls back to a name under home when that gives no usable path.
 */
#include "platform/photos/LibraryFolders.h"

#include <cstdlib>
#include <sstream>

#include "platform/foundation/FileUtil.h"

namespace photos {
namespace {

// An empty HOME counts as unset; "/" then keeps the result absolute.
std::filesystem::path homeFolder() {
    const char* home = std::getenv("HOME");
    return home && *home ? std::filesystem::path(home) : std::filesystem::path("/");
}

std::filesystem::path userDirsFile() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path base = config && *config ? std::filesystem::path(config) : homeFolder() / ".config";
    return base / "user-dirs.dirs";
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

}  // namespace

// The first line that assigns key decides: if its value is empty or relative, the result is "" and
// later lines are not read. With home /home/me, a quoted value of "$HOME/Pics" gives
// /home/me/Pics.
std::string LibraryFolders::userDirFromText(std::string_view text, std::string_view key,
                                            const std::filesystem::path& home) {
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        std::string_view l = trimmed(line);
        if (l.empty() || l.front() == '#') continue;
        if (l.substr(0, key.size()) != key) continue;
        l = trimmed(l.substr(key.size()));
        // Also rejects a longer name that merely begins with key: for XDG_VIDEOS_DIR, a line
        // XDG_VIDEOS_DIR_OLD=... leaves _OLD in front of the equals sign.
        if (l.empty() || l.front() != '=') continue;
        l = trimmed(l.substr(1));
        if (l.size() >= 2 && l.front() == '"' && l.back() == '"') l = l.substr(1, l.size() - 2);
        std::string value;
        if (l.substr(0, 5) == "$HOME") {
            value = home.string() + std::string(l.substr(5));
        } else {
            value = std::string(l);
        }
        if (value.empty() || value.front() != '/') return "";
        return value;
    }
    return "";
}

std::filesystem::path LibraryFolders::userDir(std::string_view key, std::string_view fallbackName) {
    std::filesystem::path home = homeFolder();
    if (auto text = foundation::readFile(userDirsFile())) {
        std::string value = userDirFromText(*text, key, home);
        if (!value.empty()) return value;
    }
    return home / fallbackName;
}

LibraryFolders LibraryFolders::userFolders() {
    return {userDir("XDG_PICTURES_DIR", "Pictures"), userDir("XDG_VIDEOS_DIR", "Videos")};
}

}  // namespace photos
