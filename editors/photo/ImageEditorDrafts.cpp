// The photo editor's draft write, its reading back and the final render
// that "Save" hands to the share screen.
//
// Pictures go into the draft folder as PNG data (also under ".jpg" names),
// each written to a new file and renamed over the old one. The draft
// archive creates a missing drafts folder, and replaces the draft the
// editor holds; the editor then holds the record just written.

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/AppDelegate.h"
#include "editors/photo/ImageEditorViewController.h"
#include "editors/photo/PhotoCanvasRatio.h"
#include "editors/photo/PhotoFilterCategories.h"
#include "kit/CanvasLayerDrafts.h"
#include "kit/FeaturedLabel.h"
#include "kit/StickerView.h"
#include "model/DraftArchive.h"
#include "model/ImageEditor.h"
#include "model/StoragePaths.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"
#include "platform/ui/ViewRenderer.h"
#include "share/ShareViewController.h"

namespace velta {

namespace fs = std::filesystem;

namespace {

// Each adjustment as the draft stores it and as the editor holds it.
constexpr std::pair<double ImageEditor::*, double PhotoAdjustments::*> kAdjustmentFields[] = {
    {&ImageEditor::valueBrightness, &PhotoAdjustments::valueBrightness},
    {&ImageEditor::valueContrast, &PhotoAdjustments::valueContrast},
    {&ImageEditor::valueSharpen, &PhotoAdjustments::valueSharpen},
    {&ImageEditor::valueHighlights, &PhotoAdjustments::valueHighlights},
    {&ImageEditor::valueShadow, &PhotoAdjustments::valueShadow},
    {&ImageEditor::valueSelectiveBlur, &PhotoAdjustments::valueSelectiveBlur},
    {&ImageEditor::valueSaturation, &PhotoAdjustments::valueSaturation},
    {&ImageEditor::valueExposure, &PhotoAdjustments::valueExposure},
    {&ImageEditor::valueSepia, &PhotoAdjustments::valueSepia},
    {&ImageEditor::valueWarmth, &PhotoAdjustments::valueWarmth},
    {&ImageEditor::valueTint, &PhotoAdjustments::valueTint},
    {&ImageEditor::valueVigneta, &PhotoAdjustments::valueVigneta},
    {&ImageEditor::valueGrain, &PhotoAdjustments::valueGrain},
};

// These names are also stored in the record's `strImagePath` and `strSubImagePath`, relative to
// the draft folder, and `restoreDraftPictures` resolves them against that folder again.
constexpr const char* kMainImageFile = "mainImage.jpg";
constexpr const char* kSubImageFile = "subImage.jpg";

// A picture of the draft folder; nullptr when the name is unsafe or the
// file cannot be decoded.
graphics::ImagePtr readDraftPicture(const fs::path& folder, const std::optional<std::string>& name) {
    if (!name) return nullptr;
    // The name comes out of the stored draft, so it is resolved against the folder before any file
    // is opened.
    auto path = StoragePaths::relativePathInside(folder, *name);
    if (!path) return nullptr;
    auto decoded = graphics::ImageCodec::decodeFile(*path);
    // A failed decode, a missing image and a zero-width image all come back as nullptr, so callers
    // have one test to make.
    if (!decoded || !decoded.image || decoded.image->pixelWidth() == 0) return nullptr;
    return decoded.image;
}

}  // namespace

// ---- Save

void ImageEditorViewController::saveClick() {
    // Must be set before the delayed write runs: `saveCurrentState` reads it to decide whether to
    // leave the editor, and here the share screen is being pushed instead.
    isSave = true;
    std::weak_ptr<ImageEditorViewController> weak = self();
    // The closure holds the editor weakly. If the editor is gone when the delay ends, no draft is
    // written.
    foundation::RunLoop::main().after(kDraftWriteDelay, [weak] {
        if (auto me = weak.lock()) me->saveCurrentState();
    });
    saveProject();
}

void ImageEditorViewController::saveProject() {
    auto app = AppDelegate::shared();
    app->haptikFeedback();
    // The layers are first reduced to two flags, so each event is logged at most once per save:
    // three text layers still give a single text event.
    bool hasText = false, hasSticker = false;
    for (const auto& layer : arrayStickers) {
        hasText = hasText || std::dynamic_pointer_cast<FeaturedLabel>(layer) != nullptr;
        hasSticker = hasSticker || std::dynamic_pointer_cast<StickerView>(layer) != nullptr;
    }
    if (hasText) app->logEvent("Image Created With Text");
    if (hasSticker) app->logEvent("Image Created With Sticker");
    // One background event is logged per save. Blur is tested first, then a pattern, and colour is
    // what remains.
    app->logEvent(mainBlurImageView ? "Image Created With Blur Background"
                  : viewMain->backgroundPattern() ? "Image Created With Textured Background"
                                                  : "Image Created With Color Background");
    if (indexPathSelectedFilter.item != 0) app->logEvent("Image Created With Filter");
    // Open text or sticker editing is finished before the render below, so the picture is taken
    // after those edits are closed.
    if (selectedText) doneKeyboardMenuClick();
    if (selectedSticker) doneStickerClick();

    auto picture = getVideoThumbWithScale(renderScale());
    auto share = std::dynamic_pointer_cast<ShareViewController>(ui::ScreenFactory::instantiate("Comman", "ShareViewController"));
    // Without a share screen the editor stays where it is. The draft write queued by `saveClick`
    // does not depend on this and still runs.
    if (!share) {
        foundation::logLine("photo editor: the share screen is not available");
        return;
    }
    share->videoThumbImage = picture;
    share->isImage = true;
    if (auto* nav = navigationController()) nav->pushViewController(share, true);
}

double ImageEditorViewController::renderScale() const {
    auto bounds = viewMain->bounds();
    double longSide = std::max(bounds.width(), bounds.height());
    // A canvas that has no size yet would divide by zero below, so it renders at scale 1.
    if (longSide <= 0) return 1;
    // The setting holds 1, 2 or 3; anything else renders at the default 2.
    int64_t quality = AppDelegate::shared()->imageQuality();
    if (quality < 1 || quality > 3) quality = 2;
    // The long side comes out at quality times 1024 pixels. A 375 x 500 canvas at quality 2 gives
    // 2048 / 500 = 4.096, so the picture is 1536 x 2048.
    return double(quality) * 1024 / longSide;
}

graphics::ImagePtr ImageEditorViewController::getVideoThumbWithScale(double scale) {
    // The handles are subject to the same snapshot as the canvas, so they are hidden first. This
    // method does not show them again afterwards.
    hideLayerHandles();
    return ui::snapshot(*viewMain, scale);
}

// ---- Draft write

bool ImageEditorViewController::saveCurrentState() {
    if (draftFailed_) return false;  // nothing was opened: the stored draft stays as it is
    AppDelegate::shared()->haptikFeedback();
    // The thumbnail is rendered at scale 1, unlike the share picture, which uses `renderScale`.
    auto thumbnail = getVideoThumbWithScale(1);
    std::string why;
    auto saved = DraftArchive::saveDraft(
        draft, Draft::kTypeImage, [this](const fs::path& folder, Draft& record) { return fillDraft(folder, record); },
        thumbnail, &why);
    // The progress display and both selections are cleared before the result is looked at, so a
    // failed write leaves the editor in the same idle state as a successful one.
    ui::ProgressHUD::dismiss();
    hideLayerHandles();
    selectedText = nullptr;
    selectedSticker = nullptr;
    // On failure `draft` keeps its old value and the editor stays open, so the user can try again.
    if (!saved) {
        foundation::logLine("photo editor: the draft was not saved: " + why);
        ui::Toast::show(kSaveFailedText);
        return false;
    }
    // Later writes replace this record instead of adding another draft.
    draft = saved;
    // Only a write outside the "Save" flow leaves the editor. After "Save" the share screen may be
    // on top of the stack, and a pop here would remove that screen instead.
    if (!isSave) {
        if (auto* nav = navigationController()) nav->popViewController(true);
        foundation::NotificationCenter::defaultCenter().post("AppHomeViewController");
    }
    return true;
}

bool ImageEditorViewController::fillDraft(const fs::path& folder, Draft& record) {
    std::string why;
    // The first picture that cannot be written ends the fill with false, before any editor state
    // is collected.
    for (const auto& [picture, name] : {std::pair{mainImage, kMainImageFile}, std::pair{subImage, kSubImageFile}}) {
        if (!picture) continue;  // a missing picture leaves no file
        if (!graphics::ImageCodec::writePNG(*picture, folder / name, &why)) {
            foundation::logLine(std::string("photo editor: cannot write ") + name + ": " + why);
            return false;
        }
    }
    auto editor = std::make_shared<ImageEditor>();
    editor->strImagePath = kMainImageFile;
    editor->strSubImagePath = kSubImageFile;
    // Bounds, centre and transform are stored separately, because the bounds are the size before
    // the transform. `restoreDraftState` puts all three back.
    editor->imageBound = mainImageView->bounds();
    editor->imageCenter = mainImageView->center();
    editor->imageTransform = mainImageView->transform();
    const auto& ratios = PhotoCanvasRatio::arrayRatio();
    // An index past the end takes the last ratio: with five rows, 9 becomes 4.
    editor->dictRatio = ratios[std::min(selectedRatio, ratios.size() - 1)];
    editor->isShadow = mainImageView->shadow().opacity > 0;
    // The same table drives this copy and the one in `restoreDraftState`, so a new adjustment
    // needs one row there to be both saved and restored.
    for (const auto& [stored, shown] : kAdjustmentFields) (*editor).*stored = adjustments.*shown;
    // A negative section is raised to 0 before the conversion, which would otherwise turn -1 into
    // a huge index. A section past the last category leaves the lookup path unassigned.
    size_t section = size_t(std::max(0, indexPathSelectedFilter.section));
    if (section < arrayFilterCategory.size() && arrayFilterCategory[section])
        editor->strFilterLUTPath = PhotoFilterCategories::draftPath(arrayFilterCategory[section]->strName.value_or(""),
                                                                    size_t(std::max(0, indexPathSelectedFilter.item)));
    editor->filterIntensity = sliderFilterIntensity->value();
    saveOverlayToDraft(*editor);
    if (!saveBackgroundsToDraft(folder, *editor)) return false;
    // The stored index is unsigned, so a negative selection is written as 0.
    editor->strFrameIndex = uint64_t(std::max(0L, selectedIndexFrame));
    if (!saveLayersToDraft(folder, *editor)) return false;
    // Attached only once every step has succeeded; a false return above leaves the record without
    // a half-filled editor.
    record.draftImage = editor;
    return true;
}

// ---- Reading a draft back

bool ImageEditorViewController::restoreDraftPictures() {
    auto folder = StoragePaths::draftFolder(draft->draftName.value_or(""));
    if (!folder) return false;
    // `draft` and its `draftImage` must be set before this is called.
    const auto& editor = *draft->draftImage;
    mainImage = readDraftPicture(*folder, editor.strImagePath);
    subImage = readDraftPicture(*folder, editor.strSubImagePath);
    // Either picture can stand in for the other when one file is missing or unreadable. It is
    // copied, so the two members do not share one image object.
    if (!mainImage && subImage) mainImage = subImage->copy();
    if (!subImage && mainImage) subImage = mainImage->copy();
    // `resetImage` starts from `image`, so in a reopened draft "Reset" goes back to the stored
    // working copy.
    image = subImage;
    return subImage != nullptr;
}

void ImageEditorViewController::restoreDraftState() {
    const auto& editor = *draft->draftImage;
    // A draft without a usable photo size leaves the photo view as it is already laid out, instead
    // of collapsing it to nothing.
    if (editor.imageBound.width() > 0 && editor.imageBound.height() > 0) {
        mainImageView->setBounds(editor.imageBound);
        mainImageView->setTransform(editor.imageTransform);
        mainImageView->setCenter(editor.imageCenter);
    }
    if (editor.isShadow) {
        // The draft stores only whether there was a shadow. These values repeat those of
        // `photoShadow` in the geometry code and must stay equal to them.
        ui::Shadow shadow;
        shadow.offset = {1, 1};
        shadow.radius = 3;
        shadow.opacity = 0.8;
        mainImageView->setShadow(shadow);
    }
    for (const auto& [stored, shown] : kAdjustmentFields) adjustments.*shown = editor.*stored;
    restoreBackgroundsFromDraft(editor);
    // The cap is applied while the value is still unsigned, so a huge stored number cannot turn
    // negative in the conversion: 20 becomes 13.
    selectedIndexFrame = long(std::min<uint64_t>(editor.strFrameIndex, 13));
    restoreOverlayFromDraft(editor);
    restoreDraftFilter();

    restoreLayersFromDraft();
}

void ImageEditorViewController::restoreDraftFilter() {
    const auto& editor = *draft->draftImage;
    // Set before the early returns, so the intensity is restored even when the draft names no
    // filter.
    sliderFilterIntensity->setValue(editor.filterIntensity);
    if (!editor.strFilterLUTPath) return;
    // A path that leaves the filter folder, or names no item: no filter.
    auto file = StoragePaths::relativePathInside(StoragePaths::documents() / "FILTER", *editor.strFilterLUTPath);
    // The path is looked up in `arrayFilterCategory`, so the categories must be filled before a
    // draft is restored.
    auto choice = PhotoFilterCategories::choiceForDraftPath(arrayFilterCategory, *editor.strFilterLUTPath);
    if (!file || !choice) return;
    selectedFilterCategory = choice->category;
    indexPathSelectedFilter = {int(choice->category), int(choice->row)};
    std::error_code ec;
    // The error-code form reports a missing file as false without throwing. The selection then
    // stays restored, but `lutImageForFilter` is left unchanged.
    if (fs::is_regular_file(*file, ec)) {
        auto decoded = graphics::ImageCodec::decodeFile(*file);
        if (decoded) lutImageForFilter = decoded.image;
    }
}

void ImageEditorViewController::showDraftFailure() {
    ui::Toast::show(kDraftUnreadableText);
    // Pops only while this editor is the top screen, so a screen pushed over it is not removed by
    // mistake.
    if (auto* nav = navigationController(); nav && nav->topViewController().get() == this) nav->popViewController(true);
}

}  // namespace velta
