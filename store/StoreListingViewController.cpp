/*
 * Draws one kind's packs as a grid of cards and lets the person open or install them. Each card is
 * drawn from its pack record, looked up by position in the app's own list, so no copy of the list
 * is kept here. A tap on a card or on its button stores the pack in stickerToDownload, and a
 * download starts from that. The installer reports back through an observer, which finds the card
 * by the record's identity and redraws it. The type must be set before the view loads, because
 * viewDidLoad chooses the list by it.
 */
#include "store/StoreListingViewController.h"

#include "app/AppPictures.h"
#include "kit/PackInstaller.h"
#include "kit/PackKind.h"
#include "model/StickerClass.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/NumberParsing.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Animation.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"
#include "store/StoreCollectionViewCell.h"
#include "store/StoreDetailViewController.h"
#include "store/StorePackLists.h"

namespace velta {

VELTA_REGISTER_SCREEN("Extra", "StickerStoreViewController", StoreListingViewController);

namespace {

constexpr const char* kCell = "CELLSTICKER";

int listingColumns() { return foundation::Device::current().idiom == foundation::DeviceIdiom::Tablet ? 4 : 2; }

const char* fetchingText(int type) {
    static const char* const texts[] = {"Fetching Sticker..", "Fetching Filters..", "Fetching Background..",
                                        "Fetching Fonts..", "Fetching Overlays.."};
    return type >= 0 && type < 5 ? texts[type] : texts[4];
}

// The installer is asked too, so a pack whose progress still stands at 0, or already at 1, counts
// as downloading while its install runs.
bool listingIsDownloading(const StickerClass& pack) {
    return (pack.progress > 0 && pack.progress < 1) || PackInstaller::shared().isInstalling(pack);
}

}  // namespace

std::weak_ptr<StoreListingViewController> StoreListingViewController::weakSelf() {
    return std::static_pointer_cast<StoreListingViewController>(shared_from_this());
}

StoreListingViewController::~StoreListingViewController() {
    // The id stays 0 until viewDidLoad registers the observer, so a page whose view was never
    // loaded has nothing to remove.
    if (installObserver_) PackInstaller::shared().removeObserver(installObserver_);
}

// Insets and the gaps between columns come off the grid width before it is divided: a grid 375
// wide with insets and spacing of 15 in 2 columns gives (375 - 15 - 15 - 15) / 2 = 165. No
// columns, or a grid too narrow for its margins, gives 0 and not a negative width.
float StoreListingViewController::cardWidth(double gridWidth, double left, double right, double spacing, int columns) {
    if (columns <= 0) return 0;
    float width = (static_cast<float>(gridWidth) - static_cast<float>(left) - static_cast<float>(right) -
                   static_cast<float>(spacing) * static_cast<float>(columns - 1)) /
                  static_cast<float>(columns);
    return width > 0 ? width : 0;
}

// The app's lists count kinds from 1 while type counts from 0, so type 0 reads list 1. The result
// refers to the app's own list, or to one shared empty vector when that list is missing, so
// callers use it at once and do not keep it across a fetch.
const std::vector<StoreListingViewController::Pack>& StoreListingViewController::packs() const {
    static const std::vector<Pack> none;
    auto* list = StorePackLists::appList(static_cast<uint64_t>(type + 1));
    return list && *list ? **list : none;
}

// ---- Life cycle

void StoreListingViewController::loadView() {
    auto size = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(foundation::Rect{{0, 0}, size});
    root->setBackgroundColor(graphics::Color::whiteColor());
    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setSectionInset({kInset, kInset, kInset, kInset});
    layout->setMinimumInteritemSpacing(kSpacing);
    layout->setMinimumLineSpacing(kSpacing);
    collectionView = std::make_shared<ui::CollectionView>(root->bounds(), layout);
    collectionView->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    collectionView->registerCellClass<StoreCollectionViewCell>(kCell);
    root->addSubview(collectionView);
    loadingStatus = std::make_shared<StoreLoadingStatus>();
    loadingStatus->setFrame(root->bounds());
    loadingStatus->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    root->addSubview(loadingStatus);
    setView(root);
}

void StoreListingViewController::viewDidLoad() {
    auto self = weakSelf().lock();
    collectionView->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self));
    collectionView->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self));
    // The observer and the fetch hold the page weakly, so neither keeps it alive after it has been
    // closed.
    auto weak = weakSelf();
    installObserver_ = PackInstaller::shared().addObserver([weak](const Pack& pack, float, bool) {
        if (auto s = weak.lock()) s->refreshCardOfPack(pack.get());
    });
    view()->layoutIfNeeded();
    if (!packs().empty()) return collectionView->reloadData();
    ui::ProgressHUD::show(fetchingText(type), true);
    StorePackLists::fetch(static_cast<uint64_t>(type + 1), [weak](uint64_t, bool) {
        // Dismissed before the page is looked up, because the blocking message must go even if the
        // page is gone by the time the answer comes.
        ui::ProgressHUD::dismiss();
        auto s = weak.lock();
        if (!s) return;
        s->collectionView->reloadData();
        // The outcome is judged by the list and not by the callback's flag, so an answer that
        // leaves the list empty shows the failure message too.
        if (s->packs().empty()) s->loadingStatus->showFailure();
        else s->loadingStatus->clear();
    });
}

void StoreListingViewController::viewWillAppear(bool) {
    // Redraws the cards from the packs' present state, then reports the header offset by hand, so
    // the delegate gets a value before the first scroll.
    collectionView->reloadData();
    scrollViewDidScroll(*collectionView);
}

void StoreListingViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    double inset = foundation::Device::current().safeAreaInsets.top;
    double top = header.scrolled(scrollView.contentOffset().y, heightViewHeader, inset);
    if (auto delegate = storeDelegate.lock()) delegate->topSapcingChanged(top);
}

// ---- Grid

std::optional<foundation::Size> StoreListingViewController::sizeForItem(ui::CollectionView& grid,
                                                                       ui::CollectionViewLayout& layout, ui::IndexPath) {
    auto* flow = dynamic_cast<ui::FlowLayout*>(&layout);
    if (!flow) return std::nullopt;
    auto inset = flow->sectionInset();
    float width = cardWidth(grid.bounds().width(), inset.left, inset.right, flow->minimumInteritemSpacing(), listingColumns());
    return foundation::Size{width, width + 30.0};
}

std::shared_ptr<ui::CollectionViewCell> StoreListingViewController::cellForItem(ui::CollectionView& grid,
                                                                               ui::IndexPath path) {
    auto cell = std::dynamic_pointer_cast<StoreCollectionViewCell>(grid.dequeueReusableCell(kCell, path));
    if (!cell) return std::make_shared<ui::CollectionViewCell>();
    configureCard(*cell, path.item);
    return cell;
}

void StoreListingViewController::configureCard(StoreCollectionViewCell& cell, int item) {
    const auto& all = packs();
    if (item < 0 || item >= static_cast<int>(all.size()) || !all[item]) return;
    const auto& pack = *all[item];
    // Cells are reused, so the last pack's picture is cleared first, and the button, ring and
    // width are set again below for either state.
    cell.imgViewMain->setImage(nullptr);
    cell.imgViewMain->setBorderWidth(0.5);
    cell.imgViewMain->setBorderColor(graphics::Color::white(0.85));
    cell.imgViewMain->setCornerRadius(4);
    cell.imgViewMain->setClipsToBounds(true);
    cell.imgViewMain->setContentMode(ui::ContentMode::ScaleAspectFill);
    cell.imgViewMain->setImageWithURL(foundation::percentEncodeQuery(pack.strImage.value_or("")),
                                      AppPictures::named("TavorinThumb", foundation::Device::current().scale));
    cell.lblTitle->setText(pack.strDisplayName.value_or(""));
    cell.setAccessibilityLabel(pack.strDisplayName.value_or(""));
    auto& ring = *cell.circleProgress;
    ring.startRotation = 0.5;
    ring.progressColor = graphics::Color::black();
    ring.lineWidth = 1;
    ring.trackColor = graphics::Color::white(1).withAlpha(0.9);
    ring.trackLineWidth = 1;
    ring.showsText = false;
    // Progress runs from 0 to 1 and the ring from 0 to 100, so 0.25 is drawn as 25.
    ring.setValue(pack.progress * 100);
    auto& button = *cell.btnGet;
    button.setTitle("FREE");
    button.setTag(item);
    // Without this a reused button would keep its earlier targets, and one tap would call
    // btnDownload several times.
    button.removeAllTargets();
    auto weak = weakSelf();
    button.addTarget(ui::TouchUpInside, [weak](ui::Control& sender, ui::ControlEvent) {
        if (auto s = weak.lock()) s->btnDownload(sender.tag());
    });
    cell.viewBg->setHidden(true);
    if (PackKind::isInstalled(pack)) {
        button.setTitle("\u2713");
        button.setTitleFont(graphics::Font("CircularStd-Black", 16));
        button.setUserInteractionEnabled(false);
        cell.conBtnGetWidth->setConstant(30);
        button.setHidden(false);
        ring.setHidden(true);
        cell.imgBackground->setHidden(true);
        return;
    }
    button.setUserInteractionEnabled(true);
    cell.conBtnGetWidth->setConstant(70);
    button.setTitleFont(graphics::Font("CircularStd-Bold", 14));
    button.setTintColor(graphics::Color::whiteColor());
    // While the pack downloads, the ring takes the place of the button and its background.
    bool downloading = listingIsDownloading(pack);
    button.setHidden(downloading);
    ring.setHidden(!downloading);
    cell.imgBackground->setHidden(downloading);
}

// A card that is off screen has no cell and is skipped; it gets its look when the grid next asks
// for it. The loop goes on after a match, so a record listed twice has both cards redrawn.
void StoreListingViewController::refreshCardOfPack(const StickerClass* pack) {
    if (!pack || !collectionView) return;
    const auto& all = packs();
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].get() != pack) continue;
        if (auto cell = std::dynamic_pointer_cast<StoreCollectionViewCell>(collectionView->cellForItem({0, int(i)})))
            configureCard(*cell, static_cast<int>(i));
    }
}

// ---- Actions

// A card comes in from 0.6 of its size, transparent, with a short spring.
void StoreListingViewController::willDisplayCell(ui::CollectionView&, ui::CollectionViewCell& cell, ui::IndexPath) {
    auto card = std::static_pointer_cast<ui::View>(cell.shared_from_this());
    card->setTransform(foundation::AffineTransform::scale(kEntranceScale, kEntranceScale));
    card->setAlpha(0);
    ui::animateSpring(kEntranceSeconds, 0, 0.8, 0.8, ui::AllowUserInteraction | ui::CurveEaseOut, [card] {
        card->setTransform(foundation::AffineTransform::identity());
        card->setAlpha(1);
    });
}

void StoreListingViewController::didSelectItem(ui::CollectionView&, ui::IndexPath path) {
    const auto& all = packs();
    if (path.item < 0 || path.item >= static_cast<int>(all.size())) return;
    present(all[path.item], path.item);
}

// The pack is remembered before the sheet opens, because the sheet's answer in
// storeDetailDownloadClick carries no pack and relies on this one.
void StoreListingViewController::present(const Pack& pack, int item) {
    stickerToDownload = pack;
    indexPathForDownload = {0, item};
    StoreDetailViewController::presentFrom(*this, pack, std::static_pointer_cast<StoreDetailDelegate>(weakSelf().lock()));
}

void StoreListingViewController::openItemWithId(const std::string& packId) {
    auto weak = weakSelf();
    foundation::dispatchMain([weak, packId] {
        auto self = weak.lock();
        if (!self) return;
        const auto& all = self->packs();
        // Identifiers are compared as numbers, not as text, and the first match wins; packs
        // without one are passed over.
        auto wanted = foundation::intValue(packId);
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i] && all[i]->strId && foundation::intValue(*all[i]->strId) == wanted)
                return self->present(all[i], static_cast<int>(i));
    });
}

void StoreListingViewController::btnDownload(int tag) {
    const auto& all = packs();
    if (tag < 0 || tag >= static_cast<int>(all.size())) return;
    stickerToDownload = all[tag];
    indexPathForDownload = {0, tag};
    startDownloadWithObject(stickerToDownload);
}

void StoreListingViewController::storeDetailDownloadClick(bool download) {
    if (download) startDownloadWithObject(stickerToDownload);
}

void StoreListingViewController::startDownloadWithObject(const Pack& pack) {
    // A second tap during a download, or a request for an installed pack, ends here without
    // starting another install.
    if (!pack || listingIsDownloading(*pack) || PackKind::isInstalled(*pack)) return;
    PackInstaller::shared().install(pack);
    // Comes after install so that the card is drawn from the state that call has left, without
    // waiting for the observer.
    refreshCardOfPack(pack.get());
}

}  // namespace velta
