#pragma once
// The grid split's posting screen: the tiles of the editor's canvas
// snapshot in posting order, numbered from 1 (the bottom-right tile) to the
// last (the top-left tile). A tap saves that tile into the album
// "Ridud Uvudar", ticks it and opens Instagram on the saved item, or says
// "Instagram not installed." where there is no Instagram.
//
// Made from the factory as ("Tools", "ImageCutShareViewController"); the
// editor sets `originalImage` (the snapshot) and `imagCutObject` (the
// layout, of which only the ratio is read) and pushes it.
//
//   ticks     `sharedIndex` is the number of the tile posted last; every
//             cell before it shows "✓". It moves only once the library has
//             reported the saved item: a failed save shows a toast, keeps
//             the ticks and opens nothing.
//   links     Instagram's addresses carry the item identifier and the
//             account name percent-encoded (ShareLinks).

#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "platform/ui/TextViewDelegate.h"
#include "platform/ui/ViewController.h"
#include "tools/gridsplit/ImageCutObject.h"

namespace velta {

class ImageCutShareViewController : public ui::ViewController,
                                    public ui::CollectionViewDataSource,
                                    public ui::CollectionViewDelegate,
                                    public ui::TextViewDelegate {
public:
    static constexpr const char* kStoryboard = "Tools";
    static constexpr const char* kIdentifier = "ImageCutShareViewController";
    static constexpr const char* kNotInstalled = "Instagram not installed.";
    static constexpr const char* kEndQuestion = "Are you sure you want to end sharing?";
    static constexpr const char* kTick = "\u2713";
    static constexpr double kLineSpacing = 8, kSideInset = 16;

    const char* className() const override { return "ImageCutShareViewController"; }

    // ---- Set by the editor
    graphics::ImagePtr originalImage;
    ImageCutObjectPtr imagCutObject;

    // ---- State
    std::vector<graphics::ImagePtr> array;  // posting order: the bottom-right tile first
    size_t sharedIndex = 0;
    std::shared_ptr<ui::CollectionView> cv;
    ui::LabelPtr lblInstruction;
    std::shared_ptr<ui::TextView> tv;
    ui::ButtonPtr btnBack, btnDone, btnHashTag, btnPreview;

    // ---- Actions
    void postTile(size_t position);
    void hashManager();
    void previewClicked();
    void backClicked();
    void doneClicked();

    // ---- Own operations
    graphics::ImagePtr imageAfterProceeingsWithRectCropped(const foundation::Rect& rect) const;
    // The credit text with its "tag1://" and "tag2://" links.
    static graphics::AttributedString creditText(double fontSize);
    // What cell `position` shows: its number or the tick.
    std::string cellTitle(size_t position) const;

    // ---- Answers
    int numberOfItems(ui::CollectionView&, int) override { return int(array.size()); }
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override;
    void didSelectItem(ui::CollectionView& view, ui::IndexPath path) override;
    std::optional<foundation::Size> sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                ui::IndexPath) override;
    bool shouldInteractWithURL(ui::TextView&, const std::string& url, graphics::TextRange) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    std::shared_ptr<ImageCutShareViewController> self();
    void tileSaved(size_t position, const std::string& localIdentifier);
};

}  // namespace velta
