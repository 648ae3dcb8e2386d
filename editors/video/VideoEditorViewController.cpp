// The video editor's screen: building it, setting it up in order, the top
// bar, the three tool tabs with their menu row, the option panels' two-phase
// slide, and routing the lists' questions to the parts that answer them.

#include "editors/video/VideoEditorViewController.h"

#include <algorithm>
#include <cmath>

#include "app/AppDelegate.h"
#include "app/AppPictures.h"
#include "app/GIFResource.h"
#include "app/PlatformPlayerScreen.h"
#include "editors/video/ManageCollectionViewCell.h"
#include "editors/video/VideoCanvasRatio.h"
#include "editors/video/VideoClipTiming.h"
#include "editors/video/VideoTransitionList.h"
#include "kit/AdjustPanelRows.h"
#include "kit/EditItemsCollectionViewCell.h"
#include "kit/FeaturedLabel.h"
#include "kit/GridView.h"
#include "kit/StickerView.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Animation.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"

namespace velta {

VELTA_REGISTER_SCREEN("Video", "VideoEditorViewController", VideoEditorViewController);

namespace {

using foundation::Rect;
using foundation::Size;
using graphics::Color;

constexpr double kTitleBarHeight = 44;
// Holds the tab titles (22), the marker (2), a gap of 2 and the 95 point cells: 26 + 95 = 121,
// which leaves 3 points below. Changing kCellHeight means changing this too.
constexpr double kMenuHeight = 124;
constexpr double kCellWidth = 58, kCellHeight = 95;
constexpr double kStripSpacing = 8;
// The label row takes 36 points and the strip starts at 40 and is 50 high, so 90 of the 96 are
// used; the indicator runs from 36 to 94.
constexpr double kSeekAreaHeight = 96;  // labels and play button, then the strip
const Color kPanelColor = Color::rgba(0.08, 0.08, 0.09, 1);
const Color kDarkGrey = Color::white(0.2);

// The title is more than a caption: showOptionsForFeatureAtIndexPath picks the tool by comparing
// it, and menuCell looks for "Music" to place the badge. A renamed title must be changed there as
// well.
struct MenuItem {
    const char* title;
    const char* icon;
};
// The outer order matches the tab titles Canvas, Clips and Layers in buildMenu, and tapOnBar
// indexes it with the selected tab. A fourth tab would also need the loop bound, the widths and
// the clamp changed.
const std::vector<std::vector<MenuItem>>& tabItems() {
    static const std::vector<std::vector<MenuItem>> tabs = {
        {{"Size", "Canvas"}, {"Background", "Background"}, {"Alignment", "Alignment"}, {"Rotate", "Rotate"}},
        {{"Edit", "EditVideo"}, {"Adjust", "Adjust"}, {"Filter", "filter"}},
        {{"Music", "Music"}, {"Sticker", "Stickers"}, {"Text", "Text"}, {"QuickText", "Meme"}},
    };
    return tabs;
}

}  // namespace

VideoEditorViewController::VideoEditorViewController() = default;

// Ends the two chains first, then stops the player and detaches its observers if there is a
// player. No shared owner is left at this point, so nothing called from here may use self().
VideoEditorViewController::~VideoEditorViewController() {
    endPreviewChain();
    endBlurChain();
    if (videoPlayer) {
        videoPlayer->pause();
        removePlayerObservers();
    }
}

// Works only while a shared_ptr owns the editor, so it cannot be used in the constructor or
// destructor.
std::shared_ptr<VideoEditorViewController> VideoEditorViewController::self() {
    return std::static_pointer_cast<VideoEditorViewController>(shared_from_this());
}

// Ties a button to a member function without arguments. The editor owns its views and the button
// keeps the handler, so a strong pointer in the handler would form a cycle and the editor would
// never be freed; after the editor is gone a tap does nothing.
void VideoEditorViewController::onTap(const ui::ButtonPtr& button, void (VideoEditorViewController::*action)()) {
    std::weak_ptr<VideoEditorViewController> weak = self();
    button->addTarget(ui::TouchUpInside, [weak, action](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) ((*me).*action)();
    });
}

// ---- Building

void VideoEditorViewController::loadView() {
    Size screen = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(Rect{{0, 0}, screen});
    root->setBackgroundColor(Color::rgba(0.05, 0.05, 0.06, 1));
    // The view is set before the panels are built, because makePanel and several panel builders
    // read view()->bounds().
    setView(root);
    panels_.setHost(root);
    // These four calls depend on each other's frames: the seek strip sits on viewBottom, and the
    // canvas fills the space between viewTopBar and viewCenter. Moving one ahead of what it reads
    // would dereference a null view.
    buildTopBar(*root);
    buildMenu(*root);
    buildSeekStrip(*root);
    buildCanvas(*root);
    buildManagePanel();
    buildRatioPanel();
    buildAlignmentPanel();
    buildTransitionPanel();
    buildSpeedPanel();
    buildMusicPanels();
    buildWatermarkPanel();
    buildLayerTools();
}

// The title doubles as the accessibility label. Callers replace the label where the title alone
// says too little, as for "?" or for the Done button of each panel.
ui::ButtonPtr titleButton(const std::string& title, Rect frame) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setTitle(title);
    button->setTitleColor(Color::whiteColor());
    button->setTitleFont(graphics::Font("CircularStd-Book", 17));
    button->setAccessibilityLabel(title);
    return button;
}

void VideoEditorViewController::buildTopBar(ui::View& root) {
    double top = foundation::Device::current().safeAreaInsets.top;
    double width = root.bounds().width();
    viewTopBar = std::make_shared<ui::View>(Rect{0, top, width, kTitleBarHeight});
    btnBack = titleButton("Back", {8, 0, 60, kTitleBarHeight});
    btnSave = titleButton("Save", {width - 68, 0, 60, kTitleBarHeight});
    btnHelp = titleButton("?", {72, 6, 32, 32});
    btnHelp->setAccessibilityLabel("Help");
    lblTitle = std::make_shared<ui::Label>(Rect{width / 2 - 80, 0, 160, kTitleBarHeight});
    lblTitle->setTextAlignment(graphics::TextAlignment::Center);
    lblTitle->setTextColor(Color::whiteColor());
    for (const auto& v : std::vector<ui::ViewPtr>{btnBack, btnSave, btnHelp, lblTitle}) viewTopBar->addSubview(v);
    root.addSubview(viewTopBar);
    onTap(btnBack, &VideoEditorViewController::backClick);
    onTap(btnSave, &VideoEditorViewController::saveClick);
    btnHelp->addTarget(ui::TouchUpInside, [](ui::Control&, ui::ControlEvent) {
        ui::Toast::show("Tap a tool below the video to edit it; tap the strip to manage your clips.");
    });
}

// Makes a horizontal strip with the editor as both data source and delegate. The list methods
// further down tell the strips apart by address, so a new strip needs its own branch there, or it
// is treated like the menu row.
std::shared_ptr<ui::CollectionView> VideoEditorViewController::makeStrip(Rect frame) {
    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setScrollDirection(ui::ScrollDirection::Horizontal);
    layout->setItemSize({kCellWidth, kCellHeight});
    layout->setMinimumLineSpacing(kStripSpacing);
    layout->setMinimumInteritemSpacing(kStripSpacing);
    auto strip = std::make_shared<ui::CollectionView>(frame, layout);
    strip->setBackgroundColor(Color::clear());
    strip->setShowsHorizontalScrollIndicator(false);
    auto me = self();
    strip->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(me));
    strip->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(me));
    return strip;
}

void VideoEditorViewController::buildMenu(ui::View& root) {
    auto facts = foundation::Device::current();
    double width = root.bounds().width();
    // The layout is stacked from the bottom up. With a height of 800 and a bottom inset of 34 the
    // menu starts at 642, the seek area at 546, and the canvas ends at 538.
    double y = root.bounds().height() - facts.safeAreaInsets.bottom - kMenuHeight;
    viewBottom = std::make_shared<ui::View>(Rect{0, y, width, kMenuHeight});
    viewBottom->setBackgroundColor(kPanelColor);
    root.addSubview(viewBottom);
    // Three tabs over the row, and the marker under the chosen one.
    static const char* const kTabTitles[] = {"Canvas", "Clips", "Layers"};
    for (int t = 0; t < 3; ++t) {
        // Splits the width less 8 points at each side into three: at 376 wide the tabs start at 8,
        // 128 and 248 and are 120 wide. tapOnBar places the marker with the same formula.
        auto tab = titleButton(kTabTitles[t], {8 + (width - 16) * t / 3, 0, (width - 16) / 3, 22});
        tab->setTitleFont(graphics::Font("CircularStd-Book", 13));
        tab->setTag(t);
        std::weak_ptr<VideoEditorViewController> weak = self();
        tab->addTarget(ui::TouchUpInside, [weak, t](ui::Control&, ui::ControlEvent) {
            if (auto me = weak.lock()) me->tapOnBar(t);
        });
        tabButtons.push_back(tab);
        viewBottom->addSubview(tab);
    }
    tabMarker = std::make_shared<ui::View>(Rect{8, 22, (width - 16) / 3, 2});
    tabMarker->setBackgroundColor(Color::whiteColor());
    viewBottom->addSubview(tabMarker);
    collectionVw = makeStrip({0, 26, width, kCellHeight});
    collectionVw->registerCellClass<EditItemsCollectionViewCell>("cellEdit");
    viewBottom->addSubview(collectionVw);
}

void VideoEditorViewController::buildCanvas(ui::View& root) {
    double top = viewTopBar->frame().maxY() + 8;
    double bottom = viewCenter->frame().minY() - 8;
    double width = root.bounds().width();
    // The max keeps the height from turning negative on a screen too short for the bars.
    viewMain = std::make_shared<ui::View>(Rect{8, top, width - 16, std::max(0.0, bottom - top)});
    viewMain->setBackgroundColor(Color::rgba(0, 0, 0, 1));
    // Clipping keeps layers that reach past the edge from showing outside the picture area.
    viewMain->setClipsToBounds(true);
    viewMain->setAccessibilityLabel("Video canvas");
    root.addSubview(viewMain);
    gridView = std::make_shared<GridView>(viewMain->bounds());
    gridView->setHidden(true);
    gridView->setUserInteractionEnabled(false);
    viewMain->addSubview(gridView);
    viewAlignVerticle = std::make_shared<ui::View>();
    viewAlignHorizontal = std::make_shared<ui::View>();
    for (const auto& guide : {viewAlignVerticle, viewAlignHorizontal}) {
        guide->setBackgroundColor(Color::rgba(1, 0.85, 0.2, 1));
        guide->setHidden(true);
        // The grid and the guides lie on the canvas but take no touches, so these still reach what
        // is below them.
        guide->setUserInteractionEnabled(false);
        viewMain->addSubview(guide);
    }
}

void VideoEditorViewController::buildSeekStrip(ui::View& root) {
    double width = root.bounds().width();
    double y = viewBottom->frame().minY() - kSeekAreaHeight;
    viewCenter = std::make_shared<ui::View>(Rect{0, y, width, 36});
    root.addSubview(viewCenter);
    lblCurrentTime = std::make_shared<ui::Label>(Rect{12, 6, 90, 24});
    lblTotalTime = std::make_shared<ui::Label>(Rect{width - 102, 6, 90, 24});
    lblTotalTime->setTextAlignment(graphics::TextAlignment::Right);
    for (const auto& label : {lblCurrentTime, lblTotalTime}) {
        label->setTextColor(Color::whiteColor());
        label->setFont(graphics::Font("CircularStd-Book", 13));
        label->setText(getFormatedTimeFromSecond(0));
        viewCenter->addSubview(label);
    }
    btnPlayPause = std::make_shared<ui::Button>(Rect{width / 2 - 16, 2, 32, 32});
    btnPlayPause->setAccessibilityLabel("Play");
    viewCenter->addSubview(btnPlayPause);
    onTap(btnPlayPause, &VideoEditorViewController::playVideoClick);

    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setScrollDirection(ui::ScrollDirection::Horizontal);
    // Without spacing, the cells of a clip and those of the next one lie edge to edge, so a
    // distance along the strip is not broken by gaps. minimumLineSpacingForSection gives 0 for the
    // same strip.
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    collectionVwSeekBar = std::make_shared<ui::CollectionView>(Rect{0, y + 40, width, 50}, layout);
    collectionVwSeekBar->setBackgroundColor(Color::clear());
    collectionVwSeekBar->setShowsHorizontalScrollIndicator(false);
    collectionVwSeekBar->setAlwaysBounceHorizontal(true);
    collectionVwSeekBar->registerCellClass<ui::CollectionViewCell>("cellSeekbar");
    collectionVwSeekBar->setAccessibilityLabel("Seek strip");
    auto me = self();
    collectionVwSeekBar->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(me));
    collectionVwSeekBar->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(me));
    root.addSubview(collectionVwSeekBar);
    // The indicator stays in the middle of the screen while the strip scrolls under it. It ignores
    // touches, so a drag that begins on it still moves the strip.
    seekIndicator = std::make_shared<ui::ImageView>(Rect{width / 2 - 1.5, y + 36, 3, 58});
    seekIndicator->setBackgroundColor(Color::whiteColor());
    seekIndicator->setCornerRadius(1.5);
    seekIndicator->setUserInteractionEnabled(false);
    root.addSubview(seekIndicator);
}

// Builds an empty panel with a Done button wired to the given method and registers it, with its
// height, in panels_, which shows, hides and parks it. The frame starts at the origin; the callers
// add their own controls.
ui::ViewPtr VideoEditorViewController::makePanel(double height, const std::string& title,
                                                void (VideoEditorViewController::*done)()) {
    double width = view()->bounds().width();
    auto panel = std::make_shared<ui::View>(Rect{0, 0, width, height});
    panel->setBackgroundColor(kPanelColor);
    panel->setAccessibilityLabel(title + " panel");
    auto doneButton = titleButton("Done", {width - 70, 4, 62, 30});
    doneButton->setAccessibilityLabel(title + " Done");
    panel->addSubview(doneButton);
    onTap(doneButton, done);
    panels_.add(panel, height);
    return panel;
}

// ---- Set-up

void VideoEditorViewController::viewDidLoad() {
    AppDelegate::shared()->logEvent("Video Editor");
    // The ratio table is loaded before either branch, since both run viewRatioSetup.
    arrayRatio = VideoCanvasRatio::arrayRatio();
    // A draft without clips has nothing to resume and is opened as a new project.
    if (draft && draft->draftVideo && !draft->draftVideo->arrayVideos.empty())
        resumeDraft();
    else
        startProject();
    collectionVwSeekBar->setDecelerationRate(ui::ScrollView::decelerationRateFast);
    viewSetup();
    // The set-up calls come after the project is loaded because they read it. This one restores
    // the stored duration from the draft and resets only the highlighted type; the types of the
    // gaps, already loaded, stay as they are.
    viewTransitionSetup();
    viewAlignmentSetup();
    viewManageVideoSetup();
    viewMusicSetup();
    viewWatermarkSetup();
    viewFilterSetup();
    viewAdjustSetup();
    viewBackgroundSetup();
    setupLayerTools();
    foundation::UserDefaults::standard().setBool("InstructionMusicSlider", false);
    foundation::UserDefaults::standard().synchronize();
}

// Opens the given clips. The list arrayVideo wins over the single urlVideo, and with neither a
// sample movie is tried. If there is no sample either, both loaders are skipped, the clip list
// stays empty and viewDidAppear leaves the screen.
void VideoEditorViewController::startProject() {
    arrayVideoURLs.clear();
    currentPlayingIndex = 0;
    bool refused = false;
    if (arrayVideo.empty() && !urlVideo) {
        // Opened by name with nothing to edit: a generated sample clip.
        foundation::logLine("video editor: opened without clips; showing a sample clip");
        if (auto sample = PlatformPlayerScreen::sampleMoviePath(); !sample.empty()) urlVideo = sample;
    }
    if (!arrayVideo.empty())
        refused = !initializeVideoObjectFromArray(arrayVideo);
    else if (urlVideo)
        refused = !initializeVideoObjectFromURL(*urlVideo);
    // A refused clip only brings up the toast; clips that did load stay and the editor goes on
    // with them.
    if (refused || arrayVideoURLs.empty()) ui::Toast::show(kErrorText);
    selectedTransition = VideoTransitionList::defaultType();
    // Sized by the clips that really loaded, not by those asked for, so this has to follow the
    // loading.
    arrayVideoTransition = VideoTransitionList::normalised({}, arrayVideoURLs.size(), selectedTransition);
    selectedRatio = VideoCanvasRatio::rowOrOriginal(indexPathRatio);
    updateVideoDisplayAccordingToRatioWithAnimation(false);
    viewRatioSetup();
}

// Needs draft->draftVideo, which viewDidLoad has checked. Clips are taken into the editor's list
// by pointer, so a change to a clip here also reaches the draft held in memory.
void VideoEditorViewController::resumeDraft() {
    const auto& editor = *draft->draftVideo;
    arrayVideoURLs.clear();
    // Empty entries are dropped first, and the transitions are then normalised against the number
    // of clips that remain.
    for (const auto& clip : editor.arrayVideos)
        if (clip) arrayVideoURLs.push_back(clip);
    for (auto& clip : arrayVideoURLs) {
        // A speed of zero, below zero, NaN or infinity becomes 1, so later code can count on a
        // finite positive speed.
        if (!(clip->speed > 0) || !std::isfinite(clip->speed)) clip->speed = 1;
        VideoClipTiming::readFileLength(*clip);
    }
    selectedTransition = VideoTransitionList::defaultType();
    arrayVideoTransition =
        VideoTransitionList::normalised(editor.arrayTransitions, arrayVideoURLs.size(), selectedTransition);
    currentPlayingIndex = 0;
    viewRatioSetup();
    setupVideoPlayer();
    manageVideoProgess(media::Time::zero());
}

void VideoEditorViewController::viewSetup() {
    lblTitle->setFont(graphics::Font("CircularStd-Book", 21));
    lblTitle->setText("Edit");
    btnSave->setTitleFont(graphics::Font("CircularStd-Book", 17));
    for (const auto& button : {btnPlayPause, btnHelp}) button->setCornerRadius(button->bounds().height() / 2);
    btnHelp->setBorderWidth(1);
    btnHelp->setBorderColor(Color::whiteColor());
    btnPlayPause->setBorderWidth(0.5);
    btnPlayPause->setBorderColor(kDarkGrey);
    btnPlayPause->setImage(AppPictures::named("play", foundation::Device::current().scale));
}

// Runs on each return to this screen too, for example from the share screen, so it goes back to
// the first tab, lets the player be rebuilt if stale and reloads the lists.
void VideoEditorViewController::viewWillAppear(bool) {
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true);
    tapOnBar(0);
    rebuildPlayerIfStale();
    if (isPanelShown(viewManageVideo)) collectionVwManageVideo->reloadData();
    collectionVwSeekBar->reloadData();
    later(kLabelRefreshDelay, [](VideoEditorViewController& me) {
        me.updateTotalTime();
        me.updateCurrentTime();
    });
}

void VideoEditorViewController::viewDidAppear(bool) {
    // Leaving is done here and not in viewDidLoad because by now the screen is on the navigation
    // stack, so the pop has something to remove.
    if (arrayVideoURLs.empty()) {
        // Nothing could be opened: the editor does not stay on an empty project.
        ui::Toast::show(kErrorText);
        if (auto* nav = navigationController()) nav->popViewController(true);
        return;
    }
    // The clip under the playhead is the current one.
    auto offset = collectionVwSeekBar->contentOffset();
    Size window = ui::Window::defaultScreenSize();
    // Adds half the window to the offset to get the content point under the indicator. At offset 0
    // in a window 400 wide that is 200, just where the first clip begins after its inset; 25 is
    // half the strip's height. If no cell is there, the current clip stays.
    if (auto path = collectionVwSeekBar->indexPathForItemAtPoint({offset.x + window.width / 2, 25}))
        if (size_t(path->section) < arrayVideoURLs.size()) currentPlayingIndex = size_t(path->section);
}

void VideoEditorViewController::viewWillDisappear(bool) {
    // This also covers the push of the share screen, so neither playback nor a countdown or
    // recording goes on behind it.
    pauseVideo();
    endRecordingOnLeaving();
}

void VideoEditorViewController::viewDidLayoutSubviews() { panels_.layout(); }

// ---- Tabs and the menu row

void VideoEditorViewController::tapOnBar(int tab) {
    AppDelegate::shared()->haptikFeedback();
    // Clamped so that the value can index the three tabs: -1 gives 0 and 7 gives 2.
    selectedTab = std::clamp(tab, 0, 2);
    double width = view()->bounds().width();
    auto marker = tabMarker;
    Rect frame = marker->frame();
    frame.origin.x = 8 + (width - 16) * selectedTab / 3;
    ui::animateSpring(0.5, 0, 0.8, 0.6, ui::AnimationNone, [marker, frame] { marker->setFrame(frame); });
    auto& defaults = foundation::UserDefaults::standard();
    // The menu row passes through EditFeatures: the stored array is removed, the tab's items are
    // added under type 1, and the list is read back under the same type. The removal comes first
    // so that the row does not start from what was stored before.
    defaults.removeObjectForKey("VideoEditingMenuArray");
    defaults.synchronize();
    for (const auto& item : tabItems()[size_t(selectedTab)]) EditFeatures::addNewMenuTo(1, item.title, item.icon);
    arrayEditFeatures = EditFeatures::getMenuArrayForType(1);
    collectionVw->reloadData();
}

// Puts the top bar into tool mode, with the tool's name as title and the buttons hidden.
// hideAllOption is what brings the normal bar back.
void VideoEditorViewController::titled(const std::string& title) {
    changeTitleTo(title);
    setControlHidden(true);
}

void VideoEditorViewController::showOptionsForFeatureAtIndexPath(size_t item) {
    if (item >= arrayEditFeatures.size() || !arrayEditFeatures[item]) return;
    const std::string title = arrayEditFeatures[item]->strEditFeatureTitle.value_or("");
    // Closes what is open before the new tool starts. It must come before titled(), because it
    // shows the buttons again and sets the title to "Edit". Sticker, QuickText and Rotate skip
    // titled(), so the bar stays in its normal state for them.
    hideAllOption();
    if (title == "Size") {
        titled(title);
        showRatioOption();
    } else if (title == "Edit") {
        titled(title);
        showManageVideoOption();
    } else if (title == "Alignment") {
        titled(title);
        showAlignmentOption();
    } else if (title == "Music") {
        titled(title);
        showMusicOption();
    } else if (title == "Sticker") {
        showStickerPicker();
    } else if (title == "Text") {
        titled(title);
        addTextAndShowTextOption();
    } else if (title == "QuickText") {
        addMemeToVideo();
    } else if (title == "Background") {
        titled(title);
        showBackgroundOption();
    } else if (title == "Filter") {
        titled(title);
        showFilterOption();
    } else if (title == "Adjust") {
        titled(title);
        showAdjustOption();
    } else if (title == "Rotate") {
        rotateVideo();
    }
}

// ---- Panels

bool VideoEditorViewController::isPanelShown(const ui::ViewPtr& panel) const { return panels_.isShown(panel); }

// Mind the argument order: the panel to show comes first here, but in hideOptionViewWithAnimation
// the panel to hide comes last, after the view that returns.
void VideoEditorViewController::showOptionViewWithAnimation(const ui::ViewPtr& panel, const ui::ViewPtr& over) {
    panels_.show(panel, over, kPanelAnimation);
}

void VideoEditorViewController::hideOptionViewWithAnimation(const ui::ViewPtr& returning, const ui::ViewPtr& panel) {
    panels_.hide(returning, panel, kPanelAnimation);
}

void VideoEditorViewController::hideAllOption() {
    // Noted before the pointers are cleared, because a selection alone, with no panel open, also
    // calls for the bar to be restored. The handles are likewise hidden while the selected layers
    // can still be looked up.
    bool selection = selectedText || selectedSticker;
    if (auto label = selectedLabel()) label->hideEditingHandles();
    if (auto sticker = selectedStickerView()) sticker->hideStickerOption();
    selectedText = nullptr;
    selectedSticker = nullptr;
    // parkAll must stay the left operand. With the test for a selection first, && would stop early
    // when a layer was selected and the panels would stay open. When nothing was open or selected,
    // the bar needs no change.
    if (panels_.parkAll().empty() && !selection) return;
    changeTitleTo("Edit");
    viewBottom->setTransform(foundation::AffineTransform::identity());
    viewBottom->setAlpha(1);
    setControlHidden(false);
}

void VideoEditorViewController::setControlHidden(bool hidden) {
    for (const auto& button : {btnSave, btnBack, btnHelp}) button->setHidden(hidden);
    auto centre = viewCenter;
    // Hiding starts at once while showing waits 0.2 seconds. The block holds the view and not the
    // editor, so a running animation does not keep the screen alive.
    ui::animate(0.2, hidden ? 0 : 0.2, ui::AnimationNone, [centre, hidden] {
        centre->setAlpha(hidden ? 0 : 1);
        centre->setTransform(hidden ? foundation::AffineTransform::scale(0.8, 0.8)
                                    : foundation::AffineTransform::identity());
    });
}

// Fades out, swaps the text in the completion block and fades in again. Until the first fade is
// over, text() still gives the old title, and that is what the early return compares with.
void VideoEditorViewController::changeTitleTo(const std::string& title) {
    if (lblTitle->text() == title) return;
    auto label = lblTitle;
    ui::animate(0.2, [label] { label->setAlpha(0); }, [label, title](bool) {
        label->setText(title);
        ui::animate(0.2, [label] { label->setAlpha(1); });
    });
}

std::optional<std::string> VideoEditorViewController::sliderStringForValue(ui::ValueTrackingSlider& slider,
                                                                          double value) {
    // The pop-up text is worked out against the slider's default value, or against its minimum
    // when no default is set.
    double reference = slider.defaultValue().value_or(slider.minimumValue());
    return AdjustPanelRows::popUpText(value, reference, slider.minimumValue(), slider.maximumValue());
}

// ---- Lists

double VideoEditorViewController::centredInset(double count, double width) const {
    // Half the width left over by the cells and the gaps between them, but at least kStripSpacing.
    // On a screen 400 wide, 4 cells of 58 leave 400 - 232 - 24 = 144, so 72 a side; 8 cells do not
    // fit and get 8, and the row scrolls.
    double screen = ui::Window::defaultScreenSize().width;
    return std::max(kStripSpacing, (screen - width * count - kStripSpacing * (count - 1)) / 2);
}

int VideoEditorViewController::numberOfSections(ui::CollectionView& view) {
    // The seek strip has one section per clip, so the section of an index path is the clip's
    // index; viewDidAppear relies on this.
    if (&view == collectionVwSeekBar.get()) return int(arrayVideoURLs.size());
    return 1;
}

int VideoEditorViewController::numberOfItems(ui::CollectionView& view, int section) {
    // The layer and colour helpers return an empty optional for a strip that is not theirs, which
    // lets the question pass on to the next test. A count of 0 is a real answer and ends the
    // search.
    if (auto count = layerStripCount(view)) return *count;
    if (auto count = colourStripCount(view)) return *count;
    if (&view == collectionVw.get()) return int(arrayEditFeatures.size());
    if (&view == collectionVwSeekBar.get())
        return size_t(section) < arrayVideoURLs.size() ? int(arrayVideoURLs[size_t(section)]->noOfFrame) : 0;
    // Two items for each clip: even places are 104 wide and odd ones 50, see sizeForItem.
    // selectTransition turns an odd place back into a gap number.
    if (&view == collectionVwManageVideo.get()) return int(arrayVideoURLs.size() * 2);
    if (&view == collectionVwRatio.get()) return int(arrayRatio.size());
    if (&view == collectionVwAlignment.get()) return int(arrayAlignment.size());
    if (&view == collectionVwTransition.get()) return int(arrayTransition.size());
    return 0;
}

std::shared_ptr<ui::CollectionViewCell> VideoEditorViewController::cellForItem(ui::CollectionView& view,
                                                                               ui::IndexPath path) {
    // The strips with a fixed owner are matched by address, then each helper returns null for a
    // view it does not know. menuCell takes what is left and indexes arrayEditFeatures, so a new
    // strip must be handled above it.
    if (&view == collectionVwSeekBar.get()) return seekCell(view, path);
    if (&view == collectionVwManageVideo.get()) return manageCell(view, path);
    if (&view == collectionVwRatio.get()) return ratioCell(view, path);
    if (&view == collectionVwAlignment.get()) return alignmentCell(view, path);
    if (&view == collectionVwTransition.get()) return transitionCell(view, path);
    if (auto cell = colourStripCell(view, path)) return cell;
    if (auto cell = stickerStripCell(view, path)) return cell;
    if (auto cell = textStripCell(view, path)) return cell;
    return menuCell(view, path);
}

void VideoEditorViewController::didSelectItem(ui::CollectionView& view, ui::IndexPath path) {
    // A negative item is raised to 0 before the conversion, which would otherwise make it a huge
    // index.
    size_t item = size_t(std::max(0, path.item));
    if (auto count = layerStripCount(view)) {
        // The text strips are asked first, and the sticker strips only if those did not take the
        // tap. The colour branch below has an empty body because its condition has already done
        // the work.
        if (int(item) < *count && !textStripSelect(view, item)) stickerStripSelect(view, item);
    } else if (colourStripSelect(view, item)) {
    } else if (&view == collectionVw.get()) {
        showOptionsForFeatureAtIndexPath(item);
        collectionVw->reloadData();
    } else if (&view == collectionVwSeekBar.get()) {
        // A tap in the strip opens the clip list.
        if (isPanelShown(viewManageVideo)) return;
        // Called before titled(), as in showOptionsForFeatureAtIndexPath, since it would otherwise
        // undo the title and the hidden buttons.
        hideAllOption();
        titled("Edit");
        showManageVideoOption();
    } else if (&view == collectionVwManageVideo.get()) {
        selectManageItem(item);
    } else if (&view == collectionVwRatio.get()) {
        selectRatio(item);
    } else if (&view == collectionVwAlignment.get()) {
        selectAlignment(item);
    } else if (&view == collectionVwTransition.get()) {
        selectTransition(item);
    }
}

std::optional<Size> VideoEditorViewController::sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                           ui::IndexPath path) {
    if (&view == collectionVwSeekBar.get()) return Size{seekCellWidth(path), kPointsPerSecond};
    if (&view == collectionVwManageVideo.get()) return Size{path.item % 2 == 1 ? 50.0 : 104.0, 134};
    if (&view == collectionVwAlignment.get()) return Size{kCellWidth, 88};
    if (auto size = colourStripItemSize(view)) return size;
    if (auto size = stickerStripItemSize(view)) return size;
    if (auto size = textStripItemSize(view, path)) return size;
    return Size{kCellWidth, kCellHeight};
}

std::optional<foundation::EdgeInsets> VideoEditorViewController::insetForSection(ui::CollectionView& view,
                                                                                 ui::CollectionViewLayout&,
                                                                                 int section) {
    if (&view == collectionVwSeekBar.get()) {
        // Half a screen of space before the first clip and after the last lets both ends of the
        // project reach the indicator in the middle. A single clip is first and last at once and
        // gets both; clips between get none, so they join without a gap.
        double half = ui::Window::defaultScreenSize().width / 2;
        double left = section == 0 ? half : 0;
        double right = size_t(section) + 1 == arrayVideoURLs.size() ? half : 0;
        return foundation::EdgeInsets{0, left, 0, right};
    }
    if (&view == collectionVwManageVideo.get()) {
        double n = double(arrayVideoURLs.size());
        // The same idea as centredInset with this list's wider cells: at a width of 400 one clip
        // gives (400 - 208 - 8) / 2 = 92, while three clips leave nothing and fall back to 8.
        double side = std::max(kStripSpacing, (this->view()->bounds().width() - 104 * (n + 1) - kStripSpacing * n) / 2);
        return foundation::EdgeInsets{0, side, 0, side};
    }
    // No value is given for these two, which leaves the inset to the strip's layout.
    if (&view == collectionVwRatio.get() || &view == collectionVwTransition.get()) return std::nullopt;
    if (&view == collectionVwFilterCategory.get() || &view == collectionVwFilters.get() ||
        &view == collectionVwBackgroundCategory.get() || &view == collectionVwBackgrounds.get())
        return foundation::EdgeInsets{0, kStripSpacing, 0, kStripSpacing};
    if (layerStripCount(view) && &view != collectionVwKeyboardMenu.get())
        return foundation::EdgeInsets{0, kStripSpacing, 0, kStripSpacing};
    // The strips that remain are centred by their current number of items, so the menu row moves
    // with the tab: at 400 wide, three items get 105 a side and four get 72.
    double n = numberOfItems(view, 0);
    double side = centredInset(n, kCellWidth);
    return foundation::EdgeInsets{0, side, 0, side};
}

std::optional<double> VideoEditorViewController::minimumLineSpacingForSection(ui::CollectionView& view,
                                                                              ui::CollectionViewLayout&, int) {
    if (&view == collectionVwSeekBar.get()) return 0.0;
    return std::nullopt;
}

// ---- Cells of the menu-like rows

namespace {
// Sets the parts the round cells have in common. Cells are reused, so values are written even when
// they equal the default; the badge and the background are left to the callers, and each of the
// four sets both.
void styleRoundCell(EditItemsCollectionViewCell& cell, const std::string& title, const std::string& icon,
                    Color border, double borderWidth) {
    cell.lblTitle->setText(title);
    cell.lblTitle->setFont(graphics::Font("CircularStd-Book", 12));
    cell.lblTitle->setTextColor(Color::whiteColor());
    auto picture = AppPictures::named(icon, foundation::Device::current().scale);
    // Template rendering drops the picture's own colours so that the white tint shows. With no
    // picture of that name the image is cleared, or a reused cell would keep its old one.
    cell.imageVw->setImage(picture ? picture->withTemplateRendering() : nullptr);
    cell.imageVw->setTintColor(Color::whiteColor());
    cell.viewImageSuper->setBorderWidth(borderWidth);
    cell.viewImageSuper->setBorderColor(border);
    cell.viewImageSuper->setCornerRadius(cell.bounds().width() / 2);
    cell.lblSubTile->setHidden(true);
    cell.setAccessibilityLabel(title);
}
}  // namespace

std::shared_ptr<ui::CollectionViewCell> VideoEditorViewController::menuCell(ui::CollectionView& view,
                                                                            ui::IndexPath path) {
    // The static cast relies on the class registered under "cellEdit" in buildMenu; registering
    // another class there would make it undefined behaviour.
    auto cell = std::static_pointer_cast<EditItemsCollectionViewCell>(view.dequeueReusableCell("cellEdit", path));
    const auto& item = *arrayEditFeatures[size_t(path.item)];
    const std::string title = item.strEditFeatureTitle.value_or("");
    styleRoundCell(*cell, title, item.strEditFeatureImage.value_or(""), kDarkGrey, 2);
    cell->viewImageSuper->setBackgroundColor(Color::clear());
    auto& defaults = foundation::UserDefaults::standard();
    auto versions = defaults.arrayForKey("VersionInstalled");
    // The badge shows on Music only, when more than one version is recorded as installed and the
    // BackgroundsTracks flag is not set. With a single recorded version there is no badge.
    bool badge = title == "Music" && versions && versions->size() > 1 && !defaults.boolForKey("BackgroundsTracks");
    cell->dotNew->setHidden(!badge);
    if (badge) cell->dotNew->setImage(AppPictures::named("newBadgeSmall", foundation::Device::current().scale));
    return cell;
}

std::shared_ptr<ui::CollectionViewCell> VideoEditorViewController::ratioCell(ui::CollectionView& view,
                                                                             ui::IndexPath path) {
    auto cell = std::static_pointer_cast<EditItemsCollectionViewCell>(view.dequeueReusableCell("ratioCell", path));
    const auto& row = arrayRatio[size_t(path.item)];
    bool chosen = size_t(path.item) == selectedRatio;
    // Each ratio row must have the keys "name" and "image", since at() throws on a missing key.
    styleRoundCell(*cell, row.at("name"), row.at("image"), chosen ? Color::whiteColor() : kDarkGrey, 2);
    cell->viewImageSuper->setBackgroundColor(Color::rgba(25 / 255.0, 25 / 255.0, 25 / 255.0, 1));
    cell->dotNew->setHidden(true);
    return cell;
}

std::shared_ptr<ui::CollectionViewCell> VideoEditorViewController::alignmentCell(ui::CollectionView& view,
                                                                                 ui::IndexPath path) {
    auto cell = std::static_pointer_cast<EditItemsCollectionViewCell>(view.dequeueReusableCell("cellEdit", path));
    const auto& item = *arrayAlignment[size_t(path.item)];
    styleRoundCell(*cell, item.strEditFeatureTitle.value_or(""), item.strEditFeatureImage.value_or(""), kDarkGrey, 2);
    cell->viewImageSuper->setBackgroundColor(Color::clear());
    cell->dotNew->setHidden(true);
    return cell;
}

std::shared_ptr<ui::CollectionViewCell> VideoEditorViewController::transitionCell(ui::CollectionView& view,
                                                                                  ui::IndexPath path) {
    auto cell = std::static_pointer_cast<EditItemsCollectionViewCell>(view.dequeueReusableCell("ratioCell", path));
    const auto& item = *arrayTransition[size_t(path.item)];
    // The white border follows selectedTransition, so whoever changes that has to reload the
    // strip, as selectTransition and viewTransitionSetup do.
    bool chosen = int64_t(path.item) == selectedTransition;
    styleRoundCell(*cell, item.strEditFeatureTitle.value_or(""), item.strEditFeatureImage.value_or(""),
                   chosen ? Color::whiteColor() : kDarkGrey, 1);
    // The animated preview, when the bundle has one.
    if (auto preview = GIFResource::named(item.strEditFeatureImage.value_or("")))
        cell->imageVw->setImage(preview->withTemplateRendering());
    cell->viewImageSuper->setBackgroundColor(Color::rgba(25 / 255.0, 25 / 255.0, 25 / 255.0, 1));
    cell->dotNew->setHidden(true);
    return cell;
}

}  // namespace velta
