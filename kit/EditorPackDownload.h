#pragma once
// A listed pack an editor installs from one of its panels: the connection
// check, the editor's progress overlay, the store's one installer and the
// outcome, the same in every editor.
//
// Installed (the installer's confined unzip and catalogue row both done):
// `installed` gets the pack, and the editor selects the panel's category of
// that kind again so the new items show at once. Failed: the overlay goes,
// "Fail to download." is shown and `notInstalled` gets the pack, so the
// editor offers it again on its panel (the card hid when the download
// began). A download the user stopped from the overlay ends the same way
// without a message.

#include <functional>
#include <memory>

namespace velta {

class StickerClass;

class EditorPackDownload : public std::enable_shared_from_this<EditorPackDownload> {
public:
    static constexpr const char* kFailedText = "Fail to download.";

    // The editor's side; each holds the editor weakly, since an install
    // outlives the screen that started it.
    struct Host {
        std::function<void(bool shown)> overlay;       // shows the overlay (progress 0) or hides it
        std::function<void(float percent)> progress;   // 0 to 100
        std::function<void(const std::shared_ptr<StickerClass>&)> installed;
        std::function<void(const std::shared_ptr<StickerClass>&)> notInstalled;  // optional
    };

    explicit EditorPackDownload(Host host) : host_(std::move(host)) {}

    // Nothing happens without a connection (a toast says so) or for no pack.
    void start(const std::shared_ptr<StickerClass>& pack);
    // The overlay's "Cancel": the install stops and the editor is free at once.
    void stop();
    const std::shared_ptr<StickerClass>& running() const { return task_; }

private:
    void finished(const std::shared_ptr<StickerClass>& pack, bool installed);
    void showOverlay(bool shown) const;

    Host host_;
    std::shared_ptr<StickerClass> task_;
};

}  // namespace velta
