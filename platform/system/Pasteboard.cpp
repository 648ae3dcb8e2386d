/*
 * Holds the last copied string or picture and passes it through an optional bridge. Both setters
 * go through changed(), and the getters and has-tests all go through contents(), so the bridge is
 * consulted in just those two places.
 */
#include "platform/system/Pasteboard.h"

namespace sys {

Pasteboard& Pasteboard::general() {
    static Pasteboard pasteboard;
    return pasteboard;
}

void Pasteboard::changed(PasteboardContents contents) {
    std::function<void(const PasteboardContents&)> write;
    {
        std::lock_guard lock(mutex_);
        contents_ = contents;
        ++changeCount_;
        // Copied under the lock and called after it: mutex_ is not recursive, so a bridge that
        // called back into the pasteboard would otherwise deadlock.
        write = bridge_.write;
    }
    if (write) write(contents);
}

PasteboardContents Pasteboard::contents() const {
    std::function<std::optional<PasteboardContents>()> read;
    {
        std::lock_guard lock(mutex_);
        read = bridge_.read;
    }
    // Only an empty optional falls back to the contents in memory.
    if (read)
        if (auto desktop = read()) return *desktop;
    std::lock_guard lock(mutex_);
    return contents_;
}

// Setting one kind replaces the other, as one copy replaces the last.
void Pasteboard::setString(const std::string& text) { changed({text, nullptr}); }
void Pasteboard::setImage(graphics::ImagePtr image) { changed({std::nullopt, std::move(image)}); }
std::optional<std::string> Pasteboard::string() const { return contents().string; }
graphics::ImagePtr Pasteboard::image() const { return contents().image; }

int Pasteboard::changeCount() const {
    std::lock_guard lock(mutex_);
    return changeCount_;
}

void Pasteboard::setDesktopBridge(DesktopBridge bridge) {
    std::lock_guard lock(mutex_);
    bridge_ = std::move(bridge);
}

void Pasteboard::clear() {
    std::lock_guard lock(mutex_);
    // The bridge goes too, while changeCount_ keeps its value.
    contents_ = {};
    bridge_ = {};
}

}  // namespace sys
