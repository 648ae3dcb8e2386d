#pragma once
// The one pack installer: every screen and panel that offers a content pack
// (the store list, the store home and its detail sheet, the store listing,
// the editors' download panels, the sticker picker) installs through it.
//
//   PackInstaller::shared().install(pack, {
//       .progress = [](float p) { ring->setValue(p * 100); },
//       .completion = [](bool installed) { installed ? showOpen() : toast("Fail to download."); },
//   });
//
// The sequence, written once:
// 1. The pack's name must be one safe path component and its kind 1 to 5;
//    the download address is the pack's strUrl with the pack's name part
//    percent-encoded as one path segment, and it must be http(s). Otherwise
//    nothing is written, "progress" goes back to 0 and the completion
//    reports failure.
// 2. progress := 0.01; the zip downloads into a working folder beside the
//    kind folder (kept only when it arrived whole with a 2xx status, capped
//    at PackUnpacker::kMaxDownloadBytes); progress follows the download's
//    fraction when the server sends a length, but stays below 1 until the
//    install succeeded.
// 3. On the install queue: confined unzip into Documents/<KIND>/ with the
//    pack caps and the pack's name as the expected top folder; the kind's
//    catalogue row (added only when the catalogue does not list the name
//    yet, so the installer never makes a duplicate row); for a font pack
//    every font file registered with its Fonts row, then the Fonts table
//    loaded again (AppDelegate::loadFont).
// 4. Only when all of that succeeded: the zip replaces Documents/<KIND>/
//    <name>.zip, progress := 1 and completion(true). A failure or cancel
//    at any step leaves what was there before the install began: the
//    download is removed, an earlier folder of the pack (moved aside while
//    the new one was unpacked) comes back and an earlier zip is never
//    touched; progress goes back to 0 and completion(false) comes.
//
// One install per pack (kind and name): a second install() of a pack whose
// install runs does nothing and returns AlreadyRunning.
//
// Threads. Downloads run on the HTTP client's worker; unzip, rows and fonts
// run on one serial install queue, so installs never overlap and the main
// thread keeps drawing. Every callback, and every write of the pack's
// "progress", happens on the main queue: the records are shared with the
// screens, which read them there.
// This departs from two simpler designs on purpose. Installing on the main
// queue inside the download's completion (the natural choice for the store
// listing pages, the editors' download panels and the sticker picker) would
// freeze the window for as long as a large pack takes to unzip. Installing
// on a global concurrent queue (the natural choice for the store list and
// the store home) would let two installs write one kind folder and the
// catalogue at once. So every caller gets the serial install queue; a
// caller that refreshed right after an in-place install refreshes from the
// completion instead, which comes after the row and the fonts exist.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/PackKind.h"
#include "model/StickerClass.h"
#include "platform/foundation/SerialQueue.h"
#include "platform/net/HttpClient.h"

namespace velta {

struct PackInstallCallbacks {
    // The pack's new progress (0.01, then download fractions below 1, then 1
    // on success or 0 on failure); main queue.
    std::function<void(float progress)> progress;
    // Once per install, on the main queue: true when the pack is installed.
    std::function<void(bool installed)> completion;
};

enum class PackInstallStart {
    Started,         // the install runs; the completion will come
    AlreadyRunning,  // an install of this pack runs; nothing was done
    Refused,         // bad name, kind or address: progress 0, completion(false) comes
};

class PackInstaller {
public:
    // The app's installer (never destroyed), using the shared HTTP client.
    static PackInstaller& shared();

    explicit PackInstaller(net::HttpClient& client = net::HttpClient::shared());
    ~PackInstaller();
    PackInstaller(const PackInstaller&) = delete;
    PackInstaller& operator=(const PackInstaller&) = delete;

    // Lets the unpacking already handed over finish. The app calls it before
    // it quits: the installer is never destroyed, so an unpacking still
    // running would otherwise outlive the container it writes into.
    void waitForUnpacking() { queue_.waitIdle(); }

    // Downloads and installs `pack`. See the sequence above. These and the
    // observer calls below belong to the main thread.
    PackInstallStart install(const std::shared_ptr<StickerClass>& pack, PackInstallCallbacks callbacks = {});
    // True while an install of a pack of this kind and name runs.
    bool isInstalling(const StickerClass& pack) const;
    // Stops the install of that pack: it then fails (zip and folder removed,
    // progress 0, completion(false)). Nothing when none runs.
    void cancel(const StickerClass& pack);

    // Every screen may watch every install (a list's rows, the detail
    // sheet): the observer hears each progress change and each end, on the
    // main queue. Returns a token for removeObserver.
    using Observer = std::function<void(const std::shared_ptr<StickerClass>& pack, float progress, bool finished)>;
    uint64_t addObserver(Observer observer);
    void removeObserver(uint64_t token);

    // ---- The steps, for callers that already hold the zip (any thread).
    // Installs the zip at Documents/<KIND>/<name>.zip: steps 3 of the
    // sequence, undone on failure (the zip is removed, an earlier folder of
    // the pack comes back). True when the pack is installed.
    static bool upzipFileAtPath(const std::filesystem::path& zip, const StickerClass& pack);
    // Registers one font file and records its Fonts row; false when the file
    // is unreadable or no font.
    static bool addFontInApp(const std::filesystem::path& file, std::string_view fontPack,
                             std::string_view fullName);
    // The folder's names without ".DS_Store" and "__MACOSX".
    static std::vector<std::string> listFileAtPath(const std::filesystem::path& folder);
    // The address the pack's zip is fetched from, or nothing (logged) when
    // it is not http(s) or the pack has no address or no valid name.
    static std::optional<std::string> downloadAddress(const StickerClass& pack);

    // Tests: waits (pumping the main loop) until no install runs.
    bool waitUntilIdle(double timeoutSeconds = 30);

private:
    struct Install;
    using Key = std::pair<uint64_t, std::string>;

    // `placeZipAt`: the zip is a download to move there once the pack is
    // installed (the earlier zip stays until then); without it the zip lies
    // in place already and goes when the install fails.
    static bool installZip(const std::filesystem::path& zip, const StickerClass& pack,
                           const std::atomic<bool>* cancelled, const std::filesystem::path* placeZipAt);
    void downloaded(const std::shared_ptr<Install>& job, const net::DownloadResult& result);
    void finishLater(const std::shared_ptr<Install>& job);
    void finish(const std::shared_ptr<Install>& job, bool installed);
    void setProgress(const std::shared_ptr<Install>& job, float progress);
    void notify(const std::shared_ptr<StickerClass>& pack, float progress, bool finished);

    net::HttpClient& client_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // callbacks check it
    std::map<Key, std::shared_ptr<Install>> running_;  // main thread only
    std::map<uint64_t, Observer> observers_;           // main thread only
    uint64_t nextObserver_ = 1;
    foundation::SerialQueue queue_{"pack installs"};
};

}  // namespace velta
