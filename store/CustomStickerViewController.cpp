/*
 * Shows the pictures of the custom sticker folder as a grid in which taps collect a selection and
 * one button deletes it. viewWillAppear fills `array` from the folder and empties `arraySelected`,
 * and the grid then asks this class for its cells. Taps edit the selection, which holds positions
 * in `array` and not names, so the two must change together. Every change to the selection must
 * also refresh the delete button, which is hidden while nothing is chosen.
 */
#include "kit/PageBar.h"
#include "store/CustomStickerViewController.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "kit/StickerGridCell.h"
#include "kit/StickerPickerFiles.h"
#include "model/DBController.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/system/Application.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"

namespace velta {

VELTA_REGISTER_SCREEN("Comman", "CustomStickerViewController", CustomStickerViewController);

namespace {

constexpr double kCustomStickerBarHeight = 44, kShadowFrom = 8;

int columns() { return foundation::Device::current().idiom == foundation::DeviceIdiom::Tablet ? 6 : 4; }

}  // namespace

// shared_from_this needs a shared_ptr that already owns the controller, so this cannot be called
// from a constructor.
std::weak_ptr<CustomStickerViewController> CustomStickerViewController::weakSelf() {
    return std::static_pointer_cast<CustomStickerViewController>(shared_from_this());
}

// Flooring keeps a row from growing wider than the grid: with 4 columns at width 375, (375 - 20 -
// 30) / 4 = 81.25 gives 81. A width too small for the gaps gives 0 instead of a negative side, and
// the column check avoids a division by zero.
double CustomStickerViewController::cellSide(double width, int columns) {
    if (columns <= 0) return 0;
    return std::max(0.0, std::floor((width - kInset - kInset - kSpacing * (columns - 1)) / columns));
}

std::vector<std::string> CustomStickerViewController::listFileAtPath(const std::filesystem::path& folder) {
    return DBController::listFileAtPath(folder);
}

// ---- Life cycle

void CustomStickerViewController::loadView() {
    using foundation::Rect;
    using foundation::Size;
    double top = foundation::Device::current().safeAreaInsets.top;
    auto root = makeWhitePage();

    btnBack = addTextBackButton(*root, Rect{8, top, 70, kCustomStickerBarHeight});
    btnBack->setTitleFont(graphics::Font("CircularStd-Book", 17));

    btnDelete = std::make_shared<ui::Button>();
    // The 88 is the button's width of 80 plus a margin of 8, so at width 375 it spans 287 to 367.
    // The rule works from the parent's size, which keeps the button at the right edge when the
    // width changes.
    btnDelete->setFrameRule([top](Size s) { return Rect{s.width - 88, top, 80, kCustomStickerBarHeight}; });
    btnDelete->setTitle("Delete");
    btnDelete->setTitleFont(graphics::Font("CircularStd-Bold", 17));
    btnDelete->setTitleColor(graphics::Color::rgba(221 / 255.0, 29 / 255.0, 91 / 255.0));
    root->addSubview(btnDelete);

    lblTitle = addLargePageTitle(*root, top + kCustomStickerBarHeight, "Custom Sticker");

    double gridTop = top + kCustomStickerBarHeight + kLargePageTitleHeight;
    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setSectionInset({kInset, kInset, kInset, kInset});
    layout->setMinimumInteritemSpacing(kSpacing);
    layout->setMinimumLineSpacing(kSpacing);
    cv = std::make_shared<ui::CollectionView>(Rect{}, layout);
    cv->registerCellClass<StickerGridCell>("cell");
    fillBelow(*root, cv, gridTop);

    // Added after the grid so that it is drawn over the grid's top edge; it starts hidden because
    // an unscrolled grid has nothing under the title.
    imgTopShadow = std::make_shared<ui::ImageView>();
    imgTopShadow->setFrameRule([gridTop](Size s) { return Rect{0, gridTop, s.width, 6}; });
    imgTopShadow->setBackgroundColor(graphics::Color::black().withAlpha(0.08));
    imgTopShadow->setHidden(true);
    root->addSubview(imgTopShadow);
    setView(root);
}

void CustomStickerViewController::viewDidLoad() {
    // The button handlers hold the controller weakly: the controller owns the buttons, so a strong
    // capture would keep both alive for good.
    auto weak = weakSelf();
    auto self = weak.lock();
    cv->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self));
    cv->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self));
    btnBack->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto s = weak.lock()) s->backClick();
    });
    btnDelete->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto s = weak.lock()) s->deleteClicked();
    });
    arraySelected.clear();
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true);
    sys::Application::shared().setStatusBarStyle(sys::StatusBarStyle::DarkContent, true);
}

void CustomStickerViewController::viewWillAppear(bool) {
    array = listFileAtPath(StickerPickerFiles::customFolder());
    // The old positions mean nothing in the list just read, so the selection goes before the grid
    // draws its cells from it.
    arraySelected.clear();
    cv->reloadData();
    manageDeleteButton();
}

void CustomStickerViewController::backClick() {
    if (auto* nav = navigationController()) nav->popViewController(true);
}

void CustomStickerViewController::manageDeleteButton() { btnDelete->setHidden(arraySelected.empty()); }

void CustomStickerViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // An offset of 7 still hides the shadow and 8 shows it; the negative offsets of a pull past
    // the top hide it too.
    imgTopShadow->setHidden(scrollView.contentOffset().y < kShadowFrom);
}

// ---- Grid

bool CustomStickerViewController::isSelected(ui::IndexPath path) const {
    return std::find(arraySelected.begin(), arraySelected.end(), path) != arraySelected.end();
}

std::optional<foundation::Size> CustomStickerViewController::sizeForItem(ui::CollectionView& grid,
                                                                         ui::CollectionViewLayout&, ui::IndexPath) {
    double side = cellSide(grid.bounds().width(), columns());
    return foundation::Size{side, side};
}

std::shared_ptr<ui::CollectionViewCell> CustomStickerViewController::cellForItem(ui::CollectionView& grid,
                                                                                ui::IndexPath path) {
    auto cell = std::dynamic_pointer_cast<StickerGridCell>(grid.dequeueReusableCell("cell", path));
    if (!cell) return std::make_shared<ui::CollectionViewCell>();
    // A reused cell still carries its last picture, so it is blanked before any early return
    // below.
    cell->imageVwBg->setImage(nullptr);
    cell->setBackgroundColor(isSelected(path) ? graphics::Color::black().withAlpha(0.2) : graphics::Color::clear());
    cell->setCornerRadius(4);
    cell->setClipsToBounds(true);
    // A position outside the list gets an empty cell, which keeps the indexing below in range.
    if (path.item < 0 || path.item >= static_cast<int>(array.size())) return cell;
    const std::string& name = array[static_cast<size_t>(path.item)];
    cell->setAccessibilityLabel(name);
    auto file = StickerPickerFiles::customPath(name);
    if (!file) return cell;
    // The ticket travels with the decoding job and comes back in finishLoad, which lets the cell
    // tell a late picture from the one it now waits for. The file path is copied into the job and
    // the cell held weakly, so neither has to outlive this call.
    uint64_t ticket = cell->beginLoad();
    std::weak_ptr<StickerGridCell> weakCell = cell;
    foundation::dispatchBackground([weakCell, ticket, file = *file] {
        auto image = graphics::ImageCodec::decodeFile(file).image;
        foundation::dispatchMain([weakCell, ticket, image] {
            if (auto c = weakCell.lock()) c->finishLoad(ticket, image);
        });
    });
    return cell;
}

void CustomStickerViewController::didSelectItem(ui::CollectionView& grid, ui::IndexPath path) {
    // Reloading the tapped item runs cellForItem again, and that is where the selection becomes
    // visible as a grey background. The selection therefore has to change before the reload.
    auto found = std::find(arraySelected.begin(), arraySelected.end(), path);
    if (found != arraySelected.end()) arraySelected.erase(found);
    else arraySelected.push_back(path);
    grid.reloadItems({path});
    manageDeleteButton();
}

// The chosen names are taken first; then their files go, the names leave
// the list and their cells leave the grid in one batch.
void CustomStickerViewController::deleteClicked() {
    // Each erase moves the later entries down, so positions cannot be used once removal has begun.
    // With a, b, c, d and positions 1 and 3 chosen, d sits at 2 as soon as b is gone; the names
    // still find both. `paths` keeps the old positions for the grid's batch.
    std::vector<std::string> names;
    std::vector<ui::IndexPath> paths;
    for (const auto& path : arraySelected) {
        if (path.item < 0 || path.item >= static_cast<int>(array.size())) continue;
        names.push_back(array[static_cast<size_t>(path.item)]);
        paths.push_back(path);
    }
    for (const auto& name : names) {
        if (auto file = StickerPickerFiles::customPath(name)) {
            // With an error code the removal does not throw, so one file that fails does not stop
            // the others. Its name leaves the list all the same and returns when the folder is
            // next read.
            std::error_code ec;
            std::filesystem::remove(*file, ec);
        }
        auto found = std::find(array.begin(), array.end(), name);
        if (found != array.end()) array.erase(found);
    }
    // `array` is already shorter here, so the count the grid reads from numberOfItems agrees with
    // the cells being deleted.
    cv->performBatchUpdates([&] { cv->deleteItems(paths); });
    arraySelected.clear();
    btnDelete->setHidden(true);
}

}  // namespace velta
