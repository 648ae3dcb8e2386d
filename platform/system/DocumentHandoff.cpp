/*
 * Copies a file into the outbox under a name of its own and remembers the hand-off in a
 * process-wide list guarded by gMutex. The copy is written under a temporary name and then
 * renamed, and only a finished copy is added to the list and recorded as an event. Each failure
 * goes through fail(), which logs the reason and hands it to the caller.
 */
#include "platform/system/DocumentHandoff.h"

#include <mutex>

#include "platform/foundation/Container.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PathComponent.h"
#include "platform/system/EventRecorder.h"

namespace sys {

namespace fs = std::filesystem;

namespace {

std::mutex gMutex;
std::vector<Handoff> gHandoffs;

// The result is always false; present() drops it with the comma operator and returns nullopt. A
// null error pointer is allowed, and the reason is then only logged.
bool fail(std::string* error, const std::string& why) {
    foundation::logf("Document hand-off: %s", why.c_str());
    if (error) *error = why;
    return false;
}

}  // namespace

fs::path DocumentHandoff::outboxFolder() { return foundation::Container::current().library() / "Outbox"; }

std::optional<Handoff> DocumentHandoff::present(const fs::path& file, const std::string& typeIdentifier,
                                                std::string* error) {
    std::error_code ec;
    if (typeIdentifier.empty()) return fail(error, "no type identifier given"), std::nullopt;
    if (!fs::is_regular_file(file, ec)) return fail(error, file.string() + " is not a readable file"), std::nullopt;
    fs::path folder = outboxFolder();
    fs::create_directories(folder, ec);
    std::string name = file.filename().string();
    // The name becomes part of a path in the outbox, so one that is not a safe single component is
    // replaced.
    if (!foundation::isSafePathComponent(name)) name = "document";
    int counter = 0;
    // Each call of the lambda offers the next candidate: "1-photo.jpg", then "2-photo.jpg".
    auto target = foundation::uniqueFilePath(folder, [&] { return std::to_string(++counter) + "-" + name; }, true);
    if (!target) return fail(error, "no name is free in the outbox"), std::nullopt;
    // For "1-photo.jpg" this is ".1-photo.jpg.part". It lies in the same folder, so the rename
    // stays within one file system and no half-written copy shows under the final name.
    fs::path temporary = folder / ("." + target->filename().string() + ".part");
    fs::copy_file(file, temporary, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(temporary, *target, ec);
    if (ec) {
        // The clean-up uses its own error code, because ec still holds the reason reported below.
        std::error_code ignore;
        fs::remove(temporary, ignore);
        fs::remove(*target, ignore);
        return fail(error, "the file cannot be copied: " + ec.message()), std::nullopt;
    }
    Handoff handoff{file, *target, typeIdentifier};
    {
        std::lock_guard lock(gMutex);
        gHandoffs.push_back(handoff);
    }
    EventRecorder::shared().record("documentHandoff", {{"file", target->string()}, {"type", typeIdentifier}});
    return handoff;
}

std::vector<Handoff> DocumentHandoff::handoffs() {
    std::lock_guard lock(gMutex);
    return gHandoffs;
}

void DocumentHandoff::clear() {
    std::lock_guard lock(gMutex);
    // Forgets the list only; the copies stay in the outbox.
    gHandoffs.clear();
}

}  // namespace sys
