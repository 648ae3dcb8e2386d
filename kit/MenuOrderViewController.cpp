/*
 * Lets the user sort one editor's tools by working on two lists, arrayShowing and arrayHidden,
 * which the table reads through listFor. Because of that, an edit has to change the lists before
 * the table is told about it. openForMenu sets the menu number and pushes the screen, loadView
 * builds the views, viewDidLoad wires them, and viewWillAppear fills the lists through loadMenu.
 * commitEditingStyle and moveRow shift items within or between the lists, and saveClicked joins
 * the two and hands them to EditFeatures.
 */
#include "kit/MenuOrderViewController.h"

#include <algorithm>

#include "app/AppDelegate.h"
#include "app/AppPictures.h"
#include "kit/MenuOrderTableViewCell.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/TextCase.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"

namespace velta {

VELTA_REGISTER_SCREEN("Comman", "MenuOrderViewController", MenuOrderViewController);

namespace {

using graphics::Color;

const Color kDarkGrey = Color::white(0.33);
const Color kGroupedBackground = Color::rgba(242 / 255.0, 242 / 255.0, 247 / 255.0, 1);

std::shared_ptr<ui::Button> barButton(const std::string& title, foundation::Rect frame) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setTitle(title);
    button->setTitleColor(Color::black());
    button->setTitleFont(graphics::Font("CircularStd-Book", 17));
    return button;
}

// The stack a pushed screen shows on: the home screen's when it is on
// screen, else the caller's.
ui::NavigationController* mainStack(ui::ViewController& from) {
    // A loaded view that sits in a window is the test for the home stack being on screen; a push
    // onto a stack without a window would show the user nothing.
    if (auto home = AppDelegate::shared()->tabBarController)
        if (auto* navigation = home->navigationController())
            if (navigation->isViewLoaded() && navigation->view()->window()) return navigation;
    return from.navigationController();
}

}  // namespace

// ---- Opening

void MenuOrderViewController::openForMenu(uint64_t menu, ui::ViewController& from) {
    auto screen = std::dynamic_pointer_cast<MenuOrderViewController>(
        ui::ScreenFactory::instantiate(kStoryboard, kIdentifier));
    if (!screen) return;
    // The menu number must be set before the push, because viewWillAppear loads the list stored
    // for it; otherwise the default 0 would be read.
    screen->setMenu(menu);
    if (auto* navigation = mainStack(from)) {
        navigation->pushViewController(screen, true);
    } else {
        foundation::logLine("tool order: no navigation stack to show it on");
    }
}

std::string MenuOrderViewController::rowTitle(std::string_view title) { return foundation::capitalized(title); }

// ---- Life cycle

void MenuOrderViewController::loadView() {
    auto size = ui::Window::defaultScreenSize();
    double top = foundation::Device::current().safeAreaInsets.top;
    auto root = std::make_shared<ui::View>(foundation::Rect{{0, 0}, size});
    root->setBackgroundColor(kGroupedBackground);

    // Safe area, button row and title together: with a top inset of 44 this gives 44 + 56 + 50 =
    // 150. The title starts at 100 and is 44 high, which leaves 6 points above the table.
    double navHeight = top + kNavHeight + 50;
    viewNav = std::make_shared<ui::View>(foundation::Rect{0, 0, size.width, navHeight});
    viewNav->setBackgroundColor(kGroupedBackground);
    root->addSubview(viewNav);
    btnBack = barButton("Back", {8, top + 6, 70, 44});
    btnSave = barButton("Save", {size.width - 78, top + 6, 70, 44});
    lblTitle = std::make_shared<ui::Label>(foundation::Rect{16, top + kNavHeight, size.width - 32, 44});
    // The element type is spelled out because the buttons and the label have different pointer
    // types, from which a plain braced list could not be deduced.
    for (const ui::ViewPtr& v : std::initializer_list<ui::ViewPtr>{btnBack, btnSave, lblTitle}) viewNav->addSubview(v);

    tblSetting = std::make_shared<ui::TableView>(
        foundation::Rect{0, navHeight, size.width, size.height - navHeight}, ui::TableViewStyle::Grouped);
    tblSetting->setBackgroundColor(kGroupedBackground);
    tblSetting->setRowHeight(50);
    tblSetting->registerCellClass<MenuOrderTableViewCell>("cell");
    root->addSubview(tblSetting);
    setView(root);
}

void MenuOrderViewController::viewDidLoad() {
    lblTitle->setFont(graphics::Font("CircularStd-Black", 32));
    lblTitle->setTextColor(Color::black());
    lblTitle->setText(kTitle);
    // The buttons belong to this screen and hold these closures, so a strong capture would make a
    // cycle that keeps the screen alive.
    std::weak_ptr<MenuOrderViewController> weak = std::static_pointer_cast<MenuOrderViewController>(shared_from_this());
    btnBack->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) me->backClick();
    });
    btnSave->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) me->saveClicked();
    });
    auto me = std::static_pointer_cast<MenuOrderViewController>(shared_from_this());
    tblSetting->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    tblSetting->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    tblSetting->setAllowsMultipleSelection(false);
    // Editing stays on for the life of the screen, since the hide and insert controls and the
    // reorder handles belong to the table's editing mode.
    tblSetting->setEditing(true);
}

void MenuOrderViewController::viewWillAppear(bool) {
    auto* navigation = navigationController();
    // With one screen or none on the stack there is nothing to go back to, so Back is hidden.
    btnBack->setHidden(!navigation || navigation->viewControllers().size() <= 1);
    if (navigation) navigation->setNavigationBarHidden(true);
    loadMenu();
}

void MenuOrderViewController::loadMenu() {
    // Emptied first because this runs at each appearance; without it the tools would be listed
    // twice on the second showing. Edits that were not saved are dropped here too.
    arrayShowing.clear();
    arrayHidden.clear();
    // One pass keeps the stored order inside each section: visible A, hidden B, visible C gives
    // Active A, C and Hidden B. Null entries are left out, so they are also missing from the next
    // save.
    for (auto& item : EditFeatures::storedMenuArrayForType(menu)) {
        if (!item) continue;
        (item->menuVisibility ? arrayShowing : arrayHidden).push_back(std::move(item));
    }
    tblSetting->reloadData();
}

// ---- Actions

void MenuOrderViewController::saveClicked() {
    // Active goes first, then Hidden, so loadMenu can rebuild both sections in the same order. The
    // lists themselves are not changed, and after a failed save the screen still holds the user's
    // edits.
    EditFeatures::List all = arrayShowing;
    all.insert(all.end(), arrayHidden.begin(), arrayHidden.end());
    if (!EditFeatures::updateMenuForArray(all, menu)) {
        ui::Toast::show(kSaveFailedText);
        return;
    }
    leave();
}

void MenuOrderViewController::backClick() { leave(); }

void MenuOrderViewController::leave() {
    // A screen on a navigation stack is popped; one that was presented without a stack has to be
    // dismissed instead.
    if (auto* navigation = navigationController())
        navigation->popViewController(true);
    else
        dismiss(true);
}

// ---- Table

EditFeatures::List* MenuOrderViewController::listFor(int section) {
    // An unknown section gives null, which callers must test: numberOfRows then reports 0 rows and
    // moveRow does nothing.
    if (section == Active) return &arrayShowing;
    if (section == Hidden) return &arrayHidden;
    return nullptr;
}

int MenuOrderViewController::numberOfRows(ui::TableView&, int section) {
    auto* list = listFor(section);
    return list ? int(list->size()) : 0;
}

std::shared_ptr<ui::TableViewCell> MenuOrderViewController::cellForRow(ui::TableView& table, ui::IndexPath path) {
    auto cell = std::static_pointer_cast<MenuOrderTableViewCell>(table.dequeueReusableCell("cell", path));
    auto* list = listFor(path.section);
    // The sign is tested before the cast, as a negative row would turn into a huge size_t. A path
    // without an item returns the cell without filling it in.
    if (!list || path.item < 0 || size_t(path.item) >= list->size() || !(*list)[size_t(path.item)]) return cell;
    const auto& item = *(*list)[size_t(path.item)];
    cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    auto icon = AppPictures::named(item.strEditFeatureImage.value_or(""), foundation::Device::current().scale);
    // Template rendering makes the icon take the tint colour set below; a tool whose picture is
    // not found gets no image.
    cell->imgView->setImage(icon ? icon->withTemplateRendering() : nullptr);
    cell->imgView->setTintColor(Color::black());
    cell->imgView->setCornerRadius(5);
    cell->imgView->setClipsToBounds(true);
    cell->lblTitle->setTextColor(kDarkGrey);
    cell->lblTitle->setFont(graphics::Font("CircularStd-Book", 17));
    cell->lblTitle->setText(rowTitle(item.strEditFeatureTitle.value_or("")));
    return cell;
}

std::optional<ui::TableViewCellEditingStyle> MenuOrderViewController::editingStyleForRow(ui::TableView&,
                                                                                       ui::IndexPath path) {
    return path.section == Active ? ui::TableViewCellEditingStyle::Delete : ui::TableViewCellEditingStyle::Insert;
}

void MenuOrderViewController::commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style,
                                                 ui::IndexPath path) {
    // A negative row becomes a very large number here, so the size tests below reject it along
    // with rows past the end.
    size_t row = size_t(path.item);
    if (style == ui::TableViewCellEditingStyle::Delete && path.section == Active && row < arrayShowing.size()) {
        // The pointer is copied out before the erase, which would otherwise leave nothing to
        // insert into the other list.
        auto item = arrayShowing[row];
        if (item) item->hideMenu();
        arrayShowing.erase(arrayShowing.begin() + long(row));
        arrayHidden.insert(arrayHidden.begin(), item);
        // Both row changes go in one batch, after the lists are final. With 3 Active and 2 Hidden
        // rows, hiding row 1 leaves 2 and 3, matched by deleting row 1 of Active and inserting row
        // 0 of Hidden.
        table.beginUpdates();
        table.deleteRows({path});
        table.insertRows({{Hidden, 0}});
        table.endUpdates();
    } else if (style == ui::TableViewCellEditingStyle::Insert && path.section == Hidden && row < arrayHidden.size()) {
        auto item = arrayHidden[row];
        if (item) item->showMenu();
        arrayHidden.erase(arrayHidden.begin() + long(row));
        arrayShowing.push_back(item);
        table.beginUpdates();
        table.deleteRows({path});
        // The item was appended already, so its row is the new size less one: a list that grew
        // from 2 to 3 gets row 2.
        table.insertRows({{Active, int(arrayShowing.size()) - 1}});
        table.endUpdates();
    }
}

void MenuOrderViewController::moveRow(ui::TableView& table, ui::IndexPath from, ui::IndexPath to) {
    auto* source = listFor(from.section);
    auto* target = listFor(to.section);
    if (!source || !target || from.item < 0 || size_t(from.item) >= source->size() || to.item < 0) return;
    auto item = (*source)[size_t(from.item)];
    source->erase(source->begin() + from.item);
    if (from.section == to.section) {
        // The target row counts places after the removal. Moving A in A B C D from 0 to 2 first
        // leaves B C D, then gives B C A D. The min turns a row past the end into an append.
        source->insert(source->begin() + long(std::min(size_t(to.item), source->size())), item);
        return;
    }
    // The drop row is ignored for Hidden: a tool dropped at row 3 still lands at row 0, the same
    // place as after a tap on Hide.
    if (to.section == Hidden) {
        if (item) item->hideMenu();
        arrayHidden.insert(arrayHidden.begin(), item);
    } else {
        if (item) item->showMenu();
        arrayShowing.insert(arrayShowing.begin() + long(std::min(size_t(to.item), arrayShowing.size())), item);
    }
    // The item may not be at the row where it was dropped, so the table is read again from the
    // lists.
    table.reloadData();
}

// ---- Section headers and footers

std::shared_ptr<ui::View> MenuOrderViewController::viewForHeader(ui::TableView& table, int section) {
    auto header = std::make_shared<ui::View>(foundation::Rect{0, 0, table.bounds().width(), kHeaderHeight});
    header->setBackgroundColor(kGroupedBackground);
    // The label starts at 12 but is as wide as the table, so its last 12 points would stick out
    // without clipping.
    header->setClipsToBounds(true);
    auto label = std::make_shared<ui::Label>(foundation::Rect{12, 0, table.bounds().width(), kHeaderHeight});
    label->setTextColor(kDarkGrey);
    label->setFont(graphics::Font("CircularStd-Bold", 18));
    if (section == Active) label->setText("Active");
    if (section == Hidden) label->setText("Hidden");
    header->addSubview(label);
    return header;
}

std::shared_ptr<ui::View> MenuOrderViewController::viewForFooter(ui::TableView& table, int) {
    auto footer = std::make_shared<ui::View>(foundation::Rect{0, 0, table.bounds().width(), kFooterHeight});
    footer->setBackgroundColor(kGroupedBackground);
    return footer;
}

}  // namespace velta
