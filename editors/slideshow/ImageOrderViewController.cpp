// The photo order screen: building it, the grid of tiles, reordering,
// deleting and adding photos, the fill mode and format, back and Done.

#include "editors/slideshow/ImageOrderViewController.h"

#include "app/AppPictures.h"
#include "app/InstructionViewController.h"
#include "app/NotBuiltYet.h"
#include "editors/slideshow/SlideShowViewController.h"
#include "editors/slideshow/SlideshowRules.h"
#include "input/PickerDismissal.h"
#include "input/TavorinMediaPickerController.h"
#include "kit/BottomAlertViewController.h"
#include "kit/PageBar.h"
#include "kit/ImageOrderCollectionViewCell.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/RunLoop.h"
#include "platform/photos/ImageManager.h"
#include "platform/system/Application.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"

namespace velta {

// The pair of names is the key under which ScreenFactory finds this screen; a change has to be
// made at its callers too.
VELTA_REGISTER_SCREEN("Slideshow", "ImageOrderViewController", ImageOrderViewController);

namespace {

using foundation::Rect;
using foundation::Size;
using graphics::Color;

constexpr double kOrderTitleBarHeight = 44;
constexpr double kOrderControlsHeight = 44;
constexpr const char* kOrderWho = "Photo order";

bool isPad() { return foundation::Device::current().idiom == foundation::DeviceIdiom::Tablet; }

}  // namespace

ImageOrderViewController::ImageOrderViewController() = default;

// Needs the screen to be owned by a shared_ptr already, so it cannot be called from the
// constructor.
std::shared_ptr<ImageOrderViewController> ImageOrderViewController::self() {
    return std::static_pointer_cast<ImageOrderViewController>(shared_from_this());
}

// Lays the screen out by hand from top to bottom: title bar, controls row, then the grid in the
// height that is left. Fonts, segment titles and the grid's data source follow in viewDidLoad.
void ImageOrderViewController::loadView() {
    Size screen = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(Rect{{0, 0}, screen});
    root->setBackgroundColor(Color::rgba(0.05, 0.05, 0.06, 1));
    setView(root);
    double top = foundation::Device::current().safeAreaInsets.top;
    double bottom = foundation::Device::current().safeAreaInsets.bottom;
    double width = screen.width;
    btnBack = makeBarTitleButton("Back", {8, top, 60, kOrderTitleBarHeight});
    btnSave = makeBarTitleButton("Done", {width - 68, top, 60, kOrderTitleBarHeight});
    lblTitle = std::make_shared<ui::Label>(Rect{width / 2 - 90, top, 180, kOrderTitleBarHeight});
    lblTitle->setTextAlignment(graphics::TextAlignment::Center);
    lblTitle->setTextColor(Color::whiteColor());
    double controlsY = top + kOrderTitleBarHeight + 4;
    // The two empty titles only create the segments; viewDidLoad names them. On a screen 390
    // points wide the control spans x 12 to 189 and the format button starts at 270.
    sc = std::make_shared<ui::SegmentedControl>(std::vector<std::string>{"", ""},
                                                Rect{12, controlsY, width / 2 - 18, kOrderControlsHeight - 8});
    sc->setSelectedSegmentIndex(0);
    btnFormat = makeBarTitleButton("Format", {width - 120, controlsY, 108, kOrderControlsHeight - 8});
    double gridY = controlsY + kOrderControlsHeight;
    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setMinimumInteritemSpacing(kSpacing);
    layout->setMinimumLineSpacing(kSpacing);
    // With a height of 844 and insets of 47 and 34, the controls start at 95 and the grid at 139,
    // which leaves it 671 points.
    cv = std::make_shared<ui::CollectionView>(Rect{kSpacing, gridY, width - 2 * kSpacing, screen.height - gridY - bottom},
                                              layout);
    cv->setBackgroundColor(Color::clear());
    // One cell class under two identifiers, so that cellForItem asks for the add tile and for
    // photo tiles separately and a tile set up by showAddTile is not requested as a photo.
    cv->registerCellClass<ImageOrderCollectionViewCell>("cellAdd");
    cv->registerCellClass<ImageOrderCollectionViewCell>("cell");
    for (const ui::ViewPtr& v : std::vector<ui::ViewPtr>{btnBack, btnSave, lblTitle, sc, btnFormat, cv})
        root->addSubview(v);
    // The screen owns these controls and the controls own their handlers, so a strong pointer in a
    // handler would form a cycle and keep the screen alive.
    std::weak_ptr<ImageOrderViewController> weak = self();
    auto bind = [weak](const ui::ButtonPtr& button, void (ImageOrderViewController::*action)()) {
        button->addTarget(ui::TouchUpInside, [weak, action](ui::Control&, ui::ControlEvent) {
            if (auto me = weak.lock()) ((*me).*action)();
        });
    };
    bind(btnBack, &ImageOrderViewController::backClick);
    bind(btnSave, &ImageOrderViewController::done);
    bind(btnFormat, &ImageOrderViewController::changeFormat);
    sc->addTarget(ui::ValueChanged, [weak](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) me->segementChanged();
    });
}

void ImageOrderViewController::viewDidLoad() {
    sc->setTitle("Fill", 0);
    sc->setTitle("Fit", 1);
    btnSave->setTitle("Done");
    // Overwrites any format set before the view loads, so the screen starts out square.
    selectedFormat = SlideshowRules::kSquare;
    viewSetup();
    auto me = self();
    // The grid gets its source and delegate before the reload, which counts arrayImages as it
    // stands. setArrayImages does not reload by itself, so the photos should be set before this
    // point.
    cv->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(me));
    cv->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(me));
    cv->reloadData();
    InstructionViewController::presentIfNeeded("Slideshow", "ImageOrderInstructionViewController", *this);
}

void ImageOrderViewController::viewSetup() {
    btnSave->setTitleFont(graphics::Font("CircularStd-Book", 17));
    lblTitle->setFont(graphics::Font("CircularStd-Bold", 21));
    lblTitle->setText("Change Order");
    std::weak_ptr<ImageOrderViewController> weak = self();
    cv->addGestureRecognizer(std::make_shared<ui::LongPressGestureRecognizer>([weak](ui::GestureRecognizer& g) {
        if (auto me = weak.lock()) me->handleLongPress(g);
    }));
}

void ImageOrderViewController::viewWillAppear(bool) {
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true);
    sys::Application::shared().setStatusBarHidden(true, true);
}

// ---- Grid

int ImageOrderViewController::numberOfItems(ui::CollectionView&, int) { return int(arrayImages.size()) + 1; }

// All tiles share one size, worked out from the format and the grid's current width; the add tile
// gets it as well.
std::optional<Size> ImageOrderViewController::sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                         ui::IndexPath) {
    return SlideshowRules::orderTileSize(selectedFormat, isPad(), view.frame().size.width, kSpacing);
}

std::shared_ptr<ui::CollectionViewCell> ImageOrderViewController::cellForItem(ui::CollectionView& view,
                                                                             ui::IndexPath path) {
    if (path.item == 0) {
        auto cell = std::static_pointer_cast<ImageOrderCollectionViewCell>(view.dequeueReusableCell("cellAdd", path));
        cell->showAddTile();
        cell->imgView->setAccessibilityLabel("Add");
        return cell;
    }
    auto cell = std::static_pointer_cast<ImageOrderCollectionViewCell>(view.dequeueReusableCell("cell", path));
    // The mode is read when the tile is configured, which is why a switch between "Fill" and "Fit"
    // has to reload the visible tiles.
    cell->imgView->setContentMode(isAspectFit() ? ui::ContentMode::ScaleAspectFit : ui::ContentMode::ScaleAspectFill);
    // A reused tile may still hold another photo, and showPicture leaves the tile alone when the
    // request fails, so the old picture has to go first.
    cell->imgView->setImage(nullptr);
    showPicture(*cell, size_t(path.item) - 1);
    cell->btnDelete->setCornerRadius(13);
    cell->btnDelete->setClipsToBounds(true);
    // The tag is the grid item, one more than the photo's index. It goes stale when items move or
    // are deleted, until the tile is configured again.
    cell->btnDelete->setTag(path.item);
    std::weak_ptr<ImageOrderViewController> weak = self();
    cell->bindDelete(cv, [weak](int item) {
        if (auto me = weak.lock()) me->deleteImage(item);
    });
    // Depends on the whole list and not on this photo, so a change in the count can make the
    // badges of the other tiles wrong until they are reloaded.
    cell->btnDelete->setHidden(!SlideshowRules::canDelete(arrayImages.size()));
    return cell;
}

// The tile waits for its picture; an error or a degraded answer leaves it as it was.
void ImageOrderViewController::showPicture(ui::CollectionViewCell& cell, size_t index) {
    // Covers an index past the end as well as an empty entry in the list; the tile then stays
    // blank.
    if (index >= arrayImages.size() || !arrayImages[index]) return;
    auto& tile = static_cast<ImageOrderCollectionViewCell&>(cell);
    double scale = foundation::Device::current().scale;
    // The request is in pixels: a tile of 120 x 120 points at scale 3 asks for 360 x 360.
    Size target{cell.bounds().size.width * scale, cell.bounds().size.height * scale};
    photos::ImageRequestOptions options;
    options.networkAccessAllowed = true;
    options.synchronous = true;
    options.resizeMode = photos::ImageResizeMode::Fast;
    // Held weakly so that a pending answer does not keep a discarded tile's image view alive.
    std::weak_ptr<ui::ImageView> view = tile.imgView;
    photos::ImageManager::defaultManager().requestImage(
        *arrayImages[index], target, photos::ContentMode::AspectFit, options,
        [view](graphics::ImagePtr image, const foundation::UserInfo& info) {
            if (!image || info.count(photos::kImageErrorKey) || photos::infoFlag(info, photos::kImageResultIsDegradedKey))
                return;
            if (auto v = view.lock()) v->setImage(image);
        });
}

// Tiles off screen need no reload here, since they read the current mode, count and item number
// when cellForItem next configures them.
void ImageOrderViewController::reloadVisibleItems() { cv->reloadItems(cv->indexPathsForVisibleItems()); }

// ---- Reordering

void ImageOrderViewController::handleLongPress(ui::GestureRecognizer& gesture) {
    // The grid does the dragging itself; this only reports the start, the finger's position and
    // the drop. The drop then comes back through targetIndexPathForMove and moveItem.
    switch (gesture.state()) {
        case ui::GestureState::Began:
            // A press in the gap between tiles has no index path, so no movement begins.
            if (auto path = cv->indexPathForItemAtPoint(gesture.locationIn(cv.get())))
                cv->beginInteractiveMovementForItem(*path);
            break;
        case ui::GestureState::Changed:
            cv->updateInteractiveMovementTargetPosition(gesture.locationIn(gesture.view().get()));
            break;
        case ui::GestureState::Ended: cv->endInteractiveMovement(); break;
        default: break;
    }
}

// The add tile cannot be picked up. Together with targetIndexPathForMove, which keeps other tiles
// from landing on item 0, this holds the rule that item i shows photo i - 1.
bool ImageOrderViewController::canMoveItem(ui::CollectionView&, ui::IndexPath path) { return path.item != 0; }

ui::IndexPath ImageOrderViewController::targetIndexPathForMove(ui::CollectionView&, ui::IndexPath original,
                                                               ui::IndexPath proposed) {
    // A tile dragged from item 3 onto the add tile is sent back to item 3, not to the nearest free
    // place.
    return proposed.item == 0 ? original : proposed;
}

void ImageOrderViewController::moveItem(ui::CollectionView&, ui::IndexPath from, ui::IndexPath to) {
    // Checked before the casts below, where a negative item would turn into a huge size_t.
    if (from.item < 0 || to.item < 0) return;
    // Grid items are passed on unshifted, add tile included. When the move is refused, no reload
    // is scheduled.
    if (!SlideshowRules::moveOrderItem(arrayImages, size_t(from.item), size_t(to.item))) return;
    std::weak_ptr<ImageOrderViewController> weak = self();
    // The moved tiles still carry the tags of their old places, so the visible ones are configured
    // again half a second after the drop. The weak pointer covers a screen closed in the meantime.
    foundation::RunLoop::main().after(kReloadAfterMove, [weak] {
        if (auto me = weak.lock()) me->reloadVisibleItems();
    });
}

// ---- Deleting and adding

void ImageOrderViewController::deleteImage(int tag) {
    // Asked again although the badge is hidden in that case, because a tile that has not been
    // reloaded yet may still show it.
    if (!SlideshowRules::canDelete(arrayImages.size())) return;
    // Valid tags run from 1 to the photo count, since 0 is the add tile. With five photos, tag 3
    // removes index 2 and tag 6 is ignored.
    if (tag < 1 || size_t(tag) > arrayImages.size()) return;
    // The list has to shrink before the grid is told, because the grid compares numberOfItems with
    // the deletion it is given.
    arrayImages.erase(arrayImages.begin() + (tag - 1));
    cv->deleteItems({ui::IndexPath::forItem(tag, 0)});
    // Tiles after the gap have moved up by one but keep their old tags: once item 2 is gone, the
    // tile now at item 2 still says 3. The reload corrects them and hides the badges when the
    // lower limit is reached.
    reloadVisibleItems();
}

void ImageOrderViewController::didSelectItem(ui::CollectionView&, ui::IndexPath path) {
    // A tap on a photo does nothing; photos react to the badge and the long press.
    if (path.item == 0) addImages();
}

void ImageOrderViewController::addImages() {
    // The picker comes wrapped in a navigation controller: the picker is what gets configured, the
    // wrapper is what gets presented. A failed lookup or an unexpected type ends in the "not built
    // yet" notice.
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(
        ui::ScreenFactory::instantiateInitial("TavorinMediaPicker"));
    auto picker = navigation ? std::dynamic_pointer_cast<TavorinMediaPickerController>(navigation->topViewController())
                             : nullptr;
    if (!picker) return sayNotBuiltYet(kOrderWho, "TavorinMediaPicker");
    // The answers come back through the imageSelection methods below, which also have to dismiss
    // the picker.
    picker->setDeletage(std::static_pointer_cast<TavorinMediaPickerDelegate>(self()));
    picker->mediaType = 1;
    picker->minimumNoOfImages = 1;
    picker->maximumNoOfImages = kPickerMaximum;
    picker->isForEdit = true;
    navigation->setModalPresentationStyle(ui::ModalPresentationStyle::OverFullScreen);
    present(navigation, true);
}

void ImageOrderViewController::imageSelectionDidFinishWithImages(const std::vector<PickedMedia>& images,
                                                                 const Picker& picker) {
    // New photos go to the end in the order picked. Entries without an asset are skipped, but
    // duplicates are not filtered, so a photo picked again appears twice.
    for (const auto& media : images)
        if (auto asset = pickedAsset(media)) arrayImages.push_back(asset);
    // A full reload, since a longer list can also bring the delete badges back on the tiles
    // already there.
    cv->reloadData();
    dismissMediaPicker(picker, nullptr);
}

void ImageOrderViewController::imageSelectionDidCancelByController(const Picker& picker) {
    dismissMediaPicker(picker, nullptr);
}

// ---- Fill / Fit and format

void ImageOrderViewController::segementChanged() { reloadVisibleItems(); }

void ImageOrderViewController::changeFormat() {
    auto style = isPad() ? ui::AlertControllerStyle::Alert : ui::AlertControllerStyle::ActionSheet;
    auto sheet = ui::AlertController::make("", "", style);
    std::weak_ptr<ImageOrderViewController> weak = self();
    const std::pair<const char*, uint64_t> formats[] = {
        {"Square", SlideshowRules::kSquare}, {"Portrait", SlideshowRules::kPortrait}, {"Landscape", SlideshowRules::kLandscape}};
    for (const auto& [title, format] : formats) {
        // A plain copy, because a structured binding cannot be captured portably before C++20, and
        // the table it refers to is gone by the time the user taps.
        uint64_t chosen = format;
        sheet->addAction(ui::AlertAction::make(title, ui::AlertActionStyle::Default, [weak, chosen](ui::AlertAction&) {
            if (auto me = weak.lock()) me->selectFormat(chosen);
        }));
    }
    sheet->addAction(ui::AlertAction::make("Cancel", ui::AlertActionStyle::Cancel));
    present(sheet, true);
}

void ImageOrderViewController::selectFormat(uint64_t format) {
    selectedFormat = format;
    // The format changes the size of every tile, so the whole grid is laid out again and not just
    // the visible tiles reconfigured.
    cv->reloadData();
}

// ---- Leaving

void ImageOrderViewController::backClick() {
    auto yes = std::make_shared<BottomAction>();
    yes->strTitle = "Yes";
    std::weak_ptr<ImageOrderViewController> weak = self();
    yes->myBlock = [weak](const std::string&) {
        auto me = weak.lock();
        // The navigation controller is looked up at the tap, not when the question is shown; if
        // the screen has gone by then, nothing happens. Popping to the root leaves the whole
        // slideshow flow, not just this screen.
        if (auto* nav = me ? me->navigationController() : nullptr) nav->popToRootViewController(true);
    };
    auto no = std::make_shared<BottomAction>();
    no->strTitle = "No";
    no->myBlock = [](const std::string&) {};
    BottomAlertViewController::showAlertWithButtons({yes, no}, kBackQuestion, std::nullopt, self());
}

void ImageOrderViewController::done() {
    auto editor = std::dynamic_pointer_cast<SlideShowViewController>(
        ui::ScreenFactory::instantiate("Slideshow", "SlideShowViewController"));
    auto* nav = navigationController();
    // Both are checked before anything is handed over, so a failure leaves this screen as it was.
    if (!editor || !nav) return sayNotBuiltYet(kOrderWho, "SlideShowViewController");
    editor->arrayImages = arrayImages;  // a copy: the editor's deletions stay there
    // The editor's inputs are all set before the push, so they are in place when it appears.
    editor->isAspectFit = isAspectFit();
    editor->format = selectedFormat;
    nav->pushViewController(editor, true);
}

}  // namespace velta
