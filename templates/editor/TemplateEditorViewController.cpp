// The template editor's screen: its outlets and panels, loading, and the
// view count it reports to the back end.

#include "templates/editor/TemplateEditorViewController.h"

#include <algorithm>

#include "app/AppDelegate.h"
#include "app/AppPictures.h"
#include "input/AlbumTableViewCell.h"
#include "input/VideoCollectionViewCell.h"
#include "kit/ProcessingOverlay.h"
#include "kit/BlendingView.h"
#include "kit/DownloadRing.h"
#include "kit/EditItemsCollectionViewCell.h"
#include "kit/EditorStrip.h"
#include "model/BackEndRequest.h"
#include "model/DBController.h"
#include "model/WebNetworking.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"
#include "templates/editor/TemplateEditorAnswers.h"

namespace velta {

// Presenters find the screen by these two strings, so renaming either one breaks their lookup.
VELTA_REGISTER_SCREEN("Template", "TemplateEditorViewController", TemplateEditorViewController);

namespace {

using foundation::Rect;
using foundation::Size;
using graphics::Color;

// The canvas and the tool menu are both placed from these heights, so changing one here moves both
// and keeps the 8 point gaps between them.
constexpr double kTitleBarHeight = 44;
constexpr double kToolMenuHeight = 110;
constexpr double kPhotosPanelHeight = 320;
constexpr double kAlbumToolbarHeight = 44;
constexpr double kAdjustPanelHeight = 150;
const Color kPanelColor = Color::rgba(0.08, 0.08, 0.09, 1);

}  // namespace

// No shared pointer owns the object yet, so nothing reached from the constructor may call self().
TemplateEditorViewController::TemplateEditorViewController() { adoptLayerPolicy(); }
TemplateEditorViewController::~TemplateEditorViewController() = default;

// Works only while a shared pointer owns the controller. The static cast is enough because the
// object is known to be of this class.
std::shared_ptr<TemplateEditorViewController> TemplateEditorViewController::self() {
    return std::static_pointer_cast<TemplateEditorViewController>(shared_from_this());
}

// Adds a target on each call, so wiring the same button twice runs both actions. The weak pointer
// avoids a cycle, as the controller owns its buttons.
void TemplateEditorViewController::onTap(const ui::ButtonPtr& button, void (TemplateEditorViewController::*action)()) {
    std::weak_ptr<TemplateEditorViewController> weak = self();
    button->addTarget(ui::TouchUpInside, [weak, action](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) ((*me).*action)();
    });
}

// ---- Loading

void TemplateEditorViewController::loadView() {
    Size screen = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(Rect{{0, 0}, screen});
    root->setBackgroundColor(Color::rgba(0.05, 0.05, 0.06, 1));
    // Has to precede the builders: addPanel and others read view() for their width and add to it.
    setView(root);
    // The build order is also the stacking order. Panels come after the menu and canvas and so
    // slide in front of them.
    buildTitleBar(*root);
    buildToolMenu(*root);
    buildCanvas(*root);
    buildPhotosPanel();
    buildAdjustPanel();
    buildToolPanels();
    buildTextPanels();
    // The qualifier matters: plain `toolBar` is this class's own view, the bar of the photos
    // panel.
    tb = EditorTextPanel::toolBar;
    buildStickerPanel();
    buildFilterPanel();
    buildBackgroundPanel();
    buildWatermarkPanel();
    std::weak_ptr<TemplateEditorViewController> weak = self();
    // Added last so that it covers the panels as well. It also has to supply circleProgress, which
    // viewDidLoad dereferences.
    addProcessingOverlay(*root, processingView, circleProgress, [weak] {
        if (auto me = weak.lock()) me->stopDownload();
    });
}

void TemplateEditorViewController::viewDidLoad() {
    view()->layoutIfNeeded();
    AppDelegate::shared()->logEvent("Template Editor");
    // Made here and not in the constructor because it needs self().
    answers_ = std::make_shared<TemplateEditorAnswers>(self());
    std::weak_ptr<TemplateEditorViewController> weak = self();
    // The canvas is built on the next turn, after the first layout.
    foundation::RunLoop::main().async([weak] {
        if (auto me = weak.lock()) me->setupView();
    });
    // These setups run in the current turn, before the queued setupView, so they must not count on
    // a built canvas.
    viewBottomSetup();
    viewAdjustSetup();
    viewTextSetup();
    viewStickerSetup();
    viewBackgroundSetup();
    viewWatermarkSetup();
    styleDownloadRing(*circleProgress);
    // Reported once per load, not each time the screen comes back into view.
    updateViewCount();
}

void TemplateEditorViewController::viewWillAppear(bool) {
    reloadFontLists();  // font packs installed from the store appear on return
}

// A template the editor cannot show: say so and leave instead of showing
// an empty canvas.
void TemplateEditorViewController::closeWithToast(const std::string& text) {
    closing_ = true;
    ui::Toast::show(text);
    // Without a navigation controller only the toast appears and the screen stays, with closing_
    // set.
    if (auto* nav = navigationController()) nav->popViewController(true);
}

void TemplateEditorViewController::updateViewCount() {
    if (!templete) return;
    // Goes through the upload call without a picture, with the template's id as the only form
    // field. Nothing here waits for the answer.
    WebNetworking::create()->uploadImageWithUrl(BackEndRequest::address("viewTemplate"),
                                                {{"template_id", std::to_string(templete->templateId)}}, std::nullopt,
                                                "", {}, "");
}

// ---- Title bar

void TemplateEditorViewController::buildTitleBar(ui::View& root) {
    double top = foundation::Device::current().safeAreaInsets.top;
    double width = root.bounds().width();
    auto titled = [](const std::string& title, Rect frame) {
        auto button = std::make_shared<ui::Button>(frame);
        button->setTitle(title);
        button->setTitleColor(Color::whiteColor());
        button->setTitleFont(graphics::Font("CircularStd-Book", 17));
        button->setAccessibilityLabel(title);
        return button;
    };
    btnBack = titled("Back", {8, top, 60, kTitleBarHeight});
    // 60 points wide with an 8 point margin: on a 390 wide screen it runs from 322 to 382.
    btnSave = titled("Save", {width - 68, top, 60, kTitleBarHeight});
    root.addSubview(btnBack);
    root.addSubview(btnSave);
    onTap(btnBack, &TemplateEditorViewController::backClick);
    onTap(btnSave, &TemplateEditorViewController::saveClick);
}

// ---- Canvas: the area between the title bar and the tool menu; setupView
// gives the canvas the template's proportions inside it.

void TemplateEditorViewController::buildCanvas(ui::View& root) {
    auto insets = foundation::Device::current().safeAreaInsets;
    double top = insets.top + kTitleBarHeight + 8;
    double bottom = root.bounds().height() - insets.bottom - kToolMenuHeight - 8;
    // On a 390 by 844 screen with insets of 47 and 34, top is 99 and bottom is 692, which gives an
    // area of 374 by 593. The lower limit of 1 keeps the height positive on a very short screen.
    canvasArea_ = Rect{8, top, root.bounds().width() - 16, std::max(1.0, bottom - top)};
    viewTemplate = std::make_shared<ui::View>(canvasArea_);
    viewTemplate->setBackgroundColor(Color::whiteColor());
    // Layers dragged past the edge are cut off at the canvas border.
    viewTemplate->setClipsToBounds(true);
    viewTemplate->setAccessibilityLabel("Template canvas");
    root.addSubview(viewTemplate);
    gridView = std::make_shared<ui::View>(viewTemplate->bounds());
    // The grid spans the whole canvas, so it must let touches through to the layers beneath it.
    gridView->setUserInteractionEnabled(false);
    viewAlignVerticle = std::make_shared<ui::View>();
    viewAlignHorizontal = std::make_shared<ui::View>();
    btnWaterMark = std::make_shared<ui::Button>();
    // All four start hidden. The button is converted explicitly so that the list has a single
    // element type.
    for (const ui::ViewPtr& front : {ui::ViewPtr(btnWaterMark), gridView, viewAlignVerticle, viewAlignHorizontal}) {
        front->setHidden(true);
        viewTemplate->addSubview(front);
    }
    for (const auto& guide : {viewAlignVerticle, viewAlignHorizontal}) guide->setBackgroundColor(Color::rgba(1, 0.8, 0, 1));
}

void TemplateEditorViewController::fitCanvas() {
    double w = templete->size.width, h = templete->size.height;
    // Needs a template with positive width and height; a zero would make the ratio zero, infinite
    // or not a number and spoil each frame below.
    conVwMainRatio = w / h;
    double width = canvasArea_.width(), height = width / conVwMainRatio;
    // Full width is tried first, then full height if that is too tall. In a 374 by 593 area a 1080
    // by 1920 template has ratio 0.5625 and would be 665 high, so it becomes about 334 by 593. A
    // square one stays 374 by 374.
    if (height > canvasArea_.height()) {
        height = canvasArea_.height();
        width = height * conVwMainRatio;
    }
    viewTemplate->setFrame({canvasArea_.midX() - width / 2, canvasArea_.midY() - height / 2, width, height});
    auto bounds = viewTemplate->bounds();
    gridView->setFrame(bounds);
    // By its frame this is the line across the full width at half height; the next one runs from
    // top to bottom at half width. The 0.5 centres the 1 point thickness.
    viewAlignVerticle->setFrame({0, bounds.midY() - 0.5, bounds.width(), 1});
    viewAlignHorizontal->setFrame({bounds.midX() - 0.5, 0, 1, bounds.height()});
    // 80 by 30, set 10 points in from the right and bottom edges.
    btnWaterMark->setFrame({bounds.width() - 90, bounds.height() - 40, 80, 30});
}

// ---- Tool menu

void TemplateEditorViewController::buildToolMenu(ui::View& root) {
    double y = root.bounds().height() - foundation::Device::current().safeAreaInsets.bottom - kToolMenuHeight;
    viewBottom = std::make_shared<ui::View>(Rect{0, y, root.bounds().width(), kToolMenuHeight});
    viewBottom->setBackgroundColor(kPanelColor);
    root.addSubview(viewBottom);
    // Centres the 95 point strip in the 110 point menu, at y 7.5.
    collectionVw = makeStrip({0, (kToolMenuHeight - 95) / 2, root.bounds().width(), 95}, {58, 95});
    collectionVw->registerCellClass<EditItemsCollectionViewCell>("cellEdit");
    viewBottom->addSubview(collectionVw);
}

// Each strip made here has the controller as data source and delegate, so the shared collection
// methods must tell strips apart by identity.
std::shared_ptr<ui::CollectionView> TemplateEditorViewController::makeStrip(Rect frame, Size itemSize) {
    auto strip = makeEditorStrip(frame, itemSize);
    auto me = self();
    strip->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(me));
    strip->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(me));
    return strip;
}

// ---- Panels: each starts closed below the screen.

ui::ViewPtr TemplateEditorViewController::addPanel(double height, const std::string& title) {
    auto panel = std::make_shared<ui::View>(Rect{0, 0, view()->bounds().width(), height});
    panel->setBackgroundColor(kPanelColor);
    panel->setAccessibilityLabel(title);
    view()->addSubview(panel);
    // The offset starts as a placeholder because closedBottom takes the finished entry, height
    // included. Entries are stored by value, so adding a panel may move them: do not keep a
    // pointer from panelFor across this call.
    panels_.push_back({panel, height, 0});
    panels_.back().bottom = closedBottom(panels_.back());
    placePanel(panels_.back());
    return panel;
}

void TemplateEditorViewController::buildPhotosPanel() {
    viewImagePicer = addPanel(kPhotosPanelHeight, "Photos");
    double width = viewImagePicer->bounds().width();
    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setMinimumInteritemSpacing(2);
    layout->setMinimumLineSpacing(2);
    layout->setSectionInset({0, 0, kAlbumToolbarHeight, 0});
    // The grid takes what the toolbar leaves, 320 - 44 = 276 points.
    cv = std::make_shared<ui::CollectionView>(Rect{0, kAlbumToolbarHeight, width, kPhotosPanelHeight - kAlbumToolbarHeight},
                                              layout);
    cv->registerCellClass<VideoCollectionViewCell>("videoCell");
    cv->setBackgroundColor(Color::black());
    auto me = self();
    cv->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(me));
    cv->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(me));
    viewImagePicer->addSubview(cv);

    toolBar = std::make_shared<ui::View>(Rect{0, 0, width, kAlbumToolbarHeight});
    toolBar->setBackgroundColor(kPanelColor);
    itemAlbumTitle = std::make_shared<ui::Button>(Rect{60, 0, width - 120, kAlbumToolbarHeight});
    itemAlbumTitle->setTitleColor(Color::whiteColor());
    itemAlbumTitle->setAccessibilityLabel("Albums");
    itemArrow = std::make_shared<ui::Button>(Rect{width - 56, 0, 44, kAlbumToolbarHeight});
    btnDismissImagePicker = std::make_shared<ui::Button>(Rect{8, 0, 50, kAlbumToolbarHeight});
    btnDismissImagePicker->setTitle("Done");
    btnDismissImagePicker->setTitleColor(Color::whiteColor());
    btnDismissImagePicker->setAccessibilityLabel("Done");
    for (const auto& item : {itemAlbumTitle, itemArrow, btnDismissImagePicker}) toolBar->addSubview(item);
    onTap(itemAlbumTitle, &TemplateEditorViewController::tapAlbum);
    onTap(itemArrow, &TemplateEditorViewController::tapAlbum);
    onTap(btnDismissImagePicker, &TemplateEditorViewController::dismissImagePicker);

    // The album list slides up from under the toolbar over the grid.
    conBlurViewHeight = kPhotosPanelHeight - kAlbumToolbarHeight;
    // Minus its own height, -276, means fully lowered. This has to agree with the frame below,
    // whose top is at 320, the panel's bottom edge.
    conBlurViewBootom = -conBlurViewHeight;
    blurView = std::make_shared<ui::View>(Rect{0, kPhotosPanelHeight, width, conBlurViewHeight});
    blurView->setBackgroundColor(Color::rgba(0.1, 0.1, 0.1, 0.97));
    // The panel sets no clipping here, so the lowered list is hidden as well as moved out.
    blurView->setHidden(true);
    tblView = std::make_shared<ui::TableView>(blurView->bounds());
    tblView->registerCellClass<AlbumTableViewCell>("cellAlbums");
    tblView->setRowHeight(60);
    tblView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    tblView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    blurView->addSubview(tblView);
    viewImagePicer->addSubview(blurView);
    // Added after the list so that it stays in front while the list slides, with its buttons still
    // in reach.
    viewImagePicer->addSubview(toolBar);
}

void TemplateEditorViewController::buildAdjustPanel() {
    viewAdjust = addPanel(kAdjustPanelHeight, "Adjust");
    double width = viewAdjust->bounds().width();
    collectionVwAdjust = makeStrip({0, 44, width, 95}, {58, 95});
    collectionVwAdjust->registerCellClass<EditItemsCollectionViewCell>("cellEdit");
    viewAdjust->addSubview(collectionVwAdjust);
    // Carries no kPanelDoneTag: it is held in a member and wired straight to its own action.
    btnDoneAdjust = std::make_shared<ui::Button>(Rect{width - 68, 0, 60, 44});
    btnDoneAdjust->setTitle("Done");
    btnDoneAdjust->setTitleColor(Color::whiteColor());
    btnDoneAdjust->setAccessibilityLabel("Done");
    viewAdjust->addSubview(btnDoneAdjust);
    onTap(btnDoneAdjust, &TemplateEditorViewController::doneAdjustClick);
}

// The panels of the filter and background tools: their frames and a Done
// that brings the menu back; their strips are added with those tools.
void TemplateEditorViewController::buildToolPanels() {
    struct Entry {
        // A pointer to member lets the constant table name the field that each new panel is stored
        // in.
        ui::ViewPtr TemplateEditorViewController::*view;
        double height;
        const char* title;
    };
    static constexpr Entry kPanels[] = {
        {&TemplateEditorViewController::viewFilter, 216, "Filter"},
        {&TemplateEditorViewController::viewFilterIntensity, 60, "Filter Intensity"},
        {&TemplateEditorViewController::viewBackground, 216, "Background"},
    };
    for (const auto& entry : kPanels) {
        auto panel = addPanel(entry.height, entry.title);
        this->*entry.view = panel;
        auto done = std::make_shared<ui::Button>(Rect{panel->bounds().width() - 68, 0, 60, 44});
        done->setTitle("Done");
        done->setTitleColor(Color::whiteColor());
        done->setAccessibilityLabel("Done");
        // The tag is how findViewWithTag reaches this button later, when a tool wants its own
        // action on it.
        done->setTag(kPanelDoneTag);
        std::weak_ptr<TemplateEditorViewController> weak = self();
        // The panel owns the button and the button owns the closure, so a strong panel pointer
        // would keep all three alive.
        std::weak_ptr<ui::View> weakPanel = panel;
        done->addTarget(ui::TouchUpInside, [weak, weakPanel](ui::Control&, ui::ControlEvent) {
            auto me = weak.lock();
            auto shown = weakPanel.lock();
            if (!me || !shown) return;
            // Restores the title bar's buttons as the panel closes. viewBottom is read at the time
            // of the tap, not captured.
            me->setTopButtonsHidden(false);
            me->hideOptionViewWithAnimation(me->viewBottom, shown);
        });
        panel->addSubview(done);
    }
}

}  // namespace velta
