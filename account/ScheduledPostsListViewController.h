#pragma once
// What the two scheduled-post lists share: the posts of "ScheduledPost"
// grouped by day with past posts last (ScheduledPostSections), rebuilt
// from the archive each time the screen is about to show. Each post is a
// row with its picture, caption and time; a tap opens it in the post
// editor, the add button starts a new post. With no post `lblNoData`
// shows. A post whose library item is gone keeps the picture
// "TavorinThumb".

#include <memory>

#include "account/ScheduledPostSections.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

namespace velta {

class ScheduledPostsListViewController : public ui::ViewController,
                                         public ui::CollectionViewDataSource,
                                         public ui::CollectionViewDelegate {
public:
    static constexpr const char* kCell = "cell";
    static constexpr const char* kHeader = "HeaderView";
    static constexpr const char* kTimeFormat = "MMM dd, yyyy hh:mm a";
    static constexpr double kRowHeight = 70, kHeaderHeight = 40;

    ScheduledPostStore::PostList arrayPosts;
    std::vector<std::string> arrayDates;
    std::map<std::string, ScheduledPostStore::PostList> dictionary;

    std::shared_ptr<ui::CollectionView> cv;
    std::shared_ptr<ui::View> lblNoData;
    std::shared_ptr<ui::Button> btnAdd, btnBack;

    void backClicked();
    void addClicked();
    // Re-reads the archive and shows it.
    void reloadPosts();
    static std::string dateAtBeginningOfDayForDate(const std::optional<foundation::Date>& date);

    int numberOfSections(ui::CollectionView&) override;
    int numberOfItems(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView&, ui::IndexPath path) override;
    std::shared_ptr<ui::CollectionReusableView> viewForSupplementaryElement(ui::CollectionView&, const std::string& kind,
                                                                            ui::IndexPath path) override;
    void didSelectItem(ui::CollectionView&, ui::IndexPath path) override;
    std::optional<foundation::Size> sizeForItem(ui::CollectionView&, ui::CollectionViewLayout&, ui::IndexPath) override;
    std::optional<foundation::Size> referenceSizeForHeader(ui::CollectionView&, ui::CollectionViewLayout&,
                                                           int section) override;

protected:
    // Builds the grid, the add button and the empty state into `root`.
    void buildList(const ui::ViewPtr& root, foundation::Rect gridFrame, ui::ViewPtr noData);
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Where a tapped post opens.
    virtual ui::NavigationController* postNavigation() { return navigationController(); }
    virtual double firstHeaderExtra() const { return 0; }
    virtual void didReloadPosts() {}
    std::shared_ptr<ScheduledPostsListViewController> self();

private:
    ScheduledPostSections sections_;
};

}  // namespace velta
