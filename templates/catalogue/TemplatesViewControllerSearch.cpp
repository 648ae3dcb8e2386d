// The Design tab's template search: the overlay, the search field in its
// sliding header, the pages of results and their grid.

#include "app/AppPictures.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"
#include "store/StoreCollectionViewCell.h"
#include "templates/catalogue/TemplateGridCell.h"
#include "templates/catalogue/TemplatesViewController.h"

namespace velta {

using foundation::Rect;
using foundation::Size;

namespace {

constexpr double kHeaderExtra = 70, kSlide = 0.2, kBottomInset = 100, kMargin = 16;

std::shared_ptr<ui::View> busyView(const std::string& name) {
    auto busy = std::make_shared<ui::View>();
    busy->setAccessibilityValue(name);
    auto spinner = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorStyle::Large);
    // Centres the 40 by 40 spinner, 20 being half its side: in a 375 by 120 view it sits at 167.5,
    // 40.
    spinner->setFrameRule([](Size s) { return Rect{s.width / 2 - 20, s.height / 2 - 20, 40, 40}; });
    spinner->startAnimating();
    busy->addSubview(spinner);
    // The spinner already runs while hidden, so callers need only switch the view's hidden flag.
    busy->setHidden(true);
    return busy;
}

}  // namespace

// ---- Layout

void TemplatesViewController::buildSearch(const std::shared_ptr<ui::View>& root) {
    // The header covers the safe area plus 70. A top constant of minus that height parks it just
    // above the screen, and 0 brings it into view: with a safe area of 44 the height is 114 and
    // the parked top -114.
    double height = foundation::Device::current().safeAreaInsets.top + kHeaderExtra;
    viewSearchHeaderHeightConstrain = std::make_shared<ui::LayoutConstant>(height);
    viewSearchHeaderTopConstrain = std::make_shared<ui::LayoutConstant>(-height);
    // The frame rules below capture these shared constants and not their numbers, so each layout
    // pass reads the current value.
    auto top = viewSearchHeaderTopConstrain, tall = viewSearchHeaderHeightConstrain;

    viewSearch = std::make_shared<ui::View>();
    viewSearch->setFrameRule([](Size s) { return Rect{{0, 0}, s}; });
    viewSearch->setAccessibilityValue("TemplateSearchOverlay");
    root->addSubview(viewSearch);

    // This layout is a placeholder that setUpSearch replaces with a configured one. The floor of 0
    // covers a root shorter than the header.
    cvSearch = std::make_shared<ui::CollectionView>(Rect{0, height, root->bounds().width(),
                                                         std::max(0.0, root->bounds().height() - height)},
                                                    std::make_shared<ui::WaterfallLayout>());
    cvSearch->setFrameRule([tall](Size s) {
        return Rect{0, tall->constant(), s.width, std::max(0.0, s.height - tall->constant())};
    });
    cvSearch->setBackgroundColor(graphics::Color::clear());
    cvSearch->setAccessibilityValue("TemplateSearchResults");
    cvSearch->registerCellClass<StoreCollectionViewCell>("cellStore");
    viewSearch->addSubview(cvSearch);

    // Added after the grid, so it lies over the results area, directly under the header.
    viewSearchLoading = busyView("TemplateSearchLoading");
    viewSearchLoading->setFrameRule([tall](Size s) { return Rect{0, tall->constant(), s.width, 120}; });
    viewSearch->addSubview(viewSearchLoading);
    viewLoadeMore = busyView("TemplateSearchLoadingMore");
    viewLoadeMore->setFrameRule([](Size s) { return Rect{0, s.height - 80, s.width, 60}; });
    viewSearch->addSubview(viewLoadeMore);

    // The header is a child of the root and not of the overlay, so it can slide by itself and is
    // not hidden along with the overlay.
    viewSearchHeader = std::make_shared<ui::View>();
    viewSearchHeader->setFrameRule([top, tall](Size s) { return Rect{0, top->constant(), s.width, tall->constant()}; });
    viewSearchHeader->setBackgroundColor(graphics::Color::whiteColor());
    // Ties each constant to the views to lay out again when it changes: the top moves only the
    // header, while the height also moves the results grid.
    top->affects(viewSearchHeader);
    tall->affects(viewSearchHeader);
    tall->affects(cvSearch);
    root->addSubview(viewSearchHeader);

    searchBar = std::make_shared<ui::TextField>();
    // The field is 44 high and starts 55 above the header's bottom edge, which leaves 11 below it
    // however tall the safe area makes the header.
    searchBar->setFrameRule([](Size s) { return Rect{15, s.height - 55, s.width - 30, 44}; });
    searchBar->setPlaceholder("Search templates");
    searchBar->setFont(graphics::Font("CircularStd-Book", 16));
    searchBar->setBackgroundColor(graphics::Color::white(0.94));
    searchBar->setCornerRadius(8);
    searchBar->setReturnKeyType(ui::ReturnKeyType::Search);
    searchBar->setAccessibilityValue("TemplateSearchField");
    viewSearchHeader->addSubview(searchBar);
}

// Brings the search to its closed state and wires up its controls. The views made in buildSearch,
// and btnSearch, must exist by now.
void TemplatesViewController::setUpSearch() {
    auto self = std::static_pointer_cast<TemplatesViewController>(shared_from_this());
    std::weak_ptr<TemplatesViewController> weak = self;
    viewLoadeMore->setHidden(true);
    viewSearchLoading->setHidden(true);
    viewSearch->setHidden(true);
    // While closed, the overlay is both hidden and behind the other views; searchClick undoes
    // both.
    view()->sendSubviewToBack(viewSearch.get());
    dimSearch(true);
    // The handlers hold the screen weakly. The screen owns the recognizer through tapSearch, so a
    // strong capture would keep both alive for good.
    tapSearch = std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto s = weak.lock()) s->tapSearchView();
    });
    viewSearch->addGestureRecognizer(tapSearch);

    auto close = std::make_shared<ui::Button>(Rect{0, 0, 30, 30});
    close->setImage(AppPictures::named("close", foundation::Device::current().scale));
    close->setTintColor(graphics::Color::white(0.33));
    close->setAccessibilityValue("TemplateSearchClose");
    close->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto s = weak.lock()) s->searchCancelClick();
    });
    searchBar->setRightView(close);
    searchBar->setRightViewMode(ui::TextFieldViewMode::Always);
    searchBar->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(self));
    btnSearch->setCornerRadius(20);
    btnSearch->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto s = weak.lock()) s->searchClick();
    });
    arraySearch.clear();
    tapSearch->setEnabled(true);

    auto layout = std::make_shared<ui::WaterfallLayout>();
    // The bottom inset of 100 lets the last results scroll clear of the loading-more bar, which
    // takes up the area from 80 to 20 above the overlay's bottom edge.
    layout->setSectionInset({0, 0, kBottomInset, 0});
    layout->setItemWidth(searchItemWidth());
    layout->setDelegate(std::static_pointer_cast<ui::WaterfallLayoutDelegate>(self));
    cvSearch->setCollectionViewLayout(layout);
    cvSearch->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self));
    cvSearch->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self));
    cvSearch->setContentOffset({0, 0});
}

double TemplatesViewController::searchItemWidth() const {
    // Worked out from the grid's current width at each call, and 0 as long as there is no grid.
    return cvSearch ? TemplateGridCell::columnWidth(cvSearch->bounds().width(), TemplateGridCell::columnCount(), kMargin)
                    : 0;
}

void TemplatesViewController::dimSearch(bool dimmed) {
    // Dimmed black lets the tab show through while there are no results; opaque white backs the
    // results once they are listed.
    viewSearch->setBackgroundColor(dimmed ? graphics::Color::black().withAlpha(0.4) : graphics::Color::whiteColor());
}

// ---- Opening and closing

void TemplatesViewController::searchClick() {
    viewSearch->setHidden(false);
    dimSearch(true);
    // The order counts: the header is raised last, so that it ends up above the overlay.
    view()->bringSubviewToFront(viewSearch.get());
    view()->bringSubviewToFront(viewSearchHeader.get());
    searchBar->becomeFirstResponder();
    viewSearchHeaderTopConstrain->setConstant(0);
    auto root = view();
    // The new top constant takes effect in this layout pass. Running the pass inside the animation
    // is what makes the header slide instead of jump.
    ui::animate(kSlide, [root] { root->layoutIfNeeded(); });
}

void TemplatesViewController::searchCancelClick() {
    ++searchGeneration_;  // answers still on their way are forgotten
    // Must be cleared here, because searchAnswered drops an outdated answer before it reaches the
    // line that clears the flag; left set, it would block later pages.
    isFetchingTransaction = false;
    viewSearchLoading->setHidden(true);
    viewLoadeMore->setHidden(true);
    searchBar->setText("");
    searchBar->resignFirstResponder();
    dimSearch(true);
    tapSearch->setEnabled(true);
    arraySearch.clear();
    // Reloads right after the clearing, so that the grid's item count agrees with the empty array.
    cvSearch->reloadData();
    viewSearchHeaderTopConstrain->setConstant(-viewSearchHeaderHeightConstrain->constant());
    auto root = view();
    std::weak_ptr<TemplatesViewController> weak = weakSelf();
    // The overlay is put away only when the slide has ended. A top constant of 0 by then means
    // searchClick has run again, and the overlay must stay.
    ui::animate(kSlide, [root] { root->layoutIfNeeded(); }, [weak](bool) {
        auto s = weak.lock();
        if (!s || s->viewSearchHeaderTopConstrain->constant() == 0) return;  // opened again meanwhile
        s->view()->sendSubviewToBack(s->viewSearch.get());
        s->viewSearch->setHidden(true);
    });
}

bool TemplatesViewController::textFieldShouldClear(ui::TextField&) {
    // Emptying the field with its clear button closes the whole search, not just the text.
    searchCancelClick();
    return true;
}

void TemplatesViewController::tapSearchView() {
    // A tap on the overlay closes the search only while there is nothing listed.
    if (arraySearch.empty()) searchCancelClick();
}

// ---- Requests

bool TemplatesViewController::textFieldShouldReturn(ui::TextField& field) {
    // An empty field starts nothing and keeps the keyboard up.
    if (field.text().empty()) return false;
    field.resignFirstResponder();
    ++searchGeneration_;  // a new search: the pages of the last one no longer count
    isFetchingTransaction = false;
    // Has to happen before the request, which uses the array's size as its starting position;
    // leftovers would make the new search begin partway through.
    arraySearch.clear();
    cvSearch->reloadData();
    startSearchRequest(field.text());
    return true;
}

void TemplatesViewController::searchTemplate(const std::string& text) {
    // The way in for further pages: one request at a time, so the same page is not added twice.
    if (isFetchingTransaction) return;  // that page's answer decides what comes next
    startSearchRequest(text);
}

void TemplatesViewController::startSearchRequest(const std::string& text) {
    makeCatalogue();
    // The recognizer sits on the overlay that contains the grid, so it is off while a request runs
    // and stays off once there are results, leaving taps to the cells. It comes back on cancel, or
    // when the search ends with nothing listed.
    tapSearch->setEnabled(false);
    isRecordAvailable = true;
    isFetchingTransaction = true;
    // The large spinner is for a first page; for later ones scrollViewDidEndDragging shows the bar
    // at the bottom.
    if (arraySearch.empty()) viewSearchLoading->setHidden(false);
    std::weak_ptr<TemplatesViewController> weak = weakSelf();
    // Copied into the callback, so the answer can be matched with the search that asked for it.
    uint64_t generation = searchGeneration_;
    // The count of results already held tells where the next page begins, and is 0 for a new
    // search.
    catalogue_->searchTemplate(text, arraySearch.size(),
                               [weak, generation](bool answered, std::vector<std::shared_ptr<Template>> results) {
                                   if (auto s = weak.lock()) s->searchAnswered(generation, answered, std::move(results));
                               });
}

void TemplatesViewController::searchAnswered(uint64_t generation, bool answered,
                                             std::vector<std::shared_ptr<Template>> results) {
    // Tested before any state is touched, since the spinners and flags may belong to a newer
    // search by now. A request sent under generation 4 and cancelled finds 5 here and is dropped.
    if (generation != searchGeneration_) {
        foundation::logLine("Template search: an answer of an earlier search is dropped");
        return;
    }
    viewLoadeMore->setHidden(true);
    viewSearchLoading->setHidden(true);
    isFetchingTransaction = false;
    if (!answered) {
        if (arraySearch.empty()) {
            tapSearch->setEnabled(true);
            dimSearch(true);
        }
        return;  // the same page is asked for again at the next drag past the end
    }
    // A page that is not full is the last. When the total is an exact multiple of the page size,
    // one more request is made, and its empty answer ends the paging.
    if (results.size() < TemplateCatalogue::kSearchPage) isRecordAvailable = false;
    // Only an empty first page counts as finding nothing; an empty later page leaves the listed
    // results as they are.
    if (arraySearch.empty() && results.empty()) {
        ui::Toast::show(kNoTemplateText);
        dimSearch(true);
        tapSearch->setEnabled(true);
        return;
    }
    for (auto& t : results) arraySearch.push_back(std::move(t));
    cvSearch->reloadData();
    dimSearch(false);
}

void TemplatesViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    if (&scrollView != cvSearch.get() || !isRecordAvailable || isFetchingTransaction) return;
    // Asks for more only when dragged past the end: with 2000 of content in a 700 high grid, the
    // offset must exceed 1300.
    if (scrollView.contentOffset().y <= scrollView.contentSize().height - scrollView.bounds().height()) return;
    viewLoadeMore->setHidden(false);
    searchTemplate(searchBar->text());
}

// ---- Results grid

double TemplatesViewController::heightForItem(ui::CollectionView& grid, ui::WaterfallLayout&, ui::IndexPath path) {
    // Answers the waterfall layout with the same height that sizeForItem works out, and 0 for
    // another grid or an item out of range.
    if (&grid != cvSearch.get() || path.item < 0 || size_t(path.item) >= arraySearch.size()) return 0;
    return TemplateGridCell::itemHeight(searchItemWidth(), arraySearch[size_t(path.item)].get());
}

}  // namespace velta
