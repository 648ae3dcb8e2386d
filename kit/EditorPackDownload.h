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
//
// A panel offers packs of its own kinds only: a pack of any other kind is
// refused before anything is requested ("Fail to download.", logged), so a
// catalogue record of a wrong kind never reaches the installer from here.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/CircularProgressView.h"
#include "platform/ui/View.h"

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
        // The itemTypes the editor's panels offer: filter and background
        // packs unless the editor says otherwise.
        std::vector<uint64_t> kinds{2, 3};
    };

    explicit EditorPackDownload(Host host) : host_(std::move(host)) {}

    // The editor's progress overlay (added hidden to `root`, handed back in
    // `overlay` and `circle`) and the download that drives it, made
    // together: the overlay's Cancel stops the download, and `reselect`
    // gets the pack after an install and after a failure, so the panel of
    // its kind shows its items or offers the pack again.
    static std::shared_ptr<EditorPackDownload> withOverlay(
        ui::View& root, std::vector<uint64_t> kinds, ui::ViewPtr& overlay,
        std::shared_ptr<ui::CircularProgressView>& circle,
        std::function<void(const std::shared_ptr<StickerClass>&)> reselect);

    // Whether a pack of `itemType` is one the editor's panels offer.
    bool offers(uint64_t itemType) const;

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
