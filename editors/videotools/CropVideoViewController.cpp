/*
 * Lets the user place a crop box over a looping movie and turns it into a cropped result. The view
 * is built first, then shrunk to the movie's shape, and only then is the box laid out in it, since
 * the box's frame is measured in that view. Gestures and presets change the frame through
 * CropBoxRules, and the corner handles are moved after it each time. Done converts the frame to
 * pixels; as a tool the screen passes the rectangle to the share screen, otherwise it exports a
 * new movie itself, hands the file to its receivers and closes.
 */
#include "editors/videotools/CropVideoViewController.h"

#include <algorithm>
#include <cmath>

#include "app/AppPictures.h"
#include "editors/videotools/CropBoxRules.h"
#include "kit/BottomAlertViewController.h"
#include "kit/EditItemsCollectionViewCell.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/Asset.h"
#include "platform/media/ExportSession.h"
#include "platform/media/PlayerItem.h"
#include "platform/ui/Animation.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"
#include "share/ShareViewController.h"
#include "share/export/ExportFileNames.h"
#include "share/export/ExportQuality.h"
#include "share/export/SingleToolExport.h"

namespace velta {

VELTA_REGISTER_SCREEN("Video", "CropVideoViewController", CropVideoViewController);

namespace {

using foundation::Rect;
using foundation::Size;
using graphics::Color;

// In points. Half of it is used as the corner radius, which makes each handle a disc.
constexpr double kCornerSide = 24;

}  // namespace

CropVideoViewController::~CropVideoViewController() {
    // If something else still holds the player, it must stop here and no longer be restarted by
    // the end handler.
    if (avPlayer) {
        avPlayer->pause();
        avPlayer->onItemEnd = nullptr;
    }
}

std::shared_ptr<CropVideoViewController> CropVideoViewController::self() {
    // Needs a shared_ptr that already owns the screen, so it cannot be used from the constructor
    // or the destructor.
    return std::static_pointer_cast<CropVideoViewController>(shared_from_this());
}

// ---- Building

void CropVideoViewController::loadView() {
    auto screen = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(Rect{{0, 0}, screen});
    root->setBackgroundColor(Color::rgba(0.05, 0.05, 0.06, 1));
    setView(root);
    double top = foundation::Device::current().safeAreaInsets.top;
    auto barButton = [&](Rect frame, const char* title) {
        auto button = std::make_shared<ui::Button>(frame);
        button->setTitle(title);
        button->setAccessibilityLabel(title);
        button->setTitleFont(graphics::Font("CircularStd-Book", 17));
        button->setTitleColor(Color::whiteColor());
        root->addSubview(button);
        return button;
    };
    btnBack = barButton({8, top, 60, 44}, "Back");
    btnDone = barButton({screen.width - 68, top, 60, 44}, "Done");
    // The buttons belong to the screen's own view tree, so their handlers hold the screen weakly;
    // a strong pointer would form a cycle.
    std::weak_ptr<CropVideoViewController> weak = self();
    btnBack->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) me->backClicked();
    });
    btnDone->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) me->doneClicked();
    });
    // This frame is only the largest area the preview may take; setupView later shrinks it to the
    // movie's shape.
    viewMain = std::make_shared<ui::View>(Rect{16, top + 60, screen.width - 32, screen.height * 0.6});
    viewMain->setClipsToBounds(true);
    viewMain->setAccessibilityLabel("Crop preview");
    root->addSubview(viewMain);
    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setScrollDirection(ui::ScrollDirection::Horizontal);
    layout->setItemSize({58, 95});
    layout->setMinimumLineSpacing(8);
    // The strip is 100 pt high and starts 110 pt above the safe area, which leaves 10 pt under it.
    double stripY = screen.height - foundation::Device::current().safeAreaInsets.bottom - 110;
    cv = std::make_shared<ui::CollectionView>(Rect{0, stripY, screen.width, 100}, layout);
    cv->setBackgroundColor(Color::clear());
    cv->registerCellClass<EditItemsCollectionViewCell>("cell");
    cv->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self()));
    cv->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self()));
    root->addSubview(cv);
}

void CropVideoViewController::viewDidLoad() {
    // A URL set by the opener wins, then the video object, then the collage object. Within an
    // object mainURL is preferred and originalURL is the fallback.
    if (!mainURL && videoObject) mainURL = videoObject->mainURL ? videoObject->mainURL : videoObject->originalURL;
    if (!mainURL && collageObject) mainURL = collageObject->mainURL ? collageObject->mainURL : collageObject->originalURL;
    // Must come before the box is made: it gives viewMain its final size, and the first box is
    // fitted to those bounds.
    setupView();
    viewCrop = std::make_shared<ui::View>();
    viewCrop->setBorderWidth(2);
    viewCrop->setBorderColor(Color::whiteColor());
    viewCrop->setAccessibilityLabel("Crop box");
    viewMain->addSubview(viewCrop);
    std::weak_ptr<CropVideoViewController> weak = self();
    viewCrop->addGestureRecognizer(std::make_shared<ui::PanGestureRecognizer>([weak](ui::GestureRecognizer& g) {
        if (auto me = weak.lock()) me->handlePan(static_cast<ui::PanGestureRecognizer&>(g));
    }));
    viewCrop->addGestureRecognizer(std::make_shared<ui::PinchGestureRecognizer>([weak](ui::GestureRecognizer& g) {
        if (auto me = weak.lock()) me->handlePinch(static_cast<ui::PinchGestureRecognizer&>(g));
    }));
    // Tags run clockwise from the top left, the numbering freeCorner expects. layoutCorners relies
    // on the same order, with the handle of tag n at index n - 1.
    for (int tag = 1; tag <= 4; ++tag) {
        auto corner = std::make_shared<ui::View>(Rect{0, 0, kCornerSide, kCornerSide});
        corner->setTag(tag);
        corner->setBackgroundColor(Color::whiteColor());
        corner->setCornerRadius(kCornerSide / 2);
        corner->addGestureRecognizer(std::make_shared<ui::PanGestureRecognizer>([weak, tag](ui::GestureRecognizer& g) {
            if (auto me = weak.lock()) me->handleCorner(static_cast<ui::PanGestureRecognizer&>(g), tag);
        }));
        viewMain->addSubview(corner);
        corners.push_back(corner);
    }
    // Row 0 is the 1:1 preset, which matches the ratio of 1 used for the first box. Passing the
    // view's own bounds as the current box centres it.
    selectedIndex = 0;
    viewCrop->setFrame(CropBoxRules::boxForRatio(1, viewMain->bounds(), viewMain->bounds().size));
    layoutCorners();
}

// The preview keeps the movie's shape (displayed size) and loops it.
void CropVideoViewController::setupView() {
    auto asset = mainURL ? media::Asset::open(mainURL->string()) : nullptr;
    videoSize_ = asset ? asset->presentationSize() : Size{0, 0};
    double ratio = videoSize_.width / videoSize_.height;
    // Without a readable movie the size is 0 x 0 and the division gives NaN, so the preview falls
    // back to a square.
    if (!std::isfinite(ratio) || ratio <= 0) ratio = 1;
    Rect area = viewMain->frame();
    double w = area.width(), h = w / ratio;
    // In an area of 358 x 506.4 pt a 9:16 movie would need a height of about 636 at full width, so
    // the height becomes 506.4 and the width about 285. The result stays centred sideways and
    // keeps its top edge.
    if (h > area.height()) h = area.height(), w = h * ratio;
    viewMain->setFrame({area.midX() - w / 2, area.minY(), w, h});
    if (!mainURL) return;
    avPlayer = media::Player::create(media::PlayerItem::createWithPath(mainURL->string()));
    // The player does nothing by itself at the end of the item; the handler below does the
    // looping.
    avPlayer->actionAtItemEnd = media::ActionAtItemEnd::None;
    // The handler is stored in the player itself, so it may hold the player only weakly. Play is
    // called from the seek's completion, so the movie starts again only after the jump to zero.
    std::weak_ptr<media::Player> weakPlayer = avPlayer;
    avPlayer->onItemEnd = [weakPlayer] {
        if (auto player = weakPlayer.lock()) player->seekToTime(media::Time::zero(), [weakPlayer](bool) {
                if (auto p = weakPlayer.lock()) p->play();
            });
    };
    avPlayer->play();
    playerView = std::make_shared<ui::LiveVideoView>(viewMain->bounds());
    // Stretching to fill does not distort the picture, because viewMain already has the movie's
    // shape, and it makes view points map straight to video pixels.
    playerView->setVideoGravity(media::VideoGravity::Resize);
    playerView->setPlayer(avPlayer);
    viewMain->insertSubview(playerView, 0);
}

void CropVideoViewController::viewWillAppear(bool) {
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true);
    // Runs on each appearance, so a box resized under a fixed ratio returns to the largest one of
    // that ratio around its centre. With "Custom" the frame stays as it was.
    selectPreset(selectedIndex);
    // The box goes above the video and the handles above the box, so that a touch on a handle is
    // not taken by the box's own pan.
    viewMain->bringSubviewToFront(viewCrop.get());
    for (const auto& corner : corners) viewMain->bringSubviewToFront(corner.get());
}

// ---- Presets

int CropVideoViewController::numberOfItems(ui::CollectionView&, int) { return int(CropBoxRules::presets().size()); }

std::shared_ptr<ui::CollectionViewCell> CropVideoViewController::cellForItem(ui::CollectionView& view,
                                                                             ui::IndexPath path) {
    auto cell = std::static_pointer_cast<EditItemsCollectionViewCell>(view.dequeueReusableCell("cell", path));
    const auto& row = CropBoxRules::presets()[size_t(path.item)];
    // Cells are reused, so everything that depends on the row, including the selection border, is
    // set again each time.
    cell->lblTitle->setText(row.at("name"));
    cell->lblTitle->setFont(graphics::Font("CircularStd-Book", 12));
    auto icon = AppPictures::named(row.at("image"), foundation::Device::current().scale);
    cell->imageVw->setImage(icon ? icon->withTemplateRendering() : nullptr);
    cell->imageVw->setTintColor(Color::whiteColor());
    cell->viewImageSuper->setBorderWidth(2);
    cell->viewImageSuper->setBorderColor(size_t(path.item) == selectedIndex ? Color::whiteColor() : Color::white(0.2));
    cell->viewImageSuper->setCornerRadius(cell->bounds().width() / 2);
    cell->setAccessibilityLabel(row.at("name"));
    return cell;
}

std::optional<foundation::EdgeInsets> CropVideoViewController::insetForSection(ui::CollectionView&,
                                                                               ui::CollectionViewLayout&, int) {
    double n = double(CropBoxRules::presets().size());
    // Centres the row when it fits and otherwise leaves 8 pt at each side. The 58 and 8 repeat the
    // layout's item width and spacing. For 20 presets the row takes 20 * 58 + 19 * 8 = 1312 pt: a
    // 1366 pt view gets 27 pt at each side, a 390 pt view gets 8.
    double side = std::max(8.0, (view()->bounds().width() - 58 * n - 8 * (n - 1)) / 2);
    return foundation::EdgeInsets{0, side, 0, side};
}

void CropVideoViewController::selectPreset(size_t row) {
    if (row >= CropBoxRules::presets().size()) return;
    selectedIndex = row;
    // The selection is shown only by the cell borders, so the cells are loaded again to move the
    // highlight.
    cv->reloadData();
    const std::string& text = CropBoxRules::presets()[row].at("ratio");
    if (text.empty() || !viewCrop) return;  // "Custom": the box keeps its size
    Rect box = CropBoxRules::boxForRatio(std::strtof(text.c_str(), nullptr), viewCrop->frame(), viewMain->bounds().size);
    auto crop = viewCrop;
    std::weak_ptr<CropVideoViewController> weak = self();
    // The handles are placed inside the same animation block so that they travel with the box
    // instead of jumping ahead of it.
    ui::animate(0.25, [crop, box, weak] {
        crop->setFrame(box);
        if (auto me = weak.lock()) me->layoutCorners();
    });
}

// ---- Gestures

void CropVideoViewController::layoutCorners() {
    Rect box = viewCrop->frame();
    const foundation::Point points[4] = {{box.minX(), box.minY()}, {box.maxX(), box.minY()},
                                         {box.maxX(), box.maxY()}, {box.minX(), box.maxY()}};
    for (size_t i = 0; i < corners.size() && i < 4; ++i) corners[i]->setCenter(points[i]);
}

void CropVideoViewController::handlePan(ui::PanGestureRecognizer& pan) {
    if (pan.state() != ui::GestureState::Changed) return;
    auto t = pan.translationIn(view().get());
    viewCrop->setFrame(CropBoxRules::moved(viewCrop->frame(), t.x, t.y, viewMain->bounds().size));
    // moved() adds to the current frame, so the translation is cleared after each event and the
    // next one brings only the new distance. Otherwise a drag reported as 10 and then 25 would
    // move the box by 35.
    pan.setTranslation({0, 0}, view().get());
    layoutCorners();
}

void CropVideoViewController::handlePinch(ui::PinchGestureRecognizer& pinch) {
    // The pinch scale counts from the start of the gesture, so it is applied to the frame saved
    // here and not to the current one. A 100 pt side at scale 1.5 becomes 150, however many events
    // came before.
    if (pinch.state() == ui::GestureState::Began) gestureStart_ = viewCrop->frame();
    if (pinch.state() != ui::GestureState::Changed) return;
    Rect before = viewCrop->frame();
    double w = gestureStart_.width() * pinch.scale(), h = gestureStart_.height() * pinch.scale();
    Rect grown{gestureStart_.midX() - w / 2, gestureStart_.midY() - h / 2, w, h};
    // A size that would leave the preview is refused and the last accepted frame stays. Both sides
    // share one scale, so the ratio is kept.
    viewCrop->setFrame(CropBoxRules::inside(grown, viewMain->bounds().size) ? grown : before);
    layoutCorners();
}

void CropVideoViewController::handleCorner(ui::PanGestureRecognizer& pan, int tag) {
    auto touch = pan.locationIn(viewMain.get());
    Rect box = viewCrop->frame();
    if (pan.state() == ui::GestureState::Began) {
        gestureStart_ = box;
        // The distance from the box's centre to the finger is the yardstick for scaling under a
        // fixed ratio.
        initialDistance_ = std::hypot(touch.x - box.midX(), touch.y - box.midY());
        return;
    }
    if (pan.state() != ui::GestureState::Changed) return;
    Size preview = viewMain->bounds().size;
    if (CropBoxRules::presets()[selectedIndex].at("ratio").empty()) {
        // The translation is not cleared here, unlike in handlePan, because freeCorner works from
        // the frame saved at the start of the drag.
        auto t = pan.translationIn(viewMain.get());
        viewCrop->setFrame(CropBoxRules::freeCorner(tag, gestureStart_, t.x, t.y, preview));
    } else if (initialDistance_ > 0) {
        // The square root makes the box grow more slowly than the finger moves: from 100 to 144 pt
        // away from the centre k is 1.2, and a 200 x 100 box becomes 240 x 120. The centre does
        // not move, so the distances stay comparable during the drag.
        double k = std::sqrt(std::hypot(touch.x - box.midX(), touch.y - box.midY()) / initialDistance_);
        double w = gestureStart_.width() * k, h = gestureStart_.height() * k;
        Rect scaled{box.midX() - w / 2, box.midY() - h / 2, w, h};
        // One side over the minimum is enough, so a 2:1 box may be 100 x 50. The slack is tighter
        // than the default of inside().
        if ((w > CropBoxRules::kMinimumSide || h > CropBoxRules::kMinimumSide) &&
            CropBoxRules::inside(scaled, preview, 0.01))
            viewCrop->setFrame(scaled);
    }
    layoutCorners();
}

// ---- Done, back and the export

std::optional<Rect> CropVideoViewController::cropRectInPixels() const {
    // The width of the preview stands for the full width of the video. If the movie could not be
    // opened its width is 0 and there is no rectangle, so Done shows the same message as for a box
    // that is too small.
    return CropBoxRules::pixelRect(viewCrop->frame(), viewMain->bounds().width(), videoSize_.width);
}

void CropVideoViewController::doneClicked() {
    auto rect = cropRectInPixels();
    if (!rect) return ui::Toast::show(kTooSmallText);
    cropVideoWithRect(*rect);
}

void CropVideoViewController::cropVideoWithRect(const Rect& rect) {
    if (!mainURL) return ui::Toast::show(kFailText);
    // As a tool nothing is exported here: the share screen gets the source movie and the rectangle
    // in pixels.
    if (isTool) {
        if (avPlayer) avPlayer->pause();
        auto share = std::dynamic_pointer_cast<ShareViewController>(ui::ScreenFactory::instantiate("Comman", "ShareViewController"));
        if (!share) return ui::Toast::show("The share screen is not available.");
        share->isTool = true;
        share->toolType = "Crop";
        share->videoUrl = *mainURL;
        share->cropRect = rect;
        if (auto* nav = navigationController()) nav->pushViewController(share, true);
        return;
    }
    ui::ProgressHUD::show("Processing..", true);
    // Filled in by opening the asset or by planning the crop. If it is still empty below, the log
    // names the missing output path as the cause.
    std::string why;
    auto asset = media::Asset::open(mainURL->string(), &why);
    auto plan = asset ? SingleToolExport::crop(*asset, rect, &why) : std::nullopt;
    auto folder = foundation::Container::current().documents() / "VIDEOS";
    std::error_code ec;
    // The error_code overload reports a failure through ec instead of throwing; a folder that
    // already exists is not an error.
    std::filesystem::create_directories(folder, ec);
    auto output = ExportFileNames::uniqueNumberedPath(folder, "CropVideo_", ".mov");
    if (!plan || !output) {
        foundation::logLine("crop: " + (why.empty() ? std::string("no free name for the movie") : why));
        // Goes through exportFinished, as the other outcomes do, so that the progress display is
        // taken down.
        return exportFinished(std::nullopt);
    }
    auto session = media::ExportSession::create(plan->composition, media::ExportPreset::HighestQuality);
    session->outputPath = output->string();
    session->outputFileType = media::FileType::QuickTimeMovie;
    session->videoComposition = plan->videoComposition;
    session->encoderPreset = ExportQuality::kFinalPreset;
    session->encoderQuality = ExportQuality::kFinalQuality;
    // The member keeps the session alive while it runs, since the completion handler holds it only
    // weakly; exportFinished lets it go.
    exportSession_ = session;
    std::weak_ptr<CropVideoViewController> weak = self();
    std::weak_ptr<media::ExportSession> weakSession = session;
    session->exportAsynchronously([weak, weakSession, file = *output] {
        // The result is handled on the main queue because it changes the interface. If the screen
        // is gone by then, nobody is told about the file.
        foundation::dispatchMain([weak, weakSession, file] {
            auto me = weak.lock();
            if (!me) return;
            auto s = weakSession.lock();
            bool done = s && s->status() == media::ExportStatus::Completed;
            if (!done && s) foundation::logLine("crop: the export failed: " + s->error());
            me->exportFinished(done ? std::optional(file) : std::nullopt);
        });
    });
}

void CropVideoViewController::exportFinished(const std::optional<std::filesystem::path>& file) {
    ui::ProgressHUD::dismiss();
    exportSession_.reset();
    // On failure the screen stays open with the box unchanged, so Done can be tapped again.
    if (!file) return ui::Toast::show(kFailText);
    // Receivers get the new file before the screen closes; one that is unset or already gone is
    // skipped.
    if (auto receiver = receiver_.lock()) receiver->updateVideoObject(videoObject, *file);
    if (auto receiver = collageReceiver_.lock()) receiver->updateVideoObject(collageObject, *file);
    close();
}

void CropVideoViewController::close() {
    if (avPlayer) avPlayer->pause();
    // The screen may have been presented or pushed, and each way in needs its own way out.
    if (presentingViewController())
        dismiss(true);
    else if (auto* nav = navigationController())
        nav->popViewController(true);
}

void CropVideoViewController::backClicked() {
    // Only the tool asks before leaving; in an editor Back closes at once.
    if (!isTool) return close();
    std::weak_ptr<CropVideoViewController> weak = self();
    auto yes = std::make_shared<BottomAction>();
    yes->strTitle = "Yes";
    yes->myBlock = [weak](const std::string&) {
        if (auto me = weak.lock()) me->close();
    };
    // "No" gets no block, so choosing it runs nothing here and the crop screen stays open.
    auto no = std::make_shared<BottomAction>();
    no->strTitle = "No";
    BottomAlertViewController::showAlertWithButtons({yes, no}, kLeaveQuestion, std::nullopt, self());
}

}  // namespace velta
