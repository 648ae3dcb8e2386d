/*
 * Lists the stored hashtag groups in a table and leads on to copying or editing one of them. Each
 * time the screen is about to show, the groups are loaded into arrayHashTag and the table is
 * reloaded. Rows, copy buttons and selection all work by index into that array, so array and table
 * have to change together. Row taps and the add button both go through openEditor, which pushes
 * the editor, while a copy ends by popping this screen.
 */
#include "account/HashTagViewController.h"

#include "account/FAQTableViewCell.h"
#include "account/HashTagGroups.h"
#include "account/NewHashTagViewController.h"
#include "platform/system/Pasteboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"

namespace velta {

VELTA_REGISTER_SCREEN("Comman", "HashTagViewController", HashTagViewController);

namespace {

constexpr const char* kHashTagCell = "cell";
const graphics::Color kGroupedBackground = graphics::Color::rgba(0.95, 0.95, 0.97);

}  // namespace

void HashTagViewController::loadView() {
    auto size = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(foundation::Rect{{0, 0}, size});
    root->setBackgroundColor(kGroupedBackground);
    btnClose = std::make_shared<ui::Button>(foundation::Rect{8, 50, 70, 44});
    btnClose->setTitle("Close");
    btnAdd = std::make_shared<ui::Button>(foundation::Rect{size.width - 78, 50, 70, 44});
    btnAdd->setTitle("Add");
    for (const auto& button : {btnClose, btnAdd}) {
        button->setTitleFont(graphics::Font("CircularStd-Bold", 16));
        button->setTitleColor(graphics::Color::black());
        root->addSubview(button);
    }
    lblTitle = std::make_shared<ui::Label>(foundation::Rect{16, 100, size.width - 32, 44});
    root->addSubview(lblTitle);
    tblSetting = std::make_shared<ui::TableView>(foundation::Rect{0, 150, size.width, size.height - 150},
                                                 ui::TableViewStyle::Grouped);
    tblSetting->setAccessibilityLabel("Hashtag Groups");
    root->addSubview(tblSetting);
    setView(root);
}

void HashTagViewController::viewDidLoad() {
    lblTitle->setText("#Manager");
    lblTitle->setFont(graphics::Font("CircularStd-Black", 32));
    auto self = std::static_pointer_cast<HashTagViewController>(shared_from_this());
    tblSetting->registerCellClass<FAQTableViewCell>(kHashTagCell);
    tblSetting->setRowHeight(ui::TableView::automaticDimension);
    tblSetting->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tblSetting->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    // The button handlers hold the controller weakly: it owns the buttons and they keep the
    // handlers, so a strong pointer here would form a cycle and the screen would never be freed.
    std::weak_ptr<HashTagViewController> weak = self;
    btnClose->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto s = weak.lock()) s->closeClick();
    });
    btnAdd->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto s = weak.lock()) s->addClick();
    });
}

// Coming back from the pushed editor passes through here too, which is how a saved or deleted
// group reaches the list, as nothing else in this class refills arrayHashTag. The reload must
// follow at once, since the copy buttons' tags are row numbers into the old array until their
// cells are set up again.
void HashTagViewController::viewWillAppear(bool) {
    arrayHashTag = ShareCaption::loadGroups();
    tblSetting->reloadData();
}

void HashTagViewController::closeClick() {
    if (auto* navigation = navigationController()) navigation->popViewController(true);
}

void HashTagViewController::addClick() { openEditor(std::nullopt); }

// An empty group asks for a new one, a filled one is to be edited. The group is handed over before
// the push so that the editor has it by the time it shows. If the factory gives no editor of the
// expected type, or this screen is in no navigation stack, the tap does nothing.
void HashTagViewController::openEditor(const std::optional<HashTagGroup>& group) {
    auto editor = std::dynamic_pointer_cast<NewHashTagViewController>(
        ui::ScreenFactory::instantiate("Comman", "NewHashTagViewController"));
    auto* navigation = navigationController();
    if (!editor || !navigation) return;
    editor->setDict(group);
    navigation->pushViewController(editor, true);
}

// The row comes from a button's tag, so it is checked against the present array: with three groups
// 0 to 2 are copied, and 3 or -1 returns without a toast and leaves the list open.
void HashTagViewController::copyhashTag(int row) {
    if (row < 0 || row >= static_cast<int>(arrayHashTag.size())) return;
    sys::Pasteboard::general().setString(HashTagGroups::copyText(arrayHashTag[static_cast<size_t>(row)].tags));
    ui::Toast::show(kCopied);
    closeClick();
}

// The groups are in section 1 of the two sections; section 0 stays empty. The section checks in
// cellForRow and didSelectRow must agree with this.
int HashTagViewController::numberOfRows(ui::TableView&, int section) {
    return section == 1 ? static_cast<int>(arrayHashTag.size()) : 0;
}

std::shared_ptr<ui::TableViewCell> HashTagViewController::cellForRow(ui::TableView& table, ui::IndexPath path) {
    auto cell = std::dynamic_pointer_cast<FAQTableViewCell>(table.dequeueReusableCell(kHashTagCell, path));
    // A plain empty cell stands in when the dequeued cell has another type or the path lies
    // outside the groups, so the table still gets a cell.
    if (!cell || path.section != 1 || path.row() >= static_cast<int>(arrayHashTag.size()))
        return std::make_shared<ui::TableViewCell>();
    const auto& group = arrayHashTag[static_cast<size_t>(path.row())];
    cell->showListRow();
    cell->txtLabel->setText(group.title);
    cell->txtLabel->setFont(graphics::Font("CircularStd-Bold", 17));
    cell->detailLabel->setText(group.tags);
    cell->detailLabel->setFont(graphics::Font("CircularStd-Book", 14));
    cell->btnCopy->setCornerRadius(15);
    cell->btnCopy->setClipsToBounds(true);
    cell->btnCopy->setTag(path.row());
    cell->btnCopy->setAccessibilityLabel("Copy " + group.title);
    // A reused cell still carries the handler from its last use. Without this, one tap would run
    // copyhashTag once for every time the cell had been set up.
    cell->btnCopy->removeAllTargets();
    std::weak_ptr<HashTagViewController> weak = std::static_pointer_cast<HashTagViewController>(shared_from_this());
    cell->btnCopy->addTarget(ui::TouchUpInside, [weak](ui::Control& sender, ui::ControlEvent) {
        if (auto s = weak.lock()) s->copyhashTag(sender.tag());
    });
    cell->setAccessibilityLabel(group.title);
    return cell;
}

void HashTagViewController::didSelectRow(ui::TableView&, ui::IndexPath path) {
    if (path.section != 1 || path.row() < 0 || path.row() >= static_cast<int>(arrayHashTag.size())) return;
    openEditor(arrayHashTag[static_cast<size_t>(path.row())]);
}

std::shared_ptr<ui::View> HashTagViewController::viewForFooter(ui::TableView&, int) {
    auto footer = std::make_shared<ui::View>();
    footer->setBackgroundColor(kGroupedBackground);
    return footer;
}

}  // namespace velta
