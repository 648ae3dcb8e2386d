/*
 * Builds the scheduled post editor and keeps its fields in step with what the user picks, types
 * and taps. loadView creates the views, viewDidLoad connects them and fills in a stored post, and
 * the first appearance of an empty editor takes the given item or opens the media picker. Choices
 * end up in selectedAsset, scheduleDate and the text view, which saving and sharing read later.
 * The caption's placeholder is real text in that view, so code that reads or edits the caption has
 * to tell the two apart.
 */
#include "account/NewInstagramPostViewController.h"

#include "account/PostPickerAnswers.h"
#include "app/ScheduledPostStore.h"
#include "input/TavorinMediaPickerController.h"
#include "input/VideoCollectionViewCell.h"
#include "platform/foundation/DateFormat.h"
#include "platform/foundation/Log.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/ui/DatePickerSheet.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"

namespace velta {

VELTA_REGISTER_SCREEN("Tools", "NewInstagramPostViewController", NewInstagramPostViewController);

namespace {

using foundation::Rect;

constexpr const char* kPostCell = "cell";
// Height of the strip and of its cells alike, which keeps the cells in a single row.
constexpr double kStripHeight = 62;

std::shared_ptr<ui::Button> makeButton(const std::string& title, Rect frame) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setTitle(title);
    button->setTitleFont(graphics::Font("CircularStd-Bold", 16));
    button->setTitleColor(graphics::Color::black());
    return button;
}

// Connects a button to an action without the button owning the editor. Locking the weak pointer
// also keeps the editor alive until the action returns, which matters for actions such as
// backClicked that take the screen off the navigation stack.
template <class Action>
void onTap(const std::shared_ptr<ui::Button>& button, std::weak_ptr<NewInstagramPostViewController> weak, Action action) {
    button->addTarget(ui::TouchUpInside, [weak, action](ui::Control&, ui::ControlEvent) {
        if (auto self = weak.lock()) action(*self);
    });
}

}  // namespace

// Works only while a shared_ptr owns the editor, so it must not be called from a constructor.
// Callbacks turn the result into a weak pointer; otherwise views and pending requests would keep
// the screen alive.
std::shared_ptr<NewInstagramPostViewController> NewInstagramPostViewController::self() {
    return std::static_pointer_cast<NewInstagramPostViewController>(shared_from_this());
}

// False means that no stored post has this identity. `post` is then null, and the editor would
// open as for a new post.
bool NewInstagramPostViewController::setPostWithNotificationId(const std::string& notificationId) {
    post = ScheduledPostStore::storedPost(notificationId);
    return post != nullptr;
}

// ---- Layout

void NewInstagramPostViewController::loadView() {
    // Frames are laid out from the screen width with margins of 16. At a width of 390 the date
    // button spans 16 to 256 and Change 264 to 374; the two bottom buttons are (390 - 48) / 2 =
    // 171 wide, at 16 to 187 and 203 to 374.
    auto size = ui::Window::defaultScreenSize();
    const double w = size.width;
    auto root = std::make_shared<ui::View>(Rect{{0, 0}, size});
    root->setBackgroundColor(graphics::Color::whiteColor());
    buildBar(root, w);

    imageView = std::make_shared<ui::ImageView>(Rect{16, 100, w - 32, 300});
    imageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    imageView->setBackgroundColor(graphics::Color::white(0.95));
    imageView->setAccessibilityLabel("Post Picture");
    root->addSubview(imageView);
    // A clear layer exactly over the picture, which later carries the player's view. It ignores
    // touches until showPlayer puts a player in it.
    viewDisplay = std::make_shared<ui::View>(imageView->frame());
    viewDisplay->setBackgroundColor(graphics::Color::clear());
    viewDisplay->setUserInteractionEnabled(false);
    root->addSubview(viewDisplay);

    btnDate = makeButton("Select Date", Rect{16, 410, w - 150, 36});
    btnDate->setAccessibilityLabel("Select Date");
    root->addSubview(btnDate);
    btnChange = makeButton("Change", Rect{w - 126, 410, 110, 36});
    root->addSubview(btnChange);

    tv = std::make_shared<ui::TextView>(Rect{16, 456, w - 32, 110});
    tv->setFont(graphics::Font("CircularStd-Book", 15));
    tv->setAccessibilityLabel("Caption");
    root->addSubview(tv);

    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setScrollDirection(ui::ScrollDirection::Horizontal);
    layout->setMinimumLineSpacing(10);
    layout->setSectionInset({0, 16, 0, 16});
    cv = std::make_shared<ui::CollectionView>(Rect{0, 576, w, kStripHeight}, layout);
    cv->setAccessibilityLabel("Hashtag Groups");
    root->addSubview(cv);

    btnShare = makeButton("Post Now", Rect{16, 660, (w - 48) / 2, 50});
    root->addSubview(btnShare);
    btnDelete = makeButton("Delete", Rect{32 + (w - 48) / 2, 660, (w - 48) / 2, 50});
    btnDelete->setTitleColor(graphics::Color::rgba(0.87, 0.11, 0.36));
    root->addSubview(btnDelete);

    // Not added to the root: viewDidLoad hands it to the text view as the bar above the keyboard.
    viewAccessoryView = std::make_shared<ui::View>(Rect{0, 0, w, 44});
    viewAccessoryView->setBackgroundColor(graphics::Color::white(0.93));
    auto close = makeButton("Close", Rect{w - 90, 0, 80, 44});
    close->setAccessibilityLabel("Close Keyboard");
    viewAccessoryView->addSubview(close);
    setView(root);
}

void NewInstagramPostViewController::buildBar(const ui::ViewPtr& root, double width) {
    btnBack = makeButton("Back", Rect{8, 50, 70, 44});
    root->addSubview(btnBack);
    auto title = std::make_shared<ui::Label>(Rect{80, 50, width - 160, 44});
    title->setText("Schedule Post");
    title->setFont(graphics::Font("CircularStd-Black", 20));
    title->setTextAlignment(graphics::TextAlignment::Center);
    root->addSubview(title);
    btnDone = makeButton("Schedule", Rect{width - 98, 50, 90, 44});
    root->addSubview(btnDone);
}

// Needs the buttons that loadView creates, so it cannot run earlier than viewDidLoad.
void NewInstagramPostViewController::wireActions() {
    std::weak_ptr<NewInstagramPostViewController> weak = self();
    onTap(btnBack, weak, [](auto& s) { s.backClicked(); });
    onTap(btnDone, weak, [](auto& s) { s.doneClicked(); });
    onTap(btnShare, weak, [](auto& s) { s.shareClick(); });
    onTap(btnDate, weak, [](auto& s) { s.dateClicked(); });
    onTap(btnChange, weak, [](auto& s) { s.changeClicked(); });
    onTap(btnDelete, weak, [](auto& s) { s.deleteClicked(); });
    // The Close button is kept in no field, so it is found among the subviews of the accessory
    // view. Each further button added there would close the keyboard as well.
    for (const auto& sub : viewAccessoryView->subviews())
        if (auto button = std::dynamic_pointer_cast<ui::Button>(sub)) onTap(button, weak, [](auto& s) { s.dismissKeyboard(); });
}

// ---- Load

void NewInstagramPostViewController::viewDidLoad() {
    wireActions();
    // The groups are loaded before the strip reloads, since its item count and cells come straight
    // from this array.
    arrayHashTag = ShareCaption::loadGroups();
    cv->registerCellClass<VideoCollectionViewCell>(kPostCell);
    cv->setDataSource(self());
    cv->setDelegate(self());
    cv->reloadData();
    tv->setDelegate(self());
    tv->setInputAccessoryView(viewAccessoryView);
    // The placeholder goes in before showPost, which replaces it with the stored caption; the
    // other way round the caption would be lost.
    tv->setText(kPlaceholder);
    btnDelete->setHidden(!post);
    if (post) showPost();
}

void NewInstagramPostViewController::viewDidAppear(bool) {
    // The screen appears again when the picker closes. Without this flag, cancelling the picker
    // would open it anew each time, and an item handed in would be chosen again over the user's
    // own choice.
    if (openedPickerOnce_) return;
    openedPickerOnce_ = true;
    if (!post && asset) chooseItem(asset);
    else if (!post) changeClicked();
}

// Goes through the same setters as the user's choices, so the fields and the views agree. When the
// library item is gone, date and caption stay but selectedAsset is empty, so the next save asks
// for a new item.
void NewInstagramPostViewController::showPost() {
    if (post->dateToSchedule) dateSelected(*post->dateToSchedule);
    auto caption = post->caption.value_or("");
    tv->setText(caption.empty() ? std::string(kPlaceholder) : caption);
    if (!post->assetIdentifier) return;
    auto found = photos::PhotoLibrary::shared()->fetchAssetsWithLocalIdentifiers({*post->assetIdentifier});
    if (found.empty()) {
        foundation::logLine("Scheduled post: its library item no longer exists");
        return;
    }
    if (found.front()->isImage()) fetchImageAndSetFromAsset(found.front());
    else if (found.front()->isVideo()) fetchVideoAndSetFromAsset(found.front());
}

// ---- Caption

std::string NewInstagramPostViewController::captionText() const {
    return ShareCaption::isEmptyCaption(tv->text()) ? std::string() : tv->text();
}

void NewInstagramPostViewController::textViewDidBeginEditing(ui::TextView& view) {
    // The placeholder must go before typing starts, or it would become part of the caption.
    if (view.text() == kPlaceholder) view.setText("");
}

void NewInstagramPostViewController::textViewDidEndEditing(ui::TextView& view) {
    if (view.text().empty()) view.setText(kPlaceholder);
}

bool NewInstagramPostViewController::shouldChangeTextInRange(ui::TextView& view, graphics::TextRange,
                                                             const std::string& text) {
    // The return key closes the keyboard instead of adding a line. Only a change that is exactly
    // one line break is caught: pasting "a\nb" passes through and keeps its break.
    if (text == "\n") {
        if (view.text().empty()) view.setText(kPlaceholder);
        view.resignFirstResponder();
        return false;
    }
    // The placeholder can still be in the field when a key arrives. The range offered refers to
    // that old text, so the change is made by hand and refused: typing "H" clears the field,
    // inserts "H" and answers false. A deletion has nothing to insert and just clears the field.
    if (view.text() == kPlaceholder) {
        view.setText("");
        if (text.empty()) return false;
        view.insertText(text);
        return false;
    }
    return true;
}

void NewInstagramPostViewController::dismissKeyboard() { tv->resignFirstResponder(); }

// ---- Hashtag strip

int NewInstagramPostViewController::numberOfItems(ui::CollectionView&, int) {
    return static_cast<int>(arrayHashTag.size());
}

std::shared_ptr<ui::CollectionViewCell> NewInstagramPostViewController::cellForItem(ui::CollectionView& view,
                                                                                   ui::IndexPath path) {
    auto cell = std::dynamic_pointer_cast<VideoCollectionViewCell>(view.dequeueReusableCell(kPostCell, path));
    // An index outside the array or a cell of another class gives a blank cell, so the array is
    // never read out of range.
    if (!cell || path.item < 0 || path.item >= numberOfItems(view, 0)) return std::make_shared<ui::CollectionViewCell>();
    const auto& group = arrayHashTag[static_cast<size_t>(path.item)];
    cell->setCornerRadius(5);
    cell->setClipsToBounds(true);
    cell->setBackgroundColor(graphics::Color::white(0.93));
    // Frame rules follow the cell's size instead of fixing a width. In the 62 high cell the title
    // takes 6 to 28 and the two lines of tags 30 to 56.
    cell->lblCount->setFrameRule([](foundation::Size s) { return Rect{8, 6, s.width - 16, 22}; });
    cell->lblCount->setFont(graphics::Font("CircularStd-Black", 12));
    cell->lblCount->setTextColor(graphics::Color::black());
    cell->lblCount->setTextAlignment(graphics::TextAlignment::Left);
    cell->lblCount->setText(group.title);
    cell->lblTime->setFrameRule([](foundation::Size s) { return Rect{8, 30, s.width - 16, 26}; });
    cell->lblTime->setFont(graphics::Font("CircularStd-Book", 10));
    cell->lblTime->setTextColor(graphics::Color::white(0.3));
    cell->lblTime->setBackgroundColor(graphics::Color::clear());
    cell->lblTime->setTextAlignment(graphics::TextAlignment::Left);
    cell->lblTime->setNumberOfLines(2);
    cell->lblTime->setText(group.tags);
    cell->lblTime->setHidden(false);
    cell->setAccessibilityLabel(group.title);
    return cell;
}

void NewInstagramPostViewController::didSelectItem(ui::CollectionView& view, ui::IndexPath path) {
    if (path.item < 0 || path.item >= numberOfItems(view, 0)) return;
    // Hands over the raw text, placeholder included, unlike captionText. Setting the text here
    // changes the caption without opening the keyboard.
    tv->setText(ShareCaption::appendingTags(tv->text(), arrayHashTag[static_cast<size_t>(path.item)].tags));
}

std::optional<foundation::Size> NewInstagramPostViewController::sizeForItem(ui::CollectionView& view,
                                                                           ui::CollectionViewLayout&, ui::IndexPath) {
    // Three quarters of the strip, so that the next group shows at the edge. At a width of 390 a
    // cell is 292.5 wide; after the inset of 16 and the spacing of 10 the second one starts at
    // 318.5.
    return foundation::Size{view.bounds().width() * 3 / 4, kStripHeight};
}

// ---- Date

void NewInstagramPostViewController::dateClicked() {
    tv->resignFirstResponder();
    auto sheet = std::make_shared<ui::DatePickerSheet>("Schedule time");
    // Read once and used for both limits. Two separate readings could put the start slightly
    // before the minimum.
    auto now = foundation::Date::now();
    sheet->startDate = now;
    sheet->minimumDate = now;
    sheet->minuteInterval = 1;
    std::weak_ptr<NewInstagramPostViewController> weak = self();
    // The date reaches the editor only through Done; until then scheduleDate keeps its former
    // value.
    sheet->onDone = [weak](foundation::Date date) {
        if (auto s = weak.lock()) s->dateSelected(date);
    };
    sheet->showFrom(btnDate);
}

// The one place that sets scheduleDate, for the sheet and for a stored post alike, so the button's
// title cannot differ from the date that is saved.
void NewInstagramPostViewController::dateSelected(foundation::Date date) {
    scheduleDate = date;
    btnDate->setTitle(foundation::formatDate(date, kDateFormat));
}

// ---- Item

void NewInstagramPostViewController::changeClicked() {
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(
        ui::ScreenFactory::instantiateInitial("TavorinMediaPicker"));
    // The picker is the top screen inside its own navigation controller. It is reached there to be
    // set up, but the navigation controller is what gets presented. If either cast fails, nothing
    // opens.
    auto picker = navigation ? std::dynamic_pointer_cast<TavorinMediaPickerController>(navigation->topViewController())
                             : nullptr;
    if (!picker) {
        foundation::logLine("Scheduled post: the media picker is not available");
        return;
    }
    picker->setDeletage(std::make_shared<PostPickerAnswers>(self()));
    picker->isForEdit = true;
    navigation->setModalPresentationStyle(ui::ModalPresentationStyle::FullScreen);
    // The navigation controller presents when there is one; an editor shown without it presents
    // the picker itself.
    ui::ViewController* presenter = navigationController();
    if (!presenter) presenter = this;
    presenter->present(navigation, true);
}

void NewInstagramPostViewController::chooseItem(const photos::AssetPtr& item) {
    if (!item) return;
    // An item that is neither photo nor video falls through, leaving the former selection and
    // picture untouched.
    if (item->isImage()) fetchImageAndSetFromAsset(item);
    else if (item->isVideo()) fetchVideoAndSetFromAsset(item);
}

void NewInstagramPostViewController::pickerAnswered(const PickedMedia& media,
                                                    const std::shared_ptr<ui::ViewController>& picker) {
    // A picked file without a library item cannot be stored, as a record keeps only the item's
    // identifier. The picker closes in both cases, by the same path as a cancel.
    if (auto item = pickedAsset(media))
        chooseItem(item);
    else
        foundation::logLine("Scheduled post: a picked file is not a library item; it was not taken");
    pickerCancelled(picker);
}

void NewInstagramPostViewController::pickerCancelled(const std::shared_ptr<ui::ViewController>& picker) {
    if (picker) picker->dismiss(true);
}

}  // namespace velta
