/*
 * Writes, copies, swaps and reads whole files, and finds unused names for new ones. Writing and
 * copying both go through commitAtomically, which owns the temporary file and differs only in the
 * callback that fills it. Folder replacement rests on exchangePaths, whose fallback takes its
 * spare name from uniqueRandomFilePath. The system calls report through errno, so the code saves
 * it before any cleanup that could overwrite it.
 */
#include "platform/foundation/FileUtil.h"

#include <fcntl.h>
#include <sys/sendfile.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/foundation/Log.h"
#include "platform/foundation/PathComponent.h"
#include "platform/foundation/Random.h"

namespace foundation {
namespace fs = std::filesystem;

namespace {

bool writeAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than offered, so each round continues from the count done so
        // far.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            // A signal arrived before anything was written; the same bytes are offered again.
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Flushes a folder's entries so that a rename inside it survives a crash.
void syncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Flushing is best effort: the rename has already happened, so a failure here is not reported.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The log line names the path, while the caller's error holds the reason alone. Returning false
// lets callers leave with one statement.
bool fail(const fs::path& path, const std::string& why, std::string* error) {
    std::string message = "Cannot write " + path.string() + ": " + why;
    logLine(message);
    if (error) *error = why;
    return false;
}

}  // namespace

bool replaceFolder(const fs::path& replacement, const fs::path& target, std::string* error) {
    auto failed = [&](const std::string& why) {
        logLine("Cannot put " + replacement.string() + " at " + target.string() + ": " + why);
        if (error) *error = why;
        return false;
    };
    std::error_code ec;
    // symlink_status does not follow links, so a symbolic link to a folder is refused as well.
    if (!fs::is_directory(fs::symlink_status(replacement, ec))) return failed("it is not a folder");
    const bool exchange = fs::symlink_status(target, ec).type() != fs::file_type::not_found;
    if (exchange) {
        // exchangePaths has already logged the failure and filled in the error.
        if (!exchangePaths(replacement, target, error)) return false;
        fs::remove_all(replacement, ec);  // now the old folder
        // The new folder is in place by now, so leftovers of the old one are only logged and the
        // call still succeeds.
        if (ec) logLine("Left over after replacing " + target.string() + ": " + replacement.string());
    } else {
        fs::rename(replacement, target, ec);
        if (ec) return failed(ec.message());
    }
    if (target.has_parent_path()) syncFolder(target.parent_path());
    return true;
}

namespace {

// Copies `in` to `out`: its first `size` bytes inside the kernel
// (copy_file_range, else sendfile) where it can, the rest, and everything
// when the kernel cannot copy between the two, through a buffer up to the
// end (files in /proc say they are empty).
bool copyAll(int in, int out, size_t size) {
    size_t copied = 0;
    for (bool ranges = true; copied < size;) {
        const size_t left = size - copied;
        // With null offsets both calls use and advance the source's own file position, so each
        // method resumes where the last one stopped. If 60 of 100 bytes are done when
        // copy_file_range gives up, sendfile is asked for the other 40.
        ssize_t n = ranges ? ::copy_file_range(in, nullptr, out, nullptr, left, 0) : ::sendfile(out, in, nullptr, left);
        if (n > 0) {
            copied += static_cast<size_t>(n);
            continue;
        }
        // The source ended before the measured size; the read loop below confirms the end.
        if (n == 0) break;
        if (errno == EINTR) continue;
        // These codes mean the kernel cannot copy between this pair of files. Others, such as a
        // full disk, are real failures that another method would not cure.
        if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
        // The first refusal switches from copy_file_range to sendfile, the second leaves the rest
        // to the buffer.
        if (!ranges) break;
        ranges = false;
    }
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // Zero is the end of the file and success. On a negative result errno is still set for
        // commitAtomically to report.
        if (n <= 0) return n == 0;
        if (!writeAll(out, {buffer, static_cast<size_t>(n)})) return false;
    }
}

// Fills a temporary file beside `path` with `fill`, flushes it and renames
// it over `path`, keeping the permissions of a file already there.
bool commitAtomically(const fs::path& path, const std::function<bool(int fd)>& fill, std::string* error) {
    // The temporary file must share the target's folder, because rename cannot cross file systems.
    fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::string fileName = path.filename().string();
    if (fileName.empty()) return fail(path, "no file name", error);

    struct stat existing {};
    mode_t mode = 0644;
    if (::stat(path.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode)) return fail(path, "it is a folder", error);
        // Keeps the permission bits and drops the file type: 0100644 becomes 0644.
        mode = existing.st_mode & 07777;
    }

    // The temporary name stays short enough for any file name we accept.
    std::string tempName = "." + fileName.substr(0, 200) + ".tmp-XXXXXX";
    std::string temp = (folder / tempName).string();
    // mkostemp replaces the X's inside temp itself, so from here on temp holds the real name
    // needed by rename and unlink.
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return fail(path, std::strerror(errno), error);

    bool ok = fill(fd);
    // close and unlink below may change errno, so the reason of the first failure is kept here.
    int savedErrno = errno;
    // mkostemp creates the file readable and writable by its owner alone, so the intended mode has
    // to be set explicitly.
    if (ok && ::fchmod(fd, mode) != 0) ok = false, savedErrno = errno;
    // Must come before the rename; otherwise a crash could leave the final name on a file whose
    // data never reached the disk.
    if (ok && ::fsync(fd) != 0) ok = false, savedErrno = errno;
    // close stands first in the condition so that the descriptor is released even after an earlier
    // failure.
    if (::close(fd) != 0 && ok) ok = false, savedErrno = errno;
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) ok = false, savedErrno = errno;
    if (!ok) {
        ::unlink(temp.c_str());
        return fail(path, std::strerror(savedErrno), error);
    }
    syncFolder(folder);
    return true;
}

}  // namespace

bool writeFileAtomically(const fs::path& path, std::string_view bytes, std::string* error) {
    return commitAtomically(path, [&](int fd) { return writeAll(fd, bytes); }, error);
}

bool copyFileAtomically(const fs::path& from, const fs::path& to, std::string* error) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return fail(to, "cannot read " + from.string() + ": " + std::strerror(errno), error);
    struct stat st {};
    // Checks the opened descriptor rather than the path, so the file examined is the one copied.
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return fail(to, from.string() + " is not a file", error);
    }
    const bool ok = commitAtomically(to, [&](int fd) { return copyAll(in, fd, static_cast<size_t>(st.st_size)); }, error);
    ::close(in);
    return ok;
}

bool exchangePaths(const fs::path& a, const fs::path& b, std::string* error) {
    auto failed = [&](int code) {
        std::string why = std::strerror(code);
        logLine("Cannot exchange " + a.string() + " and " + b.string() + ": " + why);
        if (error) *error = why;
        return false;
    };
    if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0) {
        syncFolder(a.parent_path());
        if (b.parent_path() != a.parent_path()) syncFolder(b.parent_path());
        return true;
    }
    // Only these two codes mean that exchanging is unsupported. A missing path, for example, fails
    // at once without trying the renames.
    if (errno != EINVAL && errno != ENOSYS) return failed(errno);
    // Three renames, each undone when a later one fails.
    auto aside = uniqueRandomFilePath(a.parent_path(), a.filename().string().substr(0, 100) + ".swap-", "");
    if (!aside) return failed(EEXIST);
    if (::rename(a.c_str(), aside->c_str()) != 0) return failed(errno);
    if (::rename(b.c_str(), a.c_str()) != 0) {
        // Saved before the undo, since that rename may set errno itself.
        int code = errno;
        ::rename(aside->c_str(), a.c_str());
        return failed(code);
    }
    if (::rename(aside->c_str(), b.c_str()) != 0) {
        // The undo runs in reverse order: b's entry must leave a's name before the aside entry can
        // return to it.
        int code = errno;
        ::rename(a.c_str(), b.c_str());
        ::rename(aside->c_str(), a.c_str());
        return failed(code);
    }
    syncFolder(a.parent_path());
    return true;
}

std::optional<std::string> readFile(const fs::path& path, size_t maxBytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    // Refuses an oversized file before reading any of it; the check in the loop covers files that
    // grow or report a smaller size.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uintmax_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return std::nullopt;
    }
    std::string out;
    out.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        // out.size() does not exceed maxBytes here, so the subtraction cannot wrap. With a limit
        // of 10 and 8 bytes held, reading 3 more gives nothing instead of a cut-off text.
        if (static_cast<size_t>(n) > maxBytes - out.size()) {  // grown since it was measured
            ::close(fd);
            return std::nullopt;
        }
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
}

std::optional<fs::path> uniqueFilePath(const fs::path& folder, const std::function<std::string()>& makeName,
                                       bool reserve, int maxDraws) {
    for (int draw = 0; draw < maxDraws; ++draw) {
        std::string name = makeName();
        // A rejected name uses up a draw, so a makeName that yields only unsafe names still ends
        // after maxDraws.
        if (!isSafePathComponent(name)) continue;
        fs::path candidate = folder / name;
        if (reserve) {
            // O_EXCL makes the test and the creation one step. Without reserve, the name is only
            // known to be free at the moment of the check.
            int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd >= 0) {
                ::close(fd);
                return candidate;
            }
            if (errno == EEXIST) continue;
            // Anything but a taken name, such as a missing folder, would fail for other names too,
            // so drawing stops.
            logLine("Cannot create " + candidate.string() + ": " + std::strerror(errno));
            return std::nullopt;
        }
        std::error_code ec;
        // Looks at the entry itself, so a dangling symbolic link counts as taken.
        if (!fs::exists(fs::symlink_status(candidate, ec))) {
            if (!ec || ec == std::errc::no_such_file_or_directory) return candidate;
        }
    }
    logLine("No free file name in " + folder.string());
    return std::nullopt;
}

std::optional<fs::path> uniqueRandomFilePath(const fs::path& folder, std::string_view prefix,
                                             std::string_view extension, bool reserve) {
    return uniqueFilePath(
        folder,
        [&] {
            return std::string(prefix) + std::to_string(Random::shared().next()) + std::string(extension);
        },
        reserve);
}

std::optional<fs::path> uniqueNumberedFilePath(const fs::path& folder, std::string_view prefix,
                                               std::string_view extension, int count) {
    auto nameFor = [&](uint32_t n) {
        return folder / (std::string(prefix) + std::to_string(n) + std::string(extension));
    };
    auto taken = [](const fs::path& path) {
        std::error_code ec;
        return fs::exists(fs::symlink_status(path, ec));
    };
    if (count <= 0) return std::nullopt;
    for (int draw = 0; draw < count; ++draw) {
        // uniform takes count as its bound; the guard above keeps zero and negative counts from
        // reaching the unsigned cast.
        auto path = nameFor(Random::shared().uniform(static_cast<uint32_t>(count)));
        if (!taken(path)) return path;
    }
    // Random draws can repeat and miss a gap. With count 3 and numbers 0 and 1 taken, three draws
    // may all hit those two, and this scan still finds 2.
    for (int n = 0; n < count; ++n)
        if (!taken(nameFor(static_cast<uint32_t>(n)))) return nameFor(static_cast<uint32_t>(n));
    return std::nullopt;
}

}  // namespace foundation
