/*
 * Fetches template packages and their fonts, installs them and reports progress. startDownload
 * leads to packageDownloaded, which unpacks the archive, starts downloadFonts if fonts are still
 * lacking, and ends in finishPackage. packages_ and fonts_ hold the running work keyed by the
 * template's address; the job's own shared pointer keeps that key valid. Progress lives on the
 * template itself, so observers are told to read it again through ring. Callbacks capture a weak
 * alive_ flag and do nothing once this object is gone.
 */
#include "templates/catalogue/TemplateDownloads.h"

#include <algorithm>

#include "app/AppDelegate.h"
#include "app/FontLoader.h"
#include "app/PackUnpacker.h"
#include "kit/PackInstaller.h"
#include "model/StickerClass.h"
#include "model/TemplateComponent.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PathComponent.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/storage/ZipExtractor.h"
#include "templates/catalogue/TemplateFolders.h"

namespace velta {

namespace fs = std::filesystem;

namespace {

// Both ends keep a running download strictly between 0 and 1: 0 means not downloaded, and 1 is set
// only after the package is unpacked.
constexpr float kStartProgress = 0.01f, kLastDownloadProgress = 0.99f;
constexpr double kFontRingValue = 99;

// The lock fails once the owner is destroyed. The bool covers the destructor's own run, when
// alive_ still exists but the maps must no longer be touched.
bool isAlive(const std::weak_ptr<bool>& alive) {
    auto life = alive.lock();
    return life && *life;
}

// A new name beside `target` that nothing uses yet.
std::optional<fs::path> stagingFolder(const fs::path& target) {
    // Placed in the target's parent, so that folder must exist first; startDownload sees to it
    // with makeCategoryFolder. For a target "Card" the name starts with ".Card.unzip".
    constexpr int kNameCount = 1 << 20;
    return foundation::uniqueNumberedFilePath(target.parent_path(), "." + target.filename().string() + ".unzip", "",
                                              kNameCount);
}

// What the package holds: its entries, or the one folder they all sit in
// when that folder is named after the template.
fs::path packageContent(const fs::path& staging, const std::string& name) {
    // "Card/a.png" in package "Card" gives the inner folder, while loose files at the top give the
    // staging folder. A single folder with another name is kept as it is, one level down.
    // symlink_status does not follow links, so a link with the right name isn't taken for the
    // folder.
    auto entries = PackUnpacker::listFileAtPath(staging);
    std::error_code ec;
    if (entries.size() == 1 && entries[0] == name && fs::is_directory(fs::symlink_status(staging / name, ec)))
        return staging / name;
    return staging;
}

}  // namespace

struct TemplateDownloads::Package {
    std::shared_ptr<Template> t;
    Completion done;
    fs::path zip, folder;
    std::shared_ptr<net::HttpTask> task;
};

// `remaining` counts requests not yet answered. `finished` can be set while some are still
// running, as soon as the fonts the template needs are there.
struct TemplateDownloads::FontSession {
    std::shared_ptr<Template> t;
    Completion done;
    size_t remaining = 0;
    bool finished = false;
    std::vector<std::shared_ptr<net::HttpTask>> tasks;
};

// Never deleted, so the destructor doesn't run for this instance at program exit.
TemplateDownloads& TemplateDownloads::shared() {
    static auto* downloads = new TemplateDownloads();
    return *downloads;
}

TemplateDownloads::TemplateDownloads(net::HttpClient& client) : client_(client) {}

// The flag is cleared before cancelling, so a completion that runs during cancel returns at once
// instead of erasing from the maps being walked here.
TemplateDownloads::~TemplateDownloads() {
    *alive_ = false;
    for (auto& [t, job] : packages_)
        if (job->task) job->task->cancel();
    for (auto& [t, session] : fonts_)
        for (auto& task : session->tasks)
            if (task) task->cancel();
}

// ---- Ring and observers

bool TemplateDownloads::isDownloading(const Template& t) const {
    // Compares addresses, not ids: two records of the same template count as separate downloads.
    return packages_.count(&t) > 0 || fonts_.count(&t) > 0;
}

// Fonts are tested first because progress is already 1 by the time a package's fonts load, and the
// ring would otherwise disappear. A progress of 0.25 shows as 25.
TemplateDownloads::Ring TemplateDownloads::ring(const Template& t) const {
    if (isDownloadingFonts(t)) return {true, kFontRingValue};
    if (packages_.count(&t) || (t.progress > 0 && t.progress < 1)) return {true, double(t.progress) * 100};
    return {};
}

uint64_t TemplateDownloads::addObserver(Observer observer) {
    uint64_t token = nextObserver_++;
    observers_[token] = std::move(observer);
    return token;
}

void TemplateDownloads::removeObserver(uint64_t token) { observers_.erase(token); }

// The round runs over a copy, so an observer removed during it may still be called once more.
void TemplateDownloads::notify(const std::shared_ptr<Template>& t) {
    auto observers = observers_;  // an observer may remove itself
    for (auto& [token, observer] : observers)
        if (observer) observer(t);
}

// ---- Package

std::optional<std::string> TemplateDownloads::encodedAddress(const std::string& address, const std::string& name) {
    StickerClass shape;  // the store's address rules, written once there
    shape.strName = name;
    shape.strUrl = address;
    return PackInstaller::downloadAddress(shape);
}

// When this returns false, `done` is not called: a null or busy template changes nothing, a
// refused one gets progress 0 and a notification. After true, `done` follows when the work ends,
// unless this object is destroyed first.
bool TemplateDownloads::startDownload(const std::shared_ptr<Template>& t, Completion done) {
    if (!t || isDownloading(*t)) return false;
    auto zip = TemplateFolders::packageZip(t->categoryName, t->name);
    auto folder = TemplateFolders::packageFolder(t->categoryName, t->name);
    auto address = encodedAddress(t->zipPath, t->name);
    // makeCategoryFolder stands last so that no folder is created for a name or address that was
    // refused.
    if (!zip || !folder || !address || !TemplateFolders::makeCategoryFolder(t->categoryName)) {
        foundation::logf("Template %s not downloaded: its name or address is refused", t->name.c_str());
        t->progress = 0;
        notify(t);
        return false;
    }
    auto job = std::make_shared<Package>();
    job->t = t;
    job->done = std::move(done);
    job->zip = *zip;
    job->folder = *folder;
    // Entered before notify, so observers asking isDownloading or ring already see the job.
    packages_[t.get()] = job;
    t->progress = kStartProgress;
    notify(t);

    std::weak_ptr<bool> alive = alive_;
    net::DownloadRequest request;
    request.url = *address;
    request.name = "template " + t->name;
    request.destination = net::DownloadRequest::to(job->zip);
    request.maxBodyBytes = PackUnpacker::kMaxDownloadBytes;
    request.progress = [this, alive, job](double fraction) {
        if (!isAlive(alive)) return;
        // A fraction of 0 shows as 0.01 and a complete transfer as 0.99, since unpacking is still
        // to come.
        job->t->progress = std::clamp(static_cast<float>(fraction), kStartProgress, kLastDownloadProgress);
        notify(job->t);
    };
    request.completion = [this, alive, job](const net::DownloadResult& result) {
        if (!isAlive(alive)) return;
        packageDownloaded(job, result);
    };
    job->task = client_.download(std::move(request));
    return true;
}

void TemplateDownloads::packageDownloaded(const std::shared_ptr<Package>& job, const net::DownloadResult& result) {
    if (!result.ok()) {
        foundation::logf("Error: %s", result.errorText.c_str());
        finishPackage(job, false);
        return;
    }
    foundation::logf("File downloaded to: %s", result.path.c_str());
    // An archive that can't be installed is deleted as well. The error code overload keeps a
    // failed delete from throwing.
    if (!upzipFileAtPath(job->zip, job->folder)) {
        std::error_code ec;
        fs::remove(job->zip, ec);
        finishPackage(job, false);
        return;
    }
    job->t->progress = 1.0f;
    // This test relies on upzipFileAtPath having just registered the fonts that came inside the
    // package.
    if (areTextFontsPresent(*job->t)) {
        finishPackage(job, true);
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    // From here the work is tracked in fonts_. finishPackage erases the key again, which does
    // nothing when it is missing.
    packages_.erase(job->t.get());
    // The font result is ignored on purpose of the flow: the package is in place, so it counts as
    // installed even if a font fails.
    bool started = downloadFonts(job->t, [this, alive, job](bool) {
        if (isAlive(alive)) finishPackage(job, true);
    });
    // downloadFonts doesn't call its completion when it returns false, so the job has to be
    // finished here or `done` would never run.
    if (!started) finishPackage(job, true);
}

// The job is erased before notify so observers see the template as idle, and `done` comes last,
// when the state is settled.
void TemplateDownloads::finishPackage(const std::shared_ptr<Package>& job, bool installed) {
    packages_.erase(job->t.get());
    if (!installed) job->t->progress = 0;
    notify(job->t);
    if (job->done) job->done(installed);
}

// Unpacks into a staging folder first, so an earlier installation isn't touched while the new
// archive is still being extracted.
bool TemplateDownloads::upzipFileAtPath(const fs::path& zip, const fs::path& folder) {
    auto options = PackUnpacker::zipOptions(folder.filename().string());
    options.expectedTopFolder.reset();  // a package's entries may sit at its top
    auto stagingName = stagingFolder(folder);
    if (!stagingName) {
        foundation::logf("Template package %s not installed: no free staging folder", folder.filename().c_str());
        return false;
    }
    const fs::path& staging = *stagingName;
    std::error_code ec;
    auto result = storage::ZipExtractor::extract(zip, staging, options);
    if (!result) {
        foundation::logf("Template package %s not installed: %s", folder.filename().c_str(), result.error.c_str());
        fs::remove_all(staging, ec);
        return false;
    }
    fs::path content = packageContent(staging, folder.filename().string());
    // An installed package is replaced in one step: a failure keeps it.
    std::string why;
    const bool placed = foundation::replaceFolder(content, folder, &why);
    if (!placed) foundation::logf("Template package %s not installed: %s", folder.filename().c_str(), why.c_str());
    // Needed after success too: when the content was the inner folder, its outer staging folder
    // may still be there.
    fs::remove_all(staging, ec);
    if (!placed) return false;
    // Fonts are registered from the final folder, because the staging paths no longer exist.
    checkForFontAtpath(folder);
    foundation::logLine("upzipFileAtPath");
    return true;
}

// Returns how many fonts were added. Links are not followed, so one with a font's file name is
// skipped.
size_t TemplateDownloads::checkForFontAtpath(const fs::path& folder) {
    size_t registered = 0;
    for (const auto& name : listFileAtPath(folder)) {
        std::error_code ec;
        if (!FontLoader::isFontFileName(name) || !fs::is_regular_file(fs::symlink_status(folder / name, ec))) continue;
        // An unreadable file is logged by the loader and skipped.
        if (FontLoader::addFontInApp(folder / name, "TEMPALTE", "")) ++registered;
    }
    return registered;
}

std::vector<std::string> TemplateDownloads::listFileAtPath(const fs::path& folder) {
    return PackUnpacker::listFileAtPath(folder);
}

// ---- Fonts

bool TemplateDownloads::isFontPresent(const std::string& postScriptName) {
    // No name counts as present, so a component without a font doesn't start a download.
    return postScriptName.empty() || graphics::FontRegistry::shared().contains(postScriptName);
}

// Only components of type 1 matter; a template without them gives true. The answer comes from the
// font registry, so files on disk count only after registration.
bool TemplateDownloads::areTextFontsPresent(const Template& t) {
    return std::all_of(t.components.begin(), t.components.end(), [](const auto& c) {
        return !c || c->type != 1 || isFontPresent(c->textFontName.value_or(""));
    });
}

// Names keep their first order and appear once, so two requests don't write to the same file:
// a.ttf, b.ttf, a.ttf gives two names.
std::vector<std::string> TemplateDownloads::fontFileNames(const Template& t) {
    std::vector<std::string> names;
    for (const auto& c : t.components) {
        if (!c || c->type != 1) continue;
        const std::string file = c->textFontFileName.value_or("");
        if (file.empty() || std::find(names.begin(), names.end(), file) != names.end()) continue;
        if (!foundation::isSafePathComponent(file)) {
            foundation::logf("Template font skipped: %s is not one path component", file.c_str());
            continue;
        }
        names.push_back(file);
    }
    return names;
}

// Can run alone or as the last stage of a package. False means nothing was started and `done`
// won't be called.
bool TemplateDownloads::downloadFonts(const std::shared_ptr<Template>& t, Completion done) {
    if (!t || isDownloadingFonts(*t)) return false;
    auto base = AppDelegate::shared()->appTemplateFontURL();
    auto files = fontFileNames(*t);
    if (!base || files.empty()) {
        foundation::logf("Template %s: no font to download", t->name.c_str());
        return false;
    }
    auto session = std::make_shared<FontSession>();
    session->t = t;
    session->done = std::move(done);
    fonts_[t.get()] = session;
    std::weak_ptr<bool> alive = alive_;
    for (const auto& file : files) {
        auto address = encodedAddress(*base + file, file);
        auto destination = TemplateFolders::fontFile(file);
        // Skipped before counting, so `remaining` matches the requests really made.
        if (!address || !destination) continue;
        ++session->remaining;
        net::DownloadRequest request;
        request.url = *address;
        request.name = "template font " + file;
        request.destination = net::DownloadRequest::to(*destination);
        request.maxBodyBytes = PackUnpacker::kMaxDownloadBytes;
        request.completion = [this, alive, session](const net::DownloadResult& result) {
            if (!isAlive(alive)) return;
            if (!result.ok()) foundation::logf("Error: %s", result.errorText.c_str());
            fontDownloaded(session, result.ok());
        };
        session->tasks.push_back(client_.download(std::move(request)));
    }
    // With every file skipped no completion would ever arrive, and the template would stay marked
    // as downloading.
    if (session->remaining == 0) {
        fonts_.erase(t.get());
        return false;
    }
    notify(t);
    return true;
}

// loadTemplateFont must run before the test, which reads the registry. With three files, if the
// second completes the needed set, the session finishes with true and the third only gets loaded.
// If the last answer leaves a font lacking, it finishes with false.
void TemplateDownloads::fontDownloaded(const std::shared_ptr<FontSession>& session, bool ok) {
    --session->remaining;
    if (ok) AppDelegate::shared()->loadTemplateFont();
    if (session->finished) return;  // later arrivals only register their fonts
    if (ok && areTextFontsPresent(*session->t)) finishFonts(session, true);
    else if (session->remaining == 0) finishFonts(session, false);
}

// Erased before notify, so ring stops reporting the font value when observers ask.
void TemplateDownloads::finishFonts(const std::shared_ptr<FontSession>& session, bool allPresent) {
    session->finished = true;
    fonts_.erase(session->t.get());
    notify(session->t);
    if (session->done) session->done(allPresent);
}

// Runs the main loop so that answers can arrive while waiting. Idle means both maps are empty;
// font requests left over from a session that finished early may still be running.
bool TemplateDownloads::waitUntilIdle(double timeoutSeconds) {
    return foundation::RunLoop::main().runUntil([this] { return packages_.empty() && fonts_.empty(); },
                                                timeoutSeconds);
}

}  // namespace velta
