// How the template editor ends: "Save" renders the canvas for the share
// screen (long side imageQuality x 1024 pixels) and writes the draft 0.1 s
// later; the back prompt saves the project and returns home, or discards.
//
// A template draft (type 4) is the TemplateEditor record with the
// template's components (each photo slot with its zoom, offset and content
// size) and, in Documents/DRAFT/<draftName>/, "%d_highlighted.png" per photo
// slot (the unfiltered source), the sticker pictures and "DraftThumb.png".
// A slot whose photo was removed has its file removed too, so the photo
// does not come back; a slot that shows the design's own default picture
// stores nothing and keeps that picture when reopened.

#include <cstdio>

#include "app/AppDelegate.h"
#include "app/BottomAction.h"
#include "kit/BottomAlertViewController.h"
#include "kit/CanvasLayerDrafts.h"
#include "kit/FeaturedLabel.h"
#include "kit/StickerView.h"
#include "model/DraftArchive.h"
#include "model/StoragePaths.h"
#include "model/TemplateEditor.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"
#include "platform/ui/ViewRenderer.h"
#include "share/ShareViewController.h"
#include "templates/editor/TemplateEditorRules.h"
#include "templates/editor/TemplateEditorViewController.h"

namespace velta {

namespace fs = std::filesystem;

namespace {

std::string slotFileName(int32_t componentId) {
    char name[48];
    std::snprintf(name, sizeof name, TemplateEditorViewController::kSlotFileFormat, componentId);
    return name;
}

graphics::ImagePtr readPicture(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return nullptr;
    auto decoded = graphics::ImageCodec::decodeFile(path);
    if (!decoded.image || decoded.image->pixelWidth() <= 0) return nullptr;
    return decoded.image;
}

}  // namespace

bool TemplateEditorViewController::isReopeningDraft() const { return draft && draft->draftTemplate; }

// ---- Save

void TemplateEditorViewController::saveClick() {
    isSave = false;
    std::weak_ptr<TemplateEditorViewController> weak = self();
    foundation::RunLoop::main().after(kDraftWriteDelay, [weak] {
        if (auto me = weak.lock()) me->saveCurrentState();
    });
    saveProject();
}

bool TemplateEditorViewController::saveProject() {
    for (const auto& layer : arrayStickers) {
        if (auto label = std::dynamic_pointer_cast<FeaturedLabel>(layer)) label->hideEditingHandles();
        if (auto sticker = std::dynamic_pointer_cast<StickerView>(layer)) sticker->hideStickerOption();
    }
    auto app = AppDelegate::shared();
    app->haptikFeedback();
    for (const auto& slot : photoSlots()) {
        if (!slotHasPicture(*slot)) {
            ui::Toast::show(kMissingPhotosText);
            return false;
        }
    }
    app->logEvent("Template Created");
    auto picture = getVideoThumbWithScale(TemplateEditorRules::renderScale(app->imageQuality(), viewTemplate->bounds().size));
    auto share = std::dynamic_pointer_cast<ShareViewController>(ui::ScreenFactory::instantiate("Comman", "ShareViewController"));
    if (!share || !picture) {
        foundation::logLine("template editor: nothing to hand to the share screen");
        ui::Toast::show(kSaveFailedText);
        return false;
    }
    share->videoThumbImage = picture;
    share->isImage = true;
    if (auto* nav = navigationController()) nav->pushViewController(share, true);
    return true;
}

graphics::ImagePtr TemplateEditorViewController::getVideoThumbWithScale(double scale) const {
    if (!viewTemplate) return nullptr;
    return ui::snapshot(*viewTemplate, scale);
}

// ---- Back prompt

void TemplateEditorViewController::backClick() {
    isSave = true;
    saveProjctPopup();
}

void TemplateEditorViewController::saveProjctPopup() {
    AppDelegate::shared()->haptikFeedback();
    std::weak_ptr<TemplateEditorViewController> weak = self();
    auto save = std::make_shared<BottomAction>();
    save->strTitle = "Save Project";
    save->myBlock = [weak](const std::string&) {
        ui::ProgressHUD::show(kSavingText);
        foundation::RunLoop::main().after(kDraftWriteDelay, [weak] {
            if (auto me = weak.lock()) me->saveCurrentState();
            else ui::ProgressHUD::dismiss();
        });
    };
    auto discard = std::make_shared<BottomAction>();
    discard->strTitle = "Discard";
    discard->myBlock = [weak](const std::string&) {
        if (auto me = weak.lock())
            if (auto* nav = me->navigationController()) nav->popViewController(true);
        ui::ProgressHUD::dismiss();
    };
    BottomAlertViewController::showAlertWithButtons({save, discard}, std::string(kBackTitle), std::string(kBackSubtitle),
                                                    self());
}

// ---- Draft write

bool TemplateEditorViewController::saveCurrentState() {
    if (!setUp_ || closing_ || !templete) return false;  // nothing was opened: nothing to store
    AppDelegate::shared()->haptikFeedback();
    auto thumbnail = getVideoThumbWithScale(1);
    std::string why;
    auto saved = DraftArchive::saveDraft(
        draft, Draft::kTypeTemplate,
        [this](const fs::path& folder, Draft& record) { return fillDraft(folder, record); }, thumbnail, &why);
    if (!saved) {
        foundation::logLine("template editor: the draft was not saved: " + why);
        ui::ProgressHUD::dismiss();
        ui::Toast::show(kSaveFailedText);
        return false;
    }
    // Later saves replace this record instead of adding another draft.
    draft = saved;
    if (selectedText) doneKeyboardMenuClick();
    if (isSave) {
        ui::ProgressHUD::dismiss();
        if (auto* nav = navigationController()) nav->popToRootViewController(true);
    }
    return true;
}

bool TemplateEditorViewController::fillDraft(const fs::path& folder, Draft& record) {
    for (const auto& slot : photoSlots()) {
        if (auto scroll = scrollViewOf(*slot)) {
            slot->zoomScale = scroll->zoomScale();
            slot->contentOffset = scroll->contentOffset();
            slot->contentSize = scroll->contentSize();
        }
    }
    auto editor = std::make_shared<TemplateEditor>();
    editor->setTemplateFields(*templete, category ? *category : TemplateCategory{});
    fillFilterDraft(*editor);
    fillBackgroundDraft(*editor);
    auto layers = CanvasLayerDrafts::recordsForLayers(arrayStickers, folder);
    if (!layers) return false;
    tagTextsByPlace(layers->arrayText);
    editor->arrayText = std::move(layers->arrayText);
    editor->arraySticker = std::move(layers->arraySticker);
    if (!writeSlotPictures(folder)) return false;
    record.draftTemplate = editor;
    return true;
}

bool TemplateEditorViewController::writeSlotPictures(const fs::path& folder) {
    for (const auto& slot : photoSlots()) {
        auto photo = photoViewOf(*slot);
        if (!photo) continue;
        // The design's own picture is part of the package, not the draft.
        if (slot->defaultImage && !slot->defaultImage->empty() && !photo->highlightedImage()) continue;
        if (!writeImage(photo->highlightedImage(), folder / slotFileName(slot->templateComponentId))) return false;
    }
    return true;
}

bool TemplateEditorViewController::writeImage(const graphics::ImagePtr& picture, const fs::path& path) {
    std::error_code ec;
    if (!picture) {
        fs::remove(path, ec);
        return !ec;
    }
    std::string why;
    if (graphics::ImageCodec::writePNG(*picture, path, &why)) return true;
    foundation::logLine("template editor: cannot write " + path.filename().string() + ": " + why);
    return false;
}

// ---- Reopening

void TemplateEditorViewController::restoreDraftPhotos() {
    auto folder = StoragePaths::draftFolder(draft->draftName.value_or(""));
    if (!folder) return;
    for (const auto& slot : photoSlots()) {
        auto picture = readPicture(*folder / slotFileName(slot->templateComponentId));
        if (!picture) continue;  // nothing stored: an empty slot, or the design's own picture
        selectedComponent = slot;
        setDraftImageWithImage(nullptr, picture);
    }
}

void TemplateEditorViewController::setDraftImageWithImage(const graphics::ImagePtr&, const graphics::ImagePtr& picture) {
    auto slot = selectedComponent;
    if (!slot || !picture) return;
    auto photo = photoViewOf(*slot);
    auto scroll = scrollViewOf(*slot);
    if (!photo || !scroll) return;
    auto shown = picture->copy();
    double zoom = slot->zoomScale;
    auto offset = slot->contentOffset;
    photo->setImage(nullptr);
    resetScrollView(*scroll);
    if (auto placeholder = findViewWithTag(kPlaceholderTag, *scroll)) placeholder->setHidden(true);
    bool stored = reopening_ && zoom > 0;
    showPicture(*slot, shown, picture, !stored);
    if (stored) {
        scroll->setZoomScale(zoom);
        scroll->setContentOffset(offset);
    }
}

// A text's record keeps its frame and centre in the view it lies in: a
// template text inside a box lies in that box. The record's tag names that
// view (the box's component id, as the template gave the label); a text on
// the canvas itself gets -1, so no box of the template can claim it.
void TemplateEditorViewController::tagTextsByPlace(std::vector<std::shared_ptr<Text>>& records) const {
    size_t next = 0;
    for (const auto& layer : arrayStickers) {
        auto label = std::dynamic_pointer_cast<FeaturedLabel>(layer);
        if (!label || next >= records.size()) continue;
        auto& record = records[next++];
        if (record && label->superview() == viewTemplate.get()) record->tag = static_cast<uint64_t>(int64_t{-1});
    }
}

// The view of the canvas a reopened text goes back into: the box its tag
// names, or the canvas itself.
ui::View& TemplateEditorViewController::placeOfText(const FeaturedLabel& label) const {
    if (label.tag() == -1) return *viewTemplate;
    for (const auto& subview : viewTemplate->subviews()) {
        if (!subview || subview->tag() != label.tag()) continue;
        if (std::dynamic_pointer_cast<FeaturedLabel>(subview) || std::dynamic_pointer_cast<StickerView>(subview)) continue;
        return *subview;
    }
    return *viewTemplate;
}

void TemplateEditorViewController::restoreDraftLayers() {
    const auto& record = *draft->draftTemplate;
    CanvasLayerDrafts::Delegates delegates;
    delegates.sticker = std::static_pointer_cast<StickerViewDelegate>(self());
    delegates.text = std::static_pointer_cast<FeaturedLabelDelegate>(self());
    delegates.accessoryToolBar = tb;
    auto rebuilt = CanvasLayerDrafts::rebuildLayers(record.arraySticker, record.arrayText, draft->draftName.value_or(""),
                                                    *viewTemplate, delegates);
    for (auto& layer : rebuilt.layers) {
        // The record's frame is in the view the text lay in when saved.
        if (auto label = std::dynamic_pointer_cast<FeaturedLabel>(layer)) {
            ui::View& place = placeOfText(*label);
            if (&place != label->superview()) place.addSubview(label);
        }
        arrayStickers.push_back(layer);
    }
    fallBackMissingFonts();
    if (rebuilt.leftOut > 0)
        foundation::logLine("template editor: " + std::to_string(rebuilt.leftOut) + " sticker(s) of the draft are missing");
    if (record.backgroundType == 0 && record.backgroundColor) viewTemplate->setBackgroundColor(record.backgroundColor);
}

}  // namespace velta
