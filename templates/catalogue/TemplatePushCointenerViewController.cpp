/*
 * Shows the templates held by one category, starts a request each time the grid comes on screen,
 * and turns a tap into a download or an opened editor. Requests go through a catalogue object made
 * on first use, whose answers come back as events that reload the grid or toggle the busy strip. A
 * tap passes through TemplateTapFlow, whose callback leads to openTemplate, then
 * goInTemplateEditorWithImages, then pushEditor. These steps share categorySelected, which has to
 * be set before the view appears, because comeOnScreen does nothing without it.
 */
#include "templates/catalogue/TemplatePushCointenerViewController.h"

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "store/StoreCollectionViewCell.h"
#include "templates/catalogue/TemplateDownloads.h"
#include "templates/catalogue/TemplateEditorOpening.h"
#include "templates/catalogue/TemplateFolders.h"
#include "templates/catalogue/TemplateGridCell.h"
#include "templates/catalogue/TemplateTapFlow.h"

namespace velta {

using foundation::Rect;
using foundation::Size;

TemplatePushCointenerViewController::TemplatePushCointenerViewController() = default;

TemplatePushCointenerViewController::~TemplatePushCointenerViewController() {
    // The token stays 0 until viewDidLoad registers, so a grid whose view never loaded has nothing
    // to remove.
    if (downloadObserver_) TemplateDownloads::shared().removeObserver(downloadObserver_);
}

// ---- Layout and life cycle

void TemplatePushCointenerViewController::loadView() {
    auto size = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(Rect{{0, 0}, size});
    root->setBackgroundColor(graphics::Color::whiteColor());
    // This layout is only a placeholder: the column width depends on the laid-out bounds, so
    // viewDidLoad installs the configured one.
    cv = std::make_shared<ui::CollectionView>(Rect{{0, 0}, size}, std::make_shared<ui::WaterfallLayout>());
    cv->setFrameRule([](Size s) { return Rect{{0, 0}, s}; });
    cv->setBackgroundColor(graphics::Color::whiteColor());
    cv->setAlwaysBounceVertical(true);
    cv->registerCellClass<StoreCollectionViewCell>("cellStore");
    cv->setAccessibilityValue("TemplateGrid");
    root->addSubview(cv);

    lblNoInternetConnection = std::make_shared<ui::Label>();
    lblNoInternetConnection->setFrameRule([](Size s) { return Rect{0, 0, s.width, 24}; });
    lblNoInternetConnection->setText("No Internet Connection");
    lblNoInternetConnection->setFont(graphics::Font("CircularStd-Book", 16));
    lblNoInternetConnection->setTextAlignment(graphics::TextAlignment::Center);
    lblNoInternetConnection->setTextColor(graphics::Color::whiteColor());
    lblNoInternetConnection->setBackgroundColor(graphics::Color::rgba(0.85, 0.2, 0.2));
    lblNoInternetConnection->setHidden(true);
    root->addSubview(lblNoInternetConnection);

    viewProgress = std::make_shared<ui::View>();
    // The strip ends 10 above the bottom edge: in a view 800 high it runs from 730 to 790. The
    // spinner's own rule below is relative to this strip, not to the screen.
    viewProgress->setFrameRule([](Size s) { return Rect{0, s.height - 70, s.width, 60}; });
    viewProgress->setAccessibilityValue("TemplateGridBusy");
    auto spinner = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorStyle::Large);
    spinner->setFrameRule([](Size s) { return Rect{s.width / 2 - 20, s.height / 2 - 20, 40, 40}; });
    // The spinner is started once and left running; the allPageBusy event only shows or hides the
    // strip around it.
    spinner->startAnimating();
    viewProgress->addSubview(spinner);
    viewProgress->setHidden(true);
    root->addSubview(viewProgress);
    setView(root);
}

void TemplatePushCointenerViewController::viewDidLoad() {
    auto self = std::static_pointer_cast<TemplatePushCointenerViewController>(shared_from_this());
    std::weak_ptr<TemplatePushCointenerViewController> weak = self;
    // Layout has to run before itemWidth() is read below, since that width comes from the grid's
    // current bounds.
    view()->layoutIfNeeded();
    network.start(lblNoInternetConnection);
    auto layout = std::make_shared<ui::WaterfallLayout>();
    layout->setItemWidth(itemWidth());
    layout->setSectionInset({0, 0, kBottomInset, 0});
    layout->setDelegate(std::static_pointer_cast<ui::WaterfallLayoutDelegate>(self));
    cv->setCollectionViewLayout(layout);
    cv->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self));
    cv->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self));
    cv->setContentOffset({0, 0}, true);
    // The observer holds the grid weakly. A strong capture would let the registration keep the
    // grid alive, and the destructor that removes it would never run.
    downloadObserver_ = TemplateDownloads::shared().addObserver([weak](const std::shared_ptr<Template>& t) {
        if (auto s = weak.lock(); s && t) s->refreshRing(*t);
    });
}

void TemplatePushCointenerViewController::viewWillAppear(bool) { comeOnScreen(); }

void TemplatePushCointenerViewController::comeOnScreen() {
    if (!categorySelected) return;
    // "All" returns early: it asks for a page and gets no folder of its own. For an ordinary
    // category the folder is made right after the request is issued, whatever the answer turns out
    // to be.
    if (TemplateEditorOpening::isAll(categorySelected.get())) {
        getAllTemplate();
        return;
    }
    getTemplateForCategory(categorySelected);
    TemplateFolders::makeCategoryFolder(categorySelected->name);
}

// ---- Catalogue

TemplateCatalogue& TemplatePushCointenerViewController::catalogue() {
    // Made on first use rather than in the constructor, because shared_from_this() needs the
    // controller to be owned by a shared_ptr already.
    if (catalogue_) return *catalogue_;
    std::weak_ptr<TemplatePushCointenerViewController> weak =
        std::static_pointer_cast<TemplatePushCointenerViewController>(shared_from_this());
    TemplateCatalogue::Events events;
    events.categoryLoaded = [weak](const std::shared_ptr<TemplateCategory>& category, bool loaded) {
        auto s = weak.lock();
        // A failed answer leaves the cells as they are. For a successful one the subclass hook
        // reloadsFor has the last word.
        if (s && loaded && category && s->reloadsFor(*category) && s->cv) s->cv->reloadData();
    };
    events.allPageBusy = [weak](bool busy) {
        if (auto s = weak.lock(); s && s->viewProgress) s->viewProgress->setHidden(!busy);
    };
    events.allPageLoaded = [weak](const std::shared_ptr<TemplateCategory>&) {
        auto s = weak.lock();
        // The category passed with the event is ignored; what counts is whether this grid is
        // showing "All" at the moment the page arrives.
        if (s && s->cv && TemplateEditorOpening::isAll(s->categorySelected.get())) s->cv->reloadData();
    };
    catalogue_ = TemplateCatalogue::create(TemplateCatalogue::catalogueScreen(), std::move(events));
    return *catalogue_;
}

void TemplatePushCointenerViewController::getTemplateForCategory(const std::shared_ptr<TemplateCategory>& category) {
    catalogue().getTemplateForCategory(category);
}

void TemplatePushCointenerViewController::getAllTemplate() { catalogue().getAllTemplate(); }

// ---- Grid

double TemplatePushCointenerViewController::itemWidth() const {
    // By the formula in the header, a grid 375 wide with two columns gives (375 - 32 - 16) / 2 =
    // 163.5. Without a grid the width is 0.
    return cv ? TemplateGridCell::columnWidth(cv->bounds().width(), TemplateGridCell::columnCount(), kMargin) : 0;
}

std::shared_ptr<Template> TemplatePushCointenerViewController::templateAt(int item) const {
    // An empty shared catalogue makes the grid count as empty even if the category still holds
    // templates. numberOfItems applies the same test, and the two must stay in step. With five
    // templates, items 0 to 4 are found and 5 gives null.
    if (!categorySelected || TemplateCatalogue::arrTemplate().empty()) return nullptr;
    const auto& templates = categorySelected->templates;
    return item >= 0 && size_t(item) < templates.size() ? templates[size_t(item)] : nullptr;
}

int TemplatePushCointenerViewController::numberOfItems(ui::CollectionView&, int) {
    if (!categorySelected || TemplateCatalogue::arrTemplate().empty()) return 0;
    return static_cast<int>(categorySelected->templates.size());
}

double TemplatePushCointenerViewController::heightForItem(ui::CollectionView&, ui::WaterfallLayout&,
                                                          ui::IndexPath path) {
    // The width has to follow the same rule as the one given to the layout, or the previews would
    // lose their aspect ratio.
    return TemplateGridCell::itemHeight(itemWidth(), templateAt(path.item).get());
}

std::shared_ptr<ui::CollectionViewCell> TemplatePushCointenerViewController::cellForItem(ui::CollectionView& grid,
                                                                                         ui::IndexPath path) {
    auto cell = std::dynamic_pointer_cast<StoreCollectionViewCell>(grid.dequeueReusableCell("cellStore", path));
    if (!cell) return std::make_shared<ui::CollectionViewCell>();
    if (auto t = templateAt(path.item)) TemplateGridCell::dress(*cell, *t);
    return cell;
}

void TemplatePushCointenerViewController::refreshRing(const Template& t) {
    if (!cv) return;
    for (const auto& item : cv->indexPathsForVisibleItems()) {
        // Records are matched by address, so a copy of the template does not count. The loop goes
        // on after a match, so a template listed twice has both visible cells updated.
        if (templateAt(item.item).get() != &t) continue;
        if (auto cell = std::dynamic_pointer_cast<StoreCollectionViewCell>(cv->cellForItem(item)))
            TemplateGridCell::configureRing(*cell, t);
    }
}

void TemplatePushCointenerViewController::didSelectItem(ui::CollectionView&, ui::IndexPath path) {
    auto t = templateAt(path.item);
    // Checked before the tap flow starts, so that nothing is downloaded for a template that has no
    // category to open with.
    if (!t || !TemplateEditorOpening::categoryFor(categorySelected, *t)) return;  // "All": no such category
    std::weak_ptr<TemplatePushCointenerViewController> weak =
        std::static_pointer_cast<TemplatePushCointenerViewController>(shared_from_this());
    // The callback may run much later, after a font download: it keeps the template alive but not
    // the grid, and does nothing if the grid has gone. The editor is given a copy, not the
    // catalogue's record.
    TemplateTapFlow::tap(t, [weak, t] {
        if (auto s = weak.lock()) s->openTemplate(t->mutableCopy());
    });
}

// ---- Opening

void TemplatePushCointenerViewController::openTemplate(const std::shared_ptr<Template>& t) {
    if (!t) return;
    templeteSelected = t;
    goInTemplateEditorWithImages(std::nullopt);
}

void TemplatePushCointenerViewController::goInTemplateEditorWithImages(
    const std::optional<std::vector<photos::AssetPtr>>& images) {
    if (!templeteSelected) return;
    // Recorded before the category lookup, so the template counts as recent even when no editor
    // can be made.
    TemplateEditorOpening::rememberRecent(templeteSelected->templateId);
    if (cv) cv->reloadData();
    // Looked up again instead of being carried over from the tap, since categorySelected may have
    // changed while fonts were downloading.
    auto category = TemplateEditorOpening::categoryFor(categorySelected, *templeteSelected);
    if (!category) return;
    auto editor = TemplateEditorOpening::makeEditor(templeteSelected, category, images);
    if (editor) pushEditor(editor);
}

void TemplatePushCointenerViewController::pushEditor(const std::shared_ptr<ui::ViewController>& editor) {
    // The main navigation stack is preferred and the grid's own is the fallback; with neither, the
    // editor is dropped without being shown.
    if (auto* navigation = TemplateEditorOpening::mainNavigation()) navigation->pushViewController(editor, true);
    else if (auto* own = navigationController()) own->pushViewController(editor, true);
}

}  // namespace velta
