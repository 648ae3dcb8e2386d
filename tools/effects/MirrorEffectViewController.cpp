// The mirror screen: loading, the mode strip, the canvas and its parts, the
// following rule, Done and Back.

#include "tools/effects/MirrorEffectViewController.h"

#include <algorithm>
#include <cmath>

#include "app/AppDelegate.h"
#include "app/AppPictures.h"
#include "app/InstructionViewController.h"
#include "kit/BlendCanvasViewController.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/ImageOps.h"
#include "platform/system/Application.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"
#include "tools/effects/EffectCanvas.h"
#include "tools/effects/EffectScreenParts.h"
#include "tools/effects/MirrorEffectInstructionViewController.h"

namespace velta {

VELTA_REGISTER_SCREEN("Image", "MirrorEffectViewController", MirrorEffectViewController);

using foundation::Point;
using foundation::Rect;
using foundation::Size;
using graphics::Color;

namespace {

// Marks the icon inside a cell so that cellForItem finds it again when the cell is reused.
constexpr int kIconTag = 58;

// Takes a snapshot of the source's numbers, so the following rules stay plain arithmetic without
// views.
ScrollPlace placeOf(const ui::ScrollView& s) { return {s.contentOffset(), s.contentSize(), s.bounds().size}; }

// With neither flag set this returns the photo itself, not a copy, so the result must not be
// modified in place.
graphics::ImagePtr flipped(const graphics::ImagePtr& photo, bool h, bool v) {
    graphics::ImagePtr out = photo;
    if (h && out) out = graphics::ImageOps::flipHorizontal(*out);
    if (v && out) out = graphics::ImageOps::flipVertical(*out);
    return out;
}

}  // namespace

// The screen must already be held by a shared_ptr, because shared_from_this throws otherwise; a
// constructor cannot call this.
std::shared_ptr<MirrorEffectViewController> MirrorEffectViewController::self() {
    return std::static_pointer_cast<MirrorEffectViewController>(shared_from_this());
}

// Has to run before the view loads. viewDidLoad is where the photo is turned upright, measured and
// shrunk to the budget, so a picture set later would skip those steps and would not be seen until
// the next setupView.
void MirrorEffectViewController::setOriginalImage(const graphics::ImagePtr& image, bool separate) {
    originalImage = image;
    isSeprateComponent = separate;
}

// ---- Views

void MirrorEffectViewController::loadView() {
    const Size screen = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(Rect{{0, 0}, screen});
    root->setBackgroundColor(Color::black());
    setView(root);
    const auto insets = foundation::Device::current().safeAreaInsets;
    std::weak_ptr<MirrorEffectViewController> weak = self();
    // The screen owns its buttons, so the handlers hold it weakly; a strong pointer here would
    // keep the two alive through each other.
    btnBack = EffectScreenParts::titleButton("Back", {8, insets.top, 64, EffectScreenParts::kBarHeight}, [weak] {
        if (auto me = weak.lock()) me->backClicked();
    });
    btnDone = EffectScreenParts::titleButton(
        "Done", {screen.width - 72, insets.top, 64, EffectScreenParts::kBarHeight}, [weak] {
            if (auto me = weak.lock()) me->doneClicked();
        });
    const double top = insets.top + EffectScreenParts::kBarHeight + 10;
    const double stripTop = screen.height - insets.bottom - kStripHeight;
    // The canvas may use the space between the top bar and the strip, with a margin of 10 on each
    // side. The height is kept at 1 or more so that layoutCanvas has a positive size to fit into
    // even on a very short screen.
    canvasArea_ = {10, top, screen.width - 20, std::max(1.0, stripTop - top - 10)};
    viewMain = std::make_shared<ui::View>(canvasArea_);
    viewMain->setClipsToBounds(true);
    viewMain->setAccessibilityLabel("viewMain");
    root->addSubview(viewMain);

    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setScrollDirection(ui::ScrollDirection::Horizontal);
    layout->setItemSize({kCellSide, kCellSide});
    layout->setMinimumLineSpacing(12);
    layout->setSectionInset({0, 12, 0, 12});
    // The row of cells is centred in the strip: (90 - 58) / 2 leaves 16 points above and below.
    cv = std::make_shared<ui::CollectionView>(Rect{0, stripTop + (kStripHeight - kCellSide) / 2, screen.width, kCellSide},
                                              layout);
    cv->setBackgroundColor(Color::clear());
    cv->registerCellClass<ui::CollectionViewCell>("cell");
    root->addSubview(cv);
    root->addSubview(btnBack);
    root->addSubview(btnDone);
}

// The order matters here. resultSize_ is taken before the photo is replaced by a smaller copy, the
// mode names are filled before selectMode checks its index against them, and the canvas gets its
// frame before selectMode divides it into parts.
void MirrorEffectViewController::viewDidLoad() {
    // Opened by name without a photo (the walk program), it mirrors a sample.
    originalImage = uprightEffectInput(originalImage);
    if (!originalImage) originalImage = BlendCanvasViewController::samplePhoto({1024, 768}, 1);
    // Above the pixel budget the parts work on a smaller copy; the result
    // keeps the photo's size in points at the fallback scale.
    resultSize_ = originalImage->size();
    const EffectCanvasSize working = effectCanvasSize(resultSize_, 1.0);
    if (working.scale < 1) {
        // The target is in whole pixels, so its aspect can differ slightly from the photo's;
        // stretching fills it exactly and leaves no border. If the resize gives nothing, the full
        // photo stays in use.
        auto smaller = graphics::ImageOps::resize(*originalImage, {double(working.pixelWidth), double(working.pixelHeight)},
                                                  graphics::ResizeMode::Stretch);
        if (smaller) originalImage = smaller;
    }
    if (isSeprateComponent) AppDelegate::shared()->logEvent("Mirror");
    selectedIndex = 0;
    array.clear();
    for (const char* name : MirrorComposition::modeNames()) array.emplace_back(name);
    // The watermark choice starts on "none" and the result carries none.
    foundation::UserDefaults::standard().setInteger("WatermarkIndex", 0);
    const Size photo = originalImage->size();
    conMainViewRatio = photo.width / photo.height;
    layoutCanvas();
    cv->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self()));
    cv->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self()));
    selectMode(0);
}

void MirrorEffectViewController::viewWillAppear(bool) { sys::Application::shared().setStatusBarHidden(true, true); }

void MirrorEffectViewController::viewDidAppear(bool) {
    // The screen can appear more than once, for example on return from a screen pushed over it.
    // Setting the flag before presenting limits the check to one for the life of this object.
    if (instructionChecked_) return;
    instructionChecked_ = true;
    InstructionViewController::presentIfNeeded(MirrorEffectInstructionViewController::kStoryboard,
                                               MirrorEffectInstructionViewController::kIdentifier, *this);
}

// The canvas at the photo's aspect, as large as its area allows, centred.
void MirrorEffectViewController::layoutCanvas() {
    // A photo without a usable size gives a ratio that is zero, infinite or not a number, and the
    // canvas is then square. Otherwise the full width is tried first: in an area of 380 x 500, a
    // ratio of 2 gives 380 x 190, while a ratio of 0.5 would be 760 high and is cut back to 250 x
    // 500.
    double ratio = std::isfinite(conMainViewRatio) && conMainViewRatio > 0 ? conMainViewRatio : 1;
    double w = canvasArea_.width(), h = w / ratio;
    if (h > canvasArea_.height()) {
        h = canvasArea_.height();
        w = h * ratio;
    }
    viewMain->setFrame({canvasArea_.midX() - w / 2, canvasArea_.midY() - h / 2, w, h});
}

// ---- Strip

int MirrorEffectViewController::numberOfItems(ui::CollectionView&, int) { return int(array.size()); }

std::shared_ptr<ui::CollectionViewCell> MirrorEffectViewController::cellForItem(ui::CollectionView& view,
                                                                                  ui::IndexPath path) {
    auto cell = view.dequeueReusableCell("cell", path);
    // An index outside the mode list gets the cell back without any setup, so the array is not
    // read past its end.
    if (!cell || path.item < 0 || size_t(path.item) >= array.size()) return cell;
    auto icon = std::dynamic_pointer_cast<ui::ImageView>(cell->contentView()->viewWithTag(kIconTag));
    // A reused cell already carries its icon view; adding one only when the tag is not found keeps
    // icons from piling up.
    if (!icon) {
        icon = std::make_shared<ui::ImageView>(Rect{12, 12, kCellSide - 24, kCellSide - 24});
        icon->setTag(kIconTag);
        icon->setContentMode(ui::ContentMode::ScaleAspectFit);
        cell->contentView()->addSubview(icon);
    }
    const std::string& name = array[size_t(path.item)];
    auto picture = AppPictures::named(name, foundation::Device::current().scale);
    icon->setImage(picture ? picture->withTemplateRendering() : nullptr);
    icon->setTintColor(Color::whiteColor());
    cell->setAccessibilityLabel(name);
    cell->setBorderWidth(2);
    // The ring depends on selectedIndex, so a change of mode shows only after the strip is
    // reloaded, which selectMode does.
    cell->setBorderColor(size_t(path.item) == selectedIndex ? Color::whiteColor() : Color::white(0.2));
    // Half the side makes the square cell a circle.
    cell->setCornerRadius(kCellSide / 2);
    cell->setClipsToBounds(true);
    return cell;
}

void MirrorEffectViewController::didSelectItem(ui::CollectionView&, ui::IndexPath path) {
    // The sign is checked before the cast, since a negative item would turn into a huge unsigned
    // index.
    if (path.item >= 0) selectMode(size_t(path.item));
}

// An index past the last mode is ignored. Choosing a mode, even the current one, rebuilds the
// parts, so the user's zoom and position are lost and the part starts again from its initial
// place.
void MirrorEffectViewController::selectMode(size_t index) {
    if (index >= array.size()) return;
    selectedIndex = index;
    cv->reloadData();
    setupView();
}

// ---- Canvas

std::vector<std::shared_ptr<ui::ScrollView>> MirrorEffectViewController::parts() const {
    std::vector<std::shared_ptr<ui::ScrollView>> out;
    // The four pointers are filled in layout order, so this keeps that order. In the two-part
    // modes the last two are null and drop out, and callers can loop without knowing the mode.
    for (const auto& s : {scroll1, scroll2, scroll3, scroll4})
        if (s && s->superview() == viewMain.get()) out.push_back(s);
    return out;
}

// Rebuilds the whole canvas for the current mode. The parts are made first, then the dividers on
// top, and last the zoom and offsets are set, once all parts exist.
void MirrorEffectViewController::setupView() {
    // Runs over a copy of the list, because each removal changes the view's own list.
    for (const auto& subview : std::vector<ui::ViewPtr>(viewMain->subviews())) subview->removeFromSuperview();
    // Cleared first so that a change from four parts to two leaves no stale pointers;
    // followQuadrants and renderedResult test these for null.
    scroll1 = scroll2 = scroll3 = scroll4 = nullptr;
    image1 = image2 = image3 = image4 = nullptr;
    const Size canvas = viewMain->bounds().size;
    const MirrorLayout layout = MirrorComposition::layout(selectedIndex, canvas);
    std::shared_ptr<ui::ScrollView>* scrolls[] = {&scroll1, &scroll2, &scroll3, &scroll4};
    std::shared_ptr<ui::ImageView>* images[] = {&image1, &image2, &image3, &image4};
    // Flipped copies are made once per rebuild and shared between parts.
    graphics::ImagePtr pictures[2][2] = {{originalImage, nullptr}, {nullptr, nullptr}};
    auto weakSelf = std::weak_ptr<ui::ScrollViewDelegate>(std::static_pointer_cast<ui::ScrollViewDelegate>(self()));
    for (size_t i = 0; i < layout.parts.size() && i < 4; ++i) {
        const MirrorPart& part = layout.parts[i];
        // The table is indexed by the two flip flags, with the unflipped photo already in the
        // first slot. Mode 6 fills all four slots, while the repeat modes 4 and 5 use only the
        // first.
        auto& picture = pictures[part.flipH][part.flipV];
        if (!picture) picture = flipped(originalImage, part.flipH, part.flipV);
        auto scroll = std::make_shared<ui::ScrollView>(Rect{});
        scroll->setBounces(false);
        scroll->setBouncesZoom(false);
        scroll->setShowsHorizontalScrollIndicator(false);
        scroll->setShowsVerticalScrollIndicator(false);
        scroll->setAccessibilityLabel("part" + std::to_string(i + 1));
        scroll->setDelegate(weakSelf);
        // The image view has the picture's full size; the scroll view's zoom brings it down to the
        // part.
        auto imageView = std::make_shared<ui::ImageView>(Rect{{0, 0}, picture->size()});
        imageView->setImage(picture);
        // The picture has to be the scroll view's first subview, since viewForZooming returns the
        // front one.
        scroll->addSubview(imageView);
        scroll->setContentSize(picture->size());
        scroll->setFrame(part.frame);
        viewMain->addSubview(scroll);
        *scrolls[i] = scroll;
        *images[i] = imageView;
    }
    // The dividers lie over the parts, so they take no touches and a drag that starts on a line
    // can still reach a part. Each is 2 points thick and centred on the split: on a canvas 300
    // high the horizontal one covers 149 to 151.
    auto divider = [&](const char* name, Rect frame) {
        auto line = std::make_shared<ui::ImageView>(frame);
        line->setImage(AppPictures::named(name, foundation::Device::current().scale));
        line->setContentMode(ui::ContentMode::ScaleToFill);
        line->setBackgroundColor(Color::clear());
        line->setUserInteractionEnabled(false);
        viewMain->addSubview(line);
    };
    if (layout.horizontalDivider) divider("LineDashedHorizontal", {0, canvas.height / 2 - 1, canvas.width, 2});
    if (layout.verticalDivider) divider("LineDashed", {canvas.width / 2 - 1, 0, 2, canvas.height});
    following_ = true;  // placing the parts runs no following rule
    arrangeScrollView();
    // Comes after the zoom, because the layout's offsets are measured in canvas points and fit the
    // content only at its minimum zoom. At zoom 1 the same numbers would point to another place in
    // the picture.
    for (size_t i = 0; i < layout.parts.size() && i < 4; ++i) (*scrolls[i])->setContentOffset(layout.parts[i].offset);
    following_ = false;
}

// Measuring the first part is enough: within a mode all parts have the same size, and a flip does
// not change the picture's size.
void MirrorEffectViewController::arrangeScrollView() {
    if (!scroll1 || !image1 || !image1->image()) return;
    const Size picture = image1->image()->size();
    const double minimum = MirrorComposition::minimumZoom(scroll1->bounds().size, picture);
    const double maximum = MirrorComposition::maximumZoom(minimum);
    for (const auto& s : parts()) {
        s->setMaximumZoomScale(maximum);
        s->setMinimumZoomScale(minimum);
    }
    // The earlier value is restored instead of plain false, because setupView calls this with the
    // flag already set and still has offsets to place afterwards.
    const bool wasFollowing = following_;
    following_ = true;  // the parts are placed here, not followed
    for (const auto& s : parts()) s->setZoomScale(minimum);
    following_ = wasFollowing;
}

// ---- Following

std::shared_ptr<ui::View> MirrorEffectViewController::viewForZooming(ui::ScrollView& scrollView) {
    // The front subview is the image view that setupView put in.
    return scrollView.subviews().empty() ? nullptr : scrollView.subviews().front();
}

void MirrorEffectViewController::scrollViewDidScroll(ui::ScrollView& scrollView) { follow(scrollView); }

void MirrorEffectViewController::scrollViewDidZoom(ui::ScrollView& scrollView) { follow(scrollView); }

// When the rule yields no number the follower stays where it is.
void MirrorEffectViewController::invertScrollViewVertical(ui::ScrollView& follower, ui::ScrollView& source) {
    if (auto offset = MirrorComposition::invertedVertically(placeOf(source))) follower.setContentOffset(*offset);
}

void MirrorEffectViewController::invertScrollViewHorizontal(ui::ScrollView& follower, ui::ScrollView& source) {
    follower.setContentOffset(MirrorComposition::invertedHorizontally(placeOf(source)));
}

void MirrorEffectViewController::matchScrollView(ui::ScrollView& follower, ui::ScrollView& source) {
    follower.setContentOffset(source.contentOffset());
}

// The followers take the source's zoom first, then their offsets. Moving a
// follower reports a scroll too; those reports are not followed again.
void MirrorEffectViewController::follow(ui::ScrollView& source) {
    // Setting a follower's zoom or offset calls back into this method. Without this check the
    // follower would become a source in turn and move the part under the user's finger.
    if (following_) return;
    following_ = true;
    // The inversion rules read the source's content size, which grows with its zoom. The offset
    // they give is right for a follower only if its content has the same size, hence the equal
    // zoom beforehand.
    for (const auto& s : parts())
        if (s.get() != &source && s->zoomScale() != source.zoomScale()) s->setZoomScale(source.zoomScale());
    if (selectedIndex == 6) {
        followQuadrants(source);
    } else if (scroll1 && scroll2) {
        // With two parts, the follower is simply the one that did not report.
        ui::ScrollView& other = &source == scroll1.get() ? *scroll2 : *scroll1;
        const MirrorFollow rule = MirrorComposition::layout(selectedIndex, viewMain->bounds().size).follow;
        if (rule == MirrorFollow::VerticalInversion) invertScrollViewVertical(other, source);
        else if (rule == MirrorFollow::HorizontalInversion) invertScrollViewHorizontal(other, source);
        else matchScrollView(other, source);
    }
    following_ = false;
}

// Each branch sets the horizontal neighbour of the source first, then the other row from the row
// just settled. If the top left moves to (10, 20) in content 500 x 400 with bounds 200 x 150, the
// top right goes to (290, 20), the bottom left to (10, 230) and the bottom right, taken from the
// top right, to (290, 230). The order of the calls must stay, since later ones read offsets that
// earlier ones wrote.
void MirrorEffectViewController::followQuadrants(ui::ScrollView& source) {
    if (!scroll1 || !scroll2 || !scroll3 || !scroll4) return;
    auto& tl = *scroll1;
    auto& tr = *scroll2;
    auto& bl = *scroll3;
    auto& br = *scroll4;
    if (&source == &tl) {
        invertScrollViewHorizontal(tr, tl);
        invertScrollViewVertical(bl, tl);
        invertScrollViewVertical(br, tr);
    } else if (&source == &tr) {
        // The top left has to move before the bottom left, which takes its place from it.
        invertScrollViewHorizontal(tl, tr);
        invertScrollViewVertical(bl, tl);
        invertScrollViewVertical(br, tr);
    } else if (&source == &bl) {
        // Here the bottom row is settled first, and the top row is derived from it.
        invertScrollViewHorizontal(br, bl);
        invertScrollViewVertical(tr, br);
        invertScrollViewVertical(tl, bl);
    } else if (&source == &br) {
        invertScrollViewHorizontal(bl, br);
        invertScrollViewVertical(tr, br);
        invertScrollViewVertical(tl, bl);
    }
}

// ---- Done, Back

graphics::ImagePtr MirrorEffectViewController::renderedResult() const {
    if (!scroll1 || !image1 || !image1->image() || !originalImage) return nullptr;
    auto cut = MirrorComposition::cutRect(scroll1->contentOffset(), scroll1->frame().size, scroll1->zoomScale());
    if (!cut) return nullptr;
    return MirrorComposition::render(selectedIndex, *image1->image(), *cut, resultSize_);
}

void MirrorEffectViewController::doneClicked() {
    auto me = self();  // popping may release the screen
    auto result = renderedResult();
    // Opened alone, the screen stays on the stack below the share screen, so the user can come
    // back and go on. The result is passed on as it is, even when it is null.
    if (isSeprateComponent) {
        EffectScreenParts::pushShare(*this, result);
        return;
    }
    // The editor gets the picture before the pop. If it is gone, or rendering gave nothing, the
    // screen still closes and no picture is delivered.
    if (auto receiver = delegate.lock(); receiver && result) receiver->imagebyApplyingMirrorEffect(result);
    backClicked();
}

void MirrorEffectViewController::backClicked() {
    // Opened alone, leaving goes through a confirmation; from the editor the screen pops at once
    // and the delegate hears nothing.
    if (isSeprateComponent) return EffectScreenParts::confirmLeaving(self());
    auto me = self();
    if (auto* nav = navigationController()) nav->popViewController(true);
}

}  // namespace velta
