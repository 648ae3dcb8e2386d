/*
 * Shows the whole catalogue as a strip of category names in a header over a grid of the chosen
 * category's templates. One controller serves both collection views, telling them apart by
 * address. A tap on the strip, a rebuilt catalogue and goToCategoryWithId all end in
 * selectCategoryAt, which moves the selection, reloads both views and asks for the category's
 * templates. The selection is an index into the shared category list, which can be replaced while
 * requests or timers are pending, so indexes are checked at each use and delayed work looks its
 * category up again.
 */
#include "templates/catalogue/TemplateViewController.h"

#include "app/AppDelegate.h"
#include "kit/FilterCategoryCollectionViewCell.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/RunLoop.h"
#include "platform/system/Application.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"
#include "store/StoreCollectionViewCell.h"
#include "templates/catalogue/TemplateCategoryStrip.h"
#include "templates/catalogue/TemplateDownloads.h"
#include "templates/catalogue/TemplateEditorOpening.h"
#include "templates/catalogue/TemplateFolders.h"
#include "templates/catalogue/TemplateGridCell.h"

namespace velta {

VELTA_REGISTER_SCREEN("Template", "TemplateViewController", TemplateViewController);

using foundation::Rect;
using foundation::Size;

// Valid only once a shared_ptr owns the controller, so it cannot be called from the constructor.
std::weak_ptr<TemplateViewController> TemplateViewController::weakSelf() {
    return std::static_pointer_cast<TemplateViewController>(shared_from_this());
}

// ---- Layout and life cycle

void TemplateViewController::loadView() {
    auto size = ui::Window::defaultScreenSize();
    double top = foundation::Device::current().safeAreaInsets.top;
    auto root = std::make_shared<ui::View>(Rect{{0, 0}, size});
    root->setBackgroundColor(graphics::Color::whiteColor());

    // Added first, so the header and the notices lie above it. The grid fills the whole view and
    // its content scrolls beneath the header.
    cv = std::make_shared<ui::CollectionView>(Rect{{0, 0}, size}, std::make_shared<ui::WaterfallLayout>());
    cv->setFrameRule([](Size s) { return Rect{{0, 0}, s}; });
    cv->setBackgroundColor(graphics::Color::whiteColor());
    cv->registerCellClass<StoreCollectionViewCell>("cellStore");
    cv->setAccessibilityValue("TemplateGrid");
    root->addSubview(cv);

    conHeaderTop = std::make_shared<ui::LayoutConstant>(0);
    // The rule captures the constant itself, not the controller, so the view holds no reference
    // back to its owner. Each layout reads the current value, which is how a change to
    // conHeaderTop moves the header.
    auto headerTop = conHeaderTop;
    double height = top + kHeaderHeight;
    viewHeader = std::make_shared<ui::View>();
    viewHeader->setFrameRule([headerTop, height](Size s) { return Rect{0, headerTop->constant(), s.width, height}; });
    viewHeader->setBackgroundColor(graphics::Color::whiteColor());
    headerTop->affects(viewHeader);
    root->addSubview(viewHeader);

    btnBack = std::make_shared<ui::Button>(Rect{8, top + 4, 44, 44});
    btnBack->setTitle("\u2039");
    btnBack->setTitleFont(graphics::Font("CircularStd-Bold", 34));
    btnBack->setTitleColor(graphics::Color::black());
    btnBack->setAccessibilityValue("TemplateCatalogueBack");
    viewHeader->addSubview(btnBack);
    lblTitle = std::make_shared<ui::Label>(Rect{20, top + 44, size.width - 40, 40});
    lblTitle->setTextColor(graphics::Color::black());
    viewHeader->addSubview(lblTitle);
    collectionViewCategoryName = TemplateCategoryStrip::make();
    // The strip takes the bottom 46 of the header, whatever the top inset adds to the header's
    // height.
    collectionViewCategoryName->setFrameRule([height](Size s) { return Rect{0, height - 46, s.width, 46}; });
    collectionViewCategoryName->setAccessibilityValue("TemplateCategoryStrip");
    viewHeader->addSubview(collectionViewCategoryName);

    lblNoInternetConnection = std::make_shared<ui::Label>();
    // The notice starts where the header ends at rest. Its position uses the height alone, so it
    // does not move with conHeaderTop.
    lblNoInternetConnection->setFrameRule([height](Size s) { return Rect{0, height, s.width, 24}; });
    lblNoInternetConnection->setText("No Internet Connection");
    lblNoInternetConnection->setTextAlignment(graphics::TextAlignment::Center);
    lblNoInternetConnection->setTextColor(graphics::Color::whiteColor());
    lblNoInternetConnection->setBackgroundColor(graphics::Color::rgba(0.85, 0.2, 0.2));
    lblNoInternetConnection->setHidden(true);
    root->addSubview(lblNoInternetConnection);

    viewProgress = std::make_shared<ui::View>();
    viewProgress->setFrameRule([](Size s) { return Rect{0, s.height - 70, s.width, 60}; });
    viewProgress->setAccessibilityValue("TemplateCatalogueBusy");
    auto spinner = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorStyle::Large);
    spinner->setFrameRule([](Size s) { return Rect{s.width / 2 - 20, s.height / 2 - 20, 40, 40}; });
    spinner->startAnimating();
    viewProgress->addSubview(spinner);
    viewProgress->setHidden(true);
    root->addSubview(viewProgress);
    setView(root);
}

void TemplateViewController::viewDidLoad() {
    auto self = weakSelf().lock();
    std::weak_ptr<TemplateViewController> weak = self;
    // Both the column width and the header height used for the layout below are read from frames,
    // so they need a finished layout pass.
    view()->layoutIfNeeded();
    lblTitle->setText("Designs");
    lblTitle->setFont(graphics::Font("CircularStd-Black", 32));
    lblNoInternetConnection->setFont(graphics::Font("CircularStd-Book", 16));
    auto* root = TemplateEditorOpening::mainNavigation();
    if (root) root->setNavigationBarHidden(true, false);
    // With a single controller on the main stack there is nothing to go back to, so the button is
    // hidden. If there is no main stack it stays visible.
    btnBack->setHidden(root && root->viewControllers().size() == 1);
    btnBack->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto s = weak.lock()) s->backClick();
    });
    // Both views get the same data source and delegate; the methods below compare the view they
    // are passed with collectionViewCategoryName to choose between strip and grid.
    for (const auto& view : {collectionViewCategoryName, cv}) {
        view->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self));
        view->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self));
    }
    downloadObserver_ = TemplateDownloads::shared().addObserver([weak](const std::shared_ptr<Template>& t) {
        if (auto s = weak.lock(); s && t) s->refreshRing(*t);
    });
    // A catalogue already in memory is shown as it is, with no request from here. Otherwise the
    // cached one is built first and getTemplate follows after kDelay, so the screen need not wait
    // for it to show something.
    if (!TemplateCatalogue::arrTemplate().empty()) {
        cv->setContentOffset({0, 0}, false);
    } else {
        catalogue().buildFromCache();
        // Held weakly, so leaving the screen before the delay is over cancels the request in
        // effect.
        foundation::RunLoop::main().after(kDelay, [weak] {
            if (auto s = weak.lock()) s->catalogue().getTemplate();
        });
    }
    network.start(lblNoInternetConnection);
    auto layout = std::make_shared<ui::WaterfallLayout>();
    layout->setItemWidth(itemWidth());
    // The top inset equals the header's height, so the first row starts just below the header
    // although the grid itself begins at the top of the view.
    layout->setSectionInset({viewHeader->frame().height(), 0, kBottomInset, 0});
    layout->setDelegate(std::static_pointer_cast<ui::WaterfallLayoutDelegate>(self));
    cv->setCollectionViewLayout(layout);
    cv->setContentOffset({0, 0}, true);
}

void TemplateViewController::viewWillAppear(bool) {
    auto& application = sys::Application::shared();
    application.setStatusBarStyle(sys::StatusBarStyle::DarkContent, true);
    application.setStatusBarHidden(false, true);
    // Brings the header back to its resting place each time the screen appears; the layout pass
    // applies it at once instead of on a later turn.
    conHeaderTop->setConstant(0);
    view()->layoutIfNeeded();
}

void TemplateViewController::backClick() {
    // Only one stack is popped: the main one if it exists, otherwise the one this controller is
    // in.
    if (auto* root = TemplateEditorOpening::mainNavigation()) root->popViewController(true);
    else if (auto* own = navigationController()) own->popViewController(true);
}

// ---- Catalogue

TemplateCatalogue& TemplateViewController::catalogue() {
    if (catalogue_) return *catalogue_;
    auto weak = weakSelf();
    TemplateCatalogue::Events events;
    events.catalogueBuilt = [weak] {
        if (auto s = weak.lock()) s->catalogueBuilt();
    };
    events.categoryLoaded = [weak](const std::shared_ptr<TemplateCategory>& category, bool loaded) {
        auto s = weak.lock();
        // Compared by id, not by address, so an answer still matches if the category object was
        // rebuilt meanwhile. Answers for other categories do not reload the grid, and neither does
        // a failed one.
        if (s && loaded && category && s->categorySelected && s->categorySelected->categoryId == category->categoryId)
            s->cv->reloadData();
    };
    events.allPageBusy = [weak](bool busy) {
        if (auto s = weak.lock()) s->viewProgress->setHidden(!busy);
    };
    events.allPageLoaded = [weak](const std::shared_ptr<TemplateCategory>&) {
        auto s = weak.lock();
        // Uses shownCategory rather than categorySelected, so it also holds when the first
        // category is on show only as the fallback.
        if (s && TemplateEditorOpening::isAll(s->shownCategory().get())) s->cv->reloadData();
    };
    catalogue_ = TemplateCatalogue::create(TemplateCatalogue::catalogueScreen(), std::move(events));
    return *catalogue_;
}

void TemplateViewController::catalogueBuilt() {
    // The strip is reloaded in both cases, as its names and count come straight from the new list.
    // An empty list then only clears the grid; otherwise the clamped index is selected again,
    // which also requests that category's templates.
    collectionViewCategoryName->reloadData();
    if (TemplateCatalogue::arrTemplate().empty()) {
        cv->reloadData();
        return;
    }
    selectCategoryAt(size_t(catalogue().clampedSelectedIndex()));
}

std::shared_ptr<TemplateCategory> TemplateViewController::shownCategory() const {
    const auto& categories = TemplateCatalogue::arrTemplate();
    if (categories.empty()) return nullptr;
    uint64_t index = selectedIndex();
    // An index past the end falls back to the first category: with 5 categories, index 7 shows
    // item 0. Null is returned only for an empty list or a null entry.
    return index < categories.size() ? categories[size_t(index)] : categories.front();
}

void TemplateViewController::selectCategoryAt(size_t index) {
    const auto& categories = TemplateCatalogue::arrTemplate();
    // Callers may pass any index; one past the end, or one whose entry is null, leaves the
    // selection as it was.
    if (index >= categories.size() || !categories[index]) return;
    // A copy of the pointer, so the category stays alive through the calls below even if the
    // shared list is replaced.
    auto category = categories[index];
    TemplateCategoryStrip::centre(*collectionViewCategoryName, index);
    // The index has to be stored before either reload: the strip reads it to mark the chosen name,
    // and the grid reads it through shownCategory to count and find its templates.
    catalogue().selectedIndex = index;
    categorySelected = category;
    collectionViewCategoryName->reloadData();
    auto weak = weakSelf();
    // Queued on the main queue with a weak reference, so the controller may be gone by the time it
    // runs.
    foundation::dispatchMain([weak] {
        auto s = weak.lock();
        if (!s) return;
        s->conHeaderTop->setConstant(0);
        s->view()->layoutIfNeeded();
    });
    // For "All" the grid is only reloaded: the scroll position is kept, no request is made here
    // and no folder is created.
    if (TemplateEditorOpening::isAll(category.get())) {
        cv->reloadData();
        return;
    }
    // Scrolled to the top before the reload, so a short category is not opened at the offset
    // reached in a long one. What the category already holds is shown while the request runs.
    cv->setContentOffset({0, 0}, false);
    cv->reloadData();
    catalogue().getTemplateForCategory(category);
    TemplateFolders::makeCategoryFolder(category->name);
}

void TemplateViewController::goToCategoryWithId(const std::string& categoryId) {
    // strtoll stops at the first character that is not a digit: "12abc" looks for 12, and text
    // with no leading number looks for 0.
    int64_t id = std::strtoll(categoryId.c_str(), nullptr, 10);
    const auto& categories = TemplateCatalogue::arrTemplate();
    auto it = std::find_if(categories.begin(), categories.end(), [&](const auto& c) { return c && c->categoryId == id; });
    // An id unknown at the time of the call is dropped; it is not tried again when a later
    // catalogue arrives.
    if (it == categories.end()) return;
    // Held weakly so that the wait does not keep a replaced category alive; if it has been freed
    // by then, nothing is selected.
    std::weak_ptr<TemplateCategory> category = *it;
    auto weak = weakSelf();
    foundation::RunLoop::main().after(kDelay, [weak, category] {
        auto s = weak.lock();
        auto chosen = category.lock();
        if (!s || !chosen) return;
        // Found again by identity: a new catalogue may have moved it or left it out.
        const auto& now = TemplateCatalogue::arrTemplate();
        auto at = std::find(now.begin(), now.end(), chosen);
        // The position is taken from the current list: a category that was at 3 when asked for and
        // is now at 5 is selected as 5.
        if (at != now.end()) s->selectCategoryAt(size_t(at - now.begin()));
    });
}

// ---- Strip and grid

double TemplateViewController::itemWidth() const {
    return cv ? itemWidth(cv->bounds().width(), TemplateGridCell::columnCount()) : 0;
}

std::shared_ptr<Template> TemplateViewController::templateAt(int item) const {
    // numberOfItems takes its count from the same shownCategory, so the count and the items
    // describe one category even when the index has fallen back to the first.
    auto category = shownCategory();
    if (!category || item < 0 || size_t(item) >= category->templates.size()) return nullptr;
    return category->templates[size_t(item)];
}

int TemplateViewController::numberOfItems(ui::CollectionView& view, int) {
    if (&view == collectionViewCategoryName.get()) return static_cast<int>(TemplateCatalogue::arrTemplate().size());
    auto category = shownCategory();
    return category ? static_cast<int>(category->templates.size()) : 0;
}

std::optional<Size> TemplateViewController::sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                        ui::IndexPath path) {
    if (&view == collectionViewCategoryName.get()) {
        const auto& categories = TemplateCatalogue::arrTemplate();
        // A path beyond the current list, which a replaced catalogue can leave behind, gets no
        // size instead of reading past the end.
        if (path.item < 0 || size_t(path.item) >= categories.size()) return std::nullopt;
        return Size{TemplateCategoryStrip::itemWidth(categories[size_t(path.item)]->name),
                    TemplateCategoryStrip::itemHeight(view)};
    }
    // The height follows the same rule as heightForItem, so the grid gets equal sizes whichever of
    // the two is asked.
    return Size{itemWidth(), TemplateGridCell::itemHeight(itemWidth(), templateAt(path.item).get())};
}

double TemplateViewController::heightForItem(ui::CollectionView&, ui::WaterfallLayout&, ui::IndexPath path) {
    return TemplateGridCell::itemHeight(itemWidth(), templateAt(path.item).get());
}

std::shared_ptr<ui::CollectionViewCell> TemplateViewController::cellForItem(ui::CollectionView& view,
                                                                            ui::IndexPath path) {
    if (&view == collectionViewCategoryName.get()) {
        auto cell = std::dynamic_pointer_cast<FilterCategoryCollectionViewCell>(view.dequeueReusableCell("cell", path));
        const auto& categories = TemplateCatalogue::arrTemplate();
        if (!cell) return std::make_shared<ui::CollectionViewCell>();
        // The selected mark is worked out anew for each cell from selectedIndex(), which is why
        // selectCategoryAt reloads the strip after changing the index.
        if (path.item >= 0 && size_t(path.item) < categories.size())
            TemplateCategoryStrip::dress(*cell, categories[size_t(path.item)]->name,
                                         uint64_t(path.item) == selectedIndex(), graphics::Font("CircularStd-Bold", 18));
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<StoreCollectionViewCell>(view.dequeueReusableCell("cellStore", path));
    if (!cell) return std::make_shared<ui::CollectionViewCell>();
    if (auto t = templateAt(path.item)) TemplateGridCell::dress(*cell, *t, TemplateGridCell::Frame::Preview);
    return cell;
}

void TemplateViewController::refreshRing(const Template& t) {
    for (const auto& item : cv->indexPathsForVisibleItems()) {
        // Matched by address, and only among the cells on screen; templates scrolled out of view
        // are not touched here.
        if (templateAt(item.item).get() != &t) continue;
        if (auto cell = std::dynamic_pointer_cast<StoreCollectionViewCell>(cv->cellForItem(item)))
            TemplateGridCell::configureRing(*cell, t);
    }
}

void TemplateViewController::didSelectItem(ui::CollectionView& view, ui::IndexPath path) {
    if (&view == collectionViewCategoryName.get()) {
        // The sign is checked before the cast, since -1 would become a huge size_t;
        // selectCategoryAt rejects indexes that are too large. Tapping the name already chosen
        // runs the whole selection again, request included.
        if (path.item >= 0) selectCategoryAt(size_t(path.item));
        return;
    }
    if (auto t = templateAt(path.item)) tapTemplate(t);
}

}  // namespace velta
