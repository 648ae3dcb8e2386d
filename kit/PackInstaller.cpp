/*
 * Installs packs: fetches the zip, unpacks it, records the pack in the catalogue and reports
 * progress. install() registers a job in running_ and starts the download into a working folder;
 * downloaded() passes the job to queue_, where installZip() does the file work, and the result
 * returns to the main thread, where finish() removes the job and tells observers and callbacks.
 * running_ allows one job per item type and name. Callbacks that may come late test alive_ before
 * they use the installer. A failed install puts the pack's earlier folder back.
 */
#include "kit/PackInstaller.h"

#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <cctype>

#include "app/FontLoader.h"
#include "app/PackUnpacker.h"
#include "model/DBController.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/Url.h"

namespace velta {

namespace fs = std::filesystem;

// One install in flight. The worker only reads `snapshot`, `zip` and
// `cancelled`; everything else belongs to the main thread.
struct PackInstaller::Install {
    // The caller's own object: its progress is written here during the install, on the main
    // thread.
    std::shared_ptr<StickerClass> pack;
    // The worker reads this copy, so changes to `pack` on the main thread cannot race with it.
    StickerClass snapshot;  // the pack's fields as they were at the start
    PackInstallCallbacks callbacks;
    // Filled in only after the kind and name have passed their checks; a refused job has no entry
    // in running_.
    Key key;
    fs::path zip;      // where the pack's zip lies once it is installed
    fs::path staging;  // a working folder beside the kind folder: the download lands here
    std::shared_ptr<net::HttpTask> task;
    // Set on the main thread and read by the worker, hence atomic.
    std::atomic<bool> cancelled{false};
};

namespace {

bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Escapes what an address may not hold (spaces, non-ASCII bytes, quotes ...)
// and keeps its structure and any escapes it already has.
std::string escapeAddress(std::string_view text) {
    // Letters, digits and these characters pass unchanged. "%" is not among them: it passes only
    // before two hex digits, so "a b%20c%" becomes "a%20b%20c%25".
    static constexpr std::string_view kept = "-._~!$&'()*+,;=:@/?#[]";
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        bool escape = c == '%' && i + 2 < text.size() && isHex(text[i + 1]) && isHex(text[i + 2]);
        if (std::isalnum(c) || kept.find(static_cast<char>(c)) != std::string_view::npos || escape) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Adds the kind's catalogue row unless the catalogue lists the name; true
// when the name is listed afterwards.
bool recordPack(const PackKind& kind, const StickerClass& pack) {
    // The name is dereferenced unchecked; installZip() has tested it by then.
    const std::string& name = *pack.strName;
    // Asks the catalogue afresh on each call. The second call, after the insert, is how a failed
    // insert is noticed.
    auto listed = [&] {
        auto names = kind.installedNames();
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    if (listed()) return true;
    // Type 4 is handled in installZip() through registerFontPack(). A new kind needs a case here,
    // or its unlisted packs fail to install.
    switch (kind.itemType) {
        case 1: DBController::addStickerCategoryWithName(name, pack.strColor.value_or(""), pack.strIsGif.value_or("")); break;
        case 2: DBController::addFilterCategoryWithName(name); break;
        case 3: DBController::addBorderCategoryWithName(name); break;
        case 5: DBController::addOverlayCategoryWithName(name); break;
        default: return false;
    }
    return listed();
}

// A new working folder beside `kindFolder` (hidden, so no listing of the
// kind folder sees it); nothing when it cannot be made.
std::optional<fs::path> makeWorkFolder(const fs::path& kindFolder) {
    std::error_code ec;
    fs::create_directories(kindFolder, ec);
    // For a kind folder "Overlays" the pattern is ".Overlays.install-XXXXXX" in the same parent.
    // Being beside the kind folder lets files move between the two by a plain rename, which does
    // not work across file systems.
    std::string pattern = (kindFolder.parent_path() / ("." + kindFolder.filename().string() + ".install-XXXXXX")).string();
    // mkdtemp() replaces the X's in `pattern` itself, so the string holds the real path
    // afterwards.
    if (!::mkdtemp(pattern.data())) return std::nullopt;
    return fs::path(pattern);
}

void removeWorkFolder(const fs::path& folder) {
    std::error_code ec;
    if (!folder.empty()) fs::remove_all(folder, ec);
}

// The pack's folder as it was before an install: moved into the working
// folder while the new one is unpacked, put back unless the install
// succeeded (keep()).
class EarlierFolder {
public:
    EarlierFolder(fs::path folder, const fs::path& work) : folder_(std::move(folder)), aside_(work / "earlier") {
        std::error_code ec;
        // symlink_status() does not follow links, so a link with a missing target still counts as
        // an earlier install. With nothing there, neither flag is set, and the destructor only
        // clears what a failed install left.
        if (fs::symlink_status(folder_, ec).type() == fs::file_type::not_found) return;
        fs::rename(folder_, aside_, ec);
        moved_ = !ec;
        failed_ = bool(ec);
        if (ec) foundation::logf("Pack %s not installed: the installed pack cannot be moved aside: %s",
                                 folder_.filename().c_str(), ec.message().c_str());
    }
    ~EarlierFolder() {
        if (kept_ || failed_) return;  // installed, or nothing was touched
        std::error_code ec;
        // The failed install's folder has to go first, since a folder cannot be renamed onto one
        // that has content.
        fs::remove_all(folder_, ec);  // whatever the failed install put there
        if (moved_) fs::rename(aside_, folder_, ec);
        if (ec) foundation::logf("Pack %s: the earlier install could not be put back: %s", folder_.filename().c_str(),
                                 ec.message().c_str());
    }
    // A copy would run the clean-up and the move back a second time.
    EarlierFolder(const EarlierFolder&) = delete;
    EarlierFolder& operator=(const EarlierFolder&) = delete;

    bool failed() const { return failed_; }
    void keep() { kept_ = true; }

private:
    fs::path folder_, aside_;
    // moved_ and failed_ are never both true. With failed_ set the folder is still in its old
    // place, so the destructor must not remove it.
    bool moved_ = false, failed_ = false, kept_ = false;
};

}  // namespace

PackInstaller& PackInstaller::shared() {
    // Created on first use and never destroyed, so no destructor runs at exit while work may still
    // be under way.
    static auto* installer = new PackInstaller();
    return *installer;
}

PackInstaller::PackInstaller(net::HttpClient& client) : client_(client) {}

// Stops the running downloads and clears the alive flag; callbacks that arrive later return
// without using the installer, so these installs get no completion call.
PackInstaller::~PackInstaller() {
    for (auto& [key, job] : running_) {
        job->cancelled = true;
        if (job->task) job->task->cancel();
    }
    *alive_ = false;
}

std::optional<std::string> PackInstaller::downloadAddress(const StickerClass& pack) {
    if (!pack.strName || !PackKind::isValidPackName(*pack.strName)) {
        foundation::logLine("Pack skipped: its name is not one path component");
        return std::nullopt;
    }
    if (!pack.strUrl || pack.strUrl->empty()) {
        foundation::logf("Pack %s skipped: it has no address", pack.strName->c_str());
        return std::nullopt;
    }
    const std::string& url = *pack.strUrl;
    const std::string suffix = *pack.strName + ".zip";
    std::string address;
    // An address that ends in the plain name has that name encoded as a whole: "Pop#1.zip" becomes
    // "Pop%231.zip", where escapeAddress() would keep "#" as the start of a fragment. For the pack
    // "My Pack", an address ending in "My%20Pack.zip" does not match and takes the other branch,
    // which keeps its escapes.
    if (url.size() > suffix.size() && url.ends_with(suffix)) {
        // The name is one path segment: "/", "?", "#" and "%" in it are data.
        address = escapeAddress(std::string_view(url).substr(0, url.size() - suffix.size())) +
                  foundation::percentEncodeQueryValue(*pack.strName) + ".zip";
    } else {
        address = escapeAddress(url);
    }
    // The check runs on the escaped text, which is the one that will be requested.
    auto parsed = net::Url::parse(address);
    if (!parsed || !parsed->isHttp() || parsed->host.empty()) {
        foundation::logf("Pack %s skipped: its address is not http(s)", pack.strName->c_str());
        return std::nullopt;
    }
    return address;
}

// Belongs on the main thread, like the rest of the job's state. A null pack is refused without a
// callback; other refusals report progress 0 and completion(false) through finishLater().
PackInstallStart PackInstaller::install(const std::shared_ptr<StickerClass>& pack, PackInstallCallbacks callbacks) {
    if (!pack) return PackInstallStart::Refused;
    auto job = std::make_shared<Install>();
    job->pack = pack;
    job->snapshot = *pack;
    job->callbacks = std::move(callbacks);
    const PackKind* kind = PackKind::forItemType(pack->itemType);
    auto address = downloadAddress(*pack);
    auto zip = PackKind::packZip(*pack);
    if (!kind || !address || !zip) {
        if (!kind) foundation::logf("Pack skipped: kind %llu is not a pack kind", static_cast<unsigned long long>(pack->itemType));
        finishLater(job);
        return PackInstallStart::Refused;
    }
    job->key = {pack->itemType, *pack->strName};
    // The new job is dropped here together with its callbacks. The caller can follow the running
    // install through addObserver().
    if (running_.count(job->key)) return PackInstallStart::AlreadyRunning;
    auto staging = makeWorkFolder(kind->folderPath());
    if (!staging) {
        foundation::logf("Pack %s skipped: no working folder", pack->strName->c_str());
        finishLater(job);
        return PackInstallStart::Refused;
    }
    job->zip = *zip;
    job->staging = *staging;
    // The job is registered before the first progress report, so isInstalling() is already true
    // for whoever hears it.
    running_[job->key] = job;
    setProgress(job, 0.01f);

    // The request's callbacks hold a plain `this`, so each one checks this flag first.
    std::weak_ptr<bool> alive = alive_;
    net::DownloadRequest request;
    request.url = *address;
    request.name = "pack " + *pack->strName;
    // The earlier zip stays where it is until the new one is installed.
    request.destination = net::DownloadRequest::to(job->staging / job->zip.filename());
    request.maxBodyBytes = PackUnpacker::kMaxDownloadBytes;
    // A fraction of 0 is reported as 0.01 and a fraction of 1 as 0.99; only finish() sets 1. After
    // a cancel no further download progress is reported.
    request.progress = [this, alive, job](double fraction) {
        auto life = alive.lock();
        if (!life || !*life || job->cancelled) return;
        // 1 means installed: the download alone stays below it.
        setProgress(job, std::clamp(static_cast<float>(fraction), 0.01f, 0.99f));
    };
    request.completion = [this, alive, job](const net::DownloadResult& result) {
        auto life = alive.lock();
        if (!life || !*life) return;
        downloaded(job, result);
    };
    // `task` is empty until download() returns. If an observer cancels during the first progress
    // report, just the flag is set, and downloaded() discards the result.
    job->task = client_.download(std::move(request));
    return PackInstallStart::Started;
}

// On failure or cancel the working folder goes and the job ends here. Otherwise the slow file work
// moves to queue_, so the main thread is not held up.
void PackInstaller::downloaded(const std::shared_ptr<Install>& job, const net::DownloadResult& result) {
    if (!result.ok() || job->cancelled) {
        foundation::logf("Error: %s", result.ok() ? "cancelled" : result.errorText.c_str());
        removeWorkFolder(job->staging);
        finish(job, false);
        return;
    }
    foundation::logf("File downloaded to: %s", result.path.c_str());
    std::weak_ptr<bool> alive = alive_;
    queue_.async([this, alive, job] {
        // The flag is tested again because a cancel may come while the job waits in the queue.
        bool installed = !job->cancelled && installZip(job->staging / job->zip.filename(), job->snapshot,
                                                       &job->cancelled, &job->zip);
        // Removed after success and failure alike: a successful install has already moved the zip
        // out.
        removeWorkFolder(job->staging);
        // running_, the pack's progress and the callbacks belong to the main thread, so the worker
        // hands over just its result.
        foundation::dispatchMain([this, alive, job, installed] {
            auto life = alive.lock();
            if (!life || !*life) return;
            finish(job, installed && !job->cancelled);
        });
    });
}

// Does the whole install on the calling thread before it returns. There is no job, so it cannot be
// cancelled and reports no progress, and a successful install leaves the zip where it is.
bool PackInstaller::upzipFileAtPath(const fs::path& zip, const StickerClass& pack) {
    return installZip(zip, pack, nullptr, nullptr);
}

// The order is: move the old folder aside, unpack, record, place the zip, keep. `cancelled` and
// `placeZipAt` may be null; a null `placeZipAt` marks a zip handed over in place.
bool PackInstaller::installZip(const fs::path& zip, const StickerClass& pack, const std::atomic<bool>* cancelled,
                               const fs::path* placeZipAt) {
    const PackKind* kind = PackKind::forItemType(pack.itemType);
    if (!kind || !pack.strName || !PackKind::isValidPackName(*pack.strName)) return false;
    const std::string& name = *pack.strName;
    const fs::path kindFolder = kind->folderPath();
    foundation::logf("%s Downloaded : %s", kind->word, name.c_str());
    // A zip handed over in place goes when its install fails; a downloaded
    // one is the caller's to remove, and the earlier zip stays.
    auto failed = [&](const char* why) {
        foundation::logf("Pack %s not installed: %s", name.c_str(), why);
        if (!placeZipAt) PackUnpacker::removePack(kindFolder, name, false);
        return false;
    };
    auto work = makeWorkFolder(kindFolder);
    if (!work) return failed("no working folder");
    struct WorkFolder {
        fs::path path;
        ~WorkFolder() { removeWorkFolder(path); }
    } workFolder{*work};
    // Must be declared after `workFolder`. Locals are destroyed in reverse order, so the old
    // folder is moved back out of the working folder before that is deleted; swapped, a failed
    // install would lose it.
    EarlierFolder earlier(kindFolder / name, *work);
    if (earlier.failed()) return failed("the installed pack cannot be moved aside");
    std::string error;
    if (!PackUnpacker::unpack(zip, kindFolder, name, &error)) return failed(error.c_str());
    bool recorded = false;
    // A cancel seen here keeps the pack from being recorded at all. The test is repeated below for
    // one that arrives during recording.
    if (!cancelled || !*cancelled) {
        if (kind->itemType == 4) {
            recorded = PackUnpacker::registerFontPack(kindFolder / name, name);
            // Fonts are loaded again only once the pack is registered.
            if (recorded) FontLoader::loadFont();
        } else {
            recorded = recordPack(*kind, pack);
        }
    }
    if (!recorded || (cancelled && *cancelled)) return failed(recorded ? "cancelled" : "its catalogue row failed");
    // The zip is placed last because the rename replaces an earlier zip of that name. A failure in
    // a step before it leaves that zip as it was, and a failed rename still has the old folder put
    // back.
    if (placeZipAt) {
        std::error_code ec;
        fs::rename(zip, *placeZipAt, ec);
        if (ec) return failed(("its zip cannot be put in place: " + ec.message()).c_str());
    }
    // No step after this can fail; until here each return restores the earlier folder.
    earlier.keep();
    return true;
}

// Reports a refusal in a separate main-thread task, so the caller can have the return value of
// install() first. It leaves running_ alone, since the job was never entered there.
void PackInstaller::finishLater(const std::shared_ptr<Install>& job) {
    job->pack->progress = 0;
    std::weak_ptr<bool> alive = alive_;
    foundation::dispatchMain([this, alive, job] {
        auto life = alive.lock();
        if (!life || !*life) return;
        notify(job->pack, 0, true);
        if (job->callbacks.progress) job->callbacks.progress(0);
        if (job->callbacks.completion) job->callbacks.completion(false);
    });
}

void PackInstaller::finish(const std::shared_ptr<Install>& job, bool installed) {
    // Erased first, so a callback finds isInstalling() false and may start the same pack again.
    // `job` must not refer to the entry in running_ itself, which this line destroys; the callers
    // pass their own pointer.
    running_.erase(job->key);
    float progress = installed ? 1.0f : 0.0f;
    job->pack->progress = progress;
    // Observers hear of the end before the job's own callbacks, and completion comes last.
    notify(job->pack, progress, true);
    if (job->callbacks.progress) job->callbacks.progress(progress);
    if (job->callbacks.completion) job->callbacks.completion(installed);
}

void PackInstaller::setProgress(const std::shared_ptr<Install>& job, float progress) {
    job->pack->progress = progress;
    notify(job->pack, progress, false);
    if (job->callbacks.progress) job->callbacks.progress(progress);
}

void PackInstaller::notify(const std::shared_ptr<StickerClass>& pack, float progress, bool finished) {
    // Observers may remove themselves while they are told.
    auto observers = observers_;
    // The round runs over a copy, so an observer removed during it may still be called once more,
    // and one added is first called in the next round.
    for (auto& [token, observer] : observers)
        if (observer) observer(pack, progress, finished);
}

bool PackInstaller::isInstalling(const StickerClass& pack) const {
    // The item type is part of the key, so packs of two kinds may share a name and install side by
    // side.
    return pack.strName && running_.count({pack.itemType, *pack.strName}) > 0;
}

// Only asks the install to stop. The job stays in running_ until its download or worker reports
// back, so install() answers AlreadyRunning for the pack until then.
void PackInstaller::cancel(const StickerClass& pack) {
    if (!pack.strName) return;
    auto it = running_.find({pack.itemType, *pack.strName});
    if (it == running_.end()) return;
    // The flag is set before the task is stopped, so a completion set off by the cancel already
    // sees it.
    it->second->cancelled = true;
    if (it->second->task) it->second->task->cancel();
}

uint64_t PackInstaller::addObserver(Observer observer) {
    // Tokens count upwards and are not reused, so removing an old token cannot hit a newer
    // observer.
    uint64_t token = nextObserver_++;
    observers_[token] = std::move(observer);
    return token;
}

void PackInstaller::removeObserver(uint64_t token) { observers_.erase(token); }

bool PackInstaller::addFontInApp(const fs::path& file, std::string_view fontPack, std::string_view fullName) {
    return FontLoader::addFontInApp(file, fontPack, fullName);
}

std::vector<std::string> PackInstaller::listFileAtPath(const fs::path& folder) {
    return PackUnpacker::listFileAtPath(folder);
}

bool PackInstaller::waitUntilIdle(double timeoutSeconds) {
    // Keeps the main loop running while it waits, because jobs leave running_ through tasks on
    // that loop; simply blocking the main thread would keep them from ending. Refused installs are
    // not in running_, so their callbacks may still be pending afterwards.
    return foundation::RunLoop::main().runUntil([this] { return running_.empty(); }, timeoutSeconds);
}

}  // namespace velta
