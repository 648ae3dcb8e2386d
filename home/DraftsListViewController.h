#pragma once
// What the drafts list and its profile page share: every saved project as
// a waterfall grid of thumbnails, newest first, rebuilt from the archive
// each time the screen is about to show and on "ReloadDrafts". A tap
// reopens the draft in its editor; a long press asks "Are you sure you
// want to delete this Project?" (once per press) and "Delete" removes the
// draft through the draft archive (its record, matched by date and name,
// and its folder). A grid with no drafts is hidden and `lblNoDraft` shows.
//
// A draft whose thumbnail is missing or cannot be decoded gets a square
// item and reopens and deletes like any other. A draft whose folder is gone
// cannot reopen: a tap says "This draft cannot be opened." and offers
// "Delete". A video draft without state (its record could not be read)
// says "Opps! Project is Damaged." and offers "Delete" the same way. A
// delete the archive refuses (the stored list cannot be read or
// written) keeps the draft listed and says so. When the archive rebuilt
// the list from the draft folders, the next reload says so once.

#include <memory>
#include <vector>

#include "model/Draft.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WaterfallLayout.h"

namespace velta {

class StoreCollectionViewCell;

class DraftsListViewController : public ui::ViewController,
                                 public ui::CollectionViewDataSource,
                                 public ui::CollectionViewDelegate,
                                 public ui::WaterfallLayoutDelegate {
public:
    static constexpr const char* kReloadDrafts = "ReloadDrafts";
    static constexpr const char* kDeleteQuestion = "Are you sure you want to delete this Project?";
    static constexpr const char* kDeleteFailed = "Could not delete the project.";
    static constexpr const char* kCannotOpen = "This draft cannot be opened.";
    static constexpr const char* kListRebuilt = "The drafts list was damaged and has been rebuilt from your drafts.";
    static constexpr const char* kCellIdentifier = "cellStore";

    std::vector<std::shared_ptr<Draft>> arrayDraft;

    // Outlets.
    std::shared_ptr<ui::CollectionView> cvDraft;
    std::shared_ptr<ui::Button> lblNoDraft;

    // Actions.
    void noDraftCkicked() {}
    void handleLongPresToDeleteCell(ui::GestureRecognizer& recognizer);
    // Re-reads the archive (newest first) and shows it.
    void reloadDrafts();
    // The delete confirmed for the draft shown at `index`.
    void deleteDraftAt(size_t index);

    // Grid.
    int numberOfItems(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView&, ui::IndexPath path) override;
    void didSelectItem(ui::CollectionView&, ui::IndexPath path) override;
    std::optional<foundation::Size> sizeForItem(ui::CollectionView&, ui::CollectionViewLayout&,
                                                ui::IndexPath path) override;
    double heightForItem(ui::CollectionView&, ui::WaterfallLayout&, ui::IndexPath path) override;

    double itemWidth() const { return itemWidth_; }

protected:
    // Builds cvDraft and lblNoDraft into `root` (subclasses add their header).
    void buildGrid(const ui::ViewPtr& root, foundation::Rect gridFrame);
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    // Differences between the two screens.
    virtual foundation::EdgeInsets gridInsets() const = 0;
    virtual void styleCell(StoreCollectionViewCell& cell) const = 0;
    virtual void didReloadDrafts() {}

private:
    void showEmptyState();
    // Asks `question` with "Delete" and "No"; "Delete" removes `draft`.
    void offerToDelete(const std::shared_ptr<Draft>& draft, const char* question);
    std::shared_ptr<Draft> draftAt(int index) const;

    std::shared_ptr<ui::WaterfallLayout> layout_;
    double itemWidth_ = 0;
    double laidOutWidth_ = -1;
    foundation::ObserverToken reloadObserver_;
};

}  // namespace velta
