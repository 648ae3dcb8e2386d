/*
 * Edits one hashtag group in a single table row and writes it through HashTagGroups. An empty
 * `dict` means a new group, and that choice steers the title, the Delete button, the row's first
 * content, the focus and what saving replaces. The typed text lives only in the row's two fields,
 * reached through row_, until saveClick reads, cleans and checks it. Edits of the tags pass
 * through shouldChangeTextInRange and textViewDidChange, which keeps the footer's count current.
 * Saving and deleting leave the screen only when HashTagGroups reports success.
 */
#include "account/NewHashTagViewController.h"

#include <algorithm>

#include "account/HashTagGroups.h"
#include "app/BottomAction.h"
#include "kit/BottomAlertViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"

namespace velta {

VELTA_REGISTER_SCREEN("Comman", "NewHashTagViewController", NewHashTagViewController);

namespace {

constexpr const char* kNewHashTagCell = "cell";
constexpr double kRowHeight = 240;

}  // namespace

// Used for the first count, before any typing. The word is singular for every number and five
// spaces follow it, so the text differs from footerForText even at the same count.
std::string NewHashTagViewController::footerForStoredTags(const std::string& tags) {
    return std::to_string(HashTagGroups::hashtagCount(tags)) + " Hashtag     ";
}

std::string NewHashTagViewController::footerForText(const std::string& text) {
    return std::to_string(HashTagGroups::hashtagCount(text)) + " Hashtags";
}

void NewHashTagViewController::loadView() {
    auto size = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(foundation::Rect{{0, 0}, size});
    root->setBackgroundColor(graphics::Color::whiteColor());
    btnClose = std::make_shared<ui::Button>(foundation::Rect{8, 50, 70, 44});
    btnClose->setTitle("Close");
    btnSave = std::make_shared<ui::Button>(foundation::Rect{size.width - 78, 50, 70, 44});
    btnSave->setTitle("Save");
    btnDelete = std::make_shared<ui::Button>(foundation::Rect{16, size.height - 110, size.width - 32, 50});
    btnDelete->setTitle("Delete");
    for (const auto& button : {btnClose, btnSave, btnDelete}) {
        button->setTitleFont(graphics::Font("CircularStd-Bold", 16));
        button->setTitleColor(graphics::Color::black());
        root->addSubview(button);
    }
    lblTitle = std::make_shared<ui::Label>(foundation::Rect{16, 100, size.width - 32, 44});
    root->addSubview(lblTitle);
    // The table ends 10 above the Delete button: on a screen 812 high it covers 150 to 692 and the
    // button starts at 702.
    tblSetting = std::make_shared<ui::TableView>(foundation::Rect{0, 150, size.width, size.height - 270});
    root->addSubview(tblSetting);
    // Not added to root: the table receives this label through viewForFooter, at the height of 40
    // that heightForFooter also returns.
    lblFooter = std::make_shared<ui::Label>(foundation::Rect{0, 0, size.width, 40});
    lblFooter->setFont(graphics::Font("CircularStd-Book", 13));
    lblFooter->setTextColor(graphics::Color::white(0.45));
    lblFooter->setTextAlignment(graphics::TextAlignment::Right);
    lblFooter->setAccessibilityLabel("Hashtag Count");
    setView(root);
}

void NewHashTagViewController::viewDidLoad() {
    // `dict` has to be set before the view loads. Title, Delete button and footer are derived from
    // it once here, and setDict on a loaded screen stores the group without refreshing them.
    lblTitle->setText(dict ? "Edit" : "Create");
    lblTitle->setFont(graphics::Font("CircularStd-Black", 32));
    btnDelete->setHidden(!dict);
    lblFooter->setText(footerForStoredTags(dict ? dict->tags : std::string()));
    auto self = std::static_pointer_cast<NewHashTagViewController>(shared_from_this());
    tblSetting->registerCellClass<FAQTableViewCell>(kNewHashTagCell);
    tblSetting->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tblSetting->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    // The buttons belong to the screen and keep these handlers, so the handlers hold it weakly to
    // avoid an ownership ring.
    std::weak_ptr<NewHashTagViewController> weak = self;
    auto wire = [weak](const std::shared_ptr<ui::Button>& button, void (NewHashTagViewController::*action)()) {
        button->addTarget(ui::TouchUpInside, [weak, action](ui::Control&, ui::ControlEvent) {
            if (auto s = weak.lock()) ((*s).*action)();
        });
    };
    wire(btnClose, &NewHashTagViewController::closeClick);
    wire(btnSave, &NewHashTagViewController::saveClick);
    wire(btnDelete, &NewHashTagViewController::deleteClick);
}

void NewHashTagViewController::viewWillAppear(bool) { tblSetting->reloadData(); }

// Relies on the reload in viewWillAppear having produced the row; without one no field takes the
// focus. An existing group starts in its tags, a new one in its title.
void NewHashTagViewController::viewDidAppear(bool) {
    if (!row_) return;
    if (dict)
        row_->tvDetailLabel->becomeFirstResponder();
    else
        row_->tfLabel->becomeFirstResponder();
}

std::shared_ptr<ui::TableViewCell> NewHashTagViewController::cellForRow(ui::TableView& table, ui::IndexPath path) {
    auto cell = std::dynamic_pointer_cast<FAQTableViewCell>(table.dequeueReusableCell(kNewHashTagCell, path));
    if (!cell) return std::make_shared<ui::TableViewCell>();
    // A reload usually hands back the row already in use, and filling it again from `dict` would
    // wipe unsaved text. A different cell becomes the new row_ and starts from `dict`.
    if (cell == row_) return cell;  // keeps what was typed
    row_ = cell;
    auto self = std::static_pointer_cast<NewHashTagViewController>(shared_from_this());
    cell->showEditorRow();
    cell->tfLabel->setFont(graphics::Font("CircularStd-Bold", 17));
    cell->tfLabel->setText(dict ? dict->title : std::string());
    cell->tfLabel->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(self));
    cell->tvDetailLabel->setFont(graphics::Font("CircularStd-Book", 14));
    // For a new group the placeholder is real text in the view, not a hint drawn over it, which is
    // why saveClick has to compare against it.
    cell->tvDetailLabel->setText(dict ? dict->tags : std::string(HashTagGroups::kTagsPlaceholder));
    cell->tvDetailLabel->setDelegate(std::static_pointer_cast<ui::TextViewDelegate>(self));
    return cell;
}

std::optional<double> NewHashTagViewController::heightForRow(ui::TableView& table, ui::IndexPath) {
    // The 10000 leaves the height practically unbounded, so the row reports what its text needs.
    // Content of 300 gives 300, content of 100 gives the minimum of 240, and so does the time
    // before a row exists.
    const double fitted = row_ ? row_->sizeThatFits({table.bounds().width(), 10000}).height : 0;
    return std::max(fitted, kRowHeight);
}

bool NewHashTagViewController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    // Return closes the keyboard and is not passed on to the field.
    return false;
}

bool NewHashTagViewController::shouldChangeTextInRange(ui::TextView& view, graphics::TextRange,
                                                       const std::string& text) {
    // editTags decides about the change before it is applied. It may supply a whole replacement
    // text, ask to end editing, or both; `accept` tells the view whether to insert the typed text
    // itself.
    auto edit = HashTagGroups::editTags(view.text(), text);
    if (edit.text) {
        view.setText(*edit.text);
        // Called directly so that the footer counts the replacement text as well.
        textViewDidChange(view);
    }
    if (edit.endEditing) view.resignFirstResponder();
    return edit.accept;
}

void NewHashTagViewController::textViewDidChange(ui::TextView& view) { lblFooter->setText(footerForText(view.text())); }

void NewHashTagViewController::saveClick() {
    if (!row_) return;
    // The checks run on the cleaned strings, so input that cleaning reduces to nothing counts as
    // missing.
    auto title = HashTagGroups::cleanedTitle(row_->tfLabel->text());
    auto tags = HashTagGroups::cleanedTags(row_->tvDetailLabel->text());
    // The title comes first: with both fields empty only kNoTitle is shown.
    if (title.empty()) return ui::Toast::show(kNoTitle);
    // Untouched placeholder text and a lone "#" are refused like empty tags, since neither holds a
    // hashtag.
    if (tags.empty() || tags == HashTagGroups::kTagsPlaceholder || tags == "#") return ui::Toast::show(kNoTags);
    // If saving fails the editor stays open with the typed text still in the row.
    if (HashTagGroups::saveGroup(dict, {title, tags})) pop();
}

void NewHashTagViewController::deleteClick() {
    // The question can outlive the editor; if the screen is gone by the time "Yes" is chosen,
    // nothing is deleted.
    std::weak_ptr<NewHashTagViewController> weak = std::static_pointer_cast<NewHashTagViewController>(shared_from_this());
    auto yes = std::make_shared<BottomAction>();
    yes->strTitle = "Yes";
    yes->myBlock = [weak](const std::string&) {
        if (auto s = weak.lock()) s->deleteGroup();
    };
    auto no = std::make_shared<BottomAction>();
    no->strTitle = "No";
    no->myBlock = [](const std::string&) {};
    BottomAlertViewController::showAlertWithButtons({yes, no}, std::string(kDeleteQuestion), std::nullopt,
                                                    shared_from_this());
}

void NewHashTagViewController::deleteGroup() {
    // The test of `dict` guards the dereference, as a new group has nothing stored to delete. A
    // failed delete leaves the editor open.
    if (dict && HashTagGroups::deleteGroup(*dict)) pop();
}

void NewHashTagViewController::closeClick() { pop(); }

void NewHashTagViewController::pop() {
    // Without a navigation controller this does nothing and the screen stays.
    if (auto* navigation = navigationController()) navigation->popViewController(true);
}

}  // namespace velta
