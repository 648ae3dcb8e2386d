/*
 * Checks that a name can serve as a single file name under a given root. safeChildPath tests the
 * text of the name first, then where the joined path leads on disk, and logs each refusal.
 */
#include "platform/foundation/PathComponent.h"

#include <string>
#include <system_error>

#include "platform/foundation/Log.h"
#include "platform/foundation/Utf8.h"

namespace foundation {
namespace fs = std::filesystem;

namespace {

// Counted in bytes, so 128 two-byte characters are already too many.
constexpr size_t kMaxComponentBytes = 255;

// The name as it may appear in a log line: control bytes shown as '?', cut short.
std::string printable(std::string_view name) {
    std::string out;
    for (char c : name.substr(0, 80)) out += (static_cast<unsigned char>(c) < 0x20) ? '?' : c;
    if (name.size() > 80) out += "...";
    return out;
}

}  // namespace

bool isSafePathComponent(std::string_view name) {
    if (name.empty() || name.size() > kMaxComponentBytes) return false;
    if (name.front() == '.') return false;  // ".", "..", hidden files
    // The explicit length 3 keeps the null byte in the set; without it the literal would end
    // there.
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
    return isValidUtf8(name);
}

bool isPathInside(const fs::path& root, const fs::path& path) {
    std::error_code ec;
    // Symbolic links in the part that exists are resolved, and the rest may be missing, so a file
    // not yet created can be checked.
    fs::path r = fs::weakly_canonical(fs::absolute(root, ec), ec);
    if (ec) return false;
    fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec) return false;
    fs::path rel = p.lexically_relative(r);
    if (rel.empty() || rel == ".") return false;
    // Compares whole components: from /a/b, /a/bc becomes ../bc and is refused, though the text
    // begins alike.
    auto first = *rel.begin();
    return first != ".." && first != ".";
}

std::optional<fs::path> safeChildPath(const fs::path& root, std::string_view name) {
    if (!isSafePathComponent(name)) {
        logLine("Refused unsafe name \"" + printable(name) + "\"");
        return std::nullopt;
    }
    fs::path child = root / fs::path(std::string(name));
    if (!isPathInside(root, child)) {
        logLine("Refused name \"" + printable(name) + "\": it leads outside " + root.string());
        return std::nullopt;
    }
    return child;
}

}  // namespace foundation
