/*
 * Keeps a strip of category names and a pager on the same index, both reading the shared
 * catalogue. A tap runs didSelectItem, which stores storeType and turns the pager; a swipe comes
 * back through pageChangedatIndex, which updates the strip but does not call the pager, so the two
 * cannot drive each other in a loop. loadView makes the views and the pager, viewDidLoad connects
 * them, and viewWillAppear replays the stored selection. Each build of the catalogue by this
 * screen's own object reloads the strip.
 */
#include "templates/catalogue/NewTemplateViewController.h"

#include <algorithm>

#include "kit/FilterCategoryCollectionViewCell.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"
#include "templates/catalogue/TemplateCategoryStrip.h"
#include "templates/catalogue/TemplatePresentViewController.h"

namespace velta {

VELTA_REGISTER_SCREEN("Template", "NewTemplateViewController", NewTemplateViewController);

using foundation::Rect;
using foundation::Size;

namespace {
constexpr double kStripHeight = 50;
}  // namespace

// ---- Layout and life cycle

void NewTemplateViewController::loadView() {
    auto size = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(Rect{{0, 0}, size});
    root->setBackgroundColor(graphics::Color::whiteColor());
    // One shared constant drives both frame rules: the strip takes the last 50 of the header and
    // the container starts below it. At 120 the strip runs from 70 to 120. The rules capture the
    // constant and not the screen, so they do not keep the screen alive.
    conViewHeaderHeight = std::make_shared<ui::LayoutConstant>(kHeaderHeight);
    auto header = conViewHeaderHeight;

    collectionViewType = TemplateCategoryStrip::make();
    collectionViewType->setFrameRule([header](Size s) {
        return Rect{0, header->constant() - kStripHeight, s.width, kStripHeight};
    });
    collectionViewType->setFrame({0, kHeaderHeight - kStripHeight, size.width, kStripHeight});
    collectionViewType->setAccessibilityValue("TemplateCategoryStrip");
    header->affects(collectionViewType);
    root->addSubview(collectionViewType);

    auto container = std::make_shared<ui::View>();
    container->setFrameRule([header](Size s) {
        // The max stops a negative height when the parent is shorter than the header: 100 - 120
        // becomes 0.
        return Rect{0, header->constant(), s.width, std::max(0.0, s.height - header->constant())};
    });
    container->setFrame({0, kHeaderHeight, size.width, std::max(0.0, size.height - kHeaderHeight)});
    header->affects(container);
    root->addSubview(container);
    setView(root);

    // The embedding: the pager reports its page changes to this screen.
    pageViewController = std::make_shared<NewTemplatePageViewController>();
    embed(pageViewController, container.get());
}

void NewTemplateViewController::viewDidLoad() {
    auto self = std::static_pointer_cast<NewTemplateViewController>(shared_from_this());
    pageViewController->setTemplateDelegate(std::static_pointer_cast<NewTemplatePageDelegate>(self));
    collectionViewType->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self));
    collectionViewType->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self));
    view()->layoutIfNeeded();
    conViewHeaderHeight->setConstant(kHeaderHeight);
    // Runs last because a build from the cache reloads the strip straight away, and the strip
    // needs its data source and delegate by then.
    checkTemplates();
}

void NewTemplateViewController::viewWillAppear(bool) {
    // Goes through the same path as a tap, so strip, storeType and pager agree whenever the screen
    // appears, including after setStoreType. If that index has no category yet, storeType keeps
    // its value for a later appearance.
    didSelectItem(*collectionViewType, {0, static_cast<int>(storeType)});
}

// ---- Catalogue

TemplateCatalogue& NewTemplateViewController::catalogue() {
    // Made on first use because it needs shared_from_this. This screen owns the catalogue object,
    // so its event holds the screen weakly; a strong capture would keep both alive for good.
    if (catalogue_) return *catalogue_;
    std::weak_ptr<NewTemplateViewController> weak =
        std::static_pointer_cast<NewTemplateViewController>(shared_from_this());
    TemplateCatalogue::Events events;
    events.catalogueBuilt = [weak] {
        if (auto s = weak.lock()) s->collectionViewType->reloadData();
    };
    catalogue_ = TemplateCatalogue::create(TemplateCatalogue::pagedCatalogue(), std::move(events));
    return *catalogue_;
}

void NewTemplateViewController::checkTemplates() {
    if (!TemplateCatalogue::arrTemplate().empty()) return;
    // The result is not tested: the request below goes out whether or not a cached answer could be
    // built, so a stale cache is refreshed too. If the screen has closed before the delay ends,
    // the weak pointer is empty and nothing is sent.
    catalogue().buildFromCache();
    std::weak_ptr<NewTemplateViewController> weak =
        std::static_pointer_cast<NewTemplateViewController>(shared_from_this());
    foundation::RunLoop::main().after(kRequestDelay, [weak] {
        if (auto s = weak.lock()) s->getTemplate();
    });
}

void NewTemplateViewController::getTemplate() { catalogue().getTemplate(); }

bool NewTemplateViewController::createTemplateArray(const std::string& text) {
    return catalogue().createTemplateArray(text);
}

// ---- Strip

int NewTemplateViewController::numberOfItems(ui::CollectionView&, int) {
    return static_cast<int>(TemplateCatalogue::arrTemplate().size());
}

std::shared_ptr<ui::CollectionViewCell> NewTemplateViewController::cellForItem(ui::CollectionView& strip,
                                                                               ui::IndexPath path) {
    auto cell = std::dynamic_pointer_cast<FilterCategoryCollectionViewCell>(strip.dequeueReusableCell("cell", path));
    const auto& categories = TemplateCatalogue::arrTemplate();
    if (!cell) return std::make_shared<ui::CollectionViewCell>();
    // An index past the catalogue or a null category returns the cell undressed instead of reading
    // outside the vector.
    if (path.item >= 0 && size_t(path.item) < categories.size() && categories[size_t(path.item)])
        TemplateCategoryStrip::dress(*cell, categories[size_t(path.item)]->name, uint64_t(path.item) == storeType,
                                     graphics::Font("CircularStd-Book", 18));
    return cell;
}

std::optional<Size> NewTemplateViewController::sizeForItem(ui::CollectionView& strip, ui::CollectionViewLayout&,
                                                           ui::IndexPath path) {
    const auto& categories = TemplateCatalogue::arrTemplate();
    if (path.item < 0 || size_t(path.item) >= categories.size() || !categories[size_t(path.item)]) return std::nullopt;
    return Size{TemplateCategoryStrip::itemWidth(categories[size_t(path.item)]->name),
                TemplateCategoryStrip::itemHeight(strip)};
}

void NewTemplateViewController::didSelectItem(ui::CollectionView& strip, ui::IndexPath path) {
    if (path.item < 0 || size_t(path.item) >= TemplateCatalogue::arrTemplate().size()) return;  // not there yet
    TemplateCategoryStrip::centre(strip, size_t(path.item));
    storeType = uint64_t(path.item);
    pageViewController->gotoIndex(size_t(path.item));
    // Reloads after storeType is set, because cellForItem compares each index with it to mark the
    // selected name.
    strip.reloadData();
}

void NewTemplateViewController::pageChangedatIndex(size_t index) {
    // The pager can still hold the pages of a longer, earlier catalogue. With 5 pages and 3
    // categories, a swipe to page 4 changes nothing here.
    if (index >= TemplateCatalogue::arrTemplate().size()) return;
    TemplateCategoryStrip::centre(*collectionViewType, index);
    storeType = index;
    collectionViewType->reloadData();
}

// ---- The category sheet

void NewTemplateViewController::goToCategoryWithId(int64_t categoryId) {
    TemplatePresentViewController::presentForCategoryWithId(categoryId);
}

}  // namespace velta
