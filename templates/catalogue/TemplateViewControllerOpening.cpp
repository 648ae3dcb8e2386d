// The catalogue screen's way from a tapped template to the editor: the
// downloads, the photo picker for the template's slots, the editor.

#include <algorithm>

#include "input/TavorinMediaPickerController.h"
#include "kit/SlowMotionExport.h"
#include "platform/foundation/Log.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"
#include "templates/catalogue/TemplateEditorOpening.h"
#include "templates/catalogue/TemplateTapFlow.h"
#include "templates/catalogue/TemplateViewController.h"

namespace velta {

namespace {
// Component type that openTemplate counts as a photo slot; the count becomes the number of photos
// the picker demands.
constexpr int kPhotoSlot = 2;
}  // namespace

// The category is settled first, since a template without one cannot be opened, and only then does
// the tap flow start. Its callback holds the screen weakly and the template strongly: leaving the
// screen cancels the opening, while the record stays valid for as long as the callback exists.
void TemplateViewController::tapTemplate(const std::shared_ptr<Template>& t) {
    foundation::logf("*******************************\n%d\n****************************", t->templateId);
    auto shown = shownCategory();
    auto own = TemplateEditorOpening::categoryFor(shown, *t);
    if (!own) return;  // a template of "All" whose category the catalogue lacks
    categorySelected = own;
    auto weak = weakSelf();
    TemplateTapFlow::tap(t, [weak, t] {
        if (auto s = weak.lock()) s->openTemplate(t->mutableCopy());
    });
}

// Looks the category up again instead of relying on tapTemplate: this method is public, and after
// a long download another category may be showing. Both selected fields are set before any branch
// because goInTemplateEditorWithImages reads them later, possibly only once the picker has
// answered.
void TemplateViewController::openTemplate(const std::shared_ptr<Template>& t) {
    if (!t) return;
    auto category = TemplateEditorOpening::categoryFor(shownCategory(), *t);
    if (!category) return;
    categorySelected = category;
    templeteSelected = t->mutableCopy();
    // Null components are skipped. Components of types 2, 1, null and 2 give two slots, so the
    // picker asks for two photos; with no slot the picker is left out and the next step starts at
    // once without images.
    size_t slots = size_t(std::count_if(t->components.begin(), t->components.end(),
                                        [](const auto& c) { return c && c->type == kPhotoSlot; }));
    if (slots > 0) {
        presentPicker(*t, slots);
        return;
    }
    if (t->isVideoSupported) goInVideoTemplateEditorWithURL(std::nullopt);
    else goInTemplateEditorWithImages(std::nullopt);
}

void TemplateViewController::presentPicker(const Template& t, size_t slots) {
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(
        ui::ScreenFactory::instantiateInitial("TavorinMediaPicker"));
    auto picker = navigation ? std::dynamic_pointer_cast<TavorinMediaPickerController>(navigation->topViewController())
                             : nullptr;
    // The app's main navigation is preferred as presenter, with this screen's own as the fallback.
    // Picker and presenter are both checked before anything is configured, so a failure presents
    // nothing and leaves only a log line.
    auto* root = TemplateEditorOpening::mainNavigation();
    ui::ViewController* presenter = root ? static_cast<ui::ViewController*>(root) : navigationController();
    if (!picker || !presenter) {
        foundation::logLine("Template catalogue: the media picker is not available");
        return;
    }
    // imageSelectionDidFinishWithImages reads this value back to tell a photo answer (1) from a
    // video one.
    picker->mediaType = t.isVideoSupported ? 2 : 1;
    picker->setDeletage(std::static_pointer_cast<TavorinMediaPickerDelegate>(weakSelf().lock()));
    picker->accessibilityValue = kPickerPurpose;
    picker->shouldDismissAutomatically = true;
    picker->isForEdit = true;
    if (!t.isVideoSupported) {
        // Equal limits make the count exact: three slots mean three photos, no fewer and no more.
        // For a video template the picker keeps its own limits.
        picker->minimumNoOfImages = slots;
        picker->maximumNoOfImages = slots;
    }
    navigation->setModalPresentationStyle(ui::ModalPresentationStyle::FullScreen);
    presenter->present(navigation, true);
}

// ---- Picker answers

void TemplateViewController::dismissPicker(const Picker& controller) {
    if (!controller) return;
    std::shared_ptr<ui::ViewController> presented = controller;
    // presentPicker presents the navigation controller around the picker, so that is what has to
    // be dismissed. One that is no longer presented is left alone, which makes a repeated call
    // harmless.
    if (auto* navigation = controller->navigationController())
        presented = std::static_pointer_cast<ui::ViewController>(navigation->shared_from_this());
    if (presented->presentingViewController()) presented->dismiss(true);
}

void TemplateViewController::imageSelectionDidCancelByController(const Picker& controller) { dismissPicker(controller); }

void TemplateViewController::imageSelectionDidFinishWithImages(const std::vector<PickedMedia>& images,
                                                               const Picker& controller) {
    if (controller && controller->mediaType == 1) {
        std::vector<photos::AssetPtr> assets;
        // Media without an asset are dropped, so the editor can receive fewer photos than the
        // template has slots.
        for (const auto& media : images)
            if (auto asset = pickedAsset(media)) assets.push_back(asset);
        goInTemplateEditorWithImages(assets);
    } else if (!images.empty()) {
        goInVideoTemplateEditorWithURL(pickedFile(images.front()));
    }
    dismissPicker(controller);
}

// A picked file is used directly; an empty path means the asset must first be exported. Both
// routes lead to videoReady, which takes down the progress display shown here.
void TemplateViewController::imageSelectionDidFinishWithImage(const PickedMedia& media, const Picker& controller) {
    ui::ProgressHUD::show(kProcessingText, true);
    auto file = pickedFile(media);
    if (!file.empty()) {
        videoReady(file, controller);
        return;
    }
    auto weak = weakSelf();
    // The controller is captured by value, which keeps the picker alive during the export so that
    // videoReady can still dismiss it.
    SlowMotionExport::start(pickedAsset(media), [weak, controller](std::optional<std::filesystem::path> movie) {
        if (auto s = weak.lock()) s->videoReady(std::move(movie), controller);
    });
}

// An empty optional stands for a failed export; the direct route from
// imageSelectionDidFinishWithImage always passes a file.
void TemplateViewController::videoReady(std::optional<std::filesystem::path> file, const Picker& controller) {
    ui::ProgressHUD::dismiss();
    if (!file) {
        // Nothing is left blocked: the picker goes and the failure shows.
        dismissPicker(controller);
        ui::Toast::show(kVideoFailedText);
        return;
    }
    goInVideoTemplateEditorWithURL(file);
    dismissPicker(controller);
}

// ---- The editor

void TemplateViewController::goInVideoTemplateEditorWithURL(const std::optional<std::filesystem::path>& file) {
    // Video templates have no editor: the road ends once the video is
    // chosen, and the user is told so, as on the Design tab.
    foundation::logf("Template catalogue: video template step with %s", file ? file->c_str() : "no file");
    ui::Toast::show(TemplateEditorOpening::kVideoTemplateText);
}

void TemplateViewController::goInTemplateEditorWithImages(
    const std::optional<std::vector<photos::AssetPtr>>& images) {
    // Without an earlier openTemplate there is no template to edit. Images are absent when the
    // template has no photo slots, and a list when the picker has answered.
    if (!templeteSelected) return;
    // Recorded before the reloads, so whatever the strip and grid draw from the recent templates
    // is already current.
    TemplateEditorOpening::rememberRecent(templeteSelected->templateId);
    collectionViewCategoryName->reloadData();
    cv->reloadData();
    auto editor = TemplateEditorOpening::makeEditor(templeteSelected, categorySelected, images);
    if (!editor) return;
    // Here this screen's own navigation comes first and the main one is the fallback, the reverse
    // of presentPicker.
    auto* navigation = navigationController() ? navigationController() : TemplateEditorOpening::mainNavigation();
    if (navigation) navigation->pushViewController(editor, true);
}

}  // namespace velta
