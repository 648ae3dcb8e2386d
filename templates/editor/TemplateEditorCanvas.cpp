// Building the template's components into views on the canvas.
//
// The canvas takes the template's proportions; a component's frame (x, y,
// w, h) in design units maps to (x sx, y sy, w sx, h sy) with sx, sy the
// canvas width and height over the template's, in single precision, and
// m = min(sx, sy) scales fonts, spacing and slot corners. Each component
// goes into its parent (the canvas for -1, else the canvas's direct
// subview tagged with the parent's id; none: a detached view, so it is not
// shown) at its index, clamped to the parent's subview count.

#include <algorithm>
#include <cmath>

#include "app/AppPictures.h"
#include "kit/ProcessingOverlay.h"
#include "app/DeviceInterfaceIdiom.h"
#include "kit/BlendingView.h"
#include "kit/FeaturedLabel.h"
#include "kit/LayerHelpers.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/Font.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "templates/editor/BPShapedImageView.h"
#include "templates/editor/TemplateEditorRules.h"
#include "templates/editor/TemplateEditorViewController.h"
#include "templates/catalogue/TemplateFolders.h"
#include "templates/editor/TemplatePackageFiles.h"

namespace velta {

namespace {

using foundation::Rect;
using graphics::Color;

// Fallback fill for photo slots and for boxes (type 6) whose component names no background colour.
const Color kGroupedGrey = Color::rgba(242 / 255.0, 242 / 255.0, 247 / 255.0, 1);

// Factors from design units to canvas points. With sx = sy = 0.5, the frame (100, 200, 300, 400)
// maps to (50, 100, 150, 200).
struct Scale {
    double sx = 1, sy = 1, m = 1;
    Rect map(const Rect& r) const { return {r.origin.x * sx, r.origin.y * sy, r.width() * sx, r.height() * sy}; }
};

// Divides by the design size, so it relies on setupView having refused sizes that are zero,
// negative or not finite. The cast to float rounds each factor to single precision before m is
// taken from them.
Scale canvasScale(const ui::View& canvas, foundation::Size design) {
    Scale s;
    s.sx = float(canvas.bounds().width() / design.width);
    s.sy = float(canvas.bounds().height() / design.height);
    s.m = std::min(s.sx, s.sy);
    return s;
}

// Clipping goes off because the shadow falls outside the view's bounds and would be cut away with
// them. Call this after any step that turns clipping on, or that step hides the shadow again.
void applySlotShadow(ui::View& view, foundation::Size offset) {
    ui::Shadow shadow;
    shadow.color = Color::black();
    shadow.offset = offset;
    shadow.radius = 5;
    shadow.opacity = 0.5;
    view.setShadow(shadow);
    view.setClipsToBounds(false);
}

// The font a text component names at `size`; a name the registry does not
// know is drawn with its fallback face, the system font.
graphics::Font componentFont(const std::optional<std::string>& name, double size) {
    graphics::Font font(name.value_or(""), size);
    if (name && font.isAvailable()) return font;
    foundation::logLine("template editor: unknown font \"" + name.value_or("") + "\", the system font stands in");
    return graphics::Font::systemFont(size);
}

}  // namespace

// Empty when the template or its category is missing. The builders pass the empty value on to
// TemplatePackageFiles::picture, so the layout is still built without a folder.
std::optional<std::filesystem::path> TemplateEditorViewController::packageFolder() const {
    if (!templete || !category) return std::nullopt;
    return TemplateFolders::packageFolder(category->name, templete->name);
}

// Looks at direct subviews only. That matters for photo slots, where the scroll view and the photo
// inside it carry the same tag: searching the canvas yields the slot. A miss gives a fresh view
// that belongs to no parent, never null, so callers can insert into the result unchecked.
ui::ViewPtr TemplateEditorViewController::findViewWithTag(int tag, const ui::View& view) {
    for (const auto& subview : view.subviews())
        if (subview && subview->tag() == tag) return subview;
    return std::make_shared<ui::View>();
}

// The mode follows the overlayType member, not the argument, so set the member before calling.
int32_t TemplateEditorViewController::getCGBlenModeFrom(uint64_t) const {
    return TemplateEditorRules::blendModeFor(overlayType);
}

// ---- setupView

void TemplateEditorViewController::setupView() {
    // Runs once. The flag is set ahead of the checks below, so a refused template is not tried
    // again by a later call.
    if (setUp_ || closing_) return;
    setUp_ = true;
    // Must come before fitCanvas and the scale, which rest on these sizes. The negated comparison
    // also catches NaN, for which every ordering test is false; isfinite then rules out infinity.
    if (!templete || !(templete->size.width > 0) || !(templete->size.height > 0) ||
        !std::isfinite(templete->size.width) || !std::isfinite(templete->size.height)) {
        foundation::logLine("template editor: the template has no size; it is not opened");
        return closeWithToast(kCannotOpenText);
    }
    if (templete->isVideoSupported) return closeWithToast(kVideoTemplateText);
    // Set before the components are built, because buildComponent leaves out the template's texts
    // when a draft is being reopened.
    reopening_ = draft && draft->draftTemplate;
    overlayType = 2;
    // Each component's frame is computed from the canvas bounds as they are when it is built, so
    // the canvas must have its final size before the loop.
    fitCanvas();
    viewTemplate->setBackgroundColor(templete->backgroundColor.value_or(Color::whiteColor()));
    auto package = packageFolder();
    if (!package) foundation::logLine("template editor: the template's folder names are refused; pictures stay empty");
    for (const auto& component : templete->components) {
        if (!component) continue;
        auto built = buildComponent(*component, package);
        if (!built) continue;
        // The search sees only what has been inserted so far, so a parent has to stand before its
        // children in the component list. A child that comes first ends up in a detached view.
        ui::ViewPtr parent = component->parentTemplateId == -1 ? viewTemplate
                                                                : findViewWithTag(component->parentTemplateId, *viewTemplate);
        // With three subviews in the parent, index 7 becomes 3 and appends, while -2 becomes 0 and
        // goes to the back.
        size_t index = size_t(std::clamp<int64_t>(component->indexOfComponent, 0, int64_t(parent->subviews().size())));
        parent->insertSubview(built, index);
        if (auto label = std::dynamic_pointer_cast<FeaturedLabel>(built)) {
            label->hideEditingHandles();
            arrayStickers.push_back(label);
        }
    }
    arrayAlbums = fetchAlbums();
    tblView->reloadData();
    if (!arrayAlbums.empty()) fetchPhotosForAlbum(arrayAlbums.front());
    placePickedPhotos();
    if (reopening_) {
        restoreDraftPhotos();
        restoreDraftLayers();
    }
    // The picked photos have been placed by now; placePickedPhotos reads this list, so it cannot
    // be cleared earlier.
    arrayImages.clear();
    viewFilterSetup();
    // Needs the category list that viewBackgroundSetup fills. Were that set-up to run after this
    // call, it would drop the restored pattern and put the template's colour back on the canvas.
    if (reopening_) restoreDraftBackground();
    manageFrontViewsOfTemplate();
    collectionVw->reloadData();
}

// Returns the view to insert, or null when nothing is to be shown: a text while reopening, or an
// unknown type. Types other than photo slots leave the switch through the shared end, which
// records the view in the component; slots return early because they record a different view.
ui::ViewPtr TemplateEditorViewController::buildComponent(TemplateComponent& component,
                                                         const std::optional<std::filesystem::path>& package) {
    Scale s = canvasScale(*viewTemplate, templete->size);
    Rect frame = s.map(component.frame);
    ui::ViewPtr built;
    switch (component.type) {
    case 1:
        if (reopening_) return nullptr;  // the draft's own texts come back instead
        built = buildText(component);
        break;
    case 2:
        return buildPhotoSlot(component, package);
    case 3: {
        auto overlay = std::make_shared<ui::ImageView>(frame);
        auto picture = TemplatePackageFiles::picture(package, component.overlayImage);
        overlay->setImage(picture);
        overlay->setHighlightedImage(picture ? picture->copy() : nullptr);
        overlay->setContentMode(ui::ContentMode::ScaleAspectFill);
        overlay->setBackgroundColor(component.backgroundColor.value_or(Color::clear()));
        overlay->setUserInteractionEnabled(false);
        built = overlay;
        break;
    }
    case 4: {
        // The mask picture must be assigned before setup() runs. The mask's rectangle starts at
        // (0, 0) since it is in the view's own coordinates, not the canvas's. Without a picture no
        // mask is set.
        auto masked = std::make_shared<BPShapedImageView>(frame);
        masked->ImageMasking = TemplatePackageFiles::picture(package, component.maskImage);
        masked->setup();
        if (masked->ImageMasking)
            masked->setMask(ui::ViewMask::fromPicture(masked->ImageMasking, {0, 0, frame.width(), frame.height()}));
        built = masked;
        break;
    }
    case 5: {
        auto backdrop = std::make_shared<ui::ImageView>(frame);
        backdrop->setContentMode(ui::ContentMode::ScaleAspectFill);
        backdrop->setClipsToBounds(true);
        backdrop->setBackgroundColor(component.backgroundColor);
        built = backdrop;
        break;
    }
    case 6: {
        auto box = std::make_shared<ui::View>(frame);
        box->setClipsToBounds(true);
        box->setUserInteractionEnabled(component.userInteraction);
        box->setBackgroundColor(component.backgroundColor.value_or(kGroupedGrey));
        if (component.cornerRadius != 0) applyLayerCornerRadius(*box, component.cornerRadius);
        // Comes after clipping was turned on above, so a box with a shadow ends up not clipping
        // its children.
        if (component.hasShadow()) applySlotShadow(*box, component.shadowSize);
        built = box;
        break;
    }
    case 7: {
        // Set first because getCGBlenModeFrom reads this member. With several components of this
        // type, blendingView ends up pointing at the last one built.
        overlayType = 2;
        auto picture = TemplatePackageFiles::picture(package, component.overlayImage);
        auto blend = BlendingView::initWithImage(picture, getCGBlenModeFrom(overlayType), 0.9);
        blend->setFrame(frame);
        blend->setIsEraserMode(false);
        blend->setUserInteractionEnabled(component.userInteraction);
        blendingView = blend;
        built = blend;
        break;
    }
    default:
        return nullptr;
    }
    // A text keeps the tag buildText gave it, its parent's id, instead of its own component id.
    if (component.type != 1) built->setTag(component.templateComponentId);
    component.viewObjcet = built;
    return built;
}

ui::ViewPtr TemplateEditorViewController::buildText(TemplateComponent& component) {
    Scale s = canvasScale(*viewTemplate, templete->size);
    Rect mapped = s.map(component.frame);
    auto label = FeaturedLabel::initWithFrame(
        {mapped.origin.x - 12.5, mapped.origin.y - 12.5, mapped.width() + 25, mapped.height() + 25});
    label->setFinalWidth(mapped.width());
    label->setDelegate(std::static_pointer_cast<FeaturedLabelDelegate>(self()));
    label->setUserInteractionEnabled(component.userInteraction);
    label->setFont(componentFont(component.textFontName, s.m * component.textFontSize));
    if (deviceInterfaceIdiom() != 1) label->setAccessoryToolBar(tb);
    label->setTag(component.parentTemplateId);
    label->setTextColor(component.textColor.value_or(Color::black()));
    label->setTextSpacing(s.m * component.textSpacing);
    label->setTextAlignment(component.textAlignment);
    // The opacity is the colour's alpha, so a text without a background colour gets 0 along with
    // the clear colour below.
    label->setTextBackgroundOpacity(component.backgroundColor ? component.backgroundColor->a : 0);
    label->setTextBackgroundColor(component.backgroundColor.value_or(Color::clear()));
    for (const auto& box : {label->backgroundView(), label->bgView()})
        if (box) applyLayerCornerRadius(*box, s.m * component.cornerRadius);
    // A zero offset means no shadow, even if the component names a shadow colour. The outline
    // below likewise depends on its width alone.
    if (component.textShadowSize.width != 0 || component.textShadowSize.height != 0) {
        label->setTextShadowColor(component.textShadowColor.value_or(Color::black()));
        label->setTextShadowOffset(component.textShadowSize);
    }
    if (component.textOutlineWidth != 0) {
        label->setTextOutlineWidth(component.textOutlineWidth);
        label->setTextOutlineColor(component.textOutlineColor.value_or(Color::black()));
    }
    label->setDefaultText(component.textDefault.value_or(""));
    label->refreshTextView();
    return label;
}

// Builds a scroll view holding a placeholder with the photo view over it. The scroll view is
// returned for insertion, while the component keeps the photo view.
ui::ViewPtr TemplateEditorViewController::buildPhotoSlot(TemplateComponent& component,
                                                         const std::optional<std::filesystem::path>& package) {
    Scale s = canvasScale(*viewTemplate, templete->size);
    Rect frame = s.map(component.frame);
    auto slot = std::make_shared<ui::ScrollView>(frame);
    // The cast goes through CollectionViewDelegate to choose that base's ScrollViewDelegate.
    // Strips and slots thus answer through the same methods, which is why those methods test
    // isPhotoSlot first.
    slot->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(std::static_pointer_cast<ui::CollectionViewDelegate>(self())));
    slot->setTag(component.templateComponentId);
    slot->setShowsHorizontalScrollIndicator(false);
    slot->setShowsVerticalScrollIndicator(false);
    slot->setBackgroundColor(component.backgroundColor.value_or(kGroupedGrey));

    Rect inside{0, 0, frame.width(), frame.height()};
    auto placeholder = std::make_shared<ui::ImageView>(inside);
    // This tag is how isPhotoSlot recognises a slot; without it zooming and the scroll answers
    // stop working for the slot.
    placeholder->setTag(kPlaceholderTag);
    placeholder->setBackgroundColor(Color::white(0.5));
    placeholder->setTintColor(Color::black());
    auto icon = AppPictures::named("addvideo", foundation::Device::current().scale);
    placeholder->setImage(icon ? icon->withTemplateRendering() : nullptr);
    placeholder->setContentMode(ui::ContentMode::Center);
    slot->addSubview(placeholder);

    auto photo = std::make_shared<ui::ImageView>(inside);
    photo->setTag(component.templateComponentId);
    photo->setUserInteractionEnabled(true);
    photo->setClipsToBounds(true);
    photo->setAccessibilityValue(std::to_string(component.templateComponentId));
    // The photo goes in after the placeholder: viewForZooming takes the last subview, so another
    // view added behind it in this list would be zoomed instead.
    slot->addSubview(photo);

    if (component.cornerRadius != 0) applyLayerCornerRadius(*slot, s.m * component.cornerRadius);
    if (component.hasBorder()) {
        applyLayerBorder(*slot, component.borderColor.value_or(Color::black()), component.borderWidth * s.sx);
        slot->setClipsToBounds(true);
    }
    // Follows the border step, which turns clipping on. A slot with both border and shadow
    // therefore ends unclipped.
    if (component.hasShadow()) applySlotShadow(*slot, component.shadowSize);

    // The controller's views own the recogniser and its closure. A strong pointer here would close
    // a cycle and keep the controller alive.
    std::weak_ptr<TemplateEditorViewController> weak = self();
    auto tap = std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer& recognizer) {
        if (auto me = weak.lock()) me->selectImage(recognizer);
    });
    photo->addGestureRecognizer(tap);

    if (component.defaultImage && !component.defaultImage->empty()) {
        // A fixed picture of the design: shown, never tapped, never replaced.
        photo->setImage(TemplatePackageFiles::picture(package, component.defaultImage));
        // The tap recogniser is already attached, so switching interaction off is what keeps the
        // picture from being tapped.
        photo->setUserInteractionEnabled(false);
        photo->setBackgroundColor(Color::clear());
        slot->setBackgroundColor(Color::clear());
    }
    // Code that needs the slot itself must go up from this view to its superview.
    component.viewObjcet = photo;
    return slot;
}

// ---- Photos picked before the editor opened: consecutive free slots in
// template order; with one slot each replaces the last.

void TemplateEditorViewController::placePickedPhotos() {
    // Loops over a copy, so the iteration stays valid even if arrayImages changes while assets are
    // placed.
    auto picked = arrayImages;
    for (const auto& asset : picked)
        if (asset) placeAsset(asset, reopening_);
}

// ---- Scroll-view answers of the photo slots

// The strips share these answers (a collection view is a scroll view):
// only the photo slots zoom.
bool TemplateEditorViewController::isPhotoSlot(const ui::ScrollView& scrollView) const {
    // Strips are ruled out by type before their subviews are looked at.
    if (dynamic_cast<const ui::CollectionView*>(&scrollView)) return false;
    const auto& subviews = scrollView.subviews();
    return std::any_of(subviews.begin(), subviews.end(), [](const ui::ViewPtr& v) { return v && v->tag() == kPlaceholderTag; });
}

std::shared_ptr<ui::View> TemplateEditorViewController::viewForZooming(ui::ScrollView& scrollView) {
    if (!isPhotoSlot(scrollView)) return nullptr;
    const auto& subviews = scrollView.subviews();
    return subviews.empty() ? nullptr : subviews.back();
}

void TemplateEditorViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (!isPhotoSlot(scrollView)) return;
    // Marks every view on the slot's parent for redrawing, the slot included, so views lying over
    // the photo are redrawn as it moves.
    if (auto* parent = scrollView.superview())
        for (const auto& sibling : parent->subviews()) sibling->setNeedsDisplay();
}

void TemplateEditorViewController::scrollViewDidZoom(ui::ScrollView& scrollView) {
    if (!isPhotoSlot(scrollView)) return;
    // The insets depend on the content size, which changes with the zoom, so they are worked out
    // again at each step.
    scrollView.setContentInset(TemplateEditorRules::zoomInsets(scrollView.frame().size, scrollView.contentSize()));
}

// ---- The download overlay

void TemplateEditorViewController::showProgreeViewForDownloading() {
    // Dereferences circleProgress, so it must exist before the overlay is shown; hiding needs only
    // processingView.
    showProcessingOverlay(*view(), processingView, *circleProgress);
}

void TemplateEditorViewController::hideProgressView() {
    hideProcessingOverlay(*view(), processingView);
}

}  // namespace velta
