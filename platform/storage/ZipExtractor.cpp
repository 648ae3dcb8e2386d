/*
 * Unpacks a zip archive in two passes and then moves the outcome into place. extract() makes a
 * temporary folder beside the target and gives a staging folder inside it to Extraction, whose
 * run() walks the entry list once with checkAll() and again to write files. Both walks go through
 * currentEntry() and examine(), so the same rules apply in each. checkAll() must come first
 * because it sums packed_, which writeFile() needs for the archive-wide ratio. Failures travel up
 * as an optional text, where nothing means success, and extract() turns them into a ZipResult.
 */
#include "platform/storage/ZipExtractor.h"

#include <fcntl.h>
#include <minizip/unzip.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/foundation/Log.h"

namespace storage {

namespace fs = std::filesystem;

namespace {

constexpr unsigned kUnixHost = 3;  // "version made by" host system for Unix

// What examine() learns from an entry's name and attributes. A skipped entry is not written and
// adds nothing to the size totals, but it still counts towards maxEntries and can still fail the
// archive, for example by being a link.
struct Entry {
    std::vector<std::string> components;  // cleaned: no "", "." components
    bool isDirectory = false;
    bool skip = false;
};

// Removes a folder tree when it goes out of scope, unless released.
class TempFolder {
public:
    explicit TempFolder(fs::path p) : path_(std::move(p)) {}
    ~TempFolder() {
        // The error_code overload keeps remove_all from throwing out of the destructor.
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Splits at both kinds of slash and keeps empty parts: "a//b/" gives "a", "", "b", "". Because a
// backslash separates too, "a\..\b" yields a ".." part that examine() refuses.
std::vector<std::string> splitName(const std::string& name) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : name) {
        if (c == '/' || c == '\\') {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    parts.push_back(current);
    return parts;
}

// True when `inflated` bytes out of `packed` ones exceed the ratio cap.
bool exceedsRatio(const ZipOptions& options, uint64_t inflated, uint64_t packed) {
    // With a cap of 100 and a floor of 1048576, 10000 packed bytes may inflate to 1048576 because
    // of the floor, although 100 times the packed size is only 1000000; 2000000 bytes exceed both
    // and are refused. A packed size of 0 counts as 1.
    if (options.maxCompressionRatio <= 0 || inflated <= options.ratioFloorBytes) return false;
    return static_cast<double>(inflated) > options.maxCompressionRatio * static_cast<double>(std::max<uint64_t>(packed, 1));
}

std::string ratioRefusal(const std::string& name, const ZipOptions& options) {
    return "entry \"" + name + "\" inflates more than " + std::to_string(static_cast<uint64_t>(options.maxCompressionRatio)) +
           " times its packed size";
}

std::string archiveRatioRefusal(const ZipOptions& options) {
    return "the archive inflates more than " + std::to_string(static_cast<uint64_t>(options.maxCompressionRatio)) +
           " times its packed size";
}

// Checks one entry; returns a refusal text or fills `entry`.
std::optional<std::string> examine(const std::string& name, const unz_file_info64& info,
                                   const ZipOptions& options, Entry& entry) {
    // Must come first: the checks below read name[0] and name.back().
    if (name.empty()) return "an entry has no name";
    // Refuses "/a", "\a" and drive forms such as "C:a". The cast is needed because isalpha is
    // undefined for negative char values.
    if (name[0] == '/' || name[0] == '\\' ||
        (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))))
        return "entry \"" + name + "\" has an absolute path";
    for (auto& part : splitName(name)) {
        if (part == "..") return "entry \"" + name + "\" leaves its folder (\"..\")";
        // Drops what does not change the path, so "./a//b/" becomes "a", "b".
        if (part.empty() || part == ".") continue;
        entry.components.push_back(part);
    }
    char last = name.back();
    entry.isDirectory = last == '/' || last == '\\';
    if (entry.components.empty()) return "entry \"" + name + "\" names no file";
    // Bit 0 of the zip flags marks an encrypted entry.
    if (info.flag & 1) return "entry \"" + name + "\" is encrypted";
    // The high byte of the version field names the host system. For Unix the upper 16 bits of
    // external_fa hold the file mode: 0xA1ED0000 gives 0xA1ED, whose type bits 0xA000 mean a
    // symbolic link. A type of 0 is let through because it states no file type.
    if ((info.version >> 8) == kUnixHost) {
        unsigned mode = static_cast<unsigned>(info.external_fa >> 16) & S_IFMT;
        if (mode == S_IFLNK) return "entry \"" + name + "\" is a link";
        if (mode != 0 && mode != S_IFREG && mode != S_IFDIR) return "entry \"" + name + "\" is a special file";
        if (mode == S_IFDIR) entry.isDirectory = true;
    }
    for (auto& part : entry.components)
        if (part == "__MACOSX") entry.skip = true;
    if (entry.components.back() == ".DS_Store") entry.skip = true;
    // Skipped entries are exempt, so a "__MACOSX" folder next to the expected one does not fail
    // the archive.
    if (!entry.skip && options.expectedTopFolder && entry.components.front() != *options.expectedTopFolder)
        return "entry \"" + name + "\" lies outside the folder \"" + *options.expectedTopFolder + "\"";
    return std::nullopt;
}

class Extraction {
public:
    // The options are held by reference and must outlive this object; the zip handle stays the
    // caller's to close.
    Extraction(unzFile zip, const ZipOptions& options, const fs::path& root)
        : zip_(zip), options_(options), root_(root) {}

    // Reads every entry into root_. Returns a failure text or nothing.
    std::optional<std::string> run(ZipResult& result) {
        unz_global_info64 global{};
        if (unzGetGlobalInfo64(zip_, &global) != UNZ_OK) return "the archive's directory cannot be read";
        if (global.number_entry > options_.maxEntries)
            return "the archive holds " + std::to_string(global.number_entry) + " entries, more than " +
                   std::to_string(options_.maxEntries);
        if (auto why = checkAll(global.number_entry)) return why;
        // checkAll() left the cursor at the end of the list, so the second pass starts over.
        int rc = unzGoToFirstFile(zip_);
        while (rc == UNZ_OK) {
            if (auto why = extractCurrent(result)) return why;
            rc = unzGoToNextFile(zip_);
        }
        if (rc != UNZ_END_OF_LIST_OF_FILE) return "the archive is damaged (entry list)";
        // Catches an archive that is empty, holds only skipped entries, or has a plain file under
        // the expected name.
        if (options_.expectedTopFolder && !fs::is_directory(root_ / *options_.expectedTopFolder))
            return "the archive has no folder \"" + *options_.expectedTopFolder + "\"";
        return std::nullopt;
    }

private:
    std::optional<std::string> currentEntry(std::string& name, unz_file_info64& info, Entry& entry) {
        char buffer[4096];
        if (unzGetCurrentFileInfo64(zip_, &info, buffer, sizeof buffer, nullptr, 0, nullptr, 0) != UNZ_OK)
            return "the archive is damaged (entry header)";
        // size_filename is the full length even when the buffer was too small, so a longer name is
        // refused instead of being used cut short.
        if (info.size_filename >= sizeof buffer) return "an entry name is too long";
        name.assign(buffer, info.size_filename);
        // File system calls stop at a NUL, so the file made would have a different name from the
        // one checked.
        if (name.find('\0') != std::string::npos) return "an entry name holds NUL";
        return examine(name, info, options_, entry);
    }

    // Every entry is checked, and the declared sizes added up, before
    // anything is written.
    std::optional<std::string> checkAll(uint64_t declaredCount) {
        uint64_t declared = 0, count = 0;
        packed_ = 0;
        int rc = unzGoToFirstFile(zip_);
        while (rc == UNZ_OK) {
            std::string name;
            unz_file_info64 info{};
            Entry entry;
            if (auto why = currentEntry(name, info, entry)) return why;
            if (!entry.skip && !entry.isDirectory) {
                declared += info.uncompressed_size;
                packed_ += info.compressed_size;
                if (exceedsRatio(options_, info.uncompressed_size, info.compressed_size))
                    return ratioRefusal(name, options_);
            }
            if (declared > options_.maxTotalBytes)
                return "the archive unpacks to more than " + std::to_string(options_.maxTotalBytes) + " bytes";
            // Counts the entries actually walked, folders and skipped ones included, rather than
            // relying on the number the archive declares.
            if (++count > options_.maxEntries) return "the archive holds too many entries";
            rc = unzGoToNextFile(zip_);
        }
        // Catches what the check per entry lets through. With a cap of 100 and a floor of 1048576,
        // three entries of 900000 bytes packed into 1000 each pass alone, but their 2700000 bytes
        // exceed both the floor and 100 times 3000.
        if (exceedsRatio(options_, declared, packed_)) return archiveRatioRefusal(options_);
        if (rc != UNZ_END_OF_LIST_OF_FILE || count != declaredCount) return "the archive is damaged (entry list)";
        return std::nullopt;
    }

    std::optional<std::string> extractCurrent(ZipResult& result) {
        std::string name;
        unz_file_info64 info{};
        Entry entry;
        if (auto why = currentEntry(name, info, entry)) return why;
        if (entry.skip) return std::nullopt;
        fs::path target = root_;
        // The components hold no separators, "." or "..", so the target stays below root_.
        for (auto& part : entry.components) target /= part;
        std::error_code ec;
        if (entry.isDirectory) {
            fs::create_directories(target, ec);
            if (ec || !fs::is_directory(target)) return "cannot make folder for \"" + name + "\"";
            return std::nullopt;
        }
        // An archive need not list a folder before the files in it, or at all.
        fs::create_directories(target.parent_path(), ec);
        if (ec) return "cannot make folder for \"" + name + "\": " + ec.message();
        return writeFile(name, info, target, result);
    }

    std::optional<std::string> writeFile(const std::string& name, const unz_file_info64& info, const fs::path& target,
                                         ZipResult& result) {
        if (unzOpenCurrentFile(zip_) != UNZ_OK) return "entry \"" + name + "\" cannot be opened";
        // The staging folder starts empty, so with O_EXCL an existing file means that an earlier
        // entry had the same name.
        int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            unzCloseCurrentFile(zip_);
            return errno == EEXIST ? "entry \"" + name + "\" appears twice"
                                   : "cannot write \"" + name + "\": " + std::strerror(errno);
        }
        std::optional<std::string> failure;
        uint64_t written = 0;
        for (;;) {
            int n = unzReadCurrentFile(zip_, buffer_.get(), kBufferBytes);
            if (n == 0) break;
            if (n < 0) {
                failure = "entry \"" + name + "\" is damaged";
                break;
            }
            // The limits are tested again on the real bytes, since declared sizes may be false,
            // and before the write, so a chunk that passes a limit never reaches the disk.
            written += static_cast<uint64_t>(n);
            if (exceedsRatio(options_, written, info.compressed_size)) {
                failure = ratioRefusal(name, options_);
                break;
            }
            // totalBytes covers the entries already finished and written covers this one, while
            // packed_ is the sum for the whole archive.
            if (exceedsRatio(options_, result.totalBytes + written, packed_)) {
                failure = archiveRatioRefusal(options_);
                break;
            }
            if (result.totalBytes + written > options_.maxTotalBytes) {
                failure = "the archive unpacks to more than " + std::to_string(options_.maxTotalBytes) + " bytes";
                break;
            }
            if (::write(fd, buffer_.get(), static_cast<size_t>(n)) != n) {
                failure = "cannot write \"" + name + "\": " + std::strerror(errno);
                break;
            }
        }
        // Closing can report a write error that was held back. The first failure found is the one
        // kept.
        if (::close(fd) != 0 && !failure) failure = "cannot write \"" + name + "\"";
        int closed = unzCloseCurrentFile(zip_);
        // minizip compares the CRC on closing, and only when the entry was read to its end, so the
        // result counts only if the loop had no failure.
        if (!failure && closed != UNZ_OK) failure = "entry \"" + name + "\" is damaged (checksum)";
        if (!failure && written != info.uncompressed_size) failure = "entry \"" + name + "\" has the wrong size";
        // The partial file stays in the staging folder and goes with it when extract() returns.
        if (failure) return failure;
        result.totalBytes += written;
        ++result.fileCount;
        return std::nullopt;
    }

    unzFile zip_;
    const ZipOptions& options_;
    fs::path root_;
    uint64_t packed_ = 0;  // the packed sizes of the entries written, together
    // One buffer for every entry: a pack holds dozens of small files.
    static constexpr unsigned kBufferBytes = 64 * 1024;
    std::unique_ptr<char[]> buffer_ = std::make_unique_for_overwrite<char[]>(kBufferBytes);
};

// Moves every item of `from` into `to`, replacing same-named items. On a
// failure, what was already moved is put back.
std::optional<std::string> moveIntoPlace(const fs::path& from, const fs::path& to, const fs::path& aside) {
    // Works by renaming, so whole folders move without copying, but all three folders must be on
    // one file system. Replaced items wait in `aside` until the caller deletes it.
    std::error_code ec;
    std::vector<std::pair<fs::path, bool>> moved;  // name, replaced an old item
    auto undo = [&] {
        // Each new item must go back first to free its name for the old one.
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
            std::error_code ignored;
            fs::rename(to / it->first, from / it->first, ignored);
            if (it->second) fs::rename(aside / it->first, to / it->first, ignored);
        }
    };
    // The names are collected first because the moves change the folder being listed.
    std::vector<fs::path> names;
    for (auto& item : fs::directory_iterator(from, ec)) names.push_back(item.path().filename());
    if (ec) return "cannot list the extracted files: " + ec.message();
    fs::create_directories(aside, ec);
    for (const auto& name : names) {
        // symlink_status does not follow links, so a dangling link also counts as an item to set
        // aside.
        bool replaces = fs::symlink_status(to / name).type() != fs::file_type::not_found;
        if (replaces) fs::rename(to / name, aside / name, ec);
        if (!ec) fs::rename(from / name, to / name, ec);
        if (ec) {
            // The failing item is not yet in `moved`, so undo() would miss it. If setting it aside
            // was what failed, it is still in place and this rename just fails.
            if (replaces) {
                std::error_code ignored;
                fs::rename(aside / name, to / name, ignored);
            }
            undo();
            return "cannot move \"" + name.string() + "\" into place: " + ec.message();
        }
        moved.emplace_back(name, replaces);
    }
    return std::nullopt;
}

}  // namespace

ZipResult ZipExtractor::extract(const fs::path& zipPath, const fs::path& destination, const ZipOptions& options) {
    ZipResult result;
    auto failed = [&](std::string why) {
        // Clears the counts of files that were written to the staging folder and are now
        // discarded.
        result = ZipResult{};
        result.error = std::move(why);
        foundation::logf("Unzip of %s failed: %s", zipPath.filename().c_str(), result.error.c_str());
        return result;
    };
    if (options.expectedTopFolder) {
        const std::string& top = *options.expectedTopFolder;
        // examine() compares this name with a single component, so a value such as "a/b" could
        // never match.
        if (top.empty() || top == "." || top == ".." || top.find_first_of("/\\") != std::string::npos)
            return failed("the expected top folder \"" + top + "\" is not a single name");
    }
    std::error_code ec;
    fs::path target = destination.lexically_normal();
    // A trailing slash leaves an empty file name: "out/pack/" becomes "out/pack", whose parent is
    // then "out".
    if (target.filename().empty()) target = target.parent_path();
    fs::create_directories(target.parent_path(), ec);
    // For "/data/pack" the pattern is "/data/.pack.unzip-XXXXXX", and mkdtemp fills in the X's in
    // place. Being beside the target normally keeps the folder on the same file system, as the
    // renames need.
    std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".unzip-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) return failed("cannot make a temporary folder beside " + target.string());
    // From here on, each return removes the folder, on success too, when it holds the replaced
    // items.
    TempFolder temp{fs::path(pattern)};
    fs::path staging = temp.path() / "new";
    fs::create_directory(staging, ec);

    unzFile zip = unzOpen64(zipPath.c_str());
    if (!zip) return failed("not a zip archive, or damaged");
    std::optional<std::string> why = Extraction(zip, options, staging).run(result);
    // Closed before the outcome is looked at, so success and failure both release the handle.
    unzClose(zip);
    if (why) return failed(*why);

    fs::create_directories(target, ec);
    if (ec || !fs::is_directory(target)) return failed("cannot make the folder " + target.string());
    if (auto moveFailure = moveIntoPlace(staging, target, temp.path() / "replaced")) return failed(*moveFailure);
    result.ok = true;
    return result;
}

}  // namespace storage
