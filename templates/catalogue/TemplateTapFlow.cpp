/*
 * Decides, from the record's progress, the disk and the fonts, whether a tap opens a template or
 * first fetches what is missing, and reports which step it took.
 */
#include "templates/catalogue/TemplateTapFlow.h"

#include "platform/foundation/Log.h"
#include "templates/catalogue/TemplateDownloads.h"
#include "templates/catalogue/TemplateFolders.h"

namespace velta {

TemplateTapFlow::Step TemplateTapFlow::tap(const std::shared_ptr<Template>& t, std::function<void()> open) {
    if (!t) return Step::Refused;
    auto& downloads = TemplateDownloads::shared();
    // Tested before anything else touches the folder or the progress, so repeated taps during a
    // download change nothing.
    if (downloads.isDownloading(*t)) return Step::Busy;
    if (!TemplateFolders::makeCategoryFolder(t->categoryName)) {
        foundation::logf("Template %s not opened: its category name is refused", t->name.c_str());
        return Step::Refused;
    }
    bool onDisk = TemplateFolders::isPackageOnDisk(t->categoryName, t->name);
    if (t->isZipRequire && (t->progress != 1 || !onDisk)) {
        if (t->progress == 1) t->progress = 0;  // the folder went away: fetch it again
        return downloads.startDownload(t) ? Step::DownloadingPackage : Step::Refused;
    }
    if (TemplateDownloads::areTextFontsPresent(*t)) {
        if (open) open();
        return Step::Opened;
    }
    bool started = downloads.downloadFonts(t, [open = std::move(open)](bool allPresent) {
        // If some font is still missing after the download, `open` is dropped and the user has to
        // tap again.
        if (allPresent && open) open();
    });
    return started ? Step::DownloadingFonts : Step::Refused;
}

}  // namespace velta
