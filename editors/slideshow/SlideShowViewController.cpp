// The slideshow editor's screen: building it, loading, the bottom and edit
// menus with their panels, slide navigation, the preview and back.

#include "editors/slideshow/SlideShowViewController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/AppDelegate.h"
#include "app/InstructionViewController.h"
#include "app/NotBuiltYet.h"
#include "editors/slideshow/SlideshowMovieWriter.h"
#include "editors/slideshow/SlideshowRules.h"
#include "editors/slideshow/SlideShowTextLayers.h"
#include "kit/AdjustPanelRows.h"
#include "kit/PageBar.h"
#include "kit/EditItemsCollectionViewCell.h"
#include "kit/EditorStrip.h"
#include "share/SlideCollectionViewCell.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/Application.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"

namespace velta {

// Builds the slideshow editor's views in code, fills them once the slides are prepared, and turns
// taps into panel changes, slide steps and preview playback. `arrayImages` and `arraySlide` run in
// parallel and `currentSlideIndex` points into both; the navigation methods change the index
// first, then scroll `cv` and refresh the counter and buttons to match. Menu taps arrive through
// `didSelectItem`, which parks open panels or opens the chosen one. One timer drives the preview,
// and a non-null `timerSlideShow` is what counts as playing. Filters, backgrounds and texts answer
// through their own strip methods and `textLayers`.
VELTA_REGISTER_SCREEN("Slideshow", "SlideShowViewController", SlideShowViewController);

namespace {

using foundation::Rect;
using foundation::Size;
using graphics::Color;

constexpr double kTitleBarHeight = 44;
constexpr double kMenuHeight = 110;
// A 95-point cell in the 110-point menu leaves 7.5 points above and below, which is the strip's y
// in `buildMenu`.
constexpr double kMenuCellWidth = 58, kMenuCellHeight = 95;
constexpr double kControlsHeight = 56;
constexpr double kSpeedPanelHeight = 150, kEditPanelHeight = 200;
const Color kPanelColor = Color::rgba(0.08, 0.08, 0.09, 1);

std::shared_ptr<EditFeatures> feature(const std::string& title, const std::string& picture) {
    auto item = std::make_shared<EditFeatures>();
    item->strEditFeatureTitle = title;
    item->strEditFeatureImage = picture;
    return item;
}

}  // namespace

SlideShowViewController::SlideShowViewController() = default;

SlideShowViewController::~SlideShowViewController() {
    // The preview timer repeats on the main run loop, so it is ended here. Its callback holds only
    // a weak pointer and would find no screen to act on.
    if (timerSlideShow) timerSlideShow->invalidate();
}

// Needs a `shared_ptr` that already owns the screen, as `shared_from_this` throws otherwise. That
// is why the building methods calling it run from `loadView` and later, not from the constructor.
std::shared_ptr<SlideShowViewController> SlideShowViewController::self() {
    return std::static_pointer_cast<SlideShowViewController>(shared_from_this());
}

// ---- Building

void SlideShowViewController::loadView() {
    // The order of the steps matters. The panel host must be set before a panel is built,
    // `buildControls` places itself by the frame of `viewBottom`, and `buildSlideArea` by the
    // frame of `pv`.
    Size screen = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(Rect{{0, 0}, screen});
    root->setBackgroundColor(Color::rgba(0.05, 0.05, 0.06, 1));
    setView(root);
    panels_.setHost(root);
    buildTitleBar(*root);
    buildMenu(*root);
    buildControls(*root);
    buildSlideArea(*root);
    buildSpeedPanel();
    buildEditPanel();
    buildFilterPanel();
    buildBackgroundPanel();
    // Made after `setView`, because the constructor of the text layers reads `view()` and hands it
    // to the panel host. Their panels are only built by `setup()` in `viewDidLoad`.
    textLayers = std::make_unique<SlideShowTextLayers>(*this);
    // Added after the other views of `loadView` and as large as the root, so that the
    // half-transparent black dims them all when it is shown.
    viewProcessing = std::make_shared<ui::View>(root->bounds());
    viewProcessing->setBackgroundColor(Color::black().withAlpha(0.5));
    viewProcessing->setHidden(true);
    root->addSubview(viewProcessing);
}

void SlideShowViewController::buildTitleBar(ui::View& root) {
    double top = foundation::Device::current().safeAreaInsets.top;
    double width = root.bounds().width();
    btnBack = makeBarTitleButton("Back", {8, top, 60, kTitleBarHeight});
    // The right-hand buttons are measured from the edge: Save is 60 wide and starts 68 from it,
    // leaving a margin of 8, and Help ends 4 points before Save.
    btnSave = makeBarTitleButton("Save", {width - 68, top, 60, kTitleBarHeight});
    btnHelp = makeBarTitleButton("Help", {width - 128, top, 56, kTitleBarHeight});
    btnHelp->setHidden(true);  // no help page for the slideshow
    lblTitle = std::make_shared<ui::Label>(Rect{width / 2 - 70, top, 140, kTitleBarHeight});
    lblTitle->setTextAlignment(graphics::TextAlignment::Center);
    lblTitle->setTextColor(Color::whiteColor());
    for (const ui::ViewPtr& v : std::vector<ui::ViewPtr>{btnBack, btnSave, btnHelp, lblTitle}) root.addSubview(v);
    // The buttons belong to the screen, so a strong pointer in their actions would form a cycle
    // and keep the screen alive. The same holds for the weak pointers in the other callbacks.
    std::weak_ptr<SlideShowViewController> weak = self();
    btnBack->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) me->backClick();
    });
    btnSave->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) me->saveClick();
    });
}

void SlideShowViewController::buildMenu(ui::View& root) {
    // Measured up from the bottom safe area, so the menu stays clear of the area the system keeps
    // there. The controls and the slide area stack on this value.
    double y = root.bounds().height() - foundation::Device::current().safeAreaInsets.bottom - kMenuHeight;
    viewBottom = std::make_shared<ui::View>(Rect{0, y, root.bounds().width(), kMenuHeight});
    viewBottom->setBackgroundColor(kPanelColor);
    root.addSubview(viewBottom);
    collectionVw = makeEditorStrip({0, (kMenuHeight - kMenuCellHeight) / 2, root.bounds().width(), kMenuCellHeight},
                                   {kMenuCellWidth, kMenuCellHeight});
    collectionVw->registerCellClass<EditItemsCollectionViewCell>("cell");
    viewBottom->addSubview(collectionVw);
}

// Play, the slide counter and the step buttons, above the menu.
void SlideShowViewController::buildControls(ui::View& root) {
    // The row is laid out around Play in the middle. On a width of 390 Previous covers 8 to 88,
    // the counter 92 to 169, Play 173 to 217 and Next 225 to 285.
    double width = root.bounds().width();
    double y = viewBottom->frame().origin.y - kControlsHeight;
    pv = std::make_shared<ui::ProgressView>(Rect{12, y, width - 24, 2});
    btnPlayStop = makeBarTitleButton("Play", {width / 2 - 22, y + 8, 44, 44});
    btnPlayStop->setCornerRadius(22);
    btnPlayStop->setClipsToBounds(true);
    btnPlayStop->setBorderWidth(0.5);
    btnPlayStop->setBorderColor(Color::white(0.2));
    btnPreviousSlide = makeBarTitleButton("Previous", {8, y + 8, 80, 44});
    btnNextSlide = makeBarTitleButton("Next", {width / 2 + 30, y + 8, 60, 44});
    btnDeleteSlide = makeBarTitleButton("Delete", {width - 76, y + 8, 68, 44});
    lblCurrentSlide = std::make_shared<ui::Label>(Rect{92, y + 8, width / 2 - 118, 44});
    lblCurrentSlide->setTextColor(Color::whiteColor());
    lblCurrentSlide->setTextAlignment(graphics::TextAlignment::Center);
    for (const ui::ViewPtr& v :
         std::vector<ui::ViewPtr>{pv, btnPlayStop, btnPreviousSlide, btnNextSlide, btnDeleteSlide, lblCurrentSlide})
        root.addSubview(v);
    std::weak_ptr<SlideShowViewController> weak = self();
    // Ties a button to a member function without arguments. The action does nothing once the
    // screen is gone.
    auto bind = [weak](const ui::ButtonPtr& button, void (SlideShowViewController::*action)()) {
        button->addTarget(ui::TouchUpInside, [weak, action](ui::Control&, ui::ControlEvent) {
            if (auto me = weak.lock()) ((*me).*action)();
        });
    };
    bind(btnPlayStop, &SlideShowViewController::playSlideShowClick);
    bind(btnPreviousSlide, &SlideShowViewController::previousSlide);
    bind(btnNextSlide, &SlideShowViewController::nextSlide);
    bind(btnDeleteSlide, &SlideShowViewController::deleteSlide);
}

void SlideShowViewController::buildSlideArea(ui::View& root) {
    double top = foundation::Device::current().safeAreaInsets.top + kTitleBarHeight + 8;
    double bottom = pv->frame().origin.y - 8;
    // The room left between the title bar and the progress bar, with 8 points of air on both
    // sides. `slideArea` fits the area for the current `format` into it, so the view may be
    // smaller than the room.
    slideRoom_ = {0, top, root.bounds().width(), bottom - top};
    viewSlideShow = std::make_shared<ui::View>(SlideshowRules::slideArea(format, slideRoom_));
    viewSlideShow->setClipsToBounds(true);
    root.addSubview(viewSlideShow);
    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setScrollDirection(ui::ScrollDirection::Horizontal);
    // Zero spacing together with cells as large as `cv` (see `sizeForItem`) makes one page exactly
    // one slide; any gap would shift later slides further off their page.
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    cv = std::make_shared<ui::CollectionView>(Rect{{0, 0}, viewSlideShow->bounds().size}, layout);
    cv->setPagingEnabled(true);
    // The user can't swipe between slides: the shown slide changes only through `gotoSlide`, which
    // keeps the scroll position in step with `currentSlideIndex`.
    cv->setScrollEnabled(false);
    cv->setBackgroundColor(Color::clear());
    cv->registerCellClass<SlideCollectionViewCell>("cell");
    cv->setAccessibilityLabel("Slides");
    viewSlideShow->addSubview(cv);
}

// A panel in place of the menu, titled, with a Done button that runs `close`.
ui::ViewPtr SlideShowViewController::buildPanel(double height, const std::string& title, void (SlideShowViewController::*close)()) {
    // `close` is one of the screen's own done methods. It has to slide the panel away itself and
    // bring back the title buttons, since the panel only reports the tap.
    std::weak_ptr<SlideShowViewController> weak = self();
    return panels_.addDonePanel(height, title, [weak, close] {
        if (auto me = weak.lock()) ((*me).*close)();
    });
}

void SlideShowViewController::buildSpeedPanel() {
    viewSpeed = buildPanel(kSpeedPanelHeight, "Speed panel", &SlideShowViewController::doneSpeedClick);
    double width = viewSpeed->bounds().width();
    lblSpeedTitle = std::make_shared<ui::Label>(Rect{16, 44, width - 32, 24});
    lblSpeedTitle->setTextColor(Color::whiteColor());
    lblSpeedTitle->setFont(graphics::Font("CircularStd-Book", 12));
    sliderSpeed = std::make_shared<ui::ValueTrackingSlider>(Rect{16, 80, width - 32, 40});
    sliderSpeed->setMinimumValue(SlideshowRules::kMinimumSlideSeconds);
    sliderSpeed->setMaximumValue(kSlowestSlide);
    sliderSpeed->setValue(kStartingSlideSeconds);
    sliderSpeed->setAccessibilityLabel("Speed");
    std::weak_ptr<SlideShowViewController> weak = self();
    // The callback ignores the reported value and reads the slider again, so dragging and opening
    // the panel go through the same rounding.
    sliderSpeed->onValueChange = [weak](double, ui::TouchPhase) {
        if (auto me = weak.lock()) me->sliderSpeedValueChanged();
    };
    viewSpeed->addSubview(lblSpeedTitle);
    viewSpeed->addSubview(sliderSpeed);
}

void SlideShowViewController::buildEditPanel() {
    viewEdit = buildPanel(kEditPanelHeight, "Edit panel", &SlideShowViewController::doneEditClick);
    double width = viewEdit->bounds().width();
    collectionVwEdit = makeEditorStrip({0, 60, width, kMenuCellHeight}, {kMenuCellWidth, kMenuCellHeight});
    collectionVwEdit->registerCellClass<EditItemsCollectionViewCell>("cell");
    viewEdit->addSubview(collectionVwEdit);
}

void SlideShowViewController::adopt(const std::shared_ptr<ui::CollectionView>& list) {
    // The screen answers for several lists at once and tells them apart by address. The reload
    // comes last because it asks the data source set just before; called again, as for the edit
    // strip, it simply refreshes the list.
    auto me = self();
    list->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(me));
    list->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(me));
    list->reloadData();
}

// ---- Life cycle

void SlideShowViewController::viewDidLoad() {
    AppDelegate::shared()->logEvent("Slideshow");
    btnSave->setTitleFont(graphics::Font("CircularStd-Book", 17));
    lblTitle->setFont(graphics::Font("CircularStd-Book", 21));
    lblTitle->setText("Slide Show");
    currentSlideIndex = 0;
    bgColor = Color::whiteColor();
    // `isAspectFit` must be decided before this point, as the edit menu is put together here and
    // offers Background only with it.
    viewBottomSetup();
    viewMusicSetup();
    viewEditSetup();
    viewFilterSetup();
    viewBackgroundSetup();
    textLayers->setup();
    sliderSpeed->setDataSource(std::static_pointer_cast<ui::ValueTrackingSliderDataSource>(self()));
    // `prepared_` is still false at this stage, so `cv` is told that it has no slides and builds
    // no cells until they are ready.
    adopt(cv);
    manageSlideControls();
    ui::ProgressHUD::show("Processing..", true);
    std::weak_ptr<SlideShowViewController> weak = self();
    // The delay lets this method return to the run loop before the slides are made. A screen
    // closed in the meantime is not revived, as the callback holds it weakly.
    foundation::RunLoop::main().after(kPreparationDelay, [weak] {
        if (auto me = weak.lock()) me->createSlidershowArray();
    });
    foundation::UserDefaults::standard().setBool("InstructionMusicSlider", false);
}

void SlideShowViewController::viewBottomSetup() {
    // `showOptionsForFeatureAtIndexPath` picks the panel by row, so a change of this order has to
    // be made there as well.
    arrayOption = {feature("Speed", "Speed"), feature("Music", "Music"), feature("Edit", "Adjust")};
    adopt(collectionVw);
}

void SlideShowViewController::viewEditSetup() {
    // These titles are also the keys that `showOptionsForEditAtIndexPath` compares, so a renamed
    // entry stops responding until the name is changed there too.
    arrayEdit = {feature("Rotate", "Rotate"), feature("Filter", "filter"), feature("Text", "Text")};
    if (isAspectFit) arrayEdit.push_back(feature("Background", "Background"));
}

void SlideShowViewController::viewWillAppear(bool) {
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true);
    sys::Application::shared().setStatusBarHidden(true, true);
    // A writer that has finished is released, while one still at work is kept, because `isWriting`
    // guards the way back.
    if (writer_ && !writer_->isWriting()) writer_.reset();
    viewSlideShow->setHidden(false);
    viewProcessing->setHidden(true);
    // Touches on the slides are allowed only with the edit panel open. The state is worked out
    // again here, so returning from another screen with that panel still open leaves the slide
    // editable.
    cv->setUserInteractionEnabled(isPanelShown(viewEdit));
    textLayers->screenWillAppear();
}

// Leaving for any other screen ends the preview and its music and returns to the first slide.
void SlideShowViewController::viewWillDisappear(bool) { stopSlideShow(); }

void SlideShowViewController::viewDidLayoutSubviews() { panels_.layout(); }

// ---- Title and menus

void SlideShowViewController::changeTitleTo(const std::string& title) {
    if (lblTitle->text() == title) return;
    lblTitle->setText(title);
}

// `SlideShowTextLayers::setLayerBarHidden` switches the same two buttons, and refuses to show them
// while the edit panel is up. They then come back through `doneEditClick`.
void SlideShowViewController::showTitleButtons(bool shown) {
    btnSave->setHidden(!shown);
    btnBack->setHidden(!shown);
}

std::shared_ptr<ui::CollectionViewCell> SlideShowViewController::menuCell(ui::CollectionView& view, ui::IndexPath path,
                                                                         const EditFeatures::List& items) {
    auto cell = std::static_pointer_cast<EditItemsCollectionViewCell>(view.dequeueReusableCell("cell", path));
    // The index is not checked: it relies on `numberOfItems` having reported the size of this same
    // list.
    const auto& item = *items[size_t(path.item)];
    cell->showTool(item.strEditFeatureTitle.value_or(""), item.strEditFeatureImage.value_or(""));
    cell->ringIcon(Color::white(1, 0.2));
    return cell;
}

void SlideShowViewController::hideAllOption() {
    // The text layers go second. If one of their panels was open, they set the transform and alpha
    // of `viewEdit` back to the resting values, and that has to be the last word on the panel.
    panels_.parkAll();
    textLayers->closeLayerSelection();
}

void SlideShowViewController::showOptionsForFeatureAtIndexPath(size_t row) {
    if (row >= arrayOption.size()) return;
    // Open panels are parked and the text selection ends before the new panel comes in, so that
    // two panels never compete for the menu's place.
    hideAllOption();
    changeTitleTo(arrayOption[row]->strEditFeatureTitle.value_or(""));
    showTitleButtons(false);
    if (row == 0) showSpeedOption();
    else if (row == 1) showMusicOption();
    else showEditOption();
}

void SlideShowViewController::showOptionsForEditAtIndexPath(size_t row) {
    if (row >= arrayEdit.size()) return;
    // Matched by title rather than by row, because Background is present only with `isAspectFit`.
    // An unknown title does nothing.
    std::string title = arrayEdit[row]->strEditFeatureTitle.value_or("");
    if (title == "Rotate") return rotateImage();
    if (title == "Filter") return showFilterOption();
    if (title == "Text") return addTextAndShowTextOption();
    if (title == "Background") return showBackgroundOption();
}

// While the slide on screen isn't ready, this ends in a short message and no text is added.
void SlideShowViewController::addTextAndShowTextOption() { textLayers->addText(); }


// ---- Speed

void SlideShowViewController::showSpeedOption() {
    // Run before the panel shows, so the title counts the slides as they are now, also after a
    // deletion.
    sliderSpeedValueChanged();
    panels_.show(viewSpeed, viewBottom, kPanelAnimation);
}

double SlideShowViewController::secondsPerSlide() const {
    // Preview, panel title and total duration all take their seconds from here, so they agree on
    // the rounded value.
    return SlideshowRules::roundedSlideSeconds(sliderSpeed->value());
}

void SlideShowViewController::sliderSpeedValueChanged() {
    double seconds = secondsPerSlide();
    // The rounded value is written back, so the thumb rests on the time that will really be used
    // and not between two steps.
    sliderSpeed->setValue(seconds);
    lblSpeedTitle->setText(SlideshowRules::speedTitle(seconds, arrayImages.size()));
}

std::optional<std::string> SlideShowViewController::sliderStringForValue(ui::ValueTrackingSlider& slider, double value) {
    if (&slider != sliderSpeed.get())  // the filter intensity and the pattern size: percent from their default
        return AdjustPanelRows::popUpText(value, slider.defaultValue().value_or(slider.minimumValue()),
                                          slider.minimumValue(), slider.maximumValue());
    // The pop-up rounds by the same rule as `secondsPerSlide`, so the number shown during a drag
    // is the one that will apply.
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", SlideshowRules::roundedSlideSeconds(value));
    return std::string(text);
}

void SlideShowViewController::doneSpeedClick() {
    showTitleButtons(true);
    cv->setUserInteractionEnabled(false);
    changeTitleTo("Edit");
    panels_.hide(viewBottom, viewSpeed, kPanelAnimation);
}

// ---- Edit panel

void SlideShowViewController::showEditOption() {
    // `stopSlideShow` is not used here because it jumps to the first slide; editing should stay on
    // the slide that was showing. Clearing the timer matters as well, since Play takes a non-null
    // one for a running preview.
    btnPlayStop->setSelected(false);
    if (timerSlideShow) timerSlideShow->invalidate();
    timerSlideShow.reset();
    adopt(collectionVwEdit);
    cv->setUserInteractionEnabled(true);
    panels_.show(viewEdit, viewBottom, kPanelAnimation);
    if (!isAspectFit)
        InstructionViewController::presentIfNeeded("Slideshow", "SlideshowInstructionViewController", *this);
}

void SlideShowViewController::doneEditClick() {
    showTitleButtons(true);
    cv->setUserInteractionEnabled(false);
    changeTitleTo("Edit");
    panels_.hide(viewBottom, viewEdit, kPanelAnimation);
}

// ---- Navigation

void SlideShowViewController::manageSlideControls() {
    // Counts the images, whereas the step methods check `arraySlide`, so a button enabled before
    // the slides exist does nothing when tapped. With 5 images and index 4 the label reads "5 / 5"
    // and Next is off; with none it reads "0 / 0".
    size_t count = arrayImages.size();
    btnNextSlide->setEnabled(currentSlideIndex + 1 < count);
    btnPreviousSlide->setEnabled(currentSlideIndex > 0);
    btnDeleteSlide->setEnabled(SlideshowRules::canDelete(count));
    // Large enough for any count: two 20-digit numbers, the 3 characters between them and the
    // closing null take 44.
    char text[48];
    std::snprintf(text, sizeof text, "%zu / %zu", count ? currentSlideIndex + 1 : 0, count);
    lblCurrentSlide->setText(text);
}

void SlideShowViewController::animateProgress() {
    // At least 1, so an empty list can't cause a division by zero. On the second of four slides
    // the bar stands at 2 / 4, or 0.5.
    size_t count = std::max<size_t>(1, arraySlide.size());
    pv->setProgress(double(currentSlideIndex + 1) / double(count), true);
}

void SlideShowViewController::gotoSlide(size_t index) {
    // Makes the call harmless with no slides, which `stopSlideShow` relies on when it asks for
    // slide 0 before anything is loaded.
    if (index >= arraySlide.size()) return;
    // Pending changes, such as a deleted item, are laid out before the scroll uses item positions.
    // The second layout puts the new slide's cell in place before the caller goes on.
    cv->layoutIfNeeded();
    cv->scrollToItem(ui::IndexPath::forItem(int(index), 0), ui::ScrollPositionNone, false);
    cv->layoutIfNeeded();
}

void SlideShowViewController::nextSlide() {
    // Written as index + 1 because `size() - 1` would wrap around on an empty list.
    if (currentSlideIndex + 1 >= arraySlide.size()) return;
    ++currentSlideIndex;
    animateProgress();
    gotoSlide(currentSlideIndex);
    // Reloaded after the scroll, so it is the slide now on screen whose cell is set up afresh.
    cv->reloadItems({ui::IndexPath::forItem(int(currentSlideIndex), 0)});
    manageSlideControls();
}

void SlideShowViewController::previousSlide() {
    if (currentSlideIndex == 0 || arraySlide.empty()) return;
    --currentSlideIndex;
    animateProgress();
    gotoSlide(currentSlideIndex);
    cv->reloadItems({ui::IndexPath::forItem(int(currentSlideIndex), 0)});
    manageSlideControls();
}

void SlideShowViewController::deleteSlide() {
    if (!SlideshowRules::canDelete(arrayImages.size()) || currentSlideIndex >= arraySlide.size()) return;
    // Both lists lose the same index, or images and slides would no longer match. They are changed
    // before `deleteItems`, because `numberOfItems` must already report the shorter list when `cv`
    // asks.
    arrayImages.erase(arrayImages.begin() + std::ptrdiff_t(currentSlideIndex));
    arraySlide.erase(arraySlide.begin() + std::ptrdiff_t(currentSlideIndex));
    cv->deleteItems({ui::IndexPath::forItem(int(currentSlideIndex), 0)});
    // The index stays put, so the following slide moves into view; only after deleting the last
    // one does it step back. Deleting index 4 of 5 gives min(4, 3) = 3.
    currentSlideIndex = std::min(currentSlideIndex, arraySlide.size() - 1);
    gotoSlide(currentSlideIndex);
    cv->reloadItems({ui::IndexPath::forItem(int(currentSlideIndex), 0)});
    manageSlideControls();
}

// ---- Preview

void SlideShowViewController::playSlideShowClick() {
    // Read before `stopSlideShow`, which clears the timer. Stopping first also resets the index,
    // so a preview begins at the first slide whichever one was showing.
    bool wasPlaying = timerSlideShow != nullptr;
    stopSlideShow();
    if (wasPlaying || arraySlide.empty()) return;
    btnPlayStop->setSelected(true);
    std::weak_ptr<SlideShowViewController> weak = self();
    // The interval is fixed when playback starts; moving the speed slider later affects the next
    // preview, not this one.
    timerSlideShow = foundation::RunLoop::main().schedule(secondsPerSlide(), true, [weak](foundation::Timer&) {
        if (auto me = weak.lock()) me->manageSlideshowPlay();
    });
    // The bar drops to zero without animation and then grows to the first slide's share.
    pv->setProgress(0, false);
    animateProgress();
    playMusicAddedbyUser();
}

void SlideShowViewController::manageSlideshowPlay() {
    // The index may pass the end for a moment, and `stopSlideShow` resets it. With 3 slides of 2
    // seconds the ticks at 2 and 4 show the second and third slide and the one at 6 stops, so the
    // last slide also gets its full time.
    ++currentSlideIndex;
    if (currentSlideIndex >= arraySlide.size()) return stopSlideShow();
    animateProgress();
    gotoSlide(currentSlideIndex);
    manageSlideControls();
}

// Can be called at any time, also with no preview running or no slides: the timer is checked and
// `gotoSlide` ignores a missing slide. The timer is reset as well as invalidated, since its
// presence means playing.
void SlideShowViewController::stopSlideShow() {
    stopMusicAddedbyUser();
    btnPlayStop->setSelected(false);
    if (timerSlideShow) timerSlideShow->invalidate();
    timerSlideShow.reset();
    currentSlideIndex = 0;
    gotoSlide(0);
    pv->setProgress(0, false);
    manageSlideControls();
}

double SlideShowViewController::getTotalVideoDurationInSecond() const {
    // Four slides at 2.5 seconds give 10 seconds, the same time the preview takes from start to
    // stop.
    return secondsPerSlide() * double(arraySlide.size());
}

// ---- Back

void SlideShowViewController::backClick() {
    // Back is ignored while a movie is being written, so the screen and its slides stay in place
    // until the writer is done.
    if (isWriting()) return;
    stopSlideShow();
    if (auto* nav = navigationController()) nav->popViewController(true);
}

// ---- Lists

int SlideShowViewController::numberOfItems(ui::CollectionView& view, int) {
    if (&view == collectionVw.get()) return int(arrayOption.size());
    if (&view == collectionVwEdit.get()) return int(arrayEdit.size());
    // The filter and background helpers give no value for a view that isn't theirs, so the
    // question passes down the line and ends at the slide list.
    if (auto count = filterStripCount(view)) return *count;
    if (auto count = backgroundStripCount(view)) return *count;
    // Zero until preparation is finished, even if `arraySlide` already holds some slides, so no
    // cell is asked for too early.
    return prepared_ ? int(arraySlide.size()) : 0;
}

std::shared_ptr<ui::CollectionViewCell> SlideShowViewController::cellForItem(ui::CollectionView& view,
                                                                            ui::IndexPath path) {
    if (&view == collectionVw.get()) return menuCell(view, path, arrayOption);
    if (&view == collectionVwEdit.get()) return menuCell(view, path, arrayEdit);
    if (auto cell = filterStripCell(view, path)) return cell;
    if (auto cell = backgroundStripCell(view, path)) return cell;
    return slideCell(view, path);
}

void SlideShowViewController::didSelectItem(ui::CollectionView& view, ui::IndexPath path) {
    // A negative item would turn into a huge index in the casts below.
    if (path.item < 0) return;
    if (&view == collectionVw.get()) showOptionsForFeatureAtIndexPath(size_t(path.item));
    else if (&view == collectionVwEdit.get()) showOptionsForEditAtIndexPath(size_t(path.item));
    else if (!filterStripSelect(view, size_t(path.item))) backgroundStripSelect(view, size_t(path.item));
}

std::optional<Size> SlideShowViewController::sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                         ui::IndexPath) {
    // A slide fills the whole list, which paging needs to stop on exactly one slide at a time.
    if (&view == cv.get()) return view.bounds().size;
    if (&view == collectionVwFilterCategory.get()) return Size{90, 50};
    if (&view == collectionVwFilters.get() || &view == collectionVwBackgrounds.get()) return Size{50, 70};
    if (&view == collectionVwBackgroundCategory.get()) return Size{90, 50};
    return std::nullopt;
}

}  // namespace velta
