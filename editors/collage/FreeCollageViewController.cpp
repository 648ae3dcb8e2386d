// The free collage's screen: building it, the order in which it sets
// itself up, placing a batch of photos, the photo view, the views kept in
// front of the canvas and its snapshots.

#include "editors/collage/FreeCollageViewController.h"

#include <algorithm>

#include "app/AppDelegate.h"
#include "app/AppPictures.h"
#include "app/FreeCollageInstructionViewController.h"
#include "app/NotBuiltYet.h"
#include "editors/collage/CollageDraftStore.h"
#include "editors/collage/FreeCollageAnswers.h"
#include "editors/collage/FreeCollageRules.h"
#include "kit/BackgroundCategories.h"
#include "kit/DownloadRing.h"
#include "platform/graphics/ImageCodec.h"
#include "kit/EditItemsCollectionViewCell.h"
#include "kit/EditorStrip.h"
#include "kit/GridView.h"
#include "kit/ProcessingOverlay.h"
#include "kit/StickerPlacement.h"
#include "kit/StickerView.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/system/Application.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/RotationGestureRecognizer.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/ScreenInputs.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Toast.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/Window.h"

namespace velta {

// The same pair of names is used for the input reader registered below; the two must stay alike
// for the reader to be matched with this screen.
VELTA_REGISTER_SCREEN("FreeCollage", "FreeCollageViewController", FreeCollageViewController);

namespace {

// For tools that open screens by name: {"images": ["photo.png", ...],
// "isFreeCollage": false, "arrSelectedFrames": ["7_7_306_306", ...]}; the
// last two may be left out (a free collage; the first offered layout).
bool readInputs(ui::ViewController& screen, const foundation::Json& inputs, std::string* error) {
    // The caller may pass no error string, so the message is written only when there is somewhere
    // to put it. Returning false lets each check report and leave in one statement.
    auto fail = [error](const char* why) {
        if (error) *error = why;
        return false;
    };
    auto* editor = dynamic_cast<FreeCollageViewController*>(&screen);
    if (!editor || !inputs.is_object()) return fail("the free collage takes {\"images\": [file, ...]}");
    std::vector<graphics::ImagePtr> pictures;
    if (auto files = inputs.find("images"); files != inputs.end()) {
        if (!files->is_array()) return fail("images holds file names only");
        for (const auto& file : *files) {
            if (!file.is_string()) return fail("images holds file names only");
            auto decoded = graphics::ImageCodec::decodeFile(file.get<std::string>());
            if (!decoded) return fail("a file of images is no picture");
            pictures.push_back(decoded.image);
        }
    }
    bool freeCollage = true;
    // A missing key keeps the default, while a key of the wrong type is an error and does not
    // quietly fall back to it.
    if (auto mode = inputs.find("isFreeCollage"); mode != inputs.end()) {
        if (!mode->is_boolean()) return fail("isFreeCollage is true or false");
        freeCollage = mode->get<bool>();
    }
    if (auto frames = inputs.find("arrSelectedFrames"); frames != inputs.end()) {
        if (!frames->is_array()) return fail("arrSelectedFrames holds cell strings only");
        for (const auto& frame : *frames) {
            if (!frame.is_string()) return fail("arrSelectedFrames holds cell strings only");
            editor->arrSelectedFrames.push_back(frame.get<std::string>());
        }
    }
    // The pictures are handed over last, after every check has passed, so a false result means
    // setImages was not called.
    editor->setImages(pictures, freeCollage);
    return true;
}

const ui::ScreenInputs::Registration kEditorInputs("FreeCollage", "FreeCollageViewController", readInputs);

using foundation::Point;
using foundation::Rect;
using foundation::Size;
using graphics::Color;

// The canvas area is computed from these two heights as well as the bars themselves, so a change
// here moves the canvas along with them.
constexpr double kTitleBarHeight = 44;
constexpr double kToolStripHeight = 110;
constexpr double kToolCellWidth = 58, kToolCellHeight = 95;
const Color kPanelColor = Color::rgba(0.08, 0.08, 0.09, 1);
// The canvas colour of a new collage.
const Color kCanvasColor = Color::rgba(0.908, 229.0 / 255, 217.0 / 255, 1);

ui::Shadow photoShadow() {
    ui::Shadow shadow;
    shadow.offset = {0.5, 0.5};
    shadow.radius = 1;
    shadow.opacity = 0.5;
    return shadow;
}

}  // namespace

// The count decides the wording: 1 gives "1 photo could not be loaded.", 3 gives "3 photos could
// not be loaded."
std::string FreeCollageViewController::missingPhotosText(size_t missing) {
    return std::to_string(missing) + (missing == 1 ? " photo" : " photos") + " could not be loaded.";
}

FreeCollageViewController::FreeCollageViewController() { adoptLayerPolicy(); }
FreeCollageViewController::~FreeCollageViewController() = default;

// Needs the controller to be owned by a shared_ptr already; shared_from_this throws otherwise, so
// this must not be called from the constructor.
std::shared_ptr<FreeCollageViewController> FreeCollageViewController::self() {
    return std::static_pointer_cast<FreeCollageViewController>(shared_from_this());
}

// ---- Building

void FreeCollageViewController::loadView() {
    Size screen = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(Rect{{0, 0}, screen});
    root->setBackgroundColor(Color::rgba(0.05, 0.05, 0.06, 1));
    // The root has to be the controller's view, and the host of panels_, before the panels are
    // built: buildPanel reads view() for its width and adds each panel to it.
    setView(root);
    panels_.setHost(root);
    buildTitleBar(*root);
    buildCanvas(*root);
    // These buttons reach from 44 to 74 points below the safe area's top, while the canvas area
    // starts at 52. Added before the canvas, they would lie under it for the last 22 points and
    // are therefore raised.
    for (const auto& button : {btnGridSpace, btnShuffle}) root->bringSubviewToFront(button.get());
    buildToolStrip(*root);
    buildAdjustPanel();
    buildRatioPanel();
    buildBorderPanel();
    buildLayoutPanel();
    buildLayoutSettingsPanel();
    buildFilterPanels();
    buildTextPanels();
    buildStickerPanel();
    buildWatermarkPanel();
    buildBackgroundPanel();
    buildDownloadOverlay();
}

// The title doubles as the accessibility label. Help and Watermark change their visible title
// afterwards and set no label of their own, so they must be made with the full word.
ui::ButtonPtr FreeCollageViewController::makeTitleButton(const std::string& title, Rect frame) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setTitle(title);
    button->setTitleColor(Color::whiteColor());
    button->setTitleFont(graphics::Font("CircularStd-Book", 17));
    button->setAccessibilityLabel(title);
    return button;
}

void FreeCollageViewController::buildTitleBar(ui::View& root) {
    // Everything is measured from the safe area's top and from either edge. At a width of 390,
    // Save runs from 322 to 382, leaving 8 points at the right.
    double top = foundation::Device::current().safeAreaInsets.top;
    double width = root.bounds().width();
    btnBack = makeTitleButton("Back", {8, top, 60, kTitleBarHeight});
    btnSave = makeTitleButton("Save", {width - 68, top, 60, kTitleBarHeight});
    // The 32-point buttons sit 6 points down, which centres them in the 44-point bar: (44 - 32) /
    // 2 = 6.
    btnHelp = makeTitleButton("Help", {72, top + 6, 32, 32});
    btnHelp->setTitle("?");
    // The grid mode's two buttons sit under the bar, above the canvas's area.
    btnGridSpace = makeTitleButton("Spacing", {width - 168, top + kTitleBarHeight, 76, 30});
    btnShuffle = makeTitleButton("Shuffle", {width - 84, top + kTitleBarHeight, 76, 30});
    for (const auto& button : {btnGridSpace, btnShuffle}) button->setTitleFont(graphics::Font("CircularStd-Book", 14));
    btnWatermark = makeTitleButton("Watermark", {width - 104, top + 6, 32, 32});
    if (auto mark = AppPictures::named("Watermark12", foundation::Device::current().scale)) {
        // Template rendering drops the picture's own colours and lets the tint colour set below
        // show. Without the picture the word stays as the title.
        btnWatermark->setImage(mark->withTemplateRendering());
        btnWatermark->setTitle("");  // the picture alone: its name would not fit beside it
    }
    btnWatermark->setTintColor(Color::whiteColor());
    lblTitle = std::make_shared<ui::Label>(Rect{width / 2 - 60, top, 120, kTitleBarHeight});
    lblTitle->setTextAlignment(graphics::TextAlignment::Center);
    lblTitle->setTextColor(Color::whiteColor());
    for (const auto& button : {btnBack, btnSave, btnHelp, btnGridSpace, btnShuffle, btnWatermark}) root.addSubview(button);
    root.addSubview(lblTitle);
    // The buttons belong to the view tree this controller owns; a strong pointer in their handlers
    // would close a cycle and keep the screen alive for good.
    std::weak_ptr<FreeCollageViewController> weak = self();
    auto bind = [weak](const ui::ButtonPtr& button, void (FreeCollageViewController::*action)()) {
        button->addTarget(ui::TouchUpInside, [weak, action](ui::Control&, ui::ControlEvent) {
            if (auto me = weak.lock()) ((*me).*action)();
        });
    };
    bind(btnBack, &FreeCollageViewController::backClick);
    bind(btnSave, &FreeCollageViewController::saveClick);
    bind(btnWatermark, &FreeCollageViewController::watermarkClick);
    bind(btnGridSpace, &FreeCollageViewController::changeSpacing);
    bind(btnShuffle, &FreeCollageViewController::shuffleClick);
    bind(btnHelp, &FreeCollageViewController::helpClick);
}

void FreeCollageViewController::buildCanvas(ui::View& root) {
    auto facts = foundation::Device::current();
    // The canvas gets what the bars leave, with 8 points of air above and below. With a screen
    // height of 844 and insets of 47 and 34, top is 99, bottom is 692 and the area is 593 high.
    double top = facts.safeAreaInsets.top + kTitleBarHeight + 8;
    double bottom = root.bounds().height() - facts.safeAreaInsets.bottom - kToolStripHeight - 8;
    canvasArea_ = {0, top, root.bounds().width(), bottom - top};
    viewVideo = std::make_shared<ui::View>(canvasArea_);
    viewVideo->setBackgroundColor(Color::clear());
    root.addSubview(viewVideo);
    // viewMain is the canvas proper and starts as large as the area. Its frame is relative to
    // viewVideo, hence the zero origin.
    viewMain = std::make_shared<ui::View>(Rect{{0, 0}, canvasArea_.size});
    // Photos can be moved partly off the canvas; clipping keeps what lies outside from being
    // drawn.
    viewMain->setClipsToBounds(true);
    viewMain->setBackgroundColor(Color::whiteColor());
    viewMain->setAccessibilityLabel("Canvas");
    viewVideo->addSubview(viewMain);

    // Mind the capital M: btnWaterMark lives on the canvas and starts hidden, while btnWatermark
    // is the button in the title bar.
    btnWaterMark = std::make_shared<ui::Button>(Rect{0, 0, 80, 30});
    btnWaterMark->setHidden(true);
    btnWaterMark->setAccessibilityLabel("Watermark");
    gridView = std::make_shared<GridView>(viewMain->bounds());
    gridView->setHidden(true);
    // The grid covers the whole canvas and would otherwise swallow the touches meant for the
    // photos below it.
    gridView->setUserInteractionEnabled(false);
    // The one-point frames are placeholders; layoutGuides at the end of this method gives the
    // lines their length and place.
    viewAlignVerticle = std::make_shared<ui::View>(Rect{0, 0, 1, 1});
    viewAlignHorizontal = std::make_shared<ui::View>(Rect{0, 0, 1, 1});
    for (const auto& line : {viewAlignVerticle, viewAlignHorizontal}) {
        line->setBackgroundColor(Color::rgba(1, 0.2, 0.4, 1));
        line->setHidden(true);
        line->setUserInteractionEnabled(false);
    }
    // The order of the list is the stacking order, with textFieldMeme lowest. It is not among the
    // views manageFrontViewsOfMainView raises, so photos added later lie above it.
    for (const ui::ViewPtr& front : {ui::ViewPtr(textFieldMeme), ui::ViewPtr(btnWaterMark), ui::ViewPtr(gridView),
                                     viewAlignVerticle, viewAlignHorizontal})
        viewMain->addSubview(front);
    layoutGuides();
}

// The grid covers the canvas; the guides cross its middle.
void FreeCollageViewController::layoutGuides() {
    // Works from the canvas's current bounds, so it has to run again whenever viewMain changes
    // size.
    Rect bounds = viewMain->bounds();
    gridView->setFrame(bounds);
    viewAlignVerticle->setFrame({0, bounds.midY() - 0.5, bounds.width(), 1});
    viewAlignHorizontal->setFrame({bounds.midX() - 0.5, 0, 1, bounds.height()});
}

void FreeCollageViewController::buildToolStrip(ui::View& root) {
    auto facts = foundation::Device::current();
    // The strip ends at the safe area's bottom edge, not at the screen's, and starts 8 points
    // under the canvas area.
    double y = root.bounds().height() - facts.safeAreaInsets.bottom - kToolStripHeight;
    viewBottom = std::make_shared<ui::View>(Rect{0, y, root.bounds().width(), kToolStripHeight});
    viewBottom->setBackgroundColor(kPanelColor);
    root.addSubview(viewBottom);
    // The 95-point cells are centred in the 110-point strip, which leaves 7.5 points above and
    // below.
    collectionVw = makeStrip({0, (kToolStripHeight - kToolCellHeight) / 2, root.bounds().width(), kToolCellHeight},
                             {kToolCellWidth, kToolCellHeight});
    collectionVw->registerCellClass<EditItemsCollectionViewCell>("cellEdit");
    viewBottom->addSubview(collectionVw);
}

std::shared_ptr<ui::CollectionView> FreeCollageViewController::makeStrip(Rect frame, Size itemSize) {
    auto strip = makeEditorStrip(frame, itemSize);
    return strip;
}

// Makes this controller both data source and delegate of the given strips. A requested reload
// comes after both are set, so the strip asks the new source for its content.
void FreeCollageViewController::adoptStrips(const std::vector<std::shared_ptr<ui::CollectionView>>& strips,
                                            bool reload) {
    auto me = self();
    for (const auto& strip : strips) {
        strip->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(me));
        strip->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(me));
        if (reload) strip->reloadData();
    }
}

// A panel with Cancel and Done along its top, both sending `close`.
ui::ViewPtr FreeCollageViewController::buildPanel(double height, ui::ButtonPtr& cancel, ui::ButtonPtr& done,
                                                  const std::function<void()>& close) {
    // The two buttons are returned through the reference parameters, so the caller's members are
    // filled by this call. It needs the root view to be set already.
    double width = view()->bounds().width();
    auto panel = std::make_shared<ui::View>(Rect{0, 0, width, height});
    panel->setBackgroundColor(kPanelColor);
    cancel = makeTitleButton("Cancel", {8, 0, 80, 40});
    done = makeTitleButton("Done", {width - 88, 0, 80, 40});
    for (const auto& button : {cancel, done}) {
        // Both handlers keep their own copy of close for as long as the buttons live. A close that
        // holds this controller strongly would therefore keep it alive.
        button->addTarget(ui::TouchUpInside, [close](ui::Control&, ui::ControlEvent) { close(); });
        panel->addSubview(button);
    }
    view()->addSubview(panel);
    // The frame above starts at y 0 and is not the panel's final place; panels_ lays the panels
    // out in viewDidLayoutSubviews, with the height given here.
    panels_.add(panel, height);
    return panel;
}

// ---- Loading

void FreeCollageViewController::viewDidLoad() {
    AppDelegate::shared()->logEvent(isFreeCollage ? "Free Collage" : "Layout");
    // Only the free collage gets this colour; a grid keeps the white set in buildCanvas.
    if (isFreeCollage) viewMain->setBackgroundColor(kCanvasColor);
    arrayImagesOnMainView.clear();
    // The canvas takes its shape before anything is placed on it.
    viewRatioSetup();
    // restoreDraft fills images and originalImages itself, so the plain copy is for new collages
    // only.
    if (draft) restoreDraft();
    else originalImages = images;
    // The set-up steps follow the opening of the draft because it can change isFreeCollage, the
    // pictures and arrayStickers, which they read. A draft of a grid, for example, makes viewSetup
    // skip the free placing and leaves the Spacing and Shuffle buttons visible.
    viewSetup();
    viewWatermarkSetup();
    viewAdjustSetup();
    viewBorderSetup();
    viewLayoutSetup();
    layoutSettingsSetup();
    viewFilterSetup();
    viewBackgroundSetup();
    viewStickerSetup();
    memeSetup();
    viewTextSetup();
    btnGridSpace->setHidden(isFreeCollage);
    btnShuffle->setHidden(isFreeCollage);
    // Comes after viewSetup, so cut-outs are added above the photos.
    placeStickerInputs();
    // A cut-out arrives with the background choices open, on the free photos.
    if (!arraySticker.empty()) {
        // If the category is not in the list, the selection stays as it was and the background
        // choices open all the same.
        if (auto photos = PackCategoryStrip::position(arrayBackgroundCategory, BackgroundCategories::kUnsplash))
            selectedBackgroundCategory = *photos;
        showBackgroundOption();
    }
    styleDownloadRing(*circleProgress);
    if (!isFreeCollage && !draftFailed_) {
        // An opener that gave no layout gets the first one offered.
        if (arrSelectedFrames.empty() && !arr.empty()) arrSelectedFrames = arr.front();
        // The layout is set up first, since a restored grid's pending state is applied to it.
        mainLayoutSetup();
        applyPendingGridState();
    }
}

void FreeCollageViewController::viewSetup() {
    btnSave->setTitleFont(graphics::Font("CircularStd-Book", 17));
    lblTitle->setFont(graphics::Font("CircularStd-Book", 21));
    lblTitle->setText("Edit");
    // Half the height as radius turns the 32-point square into a circle.
    btnHelp->setCornerRadius(btnHelp->bounds().height() / 2);
    btnHelp->setClipsToBounds(true);
    btnHelp->setBorderColor(Color::whiteColor());
    btnHelp->setBorderWidth(1);
    // A grid is filled later, by the layout set-up in viewDidLoad; after a failed draft nothing is
    // placed at all.
    if (!isFreeCollage || draftFailed_) return;
    // Draft photos return to their saved places, whereas new ones are spread over the batch grid.
    if (draft) placeDraftPhotos();
    else imageViewSetupWithImages(images);
}

// A cut-out handed over by background removal arrives as a full-colour
// sticker layer with the eraser handle, placed as a picked sticker (its
// long side 300 points) near the canvas's middle, not selected.
void FreeCollageViewController::placeStickerInputs() {
    Rect canvas = viewMain->bounds();
    // On a tablet the long side is doubled.
    double side = isTablet() ? 2 * kCutOutStickerSide : kCutOutStickerSide;
    for (const auto& picture : arraySticker) {
        // A null picture, or one for which no frame can be worked out, is skipped without stopping
        // the others.
        auto frame = picture ? pickedStickerFrame(picture->size(), side) : std::nullopt;
        if (!frame) continue;
        auto sticker = StickerView::initWithStickerImage(picture, true, *frame, true);
        sticker->setDelegate(sharedOf<StickerViewDelegate>(this));
        // The slider's minimum is a share of the canvas width: 0.1 on a canvas 400 wide would
        // allow stickers down to 40 points.
        if (sliderStickerSize) sticker->setMinimumStickerSize(canvas.width() * sliderStickerSize->minimumValue());
        viewMain->addSubview(sticker);
        // Separate random offsets for the two axes keep several cut-outs from landing exactly on
        // top of one another.
        double dx = double(generateRandomNowithRange(10)), dy = double(generateRandomNowithRange(10));
        sticker->setCenter({canvas.midX() + dx, canvas.midY() + dy});
        sticker->hideStickerOption();
        // Joining arrayStickers is what makes the cut-out part of the draft, as saveCurrentState
        // takes its layers from there.
        arrayStickers.push_back(sticker);
    }
    manageFrontViewsOfMainView();
}

// Runs on every return to the screen as well, for instance from the share screen, so the hidden
// navigation bar and the status bar style are set anew each time.
void FreeCollageViewController::viewWillAppear(bool) {
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true);
    viewBottomSetup();
    auto& application = sys::Application::shared();
    application.setStatusBarStyle(sys::StatusBarStyle::LightContent, true);
    application.setStatusBarHidden(true, true);
    reloadFontLists();
}

void FreeCollageViewController::viewWillDisappear(bool) {
    sys::Application::shared().setStatusBarStyle(sys::StatusBarStyle::DarkContent, true);
}

void FreeCollageViewController::viewDidAppear(bool) {
    // The failure is shown here and not while loading, because leaving requires the screen to be
    // on top of the navigation stack.
    if (draftFailed_) return showDraftFailure();
    if (!isFreeCollage) return;
    // The first-use hint, once the screen is up, until it was dismissed once.
    if (hintOffered_) return;
    // The screen can appear many times; setting the flag before presenting keeps the hint from
    // being offered again when this screen comes back from under it.
    hintOffered_ = true;
    InstructionViewController::presentIfNeeded(FreeCollageInstructionViewController::kStoryboard,
                                               FreeCollageInstructionViewController::kIdentifier, *this);
}

void FreeCollageViewController::viewDidLayoutSubviews() { panels_.layout(); }

// Help brings the first-use hint back, seen or not.
void FreeCollageViewController::helpClick() {
    InstructionViewController::presentAgain(FreeCollageInstructionViewController::kStoryboard,
                                            FreeCollageInstructionViewController::kIdentifier, *this);
}

// ---- Photos

ui::ImageViewPtr FreeCollageViewController::makePhotoView(const graphics::ImagePtr& picture,
                                                          const graphics::ImagePtr& source, int tag) {
    // The frame is a placeholder: callers must give the view its size and centre, as the batch
    // placing and applyPhoto do.
    auto photo = std::make_shared<ui::ImageView>(Rect{0, 0, 1, 1});
    photo->setImage(picture);
    // The highlighted image serves as the place for the source picture. Without a separate source
    // it gets a copy, so the shown picture and its source are two objects; with no picture at all
    // it stays null.
    photo->setHighlightedImage(source ? source : (picture ? picture->copy() : nullptr));
    photo->setTag(tag);
    photo->setContentMode(ui::ContentMode::ScaleAspectFill);
    photo->setUserInteractionEnabled(true);
    // Clipping would also cut off the shadow, which falls outside the view's bounds.
    photo->setClipsToBounds(false);
    photo->setBorderColor(Color::whiteColor());
    photo->setBorderWidth(kPhotoBorder);
    photo->setShadow(photoShadow());
    photo->setAccessibilityLabel("Photo");
    return photo;
}

void FreeCollageViewController::attachPhotoGestures(const ui::ImageViewPtr& photo) {
    std::weak_ptr<FreeCollageViewController> weak = self();
    // Wraps a member function as a gesture handler. The controller holds the photo, the photo its
    // recognizers and these their handlers, so a strong pointer here would close a cycle.
    auto send = [weak](void (FreeCollageViewController::*action)(ui::GestureRecognizer&)) {
        return [weak, action](ui::GestureRecognizer& g) {
            if (auto me = weak.lock()) ((*me).*action)(g);
        };
    };
    auto pan = std::make_shared<ui::PanGestureRecognizer>(send(&FreeCollageViewController::handlePan));
    auto pinch = std::make_shared<ui::PinchGestureRecognizer>(send(&FreeCollageViewController::handlePinch));
    auto rotation = std::make_shared<ui::RotationGestureRecognizer>(send(&FreeCollageViewController::handleRotate));
    auto single = std::make_shared<ui::TapGestureRecognizer>(send(&FreeCollageViewController::singleTap));
    auto twice = std::make_shared<ui::TapGestureRecognizer>(send(&FreeCollageViewController::doubleTap));
    twice->setNumberOfTapsRequired(2);
    // A single tap is reported only once a second tap has failed to come; otherwise each double
    // tap would trigger singleTap first.
    single->requireToFail(twice);
    std::weak_ptr<ui::GestureRecognizerDelegate> delegate = std::static_pointer_cast<ui::GestureRecognizerDelegate>(self());
    // Of the five recognizers only pinch and rotation get the controller as delegate; the others
    // keep their default behaviour.
    pinch->setDelegate(delegate);
    rotation->setDelegate(delegate);
    for (const std::shared_ptr<ui::GestureRecognizer>& g :
         {std::shared_ptr<ui::GestureRecognizer>(pan), std::shared_ptr<ui::GestureRecognizer>(pinch),
          std::shared_ptr<ui::GestureRecognizer>(rotation), std::shared_ptr<ui::GestureRecognizer>(single),
          std::shared_ptr<ui::GestureRecognizer>(twice)})
        photo->addGestureRecognizer(g);
}

// Each batch is laid out over the whole canvas, above what is there; its
// tags start again at 0. A missing picture takes no place.
void FreeCollageViewController::imageViewSetupWithImages(const std::vector<graphics::ImagePtr>& batch) {
    // Unusable pictures are dropped before the grid is chosen, so they leave no gap: five pictures
    // with one missing are laid out as four, in 2x2.
    std::vector<graphics::ImagePtr> pictures;
    for (const auto& picture : batch)
        if (picture && picture->pixelWidth() > 0 && picture->pixelHeight() > 0) pictures.push_back(picture);
    // The largest grid has 3x4 cells; a thirteenth picture would fall into a fourth column, off
    // the canvas. Surplus pictures are left out.
    if (pictures.size() > FreeCollageRules::kMaximumBatch) pictures.resize(FreeCollageRules::kMaximumBatch);
    if (pictures.empty()) return;
    // Pending layout is settled first, because the frames below are computed from the canvas's
    // bounds.
    view()->layoutIfNeeded();
    Size canvas = viewMain->bounds().size;
    for (size_t i = 0; i < pictures.size(); ++i) {
        auto photo = makePhotoView(pictures[i], nullptr, int(i));
        // With three photos on a 400x400 canvas the cells are 200x200 and the boxes 170x170. A 4:3
        // picture at index 1 becomes 170x127.5, centred at (100, 300).
        Rect frame = FreeCollageRules::batchFrame(pictures.size(), i, pictures[i]->size(), canvas);
        photo->setBounds({0, 0, frame.width(), frame.height()});
        photo->setCenter({frame.midX(), frame.midY()});
        attachPhotoGestures(photo);
        viewMain->addSubview(photo);
        // Views and array grow in the same order. A draft stores the photos in array order and
        // adds them again in that order, so later ones lie on top after reopening too.
        arrayImagesOnMainView.push_back(photo);
    }
    manageFrontViewsOfMainView();
}

void FreeCollageViewController::manageFrontViewsOfMainView() {
    // Called after anything is added to the canvas. Each view in the list is raised above the one
    // before it, which leaves viewAlignHorizontal topmost; views that are not on the canvas are
    // passed over.
    for (const ui::ViewPtr& front : {ui::ViewPtr(btnWaterMark), ui::ViewPtr(gridView), viewAlignVerticle,
                                     viewAlignHorizontal})
        if (front && front->superview() == viewMain.get()) viewMain->bringSubviewToFront(front.get());
}

void FreeCollageViewController::showProgreeViewForDownloading() {
    showProcessingOverlay(*view(), processingView, *circleProgress);
}

// Works on the same processingView that the showing method fills in, so the two belong together as
// a pair.
void FreeCollageViewController::hideProgressView() { hideProcessingOverlay(*view(), processingView); }

// ---- Snapshots

graphics::ImagePtr FreeCollageViewController::getVideoThumbWithScale(double scale) {
    // The handles are views on the canvas and would be drawn into the picture if they were still
    // showing. They stay hidden afterwards; nothing here brings them back.
    hideLayerHandles();
    return ui::snapshot(*viewMain, scale);
}

// Draws the given view at the device's scale and, unlike the method above, leaves the layer
// handles as they are.
graphics::ImagePtr FreeCollageViewController::createSnapShotImagesFromView(const ui::View& target) {
    return ui::snapshot(target, foundation::Device::current().scale);
}

double FreeCollageViewController::renderScale() const {
    // Worked out anew for each save, since the canvas size changes with the chosen ratio and the
    // quality is a setting of the app.
    return CollageDraftStore::exportScale(viewMain->bounds().size, AppDelegate::shared()->imageQuality());
}

}  // namespace velta
