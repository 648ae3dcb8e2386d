#pragma once
// The drafts grid shown from inside a picker ("TavorinMediaPicker" /
// "TavorinDraftViewController"). The presenter sets `arrayDraft` (its own
// copy of the drafts to show) and `deletage`, then pushes the sheet on the
// picker's navigation stack or presents it full screen.
//
// A tap hands the draft to the delegate (`editingResumeForDraft`), with the
// controller below the sheet in its navigation stack (the picker) or, when
// the sheet has no stack, the sheet itself. "Edit" switches to a mode where
// a tap deletes the draft at once (archive record and folder); "Done" leaves
// it. Back pops the sheet, or without a stack tells the delegate
// (`imageSelectionDidCancelByController`), which dismisses it.

#include <memory>
#include <vector>

#include "input/PickerDraftsShowing.h"
#include "model/Draft.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WaterfallLayout.h"

namespace velta {

class TavorinMediaPickerDelegate;

class TavorinDraftViewController : public ui::ViewController,
                                   public ui::CollectionViewDataSource,
                                   public ui::CollectionViewDelegate,
                                   public ui::WaterfallLayoutDelegate,
                                   public PickerDraftsShowing {
public:
    const char* className() const override { return "TavorinDraftViewController"; }

    // Set before showing.
    std::vector<std::shared_ptr<Draft>> arrayDraft;
    std::weak_ptr<TavorinMediaPickerDelegate> deletage;
    void setArrayDraft(std::vector<std::shared_ptr<Draft>> drafts) override { arrayDraft = std::move(drafts); }
    void setDeletage(std::weak_ptr<TavorinMediaPickerDelegate> d) override { deletage = std::move(d); }

    bool isEditing = false;

    // Outlets.
    std::shared_ptr<ui::CollectionView> cvDraft;
    std::shared_ptr<ui::Button> btnDelete;  // "Edit" / "Done"
    std::shared_ptr<ui::Button> btnBack;
    std::shared_ptr<ui::Label> lblTitle;
    std::shared_ptr<ui::ImageView> imgTopShadow;

    // Actions.
    void deleteClicked();
    void backClicked();

    // Grid.
    int numberOfItems(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView&, ui::IndexPath path) override;
    void didSelectItem(ui::CollectionView&, ui::IndexPath path) override;
    void scrollViewDidScroll(ui::ScrollView&) override;
    double heightForItem(ui::CollectionView&, ui::WaterfallLayout&, ui::IndexPath path) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void deleteDraftAt(size_t index);
    void resumeDraftAt(size_t index);

    std::shared_ptr<ui::WaterfallLayout> layout_;
    double laidOutWidth_ = -1;
};

}  // namespace velta
