#include "kit/PackInstaller.h"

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
    std::shared_ptr<StickerClass> pack;
    StickerClass snapshot;  // the pack's fields as they were at the start
    PackInstallCallbacks callbacks;
    Key key;
    fs::path zip;
    std::shared_ptr<net::HttpTask> task;
    std::atomic<bool> cancelled{false};
};

namespace {

bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Escapes what an address may not hold (spaces, non-ASCII bytes, quotes ...)
// and keeps its structure and any escapes it already has.
std::string escapeAddress(std::string_view text) {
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
    const std::string& name = *pack.strName;
    auto listed = [&] {
        auto names = kind.installedNames();
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    if (listed()) return true;
    switch (kind.itemType) {
        case 1: DBController::addStickerCategoryWithName(name, pack.strColor.value_or(""), pack.strIsGif.value_or("")); break;
        case 2: DBController::addFilterCategoryWithName(name); break;
        case 3: DBController::addBorderCategoryWithName(name); break;
        case 5: DBController::addOverlayCategoryWithName(name); break;
        default: return false;
    }
    return listed();
}

}  // namespace

PackInstaller& PackInstaller::shared() {
    static auto* installer = new PackInstaller();
    return *installer;
}

PackInstaller::PackInstaller(net::HttpClient& client) : client_(client) {}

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
    if (url.size() > suffix.size() && url.ends_with(suffix)) {
        // The name is one path segment: "/", "?", "#" and "%" in it are data.
        address = escapeAddress(std::string_view(url).substr(0, url.size() - suffix.size())) +
                  foundation::percentEncodeQueryValue(*pack.strName) + ".zip";
    } else {
        address = escapeAddress(url);
    }
    auto parsed = net::Url::parse(address);
    if (!parsed || !parsed->isHttp() || parsed->host.empty()) {
        foundation::logf("Pack %s skipped: its address is not http(s)", pack.strName->c_str());
        return std::nullopt;
    }
    return address;
}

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
    if (running_.count(job->key)) return PackInstallStart::AlreadyRunning;
    job->zip = *zip;
    running_[job->key] = job;
    setProgress(job, 0.01f);

    std::weak_ptr<bool> alive = alive_;
    net::DownloadRequest request;
    request.url = *address;
    request.name = "pack " + *pack->strName;
    request.destination = net::DownloadRequest::to(job->zip);
    request.maxBodyBytes = PackUnpacker::kMaxDownloadBytes;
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
    job->task = client_.download(std::move(request));
    return PackInstallStart::Started;
}

void PackInstaller::downloaded(const std::shared_ptr<Install>& job, const net::DownloadResult& result) {
    if (!result.ok() || job->cancelled) {
        foundation::logf("Error: %s", result.ok() ? "cancelled" : result.errorText.c_str());
        // A download that failed left nothing at the zip's place; one that
        // ended just as it was cancelled did.
        if (result.ok()) PackUnpacker::removePack(job->zip.parent_path(), *job->snapshot.strName, false);
        finish(job, false);
        return;
    }
    foundation::logf("File downloaded to: %s", result.path.c_str());
    std::weak_ptr<bool> alive = alive_;
    queue_.async([this, alive, job] {
        bool installed = !job->cancelled && installZip(job->zip, job->snapshot, &job->cancelled);
        foundation::dispatchMain([this, alive, job, installed] {
            auto life = alive.lock();
            if (!life || !*life) return;
            finish(job, installed && !job->cancelled);
        });
    });
}

bool PackInstaller::upzipFileAtPath(const fs::path& zip, const StickerClass& pack) {
    return installZip(zip, pack, nullptr);
}

bool PackInstaller::installZip(const fs::path& zip, const StickerClass& pack, const std::atomic<bool>* cancelled) {
    const PackKind* kind = PackKind::forItemType(pack.itemType);
    if (!kind || !pack.strName || !PackKind::isValidPackName(*pack.strName)) return false;
    const std::string& name = *pack.strName;
    const fs::path kindFolder = kind->folderPath();
    foundation::logf("%s Downloaded : %s", kind->word, name.c_str());
    std::string error;
    if (!PackUnpacker::unpack(zip, kindFolder, name, &error)) {
        foundation::logf("Pack %s not installed: %s", name.c_str(), error.c_str());
        PackUnpacker::removePack(kindFolder, name, false);
        return false;
    }
    bool recorded = false;
    if (!cancelled || !*cancelled) {
        if (kind->itemType == 4) {
            recorded = PackUnpacker::registerFontPack(kindFolder / name, name);
            if (recorded) FontLoader::loadFont();
        } else {
            recorded = recordPack(*kind, pack);
        }
    }
    if (!recorded || (cancelled && *cancelled)) {
        foundation::logf("Pack %s not installed: %s", name.c_str(), recorded ? "cancelled" : "its catalogue row failed");
        PackUnpacker::removePack(kindFolder, name, true);
        return false;
    }
    return true;
}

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
    running_.erase(job->key);
    float progress = installed ? 1.0f : 0.0f;
    job->pack->progress = progress;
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
    for (auto& [token, observer] : observers)
        if (observer) observer(pack, progress, finished);
}

bool PackInstaller::isInstalling(const StickerClass& pack) const {
    return pack.strName && running_.count({pack.itemType, *pack.strName}) > 0;
}

void PackInstaller::cancel(const StickerClass& pack) {
    if (!pack.strName) return;
    auto it = running_.find({pack.itemType, *pack.strName});
    if (it == running_.end()) return;
    it->second->cancelled = true;
    if (it->second->task) it->second->task->cancel();
}

uint64_t PackInstaller::addObserver(Observer observer) {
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
    return foundation::RunLoop::main().runUntil([this] { return running_.empty(); }, timeoutSeconds);
}

}  // namespace velta
