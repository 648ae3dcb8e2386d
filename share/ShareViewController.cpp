/*
 * Builds the share screen, finds out what kind of result it was opened for, and leads it from
 * progress to the share targets. loadView makes the views, viewDidLoad sets their content and
 * calls routeMode, which starts an export or shows a finished picture or movie. Completion goes
 * through videoExportingCompleteWithURL for movies and then resultReady. finalVideoURL, isImage
 * and the state's flags decide whether leaving needs a confirmation, so inputs must be set before
 * the view loads. Delayed steps and callbacks hold the screen weakly and do nothing once it is
 * gone.
 */
#include "share/ShareViewController.h"

#include <algorithm>
#include <cmath>

#include "app/AppPictures.h"
#include "app/BottomAction.h"
#include "kit/BottomAlertViewController.h"
#include "model/EditFeatures.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/ImageOps.h"
#include "platform/media/Asset.h"
#include "platform/media/ImageGenerator.h"
#include "platform/system/Application.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/Window.h"
#include "share/HashTagCell.h"
#include "share/ShareTargetCell.h"
#include "share/ShareViewControllerState.h"

namespace velta {

// A screen opened by this name has had no inputs set by a presenter; viewDidLoad covers that case
// with the sample picture.
VELTA_REGISTER_SCREEN("Comman", "ShareViewController", ShareViewController);

namespace {

const graphics::Color kAccent = graphics::Color::rgba(221 / 255.0, 29 / 255.0, 91 / 255.0, 1);
constexpr double kEditWidth = 64;  // the Edit button under the picture

// A button with its title (or, for a picture-only button, a short name) as
// its accessibility label, calling `action` on the screen when tapped.
std::shared_ptr<ui::Button> makeButton(ui::View& parent, const std::string& label, const std::string& title,
                                       ui::View::FrameRule rule, std::function<void()> action) {
    auto button = std::make_shared<ui::Button>();
    if (!title.empty()) button->setTitle(title);
    button->setAccessibilityLabel(label);
    button->setFrameRule(std::move(rule));
    // The button keeps the action, and the screen keeps the button. Callers therefore capture the
    // screen weakly; a shared pointer in the action would form a cycle and the screen would never
    // be destroyed.
    button->addTarget(ui::TouchUpInside, [action = std::move(action)](ui::Control&, ui::ControlEvent) { action(); });
    parent.addSubview(button);
    return button;
}

std::shared_ptr<ui::Label> makeLabel(ui::View& parent, ui::View::FrameRule rule, const graphics::Font& font) {
    auto label = std::make_shared<ui::Label>();
    label->setFrameRule(std::move(rule));
    label->setFont(font);
    label->setTextAlignment(graphics::TextAlignment::Center);
    parent.addSubview(label);
    return label;
}

// The picture shown when the screen is opened on its own, with no presenter
// (the walk program's --open): bands of colour with a sun, 1200 x 900.
graphics::ImagePtr samplePicture() {
    auto context = graphics::Context::create({1200, 900}, 1, true);
    if (!context) return nullptr;
    const graphics::Color bands[] = {graphics::Color::rgba(0.35, 0.62, 0.95), graphics::Color::rgba(0.55, 0.78, 0.98),
                                     graphics::Color::rgba(0.25, 0.62, 0.35), graphics::Color::rgba(0.18, 0.45, 0.25)};
    // Four bands of 225 fill the height of 900. The sun is drawn after them, from 90 to 310, so it
    // lies across the first two bands instead of being painted over.
    for (int i = 0; i < 4; ++i) {
        context->setFillColor(bands[i]);
        context->fillRect({0, i * 225.0, 1200, 225});
    }
    context->setFillColor(graphics::Color::rgba(1, 0.8, 0.2));
    context->fillEllipse({820, 90, 220, 220});
    return context->makeImage();
}

}  // namespace

// State is defined in a header of its own, and the unique pointer needs that full definition to
// create and delete it. That is why constructor and destructor belong in a file that includes it.
ShareViewController::ShareViewController() : state_(std::make_unique<State>()) {}

ShareViewController::~ShareViewController() {
    // Timers are stopped here because a repeating one could otherwise go on firing after the
    // screen is gone. A slot without a timer is null, hence the check.
    for (auto& timer : state_->rowTimers)
        if (timer) timer->invalidate();
    if (state_->progressTimer) state_->progressTimer->invalidate();
    foundation::logf("Deinit Successfully");
}

std::weak_ptr<ShareViewController> ShareViewController::weakSelf() {
    // This needs a shared pointer that already owns the screen, so it must not be called from the
    // constructor or the destructor. loadView and everything after it may use it.
    return std::static_pointer_cast<ShareViewController>(shared_from_this());
}

ui::NavigationController* ShareViewController::navigation() const { return navigationController(); }

void ShareViewController::setSelfieImage(const graphics::ImagePtr& image) {
    // Both flags matter in routeMode: isImage selects the picture route, and isSelfieImage adds
    // the save to the album there. Call this before the view loads, since viewDidLoad reads the
    // picture and the flags once.
    videoThumbImage = image;
    isSelfieImage = true;
    isImage = true;
}

// ---- Layout

void ShareViewController::loadView() {
    auto size = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(foundation::Rect{{0, 0}, size});
    root->setBackgroundColor(graphics::Color::whiteColor());
    // The order of these calls is also the stacking order on the root. The title's rectangle
    // reaches under Grid and Schedule, so the top bar has to come before the preview that adds
    // those two buttons.
    buildTopBar(*root);
    buildPreview(*root);
    buildProgress(*root);
    buildTargets(*root);
    buildCaption(*root);
    buildInfoText(*root);
    buildRatingCard(*root);
    setView(root);
}

void ShareViewController::buildTopBar(ui::View& root) {
    auto weak = weakSelf();
    // Turns a member function into a tap action that locks the screen first. The shared pointer
    // lives through the call, so an action that pops the screen cannot destroy it halfway.
    auto call = [weak](void (ShareViewController::*action)()) {
        return [weak, action] {
            if (auto self = weak.lock()) ((*self).*action)();
        };
    };
    btnBack = makeButton(root, "Back", "", [](foundation::Size) { return foundation::Rect{8, 36, 44, 44}; },
                         call(&ShareViewController::backClick));
    btnBack->setImage(AppPictures::named("ExpandLess", foundation::Device::current().scale));
    btnBack->setTintColor(graphics::Color::black());
    lblTitle = makeLabel(
        root, [](foundation::Size s) { return foundation::Rect{60, 36, s.width - 120, 44}; },
        graphics::Font("CircularStd-Book", 21));
    lblTitle->setText("Share");
    btnHome = makeButton(root, "Home", "Home",
                         [](foundation::Size s) { return foundation::Rect{s.width - 72, 36, 64, 44}; },
                         call(&ShareViewController::homeClicked));
    btnHome->setTitleColor(graphics::Color::black());
    // Done has exactly the rectangle of Home. It starts hidden so that Home is the one in sight.
    btnDismiss = makeButton(root, "Done", "Done",
                            [](foundation::Size s) { return foundation::Rect{s.width - 72, 36, 64, 44}; },
                            call(&ShareViewController::dismissClicked));
    btnDismiss->setTitleColor(kAccent);
    btnDismiss->setAlpha(0.01);
    btnDismiss->setHidden(true);
}

void ShareViewController::buildPreview(ui::View& root) {
    auto weak = weakSelf();
    viewPreviewContainer = std::make_shared<ui::View>();
    // The rule reads previewMultiplier whenever it runs instead of storing a height, so a changed
    // share takes effect at the next layout. At a height of 800 and a share of 0.3 the box runs
    // from 88 to 328. Edit and the saved notice use the same share and must be kept in step with
    // it.
    viewPreviewContainer->setFrameRule([weak](foundation::Size s) {
        double share = 0.3;
        if (auto self = weak.lock()) share = self->state_->previewMultiplier;
        return foundation::Rect{20, 88, s.width - 40, std::round(s.height * share)};
    });
    viewPreviewContainer->setShadow({graphics::Color::white(0.33), 0.2, {0, 0}, 8});
    root.addSubview(viewPreviewContainer);
    imgPreview = std::make_shared<ui::ImageView>();
    imgPreview->setFrameRule([](foundation::Size s) { return foundation::Rect{{0, 0}, s}; });
    imgPreview->setContentMode(ui::ContentMode::ScaleAspectFit);
    imgPreview->setCornerRadius(8);
    imgPreview->setClipsToBounds(true);
    viewPreviewContainer->addSubview(imgPreview);
    // Added after the picture and as large as it, this button lies on top, so a tap anywhere on
    // the picture counts as a tap on play.
    btnPlay = makeButton(
        *viewPreviewContainer, "Preview", "", [](foundation::Size s) { return foundation::Rect{{0, 0}, s}; },
        [weak] {
            if (auto self = weak.lock()) self->playVideoClick();
        });
    // Edit sits under the picture's right corner, clear of the picture.
    btnEdit = makeButton(
        root, "Edit", "Edit",
        [weak](foundation::Size s) {
            double share = 0.3;
            if (auto self = weak.lock()) share = self->state_->previewMultiplier;
            // With 800 points of height and a share of 0.3 the top is 91 + 240 = 331, which is 3
            // points below the picture's lower edge at 328. The 0.3 above serves only when the
            // screen can no longer be locked.
            return foundation::Rect{s.width - 20 - kEditWidth, 91 + std::round(s.height * share), kEditWidth, 26};
        },
        [weak] {
            if (auto self = weak.lock()) self->editCicked();
        });
    btnEdit->setTitleColor(kAccent);
    btnEdit->setBorderColor(kAccent);
    btnEdit->setBorderWidth(1);
    btnEdit->setCornerRadius(13);
    // Grid and Schedule sit in the header beside Home, clear of the picture.
    btnGrid = makeButton(root, "Grid", "",
                         [](foundation::Size s) { return foundation::Rect{s.width - 108, 44, 28, 28}; }, [weak] {
                             // On a width of 390, Schedule takes 246 to 274, Grid 282 to 310 and
                             // Home starts at 318, which leaves 8 points between neighbours.
                             if (auto self = weak.lock()) self->showGrid();
                         });
    btnGrid->setImage(AppPictures::named("GridPink", foundation::Device::current().scale));
    btnSchedule = makeButton(root, "Schedule", "",
                             [](foundation::Size s) { return foundation::Rect{s.width - 144, 44, 28, 28}; }, [weak] {
                                 if (auto self = weak.lock()) self->scheduleClick();
                             });
    btnSchedule->setImage(AppPictures::named("SchedulePink", foundation::Device::current().scale));
    lblSaved = makeLabel(
        root,
        [weak](foundation::Size s) {
            double share = 0.3;
            if (auto self = weak.lock()) share = self->state_->previewMultiplier;
            // The width leaves room for Edit on the same line: on 390 points the label ends at 20
            // + 274 = 294, and Edit begins at 306.
            return foundation::Rect{20, 92 + std::round(s.height * share), s.width - 52 - kEditWidth, 22};
        },
        graphics::Font("CircularStd-Book", 16));
    lblSaved->setText(kSavedNotice);
    lblSaved->setTextColor(kAccent);
    lblSaved->setHidden(true);
}

void ShareViewController::buildProgress(ui::View& root) {
    viewProgress = std::make_shared<ui::View>();
    // The ring and the percentage under it stay above the caption's box.
    viewProgress->setFrameRule(
        [](foundation::Size s) { return foundation::Rect{20, s.height * 0.3 + 120, s.width - 40, 150}; });
    viewProgress->setCornerRadius(8);
    root.addSubview(viewProgress);
    // Inside the box of 150 points the ring ends at 100 and the percentage runs from 104 to 146.
    // The box itself ends 6 points above the resting caption, so a taller ring or label would run
    // into it.
    progressRing = std::make_shared<ui::CircularProgressView>();
    progressRing->setFrameRule([](foundation::Size s) { return foundation::Rect{(s.width - 100) / 2, 0, 100, 100}; });
    viewProgress->addSubview(progressRing);
    lblProgress = makeLabel(
        *viewProgress, [](foundation::Size s) { return foundation::Rect{0, 104, s.width, 42}; },
        graphics::Font("Helvetica-Light", 34));
    viewInstruction = std::make_shared<ui::View>();
    viewInstruction->setFrameRule(
        [](foundation::Size s) { return foundation::Rect{20, s.height - 110, s.width - 40, 60}; });
    root.addSubview(viewInstruction);
    lblInstruction = makeLabel(
        *viewInstruction, [](foundation::Size s) { return foundation::Rect{{0, 0}, s}; },
        graphics::Font("CircularStd-Book", 14));
    lblInstruction->setNumberOfLines(3);
    viewBottom = std::make_shared<ui::View>();
    viewBottom->setFrameRule([](foundation::Size s) { return foundation::Rect{0, s.height - 70, s.width, 70}; });
    viewBottom->setHidden(true);
    root.addSubview(viewBottom);
    auto weak = weakSelf();
    btnSave = makeButton(*viewBottom, "Save", "Save",
                         [](foundation::Size s) { return foundation::Rect{20, 10, s.width - 40, 48}; }, [weak] {
                             if (auto self = weak.lock()) self->saveCicked();
                         });
    btnSave->setTitleColor(graphics::Color::whiteColor());
    btnSave->setBackgroundColor(kAccent);
    btnSave->setCornerRadius(24);
}

void ShareViewController::buildTargets(ui::View& root) {
    auto layout = std::make_shared<ui::FlowLayout>();
    // Two rows of four: every target in sight at once.
    layout->setItemSize({ShareTargetCell::kWidth, ShareTargetCell::kHeight});
    // Two rows of 70 with this gap of 10 make up the 150 points of the collection's frame; a
    // larger gap would push the second row out of sight. That frame starts at the same height as
    // the progress box, so the two must not be shown together.
    layout->setMinimumLineSpacing(10);
    layout->setSectionInset({0, 16, 0, 16});
    collectionShare = std::make_shared<ui::CollectionView>(foundation::Rect{}, layout);
    collectionShare->setFrameRule(
        [](foundation::Size s) { return foundation::Rect{0, s.height * 0.3 + 120, s.width, 150}; });
    collectionShare->registerCellClass<ShareTargetCell>(ShareTargetCell::kIdentifier);
    root.addSubview(collectionShare);
}

void ShareViewController::buildCaption(ui::View& root) {
    auto weak = weakSelf();
    txtCaption = std::make_shared<ui::TextView>();
    txtCaption->setFrameRule([weak](foundation::Size s) {
        bool editing = false;
        // While the caption is being edited the box moves up to 88, the top of the preview, which
        // keeps it far from the lower edge where the keyboard appears. At rest on a height of 800
        // it runs from 516 to 612, followed by the hashtag strip at 620 and the two buttons at
        // 690.
        if (auto self = weak.lock()) editing = self->state_->captionEditing;
        double top = editing ? 88 : s.height * 0.3 + 276;
        return foundation::Rect{20, top, s.width - 40, 96};
    });
    txtCaption->setFont(graphics::Font("CircularStd-Book", 15));
    txtCaption->setBackgroundColor(graphics::Color::white(0.96));
    txtCaption->setCornerRadius(8);
    txtCaption->setAccessibilityLabel("Caption");
    root.addSubview(txtCaption);

    auto strip = std::make_shared<ui::FlowLayout>();
    strip->setScrollDirection(ui::ScrollDirection::Horizontal);
    strip->setMinimumLineSpacing(8);
    strip->setSectionInset({0, 20, 0, 20});
    collectionHashTag = std::make_shared<ui::CollectionView>(foundation::Rect{}, strip);
    collectionHashTag->setFrameRule(
        [](foundation::Size s) { return foundation::Rect{0, s.height * 0.3 + 380, s.width, 62}; });
    collectionHashTag->registerCellClass<HashTagCell>(HashTagCell::kIdentifier);
    root.addSubview(collectionHashTag);

    auto rowTop = [](foundation::Size s) { return s.height * 0.3 + 450; };
    btnCopy = makeButton(
        root, "Copy", "Copy",
        [rowTop](foundation::Size s) { return foundation::Rect{20, rowTop(s), (s.width - 52) / 2, 36}; },
        [weak] {
            if (auto self = weak.lock()) self->copyHastTag();
        });
    btnHashManager = makeButton(
        root, "# Manager", "# Manager",
        [rowTop](foundation::Size s) {
            // Copy and # Manager split what remains after margins of 20 and a gap of 12. On 390
            // points each is 169 wide: Copy runs from 20 to 189, # Manager from 201 to 370.
            return foundation::Rect{32 + (s.width - 52) / 2, rowTop(s), (s.width - 52) / 2, 36};
        },
        [weak] {
            if (auto self = weak.lock()) self->HastManagerTag();
        });
    // White titles on the changing gradient, shadowed so the lighter pairs
    // do not wash them out.
    for (const auto& button : {btnCopy, btnHashManager}) {
        button->setTitleColor(graphics::Color::whiteColor());
        // The attributed title is made from the button's current title and font, so both must be
        // set before this point; makeButton has set the title. Clipping keeps the gradient within
        // the round corners that viewWillAppear sets.
        graphics::TextAttributes attributes(button->titleFont(), graphics::Color::whiteColor());
        attributes.shadow = graphics::TextShadow{graphics::Color::rgba(0, 0, 0, 0.5), {0, 1}, 3};
        button->setAttributedTitle(graphics::AttributedString(button->currentTitle(), attributes));
        button->setClipsToBounds(true);
    }
}

// ---- Life cycle

void ShareViewController::viewDidLoad() {
    // Opened by name with no presenter: a sample picture in picture mode.
    if (!isImage && !isTool && !isSlideshow && !videoThumbImage && !finalVideoURL && arrayVideoURLs.empty()) {
        foundation::logf("Share screen opened without a result: showing a sample picture");
        // Setting isImage sends the screen down the picture route, which has no export to wait
        // for.
        isImage = true;
        videoThumbImage = samplePicture();
    }
    lblInstruction->setText(kInstruction);
    view()->layoutIfNeeded();
    updateShareCount();
    sys::Application::shared().requestReview();
    viewShareSetup();

    // These values are the starting point for routeMode, so they must be reset before it runs; a
    // reset afterwards would wipe the step count it has just set. The same holds for hiding the
    // play button, which routeMode may show again.
    totalMethods = 0;
    lastProgress = 0;
    imgPreview->setImage(videoThumbImage);
    btnPlay->setHidden(true);

    progressRing->setValue(0);
    progressRing->startRotation = 100;
    progressRing->progressColor = kAccent;
    progressRing->trackColor = kAccent;
    progressRing->trackLineWidth = 0;
    progressRing->unitString = "%";
    progressRing->lineWidth = 4;
    progressRing->textColor = graphics::Color::whiteColor();

    // Both collections get their data source before routeMode, because a finished result can bring
    // the share targets into view during that very call.
    collectionShare->setDataSource(weakSelf());
    collectionShare->setDelegate(weakSelf());
    collectionHashTag->setDataSource(weakSelf());
    collectionHashTag->setDelegate(weakSelf());
    txtCaption->setDelegate(weakSelf());
    txtInfo->setDelegate(weakSelf());
    txtCaption->setText(kCaptionPlaceholder);

    routeMode();

    btnGrid->setHidden(!isImage);
    sys::Application::shared().setStatusBarStyle(sys::StatusBarStyle::LightContent);
    auto accessory = std::make_shared<ui::View>(foundation::Rect{0, 0, view()->bounds().size.width, 44});
    accessory->setBackgroundColor(graphics::Color::white(0.92));
    auto weak = weakSelf();
    makeButton(*accessory, "Done", "Done",
               [](foundation::Size s) { return foundation::Rect{s.width - 80, 0, 72, 44}; }, [weak] {
                   if (auto self = weak.lock()) self->dismissKeyboard();
               });
    txtCaption->setInputAccessoryView(accessory);
}

void ShareViewController::updateShareCount() {
    auto& defaults = foundation::UserDefaults::standard();
    if (!defaults.hasObjectForKey("ShareCount")) {
        defaults.setInteger("ShareCount", 1);
    } else {
        // The first visit stores 1 and later ones add 1. The values 0 and 9999 are left as they
        // are, so a count that climbs to 9999 stays there.
        auto count = defaults.integerForKey("ShareCount");
        if (count != 0 && count != 9999) defaults.setInteger("ShareCount", count + 1);
    }
    defaults.synchronize();
}

void ShareViewController::routeMode() {
    auto weak = weakSelf();
    // Runs a step after a delay, provided the screen still exists by then. The step receives the
    // screen as an argument, so the callers' lambdas need not capture it and cannot keep it alive.
    auto later = [weak](double seconds, std::function<void(ShareViewController&)> step) {
        foundation::RunLoop::main().after(seconds, [weak, step] {
            if (auto self = weak.lock()) step(*self);
        });
    };
    // The order of these tests is the order of precedence: a tool that also has isImage set still
    // takes the tool route. Pictures come before slideshows, and whatever is left is a video
    // export.
    if (isTool) {
        showProgressLayout();
        totalMethods = 1;
        if (isSingleTool()) {
            later(kExportStartDelay, [](ShareViewController& self) { self.startSingleTool(); });
        } else if (toolType == "Add Music") {
            if (audioURL && videoUrl) {
                // The address is copied because the step runs later, when videoUrl may have been
                // changed.
                auto source = *videoUrl;
                later(kExportStartDelay,
                      [source](ShareViewController& self) { self.addCustomAudioToVideoWithURL(source); });
            } else if (videoUrl) {
                videoExportingCompleteWithURL(*videoUrl);  // no music: the source is the result
            }
        } else if (toolType == "VideoCollage") {
            startExpoertingVideoCollage();
        } else {
            // Nothing would ever finish: the screen says so and offers no result.
            foundation::logf("Share screen: no export for the tool \"%s\"", toolType.c_str());
            videoExportingFailWithError(std::string("Fail"));
        }
    } else if (isImage) {
        // resultReady goes through the main queue here, as it does for finished movies, so both
        // kinds of result reach the rating step by the same path.
        foundation::dispatchMain([weak] {
            if (auto self = weak.lock()) self->resultReady();
        });
        btnPlay->setHidden(false);
        btnPlay->setImage(nullptr);
        showDoneLayout();
        if (isSelfieImage) saveToAlbum(false, nullptr);
    } else if (isSlideshow) {
        // The slideshow's movie is expected at this fixed place. With music it is the input of one
        // more step, so progress counts a single method; without music it is already the result.
        auto movie = foundation::Container::current().documents() / "VIDEOS" / "final_slideshow.mp4";
        if (audioURL) {
            lastProgress = 0;
            totalMethods = 1;
            showProgressLayout();
            addCustomAudioToVideoWithURL(movie);
        } else {
            videoExportingCompleteWithURL(movie);
        }
    } else {
        auto& center = foundation::NotificationCenter::defaultCenter();
        // Losing and regaining the foreground pauses and resumes the filter view. The tokens are
        // kept in the state, and the callbacks hold the screen weakly so that a notification does
        // not extend its life.
        state_->pauseObserver = center.addObserver(foundation::notifications::kApplicationWillResignActive,
                                                   [weak](const foundation::Notification&) {
                                                       if (auto self = weak.lock()) self->pauseFilterView();
                                                   });
        state_->resumeObserver = center.addObserver(foundation::notifications::kApplicationWillEnterForeground,
                                                    [weak](const foundation::Notification&) {
                                                        if (auto self = weak.lock()) self->resumeFilterView();
                                                    });
        showProgressLayout();
        // A movie that is already finished skips the export. The completion call then replaces the
        // progress layout set just above.
        if (finalVideoURL) videoExportingCompleteWithURL(*finalVideoURL);
        else later(kExportStartDelay, [](ShareViewController& self) { self.startExport(); });
    }
}

void ShareViewController::viewWillAppear(bool) {
    reloadHashTags();
    sys::Application::shared().setStatusBarHidden(true, true);
    if (auto* nav = navigation()) {
        const auto& stack = nav->viewControllers();
        auto here = std::find_if(stack.begin(), stack.end(), [this](const auto& c) { return c.get() == this; });
        // The test against begin guards the step back: the first controller of a stack has nothing
        // below it, and here - 1 would leave the range.
        if (here != stack.end() && here != stack.begin()) {
            const auto& below = *(here - 1);
            if (std::string(below->className()) == "NewInstagramPostViewController") btnSchedule->setHidden(true);
        }
        // Remembers that the screen has been on a stack. isGone needs this to tell a popped screen
        // from one that was shown without a navigation controller.
        state_->wasOnStack = true;
    }
    if (!isImage) {
        auto weak = weakSelf();
        // A picture has no export to interrupt, so it registers nothing. viewWillDisappear repeats
        // the isImage test to remove the observer again.
        state_->backgroundObserver = foundation::NotificationCenter::defaultCenter().addObserver(
            foundation::notifications::kApplicationWillResignActive, [weak](const foundation::Notification&) {
                if (auto self = weak.lock()) self->appDidEnterbackground();
            });
    }
    for (const auto& button : {btnCopy, btnHashManager}) {
        button->setCornerRadius(button->bounds().size.height / 2);
        // viewWillAppear runs again when the user comes back to the screen. The lookup by button
        // keeps a second gradient from being added to one that already has it.
        if (!state_->gradients.count(button.get())) addAnimatedGradientBackgroundToView(button);
    }
    collectionShare->reloadData();
}

void ShareViewController::viewWillDisappear(bool) {
    if (!isImage) state_->backgroundObserver.remove();
}

bool ShareViewController::isGone() const {
    // Popped from the stack it was shown on: the screen is leaving for good.
    return !isViewLoaded() || (state_->wasOnStack && navigationController() == nullptr);
}

// ---- Layouts, progress, completion

void ShareViewController::showProgressLayout() {
    viewProgress->setHidden(false);
    viewInstruction->setHidden(false);
    collectionShare->setHidden(true);
    viewBottom->setHidden(true);
}

void ShareViewController::showDoneLayout() {
    viewProgress->setHidden(true);
    viewInstruction->setHidden(true);
    collectionShare->setHidden(false);
}

bool ShareViewController::isExporting() const { return !isResultReady() && !state_->stopped; }
bool ShareViewController::isStopped() const { return state_->stopped; }
bool ShareViewController::isFailed() const { return state_->failed; }

void ShareViewController::animateToProgress(double progress) {
    // At least one step is assumed, since viewDidLoad starts totalMethods at 0 and the division
    // below needs a positive number.
    double steps = std::max(1, totalMethods);
    // Each method fills an equal share. With two methods, the first one done (lastProgress 0.5)
    // and the second at 0.5, a is 0.5 + 0.5 / 2 = 0.75, shown as "75 %".
    double a = lastProgress + progress / steps;
    lblProgress->setText(foundation::stringWithFormat("%.f %%", a * 100));
    progressRing->setValue(a * 100, true);
    if (a >= 1) showDoneLayout();
    // The base moves on only when a method is complete. Storing partial values would add the same
    // progress again at the next call.
    if (progress >= 1) lastProgress = a;
}

void ShareViewController::videoExportingCompleteWithURL(const Path& url) {
    // Set first, because backClick, homeClicked and appDidEnterbackground read it: from here on
    // the screen can be left without a question, and going inactive no longer stops anything.
    finalVideoURL = url;
    clearStop();
    btnPlay->setImage(AppPictures::named("exportplay", foundation::Device::current().scale));
    btnPlay->setHidden(false);
    showDoneLayout();
    progressRing->setValue(100);
    lblProgress->setText("");
    auto weak = weakSelf();
    foundation::dispatchMain([weak] {
        if (auto self = weak.lock()) self->resultReady();
    });
}

void ShareViewController::resultReady() {
    auto weak = weakSelf();
    foundation::RunLoop::main().after(kAutoSaveDelay, [weak] {
        auto self = weak.lock();
        // The weak pointer alone is not enough, since a popped screen can stay alive for a while
        // through other owners. isGone catches that case, so the rating popup does not appear for
        // a screen the user has left.
        if (!self || self->isGone()) return;  // the screen left before its result was saved
        self->showRatingPopupIfConditionsatisfied();
    });
}



void ShareViewController::appDidEnterbackground() {
    // Called when the application is about to become inactive, which comes before the background.
    // Finished movies and pictures are left alone.
    if (!finalVideoURL && !isImage) stopExport();
}

// ---- Leaving

void ShareViewController::confirmStop(bool toRoot) {
    auto weak = weakSelf();
    auto yes = std::make_shared<BottomAction>();
    yes->strTitle = "Yes";
    // The alert keeps this block, so it holds the screen weakly. Once locked, the screen stays
    // alive to the end of the block, and the export is stopped before the pop that may release it.
    yes->myBlock = [weak, toRoot](const std::string&) {
        auto self = weak.lock();
        if (!self) return;
        self->stopExport();
        if (auto* nav = self->navigation()) {
            if (toRoot) nav->popToRootViewController(true);
            else nav->popViewController(true);
        }
    };
    auto no = std::make_shared<BottomAction>();
    no->strTitle = "No";
    BottomAlertViewController::showAlertWithButtons({yes, no}, std::string("Are you sure you want to stop exporting?"),
                                                    std::nullopt, shared_from_this());
}

void ShareViewController::backClick() {
    // A finished, pictured or failed result leaves nothing to interrupt, so the screen closes at
    // once; in other cases the user is asked first. homeClicked applies the same test.
    if (finalVideoURL || isImage || isFailed()) {
        if (auto* nav = navigation()) nav->popViewController(true);
        return;
    }
    confirmStop(false);
}

void ShareViewController::homeClicked() {
    // While the caption has the keyboard, the first tap on Home just closes it. Leaving takes a
    // second tap.
    if (txtCaption->isFirstResponder()) {
        dismissKeyboard();
        return;
    }
    if (!finalVideoURL && !isImage && !isFailed()) {
        confirmStop(true);
        return;
    }
    if (auto* nav = navigation()) nav->popToRootViewController(true);
}

void ShareViewController::dismissClicked() {
    if (txtCaption->isFirstResponder()) dismissKeyboard();
}

void ShareViewController::dismissKeyboard() { txtCaption->resignFirstResponder(); }

// ---- Picture utilities

graphics::ImagePtr ShareViewController::resizeImageIfNeeded(const graphics::ImagePtr& image) {
    if (!image) return image;
    auto size = image->size();
    if (size.width <= kResizeLimit && size.height <= kResizeLimit) return image;
    // The longer side sets the factor, so both sides end within the limit: a picture twice the
    // limit wide and exactly the limit high gets 0.5. The proportions stay the same apart from
    // rounding, which is why filling the target does not visibly stretch it.
    double factor = kResizeLimit / std::max(size.width, size.height);
    foundation::Size target{std::round(size.width * factor), std::round(size.height * factor)};
    return graphics::ImageOps::resize(*image, target, graphics::ResizeMode::Fill);
}

graphics::ImagePtr ShareViewController::imageWithColor(graphics::Color color, foundation::Rect rect) {
    auto context = graphics::Context::create(rect.size, foundation::Device::current().scale, false);
    if (!context) return nullptr;
    context->setFillColor(color);
    context->fillRect(rect);  // the rectangle at its own origin
    return context->makeImage();
}

graphics::ImagePtr ShareViewController::generateThumbImage(const Path& movie, int64_t seconds) {
    std::string error;
    auto asset = media::Asset::open(movie.string(), &error);
    if (!asset) {
        foundation::logf("No frame of %s: %s", movie.c_str(), error.c_str());
        return nullptr;
    }
    auto generator = media::ImageGenerator::create(asset);
    // Recordings often store their rotation apart from the frames; applying the track's transform
    // gives an upright picture.
    generator->appliesPreferredTrackTransform = true;
    // A timescale of 1 makes the value whole seconds, so 3 asks for the frame at 3 s. A failure is
    // logged and returned as null, which callers must expect.
    auto frame = generator->copyImageAtTime(media::Time(seconds, 1), nullptr, &error);
    if (!frame) foundation::logf("No frame of %s: %s", movie.c_str(), error.c_str());
    return frame;
}

graphics::ImagePtr ShareViewController::createSnapShotImagesFromView(const ui::ViewPtr& view) {
    if (!view) return nullptr;
    // Drawing at the device's scale keeps the picture as sharp as the view on screen.
    return ui::snapshot(*view, foundation::Device::current().scale);
}

}  // namespace velta
