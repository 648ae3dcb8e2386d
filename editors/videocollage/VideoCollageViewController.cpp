// The video collage's screen: building it, the order in which it sets
// itself up, the bottom menu and what its entries open, back and save.

#include "editors/videocollage/VideoCollageViewController.h"

#include <algorithm>

#include "app/AppDelegate.h"
#include "app/AppPictures.h"
#include "app/NotBuiltYet.h"
#include "editors/videocollage/VideoCollagePanels.h"
#include "editors/videocollage/VideoCollageLayers.h"
#include "editors/videocollage/VideoCollageRules.h"
#include "input/PickedVideoExport.h"
#include "kit/EditItemsCollectionViewCell.h"
#include "kit/PageBar.h"
#include "kit/EditorStrip.h"
#include "kit/ManageOrderEntry.h"
#include "kit/SaveProjectPrompt.h"
#include "platform/foundation/Device.h"
#include "platform/system/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"

namespace velta {

VELTA_REGISTER_SCREEN("FreeCollage", "VideoCollageViewController", VideoCollageViewController);

namespace {

using foundation::Rect;
using foundation::Size;
using graphics::Color;

constexpr double kTitleBarHeight = 44;
constexpr double kMenuHeight = 110;
constexpr double kMenuCellWidth = 58, kMenuCellHeight = 95;
constexpr double kPlayButtonSide = 44;
const Color kPanelColor = Color::rgba(0.08, 0.08, 0.09, 1);
constexpr const char* kBackTitle = "If you go back now, your edits will be discarded.";
constexpr const char* kBackSubtitle = "Click on save project to continue later.";

}  // namespace

VideoCollageViewController::VideoCollageViewController() = default;

// Players are shared pointers, so one held elsewhere would outlive the screen; pausing stops its
// sound in that case too.
VideoCollageViewController::~VideoCollageViewController() {
    for (auto& cell : cellPlayback)
        if (cell.player) cell.player->pause();
}

// This works only once a shared pointer owns the screen, so it must not be called from the
// constructor or the destructor.
std::shared_ptr<VideoCollageViewController> VideoCollageViewController::self() {
    return std::static_pointer_cast<VideoCollageViewController>(shared_from_this());
}

// ---- Building

void VideoCollageViewController::loadView() {
    Size screen = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(Rect{{0, 0}, screen});
    root->setBackgroundColor(Color::rgba(0.05, 0.05, 0.06, 1));
    setView(root);
    // The host is set before any panel is built, because buildPanel adds its panels through
    // panels_.
    panels_.setHost(root);
    buildTitleBar(*root);
    buildCanvas(*root);
    buildMenu(*root);
    buildRatioPanel();
    buildLayoutPanel();
    buildLayoutSettingPanel();
    setupAdjust();
    background = VideoCollageBackground::setupBackground(*this);
    filter = VideoCollageFilter::setupFilter(*this);
    // Only the object is made here; its panels and a draft's layers come with setup() in
    // viewDidLoad, after the items and the layout are known.
    canvasLayers = std::make_shared<VideoCollageLayers>(*this);
}

void VideoCollageViewController::buildTitleBar(ui::View& root) {
    // The bar starts below the top safe area. On a screen 390 points wide, Back spans 8 to 68, the
    // title 135 to 255 and Save 322 to 382.
    double top = foundation::Device::current().safeAreaInsets.top;
    double width = root.bounds().width();
    btnBack = makeBarTitleButton("Back", {8, top, 60, kTitleBarHeight});
    btnSave = makeBarTitleButton("Save", {width - 68, top, 60, kTitleBarHeight});
    lblTitle = std::make_shared<ui::Label>(Rect{width / 2 - 60, top, 120, kTitleBarHeight});
    lblTitle->setTextAlignment(graphics::TextAlignment::Center);
    lblTitle->setTextColor(Color::whiteColor());
    lblTitle->setFont(graphics::Font("CircularStd-Book", 21));
    lblTitle->setText("Edit");
    for (const auto& button : {btnBack, btnSave}) root.addSubview(button);
    root.addSubview(lblTitle);
    // The screen owns the buttons and the buttons own their handlers, so a strong pointer in a
    // handler would form a cycle and the screen would never be freed.
    std::weak_ptr<VideoCollageViewController> weak = self();
    auto bind = [weak](const ui::ButtonPtr& button, void (VideoCollageViewController::*action)()) {
        button->addTarget(ui::TouchUpInside, [weak, action](ui::Control&, ui::ControlEvent) {
            if (auto me = weak.lock()) ((*me).*action)();
        });
    };
    bind(btnBack, &VideoCollageViewController::backClick);
    bind(btnSave, &VideoCollageViewController::saveClick);
}

void VideoCollageViewController::buildCanvas(ui::View& root) {
    auto facts = foundation::Device::current();
    // The canvas takes what the bars leave over. With a height of 844 and insets of 47 and 34, it
    // runs from 99 to 640, the play button from 648 to 692, and the menu starts at 700, which
    // leaves 8 points on each side of the button.
    double top = facts.safeAreaInsets.top + kTitleBarHeight + 8;
    double bottom = root.bounds().height() - facts.safeAreaInsets.bottom - kMenuHeight - kPlayButtonSide - 16;
    canvasArea_ = {0, top, root.bounds().width(), bottom - top};
    viewVideo = std::make_shared<ui::View>(canvasArea_);
    viewVideo->setBackgroundColor(Color::clear());
    root.addSubview(viewVideo);
    // The canvas first fills its area and is placed in that area's coordinates, hence the zero
    // origin. Clipping cuts off whatever reaches past its edge, a dragged cell's floating picture
    // included.
    viewMain = std::make_shared<ui::View>(Rect{{0, 0}, canvasArea_.size});
    viewMain->setClipsToBounds(true);
    viewMain->setBackgroundColor(Color::whiteColor());
    viewMain->setAccessibilityLabel("Canvas");
    viewVideo->addSubview(viewMain);

    btnPlayPause = makeBarTitleButton("Play", {root.bounds().width() / 2 - kPlayButtonSide / 2, bottom + 8, kPlayButtonSide,
                                       kPlayButtonSide});
    btnPlayPause->setTitle("");
    btnPlayPause->setTintColor(Color::whiteColor());
    btnPlayPause->setHidden(true);
    setPlayButtonSelected(false);
    std::weak_ptr<VideoCollageViewController> weak = self();
    btnPlayPause->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) me->playpause();
    });
    root.addSubview(btnPlayPause);
    // The spacing step and shuffle sit either side of it.
    btnSpacing = makeBarTitleButton("Spacing", {16, bottom + 8, 90, kPlayButtonSide});
    btnShuffle = makeBarTitleButton("Shuffle", {root.bounds().width() - 106, bottom + 8, 90, kPlayButtonSide});
    btnSpacing->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) me->changeSpacing();
    });
    btnShuffle->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) me->shuffleClick();
    });
    root.addSubview(btnSpacing);
    root.addSubview(btnShuffle);
}

void VideoCollageViewController::buildMenu(ui::View& root) {
    auto facts = foundation::Device::current();
    // This is the same sum buildCanvas reserves at the bottom, so a change to the menu's height
    // moves both.
    double y = root.bounds().height() - facts.safeAreaInsets.bottom - kMenuHeight;
    viewBottom = std::make_shared<ui::View>(Rect{0, y, root.bounds().width(), kMenuHeight});
    viewBottom->setBackgroundColor(kPanelColor);
    root.addSubview(viewBottom);
    // Cells of 95 points in a menu of 110 leave 7.5 above and below.
    collectionVw = makeEditorStrip({0, (kMenuHeight - kMenuCellHeight) / 2, root.bounds().width(), kMenuCellHeight},
                                   {kMenuCellWidth, kMenuCellHeight});
    // menuCell casts what it dequeues under this name without a check, so the name and the class
    // have to stay paired.
    collectionVw->registerCellClass<EditItemsCollectionViewCell>("cell");
    viewBottom->addSubview(collectionVw);
}

// A panel in place of the menu, titled, with a Done button that runs `close`.
ui::ViewPtr VideoCollageViewController::buildPanel(double height, const std::string& title, void (VideoCollageViewController::*close)()) {
    // The panel keeps the closure and the screen keeps the panels, so the closure must hold the
    // screen weakly.
    std::weak_ptr<VideoCollageViewController> weak = self();
    return panels_.addDonePanel(height, title, [weak, close] {
        if (auto me = weak.lock()) ((*me).*close)();
    });
}

// The strip reads its rows from this screen as part of the reload, so the list behind it has to be
// filled before this call. The strips share one data source and delegate, which tell them apart by
// address.
void VideoCollageViewController::adopt(const std::shared_ptr<ui::CollectionView>& strip) {
    auto me = self();
    strip->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(me));
    strip->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(me));
    strip->reloadData();
}

// ---- Opening

void VideoCollageViewController::viewDidLoad() {
    AppDelegate::shared()->logEvent("Video Collage");
    // Records and playback entries are matched by index, so the two lists are emptied together.
    arrayVideoURLs.clear();
    cellPlayback.clear();
    // The items and the layout first, so the canvas takes its shape before
    // the first cell arrives.
    if (draft && draft->draftCollage) resumeDraft();
    else processAssets();
    setupRatio();
    setupLayout();
    canvasLayers->setup();
    // Loading starts last, when the canvas, layout and layer panels are ready to receive cells. An
    // earlier step may already have marked the load as failed, and then no item is tried.
    if (!loadFailed_) loadNextItem();
}

void VideoCollageViewController::viewWillAppear(bool) {
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true);
    sys::Application::shared().setStatusBarHidden(true, true);
    // The list stays empty until viewSetupBottom has run once, so the first appearance does not
    // fill the menu too early. On a later return the menu is read again and shows an order changed
    // in the meantime.
    if (!arrayEditFeatures.empty()) viewSetupBottom();
    canvasLayers->screenWillAppear();
}

void VideoCollageViewController::viewDidAppear(bool) {
    if (!leaveOnAppear_) return;
    // The flag is cleared before leaving so that the request is carried out once. The pop happens
    // only if this screen is still on top, since otherwise it would close a different one.
    leaveOnAppear_ = false;
    if (auto* nav = navigationController(); nav && nav->topViewController().get() == this) nav->popViewController(true);
}

void VideoCollageViewController::viewDidLayoutSubviews() {
    panels_.layout();
    // The layers are created at the end of loadView, so a layout pass before that finds none.
    if (canvasLayers) canvasLayers->layoutPanels();
}

// ---- Bottom menu

void VideoCollageViewController::viewSetupBottom() {
    // The defaults are put in place before the list is read below.
    EditFeatures::addDefaultMenusForType(kMenuType);
    arrayEditFeatures.clear();
    // An all-photo collage gets no Music entry. The choice is made anew on each call, so replacing
    // the last clip with a photo removes the entry the next time the menu is set up.
    bool clips = VideoCollageRules::hasVideo(arrayVideoURLs);
    // Rows index this filtered list and not the stored one: with Music left out, the entries after
    // it move up by one. selectMenuItem has to use the same list for that reason.
    for (const auto& item : EditFeatures::getMenuArrayForType(kMenuType))
        if (item && (clips || item->strEditFeatureTitle.value_or("") != "Music")) arrayEditFeatures.push_back(item);
    adopt(collectionVw);
}

std::shared_ptr<ui::CollectionViewCell> VideoCollageViewController::menuCell(ui::CollectionView& view,
                                                                           ui::IndexPath path) {
    auto cell = std::static_pointer_cast<EditItemsCollectionViewCell>(view.dequeueReusableCell("cell", path));
    // The row after the last tool is the Manage Order entry. With six tools, rows 0 to 5 are tools
    // and row 6 is the extra one, which numberOfItems adds to its count.
    bool manage = size_t(path.item) >= arrayEditFeatures.size();
    const auto& item = manage ? *ManageOrderEntry::item() : *arrayEditFeatures[size_t(path.item)];
    std::string title = item.strEditFeatureTitle.value_or("");
    cell->showTool(title, item.strEditFeatureImage.value_or(""));
    cell->ringIcon(Color::white(1, 0.2));
    return cell;
}

void VideoCollageViewController::selectMenuItem(size_t index) {
    // This is the same test as in menuCell: an index past the tools means the Manage Order row,
    // and the list must not be read there.
    if (index >= arrayEditFeatures.size()) return ManageOrderEntry::open(kMenuType, *this);
    // Tools are recognised by their stored title, so the texts below have to match the menu's
    // records exactly. A title that matches none of them, or a missing one, does nothing.
    std::string title = arrayEditFeatures[index]->strEditFeatureTitle.value_or("");
    if (title == "Ratio") showRatio();
    else if (title == "Layout") showLayout();
    else if (title == "Adjust") showLayoutSetting();
    else if (title == "Background") background->showBackground();
    else if (title == "Sticker") canvasLayers->showSticker();
    else if (title == "Text") canvasLayers->addText();
    else if (title == "Music") showMusic();
}

// ---- Leaving

void VideoCollageViewController::backClick() {
    AppDelegate::shared()->haptikFeedback();
    // Playback stops before anything else is decided, so no clip runs on behind the prompt.
    pauseAllVideoPlayer();
    auto* nav = navigationController();
    if (!nav) return;
    // Nothing to keep: leave without offering a project.
    if (arrayVideoURLs.empty()) {
        nav->popViewController(true);
        return;
    }
    // saveClick and this path share saveCurrentState; the flag tells it that this write belongs to
    // leaving the screen and not to a save after which the screen stays.
    isSave = false;
    std::weak_ptr<VideoCollageViewController> weak = self();
    // The first callback writes the draft, the second closes the screen without writing. Both look
    // the screen up again, as it may be gone by the time an answer arrives.
    showSaveProjectPrompt(kBackTitle, kBackSubtitle, self(), kDraftWriteDelay,
                          [weak] {
                              if (auto me = weak.lock()) me->saveCurrentState();
                          },
                          [weak] {
                              auto me = weak.lock();
                              if (auto* n = me ? me->navigationController() : nullptr) n->popViewController(true);
                          });
}

// ---- Lists

int VideoCollageViewController::numberOfItems(ui::CollectionView& view, int) {
    // The extra row is Manage Order, so this strip is never empty.
    if (&view == collectionVw.get()) return int(arrayEditFeatures.size()) + 1;
    if (&view == collectionVwRatio.get()) return int(VideoCollageRules::arrayRatio().size());
    if (&view == collectionVwLayout.get()) return int(arrayLayout.size());
    if (&view == collectionVwAdjust.get()) return int(arrayAdjust.size());
    // A layout preview: the frames of its layout.
    size_t layout = size_t(std::max(0, view.tag()));
    // A preview strip carries its layout's index as its tag. Raising a negative tag to 0 keeps it
    // from turning into a huge size_t, and a tag past the last layout gives an empty strip.
    return layout < arrayLayout.size() ? int(arrayLayout[layout].size()) : 0;
}

std::shared_ptr<ui::CollectionViewCell> VideoCollageViewController::cellForItem(ui::CollectionView& view,
                                                                               ui::IndexPath path) {
    if (&view == collectionVw.get()) return menuCell(view, path);
    if (&view == collectionVwRatio.get()) return ratioCell(view, path);
    if (&view == collectionVwLayout.get()) return layoutCell(view, path);
    if (&view == collectionVwAdjust.get()) return adjustCell(view, path);
    // Whatever is not one of the four named strips is taken for a layout preview, so a new strip
    // needs its own test above this line, here and in numberOfItems.
    return previewCell(view, path);
}

void VideoCollageViewController::didSelectItem(ui::CollectionView& view, ui::IndexPath path) {
    // A negative row would become a very large index once cast to size_t. Taps inside a layout
    // preview match no branch and are ignored.
    if (path.item < 0) return;
    if (&view == collectionVw.get()) selectMenuItem(size_t(path.item));
    else if (&view == collectionVwRatio.get()) selectRatio(size_t(path.item));
    else if (&view == collectionVwLayout.get()) selectLayout(size_t(path.item));
    else if (&view == collectionVwAdjust.get()) collectionVwAdjustDidSelect(size_t(path.item));
}

std::optional<Size> VideoCollageViewController::sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                             ui::IndexPath) {
    if (&view == collectionVwLayout.get()) {
        // Layout previews are squares as high as the strip less one spacing above and one below,
        // so they follow the strip's height. The other strips get no size from here.
        double side = view.bounds().height() - 2 * kEditorStripSpacing;
        return Size{side, side};
    }
    return std::nullopt;
}

}  // namespace velta
