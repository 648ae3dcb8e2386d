#pragma once
// Hands a document to another app with a type identifier (for example
// "net.whatsapp.image"): the file is copied into the container's outbox
// folder (Library/Outbox, under a new name), and the hand-off is recorded,
// so the copy stays valid whatever the app later does with its own file.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sys {

struct Handoff {
    std::filesystem::path source;
    std::filesystem::path outboxFile;
    std::string typeIdentifier;
};

class DocumentHandoff {
public:
    static std::filesystem::path outboxFolder();
    // The outbox copy, or nothing (with `error`) when the file cannot be
    // read or copied, or no type identifier is given.
    static std::optional<Handoff> present(const std::filesystem::path& file, const std::string& typeIdentifier,
                                          std::string* error = nullptr);
    // What was handed off in this run, oldest first.
    static std::vector<Handoff> handoffs();
    static void clear();
};

}  // namespace sys
