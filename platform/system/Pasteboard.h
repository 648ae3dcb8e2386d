#pragma once
// The general pasteboard: one string and one picture, in memory. The
// window host can connect it to the desktop clipboard through a bridge:
// `write` hears every change made here, `read` (when set) is asked first
// when the app reads, so text copied in another program can be pasted.
// Safe from any thread; the bridge is called without the lock held.

#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "platform/graphics/Image.h"

namespace sys {

struct PasteboardContents {
    std::optional<std::string> string;
    graphics::ImagePtr image;
};

class Pasteboard {
public:
    struct DesktopBridge {
        std::function<void(const PasteboardContents&)> write;
        std::function<std::optional<PasteboardContents>()> read;
    };

    static Pasteboard& general();

    void setString(const std::string& text);
    std::optional<std::string> string() const;
    void setImage(graphics::ImagePtr image);
    graphics::ImagePtr image() const;
    bool hasStrings() const { return string().has_value(); }
    bool hasImages() const { return image() != nullptr; }
    // Goes up by one with every change made here.
    int changeCount() const;

    void setDesktopBridge(DesktopBridge bridge);
    void clear();

private:
    PasteboardContents contents() const;
    void changed(PasteboardContents contents);
    mutable std::mutex mutex_;
    PasteboardContents contents_;
    int changeCount_ = 0;
    DesktopBridge bridge_;
};

}  // namespace sys
