/*
 * Lists the installed packs by kind in a grouped table and removes one after a confirmation. The
 * four name lists are read again whenever the screen is about to appear, and the table callbacks
 * read them by section number, 1 to 4; section 0 has no list and only adds space at the top. A tap
 * on a row's delete button leads through the alert to a removal by name, which deals with the
 * stored pack first, then the list entry, then the table row, so that list and table agree.
 */
#include "store/ContentmanagementViewController.h"

#include <algorithm>

#include "app/NotBuiltYet.h"
#include "app/AppDelegate.h"
#include "app/AppPictures.h"
#include "app/SettingTableViewCell.h"
#include "kit/BottomAlertViewController.h"
#include "kit/PackKind.h"
#include "kit/PageBar.h"
#include "model/DBController.h"
#include "model/StickerClass.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/TextCase.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"
#include "store/PackRemoval.h"

namespace velta {

VELTA_REGISTER_SCREEN("Settings", "ContentmanagementViewController", ContentmanagementViewController);

namespace {

constexpr double kBarHeight = 44, kRowHeight = 58;
constexpr const char* kRecent = "RECENT";
constexpr const char* kCustom = "CUSTOM";
const graphics::Color kGroupedBackground = graphics::Color::rgba(0.949, 0.949, 0.969);
const graphics::Color kDarkGrey = graphics::Color::white(0.33);

// The pack kind (itemType) of a section.
uint64_t kindOfSection(int section) {
    // Section numbers and pack kinds differ: section 4 is kind 5. Convert before handing a section
    // to the pack code; 0 stands for no kind.
    switch (section) {
        case 1: return 1;
        case 2: return 2;
        case 3: return 3;
        case 4: return 5;
        default: return 0;
    }
}

const char* headingOfSection(int section) {
    // The blank first word keeps the indexes equal to the section numbers.
    static const char* const words[] = {"", "Sticker", "Filter", "Background", "Overlay"};
    return section >= 0 && section < 5 ? words[section] : "";
}

// The row's picture, from the installed pack's folder.
std::optional<std::filesystem::path> picturePath(int section, const std::string& name) {
    StickerClass pack;
    pack.itemType = kindOfSection(section);
    pack.strName = name;
    auto folder = PackKind::packFolder(pack);
    if (!folder) return std::nullopt;
    // Each kind keeps its picture elsewhere: a sticker pack "Cats" uses Cats.png in its folder, a
    // filter THUMB/1.JPG. The differing letter case matters on a case-sensitive file system.
    switch (section) {
        case 1: return *folder / (name + ".png");
        case 2: return *folder / "THUMB" / "1.JPG";
        case 3:
        case 4: return *folder / "Thumb" / "1.png";
        default: return std::nullopt;
    }
}

}  // namespace

// shared_from_this needs an owning shared_ptr, so this cannot be called from the constructor.
// Handlers hold the weak pointer so that they do not keep the screen alive.
std::weak_ptr<ContentmanagementViewController> ContentmanagementViewController::weakSelf() {
    return std::static_pointer_cast<ContentmanagementViewController>(shared_from_this());
}

// ---- Life cycle

void ContentmanagementViewController::loadView() {
    using foundation::Rect;
    using foundation::Size;
    auto size = ui::Window::defaultScreenSize();
    double top = foundation::Device::current().safeAreaInsets.top;
    auto root = std::make_shared<ui::View>(Rect{{0, 0}, size});
    root->setBackgroundColor(kGroupedBackground);

    viewNav = std::make_shared<ui::View>(Rect{0, top, size.width, kBarHeight});
    // The rule outlives loadView, so it takes the inset by value.
    viewNav->setFrameRule([top](Size s) { return Rect{0, top, s.width, kBarHeight}; });
    btnBack = addTextBackButton(*viewNav, Rect{8, 0, 70, kBarHeight});
    btnBack->setTitleFont(graphics::Font("CircularStd-Book", 17));
    root->addSubview(viewNav);

    lblTitle = addLargePageTitle(*root, top + kBarHeight, "Store Management");

    double tableTop = top + kBarHeight + kLargePageTitleHeight;
    tblSetting = std::make_shared<ui::TableView>(Rect{}, ui::TableViewStyle::Grouped);
    tblSetting->setBackgroundColor(kGroupedBackground);
    tblSetting->setRowHeight(kRowHeight);
    tblSetting->setAllowsMultipleSelection(false);
    // The identifier must match the one cellForRow dequeues, and the class the one it casts to.
    tblSetting->registerCellClass<SettingTableViewCell>("cell");
    fillBelow(*root, tblSetting, tableTop);
    setView(root);
}

void ContentmanagementViewController::viewDidLoad() {
    auto weak = weakSelf();
    auto self = weak.lock();
    tblSetting->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tblSetting->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    btnBack->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto s = weak.lock()) s->backClick();
    });
}

void ContentmanagementViewController::viewWillAppear(bool) {
    auto* nav = navigationController();
    // Without a navigation controller, or as its first screen, there is nothing to go back to.
    btnBack->setHidden(!nav || nav->viewControllers().size() <= 1);
    // The lists come first, because reloadData makes the table ask for counts and cells taken from
    // them.
    reloadLists();
    tblSetting->reloadData();
}

void ContentmanagementViewController::reloadLists() {
    arraySticker = DBController::getCategoryStickers();
    arrayFilter = DBController::getCategoryFilter();
    arrayBackground = DBController::getCategoryBorders();
    arrayOverlay = DBController::getCategoryOverlay();
}

void ContentmanagementViewController::backClick() {
    if (auto* nav = navigationController()) nav->popViewController(true);
}

// ---- Lists

std::vector<std::string>* ContentmanagementViewController::listOfSection(int section) {
    // The pointer leads to the member itself, so removeEntry erases from the real list through it.
    // Callers must check for null, which section 0 gives.
    switch (section) {
        case 1: return &arraySticker;
        case 2: return &arrayFilter;
        case 3: return &arrayBackground;
        case 4: return &arrayOverlay;
        default: return nullptr;
    }
}

bool ContentmanagementViewController::isDefaultPack(int section, const std::string& name) const {
    auto app = AppDelegate::shared();
    const std::vector<std::string>* defaults = nullptr;
    switch (section) {
        case 1: defaults = &app->arrayDefaultSticker; break;
        case 2: defaults = &app->arrayDefaultFilter; break;
        case 3: defaults = &app->arrayDefaultBorder; break;
        case 4: defaults = &app->arrayDefaultOverlay; break;
        default: return false;
    }
    // The match is exact, letter case included, and runs on the raw name, not on the title shown
    // in the row.
    return std::find(defaults->begin(), defaults->end(), name) != defaults->end();
}

// ---- Table

int ContentmanagementViewController::numberOfRows(ui::TableView&, int section) {
    auto* list = listOfSection(section);
    return list ? static_cast<int>(list->size()) : 0;
}

std::optional<double> ContentmanagementViewController::heightForHeader(ui::TableView& table, int section) {
    if (section == 0) return 18.0;
    // An empty section shrinks to a 1-point header, which hides its heading.
    return numberOfRows(table, section) > 0 ? 44.0 : 1.0;
}

std::shared_ptr<ui::View> ContentmanagementViewController::viewForHeader(ui::TableView& table, int section) {
    // The dereference relies on heightForHeader returning a value on every path.
    auto heading = std::make_shared<ui::View>(
        foundation::Rect{0, 0, table.bounds().width(), *heightForHeader(table, section)});
    heading->setBackgroundColor(kGroupedBackground);
    // The label starts 16 points down, so clipping keeps it out of sight in a 1-point header.
    heading->setClipsToBounds(true);
    if (section == 0) return heading;
    auto label = std::make_shared<ui::Label>(foundation::Rect{16, 16, 0, 0});
    label->setFont(graphics::Font("CircularStd-Bold", 18));
    label->setTextColor(kDarkGrey);
    label->setText(headingOfSection(section));
    label->sizeToFit();
    heading->addSubview(label);
    return heading;
}

std::shared_ptr<ui::TableViewCell> ContentmanagementViewController::cellForRow(ui::TableView& table, ui::IndexPath path) {
    auto cell = std::dynamic_pointer_cast<SettingTableViewCell>(table.dequeueReusableCell("cell", path));
    auto* list = listOfSection(path.section);
    if (!cell || !list || path.item < 0 || path.item >= static_cast<int>(list->size()))
        return cell ? cell : std::make_shared<ui::TableViewCell>();
    const std::string& name = (*list)[static_cast<size_t>(path.item)];
    bool builtIn = isDefaultPack(path.section, name);
    bool custom = path.section == 1 && name == kCustom;
    // Both names are special only among the stickers; a filter pack called RECENT is an ordinary
    // pack. CUSTOM opens a screen and cannot be deleted, while RECENT has no pack picture but can
    // be cleared.
    bool special = path.section == 1 && (name == kCustom || name == kRecent);

    cell->lblTitle->setText(foundation::capitalized(builtIn ? name + "(Default)" : name));
    cell->lblTitle->setFont(graphics::Font("CircularStd-Book", 17));
    cell->lblTitle->setTextColor(builtIn ? graphics::Color::white(0.45) : graphics::Color::black());
    cell->lblSubtitle->setHidden(true);
    cell->imgView->setCornerRadius(5);
    cell->imgView->setClipsToBounds(true);
    // Cells are reused, so the old picture goes first; special rows and packs without a folder
    // then stay blank instead of showing another pack's picture.
    cell->imgView->setImage(nullptr);
    if (auto file = special ? std::nullopt : picturePath(path.section, name))
        cell->imgView->setImage(graphics::ImageCodec::decodeFile(*file).image);
    cell->detailDiscloser->setHidden(!custom);
    cell->setAccessibilityLabel(name);

    bool removable = !builtIn && !custom;
    cell->sw->setHidden(!removable);
    cell->sw->setSelected(false);
    cell->sw->setImage(AppPictures::named("delete", foundation::Device::current().scale));
    cell->sw->setImage(nullptr, ui::StateSelected);
    cell->sw->setAccessibilityValue(std::to_string(path.section));
    // The row number can go stale once a row above is deleted, so deleteComponenet asks the table
    // for the cell's path instead of reading the tag.
    cell->sw->setTag(path.item);
    cell->sw->setAccessibilityLabel("Delete " + name);
    // The handler is given to the cell itself, so a strong capture could make the cell own itself.
    std::weak_ptr<SettingTableViewCell> weakCell = cell;
    auto weak = weakSelf();
    // Rows that cannot be removed pass null instead of skipping the call, so that a reused cell
    // does not keep the handler of a removable row.
    cell->bindSwitch(removable ? std::function<void(ui::Button&)>([weak, weakCell](ui::Button&) {
        auto self = weak.lock();
        auto tapped = weakCell.lock();
        if (self && tapped) self->deleteComponenet(*tapped);
    })
                               : nullptr);
    return cell;
}

void ContentmanagementViewController::didSelectRow(ui::TableView&, ui::IndexPath path) {
    auto* list = listOfSection(path.section);
    // The bounds are tested before the name is read; the order of the conditions matters. Only the
    // CUSTOM row reacts to a tap.
    if (path.section != 1 || !list || path.item < 0 || path.item >= static_cast<int>(list->size()) ||
        (*list)[static_cast<size_t>(path.item)] != kCustom)
        return;
    auto grid = ui::ScreenFactory::instantiate("Comman", "CustomStickerViewController");
    if (!grid) {
        sayNotBuiltYet("Content management", "Comman/CustomStickerViewController");
        return;
    }
    if (auto* nav = navigationController()) nav->pushViewController(grid, true);
}

// ---- Removing

void ContentmanagementViewController::deleteComponenet(const SettingTableViewCell& cell) {
    auto path = tblSetting->indexPathForCell(cell);
    auto* list = path ? listOfSection(path->section) : nullptr;
    if (!list || path->item < 0 || path->item >= static_cast<int>(list->size())) return;
    int section = path->section;
    // The name is copied, not referenced or kept as a row number: the lists may be reloaded while
    // the alert is open, and removeEntry looks the name up again.
    std::string name = (*list)[static_cast<size_t>(path->item)];
    auto weak = weakSelf();
    auto remove = std::make_shared<BottomAction>();
    remove->strTitle = "Delete";
    remove->myBlock = [weak, section, name](const std::string&) {
        // If the screen is gone by the time of the answer, nothing is removed.
        if (auto self = weak.lock()) self->removeEntry(section, name);
    };
    auto keep = std::make_shared<BottomAction>();
    keep->strTitle = "No";
    keep->myBlock = [](const std::string&) {};
    BottomAlertViewController::showAlertWithButtons({remove, keep}, "Are you sure want to delete?", std::nullopt,
                                                    std::static_pointer_cast<ui::ViewController>(shared_from_this()));
}

void ContentmanagementViewController::removeEntry(int section, const std::string& name) {
    auto* list = listOfSection(section);
    if (!list) return;
    // A name no longer listed ends the call before anything stored is touched, so a repeated
    // confirmation has no effect unless the name is listed twice.
    auto found = std::find(list->begin(), list->end(), name);
    if (found == list->end()) return;
    // RECENT is no pack with a folder, so its stickers are cleared and the name check and pack
    // removal are skipped.
    if (section == 1 && name == kRecent) {
        PackRemoval::clearRecentStickers();
    } else {
        // The name serves as one folder name, so an empty one or one that is not a single path
        // component is refused. List and row then stay as they were.
        if (name.empty() || !PackKind::isValidPackName(name)) {
            foundation::logLine("Content management: a pack whose name is not one path component was not removed");
            return;
        }
        if (section == 1) PackRemoval::dropRecentStickersOfPack(name);
        PackRemoval::removePack(kindOfSection(section), name);
    }
    // The row is worked out before the erase, which invalidates the iterator. The erase in turn
    // precedes deleteRows, so numberOfRows already gives the new count: deleting row 2 of 5 leaves
    // 4 names when the table asks.
    int row = static_cast<int>(found - list->begin());
    list->erase(found);
    tblSetting->deleteRows({{section, row}});
    auto weak = weakSelf();
    // The later reload fills the visible rows again through cellForRow, which renews the row tags
    // after the shift. The screen may close during the delay, hence the weak pointer.
    foundation::RunLoop::main().after(kRemovalReloadDelay, [weak] {
        auto self = weak.lock();
        if (self && self->tblSetting) self->tblSetting->reloadRows(self->tblSetting->indexPathsForVisibleRows());
    });
}

}  // namespace velta
