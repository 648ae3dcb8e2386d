// The batch editor's views: title bar, photo grid, bottom menu, the three
// panels and their animations, and the menu and item cells.

#include <algorithm>

#include "app/AppPictures.h"
#include "kit/EditItemsCollectionViewCell.h"
#include "kit/ImageOrderCollectionViewCell.h"
#include "kit/PanelSwap.h"
#include "platform/foundation/Device.h"
#include "platform/graphics/Font.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/Window.h"
#include "tools/effects/EffectScreenParts.h"
#include "tools/gridsplit/MultiCutViewController.h"

namespace velta {

using foundation::Rect;
using foundation::Size;
using graphics::Color;

namespace {

// Builds the batch editor's views in code and fills its reusable cells. loadView() lays out the
// grid, then the bottom menu, then the three panels, and adds the title bar last so that it lies
// on top. The panels take the place of the bottom menu through showPanel() and hidePanel(), and
// panelFrame() gives both their positions. Cells are dequeued by identifiers that must match those
// registered when each list is made. As cells are reused, the cell methods set again whatever may
// be left from an earlier item.
constexpr double kStripHeight = 110;
constexpr double kBatchMenuWidth = 58, kBatchMenuHeight = 95;
constexpr double kItemWidth = 50, kItemHeight = 70;
constexpr double kCategoryWidth = 90, kCategoryHeight = 50;
constexpr double kSpacing = 10;
constexpr double kButtonRow = 40;
// The tags by which itemCell() and tilePicture() find the subviews of a plain cell again. The
// picture's tag comes from the class so that the two stay equal.
constexpr int kBatchPictureTag = MultiCutViewController::kItemPictureTag, kBatchNameTag = 602;
const Color kPanelColor = Color::rgba(0.08, 0.08, 0.09, 1);
const char* const kBook = "CircularStd-Book";

}  // namespace

void MultiCutViewController::loadView() {
    const Size screen = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(Rect{{0, 0}, screen});
    root->setBackgroundColor(Color::black());
    setView(root);
    const double top = foundation::Device::current().safeAreaInsets.top;
    std::weak_ptr<MultiCutViewController> weak = self();
    btnBack = EffectScreenParts::titleButton("Back", {8, top, 64, EffectScreenParts::kBarHeight}, [weak] {
        if (auto me = weak.lock()) me->backClick();
    });
    btnSave = EffectScreenParts::titleButton("Save", {screen.width - 72, top, 64, EffectScreenParts::kBarHeight},
                                             [weak] {
                                                 if (auto me = weak.lock()) me->done();
                                             });
    btnSave->setTitleFont(graphics::Font(kBook, 17));
    // The title fills the space between the buttons with a gap of 8. On a screen 400 wide, Back
    // spans 8 to 72, the title 80 to 320 and Save 328 to 392.
    lblTitle = std::make_shared<ui::Label>(Rect{80, top, screen.width - 160, EffectScreenParts::kBarHeight});
    lblTitle->setFont(graphics::Font("CircularStd-Bold", 21));
    lblTitle->setTextColor(Color::whiteColor());
    lblTitle->setTextAlignment(graphics::TextAlignment::Center);
    lblTitle->setText("Edit");
    buildGrid(*root);
    buildBottom(*root);
    buildPanels(*root);
    // Added after the grid, menu and panels, so the title bar is drawn above them and gets touches
    // first.
    root->addSubview(btnBack);
    root->addSubview(btnSave);
    root->addSubview(lblTitle);
}

void MultiCutViewController::buildGrid(ui::View& root) {
    const auto insets = foundation::Device::current().safeAreaInsets;
    const double top = insets.top + EffectScreenParts::kBarHeight + 8;
    // The same height at which buildBottom() starts the menu. With a screen 800 high and a bottom
    // inset of 34, both are at 656, so the grid ends where the menu begins.
    const double bottom = root.bounds().height() - insets.bottom - kStripHeight;
    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setMinimumInteritemSpacing(kSpacing);
    layout->setMinimumLineSpacing(kSpacing);
    // The height is kept at 1 or more, so a very short screen cannot produce a negative frame. The
    // width set here is the one tileSize() divides into tiles.
    cv = std::make_shared<ui::CollectionView>(Rect{10, top, root.bounds().width() - 20, std::max(1.0, bottom - top)},
                                              layout);
    cv->setBackgroundColor(Color::clear());
    // Two identifiers for one class keep separate reuse pools, so a cell styled as the add tile
    // never comes back as a photo tile.
    cv->registerCellClass<ImageOrderCollectionViewCell>("cell");
    cv->registerCellClass<ImageOrderCollectionViewCell>("cellAdd");
    cv->setAccessibilityLabel("cv");
    std::weak_ptr<MultiCutViewController> weak = self();
    // The recognizer belongs to the grid, which the screen owns, so its callback holds the screen
    // weakly.
    cv->addGestureRecognizer(std::make_shared<ui::LongPressGestureRecognizer>([weak](ui::GestureRecognizer& r) {
        if (auto me = weak.lock()) me->handleLongPress(r);
    }));
    root.addSubview(cv);
}

void MultiCutViewController::buildBottom(ui::View& root) {
    const Rect bounds = root.bounds();
    const double bottom = foundation::Device::current().safeAreaInsets.bottom;
    viewBottom = std::make_shared<ui::View>(Rect{0, bounds.height() - bottom - kStripHeight, bounds.width(), kStripHeight});
    viewBottom->setBackgroundColor(kPanelColor);
    // Centred in the bar: (110 - 95) / 2 leaves 7.5 above and below the strip.
    cvBottom = makeStrip({0, (kStripHeight - kBatchMenuHeight) / 2, bounds.width(), kBatchMenuHeight}, {kBatchMenuWidth, kBatchMenuHeight},
                         "cellEdit");
    viewBottom->addSubview(cvBottom);
    root.addSubview(viewBottom);
}

// Makes a horizontal strip with a fixed item size. The caller still has to add it to a view, and
// viewDidLoad() connects its data source and delegate.
std::shared_ptr<ui::CollectionView> MultiCutViewController::makeStrip(Rect frame, Size item, const char* cell) {
    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setScrollDirection(ui::ScrollDirection::Horizontal);
    layout->setItemSize(item);
    layout->setMinimumLineSpacing(kSpacing);
    layout->setSectionInset({0, kSpacing, 0, kSpacing});
    auto strip = std::make_shared<ui::CollectionView>(frame, layout);
    strip->setBackgroundColor(Color::clear());
    // The comparison goes through std::string because `cell` is a char pointer, and comparing
    // pointers would not compare the text. These two identifiers need EditItemsCollectionViewCell,
    // since menuCell() casts to it and returns null for another class.
    if (std::string(cell) == "cellEdit" || std::string(cell) == "ratioCell")
        strip->registerCellClass<EditItemsCollectionViewCell>(cell);
    else
        strip->registerCellClass<ui::CollectionViewCell>(cell);
    return strip;
}

// Makes a panel just below the visible screen, with a Done button in its top row of kButtonRow.
// Content has to start below that row. The action is passed as a member pointer and run only if
// the screen still exists.
ui::ViewPtr MultiCutViewController::makePanel(ui::View& root, const std::string& name, double height,
                                              void (MultiCutViewController::*doneAction)()) {
    auto panel = std::make_shared<ui::View>(Rect{0, root.bounds().height(), root.bounds().width(), height});
    panel->setBackgroundColor(kPanelColor);
    panel->setAccessibilityLabel(name);
    std::weak_ptr<MultiCutViewController> weak = self();
    auto button = EffectScreenParts::titleButton("Done", {root.bounds().width() - 72, 0, 64, kButtonRow},
                                                 [weak, doneAction] {
                                                     if (auto me = weak.lock()) ((*me).*doneAction)();
                                                 });
    button->setTitleFont(graphics::Font(kBook, 17));
    panel->addSubview(button);
    root.addSubview(panel);
    return panel;
}

std::shared_ptr<ui::ValueTrackingSlider> MultiCutViewController::makeSlider(ui::View& panel, Rect frame,
                                                                            const std::string& name, double minimum,
                                                                            double maximum, double value) {
    auto slider = std::make_shared<ui::ValueTrackingSlider>(frame);
    // The limits go in before the value, so the starting value is set against this slider's own
    // range.
    slider->setMinimumValue(minimum);
    slider->setMaximumValue(maximum);
    slider->setValue(value);
    slider->setAccessibilityLabel(name);
    panel.addSubview(slider);
    return slider;
}

void MultiCutViewController::buildPanels(ui::View& root) {
    const double width = root.bounds().width();
    const double stripTop = kButtonRow;
    // 40 for the button row, 95 for the strip and 8 below it make a panel 143 high.
    viewRatio = makePanel(root, "viewRatio", kButtonRow + kBatchMenuHeight + 8, &MultiCutViewController::doneRatioClick);
    collectionVwRatio = makeStrip({0, stripTop, width, kBatchMenuHeight}, {kBatchMenuWidth, kBatchMenuHeight}, "ratioCell");
    viewRatio->addSubview(collectionVwRatio);

    // The bottom of the two lists: 40 + 50 + 10 + 70 = 170. The background and filter panels add
    // 50 for a slider row, which makes them 220 high.
    const double lists = kButtonRow + kCategoryHeight + kSpacing + kItemHeight;
    viewBackground = makePanel(root, "viewBackground", lists + 50, &MultiCutViewController::doneBackgroundClick);
    collectionVwBackgroundCategory =
        makeStrip({0, stripTop, width, kCategoryHeight}, {kCategoryWidth, kCategoryHeight}, "backgroundCategoryCell");
    collectionVwBackgrounds = makeStrip({0, stripTop + kCategoryHeight + kSpacing, width, kItemHeight},
                                        {kItemWidth, kItemHeight}, "filterCell");
    viewBackground->addSubview(collectionVwBackgroundCategory);
    viewBackground->addSubview(collectionVwBackgrounds);
    // Blur and polka sliders share this frame, from 178 to 212 in the panel. The size slider lands
    // on the same spot, 8 down inside a view that starts at 170, so only one of the three can
    // usefully be visible at a time.
    const Rect sliderFrame{20, lists + 8, width - 40, 34};
    sliderBackgroundBlur = makeSlider(*viewBackground, sliderFrame, "sliderBackgroundBlur", 0, 20, 6);
    sliderPolka = makeSlider(*viewBackground, sliderFrame, "sliderPolka", 0.01, 0.1, 0.05);
    viewBackgroundSize = std::make_shared<ui::View>(Rect{0, lists, width, 50});
    sliderBackgroundSize = makeSlider(*viewBackgroundSize, {20, 8, width - 40, 34}, "sliderBackgroundSize", 1, 6, 2);
    viewBackground->addSubview(viewBackgroundSize);

    viewFilter = makePanel(root, "viewFilter", lists + 50, &MultiCutViewController::doneFilterClick);
    collectionVwFilterCategory =
        makeStrip({0, stripTop, width, kCategoryHeight}, {kCategoryWidth, kCategoryHeight}, "filterCategoryCell");
    collectionVwFilters = makeStrip({0, stripTop + kCategoryHeight + kSpacing, width, kItemHeight},
                                    {kItemWidth, kItemHeight}, "filterCell");
    viewFilter->addSubview(collectionVwFilterCategory);
    viewFilter->addSubview(collectionVwFilters);
    viewFilterIntensity = std::make_shared<ui::View>(Rect{0, lists, width, 50});
    sliderFilterIntensity = makeSlider(*viewFilterIntensity, {20, 8, width - 40, 34}, "sliderFilterIntensity", 0, 1, 0.75);
    viewFilter->addSubview(viewFilterIntensity);
}

// Shown: the panel's bottom on the safe area's; parked: below the screen.
Rect MultiCutViewController::panelFrame(const ui::View& panel, bool shown) {
    // Example with a screen 800 high, a bottom inset of 34 and a panel 143 high: shown it starts
    // at 623 and ends at 766, parked it starts at 834. It reads view(), so the root view must be
    // set first.
    const double screen = view()->bounds().height();
    const double bottom = foundation::Device::current().safeAreaInsets.bottom;
    const double height = panel.bounds().height();
    return {0, shown ? screen - bottom - height : screen + bottom, panel.bounds().width(), height};
}

void MultiCutViewController::showPanel(const ui::ViewPtr& panel) {
    // The transform is reset before the frame is set, so the panel's place does not depend on what
    // an earlier animation left behind.
    panel->setTransform(foundation::AffineTransform::identity());
    panel->setFrame(panelFrame(*panel, true));
    swapPanelViews(viewBottom, panel, kPanelAnimation);
}

void MultiCutViewController::hidePanel(const ui::ViewPtr& panel) {
    // Done for whichever panel closes, so Back and Save return even though only the ratio branch
    // of didSelectItem() hides them itself.
    btnSave->setHidden(false);
    btnBack->setHidden(false);
    std::weak_ptr<MultiCutViewController> weak = self();
    std::weak_ptr<ui::View> weakPanel = panel;
    // The panel is parked in the completion, after the swap, since moving it earlier would take it
    // off the screen while it is still animating out. Both pointers are weak because the screen
    // may be gone by then.
    swapPanelViews(panel, viewBottom, kPanelAnimation, [weak, weakPanel] {
        auto me = weak.lock();
        auto hidden = weakPanel.lock();
        if (!me || !hidden) return;
        hidden->setTransform(foundation::AffineTransform::identity());
        hidden->setFrame(me->panelFrame(*hidden, false));
    });
}

// ---- Cells

std::shared_ptr<ui::CollectionViewCell> MultiCutViewController::menuCell(ui::CollectionView& view, ui::IndexPath path,
                                                                         const std::string& title,
                                                                         const std::string& picture, bool marked) {
    // Serves the bottom menu and the ratio strip, and the list decides the identifier. Each list
    // has only its own one registered.
    const char* identifier = &view == cvBottom.get() ? "cellEdit" : "ratioCell";
    auto cell = std::dynamic_pointer_cast<EditItemsCollectionViewCell>(view.dequeueReusableCell(identifier, path));
    if (!cell) return nullptr;
    cell->showTool(title, picture);
    cell->lblTitle->setFont(graphics::Font(kBook, 12));
    cell->viewImageSuper->setBackgroundColor(&view == cvBottom.get() ? Color::clear()
                                                                     : Color::rgba(25.0 / 255, 25.0 / 255, 25.0 / 255));
    // The border is always 2 wide and just its colour marks the chosen row, so marking does not
    // shift the picture.
    cell->viewImageSuper->setBorderWidth(2);
    cell->viewImageSuper->setBorderColor(marked ? Color::whiteColor() : Color::white(0.2));
    // Half the cell's width, 58 / 2 = 29, as the corner radius.
    cell->viewImageSuper->setCornerRadius(kBatchMenuWidth / 2);
    cell->viewImageSuper->setClipsToBounds(true);
    return cell;
}

// A category or item tile: a picture (or a colour) over its title; black
// with a white title when `marked`, white with a black title otherwise.
std::shared_ptr<ui::CollectionViewCell> MultiCutViewController::itemCell(ui::CollectionView& view, ui::IndexPath path,
                                                                         const std::string& title, bool marked) {
    const bool category = &view == collectionVwBackgroundCategory.get() || &view == collectionVwFilterCategory.get();
    // Background and filter items share one identifier, but each list registers it for itself, so
    // their cells are not mixed.
    const char* identifier = &view == collectionVwBackgroundCategory.get() ? "backgroundCategoryCell"
                             : &view == collectionVwFilterCategory.get()   ? "filterCategoryCell"
                                                                           : "filterCell";
    auto cell = view.dequeueReusableCell(identifier, path);
    if (!cell) return nullptr;
    const Size size = category ? Size{kCategoryWidth, kCategoryHeight} : Size{kItemWidth, kItemHeight};
    auto picture = std::dynamic_pointer_cast<ui::ImageView>(cell->contentView()->viewWithTag(kBatchPictureTag));
    auto name = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(kBatchNameTag));
    // A plain cell has no picture or title on first use, so they are made once and tagged. A
    // reused cell is found complete by its tags, which keeps subviews from piling up.
    if (!picture || !name) {
        // A category picture fills its 90 x 50 tile with the title over its lowest 16. An item
        // picture is a 42 x 42 square inset by 4, with the title below it from 50 to 70.
        picture = std::make_shared<ui::ImageView>(category ? Rect{0, 0, size.width, size.height}
                                                           : Rect{4, 4, size.width - 8, size.width - 8});
        picture->setTag(kBatchPictureTag);
        picture->setContentMode(ui::ContentMode::ScaleAspectFill);
        picture->setClipsToBounds(true);
        cell->contentView()->addSubview(picture);
        name = std::make_shared<ui::Label>(category ? Rect{0, size.height - 16, size.width, 16}
                                                    : Rect{0, size.width, size.width, size.height - size.width});
        name->setTag(kBatchNameTag);
        name->setFont(category ? graphics::Font("CircularStd-Bold", 10) : graphics::Font(kBook, 10));
        name->setTextAlignment(graphics::TextAlignment::Center);
        cell->contentView()->addSubview(name);
    }
    // Clears what the cell showed for its last item. The caller sets the new picture or colour on
    // the returned cell, so this has to come before.
    picture->setImage(nullptr);
    picture->setBackgroundColor(Color::clear());
    name->setText(title);
    cell->setCornerRadius(5);
    cell->setClipsToBounds(true);
    // Category tiles show the mark as a white border 4 wide and keep a white title on a
    // half-transparent bar; the swap between black and white applies to item tiles only.
    if (category) {
        cell->setBorderWidth(marked ? 4 : 0);
        cell->setBorderColor(Color::whiteColor());
        name->setTextColor(Color::whiteColor());
        name->setBackgroundColor(Color::rgba(0, 0, 0, 0.5));
    } else {
        cell->setBackgroundColor(marked ? Color::black() : Color::whiteColor());
        name->setTextColor(marked ? Color::whiteColor() : Color::black());
    }
    cell->setAccessibilityLabel(title);
    return cell;
}

std::shared_ptr<ui::CollectionViewCell> MultiCutViewController::photoCell(ui::CollectionView& view,
                                                                          ui::IndexPath path) {
    const bool add = path.item == 0;
    auto cell = std::dynamic_pointer_cast<ImageOrderCollectionViewCell>(view.dequeueReusableCell(add ? "cellAdd" : "cell", path));
    if (!cell) return nullptr;
    // A reused cell still has the delete target of its earlier photo. Without this, a tap could
    // also act for that older binding.
    cell->btnDelete->removeAllTargets();
    if (add) {
        cell->showAddTile();
        cell->imgBg->setImage(nullptr);
        cell->imgBg->setBackgroundColor(Color::clear());
        cell->imgBg->setBackgroundPattern(nullptr);
        cell->setAccessibilityLabel("Add Photos");
        return cell;
    }
    cell->imgView->setBorderWidth(0);
    cell->imgView->setCornerRadius(0);
    cell->imgView->setContentMode(ui::ContentMode::ScaleAspectFit);
    // The tag is the grid item, not the index in arrayImages; deleteImage() subtracts 1 from it.
    cell->btnDelete->setTag(path.item);
    // Has to agree with kKeptPhotos, at which deleteImage() stops: with 3 photos the badge shows,
    // with 2 it is hidden. A change to one needs the same change in the other.
    cell->btnDelete->setHidden(arrayImages.size() < 3);
    cell->btnDelete->setAccessibilityLabel("Delete " + std::to_string(path.item));
    std::weak_ptr<MultiCutViewController> weak = self();
    cell->bindDelete(cv, [weak](int item) {
        if (auto me = weak.lock()) me->deleteImage(item);
    });
    cell->setAccessibilityLabel("Photo " + std::to_string(path.item));
    // A reused tile shows nothing of its last photo while this one is fetched.
    cell->imgView->setImage(nullptr);
    cell->imgBg->setImage(nullptr);
    // The add tile has returned above, so the item is at least 1 and subtracting 1 cannot wrap.
    // With 4 photos, item 4 shows index 3, and a later item stays empty.
    if (size_t(path.item) <= arrayImages.size()) composeTile(*cell, arrayImages[size_t(path.item) - 1]);
    return cell;
}

std::shared_ptr<ui::ImageView> MultiCutViewController::tilePicture(const std::shared_ptr<ui::CollectionViewCell>& cell) {
    // Null when there is no cell or when it has no picture with this tag, so callers must check
    // the result.
    return cell ? std::dynamic_pointer_cast<ui::ImageView>(cell->contentView()->viewWithTag(kBatchPictureTag)) : nullptr;
}

// The photo fetched at the tile's pixel size and drawn as the export draws
// it: filtered in imgView (fitted), its blurred or dotted copy in imgBg, or
// the background colour or pattern there. A photo that cannot be fetched
// leaves the tile empty.
void MultiCutViewController::composeTile(ImageOrderCollectionViewCell& cell, const photos::AssetPtr& asset) {
    const bool pad = foundation::Device::current().idiom == foundation::DeviceIdiom::Tablet;
    // Has to give the same size as sizeForItem(), or the picture would be fetched for a tile of
    // another shape.
    const Size tile = BatchPicture::tileSize(cv->frame().width(), kSpacing, currentRatio(), pad);
    const double scale = foundation::Device::current().scale;
    // Points times the screen scale give pixels: a tile of 100 x 150 at scale 3 asks for 300 x
    // 450. The result is used within this same call, so the cell cannot pass to another photo in
    // between.
    auto photo = BatchExport::libraryServices().fetch(asset, {tile.width * scale, tile.height * scale});
    if (!photo) return;
    BatchFilters filters(currentLook(false));
    auto shown = filters.filtered(photo);
    cell.imgView->setImage(shown);
    // The backdrop is made from the filtered picture, not the fetched one, so a chosen filter also
    // shows in the area around the photo. Null means that the look has no picture backdrop, and
    // colour and pattern are used instead.
    if (auto behind = filters.backdrop(shown)) {
        cell.imgBg->setImage(behind);
        cell.imgBg->setBackgroundColor(Color::clear());
        cell.imgBg->setBackgroundPattern(nullptr);
    } else {
        // Each branch clears what the other one sets, because a reused tile may have been composed
        // with a different kind of background.
        cell.imgBg->setImage(nullptr);
        cell.imgBg->setBackgroundColor(colorBG);
        cell.imgBg->setBackgroundPattern(patternPreview);
    }
}

}  // namespace velta
