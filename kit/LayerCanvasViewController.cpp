/*
 * Runs a square canvas on which stickers and text layers are stacked over a photo, saved as a
 * draft and rebuilt from it. The list layers_ is the shared state: new layers are appended to it
 * and to the canvas together, select moves the chosen layer to the end of both, and saving and
 * snapshots read it. Layers report taps, deletions and duplications through the delegate methods
 * at the end, which use select, removeLayer and addLayer so that list and canvas stay in step.
 * loadView must run before viewDidLoad, which fills the views it creates.
 */
#include "kit/LayerCanvasViewController.h"

#include <algorithm>
#include <cmath>

#include "kit/CanvasLayerDrafts.h"
#include "kit/NewStickerViewController.h"
#include "kit/StickerViewControllerDelegate.h"
#include "model/DraftArchive.h"
#include "model/ImageEditor.h"
#include "model/StickerClass.h"
#include "model/StoragePaths.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/Window.h"

namespace velta {

VELTA_REGISTER_SCREEN("Kit", "LayerCanvas", LayerCanvasViewController);

namespace {

namespace fs = std::filesystem;
using foundation::Rect;
using foundation::Size;
using graphics::Color;

// Name of the photo inside a draft's folder. It is also stored in the draft, and reopenDraft reads
// the stored name, so changing it here affects only drafts saved afterwards.
constexpr const char* kPhotoFile = "mainImage.jpg";
constexpr double kCanvasButtonHeight = 44;

// A landscape of sky, sun and hills standing in for the user's photo.
graphics::ImagePtr generatedPhoto(Size size, double scale) {
    auto context = graphics::Context::create(size, scale, true);
    if (!context) return nullptr;
    auto& c = *context;
    constexpr int kBands = 64;
    for (int i = 0; i < kBands; ++i) {
        double t = i / double(kBands);
        c.setFillColor(Color::rgba(0.35 + 0.4 * t, 0.6 + 0.2 * t, 0.95 - 0.2 * t, 1));
        // Each band is one point taller than its share, so neighbours overlap and no seam shows at
        // fractional edges. At a height of 390 the bands start about 6.09 apart and are 7.09 tall;
        // the next band covers the extra.
        c.fillRect({0, size.height * t, size.width, size.height / kBands + 1});
    }
    c.setFillColor(Color::rgba(1, 0.85, 0.3, 1));
    c.fillEllipse({size.width * 0.65, size.height * 0.12, size.width * 0.2, size.width * 0.2});
    c.setFillColor(Color::rgba(0.2, 0.55, 0.25, 1));
    // Both hills are ellipses that run past the side and the bottom of the picture, so only their
    // tops show; the second is drawn over the first where they meet.
    c.fillEllipse({-size.width * 0.2, size.height * 0.6, size.width * 0.9, size.height * 0.8});
    c.setFillColor(Color::rgba(0.15, 0.45, 0.2, 1));
    c.fillEllipse({size.width * 0.35, size.height * 0.68, size.width * 0.9, size.height * 0.7});
    return c.makeImage();
}

// A star drawn as the custom sticker when the user has none yet.
graphics::ImagePtr drawnCustomSticker() {
    auto context = graphics::Context::create({120, 120}, 2);
    if (!context) return nullptr;
    auto& c = *context;
    c.setFillColor(Color::rgba(0.9, 0.2, 0.5, 1));
    c.fillEllipse({10, 10, 100, 100});
    c.setFillColor(Color::whiteColor());
    c.fillEllipse({40, 40, 40, 40});
    return c.makeImage();
}

// Lists the pictures directly inside the folder, sorted by path because directory iteration has no
// fixed order and callers pick files by index. A folder that is missing or cannot be opened gives
// an empty list, not an exception. The extensions are compared as written, so "a.PNG" is left out.
std::vector<fs::path> pictureFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        auto ext = it->path().extension().string();
        if (it->is_regular_file(ec) && (ext == ".png" || ext == ".jpg" || ext == ".gif")) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

// ---- Life cycle

void LayerCanvasViewController::loadView() {
    Size screen = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(Rect{{0, 0}, screen});
    root->setBackgroundColor(Color::rgba(0.12, 0.12, 0.14, 1));

    double side = screen.width;
    canvas = std::make_shared<ui::View>(Rect{0, 70, side, side});
    // Without clipping, a layer moved past the edge would draw over the status line or the
    // buttons.
    canvas->setClipsToBounds(true);
    canvas->setBackgroundColor(Color::whiteColor());
    root->addSubview(canvas);

    photoView = std::make_shared<ui::ImageView>(Rect{0, 0, side, side});
    photoView->setContentMode(ui::ContentMode::ScaleAspectFill);
    // Added before the layers, so it lies beneath them. It is not in layers_, so removeLayers
    // leaves it in place.
    canvas->addSubview(photoView);

    lblStatus = std::make_shared<ui::Label>(Rect{16, 24, screen.width - 32, 36});
    root->addSubview(lblStatus);
    setView(root);
}

void LayerCanvasViewController::viewDidLoad() {
    double side = canvas->bounds().width();
    photoView->setImage(generatedPhoto({side, side}, foundation::Device::current().scale));
    lblStatus->setTextColor(Color::whiteColor());
    lblStatus->setTextAlignment(graphics::TextAlignment::Center);

    // The callbacks hold the controller weakly because it owns the views they are attached to; a
    // strong pointer would form a cycle and keep the controller alive.
    std::weak_ptr<LayerCanvasViewController> weak = std::static_pointer_cast<LayerCanvasViewController>(shared_from_this());
    photoView->setUserInteractionEnabled(true);
    photoView->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer& g) {
        auto self = weak.lock();
        if (self && g.state() == ui::GestureRecognized) self->hideAllHandles();
    }));

    const char* titles[] = {"Sticker", "Picker", "Custom", "Text", "Save", "Reopen"};
    // Leaves 8 points at each side and 8 between buttons. On a view 390 wide a slot is (390 - 16)
    // / 6 = 62.33, so each button is 54.33 wide and the first starts at x = 12.
    double width = (view()->bounds().width() - 16) / std::size(titles);
    double y = canvas->frame().maxY() + 24;
    for (size_t i = 0; i < std::size(titles); ++i) {
        auto button = std::make_shared<ui::Button>(Rect{8 + i * width + 4, y, width - 8, kCanvasButtonHeight});
        button->setTitle(titles[i]);
        button->setTitleColor(Color::whiteColor());
        button->setBackgroundColor(Color::rgba(0.25, 0.3, 0.45, 1));
        button->setCornerRadius(8);
        // Held as a string so that the tests below compare text and not pointers. The last else
        // takes whatever title is left, so a new button needs its own branch before it.
        std::string title = titles[i];
        button->addTarget(ui::TouchUpInside, [weak, title](ui::Control&, ui::ControlEvent) {
            auto self = weak.lock();
            if (!self) return;
            if (title == "Sticker") self->addPackSticker();
            else if (title == "Picker") self->openStickerPicker();
            else if (title == "Custom") self->addCustomSticker();
            else if (title == "Text") self->addTextLayer("Hello");
            else if (title == "Save") self->saveDraft();
            else self->reopenDraft();
        });
        view()->addSubview(button);
    }
    buildToolBar();
    status("Add layers, then Save and Reopen");
}

// Builds the one bar that addTextLayer and reopenDraft give to text layers, so it has to exist
// before either runs. It takes its width from the view, which must be loaded by then.
void LayerCanvasViewController::buildToolBar() {
    double width = view()->bounds().width();
    toolBar = std::make_shared<ui::View>(Rect{0, 0, width, kCanvasButtonHeight});
    toolBar->setBackgroundColor(Color::rgba(0.93, 0.93, 0.95, 1));
    auto done = std::make_shared<ui::Button>(Rect{width - 88, 0, 80, kCanvasButtonHeight});
    done->setTitle("Done");
    done->setTitleColor(Color::rgba(0, 0.48, 1, 1));
    std::weak_ptr<LayerCanvasViewController> weak = self();
    done->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) me->hideAllHandles();
    });
    toolBar->addSubview(done);
}

// ---- Actions

StickerViewPtr LayerCanvasViewController::addPackSticker() {
    auto files = pictureFiles(StoragePaths::stickerFolder() / "EMOJI" / "Main");
    if (files.empty()) {
        status("The EMOJI stickers are not installed");
        return nullptr;
    }
    // Steps through the sorted files and wraps: with 3 files, counts 0 to 3 pick files 0, 1, 2 and
    // 0. The count moves on even if the picture turns out to be unreadable, so the next call tries
    // the next file. The empty test above also prevents a division by zero.
    const auto& file = files[static_cast<size_t>(packStickers_++) % files.size()];
    Rect b = canvas->bounds();
    // Staggers new stickers by the number of layers, 0, 20, 40, 60, 80 and then 0 again at five,
    // so that stickers added in a row do not cover each other exactly.
    double offset = 20 * (static_cast<int>(layers_.size()) % 5);
    auto sticker = StickerView::initWithStickerPath(
        file, true, {b.midX() - kStickerSide / 2 + offset, b.midY() - kStickerSide / 2 + offset, kStickerSide, kStickerSide});
    // Tested before addLayer, so a sticker without a picture gets neither into the list nor onto
    // the canvas.
    if (!sticker->hasPicture()) {
        status("That sticker cannot be read");
        return nullptr;
    }
    // Names the sticker from the sticker folder down, the same form addPickedSticker gives to pack
    // files, so the name does not depend on where that folder lies.
    sticker->setStickerPath("/EMOJI/Main/" + file.filename().string());
    sticker->setDelegate(std::static_pointer_cast<StickerViewDelegate>(self()));
    addLayer(sticker);
    status("Added an EMOJI sticker");
    return sticker;
}

namespace {

// Hands the picker's answer to the canvas, if it is still there.
class CanvasPickedStickers : public StickerViewControllerDelegate {
public:
    explicit CanvasPickedStickers(std::weak_ptr<LayerCanvasViewController> canvas) : canvas_(std::move(canvas)) {}
    bool respondsToDidFinishPickingStickersWithArray() const override { return true; }
    void stickerViewControllerDidFinishPickingStickersWithArray(
        const std::vector<std::shared_ptr<StickerClass>>& stickers) override {
        auto canvas = canvas_.lock();
        if (!canvas) return;
        // Every sticker added raises the layer count, so a batch fans out through the offset in
        // addPickedSticker.
        for (const auto& picked : stickers)
            if (picked) canvas->addPickedSticker(*picked);
    }

private:
    std::weak_ptr<LayerCanvasViewController> canvas_;
};

}  // namespace

void LayerCanvasViewController::openStickerPicker() {
    auto picker = std::dynamic_pointer_cast<NewStickerViewController>(
        ui::ScreenFactory::instantiate("Sticker", "NewStickerViewController"));
    // The cast gives null both when no screen came back and when it is of another class, so one
    // test covers both.
    if (!picker) {
        status("The sticker picker is not available");
        return;
    }
    picker->setDeletage(std::make_shared<CanvasPickedStickers>(self()));
    picker->isGifSupported = true;
    auto nav = std::make_shared<ui::NavigationController>(picker);
    nav->setModalPresentationStyle(ui::ModalPresentationStyle::OverCurrentContext);
    nav->setModalTransitionStyle(ui::ModalTransitionStyle::CrossDissolve);
    present(nav, false);
}

StickerViewPtr LayerCanvasViewController::addPickedSticker(const StickerClass& picked) {
    fs::path file = picked.strUrl.value_or("");
    Rect b = canvas->bounds();
    // The same stagger as in addPackSticker, but it is subtracted from x: with two layers present
    // the sticker lands 40 points left of the middle and 40 below it.
    double offset = 20 * (static_cast<int>(layers_.size()) % 5);
    // A missing strColor counts as "1"; only "0" turns the flag off.
    auto sticker = StickerView::initWithStickerPath(
        file, picked.strColor.value_or("1") != "0",
        {b.midX() - kStickerSide / 2 - offset, b.midY() - kStickerSide / 2 + offset, kStickerSide, kStickerSide});
    if (!sticker->hasPicture()) {
        status("That sticker cannot be read");
        return nullptr;
    }
    // Pack stickers are named inside the sticker folder, others by their path.
    auto relative = file.lexically_relative(StoragePaths::stickerFolder());
    // Outside the sticker folder the relative path starts with "..", and it is empty when the two
    // paths share no root. With the folder /s, /s/EMOJI/a.png is stored as /EMOJI/a.png, while
    // /d/a.png gives ../d/a.png and keeps its full path. The empty test must come first, because
    // an empty path has no first element to read.
    bool inPack = !relative.empty() && *relative.begin() != "..";
    sticker->setStickerPath(inPack ? "/" + relative.generic_string() : file.string());
    sticker->setDelegate(std::static_pointer_cast<StickerViewDelegate>(self()));
    addLayer(sticker);
    status("Added a sticker from the picker");
    return sticker;
}

// Uses the first picture of the custom folder in path order and draws one only when there is none,
// so later calls reuse the file made by the first.
StickerViewPtr LayerCanvasViewController::addCustomSticker() {
    auto folder = StoragePaths::documents() / "CUSTOM STICKER";
    auto files = pictureFiles(folder);
    if (files.empty()) {
        // The error code is not read: if the folder cannot be made, writing the picture into it
        // fails below and is reported there.
        std::error_code ec;
        fs::create_directories(folder, ec);
        auto picture = drawnCustomSticker();
        auto path = foundation::uniqueRandomFilePath(folder, "custom-", ".png");
        std::string why;
        // The tests run from left to right, so picture and path are dereferenced only once both
        // are known to be set.
        if (!picture || !path || !graphics::ImageCodec::writePNG(*picture, *path, &why)) {
            status("Cannot make a custom sticker");
            return nullptr;
        }
        files.push_back(*path);
    }
    Rect b = canvas->bounds();
    auto sticker = StickerView::initWithStickerPath(files.front(), true, {b.minX() + 30, b.minY() + 30, kStickerSide, kStickerSide});
    if (!sticker->hasPicture()) {
        status("That custom sticker cannot be read");
        return nullptr;
    }
    // A picked custom sticker is named by its full path.
    sticker->setStickerPath(files.front().string());
    sticker->setDelegate(std::static_pointer_cast<StickerViewDelegate>(self()));
    addLayer(sticker);
    status("Added a custom sticker");
    return sticker;
}

FeaturedLabelPtr LayerCanvasViewController::addTextLayer(const std::string& text) {
    Rect b = canvas->bounds();
    auto label = FeaturedLabel::initWithFrame({b.midX() - 100, b.maxY() - 120, 200, 100});
    label->setDelegate(std::static_pointer_cast<FeaturedLabelDelegate>(self()));
    label->setAccessoryToolBar(toolBar);
    label->setText(text);
    label->setTextColor(Color::whiteColor());
    // The starting frame already has this centre (maxY - 120 + 50 is maxY - 70); setting it again
    // puts the label back there should the text have changed its size.
    label->setCenter({b.midX(), b.maxY() - 70});
    addLayer(label);
    // Has to follow addLayer, because select reorders the layer within the canvas and the list and
    // so needs it in both.
    select(label.get());
    status("Added a text layer: tap it again to edit");
    return label;
}

bool LayerCanvasViewController::saveDraft() {
    auto thumbnail = canvasSnapshot(1);
    std::string why;
    auto saved = DraftArchive::saveDraft(
        draft_, Draft::kTypeImage,
        [this](const fs::path& folder, Draft& draft) { return fillDraft(folder, draft); }, thumbnail, &why);
    if (!saved) {
        status("Could not save the draft: " + why);
        return false;
    }
    // Replaced only on success: after a failed save the earlier draft stays current, and the next
    // save passes it in again.
    draft_ = saved;
    status("Saved " + std::to_string(layers_.size()) + " layers");
    return true;
}

// Writes the photo and the layer records for the folder it is given. The record is attached to the
// draft only at the end, so a failure on the way returns false with the draft unchanged, though a
// photo already written stays in the folder.
bool LayerCanvasViewController::fillDraft(const fs::path& folder, Draft& draft) {
    auto editor = std::make_shared<ImageEditor>();
    if (photoView->image()) {
        std::string why;
        if (!graphics::ImageCodec::writeJPEG(*photoView->image(), folder / kPhotoFile, 0.9, &why)) return false;
        // Only the bare name is kept; reopenDraft joins it to the draft's folder again.
        editor->strImagePath = kPhotoFile;
    }
    editor->imageBound = photoView->bounds();
    editor->imageCenter = photoView->center();
    editor->imageTransform = photoView->transform();
    auto records = CanvasLayerDrafts::recordsForLayers(layers_, folder);
    if (!records) return false;
    editor->arrayText = std::move(records->arrayText);
    editor->arraySticker = std::move(records->arraySticker);
    draft.draftImage = editor;
    return true;
}

bool LayerCanvasViewController::reopenDraft() {
    // The draft last saved or reopened on this screen goes first, and the newest stored one is the
    // fallback. The checks that can fail all come before removeLayers, so a refused reopen leaves
    // the present layers alone.
    std::shared_ptr<Draft> draft = draft_;
    if (!draft) {
        // Opened by name: the newest photo draft.
        auto drafts = DraftArchive::draftsNewestFirst({Draft::kTypeImage});
        if (drafts && !drafts->empty()) draft = drafts->front();
    }
    if (!draft || !draft->draftImage || !draft->draftName) {
        status("There is no draft to reopen");
        return false;
    }
    auto folder = StoragePaths::draftFolder(*draft->draftName);
    if (!folder) {
        status("That draft cannot be opened");
        return false;
    }
    const auto& editor = *draft->draftImage;
    if (editor.strImagePath) {
        // A photo that cannot be located or decoded leaves the current one showing, and the layers
        // are still rebuilt.
        if (auto path = StoragePaths::relativePathInside(*folder, *editor.strImagePath)) {
            if (auto photo = graphics::ImageCodec::decodeFile(*path)) photoView->setImage(photo.image);
        }
    }
    // The old layers go before the canvas is handed over for rebuilding, so the two sets do not
    // mix.
    removeLayers();
    auto me = self();
    auto rebuilt = CanvasLayerDrafts::rebuildLayers(editor.arraySticker, editor.arrayText, *draft->draftName, *canvas,
                                                    {me, me, toolBar});
    hideAllHandles();
    layers_ = std::move(rebuilt.layers);
    size_t left = rebuilt.leftOut;
    // Makes this the current draft, so the next save is given it and not the one held before.
    draft_ = draft;
    status("Reopened " + std::to_string(layers_.size()) + " layers" +
           (left ? ", " + std::to_string(left) + " could not be found" : ""));
    return true;
}

// ---- State

graphics::ImagePtr LayerCanvasViewController::canvasSnapshot(double scale) {
    // Handles showing on the canvas would end up in the picture, so the layers that show them are
    // noted, hidden for the snapshot and then shown again. The plain pointers stay valid because
    // layers_ keeps owning the views meanwhile.
    std::vector<ui::View*> selected;
    for (const auto& layer : layers_) {
        auto sticker = dynamic_cast<StickerView*>(layer.get());
        auto label = dynamic_cast<FeaturedLabel*>(layer.get());
        if ((sticker && sticker->isShowingOptions()) || (label && !label->btnTopLeft()->isHidden())) {
            selected.push_back(layer.get());
        }
    }
    hideAllHandles();
    auto picture = ui::snapshot(*canvas, scale);
    for (auto* layer : selected) {
        // Only stickers and text labels were noted above, so whatever is not a sticker is a
        // FeaturedLabel and the static_cast holds.
        if (auto sticker = dynamic_cast<StickerView*>(layer)) sticker->showStickerOption();
        else static_cast<FeaturedLabel*>(layer)->showEditingHandles();
    }
    return picture;
}

void LayerCanvasViewController::hideAllHandles() { select(nullptr); }

// Shows the handles of `layer` only (none for nullptr).
void LayerCanvasViewController::select(const ui::View* layer) {
    // The chosen layer is skipped and keeps its handles as they are; nullptr matches no entry, so
    // the handles of all the layers are hidden.
    for (const auto& other : layers_) {
        if (other.get() == layer) continue;
        if (auto sticker = dynamic_cast<StickerView*>(other.get())) sticker->hideStickerOption();
        else if (auto label = dynamic_cast<FeaturedLabel*>(other.get())) label->hideEditingHandles();
    }
    if (!layer) return;
    // The list follows the drawing order, so a draft keeps it.
    canvas->bringSubviewToFront(layer);
    auto it = std::find_if(layers_.begin(), layers_.end(), [&](const ui::ViewPtr& v) { return v.get() == layer; });
    // Moves the layer to the end and keeps the order of the others: choosing B in A, B, C, D gives
    // A, C, D, B. For the last layer this changes nothing.
    if (it != layers_.end()) std::rotate(it, it + 1, layers_.end());
}

void LayerCanvasViewController::addLayer(const ui::ViewPtr& layer) {
    canvas->addSubview(layer);
    layers_.push_back(layer);
}

// The views leave the canvas while the list still holds them; clearing it first would lose the
// pointers needed to remove them.
void LayerCanvasViewController::removeLayers() {
    for (const auto& layer : layers_) layer->removeFromSuperview();
    layers_.clear();
}

// Takes the layer out of both list and canvas, after which it may be freed, so the reference must
// not be used once this returns. A layer that is not listed is ignored.
void LayerCanvasViewController::removeLayer(const ui::View& layer) {
    auto it = std::find_if(layers_.begin(), layers_.end(), [&](const ui::ViewPtr& v) { return v.get() == &layer; });
    if (it == layers_.end()) return;
    auto keep = *it;  // alive until it has left the canvas
    layers_.erase(it);
    keep->removeFromSuperview();
}

void LayerCanvasViewController::status(const std::string& text) {
    // Before loadView has made the label, the text goes to the log only.
    if (lblStatus) lblStatus->setText(text);
    foundation::logf("Layer canvas: %s", text.c_str());
}

// Works only while a shared_ptr owns the controller, so it cannot be called from a constructor.
std::shared_ptr<LayerCanvasViewController> LayerCanvasViewController::self() {
    return std::static_pointer_cast<LayerCanvasViewController>(shared_from_this());
}

// ---- Sticker answers

void LayerCanvasViewController::stickerTapped(StickerView& sticker) { select(&sticker); }

// The sticker only asks to go. The removal is done here because a sticker left in layers_ would
// still be written into the next draft.
void LayerCanvasViewController::stickerDeleting(StickerView& sticker) { removeLayer(sticker); }

// The copy is shifted 20 points right and down so that the original stays visible, and addLayer
// places it on top. select is not called for it.
void LayerCanvasViewController::stickerDuplicating(StickerView& sticker) {
    auto copy = sticker.getDuplicateSticker();
    copy->setCenter({sticker.center().x + 20, sticker.center().y + 20});
    addLayer(copy);
}

// ---- Text answers

void LayerCanvasViewController::featuredLabelTapped(FeaturedLabel& label) {
    // A second tap on the selected layer edits its text.
    bool selected = !label.btnTopLeft()->isHidden();
    // The handle state was read before this call, so it tells how the label stood at the tap: the
    // text view gets the keyboard only if the handles were already showing.
    select(&label);
    if (selected) label.textView()->becomeFirstResponder();
}

void LayerCanvasViewController::featuredLabelWillDelete(FeaturedLabel& label) { removeLayer(label); }

// Shifts the copy as for stickers: a label centred at (195, 320) gives a copy at (215, 340).
void LayerCanvasViewController::featuredLabelDuplicating(FeaturedLabel& label) {
    auto copy = label.getDuplicateFeaturedLabel();
    copy->setCenter({label.center().x + 20, label.center().y + 20});
    addLayer(copy);
}

}  // namespace velta
